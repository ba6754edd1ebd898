// The linguistic comparison against the step-by-step path over arbitrary
// bytes: the first byte chooses a single-byte charset, the second a sort, the
// third where the rest splits into two texts. Every result of the four
// counted forms must equal the step-by-step one. Buffers are exactly as long
// as stated, so the sanitizers catch any read past a count.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "strings/internal.hpp"
#include "velmnt23/strings.h"

namespace {

const char *const charsets[] = {"WE8ISO8859P1", "WE8DEC",      "WE8EBCDIC500",
                                "WE8PC850",     "TH8TISASCII", "EL8ISO8859P7"};

std::unique_ptr<uint8_t[]> exact(const uint8_t *p, size_t n) {
    std::unique_ptr<uint8_t[]> b(new uint8_t[n ? n : 1]);
    if (n) std::memcpy(b.get(), p, n);
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) return 0;
    const char *cs = charsets[data[0] % (sizeof charsets / sizeof *charsets)];
    uint16_t sorts = 0;
    while (listab[sorts]) ++sorts;
    const uint16_t sort = static_cast<uint16_t>(1 + data[1] % (sorts - 1));
    if (!listab[sort]->primary) return 0;
    const size_t rest = size - 3, n1 = data[2] % (rest + 1), n2 = rest - n1;
    LangId h;
    lihlntoid(cs, static_cast<uint32_t>(std::strlen(cs)), &h);
    lipsset(sort, &h);
    const auto a = exact(data + 3, n1), b = exact(data + 3 + n1, n2);
    const auto *ta = reinterpret_cast<const char *>(a.get());
    const auto *tb = reinterpret_cast<const char *>(b.get());
    const auto c1 = static_cast<uint32_t>(n1), c2 = static_cast<uint32_t>(n2);
    NlsStatus st{};
    const int32_t got[4] = {lincmp(ta, c1, tb, c2, &h, &st), lincml(ta, c1, tb, c2, &h, &st),
                            lircmp(ta, c1, tb, c2, &h, &st), lircml(ta, c1, tb, c2, &h, &st)};
    for (int mode = 0; mode < 4; ++mode) {
        const bool caseless = mode % 2 != 0, zero_ends = mode < 2;
        const int32_t expected = vel::strings::linguistic_compare_stepwise(a.get(), c1, b.get(), c2,
                                                                           &h, caseless, zero_ends);
        if (got[mode] != expected) std::abort();
    }
    return 0;
}
