// Mathematical functions: square root, powers, logarithms, the exponential,
// trigonometric and hyperbolic functions, and the three constants.
#include <cmath>

#include "number/internal.hpp"
#include "number/wide.hpp"
#include "velmnt23/util.h"

namespace {

#define D(x) static_cast<uint8_t>((x) + 1)
} // namespace

// Length byte 21, exponent byte 0xC1, twenty digit bytes.
extern "C" const uint8_t lnmpi[22] = {21,    0xC1,  D(3),  D(14), D(15), D(92), D(65), D(35),
                                      D(89), D(79), D(32), D(38), D(46), D(26), D(43), D(38),
                                      D(32), D(79), D(50), D(28), D(84), D(19)};
extern "C" const uint8_t lnme[22] = {21,    0xC1,  D(2),  D(71), D(82), D(81), D(82), D(84),
                                     D(59), D(4),  D(52), D(35), D(36), D(2),  D(87), D(47),
                                     D(13), D(52), D(66), D(24), D(97), D(75)};
extern "C" const uint8_t lnml10[22] = {21,    0xC1,  D(2),  D(30), D(25), D(85), D(9),  D(29),
                                       D(94), D(4),  D(56), D(84), D(1),  D(79), D(91), D(45),
                                       D(46), D(84), D(36), D(42), D(7),  D(60)};
#undef D

