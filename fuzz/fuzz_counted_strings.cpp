// Counted strings and comparison over arbitrary bytes in every kind of
// charset: the first two bytes choose the charset and sort, the rest is split
// into two texts. Buffers are exactly as long as stated, so the sanitizers
// catch any access past a count or a room.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "velmnt23/strings.h"

namespace {

const char *const charsets[] = {"WE8ISO8859P1", "WE8DEC",      "JA16SJIS",
                                "JA16EUC",      "JA16DBCS",    "KO16DBCS",
                                "ZHT16BIG5",    "KO16KSC5601", "WE8EBCDIC500"};
const char *const sorts[] = {"BINARY", "XGERMAN", "XSPANISH",     "XDANISH",
                             "XSWISS", "XDUTCH",  "WEST_EUROPEAN"};

std::unique_ptr<char[]> exact(const uint8_t *p, size_t n) {
    std::unique_ptr<char[]> b(new char[n ? n : 1]);
    if (n) std::memcpy(b.get(), p, n);
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) return 0;
    const char *cs = charsets[data[0] % (sizeof charsets / sizeof *charsets)];
    const char *sort = sorts[data[1] % (sizeof sorts / sizeof *sorts)];
    const size_t split = data[2] % (size - 2);
    const uint8_t *rest = data + 3;
    const size_t n1 = split < size - 3 ? split : size - 3, n2 = size - 3 - n1;
    LangId h;
    lihlntoid(cs, static_cast<uint32_t>(std::strlen(cs)), &h);
    uint32_t status = 0;
    lipsset(lipsget(sort, static_cast<uint32_t>(std::strlen(sort)), h.language, &status), &h);
    auto a = exact(rest, n1), b = exact(rest + n1, n2);
    const auto c1 = static_cast<uint32_t>(n1), c2 = static_cast<uint32_t>(n2);
    NlsStatus st{};
    const int32_t x = lincmp(a.get(), c1, b.get(), c2, &h, &st),
                  y = lincmp(b.get(), c2, a.get(), c1, &h, &st);
    if ((x < 0) != (y > 0) || (x == 0) != (y == 0)) std::abort();
    (void)lincml(a.get(), c1, b.get(), c2, &h, &st);
    (void)lircmp(a.get(), c1, b.get(), c2, &h, &st);
    (void)lircml(a.get(), c1, b.get(), c2, &h, &st);
    (void)linchar(a.get(), c1, &h, &st);
    (void)lindisp(a.get(), c1, &h, &st);
    (void)linvalid(a.get(), c1, &h, &st);
    (void)linrsp(a.get(), c1, &h, &st);
    using Copy =
        uint32_t (*)(char *, uint32_t, const char *, uint32_t, const LangId *, NlsStatus *);
    for (Copy fn : {lincop, lincpm, lincps, lincpl, lincpu})
        for (uint32_t room = 0; room <= c1 + 2; ++room) {
            std::unique_ptr<char[]> out(new char[room ? room : 1]);
            if (fn(out.get(), room, a.get(), c1, &h, &st) > room || st.count > c1) std::abort();
        }
    std::unique_ptr<uint32_t[]> codes(new uint32_t[c1 + 1]);
    if (linm2w(codes.get(), 4 * (c1 + 1), a.get(), c1, &h, &st) > 4 * (c1 + 1)) std::abort();
    return 0;
}
