// DecNum arithmetic beside GCC's std::decimal::decimal128 and Boost's
// cpp_dec_float<38>: the same random 38-digit operands in the same process,
// a plain timing loop, and the time ratio per operation.
//
// decimal128 holds 34 digits (the operands are rounded to them) and GCC's
// <decimal/decimal> offers only the four operations: its square root is a
// Newton iteration in decimal128; ln, exp and literal reading have no
// decimal128 counterpart and are compared with Boost alone.
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <decimal/decimal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "velmnt23/number.h"

namespace {

using Boost38 = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<38>,
                                              boost::multiprecision::et_off>;
using D128 = std::decimal::decimal128;

// One number in our byte form: the buffer that the lnm calls fill and the length they store beside
// it. The length is unsigned on output but passed back as int32_t, hence the casts at the calls.
struct Ours {
    uint8_t b[22];
    uint32_t n;
};

// Both the number of operands in each set and the divisor in time_ns, so the two cannot drift
// apart.
constexpr int count = 2048;

// Four parallel vectors: index i is the same random value in each form, which lets a timing body
// use one index for every library.
struct Operands {
    std::vector<std::string> text;
    std::vector<Ours> ours;
    std::vector<Boost38> boost;
    std::vector<D128> dec;
};

// Steps by one power at a time. In a decimal format each step changes only the exponent, so the
// result is exact: for e = -2, 1 becomes 0.1 and then 0.01.
D128 pow10_d128(int e) {
    D128 r(1), ten(10);
    for (int i = 0; i < (e < 0 ? -e : e); ++i) r = e < 0 ? r / ten : r * ten;
    return r;
}

// Random values of 38 significant digits, decimal exponents in [lo, hi].
Operands make(std::mt19937_64 &rng, int lo, int hi, bool positive) {
    Operands ops;
    for (int i = 0; i < count; ++i) {
        std::string digits;
        // The first digit is 1 to 9, so that all 38 digits are significant; the others may be 0.
        digits += static_cast<char>('1' + rng() % 9);
        for (int k = 1; k < 38; ++k) digits += static_cast<char>('0' + rng() % 10);
        // Both ends are included: -20 to 20 gives 41 possible exponents.
        int e = lo + static_cast<int>(rng() % static_cast<uint64_t>(hi - lo + 1));
        bool neg = !positive && (rng() & 1);
        // One digit before the point and 37 after it, such as -1.234...e5. Our reader and Boost
        // both parse this same text.
        std::string t = (neg ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(e);
        ops.text.push_back(t);
        Ours o;
        uint32_t consumed;
        lnmcpn(t.data(), static_cast<uint32_t>(t.size()), o.b, &o.n, 0, 0, 0, 0, &consumed, nullptr);
        ops.ours.push_back(o);
        ops.boost.emplace_back(t);
        // decimal128: the 38 digits as two 19-digit halves, scaled (34 digits kept).
        unsigned long long hi19 = std::stoull(digits.substr(0, 19)), lo19 = std::stoull(digits.substr(19));
        // Each half is below 10^19 and so fits in 64 bits, which 38 digits would not. Shifting the
        // upper half by 19 places and adding the lower one gives the digits as one integer.
        D128 v = D128(hi19) * pow10_d128(19) + D128(lo19);
        // That integer is 10^37 times the value d.ddd, so the exponent drops by 37: for e = 20 the
        // factor is 10^-17. The sign is applied last because the digits hold only the magnitude.
        v = v * pow10_d128(e - 37);
        ops.dec.push_back(neg ? -v : v);
    }
    return ops;
}

// Nanoseconds per call: the fastest pass over all operands, passes repeated until stable.
double time_ns(const std::function<void(int)> &body) {
    // One pass makes count calls, so its seconds are scaled to nanoseconds and divided by count:
    // 0.0002048 s is 100 ns per call.
    return velbench::stable_seconds([&] {
               for (int i = 0; i < count; ++i) body(i);
           }) * 1e9 / count;
}

// Volatile, so each read and write must really happen. Every timing body adds a piece of its
// result here, which keeps the compiler from removing the operation being timed.
volatile unsigned sink;

// x must be above zero, since the iteration divides by its own estimate; main passes only the
// positive operands.
D128 sqrt_d128(D128 x) {
    // Newton's iteration from the double estimate: 16 digits, 32, then 34.
    D128 r(std::sqrt(static_cast<double>(std::decimal::decimal128_to_long_double(x))));
    // Built from two integers, 5 / 10, so that one half is exact in decimal. Each step then
    // averages r and x / r, which roughly doubles the number of correct digits.
    const D128 half = D128(5) / D128(10);
    for (int i = 0; i < 3; ++i) r = half * (r + x / r);
    return r;
}

// One line of the table, in nanoseconds per operation. The negative mark in dec survives the
// merging of rounds and decides whether the decimal128 columns and report appear.
struct Row {
    const char *name;
    double ours, dec, boost; // dec < 0: no counterpart
};

} // namespace

int main() {
    // The fixed seed gives the same operands on each run. The sets share one generator, so
    // changing the order or size of a make call changes the values of those after it.
    std::mt19937_64 rng(20261222);
    Operands a = make(rng, -20, 20, false), b = make(rng, -20, 20, false);
    Operands pos = make(rng, -20, 20, true);
    Operands small = make(rng, -2, 1, false); // exp arguments, |x| < 100

    // Every row is measured in three rounds, ours and the peers taking turns, and each
    // keeps its fastest: a change of the machine's load then meets every side alike.
    auto measure = [&] {
    std::vector<Row> rows;
    // Times one two-operand operation on a[i] and b[i]. peer is a generic lambda, so the same
    // expression is compiled once for decimal128 and once for Boost.
    auto bin = [&](const char *name, auto ours_fn, auto peer) {
        Row r{name, 0, 0, 0};
        r.ours = time_ns([&](int i) {
            // The result goes to a separate buffer, so the operands stay unchanged and every pass
            // repeats the same work.
            Ours o;
            ours_fn(a.ours[i].b, static_cast<int32_t>(a.ours[i].n), b.ours[i].b, static_cast<int32_t>(b.ours[i].n), o.b, &o.n);
            sink = sink + o.b[0];
        });
        r.dec = time_ns([&](int i) {
            D128 v = peer(a.dec[i], b.dec[i]);
            unsigned char bytes[16];
            // Copies out the raw bytes of the result, which uses it without timing a conversion
            // from decimal.
            std::memcpy(bytes, &v, 16);
            sink = sink + bytes[0];
        });
        r.boost = time_ns([&](int i) {
            Boost38 v = peer(a.boost[i], b.boost[i]);
            sink = sink + static_cast<unsigned>(v.backend().order());
        });
        rows.push_back(r);
    };
    // lnmqaos takes a seventh argument, so a lambda fixes it at 0 and gives the six-argument shape
    // that bin calls. lnmmul and lnmdiv already have that shape.
    bin("add", [](const uint8_t *x, int32_t xl, const uint8_t *y, int32_t yl, uint8_t *o, uint32_t *ol) { lnmqaos(x, xl, y, yl, o, ol, 0); },
        [](const auto &x, const auto &y) { return x + y; });
    bin("multiply", lnmmul, [](const auto &x, const auto &y) { return x * y; });
    bin("divide", lnmdiv, [](const auto &x, const auto &y) { return x / y; });

    {
        Row r{"square root", 0, 0, 0};
        r.ours = time_ns([&](int i) {
            Ours o;
            lnmsqr(pos.ours[i].b, static_cast<int32_t>(pos.ours[i].n), o.b, &o.n);
            sink = sink + o.b[0];
        });
        r.dec = time_ns([&](int i) {
            D128 v = sqrt_d128(pos.dec[i]);
            unsigned char bytes[16];
            std::memcpy(bytes, &v, 16);
            sink = sink + bytes[0];
        });
        r.boost = time_ns([&](int i) {
            // Unqualified, so argument-dependent lookup finds Boost's own sqrt for this type; log
            // and exp below work the same way.
            Boost38 v = sqrt(pos.boost[i]);
            sink = sink + static_cast<unsigned>(v.backend().order());
        });
        rows.push_back(r);
    }
    {
        // dec starts at -1 and is never timed here, which marks the row as having no counterpart.
        // ln reads the positive operands because it is undefined for the others.
        Row r{"ln", 0, -1, 0};
        r.ours = time_ns([&](int i) {
            Ours o;
            lnmln(pos.ours[i].b, static_cast<int32_t>(pos.ours[i].n), o.b, &o.n);
            sink = sink + o.b[0];
        });
        r.boost = time_ns([&](int i) {
            Boost38 v = log(pos.boost[i]);
            sink = sink + static_cast<unsigned>(v.backend().order());
        });
        rows.push_back(r);
    }
    {
        Row r{"exp", 0, -1, 0};
        r.ours = time_ns([&](int i) {
            Ours o;
            // The small operands keep e^x below about 2.7e43, so the result stays of moderate
            // size.
            lnmqtra(small.ours[i].b, static_cast<int32_t>(small.ours[i].n), o.b, &o.n, LNM_EXP);
            sink = sink + o.b[0];
        });
        r.boost = time_ns([&](int i) {
            Boost38 v = exp(small.boost[i]);
            sink = sink + static_cast<unsigned>(v.backend().order());
        });
        rows.push_back(r);
    }
    {
        Row r{"literal reading", 0, -1, 0};
        r.ours = time_ns([&](int i) {
            Ours o;
            uint32_t consumed;
            const std::string &t = a.text[i];
            lnmcpn(t.data(), static_cast<uint32_t>(t.size()), o.b, &o.n, 0, 0, 0, 0, &consumed, nullptr);
            sink = sink + o.b[0];
        });
        r.boost = time_ns([&](int i) {
            Boost38 v(a.text[i]);
            sink = sink + static_cast<unsigned>(v.backend().order());
        });
        rows.push_back(r);
    }

    return rows;
    };
    std::vector<Row> rows = measure();
    for (int round = 1; round < 3; ++round) {
        const std::vector<Row> again = measure();
        // Rows are merged by index, which works because measure pushes them in the same order in
        // each round.
        for (size_t k = 0; k < rows.size(); ++k) {
            rows[k].ours = std::min(rows[k].ours, again[k].ours);
            if (rows[k].dec >= 0) rows[k].dec = std::min(rows[k].dec, again[k].dec);
            rows[k].boost = std::min(rows[k].boost, again[k].boost);
        }
    }

    std::printf("%d random 38-digit operands; ns per operation (fastest pass of three interleaved rounds)\n\n", count);
    std::printf("%-16s %10s %12s %12s %14s %14s\n", "operation", "DecNum", "decimal128", "cpp_dec_38",
                "dec128/ours", "boost/ours");
    for (const Row &r : rows) {
        // Both cells start as n/a and are overwritten only where decimal128 was timed: 200 ns
        // against our 50 ns prints 4.00x.
        char dec[32] = "n/a", dr[32] = "n/a";
        if (r.dec >= 0) {
            std::snprintf(dec, sizeof dec, "%.1f", r.dec);
            std::snprintf(dr, sizeof dr, "%.2fx", r.dec / r.ours);
        }
        std::printf("%-16s %10.1f %12s %12.1f %14s %13.2fx\n", r.name, r.ours, dec, r.boost, dr, r.boost / r.ours);
    }
    std::printf("\nA ratio above 1 means DecNum is faster.\n");
    for (const Row &r : rows) {
        if (r.dec >= 0) velbench::report_ratio(std::string("decimal ") + r.name, "std::decimal::decimal128", r.dec, r.ours);
        velbench::report_ratio(std::string("decimal ") + r.name, "Boost cpp_dec_float<38>", r.boost, r.ours);
    }
    return 0;
}
