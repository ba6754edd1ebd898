// The converters of the conversion graph's edges and the converter table they
// are indexed by. The mapping tables are generated (tools/gen/gen_convert.py).
#include "convert/convert.hpp"

#include <type_traits>

namespace vel::convert {
namespace {

#include "convert/tables/chinese.inc"
#include "convert/tables/japanese.inc"
#include "convert/tables/korean.inc"

static_assert(sizeof sjis_to_host_1 / 2 == 0x859F - 0x8140 + 1, "SJIS range 1");
static_assert(sizeof sjis_to_host_2 / 2 == 0x9FFF - 0x8890 + 1, "SJIS range 2");
static_assert(sizeof sjis_to_host_3 / 2 == 0xEAAF - 0xE040 + 1, "SJIS range 3");
static_assert(sizeof sjis_to_host_4 / 2 == 0xFC46 - 0xF040 + 1, "SJIS range 4");
static_assert(sizeof host_to_sjis / 2 == 0x6883 - 0x4140 + 1, "host range");
static_assert(sizeof ksc_to_host_a1 / 2 == 3 * 94 && sizeof ksc_to_host_b0 / 2 == 25 * 94 &&
                  sizeof ksc_to_host_ca / 2 == 52 * 94,
              "KS X 1001 row tables");
static_assert(sizeof host_to_ksc_50 / 2 == 0x67C2 - 0x5041 - (0x67 - 0x50) * 65 + 1, "hanja table");
static_assert(sizeof hangul_host == sizeof hangul_ksc, "parallel Hangul tables");
static_assert(sizeof cns2_to_big5 / 2 == 82 * 94 && sizeof cns1_to_big5_c4 / 2 == 58 * 94,
              "CNS 11643 tables");
static_assert(sizeof big5_to_cns_a1 / 2 == 3 * 157 && sizeof big5_to_cns_a4 / 2 == 35 * 157 &&
                  sizeof big5_to_cns_c9 / 4 == 49 * 157,
              "Big5 tables");

// Finishes a converter: hands the shift states back and counts the output.
inline uint32_t finish(CharCursor *out, CharCursor *in, const Writer &w, const Reader &r,
                       Progress *pr, uint32_t chars) noexcept {
    if (pr) {
        pr->end = r.p;
        pr->chars = chars;
    }
    in->shifted = r.shifted;
    out->shifted = w.shifted;
    return static_cast<uint32_t>(w.p - out->pos);
}

// The part of a Shift-JIS lead byte's codes that one of the four range tables
// holds: the table entry of its first code, that code, and how many follow.
struct SjisRow {
    const uint16_t *table;
    uint32_t first, count;
};
struct SjisRows {
    SjisRow row[256];
};
// The table of a lead byte that has no codes: its one entry is never used.
constexpr uint16_t no_host_code = 0x426F;
constexpr SjisRows sjis_rows_of() noexcept {
    struct Range {
        const uint16_t *table;
        uint32_t first, last;
    };
    constexpr Range ranges[] = {{sjis_to_host_1, 0x8140, 0x859F},
                                {sjis_to_host_2, 0x8890, 0x9FFF},
                                {sjis_to_host_3, 0xE040, 0xEAAF},
                                {sjis_to_host_4, 0xF040, 0xFC46}};
    SjisRows rows{};
    for (SjisRow &row : rows.row) row = {&no_host_code, 0, 0};
    for (const Range &r : ranges)
        for (uint32_t lead = r.first >> 8; lead <= r.last >> 8; ++lead) {
            const uint32_t first = lead << 8 > r.first ? lead << 8 : r.first;
            const uint32_t last = (lead << 8 | 0xFF) < r.last ? lead << 8 | 0xFF : r.last;
            rows.row[lead] = {r.table + (first - r.first), first, last - first + 1};
        }
    return rows;
}
// The range tables by lead byte: one look-up in place of a chain of range tests.
constexpr SjisRows sjis_rows = sjis_rows_of();

// A Shift-JIS double-byte code through the four range tables to the host code.
// A code outside the tables reads the row's first entry and is then replaced:
// no branch, so that text mixing single bytes with the ones a fast step also
// looks up here does not pay for a guess.
inline uint32_t sjis_host(uint32_t c) noexcept {
    const SjisRow &row = sjis_rows.row[(c >> 8) & 0xFF];
    const uint32_t k = c - row.first;
    const uint32_t inside = k < row.count;
    const uint32_t v = row.table[k & (0u - inside)];
    return v ^ ((v ^ 0x426Fu) & (inside - 1));
}

// A Shift-JIS single byte to the host's: ASCII and the half-width katakana
// through their tables, any other byte "?". One table, so no branch on the
// kind of byte.
struct ByteMap {
    uint8_t to[256];
};
constexpr ByteMap sjis_single_host_of() noexcept {
    ByteMap m{};
    for (uint32_t b = 0; b < 256; ++b)
        m.to[b] = b < 0x80                ? ascii_to_ebcdic_ja[b]
                  : b >= 0xA1 && b <= 0xDF ? katakana_to_ebcdic_ja[b]
                                           : uint8_t{0x6F};
    return m;
}
constexpr ByteMap sjis_single_host = sjis_single_host_of();

// A Japanese host double-byte code to Shift-JIS.
inline uint32_t host_sjis(uint32_t c) noexcept {
    if (c == 0x4040) return 0x8140;
    if (c >= 0x4140 && c <= 0x6883) return host_to_sjis[c - 0x4140];
    return 0x8148;
}

// A KS X 1001 code to the Korean host code.
inline uint32_t ksc_host(uint32_t c) noexcept {
    const uint32_t l = c >> 8, t = c & 0xFF;
    if (t < 0xA1 || t > 0xFE) return 0x4148;
    const uint32_t cell = t - 0xA1;
    if (l >= 0xA1 && l <= 0xA3) return ksc_to_host_a1[(l - 0xA1) * 94 + cell];
    if (l >= 0xB0 && l <= 0xC8) return ksc_to_host_b0[(l - 0xB0) * 94 + cell];
    if (l >= 0xCA && l <= 0xFD) return ksc_to_host_ca[(l - 0xCA) * 94 + cell];
    return 0x4148;
}

// A Korean host code to KS X 1001.
inline uint32_t host_ksc(uint32_t c) noexcept {
    const uint32_t l = c >> 8, t = c & 0xFF;
    if (c == 0x4040) return 0xA1A1;
    if (c >= 0x4141 && c <= 0x41F9) return host_to_ksc_41[c - 0x4141];
    if (c >= 0x4241 && c <= 0x42F9) return host_to_ksc_42[c - 0x4241];
    if (c >= 0x5041 && c <= 0x67C2) {
        if (t < 0x41) return 0xA1A9;
        return host_to_ksc_50[c - 0x5041 - (l - 0x50) * 65];
    }
    if (c >= 0x8861 && c <= 0xD3B7) {
        uint32_t lo = hangul_first, hi = hangul_last + 1;
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (hangul_host[mid] == c) return hangul_ksc[mid];
            if (hangul_host[mid] < c)
                lo = mid + 1;
            else
                hi = mid;
        }
    }
    return 0xA1A9;
}

// A ZHT32CNS1164386 character to Big5 (0xA148 when it has none).
inline uint32_t cns_big5(uint32_t c, uint32_t len) noexcept {
    if (len == 4) {
        const uint32_t r = (c >> 8) & 0xFF, k = c & 0xFF;
        if ((c >> 16) != 0x8EA2 || r < 0xA1 || r > 0xF2 || k < 0xA1 || k > 0xFE ||
            (r == 0xF2 && k >= 0xC5))
            return 0xA148;
        return cns2_to_big5[(r - 0xA1) * 94 + k - 0xA1];
    }
    if (len != 2) return 0xA148;
    const uint32_t r = c >> 8, k = c & 0xFF;
    if (r < 0xA1 || r > 0xFD || k < 0xA1 || k > 0xFE) return 0xA148;
    if ((r >= 0xA6 && r <= 0xC3) || (r == 0xA5 && k > 0xF0) || (r == 0xA3 && k > 0xCE) ||
        (r == 0xFD && k > 0xCB))
        return 0xA148;
    if (r < 0xA4) return cns1_to_big5_a1[(r - 0xA1) * 94 + k - 0xA1];
    if (r <= 0xA5) return cns1_to_big5_a4[(r - 0xA4) * 94 + k - 0xA1];
    return cns1_to_big5_c4[(r - 0xC4) * 94 + k - 0xA1];
}

// A Big5 character to CNS 11643: a two-byte first-plane code or a four-byte one.
inline uint32_t big5_cns(uint32_t c) noexcept {
    const uint32_t l = c >> 8, t = c & 0xFF;
    if (l < 0xA1 || l > 0xF9 || t < 0x40 || (t > 0x7E && t < 0xA1) || t > 0xFE) return 0xA1A9;
    if (l == 0xC7 || l == 0xC8 || (l == 0xA3 && t > 0xBF) || (l == 0xC6 && t >= 0xA1) ||
        (l == 0xF9 && t > 0xD5))
        return 0xA1A9;
    const uint32_t column = (t <= 0x7E ? t : t - 34) - 0x40;
    if (l < 0xA4) return big5_to_cns_a1[(l - 0xA1) * 157 + column];
    if (l <= 0xC6) return big5_to_cns_a4[(l - 0xA4) * 157 + column];
    return big5_to_cns_c9[(l - 0xC9) * 157 + column];
}

// Writes one character through emit, whole or not at all: with room for the
// longest character it writes in place; near the output's limit it writes the
// character aside and keeps it only when it fits. False when it does not fit.
template <typename Emit> inline bool write_whole(Writer &w, Emit &&emit) noexcept {
    if (w.room() >= Writer::max_char) {
        emit(w);
        return true;
    }
    uint8_t aside[Writer::max_char];
    Writer t = w;
    t.p = aside;
    t.end = aside + sizeof aside;
    emit(t);
    const uint32_t m = static_cast<uint32_t>(t.p - aside);
    if (m > w.room()) return false;
    std::memcpy(w.p, aside, m);
    w.p += m;
    w.shifted = t.shifted;
    return true;
}

// What a converter's fast step needs of the two sides: the input's class
// table and the output's shift bytes.
struct FastSides {
    const uint16_t *classes;
    bool stateful;
    uint8_t shift_in, shift_out, question;
};

// No fast step: every character takes the general path.
struct NoFastStep {
    bool operator()(const FastSides &, const uint8_t *&, uint8_t *&, uint32_t &) const noexcept {
        return false;
    }
};

// Runs a converter's fast step over the characters at the reader while the
// input holds a character of the longest width and the output room for the
// longest character; the positions and the output's state are kept in locals
// meanwhile. Returns how many characters it took (at most n).
template <typename Fast>
inline uint32_t run_fast(Reader &r, Writer &w, uint32_t n, Fast &fast) noexcept {
    if (r.end - r.p < 4 || w.room() < Writer::max_char) return 0;
    const FastSides sides{r.classes, w.stateful, w.shift_in, w.shift_out, w.question};
    const uint8_t *p = r.p;
    const uint8_t *const p_last = r.end - 4;
    uint8_t *q = w.p;
    uint8_t *const q_last = w.end - Writer::max_char;
    uint32_t shifted = w.shifted != 0, k = 0;
    while (k < n && p <= p_last && q <= q_last && fast(sides, p, q, shifted)) ++k;
    r.p = p;
    w.p = q;
    if (k) w.shifted = shifted;
    return k;
}

// The converters of the host family share their shape: a double-byte
// character through one mapping, a single byte through another.
//
// A converter may add a fast step for text told apart by its lead bytes
// (fast(sides, p, q, shifted)): it converts the character at p to q without
// branching on the character's kind and moves both, or returns false, moving
// nothing, for a character the general path must take. Its bytes and states
// are those the general path gives.
template <typename Double, typename Single, typename Fast = NoFastStep>
inline uint32_t map_characters(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr,
                               Double dbl, Single sgl, Fast fast = {}) noexcept {
    Reader r(in);
    Writer w(out);
    constexpr bool has_fast = !std::is_same_v<Fast, NoFastStep>;
    const bool fast_ok = has_fast && r.classes && !r.stateful;
    uint32_t code, i = 0;
    for (;;) {
        if constexpr (has_fast)
            if (fast_ok) i += run_fast(r, w, n - i, fast);
        if (i >= n) break;
        const uint8_t *at = r.p;
        const uint32_t state = r.shifted;
        const uint32_t len = r.next(code);
        if (!len) break;
        const bool whole = write_whole(w, [&](Writer &x) {
            if (len == 1)
                sgl(x, code);
            else
                dbl(x, code, len);
        });
        if (!whole) {
            r.p = at;
            r.shifted = state;
            break;
        }
        ++i;
    }
    return finish(out, in, w, r, pr, i);
}

// The byte-for-byte converters write one byte per character: n is cut to the
// input's bytes left and to the output's room, and the progress set to match.
inline uint32_t bytewise_count(const CharCursor *out, const CharCursor *in, uint32_t n,
                               Progress *pr) noexcept {
    const uint32_t avail = in->limit - static_cast<uint32_t>(in->pos - in->start);
    if (n > avail) n = avail;
    const uint32_t room = out->limit - static_cast<uint32_t>(out->pos - out->start);
    if (n > room) n = room;
    if (pr) {
        pr->end = in->pos + n;
        pr->chars = n;
    }
    return n;
}

} // namespace

