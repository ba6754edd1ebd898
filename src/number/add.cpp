// Addition and subtraction in the 21-position window (lnmqaos), and lnminc.
#include <algorithm>

#include "number/internal.hpp"

namespace vel::num {
namespace {

constexpr int window = 21;

// The sum or difference of two decoded operands, through the 21-position window.
uint32_t add_dec(const Dec &A, const Dec &B, bool subtract, uint8_t *bytes) noexcept {
    // 2. Infinities.
    if (A.inf) return encode_inf(A.neg, bytes);
    // 3. Effective operation.
    const bool eff_sub = subtract ? (A.neg == B.neg) : (A.neg != B.neg);
    if (B.inf) return encode_inf(eff_sub ? !A.neg : A.neg, bytes);

    // Operands as digit ranges; a zero has no digits and takes no place.
    const uint8_t *da = A.d, *db = B.d;
    int na = A.n, nb = B.n;
    int ea = na ? A.e : min_exp - 2 * window, eb = nb ? B.e : min_exp - 2 * window;
    if (na == 0 && nb == 0) return encode_zero(bytes);

    // 4. Sign, and for an effective subtraction which operand is larger.
    bool neg = A.neg;
    bool a_larger = true;
    if (eff_sub) {
        if (ea != eb) {
            a_larger = ea > eb;
        } else {
            int k = 0;
            while (k < na && k < nb && da[k] == db[k]) ++k;
            if (k == na && k == nb) return encode_zero(bytes); // equal magnitudes
            if (k == na)
                a_larger = false;
            else if (k == nb)
                a_larger = true;
            else
                a_larger = da[k] > db[k];
            // The common leading digits take no place in the window.
            da += k;
            db += k;
            na -= k;
            nb -= k;
            ea -= k;
            eb -= k;
        }
        neg = a_larger ? A.neg : !A.neg;
    }

    // 5. Alignment in a window of 21 positions whose first has exponent E.
    const int E = std::max(ea, eb);
    uint8_t wa[window + 1], wb[window + 1];
    std::memset(wa, 0, sizeof wa);
    std::memset(wb, 0, sizeof wb);
    auto place = [E](const uint8_t *d, int n, int e, uint8_t *w) -> int {
        const int shift = E - e;
        if (shift >= window || n == 0) return 0;
        const int m = std::min(n, window - shift);
        copy_small(w + shift, d, static_cast<uint32_t>(m));
        return shift + m;
    };
    const int L = std::max(place(da, na, ea, wa), place(db, nb, eb, wb));

    // 6. Add, or subtract the smaller from the larger, from the right
    // (without branches: carries are as likely as not).
    uint8_t r[window + 2]; // r[0] takes a carry out of the first position
    int carry = 0;
    if (eff_sub) {
        const uint8_t *big = a_larger ? wa : wb, *small = a_larger ? wb : wa;
        for (int i = L - 1; i >= 0; --i) {
            int v = big[i] - small[i] - carry;
            carry = v < 0;
            r[1 + i] = static_cast<uint8_t>(v + (100 & -carry));
        }
        carry = 0;
    } else {
        for (int i = L - 1; i >= 0; --i) {
            int v = wa[i] + wb[i] + carry;
            carry = v >= 100;
            r[1 + i] = static_cast<uint8_t>(v - (100 & -carry));
        }
    }
    // 7. A carry out of the first position.
    int e = E;
    int start = 1;
    if (carry) {
        if (E >= max_exp) return encode_inf(neg, bytes);
        r[0] = 1;
        start = 0;
        ++e;
    }
    const int end = 1 + L;
    // 8. Leading zeros.
    while (start < end && r[start] == 0) {
        ++start;
        --e;
    }
    if (start == end || e < min_exp) return encode_zero(bytes);
    // 9. Rounding at the 21st digit: 50 or more rounds up.
    uint8_t *d = r + start;
    int n = end - start;
    if (n > max_digits) {
        if (d[max_digits] >= 50) {
            int i = max_digits - 1;
            ++d[i];
            while (i > 0 && d[i] >= 100) {
                d[i] = 0;
                ++d[--i];
            }
            if (d[0] >= 100) {
                d[0] = 1;
                n = 1;
                ++e;
                if (e > max_exp) return encode_inf(neg, bytes);
            }
        }
        n = std::min(n, max_digits);
    }
    return encode(neg, e, d, n, bytes);
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define VEL_NUM_WIDE 1
// The same window arithmetic on one 192-bit integer per operand: byte j
// from the top holds window position j (positions 21 to 23 are zero). With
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

// Moves position j to position j + k (k in 0..23; zeros come in at the top).
inline Wide later(const Wide &x, int k) noexcept {
    const u64 a[6] = {0, 0, 0, x.h, x.m, x.l};
    const int ws = (8 * k) >> 6, bs = (8 * k) & 63;
    const u64 *p = a + 3 - ws;
    return Wide{p[0] >> bs | ((p[-1] << 1) << (63 - bs)), p[1] >> bs | ((p[0] << 1) << (63 - bs)),
                p[2] >> bs | ((p[1] << 1) << (63 - bs))};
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

// Bytes p[0..n) (n at most 20) at positions 0..n-1.
inline Wide load_wide(const uint8_t *p, int n) noexcept {
    Wide r{0, 0, 0};
    if (n >= 16) {
        r.h = load_be8(p);
        r.m = load_be8(p + 8);
        if (n > 16) r.l = load_be8(p + n - 8) << (64 - 8 * (n - 16));
    } else if (n >= 8) {
        r.h = load_be8(p);
        if (n > 8) r.m = load_be8(p + n - 8) << (64 - 8 * (n - 8));
    } else if (n >= 4) {
        r.h = load_be4(p) << 32 | load_be4(p + n - 4) << (64 - 8 * n);
    } else if (n > 0) {
        r.h = u64{p[0]} << 56 | u64{p[n / 2]} << (56 - 8 * (n / 2)) |
              u64{p[n - 1]} << (56 - 8 * (n - 1));
    }
    return r;
}

// lane1 in positions 0..n-1 (n in 0..24).
inline Wide first_positions(int n) noexcept {
    return earlier(Wide{lane1, lane1, lane1}, 24 - n);
}

// Digit values from digit bytes at positions 0..n-1.
inline Wide values(const Wide &b, int n, bool neg) noexcept {
    const Wide one = first_positions(n);
    if (neg) return Wide{one.h * 101 - b.h, one.m * 101 - b.m, one.l * 101 - b.l};
    return Wide{b.h - one.h, b.m - one.m, b.l - one.l};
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

inline Wide operand_values(const Raw &x) noexcept {
    return values(load_wide(x.d, x.nd), x.nd, x.neg);
}

// Writes the exponent byte and the digits at positions 0..count-1 in the
// sign's encoding, with the terminator where it belongs; returns the length.
inline uint32_t write_wide(bool neg, int e, const Wide &d, int count, uint8_t *bytes) noexcept {
    const Wide one = first_positions(count);
    Wide v = neg ? Wide{one.h * 101 - d.h, one.m * 101 - d.m, one.l * 101 - d.l}
                 : Wide{d.h + one.h, d.m + one.m, d.l + one.l};
    int n = count;
    if (neg && count < max_digits) {
        const Wide t = later(Wide{u64{LNM_TERMINATOR} << 56, 0, 0}, count);
        v = Wide{v.h | t.h, v.m | t.m, v.l | t.l};
        ++n;
    }
    bytes[0] = static_cast<uint8_t>(neg ? 62 - e : 193 + e);
    uint8_t *q = bytes + 1;
    if (n >= 8) {
        store_be8(q, v.h);
        if (n >= 16) store_be8(q + 8, v.m);
        store_be8(q + n - 8, from_position(v, n - 8));
    } else if (n >= 4) {
        store_be4(q, v.h >> 32);
        store_be4(q + n - 4, from_position(v, n - 4) >> 32);
    } else {
        for (int i = 0; i < n; ++i) q[i] = static_cast<uint8_t>(v.h >> (56 - 8 * i));
    }
    return static_cast<uint32_t>(n + 1);
}

uint32_t add_wide_op(const Raw &A, const Raw &B, bool subtract, uint8_t *bytes) noexcept {
    const bool eff_sub = subtract ? (A.neg == B.neg) : (A.neg != B.neg);
    if (A.nd == 0 && B.nd == 0) return encode_zero(bytes);
    const int ea = A.nd ? A.e : min_exp - 2 * window, eb = B.nd ? B.e : min_exp - 2 * window;
    Wide va, vb;
    bool a_larger = true;
    int E;
    if (eff_sub && ea == eb) {
        // Equal exponents: the common leading digits take no place.
        va = operand_values(A);
        vb = operand_values(B);
        const int k = leading_zero_bytes(Wide{va.h ^ vb.h, va.m ^ vb.m, va.l ^ vb.l});
        if (k == 24) return encode_zero(bytes);
        a_larger = less(vb, va);
        va = earlier(va, k);
        vb = earlier(vb, k);
        E = ea - k;
    } else {
        E = std::max(ea, eb);
        a_larger = ea > eb;
        const int sa = E - ea, sb = E - eb;
        va = sa < window ? later(operand_values(A), sa) : Wide{0, 0, 0};
        vb = sb < window ? later(operand_values(B), sb) : Wide{0, 0, 0};
    }
    const bool neg = eff_sub ? (a_larger ? A.neg : !A.neg) : A.neg;
    // Positions 21 to 23 are outside the window.
    va.l &= ~u64{0xFFFFFF};
    vb.l &= ~u64{0xFFFFFF};

    bool carry = false;
    Wide r;
    if (!eff_sub) {
        r = add_wide(va, vb, Wide{156 * lane1, 156 * lane1, 156 * lane1 & ~u64{0xFFFFFF}}, &carry);
    } else {
        // A byte borrows exactly where the digit borrows; it is then 156 or more.
        r = a_larger ? sub_wide(va, vb) : sub_wide(vb, va);
    }
    int e = E;
    if (carry) {
        if (E >= max_exp) return encode_inf(neg, bytes);
        r = later(r, 1);
        r.h |= u64{1} << 56;
        ++e;
    } else {
        const int lead = leading_zero_bytes(r);
        if (lead == 24) return encode_zero(bytes);
        r = earlier(r, lead);
        e -= lead;
        if (e < min_exp) return encode_zero(bytes);
    }
    // The 21st digit rounds: 50 or more adds one to the 20th.
    const uint32_t next = static_cast<uint32_t>(r.l >> 24) & 0xFF;
    r.l &= ~u64{0xFFFFFFFF}; // 20 digits
    if (next >= 50) {
        bool out;
        r = add_wide(r, Wide{0, 0, u64{1} << 32},
                     Wide{156 * lane1, 156 * lane1, 156 * lane1 & ~u64{0xFFFFFFFF}}, &out);
        if (out) {
            r = Wide{u64{1} << 56, 0, 0};
            if (++e > max_exp) return encode_inf(neg, bytes);
        }
    }
    const int count = 24 - trailing_zero_bytes(r);
    return write_wide(neg, e, r, count, bytes);
}
#endif

// Writes a + b or a - b to bytes (never read from again by the operation,
// so it may be an operand's own area); returns the length.
inline uint32_t add_bytes(const uint8_t *a, uint32_t an, const uint8_t *b, uint32_t bn,
                          bool subtract, uint8_t *bytes) noexcept {
#if defined(VEL_NUM_WIDE)
    Raw A, B;
    if (raw_operand(a, an, A) && raw_operand(b, bn, B)) return add_wide_op(A, B, subtract, bytes);
#endif
    Dec DA, DB;
    decode(a, an, DA);
    decode(b, bn, DB);
    return add_dec(DA, DB, subtract, bytes);
}

} // namespace

void add(const Num &a, const Num &b, Num &r, bool subtract) noexcept {
    r.n = add_bytes(a.b, a.n, b.b, b.n, subtract, r.b);
}

} // namespace vel::num

using namespace vel::num;

extern "C" void lnmqaos(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen,
                        uint8_t *out, uint32_t *outlen, int32_t op) noexcept {
    Operand oa(a, alen), ob(b, blen);
    const uint32_t n = add_bytes(oa.p, oa.n, ob.p, ob.n, op != 0, outlen ? out : out + 1);
    if (outlen)
        *outlen = n;
    else
        out[0] = static_cast<uint8_t>(n);
}

extern "C" void lnminc(uint8_t *num, uint32_t *len) noexcept {
    uint8_t *p = len ? num : num + 1;
    uint32_t n = len ? *len : num[0];
    auto store = [&](uint32_t m) {
        if (len)
            *len = m;
        else
            num[0] = static_cast<uint8_t>(m);
    };
    // Only positive numbers from 1 to below 10^38 are incremented.
    if (n < 2 || p[0] < 0xC1 || p[0] > 0xD3) {
        p[0] = 0xC1;
        p[1] = 0x02;
        store(2);
        return;
    }
    const int e = p[0] - 193; // 0..18: the units digit is digit e
    uint32_t nd = std::min<uint32_t>(n - 1, max_digits);
    if (static_cast<int>(nd) > e + 1) {
        // Left to the implementer: a value with fraction digits. When its units
        // digit does not carry the steps below apply; when it does, the result
        // is the sum num + 1 by lnmqaos.
        if (p[1 + e] - 1 == 99) {
            uint8_t copy[LNM_MAX_LENGTH];
            std::memcpy(copy, p, nd + 1);
            uint8_t one[2] = {0xC1, 0x02};
            uint32_t m;
            lnmqaos(copy, static_cast<int32_t>(nd + 1), one, 2, p, &m, 0);
            store(m);
            return;
        }
        ++p[1 + e];
        return; // length unchanged
    }
    // 1. Extend with zero digits up to the units digit.
    while (static_cast<int>(nd) < e + 1) p[1 + nd++] = 1;
    // 2. Add one at the units digit; a digit that reaches 100 is dropped.
    int i = e;
    uint32_t count = nd;
    for (;;) {
        int v = p[1 + i] - 1 + 1;
        if (v < 100) {
            p[1 + i] = static_cast<uint8_t>(v + 1);
            break;
        }
        count = static_cast<uint32_t>(i); // the digit is dropped, the carry moves left
        if (i == 0) {
            // 3. The carry passed the first digit.
            p[0] = static_cast<uint8_t>(p[0] + 1);
            p[1] = 0x02;
            count = 1;
            break;
        }
        --i;
    }
    store(count + 1);
}
