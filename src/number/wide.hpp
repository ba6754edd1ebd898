// Numbers as 192-bit integers of base-100 bytes, for operations on
// canonical operands that skip the decoding into digit arrays.
#pragma once

#include "number/internal.hpp"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && defined(__SIZEOF_INT128__)
#define VEL_NUM_WIDE 1

// The helpers below are meant to dissolve into their callers: a Wide that
// crosses a call goes through memory, written as words and read back in
// wider pieces that cannot take their data from those writes.
#if defined(__GNUC__)
#define VEL_WIDE_INLINE inline __attribute__((always_inline))
#else
#define VEL_WIDE_INLINE inline
#endif

namespace vel::num::wide {

// A number's digits in one 192-bit integer: byte j from the top holds
// position j (for the addition, window position j). With
// 156 (256 - 100) added to every position, a binary addition carries out of
// a byte exactly where the decimal sum carries (a sum of 100 or more, or 99
// with a carry in), and a binary subtraction borrows exactly where the
// decimal difference borrows; the positions that did not carry (or did
// borrow) are then the ones with the byte's high bit set, and lose the 156.
// For operands in the canonical form or zero; loads and stores stay within
// the operands' and the result's bytes.
using u64 = uint64_t;
constexpr u64 lane1 = 0x0101010101010101ull;
constexpr u64 high = 0x8080808080808080ull;

// h: positions 0 to 7 (position 0 in the top byte), m: 8 to 15, l: 16 to 23.
struct Wide {
    u64 h, m, l;
};

inline u64 load_be8(const uint8_t *p) noexcept {
    u64 v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}
inline u64 load_be4(const uint8_t *p) noexcept {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return __builtin_bswap32(v);
}
inline void store_be8(uint8_t *p, u64 v) noexcept {
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}
inline void store_be4(uint8_t *p, u64 v) noexcept {
    const uint32_t x = __builtin_bswap32(static_cast<uint32_t>(v));
    std::memcpy(p, &x, 4);
}

inline u64 mask_of(bool b) noexcept {
    return u64{0} - static_cast<u64>(b);
}
// x where the mask is all ones, y where it is zero.
inline u64 pick(u64 mask, u64 x, u64 y) noexcept {
    return y ^ ((x ^ y) & mask);
}

// Moves position j to position j + k (k in 0..23; zeros come in at the top).
// (In registers: the shift within words, then a choice of words by masks.)
inline Wide later(const Wide &x, int k) noexcept {
    const int ws = (8 * k) >> 6, bs = (8 * k) & 63;
    const u64 h = x.h >> bs, m = x.m >> bs | ((x.h << 1) << (63 - bs)),
              l = x.l >> bs | ((x.m << 1) << (63 - bs));
    const u64 w0 = mask_of(ws == 0), w1 = mask_of(ws == 1), w2 = mask_of(ws == 2);
    return Wide{h & w0, (m & w0) | (h & w1), (l & w0) | (m & w1) | (h & w2)};
}
// Moves position j to position j - k (k in 0..24; zeros come in at the bottom).
inline Wide earlier(const Wide &x, int k) noexcept {
    const u64 a[7] = {x.h, x.m, x.l, 0, 0, 0, 0};
    const int ws = (8 * k) >> 6, bs = (8 * k) & 63;
    const u64 *p = a + ws;
    return Wide{p[0] << bs | ((p[1] >> 1) >> (63 - bs)), p[1] << bs | ((p[2] >> 1) >> (63 - bs)),
                p[2] << bs | ((p[3] >> 1) >> (63 - bs))};
}
// The 8 bytes from position s on (s in 0..23), as a big-endian word.
inline u64 from_position(const Wide &x, int s) noexcept {
    return earlier(x, s).h;
}

// For 16 + k bytes (k = 1..4): the factor 2^(64 - 8k) that takes the last 8
// bytes' final k to the top of the word, and the mask of the positions below
// them.
struct TailMoves {
    u64 factor[5], below[5];
    constexpr TailMoves() noexcept : factor{}, below{} {
        for (int k = 1; k <= 4; ++k) {
            factor[k] = u64{1} << (64 - 8 * k);
            below[k] = ~u64{0} >> (8 * k);
        }
    }
};
inline constexpr TailMoves tail_moves{};

// Bytes p[0..n) (n at most 20) at positions 0..n-1, and the byte z (1 or
// 101 in every byte) in every position beyond them.
inline Wide load_wide(const uint8_t *p, int n, u64 z) noexcept {
    Wide r{z, z, z};
    if (n >= 16) {
        r.h = load_be8(p);
        r.m = load_be8(p + 8);
        // (A multiplication by a looked-up power of two for the variable
        // shifts, which cost more steps on the baseline processor.)
        if (n > 16)
            r.l = load_be8(p + n - 8) * tail_moves.factor[n - 16] |
                  (z & tail_moves.below[n - 16]);
    } else if (n >= 8) {
        r.h = load_be8(p);
        if (n > 8) r.m = load_be8(p + n - 8) << (64 - 8 * (n - 8)) | z >> (8 * (n - 8));
    } else if (n >= 4) {
        r.h = load_be4(p) << 32 | load_be4(p + n - 4) << (64 - 8 * n) | z >> (8 * n);
    } else if (n > 0) {
        r.h = u64{p[0]} << 56 | u64{p[n / 2]} << (56 - 8 * (n / 2)) |
              u64{p[n - 1]} << (56 - 8 * (n - 1)) | z >> (8 * n);
    }
    return r;
}

// Positions whose byte has the high bit set lose 156.
inline Wide unbias(const Wide &x) noexcept {
    return Wide{x.h - ((x.h & high) >> 7) * 156, x.m - ((x.m & high) >> 7) * 156,
                x.l - ((x.l & high) >> 7) * 156};
}

// a + b over the positions where bias holds 156; *carry: out of position 0.
// No byte of the sum exceeds 99 + 99 + 156 + 1, so each carries at most one.
inline Wide add_wide(const Wide &a, const Wide &b, const Wide &bias, bool *carry) noexcept {
    using u128 = unsigned __int128;
    const u128 ml = (static_cast<u128>(a.m) << 64 | a.l) + (static_cast<u128>(b.m) << 64 | b.l) +
                    (static_cast<u128>(bias.m) << 64 | bias.l);
    // The low 128 bits carry into h when the true sum passed 2^128.
    const u128 low_a = static_cast<u128>(a.m) << 64 | a.l;
    const u128 low_ab = low_a + (static_cast<u128>(b.m) << 64 | b.l);
    const u64 c = static_cast<u64>(low_ab < low_a) + static_cast<u64>(ml < low_ab);
    const u128 h = static_cast<u128>(a.h) + b.h + bias.h + c;
    *carry = (h >> 64) != 0;
    return unbias(Wide{static_cast<u64>(h), static_cast<u64>(ml >> 64), static_cast<u64>(ml)});
}

// Positions 0..19 with 156 each: the bias of a 20-digit addition.
constexpr Wide bias20{156 * lane1, 156 * lane1, 156 * lane1 & ~u64{0xFFFFFFFF}};

// Adds one at position 19 of the digits at positions 0..19 (zero beyond);
// true when the sum no longer fits, every digit having been 99. Positions
// 16 to 19 are the upper half of l, and the carry leaves them only when all
// four are 99, which is rare: then the whole addition.
inline bool add_unit_at_19(Wide &r) noexcept {
    const u64 w = (r.l >> 32) + 0x9C9C9C9Dull; // 156 at each position, one more at the last
    if (w >> 32) {
        bool out;
        r = add_wide(r, Wide{0, 0, u64{1} << 32}, bias20, &out);
        return out;
    }
    r.l = (w - ((w & 0x80808080u) >> 7) * 156) << 32;
    return false;
}

// x - y (x at least y).
inline Wide sub_wide(const Wide &x, const Wide &y) noexcept {
    const unsigned __int128 xl = static_cast<unsigned __int128>(x.m) << 64 | x.l;
    const unsigned __int128 yl = static_cast<unsigned __int128>(y.m) << 64 | y.l;
    const unsigned __int128 d = xl - yl;
    const u64 h = x.h - y.h - (xl < yl);
    return unbias(Wide{h, static_cast<u64>(d >> 64), static_cast<u64>(d)});
}

inline bool less(const Wide &a, const Wide &b) noexcept {
    if (a.h != b.h) return a.h < b.h;
    if (a.m != b.m) return a.m < b.m;
    return a.l < b.l;
}

// Leading zero bytes (24 for zero).
inline int leading_zero_bytes(const Wide &x) noexcept {
    if (x.h) return __builtin_clzll(x.h) >> 3;
    if (x.m) return 8 + (__builtin_clzll(x.m) >> 3);
    if (x.l) return 16 + (__builtin_clzll(x.l) >> 3);
    return 24;
}
// Trailing zero bytes of a nonzero value.
inline int trailing_zero_bytes(const Wide &x) noexcept {
    if (x.l) return __builtin_ctzll(x.l) >> 3;
    if (x.m) return 8 + (__builtin_ctzll(x.m) >> 3);
    return 16 + (__builtin_ctzll(x.h) >> 3);
}

// An operand's digit bytes, terminator excluded.
struct Raw {
    const uint8_t *d;
    int nd; // 0: zero
    bool neg;
    int e;
};

// False for what the general path decodes: infinities, zero digits at
// either end, the largest exponent, overlong or empty inputs other than zero.
inline bool raw_operand(const uint8_t *p, uint32_t n, Raw &r) noexcept {
    if (n == 0 || n > LNM_MAX_LENGTH) return false;
    const uint8_t eb = p[0];
    r.neg = !(eb & 0x80);
    int nd = static_cast<int>(n) - 1;
    if (r.neg && nd > 0 && p[nd] == LNM_TERMINATOR) --nd;
    r.d = p + 1;
    r.nd = nd;
    if (nd == 0) {
        r.e = min_exp;
        r.neg = false;
        return eb == LNM_ZERO_BYTE;
    }
    const uint8_t zero_byte = r.neg ? 101 : 1;
    if (p[1] == zero_byte || p[nd] == zero_byte) return false;
    const int pe = r.neg ? static_cast<uint8_t>(~eb) : eb;
    if (pe == 0xFF) return false;
    r.e = pe - 193;
    return true;
}

// The digit values: the positions past the digits are filled with the
// encoding of a zero digit (1, or 101 when negative), so that one subtraction
// per word, without a borrow, takes every byte to its value.
inline Wide operand_values(const Raw &x) noexcept {
    const u64 z = x.neg ? 101 * lane1 : lane1;
    const Wide b = load_wide(x.d, x.nd, z);
    if (x.neg) return Wide{z - b.h, z - b.m, z - b.l};
    return Wide{b.h - z, b.m - z, b.l - z};
}

// Writes the exponent byte and the digits at positions 0..count-1 in the
// sign's encoding, with the terminator where it belongs; returns the length.
// (Every position is encoded, so that the encoding does not wait for count;
// only the first count are stored, and the terminator after them.)
VEL_WIDE_INLINE uint32_t write_wide(bool neg, int e, const Wide &d, int count, uint8_t *bytes) noexcept {
    constexpr u64 neg_bias = 101 * lane1;
    const Wide v = neg ? Wide{neg_bias - d.h, neg_bias - d.m, neg_bias - d.l}
                       : Wide{d.h + lane1, d.m + lane1, d.l + lane1};
    const bool terminated = neg && count < max_digits;
    const int n = count;
    bytes[0] = static_cast<uint8_t>(neg ? 62 - e : 193 + e);
    uint8_t *q = bytes + 1;
    if (n >= 8) {
        store_be8(q, v.h);
        if (n >= 16) store_be8(q + 8, v.m);
        // The last 8 bytes: positions n - 8 .. n - 1.
        const u64 lo = n >= 16 ? v.m : v.h, hi = n >= 16 ? v.l : v.m;
        const int t = 8 * (n & 7);
        store_be8(q + n - 8, t ? (lo << t | hi >> (64 - t)) : lo);
    } else if (n >= 4) {
        store_be4(q, v.h >> 32);
        store_be4(q + n - 4, (v.h << (8 * (n - 4))) >> 32);
    } else {
        for (int i = 0; i < n; ++i) q[i] = static_cast<uint8_t>(v.h >> (56 - 8 * i));
    }
    if (terminated) q[n] = LNM_TERMINATOR;
    return static_cast<uint32_t>(n + 1 + terminated);
}

// The decoded form of a canonical operand (digits beyond n are zero up to 24).
inline void to_dec(const Raw &x, Dec &d) noexcept {
    const Wide v = operand_values(x);
    d.neg = x.neg;
    d.inf = false;
    d.e = x.e;
    d.n = x.nd;
    store_be8(d.d, v.h);
    store_be8(d.d + 8, v.m);
    store_be8(d.d + 16, v.l);
}

// Digit values in bytes as pairs 100 x + y in 16-bit lanes (each lane x 256
// + y less 156 x), and pairs as blocks 10^4 x + y in 32-bit lanes (x 2^16 + y
// less 55536 x): one multiplication to a step.
inline u64 pairs_of(u64 v) noexcept {
    return v - ((v >> 8) & 0x00FF00FF00FF00FFull) * 156;
}
inline u64 blocks_of_pairs(u64 y) noexcept {
    return y - ((y >> 16) & 0x0000FFFF0000FFFFull) * 55536;
}

// Positions 4p..4p+3 as an integer below 10^8, for p = 0..4.
inline void blocks_of(const Wide &x, uint64_t *out) noexcept {
    const u64 h = blocks_of_pairs(pairs_of(x.h)), m = blocks_of_pairs(pairs_of(x.m)),
              l = blocks_of_pairs(pairs_of(x.l));
    out[0] = h >> 32;
    out[1] = h & 0xFFFFFFFF;
    out[2] = m >> 32;
    out[3] = m & 0xFFFFFFFF;
    out[4] = l >> 32;
}
// The same, with the blocks' upper halves H(p) (positions 4p and 4p + 1 as
// an integer below 10^4) paired in the 32-bit lanes of two words:
// half[0] = H(3) + H(2) 2^32, half[1] = H(1) + H(4) 2^32.
inline void blocks_of(const Wide &x, uint64_t *out, uint64_t *half) noexcept {
    const u64 yh = pairs_of(x.h), ym = pairs_of(x.m), yl = pairs_of(x.l);
    const u64 h = blocks_of_pairs(yh), m = blocks_of_pairs(ym), l = blocks_of_pairs(yl);
    out[0] = h >> 32;
    out[1] = h & 0xFFFFFFFF;
    out[2] = m >> 32;
    out[3] = m & 0xFFFFFFFF;
    out[4] = l >> 32;
    half[0] = (ym >> 16) & 0x0000FFFF0000FFFFull;
    half[1] = ((yh >> 16) & 0xFFFF) | (yl >> 48) << 32;
}

// The four base-100 digits of v (below 10^8) as big-endian bytes. With
// x = v / 100, y = v / 10^4 and z = v / 10^6 (truncated; three
// multiplications that do not wait for one another), the digits are z,
// y - 100 z, x - 100 y and v - 100 x, and the word of their bytes is
// v + 156 (x + 256 y + 65536 z).
inline u64 four_digits(uint32_t v) noexcept {
    const u64 x = (u64{v} * 42949673u) >> 32;    // exact below 2^30
    const u64 y = (u64{v} * 0xD1B71759u) >> 45;  // exact below 3 x 10^10
    const u64 z = (u64{v} * 1125899907u) >> 50;  // exact below 7 x 10^9
    return v + 156 * (x + (y << 8) + (z << 16));
}

// Packs words 0..99 held at positions 0..23 with the exponent of position 0
// as lnmqsbo does (leading zeros lower the exponent, the 21st word rounds
// when above 50, at most 20 words, trailing zeros go).
// The packing without the writing: the digits at positions 0..19 (zero
// beyond) and their exponent in e; returns 0 for those, 1 for zero and 2 for
// the infinity of the sign.
//
// A product's first position is empty, and its 21st digit rounds up, about
// as often as not. Where the operands change from one call to the next in
// ways the processor cannot foresee (the series of the functions, where each
// step waits for the one before), Masked chooses both by masks; otherwise
// branches, which cost less when they are foreseen.
enum Packed { packed_digits = 0, packed_zero = 1, packed_inf = 2 };
// Product: r is a product of nonzero operands, whose positions 0 and 1 hold
// a(0) b(0) plus a carry, so at most its first position is empty.
template <bool Masked = false, bool Product = false>
VEL_WIDE_INLINE Packed pack_digits(int &e, Wide &r) noexcept {
    const int lead = Product ? static_cast<int>((r.h >> 56) == 0) : leading_zero_bytes(r);
    if (lead == 24) return packed_zero;
    if (Masked && lead <= 1) {
        const u64 one_lead = mask_of(lead != 0);
        r = Wide{pick(one_lead, r.h << 8 | r.m >> 56, r.h), pick(one_lead, r.m << 8 | r.l >> 56, r.m),
                 pick(one_lead, r.l << 8, r.l)};
    } else if (lead == 1) { // by constant shifts
        r = Wide{r.h << 8 | r.m >> 56, r.m << 8 | r.l >> 56, r.l << 8};
    } else if (lead > 1) {
        r = earlier(r, lead);
    }
    e -= lead;
    if (e < min_exp) return packed_zero;
    const uint32_t next = static_cast<uint32_t>(r.l >> 24) & 0xFF;
    r.l &= ~u64{0xFFFFFFFF};
    if (Masked) { // the unit, or nothing, is added either way
        bool out;
        r = add_wide(r, Wide{0, 0, static_cast<u64>(next > 50) << 32}, bias20, &out);
        if (out) {
            r = Wide{u64{1} << 56, 0, 0};
            ++e;
        }
    } else if (next > 50 && add_unit_at_19(r)) {
        r = Wide{u64{1} << 56, 0, 0};
        ++e;
    }
    if (e > max_exp) return packed_inf;
    return packed_digits;
}

template <bool Masked = false, bool Product = false>
VEL_WIDE_INLINE uint32_t pack_wide(bool positive, int e, const Wide &digits, uint8_t *bytes) noexcept {
    Wide r = digits;
    switch (pack_digits<Masked, Product>(e, r)) {
    case packed_zero: return encode_zero(bytes);
    case packed_inf: return encode_inf(!positive, bytes);
    default: return write_wide(!positive, e, r, 24 - trailing_zero_bytes(r), bytes);
    }
}

// a / n (div.cpp) for a nonzero a in sign, exponent and digit values (the
// 192-bit form's words, passed apart so that they stay in registers).
uint32_t div_small_values(bool neg, int e, u64 h, u64 m, u64 l, const ShortDivisor &s,
                          uint8_t *bytes) noexcept;

} // namespace vel::num::wide
#endif
