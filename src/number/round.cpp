// Rounding and truncation to places and digits, scaling, floor and ceiling,
// modulus.
#include <algorithm>

#include "number/internal.hpp"
#include "velmnt23/util.h"

namespace vel::num {

namespace {

// An empty operand becomes zero, and a longer one is clipped to LNM_MAX_LENGTH. The move allows p
// to lie inside r.b.
void copy_bytes(const uint8_t *p, uint32_t n, Num &r) noexcept {
    if (n == 0) {
        r.n = encode_zero(r.b);
        return;
    }
    r.n = std::min<uint32_t>(n, LNM_MAX_LENGTH);
    std::memmove(r.b, p, r.n);
}

} // namespace

// 123.45 is held as 1, 23, 45 with e = 1. The first pair lacks a tens digit, so there are 3
// integer positions, 2 places and 5 significant digits. Positions and places can be negative: 1200
// has -2 places.
DecimalView view(const Dec &x) noexcept {
    DecimalView v;
    if (x.n == 0) return v;
    v.z1 = x.d[0] < 10 ? 1 : 0;
    v.z2 = x.d[x.n - 1] % 10 == 0 ? 1 : 0;
    v.int_positions = 2 * (x.e + 1) - v.z1;
    v.places = 2 * (x.n - x.e - 1) - v.z2;
    v.significant = 2 * x.n - v.z1 - v.z2;
    return v;
}

// Works on magnitudes with the sign apart, so a half moves away from zero: -2.5 at 0 places gives
// -3. Negative places cut left of the decimal point.
void cut(const uint8_t *p, uint32_t n, int places, bool rounding, Num &r) noexcept {
    Dec x;
    decode(p, n, x);
    // 1. Zero and the infinities are copied.
    if (x.inf || x.zero()) return copy_bytes(p, n, r);
    const DecimalView v = view(x);
    // 2. The decimal digits to remove.
    const long k = static_cast<long>(v.places) - places;
    if (k < 1) return copy_bytes(p, n, r);
    // 3. Fewer significant digits than are removed.
    if (v.significant < k) {
        r.n = encode_zero(r.b);
        return;
    }
    // 4. Where the cut falls, in the string of 2n decimal digits.
    const int kept = 2 * x.n - static_cast<int>(2 * (x.n - x.e - 1) - static_cast<long>(places));
    uint8_t d[decode_capacity + 1];
    int keep, unit;
    bool up;
    // 123.45 at 1 place keeps 6 - 1 = 5 digits, which ends inside the pair 45: its 5 is cleared
    // and a unit of 10 makes 50, hence 123.5.
    if (kept % 2 == 0) { // between two base-100 digits
        keep = kept / 2;
        std::memcpy(d, x.d, static_cast<size_t>(keep));
        // keep may be 0 here: 0.5 at 0 places keeps no pair, yet its 50 rounds up and the leftover
        // carry below supplies the 1.
        up = rounding && keep < x.n && x.d[keep] >= 50;
        unit = 1;
    } else { // inside one: its units digit decides and is cleared
        keep = (kept + 1) / 2;
        std::memcpy(d, x.d, static_cast<size_t>(keep));
        const int units = d[keep - 1] % 10;
        d[keep - 1] = static_cast<uint8_t>(d[keep - 1] - units);
        up = rounding && units >= 5;
        unit = 10;
    }
    int e = x.e;
    // 5. Rounding up, with the carry running left.
    if (up) {
        int i = keep - 1;
        int carry = unit;
        while (i >= 0 && carry) {
            int s = d[i] + carry;
            carry = s >= 100 ? 1 : 0;
            d[i] = static_cast<uint8_t>(s % 100);
            --i;
        }
        // For 99.96 at 1 place both pairs have become 0 with a carry left, so the digits shrink to
        // a single 1 one exponent higher, which is 100.
        if (carry) { // every digit carried
            if (e >= max_exp) {
                r.n = encode_inf(x.neg, r.b);
                return;
            }
            d[0] = 1;
            keep = 1;
            ++e;
        }
    }
    // 6. Trailing zeros removed, the terminator for a negative number.
    r.n = encode(x.neg, e, d, keep, r.b);
}

} // namespace vel::num

