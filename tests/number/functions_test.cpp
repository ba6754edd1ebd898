// square root, powers, logarithms, exponential, trigonometric and
// hyperbolic functions, and the constants.
#include <gtest/gtest.h>

#include <cmath>

#include "number/support.hpp"

using namespace numtest;

namespace {

// Operands come from decimal text or random Exact values, go through small wrappers around the
// library routines, and return as an N holding the result bytes. Results with one right encoding
// are compared as hex strings. Rounded results are turned back into Exact by exact_of, and close
// bounds their distance from a long decimal reference without using floating point. The random
// root tests judge the library with the same exact arithmetic, while one test compares with the C
// math functions instead. The last test bypasses the wrappers so that a result overwrites its own
// operand. Tests share only constants, so their order does not matter.
N num(const std::string &text) {
    return encode(exact(text));
}
// Plus infinity ends in 65 hex, which would decode to digit 100 and so lies above the real digits
// 0 to 99. Minus infinity and zero are single bytes.
const N pinf = from_hex("FF 65"), ninf = from_hex("00"), zero = from_hex("80");

using Un = void (*)(const uint8_t *, int32_t, uint8_t *, uint32_t *);
// The limit of 21 is one exponent byte plus twenty base-100 digits. The buffer is larger, so a
// result slightly too long fails the check instead of overrunning the array.
N call(Un f, const N &x) {
    uint8_t out[32];
    uint32_t n = 0;
    f(x.p(), x.len(), out, &n);
    EXPECT_LE(n, 21u);
    return N(std::vector<uint8_t>(out, out + n));
}
N sqr(const N &x) {
    return call(lnmsqr, x);
}
N ln(const N &x) {
    return call(lnmln, x);
}
// The extra function code does not fit the Un signature, so this wrapper repeats the buffer
// handling of call, without its length check.
N tra(const N &x, int code) {
    uint8_t out[32];
    uint32_t n = 0;
    lnmqtra(x.p(), x.len(), out, &n, code);
    return N(std::vector<uint8_t>(out, out + n));
}
N pw(const N &x, int32_t k) {
    uint8_t out[32];
    uint32_t n = 0;
    lnmpow(x.p(), x.len(), out, &n, k);
    return N(std::vector<uint8_t>(out, out + n));
}
// The base comes first: lg(10, 1000) is 3.
N lg(const N &b, const N &x) {
    uint8_t out[32];
    uint32_t n = 0;
    lnmlog(b.p(), b.len(), x.p(), x.len(), out, &n);
    return N(std::vector<uint8_t>(out, out + n));
}
// Raises b to the power x, where x may be fractional, unlike the integer exponent of pw.
N bex(const N &b, const N &x) {
    uint8_t out[32];
    uint32_t n = 0;
    lnmbex(b.p(), b.len(), x.p(), x.len(), out, &n);
    return N(std::vector<uint8_t>(out, out + n));
}

// Undoes the byte encoding. For 123.45, bytes C2 02 18 2E give e = 1 and digits 1, 23, 45; for -1,
// bytes 3E 64 66 give e = 0 and digit 101 - 100 = 1.
Exact exact_of(const N &x) {
    Exact r;
    // Zero and minus infinity are both one byte long and both come out without digits, so
    // infinities have to be compared as bytes and not through close.
    if (x.b.size() == 1) return r;
    bool neg = !(x.b[0] & 0x80);
    size_t end = x.b.size();
    // The terminator is tested for, not assumed, because a negative number that fills all twenty
    // digits has none.
    if (neg && x.b.back() == 0x66) --end;
    for (size_t i = 1; i < end; ++i) r.d.push_back(neg ? 101 - x.b[i] : x.b[i] - 1);
    int e = neg ? 62 - x.b[0] : x.b[0] - 193;
    r.neg = neg;
    // The scale belongs to the last digit, not the first: 123.45 has e = 1 and three digits, so
    // its scale is 1 - 3 + 1 = -1.
    r.scale = e - static_cast<int>(r.d.size()) + 1;
    r.trim();
    return r;
}

// |got - want| in units of 10^-digits relative to want's first base-100 digit.
bool close(const N &got, const std::string &want, int digits) {
    Exact g = exact_of(got), w = exact(want);
    Exact diff = add(g, w, true);
    if (diff.zero()) return true;
    diff.neg = false;
    Exact bound = exact("1");
    // Two decimal digits make one base-100 place, and the division drops an odd one, so 35 is as
    // strict as 34. For a reference of 1.41 and 38 digits the bound is 100^-19, that is 1e-38.
    bound.scale = w.e() - digits / 2;
    return cmp_mag(diff, bound) <= 0;
}

TEST(Constants, Bytes) {
    EXPECT_EQ(hex(lnmpi, 22), "15 C1 04 0F 10 5D 42 24 5A 50 21 27 2F 1B 2C 27 21 50 33 1D 55 14");
    // The constants are stored with a leading length byte, 15 hex or 21, so the number itself
    // starts at offset 1.
    EXPECT_EQ(N(std::vector<uint8_t>(lnmpi + 1, lnmpi + 22)).h(),
              num("3.14159265358979323846264338327950288419").h());
    EXPECT_EQ(N(std::vector<uint8_t>(lnme + 1, lnme + 22)).h(),
              num("2.71828182845904523536028747135266249775").h());
    EXPECT_EQ(N(std::vector<uint8_t>(lnml10 + 1, lnml10 + 22)).h(),
              num("2.3025850929940456840179914546843642076").h());
    EXPECT_EQ(lnme[0], 21);
    EXPECT_EQ(lnml10[1], 0xC1);
}

TEST(Sqrt, PartExamples) {
    // A negative operand has no real root and reports minus infinity.
    EXPECT_EQ(sqr(num("-4")).h(), "00");
    EXPECT_EQ(sqr(num("4")).h(), "C1 03");
    EXPECT_EQ(sqr(num("0.01")).h(), "C0 0B"); // parity of the odd exponent -1 is 1
    EXPECT_EQ(sqr(zero).h(), "80");
    EXPECT_EQ(sqr(pinf).h(), "FF 65");
    EXPECT_EQ(sqr(ninf).h(), "00");
    // 1e-130 is 100^-65, whose exponent byte is 80 hex, the same byte that alone means zero; only
    // the length separates the two.
    EXPECT_EQ(sqr(num("1e-130")).h(), num("1e-65").h());
    EXPECT_EQ(sqr(num("1e-128")).h(), num("1e-64").h());
    EXPECT_EQ(sqr(num("0.0004")).h(), num("0.02").h());
    EXPECT_EQ(sqr(num("2.25e-6")).h(), num("1.5e-3").h());
    uint8_t out[32];
    uint32_t n;
    // With a null pointer the length argument is itself the integer operand, so this takes the
    // root of 144.
    lnmsqr(nullptr, 144, out, &n);
    EXPECT_EQ(hex(out, n), num("12").h());
    EXPECT_TRUE(close(sqr(num("2")), "1.4142135623730950488016887242096980785696", 38));
}

TEST(Sqrt, FirstDigitCarriesIntoTheSpareWord) {
    // 10^4 - 10^-36: the last root digit comes out as 100 and the carry runs
    // through every 99 into the first digit, which becomes 100; mended, it
    // carries on into the spare word and the result is 100 (C2 02).
    N x = from_hex("C2 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64");
    EXPECT_EQ(sqr(x).h(), "C2 02");
}

TEST(Sqrt, PerfectSquaresAreExact) {
    std::mt19937_64 rng(78);
    for (int iter = 0; iter < 20000; ++iter) {
        // At most ten base-100 digits, so the square has at most twenty and is encoded without
        // rounding; a longer c would make equality too much to ask.
        Exact c = random_exact(rng, 1 + static_cast<int>(rng() % 10),
                               static_cast<int>(rng() % 50) - 25, false);
        Exact sq = mul(c, c);
        ASSERT_EQ(sqr(encode(sq)).h(), encode(c).h()) << encode(sq).h();
    }
}

TEST(Sqrt, CloseToExactRoot) {
    std::mt19937_64 rng(79);
    for (int iter = 0; iter < 20000; ++iter) {
        Exact x = random_exact(rng, 1 + static_cast<int>(rng() % 20),
                               static_cast<int>(rng() % 100) - 50, false);
        N s = sqr(encode(x));
        Exact S = exact_of(s);
        // |s^2 - x| <= 2 s ulp(s), ulp the unit of s's 20th digit.
        Exact diff = add(mul(S, S), x, true);
        diff.neg = false;
        // An error of one ulp in s shifts s^2 by about 2 s ulp. For x = 2, S.e() is 0, the ulp is
        // 100^-19, and the bound is about 2.83e-38.
        Exact bound = mul(S, exact("2"));
        bound.scale += S.e() - 19;
        ASSERT_LE(cmp_mag(diff, bound), 0) << encode(x).h() << " -> " << s.h();
    }
}

TEST(Pow, Cases) {
    EXPECT_EQ(pw(num("2"), -2).h(), num("0.25").h());
    EXPECT_EQ(pw(num("2"), 0).h(), "C1 02");
    EXPECT_EQ(pw(num("2"), 10).h(), num("1024").h());
    EXPECT_EQ(pw(num("-3"), 3).h(), num("-27").h());
    // Every product is rounded (and overflows) as lnmmul: 10^61 x 10^64 has
    // E = 30 + 32 + 1 = 63 and is infinite although 10^125 would fit.
    EXPECT_EQ(pw(num("10"), 125).h(), "FF 65");
    EXPECT_EQ(pw(num("10"), 123).h(), num("1e123").h());
    EXPECT_EQ(pw(num("10"), 126).h(), "FF 65");
    EXPECT_EQ(pw(num("-10"), 127).h(), "00");
    EXPECT_EQ(pw(num("10"), -130).h(), num("1e-130").h());
    // Underflow gives zero, not an error: 1e-130 is still representable, 1e-131 is not.
    EXPECT_EQ(pw(num("10"), -131).h(), "80");
    EXPECT_EQ(pw(zero, -1).h(), "FF 65");
    // An exponent of zero gives 1 even for an infinite base.
    EXPECT_EQ(pw(pinf, 0).h(), "C1 02");
    // The magnitude of INT32_MIN does not fit in int32_t, so a plain negation of the exponent
    // would overflow.
    EXPECT_EQ(pw(num("1"), INT32_MIN).h(), "C1 02");
    EXPECT_EQ(pw(num("2"), 64).h(), num("18446744073709551616").h());
}

TEST(Ln, Cases) {
    // Zero and negative operands both give minus infinity, and lnmlog does the same for such a
    // base.
    EXPECT_EQ(ln(zero).h(), "00");
    EXPECT_EQ(ln(num("-1")).h(), "00");
    EXPECT_EQ(ln(num("1")).h(), "80");
    EXPECT_TRUE(close(ln(num("2")), "0.693147180559945309417232121458176568075500", 35))
        << ln(num("2")).h();
    EXPECT_TRUE(close(ln(num("10")), "2.302585092994045684017991454684364207601", 36));
    // The tolerance follows the size of the reference: here its first digit has exponent 1, so 36
    // digits allow 100^(1 - 18), or 1e-34.
    EXPECT_TRUE(close(ln(num("1e100")), "230.2585092994045684017991454684364207601", 36));
    EXPECT_TRUE(close(ln(num("0.001")), "-6.907755278982137052053974364053092622803", 36));
    EXPECT_TRUE(
        close(ln(num("123.456")), "4.8158848172832638831092321051665255771721581355055", 35));
    EXPECT_EQ(lg(num("-2"), num("5")).h(), "00");
    EXPECT_EQ(lg(zero, num("5")).h(), "00");
    EXPECT_TRUE(close(lg(num("10"), num("1000")), "3", 36)) << lg(num("10"), num("1000")).h();
    EXPECT_TRUE(close(lg(num("2"), num("1024")), "10", 36)) << lg(num("2"), num("1024")).h();
    uint8_t out[32];
    uint32_t n;
    lnmln(nullptr, 1, out, &n);
    EXPECT_EQ(hex(out, n), "80");
}

TEST(Exp, Cases) {
    // Far outside the range the result settles at infinity or zero, just as it does for the
    // infinite operands.
    EXPECT_EQ(tra(num("2000000"), LNM_EXP).h(), "FF 65");
    EXPECT_EQ(tra(num("-2000000"), LNM_EXP).h(), "80");
    EXPECT_EQ(tra(pinf, LNM_EXP).h(), "FF 65");
    EXPECT_EQ(tra(ninf, LNM_EXP).h(), "80");
    EXPECT_EQ(tra(zero, LNM_EXP).h(), "C1 02");
    EXPECT_TRUE(close(tra(num("1"), LNM_EXP), "2.718281828459045235360287471352662497757", 36));
    EXPECT_TRUE(close(tra(num("-1"), LNM_EXP), "0.3678794411714423215955237701614608674458", 36));
    EXPECT_TRUE(close(tra(num("10.5"), LNM_EXP),
                      "36315.502674246637738912026901316617968931557967128", 34));
    EXPECT_TRUE(close(tra(num("280"), LNM_EXP),
                      "4.0036392008717845384002607853055449602473937609421E+121", 34));
    // e^290 fits, but a product on the way has E = 63 (see Pow.Cases).
    EXPECT_EQ(tra(num("290"), LNM_EXP).h(), "FF 65");
    EXPECT_EQ(tra(num("300"), LNM_EXP).h(), "FF 65");
    EXPECT_TRUE(close(bex(num("2"), num("10")), "1024", 34)) << bex(num("2"), num("10")).h();
    EXPECT_TRUE(close(bex(num("2"), num("0.5")), "1.414213562373095048801688724209698078570", 34));
    EXPECT_EQ(bex(zero, num("2")).h(), "00");
    EXPECT_EQ(bex(num("-2"), num("2")).h(), "00");
    EXPECT_EQ(bex(zero, num("-2")).h(), "FF 65");
}

TEST(Trig, Cases) {
    EXPECT_TRUE(close(tra(num("1"), LNM_SIN), "0.8414709848078965066525023216302989996226", 34));
    EXPECT_TRUE(close(tra(num("1"), LNM_COS), "0.5403023058681397174009366074429766037323", 34));
    EXPECT_TRUE(close(tra(num("1"), LNM_TAN), "1.557407724654902230506974807458360173087", 33));
    // Negative operands check that sine keeps its odd symmetry.
    EXPECT_TRUE(close(tra(num("-1"), LNM_SIN), "-0.8414709848078965066525023216302989996226", 34));
    EXPECT_TRUE(close(tra(num("10"), LNM_SIN), "-0.5440211108893698134047476618513772816836", 33));
    EXPECT_TRUE(close(tra(num("1"), LNM_COSH), "1.543080634815243778477905620757061682602", 36));
    EXPECT_TRUE(close(tra(num("1"), LNM_SINH), "1.175201193643801456882381850595600815156", 34));
    EXPECT_TRUE(close(tra(num("-1"), LNM_TANH), "-0.7615941559557648881194582826047935904128", 34));
    EXPECT_EQ(tra(zero, LNM_COS).h(), "C1 02");
    EXPECT_EQ(tra(zero, LNM_COSH).h(), "C1 02");
    EXPECT_EQ(tra(pinf, LNM_COSH).h(), "FF 65");
    EXPECT_EQ(tra(num("1000"), LNM_COSH).h(), "FF 65");
    // cos is clamped to [-1, 1].
    for (const char *x :
         {"0", "3.14159265358979323846264338327950288419", "6.2831853071795864769", "1e-20"}) {
        N c = tra(num(x), LNM_COS);
        const std::vector<uint8_t> hi = {0xC1, 0x02}, lo = {0x3E, 0x64, 0x66};
        // Encoded numbers sort as unsigned bytes in numeric order, so a lexicographic comparison
        // suffices: hi holds 1 and lo holds -1, and c must lie between them, ends included.
        EXPECT_FALSE(std::lexicographical_compare(hi.begin(), hi.end(), c.b.begin(), c.b.end()))
            << x;
        EXPECT_FALSE(std::lexicographical_compare(c.b.begin(), c.b.end(), lo.begin(), lo.end()))
            << x;
    }
    // Large arguments terminate.
    tra(num("1e100"), LNM_SIN);
    // The results are not examined; returning at all is the requirement.
    tra(num("-1e100"), LNM_COS);
    tra(num("1e100"), LNM_SINH);
    tra(ninf, LNM_COS);
    tra(pinf, LNM_SIN);
}

TEST(Functions, AgreeWithLongDouble) {
    std::mt19937_64 rng(80);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int i = 0; i < 300; ++i) {
        double v = u(rng);
        uint8_t b[32];
        uint32_t n;
        lnmren(&v, 8, b, &n);
        N x(std::vector<uint8_t>(b, b + n));
        double xv;
        // The reference must start from the stored number, not from v, because lnmren cuts digits.
        // 2.123456789012345 is stored as 2.123456789012, already off by more than the 1e-13
        // allowed below.
        lnmnur(x.p(), x.len(), &xv, 8);
        auto val = [&](int code) {
            double d;
            N r = tra(x, code);
            lnmnur(r.p(), r.len(), &d, 8);
            return d;
        };
        EXPECT_NEAR(val(LNM_SIN), std::sin(xv), 1e-13) << xv;
        EXPECT_NEAR(val(LNM_COS), std::cos(xv), 1e-13) << xv;
        // Exp and cosh are never zero and grow to about 20 here, so their ratio is tested; sine,
        // cosine and tanh can be near zero, where a ratio would magnify tiny errors.
        EXPECT_NEAR(val(LNM_EXP) / std::exp(xv), 1.0, 1e-13) << xv;
        EXPECT_NEAR(val(LNM_COSH) / std::cosh(xv), 1.0, 1e-13) << xv;
        EXPECT_NEAR(val(LNM_TANH), std::tanh(xv), 1e-13) << xv;
        if (xv > 0) {
            double d;
            N r = ln(x);
            lnmnur(r.p(), r.len(), &d, 8);
            EXPECT_NEAR(d, std::log(xv), 1e-13) << xv;
        }
    }
}

TEST(Functions, ResultOverOperand) {
    uint8_t buf[32];
    uint32_t n;
    N x = num("2");
    // Operand and result share one buffer, so a routine that wrote output before it had finished
    // reading its input would fail here.
    std::memcpy(buf, x.p(), 2);
    lnmsqr(buf, 2, buf, &n);
    EXPECT_EQ(hex(buf, n), sqr(x).h());
    std::memcpy(buf, x.p(), 2);
    lnmqtra(buf, 2, buf, &n, LNM_EXP);
    EXPECT_EQ(hex(buf, n), tra(x, LNM_EXP).h());
    std::memcpy(buf, x.p(), 2);
    // Rounding 2 to the tens gives zero, a result shorter than the operand it overwrites.
    lnmrou(buf, 2, buf, &n, -1);
    EXPECT_EQ(hex(buf, n), "80");
    buf[0] = 2;
    buf[1] = 0xC1;
    buf[2] = 0x03;
    // Length 0 means the operand carries its length in its first byte, and a null outlen asks for
    // the result in that same form. The digits therefore start at buf + 1.
    lnmln(buf, 0, buf, nullptr);
    EXPECT_EQ(hex(buf + 1, buf[0]), ln(x).h());
}

} // namespace
