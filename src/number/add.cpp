// Addition and subtraction in the 21-position window (lnmqaos), and lnminc.
#include <algorithm>

#include "number/internal.hpp"
#include "number/wide.hpp"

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

#if defined(VEL_NUM_WIDE)
using namespace wide;

VEL_WIDE_INLINE uint32_t add_wide_op(const Raw &A, const Raw &B, bool subtract, uint8_t *bytes) noexcept {
    const bool eff_sub = subtract ? (A.neg == B.neg) : (A.neg != B.neg);
    if (A.nd == 0 && B.nd == 0) return encode_zero(bytes);
    const int ea = A.nd ? A.e : min_exp - 2 * window, eb = B.nd ? B.e : min_exp - 2 * window;
    // big: the operand of the larger magnitude (for a sum, either), small: the other.
    Wide big, small;
    bool a_larger = true;
    int E;
    if (eff_sub && ea == eb) {
        // Equal exponents: the common leading digits take no place.
        const Wide va = operand_values(A), vb = operand_values(B);
        const int k = leading_zero_bytes(Wide{va.h ^ vb.h, va.m ^ vb.m, va.l ^ vb.l});
        if (k == 24) return encode_zero(bytes);
        a_larger = less(vb, va);
        big = earlier(a_larger ? va : vb, k);
        small = earlier(a_larger ? vb : va, k);
        E = ea - k;
    } else {
        // Only the operand of the smaller exponent moves; the other stays in
        // place (and, with at most 20 digits, inside the window).
        a_larger = ea > eb;
        const Raw &hi = a_larger ? A : B, &lo = a_larger ? B : A;
        E = hi.nd ? hi.e : min_exp - 2 * window;
        const int shift = E - (lo.nd ? lo.e : min_exp - 2 * window);
        big = operand_values(hi);
        small = shift < window ? later(operand_values(lo), shift) : Wide{0, 0, 0};
    }
    const bool neg = eff_sub ? (a_larger ? A.neg : !A.neg) : A.neg;
    // Positions 21 to 23 are outside the window.
    big.l &= ~u64{0xFFFFFF};
    small.l &= ~u64{0xFFFFFF};

    bool carry = false;
    Wide r;
    if (!eff_sub) {
        r = add_wide(big, small, Wide{156 * lane1, 156 * lane1, 156 * lane1 & ~u64{0xFFFFFF}},
                     &carry);
    } else {
        // A byte borrows exactly where the digit borrows; it is then 156 or more.
        r = sub_wide(big, small);
    }
    int e = E;
    if (carry) {
        if (E >= max_exp) return encode_inf(neg, bytes);
        r = later(r, 1);
        r.h |= u64{1} << 56;
        ++e;
    } else {
        // A sum without a carry keeps its first digit; only a difference
        // can lose leading digits, most often one.
        if (!(r.h >> 56)) {
            const int lead = leading_zero_bytes(r);
            if (lead == 24) return encode_zero(bytes);
            if (lead == 1)
                r = Wide{r.h << 8 | r.m >> 56, r.m << 8 | r.l >> 56, r.l << 8};
            else
                r = earlier(r, lead);
            e -= lead;
        }
        if (e < min_exp) return encode_zero(bytes);
    }
    // The 21st digit rounds: 50 or more adds one to the 20th.
    const uint32_t next = static_cast<uint32_t>(r.l >> 24) & 0xFF;
    r.l &= ~u64{0xFFFFFFFF}; // 20 digits
    if (next >= 50 && add_unit_at_19(r)) {
        r = Wide{u64{1} << 56, 0, 0};
        if (++e > max_exp) return encode_inf(neg, bytes);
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

uint32_t general::add(const uint8_t *a, uint32_t an, const uint8_t *b, uint32_t bn, bool subtract,
                      uint8_t *bytes) noexcept {
    Dec DA, DB;
    decode(a, an, DA);
    decode(b, bn, DB);
    return add_dec(DA, DB, subtract, bytes);
}

void add(const Num &a, const Num &b, Num &r, bool subtract) noexcept {
    r.n = add_bytes(a.b, a.n, b.b, b.n, subtract, r.b);
}

} // namespace vel::num

using namespace vel::num;

extern "C" void lnmqaos(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen,
                        uint8_t *out, uint32_t *outlen, int32_t op) noexcept {
#if defined(VEL_NUM_WIDE)
    // Plain operands and a length word, the usual call: straight to the
    // 192-bit route, without resolving the operands and the result first.
    Raw A, B;
    if (a && b && alen > 0 && blen > 0 && outlen && raw_operand(a, static_cast<uint32_t>(alen), A) &&
        raw_operand(b, static_cast<uint32_t>(blen), B)) {
        *outlen = add_wide_op(A, B, op != 0, out);
        return;
    }
#endif
    Operand oa(a, alen), ob(b, blen);
    set_result_length(out, outlen,
                      add_bytes(oa.p, oa.n, ob.p, ob.n, op != 0, result_bytes(out, outlen)));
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