using namespace vel::num;

namespace {

void cut_to(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen, int32_t places,
            bool rounding) noexcept {
    // The result is built in a local and stored after the operand's scope has closed, so nothing
    // reads num once out is written.
    Num r;
    {
        Operand op(num, len);
        cut(op.p, op.n, places, rounding, r);
    }
    put(out, outlen, r.b, r.n);
}

} // namespace

extern "C" void lnmrou(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                       int32_t places) noexcept {
    cut_to(num, len, out, outlen, places, true);
}

extern "C" void lnmtru(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                       int32_t places) noexcept {
    cut_to(num, len, out, outlen, places, false);
}

namespace vel::num {
void round_digits(const uint8_t *p, uint32_t n, int digits, Num &r) noexcept {
    Dec x;
    decode(p, n, x);
    if (n == 1 || x.inf || x.zero()) return copy_bytes(p, n, r);
    const DecimalView v = view(x);
    if (v.significant <= digits) return copy_bytes(p, n, r);
    cut(p, n, digits - v.int_positions, true, r);
}
} // namespace vel::num

extern "C" void lnmfpr(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                       int32_t digits) noexcept {
    Num r;
    {
        Operand op(num, len);
        round_digits(op.p, op.n, digits, r);
    }
    put(out, outlen, r.b, r.n);
}

extern "C" void lnmsca(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                       int32_t int_digits, int32_t places, int32_t *overflow) noexcept {
    Num r;
    int32_t flag = 0;
    {
        Operand op(num, len);
        Dec x;
        decode(op, x);
        if (x.zero()) {
            r.n = encode_zero(r.b);
        } else if (x.inf) {
            copy_bytes(op.p, op.n, r);
            flag = 1;
        } else {
            if (view(x).places > places) cut(op.p, op.n, places, true, r);
            else copy_bytes(op.p, op.n, r);
            Dec y;
            // Integer digits are counted after rounding, since a carry can add one: 999.96 with
            // int_digits 3 and places 1 becomes 1000 and sets the flag. The rounded value is still
            // stored.
            decode(r.b, r.n, y);
            if (y.inf) flag = 1;
            else if (!y.zero() && view(y).int_positions > int_digits) flag = 1;
        }
    }
    put(out, outlen, r.b, r.n);
    if (overflow) *overflow = flag;
}

extern "C" void lnmflo(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                       int32_t ceiling) noexcept {
    Num r;
    {
        Operand op(num, len);
        cut(op.p, op.n, 0, false, r);
        Dec x;
        decode(op, x);
        // Truncation already gives the floor of a positive number and the ceiling of a negative
        // one. Otherwise a changed value moves one unit outward: -2.5 is cut to -2 and floors to
        // -3.
        const bool adjust = ceiling ? (!x.neg && !x.zero()) : x.neg;
        if (adjust && lmfcmp(r.b, r.n, op.p, op.n) != 0) {
            Num t = r;
            add(t, make_int(ceiling ? 1 : -1), r, false);
        }
    }
    put(out, outlen, r.b, r.n);
}

// Computes a - b * trunc(a / b). For -7 and 3 the quotient is cut to -2, the product is -6 and the
// result is -1, with the sign of a.
extern "C" void lnmmod(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen,
                       uint8_t *out, uint32_t *outlen) noexcept {
    Num r;
    {
        Operand oa(a, alen), ob(b, blen);
        const Num A = make_bytes(oa.p, oa.n), B = make_bytes(ob.p, ob.n);
        Num q, t, prod;
        div(A, B, q);
        cut(q.b, q.n, 0, false, t);
        mul(t, B, prod);
        add(A, prod, r, true);
    }
    put(out, outlen, r.b, r.n);
}
