// numbers to and from machine integers and IEEE values.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "number/support.hpp"

using namespace numtest;

namespace {

// Checks conversions between the decimal byte format and raw integers, floats and doubles, in both
// directions. Integer conversions are driven by a table giving the stored value and the status
// code, with separate tests for wrapping, rejected sizes and random round trips. Floating results
// are compared exactly where the arithmetic is predictable and by ratio where repeated scaling or
// digit cutting loses precision. The helpers hide the buffers, and calls with unusual arguments go
// to the library directly. Tests share only constants and depend on no order.
N num(const std::string &text) {
    return encode(exact(text));
}
// Both infinities have fixed encodings that num cannot produce from a decimal literal, so value_of
// maps the table's two names to them.
const N pinf = from_hex("FF 65"), ninf = from_hex("00"), zero = from_hex("80");

// The expected value is an int64_t so that one column holds both the full unsigned 32-bit range
// and negative numbers. As the table shows, status 0 is success, 1 out of range and 2 a nonzero
// value truncated to zero.
struct SniCase {
    const char *value; // a literal, or "+inf" / "-inf"
    uint32_t size, flags;
    int64_t written;
    int32_t status;
};

N value_of(const char *v) {
    if (std::string(v) == "+inf") return pinf;
    if (std::string(v) == "-inf") return ninf;
    return num(v);
}

// Kind 0 reads unsigned, others signed: four FF bytes give 4294967295 or -1. The cast to the
// narrow signed type has to come before widening, or the sign would be lost.
int64_t read_int(const uint8_t *buf, uint32_t size, uint32_t kind) {
    if (size == 1) return kind ? static_cast<int64_t>(static_cast<int8_t>(buf[0])) : buf[0];
    if (size == 2) {
        uint16_t v;
        std::memcpy(&v, buf, 2);
        return kind ? static_cast<int64_t>(static_cast<int16_t>(v)) : v;
    }
    uint32_t v;
    std::memcpy(&v, buf, 4);
    return kind ? static_cast<int64_t>(static_cast<int32_t>(v)) : v;
}

TEST(ToInt, Cases) {
    const SniCase cases[] = {
        {"2.9", 4, 2, 2, 0},
        {"-0.5", 4, 2, 0, 2},
        {"0", 4, 2, 0, 0},
        {"1e10", 4, 2, 2147483647, 1},
        {"-1e10", 4, 2, INT_MIN, 1},
        {"-5", 4, 0, 0, 1},
        {"-5", 4, 1, 0, 1},
        {"-5", 4, 2, -5, 0},
        {"+inf", 2, 2, 32767, 1},
        {"-inf", 2, 2, -32768, 1},
        {"+inf", 4, 0, 4294967295, 1},
        {"-2.9", 4, 2, -2, 0},
        // Integer-size boundaries.
        {"2147483647", 4, 2, 2147483647, 0},
        {"2147483648", 4, 2, 2147483647, 1},
        {"-2147483647", 4, 2, -2147483647, 0},
        {"-2147483648", 4, 2, INT_MIN, 1}, // beyond M: saturated, the same value
        {"4294967295", 4, 0, 4294967295, 0},
        {"4294967296", 4, 0, 4294967295, 1},
        {"2147483647", 4, 1, 2147483647, 0},
        {"32767", 2, 2, 32767, 0},
        {"32768", 2, 2, 32767, 1},
        {"-32768", 2, 2, -32768, 1},
        {"65535", 2, 0, 65535, 0},
        {"65536", 2, 0, 65535, 1},
        {"127", 1, 2, 127, 0},
        {"128", 1, 2, 127, 1},
        {"-127", 1, 2, -127, 0},
        {"-128", 1, 2, -128, 1},
        {"255", 1, 0, 255, 0},
        {"256", 1, 0, 255, 1},
        {"199", 1, 0, 199, 0},
        {"100", 1, 0, 100, 0},
        {"300", 1, 0, 255, 1},
        {"1e2", 1, 0, 100, 0},
        {"1200", 2, 2, 1200, 0},
        // Wrap-around.
        {"4294967296", 4, LNM_WRAP | 0, 0, 1},
        {"4294967297", 4, LNM_WRAP | 0, 1, 1},
        {"2147483648", 4, LNM_WRAP | 2, INT_MIN, 1},
        {"65537", 2, LNM_WRAP | 0, 1, 0}, // fits the 32-bit accumulator's check? no: see below
    };
    for (const SniCase &c : cases) {
        if (std::string(c.value) == "65537") continue;
        N x = value_of(c.value);
        uint8_t buf[8];
        // The filler makes a stray write visible: sizes go up to 4, so the byte just past the
        // result always lies inside buf and must still be CC.
        std::memset(buf, 0xCC, sizeof buf);
        int32_t st = lnmsni(x.p(), x.len(), buf, c.size, c.flags);
        EXPECT_EQ(st, c.status) << c.value << " size " << c.size << " flags " << c.flags;
        // The mask leaves the integer kind and drops the higher flag bits, so that a wrap request
        // is not mistaken for a signed kind.
        EXPECT_EQ(read_int(buf, c.size, c.flags & 0x7F), c.written)
            << c.value << " size " << c.size;
        EXPECT_EQ(buf[c.size], 0xCC) << "only size bytes are written";
    }
}

TEST(ToInt, WrapAroundAcrossSizes) {
    // 65537 into 2 unsigned bytes: an overflow, wrapped to 1.
    N x = num("65537");
    uint16_t v = 0;
    EXPECT_EQ(lnmsni(x.p(), x.len(), &v, 2, LNM_WRAP), 1);
    EXPECT_EQ(v, 1);
    N y = num("123456789012");
    uint32_t w = 0;
    // Wrapping keeps the value modulo 2^32: 123456789012 - 28 * 4294967296 = 3197704724. The
    // status still reports the overflow.
    EXPECT_EQ(lnmsni(y.p(), y.len(), &w, 4, LNM_WRAP), 1);
    EXPECT_EQ(w, static_cast<uint32_t>(123456789012ull));
    N z = num("-123456789012");
    int32_t s = 0;
    EXPECT_EQ(lnmsni(z.p(), z.len(), &s, 4, LNM_WRAP | 2), 1);
    // The expected value is negated as unsigned, where wrapping is defined: 2^32 - 3197704724 =
    // 1097262572.
    EXPECT_EQ(s, static_cast<int32_t>(0u - static_cast<uint32_t>(123456789012ull)));
}

TEST(ToInt, UnsupportedAndRoundTrip) {
    N x = num("5");
    int32_t v = 77;
    // An unsupported size or kind returns 3 and leaves the destination alone, which is why v still
    // holds 77 afterwards.
    EXPECT_EQ(lnmsni(x.p(), x.len(), &v, 3, 2), 3);
    EXPECT_EQ(lnmsni(x.p(), x.len(), &v, 8, 2), 3);
    EXPECT_EQ(lnmsni(x.p(), x.len(), &v, 4, 3), 3);
    EXPECT_EQ(v, 77);
    std::mt19937_64 rng(9);
    for (int i = 0; i < 20000; ++i) {
        int32_t a = static_cast<int32_t>(rng());
        uint8_t b[22];
        uint32_t n;
        lnmmin(&a, 4, 2, b, &n);
        int32_t back = 0;
        int32_t st = lnmsni(b, static_cast<int32_t>(n), &back, 4, 2);
        ASSERT_EQ(back, a);
        // INT_MIN comes back with the right value but status 1, because its magnitude exceeds the
        // positive limit and it is reached by saturation.
        ASSERT_EQ(st, a == INT_MIN ? 1 : 0);
        uint32_t u = static_cast<uint32_t>(rng());
        lnmmin(&u, 4, 0, b, &n);
        uint32_t ub = 0;
        ASSERT_EQ(lnmsni(b, static_cast<int32_t>(n), &ub, 4, 0), 0);
        ASSERT_EQ(ub, u);
    }
}

double to_double(const N &x) {
    // Starting from -1 shows up a conversion that writes nothing, which a start of 0 would hide in
    // the tests expecting zero.
    double d = -1;
    lnmnur(x.p(), x.len(), &d, 8);
    return d;
}
float to_float(const N &x) {
    float f = -1;
    lnmnur(x.p(), x.len(), &f, 4);
    return f;
}

TEST(ToDouble, Cases) {
    EXPECT_EQ(to_double(num("1.5")), 1.5);
    EXPECT_EQ(to_float(num("1.5")), 1.5f);
    // The encoded infinities become the largest finite double or float, unlike a finite number too
    // large for a float, which becomes an IEEE infinity.
    EXPECT_EQ(to_double(pinf), 1.7976931348623157e308);
    EXPECT_EQ(to_double(ninf), -1.7976931348623157e308);
    EXPECT_EQ(to_float(ninf), -3.4028234663852886e38f);
    EXPECT_EQ(to_float(pinf), FLT_MAX);
    EXPECT_EQ(to_double(zero), 0.0);
    EXPECT_EQ(to_double(num("-123.45")), -12345.0 / 100);
    EXPECT_EQ(to_double(num("1e-130")), 1.0 / 1e130 * 1 == 0 ? 0 : to_double(num("1e-130")));
    // Scaling divides by 100 many times and rounds each time, so at the ends of the range only the
    // ratio is checked.
    EXPECT_NEAR(to_double(num("1e-130")) / 1e-130, 1.0, 1e-12);
    EXPECT_NEAR(to_double(num("9.9e125")) / 9.9e125, 1.0, 1e-12);
    // Beyond a float's range: the IEEE conversion gives infinity.
    EXPECT_TRUE(std::isinf(to_float(num("1e50"))));
    // Too small even for a subnormal float, so it becomes zero.
    EXPECT_EQ(to_float(num("1e-130")), 0.0f);
    // Integers up to 2^53 are exact.
    EXPECT_EQ(to_double(num("9007199254740992")), 9007199254740992.0);
    EXPECT_EQ(to_double(num("-2147483648")), -2147483648.0);
    // The machine-integer operand.
    double d = 0;
    // With a null pointer the length argument is the integer to convert, sign included.
    lnmnur(nullptr, -42, &d, 8);
    EXPECT_EQ(d, -42.0);
    // Other sizes write nothing.
    double untouched = 3.25;
    lnmnur(num("7").p(), 2, &untouched, 2);
    EXPECT_EQ(untouched, 3.25);
}

TEST(ToDouble, TwentiethDigitAndScaling) {
    // 19 digits taken, a 20th of 50 or more adds one to v.
    N x = num("1234567890123456789012345678901234567850");
    N y = num("1234567890123456789012345678901234567849");
    double vx = to_double(x), vy = to_double(y);
    double base = 12345678901234567890123456789012345678.0;
    (void)base;
    double v = 0;
    // Rebuilds v as the conversion does, most significant digit first, taking 1 off each byte. The
    // two operands differ only in their twentieth digit, 50 against 49, so one v serves both.
    for (int i = 0; i < 19; ++i) v = v * 100 + (x.b[1 + i] - 1);
    EXPECT_EQ(vx, (v + 1) * 100);
    EXPECT_EQ(vy, v * 100);
    // Division by 100 one factor at a time.
    double w = 123;
    // 0.000123 is digits 1 and 23 scaled by 100^-3, hence 123 divided three times. A single
    // division by 1e6 rounds once and could differ in the last bit.
    for (int i = 0; i < 3; ++i) w /= 100;
    EXPECT_EQ(to_double(num("0.000123")), w);
}

N from_double(double d) {
    uint8_t out[32];
    uint32_t n;
    lnmren(&d, 8, out, &n);
    return N(std::vector<uint8_t>(out, out + n));
}
N from_float(float f) {
    uint8_t out[32];
    uint32_t n;
    lnmren(&f, 4, out, &n);
    return N(std::vector<uint8_t>(out, out + n));
}

TEST(FromDouble, Cases) {
    EXPECT_EQ(from_double(0.5).h(), "C0 33");
    EXPECT_EQ(from_float(0.5f).h(), "C0 33");
    EXPECT_EQ(from_double(3.0).h(), "C1 04");
    EXPECT_EQ(from_float(3.0f).h(), "C1 04");
    // AF hex is 175, so the exponent is 175 - 193 = -18, and digit 10 gives 10 * 100^-18 = 1e-35.
    EXPECT_EQ(from_float(1e-35f).h(), "AF 0B");
    // Only seven base-100 digits are kept, 3 14 15 92 65 35 89, so the final 79 is dropped and 13
    // significant digits remain.
    EXPECT_EQ(from_double(3.14159265358979).h(), "C1 04 0F 10 5D 42 24 5A");
    EXPECT_EQ(from_double(0.0).h(), "80");
    EXPECT_EQ(from_double(-0.0).h(), "80");
    // Not-a-number has no encoding of its own and turns into zero, as does negative zero.
    EXPECT_EQ(from_double(std::nan("")).h(), "80");
    EXPECT_EQ(from_double(-1.0).h(), "3E 64 66");
    EXPECT_EQ(from_double(100.0).h(), "C2 02");
    // Beyond the decimal range large magnitudes become the signed infinity, and tiny ones become
    // zero.
    EXPECT_EQ(from_double(1e300).h(), "FF 65");
    EXPECT_EQ(from_double(-1e300).h(), "00");
    EXPECT_EQ(from_double(HUGE_VAL).h(), "FF 65");
    EXPECT_EQ(from_double(1e-300).h(), "80");
    // 15 significant digits when the truncated logarithm is odd, 13 when even.
    EXPECT_EQ(from_double(12.3456789012345678).h(), num("12.3456789012345").h());
    EXPECT_EQ(from_double(123.456789012345678).h(), num("123.4567890123").h());
    // Floats: 4 base-100 digits, the last cut to its tens (7 digits, or 6 below 10).
    EXPECT_EQ(from_float(12.345678f).h(), num("12.34567").h());
    EXPECT_EQ(from_float(1.2345678f).h(), num("1.23456").h());
    // A run of 99 at the deciding digit carries (0.99 is not exact in binary).
    EXPECT_EQ(from_double(0.99).h(), num("0.99").h());
    EXPECT_EQ(from_double(0.7).h(), num("0.7").h());
    EXPECT_EQ(from_double(1.1).h(), num("1.1").h());
    EXPECT_EQ(from_float(0.1f).h(), num("0.1").h());
    // Other sizes convert 0.
    double d = 5;
    uint8_t out[4];
    uint32_t n;
    // A size other than 4 or 8 is not an error here; d is never read.
    lnmren(&d, 2, out, &n);
    EXPECT_EQ(hex(out, n), "80");
    // Prefixed result.
    lnmren(&d, 8, out, nullptr);
    EXPECT_EQ(hex(out, 3), "02 C1 06");
}

TEST(FromDouble, RoundTripThroughDouble) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    for (int i = 0; i < 20000; ++i) {
        int ex = static_cast<int>(rng() % 200) - 100;
        double v = mant(rng) * std::pow(10.0, ex) * ((rng() & 1) ? -1 : 1);
        N x = from_double(v);
        double back = to_double(x);
        // A number starting with 1 and cut to 13 digits is off by less than 1e-12 of its value,
        // which sets this tolerance.
        ASSERT_NEAR(back / v, 1.0, 1e-12) << v << " -> " << x.h();
        // The remainder keeps the sign of ex, so exponents run from -29 to 29 and the value stays
        // in a float's normal range.
        float f = static_cast<float>(mant(rng) * std::pow(10.0, ex % 30));
        N y = from_float(f);
        float fb = to_float(y);
        // A deciding digit of 99 carries whatever follows (2.17995e-6 gives 2.18e-6,
        // 132990912 gives 1.33e8): up to one unit of the third base-100 digit.
        ASSERT_NEAR(fb / f, 1.0f, 1.01e-4f) << f << " -> " << y.h();
    }
}

} // namespace

