// Character comparison: bytewise, ignoring case, equality, and the
// test of the character n characters on.
#include "chars/charset_data.hpp"
#include "frame/status.hpp"

namespace vel::chars {
namespace {

int32_t by_length(uint32_t a, uint32_t b) noexcept {
    return a > b ? 1 : -1;
}

} // namespace
} // namespace vel::chars

using namespace vel::chars;

// Compares the characters at two cursors: the longer is greater, else the
// difference of the first differing bytes.
extern "C" VELMNT23_API int32_t limcmp(const CharCursor *c1, const CharCursor *c2) noexcept {
    const CharBytes a = char_bytes(c1), b = char_bytes(c2);
    if (a.length != b.length) return by_length(a.length, b.length);
    for (uint32_t i = 0; i < a.length && i < 4; ++i)
        if (a.b[i] != b.b[i]) return static_cast<int32_t>(a.b[i]) - static_cast<int32_t>(b.b[i]);
    return 0;
}

// Compares the lower-case forms of the characters at two cursors.
extern "C" VELMNT23_API int32_t limcml(const CharCursor *c1, const CharCursor *c2) noexcept {
    const uint32_t l1 = char_bytes(c1).length, l2 = char_bytes(c2).length;
    if (l1 == 0 && l2 == 0) return 0;
    if (l1 != l2) return by_length(l1, l2);
    uint32_t a, b;
    if (c1->single) {
        const uint8_t *lower = lower_map(c1->lang);
        a = lower ? lower[*c1->pos] : *c1->pos;
        b = lower ? lower[*c2->pos] : *c2->pos;
    } else {
        a = lim2wlx(c1);
        b = lim2wlx(c2);
    }
    if (b > a) return -1;
    return static_cast<int32_t>(a - b);
}

// 1 when the characters at two cursors have the same length and bytes. A
// character of one or two bytes is compared over two bytes, as far as both
// buffers hold them.
extern "C" VELMNT23_API uint32_t limbeqx(const CharCursor *c1, const CharCursor *c2) noexcept {
    const uint32_t n = char_bytes(c1).length;
    if (n == 0 || n != char_bytes(c2).length) return 0;
    const uint32_t span = n <= 2 ? 2 : n;
    const uint32_t left1 = c1->limit - static_cast<uint32_t>(c1->pos - c1->start);
    const uint32_t left2 = c2->limit - static_cast<uint32_t>(c2->pos - c2->start);
    for (uint32_t i = 0; i < span; ++i) {
        if (i >= n && (i >= left1 || i >= left2)) break;
        if (i >= left1 || i >= left2) return 0;
        if (c1->pos[i] != c2->pos[i]) return 0;
        if (c1->pos[i] == 0) break; // both texts end here
    }
    return 1;
}

// Steps n characters (stopping at a zero byte) and tests for the single byte byte.
extern "C" VELMNT23_API uint32_t limnceq(const CharCursor *cursor, uint32_t n, uint8_t byte,
                                         NlsStatus *status) noexcept {
    CharCursor c = *cursor;
    c.limit = LIM_TERM_LIMIT;
    uint32_t stepped = 0;
    for (; stepped < n && *c.pos != 0; ++stepped) limadv(&c);
    uint32_t count = static_cast<uint32_t>(c.pos - cursor->pos);
    uint32_t result = 0;
    if (stepped < n)
        count += 1;
    else
        result = (limcsb(&c) && *c.pos == byte) ? 1 : 0;
    if (status) {
        vel::set_status(status, vel::Nls::ok);
        status->count = count;
    }
    return result;
}