uint32_t rs2s(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    const uint16_t *to = locale::to_universal_of(in->lang);
    const uint8_t *from = locale::from_universal_of(out->lang);
    const uint8_t *s = in->pos;
    uint8_t *d = out->pos;
    n = bytewise_count(out, in, n, pr);
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t u = to[s[i]];
        d[i] = from[u < 1000 ? u : LIC_NO_CHARACTER];
    }
    return n;
}

uint32_t ra2j(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    const uint8_t *s = in->pos;
    uint8_t *d = out->pos;
    n = bytewise_count(out, in, n, pr);
    for (uint32_t i = 0; i < n; ++i) d[i] = s[i] < 0x80 ? s[i] : '?';
    return n;
}

uint32_t rj2a(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr, [](Writer &w, uint32_t, uint32_t) { w.byte('?'); },
        [](Writer &w, uint32_t b) { w.byte(b); });
}

// The Shift-JIS code of a JIS X 0208 character of EUC (lead 0xA1 to 0xFE).
// Written with masks, not conditions: the compiler would branch on them, and
// in Japanese text they go either way.
inline uint32_t euc_sjis(uint32_t l, uint32_t t) noexcept {
    uint32_t t2 = (t & 0x7F) + 125 - 94 * (l & 1);
    t2 += t2 >= 127;
    uint32_t l2 = ((l & 0x7F) - 0x21) / 2 + 129;
    l2 += 64 & (0u - (l2 > 159));
    return ((l2 & 0xFF) << 8) | (t2 & 0xFF);
}

