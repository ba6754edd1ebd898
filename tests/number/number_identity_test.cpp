// Result identity of the arithmetic and the functions built on it: every
// operation is run over a large, fixed stream of operands of every shape
// (1 to 20 digits, both signs, exponents across the range and at its ends,
// zero, infinities, zero padding, carries, shared prefixes, machine
// integers, results written over an operand) and a 64-bit FNV-1a digest of
// all result bytes is compared with the digest the reference
// implementation produced. The stored form is shared with other programs,
// so a faster operation must give the same bytes for every input; a
// mismatch names the operation, and VELNUM_IDENTITY_PRINT=1 prints the
// digests of the current build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "velmnt23/number.h"

namespace {

struct Rng {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
};

struct Op {
    uint8_t b[24];
    int32_t len; // 0 with a null pointer: the machine integer in ival
    bool integer;
    int32_t ival;
};

// Bytes of sign, exponent and digits d[0..n) (values 0..99, any zeros kept).
Op bytes_of(bool neg, int e, const int *d, int n) {
    Op o{};
    o.b[0] = static_cast<uint8_t>(neg ? 62 - e : 193 + e);
    for (int i = 0; i < n; ++i) o.b[1 + i] = static_cast<uint8_t>(neg ? 101 - d[i] : d[i] + 1);
    o.len = n + 1;
    if (neg && n < 20) o.b[o.len++] = 0x66;
    return o;
}

// The digit patterns: random, nines (carries), zeros inside, fifties and
// forty-nines (rounding at the 21st position), and a single digit.
void digits(Rng &r, int *d, int n) {
    const int pattern = r.below(8);
    for (int i = 0; i < n; ++i) {
        switch (pattern) {
        case 0:
            d[i] = 99;
            break;
        case 1:
            d[i] = r.below(4) ? 0 : r.below(100);
            break;
        case 2:
            d[i] = r.below(2) ? 50 : 49;
            break;
        case 3:
            d[i] = r.below(2) ? 99 : r.below(100);
            break;
        default:
            d[i] = r.below(100);
            break;
        }
    }
    if (d[0] == 0) d[0] = 1 + r.below(99);
    if (d[n - 1] == 0) d[n - 1] = 1 + r.below(99);
}

int exponent(Rng &r, int lo, int hi) {
    switch (r.below(6)) {
    case 0:
        return r.range(hi - 2, hi);
    case 1:
        return r.range(lo, lo + 2);
    case 2:
        return r.range(-3, 3);
    default:
        return r.range(lo, hi);
    }
}

Op special(Rng &r) {
    static const uint8_t forms[][3] = {{1, 0x80}, {2, 0xFF, 0x65}, {1, 0x00}, {1, 0xFF}};
    const uint8_t *f = forms[r.below(4)];
    Op o{};
    o.len = f[0];
    std::memcpy(o.b, f + 1, f[0]);
    return o;
}

// A canonical number (or now and then a special value, zero padding, or a
// machine integer where the operation accepts one).
Op number(Rng &r, int lo, int hi, bool allow_int) {
    const int kind = r.below(100);
    if (kind < 4) return special(r);
    if (allow_int && kind < 8) {
        Op o{};
        const int32_t edge[] = {0, 1, -1, 100, -100, 2147483647, INT32_MIN, 99};
        o.integer = true;
        o.ival = r.below(2) ? edge[r.below(8)] : static_cast<int32_t>(r.next());
        return o;
    }
    int d[24];
    const int n = r.below(3) ? r.range(1, 20) : r.range(1, 4);
    digits(r, d, n);
    const bool neg = r.below(2);
    Op o = bytes_of(neg, exponent(r, lo, hi), d, n);
    if (kind < 11 && o.len < 20) { // a zero digit in front or behind, tolerated
        Op p = o;
        const int zero = neg ? 101 : 1;
        const int digits_end = neg && n < 20 ? o.len - 1 : o.len;
        if (r.below(2)) {
            p.b[1] = static_cast<uint8_t>(zero);
            std::memcpy(p.b + 2, o.b + 1, static_cast<size_t>(o.len - 1));
            p.b[0] = static_cast<uint8_t>(neg ? o.b[0] - 1 : o.b[0] + 1); // same value
        } else {
            std::memcpy(p.b, o.b, static_cast<size_t>(digits_end));
            p.b[digits_end] = static_cast<uint8_t>(zero);
            std::memcpy(p.b + digits_end + 1, o.b + digits_end,
                        static_cast<size_t>(o.len - digits_end));
        }
        p.len = o.len + 1;
        if (p.b[0] != 0xFF && p.b[0] != 0x00 && p.b[0] != 0x7F && p.b[0] != 0x80) return p;
    }
    return o;
}

// A second operand related to the first: the same exponent, a shared
// prefix, the negation, an exponent 19 to 23 positions away, or unrelated.
Op partner(Rng &r, const Op &a, int lo, int hi, bool allow_int) {
    if (a.integer || a.len < 2 || r.below(2)) return number(r, lo, hi, allow_int);
    const bool neg = !(a.b[0] & 0x80);
    int n = a.len - 1;
    if (neg && a.b[a.len - 1] == 0x66) --n;
    int d[24];
    for (int i = 0; i < n; ++i) d[i] = neg ? 101 - a.b[1 + i] : a.b[1 + i] - 1;
    if (d[0] == 0 || d[0] == 100 || d[n - 1] == 0) return number(r, lo, hi, allow_int);
    int e = neg ? 62 - a.b[0] : a.b[0] - 193;
    bool sign = r.below(2) ? neg : !neg;
    switch (r.below(4)) {
    case 0: { // a shared prefix, then different digits
        const int keep = r.range(0, n);
        const int m = r.range(std::max(keep, 1), 20);
        for (int i = keep; i < m; ++i) d[i] = r.below(100);
        n = m;
        if (d[0] == 0) d[0] = 1;
        if (d[n - 1] == 0) d[n - 1] = 1;
        break;
    }
    case 1:
        sign = !neg;
        break; // the negation (or the same value)
    case 2:
        e = std::max(lo, std::min(hi, e - r.range(19, 23)));
        break;
    default:
        digits(r, d, n = r.range(1, 20));
        break; // the same exponent
    }
    return bytes_of(sign, e, d, n);
}

struct Digest {
    uint64_t h = 0xCBF29CE484222325ull;
    void byte(uint8_t b) {
        h ^= b;
        h *= 0x100000001B3ull;
    }
    // A result by the convention: length-prefixed or with its length apart.
    void result(const uint8_t *out, uint32_t n) {
        byte(static_cast<uint8_t>(n));
        for (uint32_t i = 0; i < n; ++i) byte(out[i]);
    }
};

const uint8_t *ptr(const Op &o) {
    return o.integer ? nullptr : o.b;
}
int32_t len(const Op &o) {
    return o.integer ? o.ival : o.len;
}

using Bin = void (*)(const uint8_t *, int32_t, const uint8_t *, int32_t, uint8_t *, uint32_t *);
using Un = void (*)(const uint8_t *, int32_t, uint8_t *, uint32_t *);

void sub(const uint8_t *a, int32_t al, const uint8_t *b, int32_t bl, uint8_t *o, uint32_t *ol) {
    lnmqaos(a, al, b, bl, o, ol, 4);
}
void add(const uint8_t *a, int32_t al, const uint8_t *b, int32_t bl, uint8_t *o, uint32_t *ol) {
    lnmqaos(a, al, b, bl, o, ol, 0);
}

// A binary operation over count operand pairs. Every fourth result is
// written length-prefixed, every eighth over the first operand.
uint64_t run_binary(Bin f, uint64_t seed, int count, int lo, int hi, bool allow_int) {
    Rng r{seed};
    Digest dg;
    for (int i = 0; i < count; ++i) {
        const bool ints = allow_int || (i & 1);
        Op a = number(r, lo, hi, ints), b = partner(r, a, lo, hi, ints);
        uint8_t out[32];
        uint32_t n = 0;
        if ((i & 7) == 7 && !a.integer) {
            f(a.b, a.len, b.integer ? nullptr : b.b, len(b), a.b, &n);
            dg.result(a.b, n);
        } else if ((i & 3) == 3) {
            f(ptr(a), len(a), ptr(b), len(b), out, nullptr);
            dg.result(out + 1, out[0]);
        } else {
            f(ptr(a), len(a), ptr(b), len(b), out, &n);
            dg.result(out, n);
        }
    }
    return dg.h;
}

template <typename Call> uint64_t run_unary(Call call, uint64_t seed, int count, int lo, int hi) {
    Rng r{seed};
    Digest dg;
    for (int i = 0; i < count; ++i) {
        Op a = number(r, lo, hi, false);
        uint8_t out[32];
        uint32_t n = 0;
        call(a, out, &n, r);
        dg.result(out, n);
    }
    return dg.h;
}

struct Case {
    const char *name;
    uint64_t expected;
    uint64_t (*run)();
};

const Case cases[] = {
    {"add", 0xD17CAB2F0BE92CD0ull, [] { return run_binary(add, 1, 200000, -65, 62, false); }},
    {"subtract", 0xD101AF2977C0275Dull, [] { return run_binary(sub, 2, 200000, -65, 62, false); }},
    {"multiply", 0x36CEAD923B87450Aull,
     [] { return run_binary(lnmmul, 3, 200000, -65, 62, true); }},
    {"divide", 0xE976981E021178CEull, [] { return run_binary(lnmdiv, 4, 200000, -65, 62, true); }},
    {"modulus", 0x0CCDAA0C69B666DAull, [] { return run_binary(lnmmod, 5, 20000, -12, 12, true); }},
    {"square root", 0x91D0C1E2E080F488ull,
     [] {
         return run_unary(
             [](const Op &a, uint8_t *o, uint32_t *n, Rng &) { lnmsqr(a.b, a.len, o, n); }, 6,
             50000, -65, 62);
     }},
    {"exp", 0x590242DB53FCA3FDull,
     [] {
         return run_unary([](const Op &a, uint8_t *o, uint32_t *n,
                             Rng &) { lnmqtra(a.b, a.len, o, n, LNM_EXP); },
                          7, 10000, -3, 1);
     }},
    {"trigonometric and hyperbolic", 0x403A0E72385FF652ull,
     [] {
         return run_unary([](const Op &a, uint8_t *o, uint32_t *n,
                             Rng &r) { lnmqtra(a.b, a.len, o, n, r.below(6)); },
                          8, 6000, -3, 1);
     }},
    {"ln", 0x486B2B895F2A35ADull,
     [] {
         return run_unary(
             [](const Op &a, uint8_t *o, uint32_t *n, Rng &) { lnmln(a.b, a.len, o, n); }, 9, 5000,
             -65, 62);
     }},
    {"power", 0x29E5D5471B0D2845ull,
     [] {
         return run_unary([](const Op &a, uint8_t *o, uint32_t *n,
                             Rng &r) { lnmpow(a.b, a.len, o, n, r.range(-40, 40)); },
                          10, 10000, -10, 10);
     }},
    {"real power", 0x8D46CE3E476B267Aull,
     [] {
         return run_unary(
             [](const Op &a, uint8_t *o, uint32_t *n, Rng &r) {
                 Op x = number(r, -3, 0, false);
                 lnmbex(a.b, a.len, x.b, x.len, o, n);
             },
             11, 3000, -5, 5);
     }},
};

TEST(NumberIdentity, ResultsMatchTheReferenceDigests) {
    const bool print = std::getenv("VELNUM_IDENTITY_PRINT") != nullptr;
    for (const Case &c : cases) {
        const uint64_t got = c.run();
        if (print)
            std::printf("    %-30s 0x%016llXull\n", c.name, static_cast<unsigned long long>(got));
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

} // namespace