namespace vel::num {
namespace {

const Num &one() noexcept {
    static const Num n = make_int(1);
    return n;
}
const Num &minus_one() noexcept {
    static const Num n = make_int(-1);
    return n;
}
Num constant(const uint8_t *prefixed) noexcept {
    return make_bytes(prefixed + 1, prefixed[0]);
}

bool is_neg(const Num &x) noexcept {
    return !(x.b[0] & 0x80);
}

// Square root, one base-100 root digit at a time.
void sqrt_num(const Num &a, Num &r) noexcept {
    Dec x;
    decode(a.b, a.n, x);
    // 1. Negative, zero, positive infinity.
    if (x.neg && !x.zero()) {
        r.n = encode_inf(true, r.b);
        return;
    }
    if (x.zero()) {
        r.n = encode_zero(r.b);
        return;
    }
    if (x.inf) {
        r.n = encode_inf(false, r.b);
        return;
    }
    // 2. Twenty-three words.
    constexpr int words = 23;
    int64_t X[words] = {};
    for (int i = 0; i < x.n && i < words; ++i) X[i] = x.d[i];
    // 3. Parity (mended: a negative odd exponent has parity 1, not C's -1).
    const int e = x.e;
    const int p = ((e % 2) + 2) % 2;
    int64_t A = X[0] * 10000 + X[1] * 100 + X[2];
    int c = 3;
    if (p) {
        A = A * 100 + X[3];
        c = 4;
    }
    const int64_t r0 = static_cast<int64_t>(std::sqrt(static_cast<double>(A)) * 100.0);
    int64_t R[words + 2];
    int nr = 3;
    R[0] = r0 / 10000;
    R[1] = r0 / 100 % 100;
    R[2] = r0 % 100;
    // 4. The starting remainder, one word at a time.
    int64_t rem = A - R[0] * r0;
    rem = rem * 100 + X[c] - R[1] * r0;
    rem = rem * 100 + X[c + 1] - R[2] * r0;
    // 5. One root digit for each further word.
    const int64_t two_r = 2 * r0;
    for (int w = c + 2; w < words; ++w) {
        if (rem == 0) {
            bool rest_zero = true;
            for (int i = w; i < words && rest_zero; ++i) rest_zero = X[i] == 0;
            if (rest_zero) break;
        }
        rem = rem * 100 + X[w];
        const int64_t q = rem / two_r;
        rem -= q * two_r;
        int at = w + 1;
        for (int j = 3; j < nr && at < words; ++j, ++at) X[at] -= 2 * q * R[j];
        if (at < words) X[at] -= q * q;
        R[nr++] = q;
    }
    // 6. Normalisation from the last digit to the second, packing.
    for (int i = nr - 1; i >= 1; --i) {
        if (R[i] > 99) {
            int64_t k = R[i] / 100;
            R[i] -= k * 100;
            R[i - 1] += k;
        } else if (R[i] < 0) {
            int64_t k = (-R[i] + 99) / 100;
            R[i] += k * 100;
            R[i - 1] -= k;
        }
    }
    int32_t w[words + 2];
    for (int i = 0; i < nr; ++i) w[i] = static_cast<int32_t>(R[i]);
    // A first digit of 100 carries on into the spare word (pack_words).
    r.n = pack_words(r.b, true, (e - p) / 2, w, w + nr);
}

void pow_num(const Num &a, int32_t exponent, Num &r) noexcept {
    Num base = a;
    int64_t ex = exponent;
    if (ex < 0) {
        Num inv;
        div(one(), base, inv);
        base = inv;
        ex = -ex;
    }
    uint64_t k = static_cast<uint64_t>(ex);
    Num res = one();
    while (k) {
        if (k & 1) {
            Num t;
            mul(res, base, t);
            res = t;
        }
        k >>= 1;
        if (k) {
            Num t;
            mul(base, base, t);
            base = t;
        }
    }
    r = res;
}

// e^(2^j) and (1/e)^(2^j) for j below 21 as the powering forms them, one
// squaring from the one before (2^20 passes every exponent the exponential
// takes): e^n is then the products of the powering alone, with the same
// bytes at every step.
struct PowersOfE {
    Num pos[21], neg[21];
};
const PowersOfE &powers_of_e() noexcept {
    static const PowersOfE table = [] {
        PowersOfE p;
        p.pos[0] = constant(lnme);
        div(one(), p.pos[0], p.neg[0]);
        for (int j = 1; j < 21; ++j) {
            mul(p.pos[j - 1], p.pos[j - 1], p.pos[j]);
            mul(p.neg[j - 1], p.neg[j - 1], p.neg[j]);
        }
        return p;
    }();
    return table;
}

// e^n as pow_num(lnme, n) gives it.
void pow_e(int32_t n, Num &r) noexcept {
    if (n <= -(1 << 21) || n >= (1 << 21)) {
        pow_num(constant(lnme), n, r);
        return;
    }
    const PowersOfE &p = powers_of_e();
    const Num *base = n < 0 ? p.neg : p.pos;
    uint32_t k = static_cast<uint32_t>(n < 0 ? -static_cast<int64_t>(n) : n);
    Num res = one();
    for (int j = 0; k; ++j, k >>= 1) {
        if (k & 1) {
            Num t;
            mul(res, base[j], t);
            res = t;
        }
    }
    r = res;
}

// x mod 1 as lnmmod(x, 1) gives it. For canonical x the quotient x / 1 is
// x itself and the product of its integer part with 1 is that integer part,
// so only the truncation and the subtraction remain.
void fraction(const Num &x, Num &f) noexcept {
#if defined(VEL_NUM_WIDE)
    wide::Raw raw;
    if (wide::raw_operand(x.b, x.n, raw)) {
        Num t;
        cut(x.b, x.n, 0, false, t);
        add(x, t, f, true);
        return;
    }
#endif
    lnmmod(x.b, x.len(), one().b, one().len(), f.b, &f.n);
}

// The series' divisors (i + 1)(i + 2) and (i + 3)(i + 4), prepared once for
// the first rounds (later ones are prepared as they come).
struct SeriesDivisors {
    ShortDivisor d[2 * 16]{};
    constexpr SeriesDivisors() noexcept {
        for (uint32_t k = 0; k < 2 * 16; ++k) d[k] = ShortDivisor((2 * k + 1) * (2 * k + 2));
    }
};
inline constexpr SeriesDivisors series_divisors{};

// The series of step 2: E and O of t.
void series(const Num &t, Num &E, Num &O) noexcept {
    Num u;
    mul(t, t, u);
    Num term = one();
    E = one();
    O = Num();
    // Each result is written over its operand (the operations allow it).
    for (int32_t i = 0;; i += 4) {
        if (i < 64)
            mul_div_small(term, u, series_divisors.d[i / 2], term);
        else
            mul_div_small(term, u, ShortDivisor(static_cast<uint32_t>((i + 1) * (i + 2))), term);
        add(O, term, O, false);
        if (i < 64)
            mul_div_small(term, u, series_divisors.d[i / 2 + 1], term);
        else
            mul_div_small(term, u, ShortDivisor(static_cast<uint32_t>((i + 3) * (i + 4))), term);
        add(E, term, E, false);
        if (term.b[0] + 20 < E.b[0] || O.b[0] == 0xFF) break;
        if (i > 1000000) break; // unreachable: the terms fall or overflow long before
    }
}

void tra_num(const Num &x, int32_t code, Num &r) noexcept {
    Num t;
    int32_t n_exp = 0;
    // 1. Argument reduction.
    if (code >= 0 && code <= 2) {
        const Num pi = constant(lnmpi);
        Num two_pi, s, m;
        mul(pi, make_int(2), two_pi);
        add(x, pi, s, false);
        lnmmod(s.b, s.len(), two_pi.b, two_pi.len(), m.b, &m.n);
        add(m, pi, t, true);
    } else if (code == 6) {
        Num f, n;
        fraction(x, f);
        add(x, f, n, true);
        if (n.b[0] < 0x3C) {
            r.n = encode_zero(r.b);
            return;
        }
        if (n.b[0] > 0xC3) {
            r.n = encode_inf(false, r.b);
            return;
        }
        lnmsni(n.b, n.len(), &n_exp, 4, 2);
        t = f;
    } else if (code >= 3 && code <= 5) {
        t = x;
    } else {
        r.n = encode_zero(r.b); // no such function
        return;
    }
    const bool t_neg = is_neg(t) && !(t.n == 1 && t.b[0] == LNM_ZERO_BYTE);
    // 2. The series.
    Num E, O;
    series(t, E, O);
    // 3. Results.
    if (code >= 3) {
        Num cosh_v;
        add(E, O, cosh_v, false);
        if (code == 3) {
            r = cosh_v;
            return;
        }
        Num sq, d, sinh_v;
        mul(cosh_v, cosh_v, sq);
        add(sq, one(), d, true);
        sqrt_num(d, sinh_v);
        if (t_neg) {
            Num s = sinh_v;
            lnmneg(s.b, s.len(), sinh_v.b, &sinh_v.n);
        }
        if (code == 4) {
            r = sinh_v;
        } else if (code == 5) {
            div(sinh_v, cosh_v, r);
        } else {
            Num ef, en;
            add(cosh_v, sinh_v, ef, false);
            pow_e(n_exp, en);
            mul(ef, en, r);
        }
        return;
    }
    Num cos_v;
    add(E, O, cos_v, true);
    if (lmfcmp(cos_v.b, cos_v.n, one().b, one().n) > 0)
        cos_v = one();
    else if (lmfcmp(cos_v.b, cos_v.n, minus_one().b, minus_one().n) < 0)
        cos_v = minus_one();
    if (code == 0) {
        r = cos_v;
        return;
    }
    Num sq, d, sin_v;
    mul(cos_v, cos_v, sq);
    add(one(), sq, d, true);
    sqrt_num(d, sin_v);
    if (t_neg) {
        Num s = sin_v;
        lnmneg(s.b, s.len(), sin_v.b, &sin_v.n);
    }
    if (code == 1)
        r = sin_v;
    else
        div(sin_v, cos_v, r);
}

void ln_num(const Num &a, Num &r) noexcept {
    Dec x;
    decode(a.b, a.n, x);
    // 1. Zero and negative operands.
    if (x.zero() || x.neg) {
        r.n = encode_inf(true, r.b);
        return;
    }
    if (x.inf) { // left open by the steps: the logarithm of positive infinity is positive infinity
        r.n = encode_inf(false, r.b);
        return;
    }
    // 2. m = x / 100^e, in [1, 100).
    Num m;
    m.n = encode(false, 0, x.d, x.n, m.b);
    // 3. y = ln(m) in single precision, as a number of 6 digits.
    float mf, y;
    lnmnur(m.b, m.len(), &mf, 4);
    y = std::log(mf);
    Num Y;
    lnmren(&y, 4, Y.b, &Y.n);
    // 4. q = m / exp(Y) - 1.
    Num ey, quot, q;
    tra_num(Y, 6, ey);
    div(m, ey, quot);
    add(quot, one(), q, true);
    // 5. s = ln(1 + q) by the alternating series.
    Num s = q, t;
    mul(q, q, t);
    for (int32_t i = 1; t.b[0] > 0xAC; i += 2) {
        Num a1, a2;
        div_small(t, static_cast<uint32_t>(i + 1), a1);
        add(s, a1, a2, true);
        s = a2;
        mul(t, q, a1);
        t = a1;
        div_small(t, static_cast<uint32_t>(i + 2), a1);
        add(s, a1, a2, false);
        s = a2;
        mul(t, q, a1);
        t = a1;
    }
    // 6. 2e ln 10 + Y + s.
    Num k, sum1, sum2;
    mul(make_int(2 * x.e), constant(lnml10), k);
    add(k, Y, sum1, false);
    add(sum1, s, sum2, false);
    r = sum2;
}

} // namespace
} // namespace vel::num