uint32_t rj2s(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr,
        [](Writer &w, uint32_t c, uint32_t) {
            const uint32_t l = c >> 8, t = c & 0xFF;
            // A malformed character is replaced whole, never by bytes that
            // Shift-JIS would group differently (a lead byte out of range, a
            // single byte that starts a two-byte character).
            if (l == 0x8E) {
                if (t >= 0xA1 && t <= 0xDF)
                    w.byte(t);
                else
                    w.pair(0x8148);
                return;
            }
            if (l < 0xA1 || l > 0xFE) {
                w.pair(0x8148);
                return;
            }
            w.pair(euc_sjis(l, t));
        },
        [](Writer &w, uint32_t b) { w.byte(b); });
}

uint32_t rs2j(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr,
        [](Writer &w, uint32_t c, uint32_t) {
            if (c >= 0xEAA3) {
                w.pair(0xA1A9);
                return;
            }
            const uint32_t l = c >> 8;
            uint32_t t = c & 0xFF;
            const uint32_t k = l < 0xA0 ? l - 0x71 : l - 0xB1;
            if (t > 0x7F) --t;
            if (t > 157)
                w.pair((((2 * k + 2) | 0x80) & 0xFF) << 8 | (((t - 125) | 0x80) & 0xFF));
            else
                w.pair((((2 * k + 1) | 0x80) & 0xFF) << 8 | (((t - 31) | 0x80) & 0xFF));
        },
        [](Writer &w, uint32_t b) {
            if (b >= 0xA0 && b <= 0xDF) {
                w.pair(0x8E00 | b);
                return;
            }
            // Any other byte from 0x80 up would start a two-byte character
            // of JA16EUC: it is replaced whole.
            if (b >= 0x80) {
                w.pair(0xA1A9);
                return;
            }
            w.byte(b);
        });
}

