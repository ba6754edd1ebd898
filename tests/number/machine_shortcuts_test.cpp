// The looked-up powers of 100 and the truncated decimal logarithm that
// lnmren uses are the values the library functions give, for every exponent
// and around every power of ten, so lnmren's digits do not change.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "number/internal.hpp"

namespace {

TEST(MachineShortcuts, PowersOfHundredAsPow) {
    for (int e = -200; e <= 80; ++e) {
        const double a = vel::num::pow100(e), b = std::pow(100.0, e);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << e;
    }
}

TEST(MachineShortcuts, TruncatedLog10AsLog10) {
    auto check = [](double x) {
        if (!(x > 0) || std::isinf(x)) return;
        ASSERT_EQ(vel::num::truncated_log10(x), static_cast<int>(std::log10(x))) << x;
    };
    // Around every power of ten: the neighbouring doubles and relative steps
    // across the margin where the shortcut hands over to log10.
    for (int j = -324; j <= 308; ++j) {
        const double p = std::pow(10.0, j);
        double up = p, down = p;
        for (int k = 0; k < 8; ++k) {
            check(up);
            check(down);
            up = std::nextafter(up, HUGE_VAL);
            down = std::nextafter(down, 0.0);
        }
        for (double r : {1e-12, 1e-10, 9.9e-10, 1e-9, 1.01e-9, 1e-8, 1e-6, 1e-3})
            for (double s : {1 + r, 1 - r}) check(p * s);
    }
    std::mt19937_64 rng(53);
    for (int i = 0; i < 400000; ++i) {
        const uint64_t bits = rng() & 0x7FFFFFFFFFFFFFFFull;
        double x;
        std::memcpy(&x, &bits, sizeof x);
        check(x);
    }
    for (double x : {DBL_MIN, DBL_MAX, std::numeric_limits<double>::denorm_min(), 1.0, 0.1, 1e-299,
                     1e308, 9.999999999999999e307})
        check(x);
}

} // namespace
