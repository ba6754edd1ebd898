// Multiplication (lnmmul): schoolbook product into 23 word positions.
#include <algorithm>
#include <cstring>

#include "number/internal.hpp"
#include "number/wide.hpp"

namespace vel::num {
namespace {

constexpr int positions = 23;

// The same 23 positions from products of four-digit blocks (for operands of
// at most 20 digits). With blocks A_p = a(4p) .. a(4p+3), the digit products
// of blocks p and q fall at positions 4(p+q) + 1 + u + v (u, v < 4): blocks
// with p + q <= 3 lie wholly within the 23 positions, p + q = 4 loses only
// a(4p+3) b(4q+3) at position 23, p + q = 5 keeps the three products with
// u + v <= 1, and the rest lie wholly beyond. So the same products are
// summed, exactly, and the position form of the sum is unique.
bool products_by_blocks(const Dec &A, const Dec &B, int32_t *pos) noexcept {
    if (A.n > 20 || B.n > 20) return false;
    uint8_t a[20] = {}, b[20] = {};
    copy_small(a, A.d, static_cast<uint32_t>(A.n));
    copy_small(b, B.d, static_cast<uint32_t>(B.n));
    uint64_t Ab[5], Bb[5];
    for (int p = 0; p < 5; ++p) {
        Ab[p] = ((a[4 * p] * 100u + a[4 * p + 1]) * 100u + a[4 * p + 2]) * 100ull + a[4 * p + 3];
        Bb[p] = ((b[4 * p] * 100u + b[4 * p + 1]) * 100u + b[4 * p + 2]) * 100ull + b[4 * p + 3];
    }
    uint64_t C[5] = {};
    for (int p = 0; p < 5; ++p)
        for (int q = 0; p + q <= 4 && q < 5; ++q) C[p + q] += Ab[p] * Bb[q];
    uint64_t excluded = 0; // the products at position 23 of the blocks p + q = 4
    for (int p = 0; p <= 4; ++p)
        excluded += static_cast<uint64_t>(a[4 * p + 3]) * b[4 * (4 - p) + 3];
    uint64_t T1 = 0, T0 = 0; // blocks p + q = 5: positions 21 and 22
    for (int p = 1; p <= 4; ++p) {
        const int q = 5 - p;
        T1 += static_cast<uint64_t>(a[4 * p]) * b[4 * q];
        T0 += static_cast<uint64_t>(a[4 * p]) * b[4 * q + 1] +
              static_cast<uint64_t>(a[4 * p + 1]) * b[4 * q];
    }
    // V = 100 x (the sum), in limbs of 10^8: position k is V's base-100 digit 23 - k.
    const uint64_t low =
        (C[4] - excluded) + T0 * 100 + T1 * 10000; // (C4 - excluded) / 100 at 100^1
    const uint64_t coef[5] = {low, C[3], C[2], C[1], C[0]};
    uint32_t limb[6];
    uint64_t carry = 0;
    for (int t = 0; t < 5; ++t) {
        const uint64_t v = coef[t] + carry;
        limb[t] = static_cast<uint32_t>(v % 100000000u);
        carry = v / 100000000u;
    }
    limb[5] = static_cast<uint32_t>(carry);
    for (int t = 0; t < 6; ++t) {
        uint32_t v = limb[t];
        for (int s = 0; s < 4; ++s) {
            const int k = 23 - (4 * t + s);
            if (k >= 0 && k < positions) pos[k] = static_cast<int32_t>(v % 100);
            v /= 100;
        }
    }
    return true;
}

uint32_t mul_dec(const Dec &A, const Dec &B, uint8_t *bytes) noexcept {
    const bool positive = A.neg == B.neg;
    // 2. Zero wins over infinity.
    if (A.zero() || B.zero()) return encode_zero(bytes);
    if (A.inf || B.inf) return encode_inf(!positive, bytes);
    // 3. The exponent of position 0.
    int E = A.e + B.e + 1;
    if (E < min_exp) return encode_zero(bytes);
    if (E > max_exp) return encode_inf(!positive, bytes);
    // 4. Products at position i + j + 1, none at 23 or beyond; carries afterwards.
    // Each position is summed on its own (a dot product of a with b reversed),
    // which is the same sum of the same products.
    int32_t w[1 + positions]; // w[0] is the spare word; position k is w[1 + k]
    int32_t *pos = w + 1;
    const int na = std::min(A.n, positions - 1), nb = std::min(B.n, positions - 1);
    // a padded with zeros to 24 digits; R[t] = b[23 - t] (zero outside b), so
    // that position k = sum over i < 24 of a[i] * R[24 - k + i], fixed-length.
    if (products_by_blocks(A, B, pos)) goto carried;
    {
        alignas(16) int16_t a16[24] = {};
        alignas(16) int16_t R[48] = {};
        for (int i = 0; i < na; ++i) a16[i] = A.d[i];
        for (int j = 0; j < nb; ++j) R[23 - j] = B.d[j];
        w[0] = 0;
        pos[0] = 0;
        for (int k = 1; k < positions; ++k) {
            const int16_t *r = R + 24 - k;
            int32_t acc = 0;
            for (int i = 0; i < 24; ++i) acc += static_cast<int32_t>(a16[i]) * r[i];
            pos[k] = acc;
        }
        for (int k = positions - 1; k > 0; --k) {
            pos[k - 1] += pos[k] / 100;
            pos[k] %= 100;
        }
    }
carried:
    // 5. An empty position 0 lowers the exponent.
    const int32_t *first = pos;
    if (pos[0] == 0) {
        --E;
        if (E < min_exp) return encode_zero(bytes);
        ++first;
    }
    // 6. Packing.
    return pack_words(bytes, positive, E, first, pos + positions);
}

#if defined(VEL_NUM_WIDE)
// The same products for canonical operands, straight from their bytes: the
// four-digit blocks come from the 192-bit form by two multiply-adds on
// lanes, the digits of the sum go back into the 192-bit form and are packed
// from there.
using namespace wide;

// The digit at position j.
inline uint64_t digit_at(const Wide &x, int j) noexcept {
    const u64 w = j < 8 ? x.h : j < 16 ? x.m : x.l;
    return (w >> (56 - 8 * (j & 7))) & 0xFF;
}

// Positions 0..22 of the product of the digit values a and b (position 23 zero).
VEL_WIDE_INLINE Wide product_positions(const Wide &a, const Wide &b) noexcept {
    uint64_t Ab[5], Bb[5], Ah[2], Bh[2];
    blocks_of(a, Ab, Ah);
    blocks_of(b, Bb, Bh);
    uint64_t C[5] = {};
    for (int p = 0; p < 5; ++p)
        for (int q = 0; p + q <= 4; ++q) C[p + q] += Ab[p] * Bb[q];
    // Blocks p + q = 5 keep T1 10^4 + T0 100: the products of the upper
    // halves (100 a(4p) + a(4p+1)) (100 b(4q) + b(4q+1)) less a(4p+1) b(4q+1).
    // Two of those products to a multiplication: bits 32..63 of
    // (x0 + x1 2^32)(y0 + y1 2^32) are x0 y1 + x1 y0 (each part below 2^32).
    const uint64_t kept = ((Ah[0] * Bh[0]) >> 32) + ((Ah[1] * Bh[1]) >> 32);
    // The digit products left out are a(i) b(22 - i) for the odd i from 3
    // to 19 (position 23 of the blocks p + q = 4, and the parts of p + q = 5
    // beyond the upper halves). Four at a time: with four digits in the
    // 16-bit lanes of one word and their partners in the reverse lanes of
    // another, lane 3 of the low half of the product is the sum of the four
    // products (no lane sum reaches 2^16).
    constexpr u64 odd = 0x00FF00FF00FF00FFull;
    const u64 a1 = a.m & odd;                                     // a9 a11 a13 a15
    const u64 b1 = (b.m & odd) >> 16 | (b.h & 0xFF) << 48;        // b7 b9 b11 b13
    const u64 a2 = (a.h & 0x000000FF00FF00FFull) | (a.l & 0x00FF000000000000ull); // a17 a3 a5 a7
    const u64 b2 = (b.m & 0xFF) << 48 | ((b.l >> 16) & 0x000000FF00FF0000ull) |
                   ((b.h >> 16) & 0xFF);                          // b15 b17 b19 b5
    const uint64_t excluded =
        ((a1 * b1) >> 48) + ((a2 * b2) >> 48) + digit_at(a, 19) * digit_at(b, 3);
    const uint64_t low = C[4] + kept - excluded;
    const uint64_t coef[5] = {low, C[3], C[2], C[1], C[0]};
    // The carries in two passes that do not wait for one another: each
    // coefficient gives up its part above 10^8 to the next (sums below
    // 6 x 10^8), each sum once more (carries of at most 5); a limb that then
    // reaches 10^8, which is rare, carries on one at a time.
    constexpr uint64_t e8 = 100000000u;
    uint64_t s1[6];
    s1[0] = coef[0] % e8;
    for (int t = 1; t < 5; ++t) s1[t] = coef[t] % e8 + coef[t - 1] / e8;
    s1[5] = coef[4] / e8;
    uint32_t limb[6];
    limb[0] = static_cast<uint32_t>(s1[0]);
    // (The sums are below 6 x 10^8, and with M = ceil(2^57 / 10^8),
    // floor(s M / 2^57) = floor(s / 10^8) for every s below
    // 2^57 / (M 10^8 - 2^57), about 6 x 10^9.)
    auto by_e8 = [](uint64_t v) { return (v * 1441151881u) >> 57; };
    for (int t = 1; t < 6; ++t) {
        const uint64_t v = s1[t], g = by_e8(v);
        limb[t] = static_cast<uint32_t>(v - g * e8 + by_e8(s1[t - 1]));
    }
    // (A limb below 10^8 + 6 reaches 10^8 exactly when it reaches 2^27 once
    // 2^27 - 10^8 is added, and stays below 2^28.)
    constexpr uint32_t to27 = (1u << 27) - static_cast<uint32_t>(e8);
    if (((limb[1] + to27) | (limb[2] + to27) | (limb[3] + to27) | (limb[4] + to27)) >> 27) {
        for (int t = 1; t < 5; ++t) {
            const uint32_t c = limb[t] >= e8;
            limb[t] -= c * static_cast<uint32_t>(e8);
            limb[t + 1] += c;
        }
    }
    // Limb t holds the digits of positions 20 - 4t .. 23 - 4t. Of limb 0 only
    // positions 20 and 21 can reach the packing (position 22 would follow the
    // 21st digit even after a leading zero, and position 23 is not formed).
    const u64 top = (u64{limb[0]} * 0xD1B71759u) >> 45; // limb 0 / 10^4
    const u64 top_q = (top * 5243) >> 19;               // its two digits
    return Wide{four_digits(limb[5]) << 32 | four_digits(limb[4]),
                four_digits(limb[3]) << 32 | four_digits(limb[2]),
                four_digits(limb[1]) << 32 | top_q << 24 | (top - 100 * top_q) << 16};
}

VEL_WIDE_INLINE uint32_t mul_wide_op(const Raw &A, const Raw &B, uint8_t *bytes) noexcept {
    const bool positive = A.neg == B.neg;
    if (A.nd == 0 || B.nd == 0) return encode_zero(bytes);
    const int E = A.e + B.e + 1;
    if (E < min_exp) return encode_zero(bytes);
    if (E > max_exp) return encode_inf(!positive, bytes);
    return pack_wide<false, true>(positive, E, product_positions(operand_values(A), operand_values(B)),
                                  bytes);
}
#endif

// Writes a x b to bytes (which may be an operand's own area); returns the length.
inline uint32_t mul_bytes(const uint8_t *a, uint32_t an, const uint8_t *b, uint32_t bn,
                          uint8_t *bytes) noexcept {
#if defined(VEL_NUM_WIDE)
    Raw A, B;
    if (raw_operand(a, an, A) && raw_operand(b, bn, B)) return mul_wide_op(A, B, bytes);
#endif
    Dec DA, DB;
    decode(a, an, DA);
    decode(b, bn, DB);
    return mul_dec(DA, DB, bytes);
}

} // namespace

uint32_t general::mul(const uint8_t *a, uint32_t an, const uint8_t *b, uint32_t bn,
                      uint8_t *bytes) noexcept {
    Dec DA, DB;
    decode(a, an, DA);
    decode(b, bn, DB);
    return mul_dec(DA, DB, bytes);
}

void mul(const Num &a, const Num &b, Num &r) noexcept {
    r.n = mul_bytes(a.b, a.n, b.b, b.n, r.b);
}

void mul_div_small(const Num &a, const Num &b, const ShortDivisor &s, Num &r) noexcept {
#if defined(VEL_NUM_WIDE)
    // The product goes on to the division as digits, without its bytes.
    Raw A, B;
    if (s.M && raw_operand(a.b, a.n, A) && raw_operand(b.b, b.n, B) && A.nd && B.nd) {
        int e = A.e + B.e + 1;
        if (e >= min_exp && e <= max_exp) {
            Wide p = product_positions(operand_values(A), operand_values(B));
            if (pack_digits<true, true>(e, p) == packed_digits) {
                r.n = div_small_values(A.neg != B.neg, e, p.h, p.m, p.l, s, r.b);
                return;
            }
        }
    }
#endif
    Num t;
    mul(a, b, t);
    div_small(t, s, r);
}

} // namespace vel::num

using namespace vel::num;

namespace {
// lnmmul for every form of operand and result. Out of line, so that the
// usual call does not set up the frame this one needs.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void mul_resolving(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen, uint8_t *out,
                   uint32_t *outlen) noexcept {
    Operand oa(a, alen), ob(b, blen);
    set_result_length(out, outlen, mul_bytes(oa.p, oa.n, ob.p, ob.n, result_bytes(out, outlen)));
}
} // namespace

extern "C" void lnmmul(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen, uint8_t *out,
                       uint32_t *outlen) noexcept {
    // Plain operands and a length word, the usual call, need no resolving.
    if (a && b && alen > 0 && blen > 0 && outlen) {
        *outlen = mul_bytes(a, static_cast<uint32_t>(alen), b, static_cast<uint32_t>(blen), out);
        return;
    }
    mul_resolving(a, alen, b, blen, out, outlen);
}