uint32_t rs2i(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr, [](Writer &w, uint32_t c, uint32_t) { w.pair(sjis_host(c)); },
        [](Writer &w, uint32_t b) { w.byte(sjis_single_host.to[b]); },
        // A single byte or a double-byte character, with the shift byte a
        // change of width needs, chosen rather than branched to.
        [](const FastSides &sides, const uint8_t *&p, uint8_t *&q, uint32_t &shifted) {
            const uint32_t b = p[0];
            const uint32_t len = (sides.classes[b] & 3u) + 1u;
            if (len > 2) return false;
            const uint32_t two = len - 1;
            const uint32_t pair = sjis_host(b << 8 | p[1]);
            uint32_t one = sjis_single_host.to[b];
            if (sides.stateful) {
                if (one == sides.shift_in || one == sides.shift_out) one = sides.question;
                uint32_t shift = sides.shift_in;
                shift ^= (shift ^ sides.shift_out) & (0u - two);
                q[0] = static_cast<uint8_t>(shift);
                q += two ^ shifted;
                shifted = two;
            }
            uint32_t first = one;
            first ^= (first ^ (pair >> 8)) & (0u - two);
            q[0] = static_cast<uint8_t>(first);
            q[1] = static_cast<uint8_t>(pair);
            q += 1 + two;
            p += len;
            return true;
        });
}

