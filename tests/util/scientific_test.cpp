/*
 * Checks the exponent-form text of doubles, where two counts together set the precision. The
 * digits after the point number a + b - 1, held to at most 14, and a negative result selects
 * printf's default of 6. The sci helper makes the call in a guarded buffer, and the tests compare
 * its result with fixed strings and with snprintf.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "velmnt23/util.h"

namespace {

// The returned length leaves out the terminator. The 'x' at index LMFD2E_BUFFER_SIZE must survive,
// or the call wrote past the size callers are told to provide.
std::string sci(double value, int32_t a, int32_t b) {
    char out[LMFD2E_BUFFER_SIZE + 8];
    std::memset(out, 'x', sizeof out);
    const uint32_t n = lmfd2e(out, value, a, b);
    EXPECT_LT(n, LMFD2E_BUFFER_SIZE);
    EXPECT_EQ(out[n], '\0');
    EXPECT_EQ(out[LMFD2E_BUFFER_SIZE], 'x') << "the buffer size holds";
    return std::string(out, n);
}

TEST(UtilScientific, KnownTexts) {
    struct Case {
        double value;
        int32_t a, b;
        const char *text;
    } cases[] = {
        {1234.5678, 1, 3, "1.235e+03"},
        {1234.5678, 3, 1, "1.235e+03"},
        {-0.000123, 2, 1, "-1.23e-04"},
        {1.0, 1, 0, "1e+00"},
        {0.0, 3, 3, "0.00000e+00"},
        {-1.2345678901234567e308, 10, 10, "-1.23456789012346e+308"},
        {DBL_MIN / 1024, 20, 0, "2.17292368994844e-311"},
        {2.5, 7, 8, "2.50000000000000e+00"},
        {2.5, 15, 0, "2.50000000000000e+00"},
        {2.5, 8, 6, "2.5000000000000e+00"},
        {123.0, 0, 0, "1.230000e+02"}, // a negative precision: printf's default of 6
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sci(c.value, c.a, c.b), c.text);
    }
}

TEST(UtilScientific, IsPrintfsText) {
    const double values[] = {0.1,
                             -7.0,
                             3.141592653589793,
                             6.02214076e23,
                             -DBL_MAX,
                             DBL_MIN,
                             std::numeric_limits<double>::denorm_min(),
                             1e-300};
    for (double v : values)
        for (int32_t a = -2; a <= 16; ++a)
            for (int32_t b = -1; b <= 3; ++b) {
                // Here p runs from -4 to 18, which crosses both limits. For a = 16 and b = 3 it is
                // 18, cut to 14.
                const int64_t p = int64_t{a} + b - 1;
                char expected[64];
                std::snprintf(expected, sizeof expected, "%.*e",
                              p >= 14 ? 14 : static_cast<int>(p < 0 ? -1 : p), v);
                EXPECT_EQ(sci(v, a, b), expected) << v << " " << a << " " << b;
            }
}

TEST(UtilScientific, Extremes) {
    EXPECT_EQ(sci(std::numeric_limits<double>::infinity(), 3, 3), "inf");
    EXPECT_EQ(sci(-std::numeric_limits<double>::infinity(), 3, 3), "-inf");
    // The sum of these counts does not fit in 32 bits; a wrapped sum would turn negative and print
    // 6 digits instead of 14.
    EXPECT_EQ(sci(INT32_MAX, INT32_MAX, INT32_MAX), "2.14748364700000e+09");
    EXPECT_EQ(sci(5.0, INT32_MIN, INT32_MIN), "5.000000e+00");
}

} // namespace
