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

// lnmren step by step with the library functions, as the reference.
void reference_lnmren(const void *value, uint32_t size, uint8_t *out, uint32_t *outlen) {
    using namespace vel::num;
    // 1. The value and its precision.
    double x = 0.0;
    int N = 15;
    if (size == 8) {
        std::memcpy(&x, value, 8);
    } else if (size == 4) {
        float f;
        std::memcpy(&f, value, 4);
        x = f;
        N = 6;
    }
    uint8_t bytes[LNM_MAX_LENGTH];
    uint32_t n;
    // 2. Zero and not-a-number.
    if (x == 0.0 || std::isnan(x)) {
        n = encode_zero(bytes);
        put(out, outlen, bytes, n);
        return;
    }
    // 3. Sign.
    const bool neg = x < 0;
    if (neg) x = -x;
    if (std::isinf(x)) {
        n = encode_inf(neg, bytes);
        put(out, outlen, bytes, n);
        return;
    }
    // 4. Decimal and base-100 exponents.
    const int t = static_cast<int>(std::log10(x)); // truncated toward zero
    int e = t / 2;
    if (e > max_exp) {
        n = encode_inf(neg, bytes);
        put(out, outlen, bytes, n);
        return;
    }
    // 5.
    if (std::pow(100.0, e) > x) --e;
    if (e < min_exp) {
        n = encode_zero(bytes);
        put(out, outlen, bytes, n);
        return;
    }
    // 6. Digits to extract.
    const int f = (t % 2 != 0 || N % 2 == 0) ? 1 : 0;
    const int p = N / 2 + f;
    // 7. Extraction.
    double y = x / std::pow(100.0, e);
    int d[9];
    for (int i = 0; i < p; ++i) {
        double fl = std::floor(y);
        d[i] = static_cast<int>(y);
        y = (y - fl) * 100;
        if (y < 0) y += 100;
    }
    // 8. The digit L at position p - f.
    int count = p;
    const int li = p - f - 1;
    if (d[li] == 99) {
        count = li + 1;
        if (f == 1) count = li + 1; // the digit after L is discarded
        int i = li;
        while (i >= 0 && d[i] == 99) d[i--] = 0;
        if (i >= 0) {
            d[i] += 1;
        } else {
            d[0] = 1;
            count = 1;
            ++e;
            if (e > max_exp) {
                n = encode_inf(neg, bytes);
                put(out, outlen, bytes, n);
                return;
            }
        }
    } else if (f == 1) {
        d[p - 1] = d[p - 1] / 10 * 10;
    }
    // 9. Encoding (trailing zeros removed, the terminator for a negative number).
    uint8_t dd[9];
    for (int i = 0; i < count; ++i)
        dd[i] = static_cast<uint8_t>(d[i] < 0 ? 0 : d[i] > 99 ? 99 : d[i]);
    n = encode(neg, e, dd, count, bytes);
    put(out, outlen, bytes, n);
}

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

// Doubles and floats of every magnitude, and ones of few digits (amounts)
// whose extraction ends in runs of 99 or of 0, convert to the same bytes.
TEST(MachineShortcuts, LnmrenAsItsSteps) {
    std::mt19937_64 rng(2053);
    auto same = [](const void *v, uint32_t size) {
        uint8_t a[LNM_MAX_LENGTH], b[LNM_MAX_LENGTH];
        uint32_t an = 0, bn = 0;
        lnmren(v, size, a, &an);
        reference_lnmren(v, size, b, &bn);
        ASSERT_EQ(an, bn);
        ASSERT_EQ(std::memcmp(a, b, an), 0);
    };
    for (int i = 0; i < 300000; ++i) {
        double x;
        if (i % 3 == 0) {
            const uint64_t bits = rng();
            std::memcpy(&x, &bits, sizeof x);
        } else if (i % 3 == 1) {
            x = static_cast<double>(static_cast<int64_t>(rng() % 2000000000) - 1000000000) /
                std::pow(10.0, static_cast<int>(rng() % 12));
        } else {
            x = std::pow(10.0, static_cast<int>(rng() % 60) - 30) *
                (1 + static_cast<double>(static_cast<int>(rng() % 200) - 100) * 1e-15);
        }
        same(&x, 8);
        const float f = static_cast<float>(x);
        same(&f, 4);
    }
}

} // namespace