uint32_t rs2t(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr, [](Writer &w, uint32_t c, uint32_t) { w.pair(sjis_host(c)); },
        [](Writer &w, uint32_t b) { w.byte(b < 0x80 ? b : '?'); });
}

// The outputs of the converters from a host charset are not stateful: their
// writers never see a stateful cursor there.
uint32_t ri2s(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr, [](Writer &w, uint32_t c, uint32_t) { w.pair(host_sjis(c)); },
        [](Writer &w, uint32_t b) { w.byte(ebcdic_to_sjis[b]); });
}

uint32_t rt2s(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr, [](Writer &w, uint32_t c, uint32_t) { w.pair(host_sjis(c)); },
        [](Writer &w, uint32_t b) {
            // A byte that would start a two-byte character of Shift-JIS is
            // replaced, so that the next step reads the characters sent.
            if ((b >= 0x81 && b <= 0x9F) || b >= 0xE0)
                w.pair(0x8148);
            else
                w.byte(b);
        });
}

uint32_t rk2i(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr, [](Writer &w, uint32_t c, uint32_t) { w.pair(ksc_host(c)); },
        [](Writer &w, uint32_t b) { w.byte(ascii_to_ebcdic_ko[b]); });
}

uint32_t ri2k(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr, [](Writer &w, uint32_t c, uint32_t) { w.pair(host_ksc(c)); },
        [](Writer &w, uint32_t b) { w.byte(ebcdic_to_ascii_ko[b]); });
}

