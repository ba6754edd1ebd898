// Terminated texts, raw counted copies and name matching over arbitrary bytes
// in single-byte, multibyte and shift-based handles: every write stays within
// the stated room (or, for the terminated forms, the size of the result), and
// every read within the stated length or the zero byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "velmnt23/chars.h"
#include "velmnt23/strings.h"

namespace {

const char *const locales[] = {"AMERICAN_AMERICA.WE8ISO8859P1", "GERMAN_GERMANY.WE8ISO8859P1",
                               "AMERICAN_AMERICA.JA16SJIS",     "JAPANESE_JAPAN.JA16EUC",
                               "AMERICAN_AMERICA.JA16DBCS",     "FRENCH_FRANCE.UTF8"};
constexpr size_t locale_count = sizeof locales / sizeof locales[0];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 4) return 0;
    static LangId handles[locale_count];
    static bool ready = false;
    if (!ready) {
        for (size_t i = 0; i < locale_count; ++i)
            lihlntoid(locales[i], static_cast<uint32_t>(std::strlen(locales[i])), &handles[i]);
        ready = true;
    }
    const LangId &h = handles[data[0] % locale_count];
    const uint32_t room = data[1];
    const uint32_t first = data[2] % 44;
    const uint32_t last = first + data[3] % 4;
    data += 4;
    size -= 4;
    const auto n = static_cast<uint32_t>(size);
    std::vector<char> text(data, data + size); // exactly the stated length
    NlsStatus st{};

    // Raw copies into exactly room bytes.
    std::vector<char> out(room ? room : 1);
    for (auto fn : {lircop, lircpl, lircpu, lirmcp}) {
        const uint32_t w = fn(out.data(), room, text.data(), n, &h, &st);
        if (w > room || st.count > n) std::abort();
    }

    // Terminated forms of the text up to its first zero byte.
    std::vector<char> term(text);
    term.push_back(0);
    const size_t len = std::strlen(term.data());
    std::vector<char> big(4 * len + 8);
    if (liscpu(big.data(), term.data(), &h, &st) > big.size()) std::abort();
    if (liscpl(big.data(), term.data(), &h, &st) > big.size()) std::abort();
    if (lisbas(big.data(), term.data(), &h, &st) > big.size()) std::abort();
    std::vector<uint32_t> codes(len + 1);
    (void)lism2w(codes.data(), term.data(), &h, &st);
    (void)liscmp(term.data(), "abc", &h, &st);
    (void)liscml(term.data(), "abc", &h, &st);

    // Name matching over the text, whole and as a prefix.
    (void)lihlfind(&h, text.data(), n, first, last);
    CharCursor c;
    (void)limcpen(text.data(), n, &c, &h);
    const CharCursor before = c;
    (void)lilfndl(&c, n, first, last, &st);
    if (static_cast<uint32_t>(c.pos - before.start) > n) std::abort();
    c = before;
    (void)lilfind(&c, n, first, last, &st);
    if (static_cast<uint32_t>(c.pos - before.start) > n) std::abort();
    return 0;
}