using namespace vel::num;

namespace {
Num operand_num(const uint8_t *num, int32_t len) noexcept {
    Operand op(num, len);
    return make_bytes(op.p, op.n);
}
} // namespace

extern "C" void lnmsqr(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen) noexcept {
    Num r;
    sqrt_num(operand_num(num, len), r);
    put(out, outlen, r.b, r.n);
}

extern "C" void lnmpow(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                       int32_t exponent) noexcept {
    Num r;
    pow_num(operand_num(num, len), exponent, r);
    put(out, outlen, r.b, r.n);
}

extern "C" void lnmln(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen) noexcept {
    Num r;
    ln_num(operand_num(num, len), r);
    put(out, outlen, r.b, r.n);
}

extern "C" void lnmlog(const uint8_t *base, int32_t base_len, const uint8_t *num, int32_t len,
                       uint8_t *out, uint32_t *outlen) noexcept {
    const Num B = operand_num(base, base_len), X = operand_num(num, len);
    Num r;
    double b;
    lnmnur(B.b, B.len(), &b, 8);
    if (b <= 0.0) {
        r.n = encode_inf(true, r.b);
    } else {
        Num lx, lb;
        ln_num(X, lx);
        if (b == 10.0)
            lb = constant(lnml10);
        else
            ln_num(B, lb);
        div(lx, lb, r);
    }
    put(out, outlen, r.b, r.n);
}

extern "C" void lnmbex(const uint8_t *base, int32_t base_len, const uint8_t *exponent,
                       int32_t exponent_len, uint8_t *out, uint32_t *outlen) noexcept {
    const Num B = operand_num(base, base_len), X = operand_num(exponent, exponent_len);
    Num lb, P, r;
    ln_num(B, lb);
    mul(X, lb, P);
    if (P.n == 1 && P.b[0] == 0x00)
        r.n = encode_inf(true, r.b);
    else
        tra_num(P, 6, r);
    put(out, outlen, r.b, r.n);
}

extern "C" void lnmqtra(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                        int32_t code) noexcept {
    Num r;
    tra_num(operand_num(num, len), code, r);
    put(out, outlen, r.b, r.n);
}