uint32_t rd2t(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    const uint8_t *s = in->pos;
    uint8_t *d = out->pos;
    const uint32_t avail = in->limit - static_cast<uint32_t>(in->pos - in->start);
    if (n > avail) n = avail;
    const uint8_t *d_end = out->start + out->limit;
    uint32_t i = 0;
    for (; i < n; ++i) {
        if (d + (s[i] >= 0x80 ? 2 : 1) > d_end) break;
        *d++ = s[i];
        if (s[i] >= 0x80) *d++ = s[i];
    }
    if (pr) {
        pr->end = s + i;
        pr->chars = i;
    }
    return static_cast<uint32_t>(d - out->pos);
}

uint32_t rt2d(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr, [](Writer &w, uint32_t c, uint32_t len) { w.byte(c >> (8 * (len - 1))); },
        [](Writer &w, uint32_t b) { w.byte(b); });
}

uint32_t rv2j(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr,
        [](Writer &w, uint32_t c, uint32_t len) {
            if (len == 2)
                w.pair(c);
            else
                for (uint32_t i = len; i-- > 0;) w.byte(c >> (8 * i));
        },
        [](Writer &w, uint32_t b) { w.byte(b); });
}

uint32_t rj2v(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr,
        [](Writer &w, uint32_t c, uint32_t) { w.pair((c >> 8) == 0x8E ? 0xA1A9 : c); },
        [](Writer &w, uint32_t b) { w.byte(b); });
}

// Between the two Japanese host charsets: double-byte characters are copied,
// single bytes above 0x40 translated; the writer puts one shift byte at each
// change of state, whatever runs of them the input had.
template <const uint8_t *Table>
uint32_t host_to_host(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    Reader r(in);
    Writer w(out);
    const uint8_t *table = Table;
    uint32_t i = 0;
    for (; i < n && r.p < r.end; ++i) {
        const uint8_t *at = r.p;
        const uint32_t state = r.shifted;
        uint32_t code;
        const uint32_t len = r.next(code);
        if (!len) break;
        auto emit = [&](Writer &x) {
            if (len == 1)
                x.byte(code <= 0x40 ? code : table[code]);
            else
                x.pair(code);
        };
        if (!write_whole(w, emit)) {
            r.p = at;
            r.shifted = state;
            break;
        }
    }
    return finish(out, in, w, r, pr, i);
}

uint32_t r325(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return host_to_host<ebcdic_latin_to_katakana>(out, in, n, pr);
}

uint32_t r523(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return host_to_host<ebcdic_katakana_to_latin>(out, in, n, pr);
}

uint32_t rc2b(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr, [](Writer &w, uint32_t c, uint32_t len) { w.pair(cns_big5(c, len)); },
        [](Writer &w, uint32_t b) { w.byte(b); });
}

uint32_t rb2c(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr) noexcept {
    return map_characters(
        out, in, n, pr,
        [](Writer &w, uint32_t c, uint32_t) {
            const uint32_t v = big5_cns(c);
            if (v > 0xFFFF)
                w.quad(v);
            else
                w.pair(v);
        },
        // A single byte from 0x80 up would start a two-byte character there.
        [](Writer &w, uint32_t b) {
            if (b >= 0x80)
                w.pair(0xA1A9);
            else
                w.byte(b);
        });
}

} // namespace vel::convert

using namespace vel::convert;