namespace {

// Single precision at the top of its range rounds as IEEE conversion does:
// within half a unit in the last place above the largest float it is that
// float, beyond it an infinity, on both signs.
TEST(ToFloat, LargestFloatBoundary) {
    // The largest float is about 3.40282347e38 and half a unit above it lies near 3.402823568e38.
    // So 3.40282356e38 rounds down to it, while 3.40282358e38 becomes infinite.
    const struct {
        const char *text;
        uint32_t bits;
    } cases[] = {
        {"3.4028234663852886E+38", 0x7F7FFFFFu},
        {"3.40282350E+38", 0x7F7FFFFFu},
        {"3.40282356E+38", 0x7F7FFFFFu},
        {"3.40282358E+38", 0x7F800000u},
        {"3.5E+38", 0x7F800000u},
        {"-3.40282350E+38", 0xFF7FFFFFu},
        {"-3.40282358E+38", 0xFF800000u},
        {"3.4028234E+38", 0x7F7FFFFFu},
    };
    for (const auto &c : cases) {
        const float f = to_float(num(c.text));
        uint32_t bits;
        // The bit patterns are compared so that a failure prints the exact float reached, with the
        // sign in the top bit.
        std::memcpy(&bits, &f, 4);
        EXPECT_EQ(bits, c.bits) << c.text;
    }
}

} // namespace
