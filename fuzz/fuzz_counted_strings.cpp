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

const char *const charsets[] = {"WE8ISO8859P1", "WE8DEC",        "JA16SJIS",  "JA16EUC",
                                "JA16DBCS",     "KO16DBCS",      "ZHT16BIG5", "KO16KSC5601",
                                "WE8EBCDIC500", "JA16EBCDIC930", "ZHT32EUC"};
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

    // The same bytes as a terminated text in an exact buffer: a zero byte at
    // the end and one more where the third input byte says, which lands
    // inside a character as often as not. Every operation that runs to the
    // terminator must stop there.
    const size_t tn = n1 + 1;
    std::unique_ptr<char[]> t(new char[tn]);
    if (n1) std::memcpy(t.get(), rest, n1);
    t[n1] = 0;
    if (n1) t[data[2] % n1] = 0;
    (void)linbyte(t.get(), static_cast<uint32_t>(tn), &h, &st);
    if (st.count > tn) std::abort();
    std::unique_ptr<uint32_t[]> all(new uint32_t[tn + 1]);
    if (linm2w(all.get(), LIM_TERM_LIMIT, t.get(), LIM_TERM_LIMIT, &h, &st) > 4 * (tn + 1))
        std::abort();
    (void)lincmp(t.get(), LIM_TERM_LIMIT, t.get(), LIM_TERM_LIMIT, &h, &st);
    CharCursor cur;
    (void)limcpen(t.get(), LIM_TERM_LIMIT, &cur, &h);
    (void)liicms(&cur, LIM_TERM_LIMIT, t.get(), LIM_TERM_LIMIT, &st);
    for (Copy fn : {lincop, lincpm, lincps, lincpl, lincpu}) {
        std::unique_ptr<char[]> out(new char[4 * tn + 8]);
        if (fn(out.get(), static_cast<uint32_t>(4 * tn + 8), t.get(), LIM_TERM_LIMIT, &h, &st) >
                4 * tn + 8 ||
            st.count > tn)
            std::abort();
    }
    // Appending: the destination is the second text made terminated, in
    // every room up to its end and the room the whole append needs.
    const size_t dn = n2 + 1;
    for (uint32_t room = 0; room <= dn + 4 * tn + 4; ++room) {
        std::unique_ptr<char[]> dest(new char[room ? room : 1]);
        std::memcpy(dest.get(), rest + n1, room < n2 ? room : n2);
        if (room > n2) dest[n2] = 0;
        if (lincat(dest.get(), t.get(), room, &h, &st) > room || st.result > room) std::abort();
        if (st.count > tn) std::abort();
    }
    CharCursor out;
    std::unique_ptr<char[]> obuf(new char[2 * tn + 2]);
    (void)limopen(obuf.get(), static_cast<uint32_t>(2 * tn + 2), &out, &h, 1);
    if (liicps(&out, static_cast<uint32_t>(2 * tn + 2), t.get(), LIM_TERM_LIMIT, &st) > 2 * tn + 2)
        std::abort();
    return 0;
}