#define VEL_CONVERTER(name, worker, what)                                                          \
    /* what */                                                                                     \
    extern "C" uint32_t name(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *) noexcept {  \
        if (!out || !in || !out->lang || !in->lang) return 0;                                      \
        return worker(out, in, n, nullptr);                                                        \
    }

// Any single-byte charset to any other through the universal code.
VEL_CONVERTER(ligrs2s, rs2s, single byte to single byte)
// US7ASCII to an ASCII-based multibyte charset.
VEL_CONVERTER(ligra2j, ra2j, ASCII to multibyte)
// An ASCII-based multibyte charset to US7ASCII.
VEL_CONVERTER(ligrj2a, rj2a, multibyte to ASCII)
// JA16EUC to JA16SJIS.
VEL_CONVERTER(ligrj2s, rj2s, EUC to Shift - JIS)
// JA16SJIS to JA16EUC.
VEL_CONVERTER(ligrs2j, rs2j, Shift - JIS to EUC)
// JA16SJIS to JA16DBCS.
VEL_CONVERTER(ligrs2i, rs2i, Shift - JIS to host)
// JA16DBCS to JA16SJIS.
VEL_CONVERTER(ligri2s, ri2s, host to Shift - JIS)
// KO16KSC5601 to KO16DBCS.
VEL_CONVERTER(ligrk2i, rk2i, KS X 1001 to Korean host)
// KO16DBCS to KO16KSC5601.
VEL_CONVERTER(ligri2k, ri2k, Korean host to KS X 1001)
// JA16SJIS to JA16TSTSET.
VEL_CONVERTER(ligrs2t, rs2t, Shift - JIS to the test set)
// JA16TSTSET to JA16SJIS.
VEL_CONVERTER(ligrt2s, rt2s, test set to Shift - JIS)
// WE8DEC to JA16TSTSET2.
VEL_CONVERTER(ligrd2t, rd2t, DEC to the second test set)
// JA16TSTSET2 to WE8DEC.
VEL_CONVERTER(ligrt2d, rt2d, second test set to DEC)
// JA16VMS to JA16EUC.
VEL_CONVERTER(ligrv2j, rv2j, VMS to EUC)
// JA16EUC to JA16VMS.
VEL_CONVERTER(ligrj2v, rj2v, EUC to VMS)
// JA16DBCS to JA16EBCDIC930.
VEL_CONVERTER(ligr325, r325, host Latin to host katakana)
// JA16EBCDIC930 to JA16DBCS.
VEL_CONVERTER(ligr523, r523, host katakana to host Latin)
// ZHT32CNS1164386 to ZHT16BIG5.
VEL_CONVERTER(ligrc2b, rc2b, CNS 11643 to Big5)
// ZHT16BIG5 to ZHT32CNS1164386.
VEL_CONVERTER(ligrb2c, rb2c, Big5 to CNS 11643)

namespace vel::convert {

const ConverterWorker worker_table[converter_count] = {
    rs2s, ra2j, ra2j, ra2j, ra2j, ra2j, ra2j, rj2a, rj2a, rj2s, rj2a, rs2j, rs2i, ri2s, rj2a, rk2i,
    ri2k, rj2a, rj2a, rs2t, rt2s, rd2t, rt2d, rj2a, ra2j, rv2j, rj2v, r325, r523, rc2b, rb2c,
};

const LigConverter converter_table[converter_count] = {
    ligrs2s, ligra2j, ligra2j, ligra2j, ligra2j, ligra2j, ligra2j, ligrj2a,
    ligrj2a, ligrj2s, ligrj2a, ligrs2j, ligrs2i, ligri2s, ligrj2a, ligrk2i,
    ligri2k, ligrj2a, ligrj2a, ligrs2t, ligrt2s, ligrd2t, ligrt2d, ligrj2a,
    ligra2j, ligrv2j, ligrj2v, ligr325, ligr523, ligrc2b, ligrb2c,
};

} // namespace vel::convert
