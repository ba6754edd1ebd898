// The operations' fast routes against their general paths: every result
// byte of lnmqaos, lnmmul and lnmdiv, and of the short division used by the
// series, must be what the general path (decoded digit arrays) gives, over
// random and edge operands: 1 to 20 digits, both signs, exponents at both
// ends of the range, carries (nines), rounding digits (49, 50, 51), zero,
// the infinities, zero padding and shared prefixes. A product handed on to
// a short division without its bytes must give what the two steps give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>

#include "number/internal.hpp"
#include "support.hpp"

namespace {

using vel::num::Num;

struct Gen {
    std::mt19937_64 rng;
    explicit Gen(uint64_t seed) : rng(seed) {}
    int below(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }

    int digit(int pattern) {
        switch (pattern) {
        case 0: return 99;
        case 1: return below(3) ? 0 : below(100);
        case 2: return 49 + below(3);
        case 3: return below(2) ? 99 : below(100);
        default: return below(100);
        }
    }
    int exponent() {
        switch (below(5)) {
        case 0: return range(59, 62);
        case 1: return range(-65, -62);
        case 2: return range(-3, 3);
        default: return range(-65, 62);
        }
    }
    // Bytes of a number: canonical, now and then special or zero-padded.
    Num number() {
        Num x;
        const int kind = below(100);
        if (kind < 6) {
            static const uint8_t forms[][3] = {{1, 0x80}, {2, 0xFF, 0x65}, {1, 0x00}, {1, 0xFF}};
            const uint8_t *f = forms[kind % 4];
            x.n = f[0];
            std::memcpy(x.b, f + 1, f[0]);
            return x;
        }
        int d[20];
        const int n = below(3) ? range(1, 20) : range(1, 4);
        const int pattern = below(8);
        for (int i = 0; i < n; ++i) d[i] = digit(pattern);
        if (d[0] == 0) d[0] = 1 + below(99);
        if (d[n - 1] == 0) d[n - 1] = 1 + below(99);
        return encode(below(2) != 0, exponent(), d, n, kind < 12);
    }
    static Num encode(bool neg, int e, const int *d, int n, bool pad) {
        Num x;
        int k = 0;
        const bool lead = pad && n < 19 && (e & 1) && e < 62;
        x.b[k++] = static_cast<uint8_t>(neg ? 62 - (e + lead) : 193 + e + lead);
        if (lead) x.b[k++] = neg ? 101 : 1;
        for (int i = 0; i < n; ++i) x.b[k++] = static_cast<uint8_t>(neg ? 101 - d[i] : d[i] + 1);
        if (pad && !lead && n < 19) x.b[k++] = neg ? 101 : 1;
        if (neg && k - 1 < 20) x.b[k++] = 0x66;
        x.n = static_cast<uint32_t>(k);
        return x;
    }
    // A partner for a: unrelated, the same exponent, a shared prefix, the
    // negation, or an exponent 18 to 23 positions away.
    Num partner(const Num &a) {
        if (a.n < 2 || (a.b[0] != 0x80 && a.b[1] == (a.b[0] & 0x80 ? 1 : 101)) || below(3) == 0)
            return number();
        const bool neg = !(a.b[0] & 0x80);
        int n = static_cast<int>(a.n) - 1;
        if (neg && a.b[n] == 0x66) --n;
        int d[20];
        for (int i = 0; i < n; ++i) d[i] = neg ? 101 - a.b[1 + i] : a.b[1 + i] - 1;
        if (n < 1 || n > 20 || d[0] <= 0 || d[0] >= 100 || d[n - 1] == 0) return number();
        int e = neg ? 62 - a.b[0] : a.b[0] - 193;
        bool sign = below(2) ? neg : !neg;
        switch (below(4)) {
        case 0: {
            const int keep = range(0, n);
            const int m = range(std::max(keep, 1), 20);
            for (int i = keep; i < m; ++i) d[i] = below(100);
            n = m;
            break;
        }
        case 1:
            sign = !neg;
            break;
        case 2:
            e = std::max(-65, std::min(62, e - range(18, 23) * (below(2) ? 1 : -1)));
            break;
        default:
            n = range(1, 20);
            for (int i = 0; i < n; ++i) d[i] = digit(below(8));
            break;
        }
        if (d[0] == 0) d[0] = 1;
        if (d[n - 1] == 0) d[n - 1] = 1;
        return encode(sign, e, d, n, false);
    }
};

std::string show(const Num &x) {
    return numtest::hex(x.b, x.n);
}

TEST(FastPaths, ArithmeticMatchesTheGeneralPaths) {
    Gen g(0x5EED);
    for (int i = 0; i < 400000; ++i) {
        const Num a = g.number(), b = g.partner(a);
        uint8_t fast[32], ref[32];
        uint32_t nf, nr;
        for (int op = 0; op < 2; ++op) {
            lnmqaos(a.b, a.len(), b.b, b.len(), fast, &nf, op ? 4 : 0);
            nr = vel::num::general::add(a.b, a.n, b.b, b.n, op != 0, ref);
            ASSERT_EQ(numtest::hex(fast, nf), numtest::hex(ref, nr))
                << (op ? "subtract " : "add ") << show(a) << " , " << show(b);
        }
        lnmmul(a.b, a.len(), b.b, b.len(), fast, &nf);
        nr = vel::num::general::mul(a.b, a.n, b.b, b.n, ref);
        ASSERT_EQ(numtest::hex(fast, nf), numtest::hex(ref, nr))
            << "multiply " << show(a) << " , " << show(b);
        lnmdiv(a.b, a.len(), b.b, b.len(), fast, &nf);
        nr = vel::num::general::div(a.b, a.n, b.b, b.n, ref);
        ASSERT_EQ(numtest::hex(fast, nf), numtest::hex(ref, nr))
            << "divide " << show(a) << " , " << show(b);
    }
}

TEST(FastPaths, ShortDivisionMatchesTheGeneralDivision) {
    Gen g(0xD1F);
    const uint32_t edges[] = {1, 2, 12, 99, 100, 101, 999, 1000, 9900, 9999, 10000, 10001,
                              99999, 100000, 999999, 1000000, 2147483647u};
    for (int i = 0; i < 200000; ++i) {
        const Num a = g.number();
        uint32_t n;
        switch (g.below(4)) {
        case 0: n = edges[g.below(sizeof edges / sizeof edges[0])]; break;
        case 1: n = static_cast<uint32_t>(g.range(1, 2000)); break;
        case 2: n = static_cast<uint32_t>(g.range(1, 999999)); break;
        default: n = static_cast<uint32_t>(g.rng() % 2147483647u) + 1; break;
        }
        Num fast, ref;
        vel::num::div_small(a, n, fast);
        vel::num::div(a, vel::num::make_int(static_cast<int32_t>(n)), ref);
        ASSERT_EQ(show(fast), show(ref)) << show(a) << " / " << n;
        // The product handed on to the division as digits.
        const Num b = g.partner(a);
        Num prod;
        vel::num::mul_div_small(a, b, vel::num::ShortDivisor(n), fast);
        vel::num::mul(a, b, prod);
        vel::num::div(prod, vel::num::make_int(static_cast<int32_t>(n)), ref);
        ASSERT_EQ(show(fast), show(ref)) << show(a) << " x " << show(b) << " / " << n;
    }
}

} // namespace

namespace {

// The exponential of an integer n is 1 times e^n, and e^n comes from the
// table of e's repeated squares: it must be what lnmpow forms from e. (Not
// near the top of the range: 1 times a number of exponent 62 overflows.)
TEST(FastPaths, ExponentialOfAnIntegerIsThePowerOfE) {
    Gen g(0xE);
    for (int i = 0; i < 3000; ++i) {
        const int32_t n = i < 581 ? i - 300 : g.range(-999999, 999999);
        if (n >= 280 && n <= 300) continue;
        uint8_t x[8], viaexp[32], viapow[32];
        uint32_t nx, ne, np;
        lnmmin(&n, 4, 2, x, &nx);
        lnmqtra(x, static_cast<int32_t>(nx), viaexp, &ne, LNM_EXP);
        lnmpow(lnme + 1, lnme[0], viapow, &np, n);
        ASSERT_EQ(numtest::hex(viaexp, ne), numtest::hex(viapow, np)) << "n = " << n;
    }
}

} // namespace
