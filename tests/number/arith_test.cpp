// the byte format, addition, multiplication, division, negation,
// sign, classification, increment, integers in, and the working forms.
#include <gtest/gtest.h>

#include <climits>

#include "number/support.hpp"

using namespace numtest;

namespace {

using Bin = void (*)(const uint8_t *, int32_t, const uint8_t *, int32_t, uint8_t *, uint32_t *);

// Runs one of the two-operand functions and checks its footprint. The output is filled with 0xEE
// so that the byte just after the result shows an overrun, and n starts at 99 so that a function
// which leaves it unset fails the limit of 21 bytes, one exponent byte and 20 digits.
N call(Bin f, const N &a, const N &b) {
    uint8_t out[32];
    std::memset(out, 0xEE, sizeof out);
    uint32_t n = 99;
    f(a.p(), a.len(), b.p(), b.len(), out, &n);
    EXPECT_LE(n, 21u);
    EXPECT_EQ(out[n], 0xEE) << "nothing written past the result";
    return N(std::vector<uint8_t>(out, out + n));
}
// lnmqaos both adds and subtracts; the last argument 0 selects the sum and 4, in sub, the
// difference.
N add(const N &a, const N &b) {
    uint8_t out[32];
    uint32_t n = 0;
    lnmqaos(a.p(), a.len(), b.p(), b.len(), out, &n, 0);
    return N(std::vector<uint8_t>(out, out + n));
}
N sub(const N &a, const N &b) {
    uint8_t out[32];
    uint32_t n = 0;
    lnmqaos(a.p(), a.len(), b.p(), b.len(), out, &n, 4);
    return N(std::vector<uint8_t>(out, out + n));
}
N mul(const N &a, const N &b) {
    return call(lnmmul, a, b);
}
N div(const N &a, const N &b) {
    return call(lnmdiv, a, b);
}
N neg(const N &a) {
    uint8_t out[32];
    uint32_t n = 0;
    lnmneg(a.p(), a.len(), out, &n);
    return N(std::vector<uint8_t>(out, out + n));
}
N absn(const N &a) {
    uint8_t out[32];
    uint32_t n = 0;
    lnmabs(a.p(), a.len(), out, &n);
    return N(std::vector<uint8_t>(out, out + n));
}
// Goes through the reference encoder of the test support and not through the library, so expected
// values do not depend on the code under test.
N num(const std::string &text) {
    return encode(exact(text));
}
// Converts with the library itself: size 4 and kind 2 mean a signed 32-bit integer.
N integer(int32_t v) {
    uint8_t out[32];
    uint32_t n = 0;
    EXPECT_EQ(lnmmin(&v, 4, 2, out, &n), 0);
    return N(std::vector<uint8_t>(out, out + n));
}

// Zero and the infinities have fixed encodings: positive infinity takes two bytes, zero and
// negative infinity one each.
const N pinf = from_hex("FF 65"), ninf = from_hex("00"), zero = from_hex("80");

TEST(Format, WorkedExamples) {
    EXPECT_EQ(num("1").h(), "C1 02");
    EXPECT_EQ(num("-1").h(), "3E 64 66");
    EXPECT_EQ(num("100").h(), "C2 02");
    EXPECT_EQ(num("0.01").h(), "C0 02");
    // Digits are in base 100. A positive number starts with 193 + e, where e is the power of 100
    // of the first digit, and stores each digit plus 1. Here 1, 23, 45 with e = 1 give C2 02 18
    // 2E.
    EXPECT_EQ(num("123.45").h(), "C2 02 18 2E");
    // A negative number starts with 62 - e and stores 101 minus each digit, so 1, 23, 45 become
    // 100, 78, 56. The closing 66 follows when there are fewer than 20 digits.
    EXPECT_EQ(num("-123.45").h(), "3D 64 4E 38 66");
    EXPECT_EQ(num("1e124").h(), "FF 02");
    // The reference encoder agrees with the library's integers.
    for (int32_t v : {1, -1, 100, 99, -2147483647, 2147483647, INT_MIN, 10203, -5050})
        EXPECT_EQ(integer(v).h(), num(std::to_string(v)).h()) << v;
}

TEST(Add, PartExamples) {
    EXPECT_EQ(add(num("1"), num("-1")).h(), "80");
    // The carry adds a digit in front and the trailing zero is removed, so 99 + 1 is the single
    // digit 1 with e = 1.
    EXPECT_EQ(add(num("99"), num("1")).h(), "C2 02");
    EXPECT_EQ(add(num("1"), num("1e-44")).h(), "C1 02");
    // 5e-39 is the digit 50 at 100^-20, the 21st position counted from the 1, so it rounds the
    // 20th digit up by one.
    EXPECT_EQ(add(num("1"), num("5e-39")).h(), num("1.00000000000000000000000000000000000001").h());
    // A 21st digit of exactly 50 rounds a sum up.
    N a = num("1.0000000000000000000000000000000000000000");
    EXPECT_EQ(add(num("1"), num("0.000000000000000000000000000000000000005")).h(),
              num("1.00000000000000000000000000000000000001").h());
    // ... and 49 does not.
    EXPECT_EQ(add(num("1"), num("0.0000000000000000000000000000000000000049")).h(), "C1 02");
    (void)a;
}

TEST(Add, CarriesAcrossAllTwentyDigits) {
    // 20 digits of 99 plus one unit in the last place.
    N nines = num("99999999999999999999999999999999.99999999");
    N unit = num("0.00000001");
    EXPECT_EQ(add(nines, unit).h(), num("1e32").h());
    EXPECT_EQ(sub(neg(nines), unit).h(), num("-1e32").h());
    // The same at the top exponent overflows to infinity.
    N top = num("9999999999999999999999999999999999999999e86");
    EXPECT_EQ(top.b.size(), 21u);
    EXPECT_EQ(add(top, num("1e86")).h(), "FF 65");
    EXPECT_EQ(sub(neg(top), num("1e86")).h(), "00");
    // A carry out of the 21st position: rounding makes the mantissa 1.
    EXPECT_EQ(add(top, num("0.5e86")).h(), "FF 65");
    // The 0.5 is the digit 50 in the 21st position. Rounding it carries through twenty digits of
    // 99 and leaves a single 1 with a higher exponent.
    EXPECT_EQ(add(num("9999999999999999999999999999999999999999"), num("0.5")).h(),
              num("1e40").h());
}

TEST(Add, ExactAgainstReference) {
    std::mt19937_64 rng(71);
    // Counts the cases that were compared, because the loop skips those outside the window; the
    // check at the end makes sure that enough remain.
    int checked = 0;
    for (int iter = 0; iter < 20000; ++iter) {
        int na = 1 + static_cast<int>(rng() % 20), nb = 1 + static_cast<int>(rng() % 20);
        // eb lies between ea - 11 and ea + 10, so the operands overlap in most pairs and either
        // one can have the larger exponent.
        int ea = static_cast<int>(rng() % 40) - 20, eb = ea - static_cast<int>(rng() % 22) + 10;
        Exact A = random_exact(rng, na, ea, rng() & 1), B = random_exact(rng, nb, eb, rng() & 1);
        bool subtract = rng() & 1;
        Exact R = ::numtest::add(A, B, subtract);
        // The window holds both operands when neither is shifted past 21 positions.
        int E = std::max(A.e(), B.e());
        // The library drops digits beyond position 21 while the reference keeps them, so such
        // pairs would differ rightly. An operand of 19 digits shifted by 3 reaches position 22 and
        // is skipped.
        if (E - A.e() + na > 21 || E - B.e() + nb > 21) continue;
        N got = subtract ? sub(encode(A), encode(B)) : add(encode(A), encode(B));
        // Addition rounds up from a 21st digit of 50, hence the threshold 50; the multiplication
        // test uses 51.
        N want = encode(round21(R, 50));
        ASSERT_EQ(got.h(), want.h())
            << encode(A).h() << (subtract ? " - " : " + ") << encode(B).h();
        ++checked;
    }
    EXPECT_GT(checked, 5000);
}

TEST(Add, WindowDropsDigitsWithoutRounding) {
    // 1 + 0.(20 zeros)99 with the 99 at position 22: dropped, no rounding.
    EXPECT_EQ(add(num("1"), num("9.9e-43")).h(), "C1 02");
    // 10^-42 at position 22 contributes nothing even in subtraction.
    EXPECT_EQ(sub(num("1"), num("1e-42")).h(), "C1 02");
    // At position 21 it does: 1 - 10^-40 = 0.99.. (20 digits of 99).
    N r = sub(num("1"), num("1e-40"));
    // The leading 1 disappears, so e falls to -1 and all 20 digits fit. Each 99 is stored as 64.
    EXPECT_EQ(r.h(), "C0 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64");
}

TEST(Add, EqualExponentsSkipCommonDigits) {
    // Common leading digits take no place: the difference is exact.
    N x = num("12345678901234567890123456789012345678.91");
    N y = num("12345678901234567890123456789012345678.9");
    EXPECT_EQ(sub(x, y).h(), num("0.01").h());
    EXPECT_EQ(sub(y, x).h(), num("-0.01").h());
}

TEST(Add, Infinities) {
    const N five = num("5"), mfive = num("-5");
    // An infinite first operand decides the result whatever the second is, so even infinity minus
    // infinity stays infinite.
    for (const N &x : {five, mfive, zero, pinf, ninf}) {
        EXPECT_EQ(add(pinf, x).h(), "FF 65");
        EXPECT_EQ(sub(pinf, x).h(), "FF 65");
        EXPECT_EQ(add(ninf, x).h(), "00");
        EXPECT_EQ(sub(ninf, x).h(), "00");
    }
    // The infinities are left out here because with them as first operand the rule above applies.
    // A finite first operand takes the sign of the second, reversed for a subtraction.
    for (const N &x : {five, mfive, zero}) {
        EXPECT_EQ(add(x, pinf).h(), "FF 65");
        EXPECT_EQ(add(x, ninf).h(), "00");
        EXPECT_EQ(sub(x, pinf).h(), "00");
        EXPECT_EQ(sub(x, ninf).h(), "FF 65");
    }
}

TEST(Add, ExponentLimitsAndUnderflow) {
    N tiny = num("1e-130");
    // This is the smallest positive magnitude, with e = -65. Its first byte is the same 80 that
    // alone means zero, so the length tells the two apart.
    EXPECT_EQ(tiny.h(), "80 02");
    EXPECT_EQ(add(tiny, tiny).h(), "80 03");
    EXPECT_EQ(sub(tiny, tiny).h(), "80");
    // A difference below 10^-130 underflows to zero.
    N a = num("1.0005e-130"), b = num("1.0003e-130");
    EXPECT_EQ(a.h(), "80 02 01 06");
    // The difference is the digit 2 at 100^-67. Once the leading zeros are removed its exponent
    // lies below -65, so the result is zero.
    EXPECT_EQ(sub(a, b).h(), "80");
    // Just below 10^126.
    N big = num("9.9999999999999999999999999999999999999e125");
    EXPECT_EQ(big.b[0], 0xFF);
    EXPECT_EQ(add(big, zero).h(), big.h());
    EXPECT_EQ(add(big, big).h(), "FF 65");
    EXPECT_EQ(sub(neg(big), big).h(), "00");
    // A 21st digit that rounds the largest number up overflows too; one below 50 does not.
    N largest = num("9.999999999999999999999999999999999999999e125"); // 20 digits of 99
    // 5e85 is the digit 50 in the 21st position and carries through every 99 past e = 62. With
    // 4e85 the digit is 40 and is dropped, which leaves the number unchanged.
    EXPECT_EQ(add(largest, num("5e85")).h(), "FF 65");
    EXPECT_EQ(sub(neg(largest), num("5e85")).h(), "00");
    EXPECT_EQ(add(largest, num("4e85")).h(), largest.h());
}

TEST(Add, NegativeTerminator) {
    // 19 digits: terminator; 20 digits: none.
    N n19 = num("-1.234567890123456789012345678901234567");
    // Both numbers take 21 bytes: one for the exponent and 19 digits with the terminator, or 20
    // digits without it. Length alone therefore does not tell whether the last byte is a digit.
    EXPECT_EQ(n19.b.size(), 21u);
    EXPECT_EQ(n19.b.back(), 0x66);
    N n20 = num("-12.34567890123456789012345678901234567891");
    EXPECT_EQ(n20.b.size(), 21u);
    EXPECT_NE(n20.b.back(), 0x66);
    EXPECT_EQ(add(n19, zero).h(), n19.h());
    EXPECT_EQ(add(n20, zero).h(), n20.h());
    EXPECT_EQ(sub(n20, num("0.00000000000000000000000000000000000001")).h(),
              num("-12.34567890123456789012345678901234567892").h());
    // Ordering: byte order is numeric order for negatives of both lengths.
    auto less = [](const N &a, const N &b) {
        return std::lexicographical_compare(a.b.begin(), a.b.end(), b.b.begin(), b.b.end());
    };
    // The shorter number has the same first digits and then the terminator 66, which is above any
    // stored negative digit. The longer one has a digit there, so it sorts lower, as the more
    // negative number must.
    EXPECT_TRUE(less(n20, num("-12.3456")));
    EXPECT_TRUE(less(n19, num("-1.2345")));
    EXPECT_TRUE(less(num("-1.2345"), num("-1.2344")));
    EXPECT_TRUE(less(num("-1.23"), num("-1.2")));
    EXPECT_TRUE(less(num("-1.2"), zero));
    EXPECT_TRUE(less(ninf, n20));
    // Positive infinity is FF 65, and 65 is one above 64, the largest stored positive digit, so it
    // sorts after all finite numbers.
    EXPECT_TRUE(less(num("9.9999999999999999999999999999999999999e125"), pinf));
}

TEST(Mul, ExactAgainstReference) {
    std::mt19937_64 rng(72);
    // Both exponents lie between -20 and 19, so no product comes near the limits -65 and 62 and
    // only digits and rounding are tested.
    for (int iter = 0; iter < 20000; ++iter) {
        int na = 1 + static_cast<int>(rng() % 20),
            nb = 1 + static_cast<int>(rng() % (22 - na > 20 ? 20 : 22 - na));
        if (na + nb > 22) nb = 22 - na;
        if (nb < 1) nb = 1;
        Exact A = random_exact(rng, na, static_cast<int>(rng() % 40) - 20, rng() & 1);
        Exact B = random_exact(rng, nb, static_cast<int>(rng() % 40) - 20, rng() & 1);
        Exact R = ::numtest::mul(A, B);
        // All partial products land within 23 positions: the product is exact
        // before packing, which rounds up only above 50.
        N got = mul(encode(A), encode(B));
        // The threshold 51 reflects that a product rounds up only when the 21st digit is above 50,
        // unlike a sum.
        ASSERT_EQ(got.h(), encode(round21(R, 51)).h()) << encode(A).h() << " * " << encode(B).h();
    }
}

TEST(Mul, SpecialCases) {
    // Zero wins over infinity in either order; otherwise the sign of an infinite product follows
    // the signs of both operands.
    EXPECT_EQ(mul(zero, pinf).h(), "80");
    EXPECT_EQ(mul(ninf, zero).h(), "80");
    EXPECT_EQ(mul(pinf, num("-2")).h(), "00");
    EXPECT_EQ(mul(ninf, num("-2")).h(), "FF 65");
    EXPECT_EQ(mul(ninf, ninf).h(), "FF 65");
    EXPECT_EQ(mul(num("1e-70"), num("1e-70")).h(), "80");
    // E = ea + eb + 1 beyond 62 is infinity even when the product would fit.
    EXPECT_EQ(mul(num("1e62"), num("1e62")).h(), "FF 65");        // E = 31 + 31 + 1
    EXPECT_EQ(mul(num("1e124"), num("1")).h(), "FF 65");          // E = 63
    // Here 1e123 is the digit 10 with e = 61, so E is exactly 62 and allowed. The leading position
    // of the product stays zero and normalising brings the exponent back to 61.
    EXPECT_EQ(mul(num("1e123"), num("1")).h(), num("1e123").h()); // E = 62, position 0 zero
    EXPECT_EQ(mul(num("1e-130"), num("1")).h(), "80 02");
    EXPECT_EQ(mul(num("-1e-130"), num("0.01")).h(), "80"); // below 10^-130
    // A 21st word of exactly 50 rounds a product down, 51 up.
    N a = num("1.0000000000000000000000000000000000000001"); // 21 digits? no: 20 digits + ...
    (void)a;
    N x = num("1.000000000000000000000000000000000000005"); // 20 digits ending 50 at the 21st?
                                                            // check below
    EXPECT_EQ(mul(num("10000000000000000000000000000000000000.01"), num("0.5")).h(),
              num("5000000000000000000000000000000000000").h());
    // Half of .03 is .015, in base 100 the digits 1 and 50. The 50 stands in the 21st position and
    // is dropped, so the result ends in .01.
    EXPECT_EQ(mul(num("10000000000000000000000000000000000000.03"), num("0.5")).h(),
              num("5000000000000000000000000000000000000.01").h());
    (void)x;
}

TEST(Div, PartExamples) {
    N third = div(num("1"), num("3"));
    // One third is twenty digits of 33, each stored as 34 or hexadecimal 22, with e = -1.
    EXPECT_EQ(third.h(), "C0 22 22 22 22 22 22 22 22 22 22 22 22 22 22 22 22 22 22 22 22");
    EXPECT_EQ(div(num("5"), zero).h(), "FF 65");
    EXPECT_EQ(div(num("-5"), zero).h(), "00");
    // Division by zero gives an infinity with the sign of the dividend, and zero counts as
    // positive here.
    EXPECT_EQ(div(zero, zero).h(), "FF 65");
    EXPECT_EQ(div(zero, num("5")).h(), "80");
    EXPECT_EQ(div(zero, num("-5")).h(), "80");
    EXPECT_EQ(div(num("5"), pinf).h(), "80");
    EXPECT_EQ(div(pinf, num("5")).h(), "FF 65");
    EXPECT_EQ(div(pinf, num("-5")).h(), "00");
    // An infinite dividend stays infinite, even over an infinite divisor.
    EXPECT_EQ(div(ninf, pinf).h(), "00");
    EXPECT_EQ(div(num("1e-130"), num("1e10")).h(), "80");
    EXPECT_EQ(div(num("1e100"), num("1e-40")).h(), "FF 65");
    // 2/3: the 21st word is 66 and rounds the 20th up.
    EXPECT_EQ(div(num("2"), num("3")).h(),
              "C0 43 43 43 43 43 43 43 43 43 43 43 43 43 43 43 43 43 43 43 44");
}

TEST(Div, ExactQuotients) {
    std::mt19937_64 rng(73);
    for (int iter = 0; iter < 20000; ++iter) {
        int nb = 1 + static_cast<int>(rng() % 10), nc = 1 + static_cast<int>(rng() % 10);
        Exact B = random_exact(rng, nb, static_cast<int>(rng() % 20) - 10, rng() & 1);
        Exact C = random_exact(rng, nc, static_cast<int>(rng() % 20) - 10, rng() & 1);
        // B and C have at most 10 digits each, so their product fits in 20 and encodes exactly.
        // The quotient must then be C to the last digit, with no room for a rounding error.
        Exact A = ::numtest::mul(B, C);
        N got = div(encode(A), encode(B));
        ASSERT_EQ(got.h(), encode(C).h()) << encode(A).h() << " / " << encode(B).h();
    }
}

TEST(Div, NearlyExact) {
    // Quotients that do not terminate: q * b is within a few units of the
    // 20th digit of a.
    std::mt19937_64 rng(74);
    for (int iter = 0; iter < 5000; ++iter) {
        // Both operands are positive, so the bytes of the quotient can be decoded below without
        // the complement and terminator of negative numbers.
        Exact A = random_exact(rng, 20, static_cast<int>(rng() % 10), false);
        Exact B = random_exact(rng, 1 + static_cast<int>(rng() % 20), static_cast<int>(rng() % 10),
                               false);
        N q = div(encode(A), encode(B));
        // Decode q exactly from its bytes.
        Exact Q;
        Q.d.clear();
        for (size_t i = 1; i < q.b.size(); ++i) Q.d.push_back(q.b[i] - 1);
        // The scale is the power of 100 of the last digit. For 1.5, stored as C1 02 33, it is 0 -
        // 2 + 1 = -1.
        Q.scale = (q.b[0] - 193) - static_cast<int>(Q.d.size()) + 1;
        Exact back = ::numtest::mul(Q, B);
        Exact diff = ::numtest::add(back, A, true);
        // A quotient that happens to terminate is exact and needs no bound.
        if (diff.zero()) continue;
        // |diff| < b * 100^(eq - 19) * 2, i.e. within two units of q's last place.
        Exact bound = ::numtest::mul(B, exact("2"));
        // The last of the 20 digits of q is worth 100^(e of q - 19). Two such units, multiplied by
        // b, are the largest error accepted in q * b.
        bound.scale += Q.e() - 19;
        diff.neg = false;
        ASSERT_LT(cmp_mag(diff, bound), 0)
            << encode(A).h() << " / " << encode(B).h() << " = " << q.h();
    }
}

TEST(Neg, Cases) {
    // The exponent byte of a negative number is 62 - 62 = 0 here, the same byte that alone means
    // negative infinity. Negation has to look at the length to keep them apart.
    EXPECT_EQ(neg(num("1e124")).h(), "00 64 66");
    EXPECT_EQ(neg(from_hex("00 64 66")).h(), "FF 02");
    EXPECT_EQ(neg(zero).h(), "80");
    EXPECT_EQ(neg(pinf).h(), "00");
    EXPECT_EQ(neg(ninf).h(), "FF 65");
    EXPECT_EQ(neg(num("123.45")).h(), "3D 64 4E 38 66");
    N n20 = num("12.34567890123456789012345678901234567891");
    // With 20 digits no terminator is written, and negating back must not mistake the last digit
    // for one.
    EXPECT_EQ(neg(n20).h(), num("-12.34567890123456789012345678901234567891").h());
    EXPECT_EQ(neg(neg(n20)).h(), n20.h());
    EXPECT_EQ(absn(num("-123.45")).h(), "C2 02 18 2E");
    EXPECT_EQ(absn(ninf).h(), "FF 65");
    EXPECT_EQ(absn(pinf).h(), "FF 65");
    EXPECT_EQ(absn(zero).h(), "80");
    EXPECT_EQ(absn(num("7")).h(), "C1 08");
}

TEST(SignAndClass, Cases) {
    EXPECT_EQ(lnmsgn(num("1e-130").p(), 2), 1);
    EXPECT_EQ(lnmsgn(zero.p(), 1), 0);
    EXPECT_EQ(lnmsgn(pinf.p(), 2), 1);
    EXPECT_EQ(lnmsgn(ninf.p(), 1), -1);
    EXPECT_EQ(lnmsgn(num("-3").p(), num("-3").len()), -1);
    // A null pointer means that the length argument is itself the value, here -7.
    EXPECT_EQ(lnmsgn(nullptr, -7), -1);
    EXPECT_EQ(lnmint(from_hex("C2 02").p(), 2), 1);
    // The results are 1 for an integer, 2 for a number with a fraction, and 3 and 4 for positive
    // and negative infinity. C1 02 33 is 1.5.
    EXPECT_EQ(lnmint(from_hex("C1 02 33").p(), 3), 2);
    EXPECT_EQ(lnmint(zero.p(), 1), 1);
    EXPECT_EQ(lnmint(pinf.p(), 2), 3);
    EXPECT_EQ(lnmint(ninf.p(), 1), 4);
    EXPECT_EQ(lnmint(num("-0.5").p(), num("-0.5").len()), 2);
}

// lnminc works in place and can lengthen the number, so the value is first copied into a buffer
// with room to grow.
N inc(N x) {
    uint8_t buf[32] = {};
    std::memcpy(buf, x.p(), x.b.size());
    uint32_t n = static_cast<uint32_t>(x.b.size());
    lnminc(buf, &n);
    return N(std::vector<uint8_t>(buf, buf + n));
}

TEST(Inc, Cases) {
    EXPECT_EQ(inc(num("99")).h(), "C2 02");
    // Values below 1 do not get 1 added; they become 1. The same happens to infinity and, further
    // down, to 1e38.
    EXPECT_EQ(inc(num("0.5")).h(), "C1 02");
    EXPECT_EQ(inc(num("-5")).h(), "C1 02");
    EXPECT_EQ(inc(zero).h(), "C1 02");
    EXPECT_EQ(inc(pinf).h(), "C1 02");
    EXPECT_EQ(inc(num("1e38")).h(), "C1 02");
    EXPECT_EQ(inc(num("100")).h(), num("101").h());
    EXPECT_EQ(inc(num("199")).h(), num("200").h());
    EXPECT_EQ(inc(num("1e36")).h(), num("1000000000000000000000000000000000001").h());
    // The largest integer below 1e38 still counts up normally, carrying through all nineteen
    // digits of 99.
    EXPECT_EQ(inc(num("99999999999999999999999999999999999999")).h(), num("1e38").h());
    // A fraction above 1 is kept and only the integer part moves on.
    EXPECT_EQ(inc(num("1.5")).h(), num("2.5").h());
    EXPECT_EQ(inc(num("99.5")).h(), num("100.5").h());
    // Length-prefixed.
    uint8_t buf[32] = {2, 0xC1, 0x64};
    lnminc(buf, nullptr);
    EXPECT_EQ(hex(buf, 3), "02 C2 02");
}

// On a nonzero status the length is not used and an empty number is returned.
N fromint(const void *v, uint32_t size, uint32_t kind, int32_t *status) {
    uint8_t out[32];
    uint32_t n = 0;
    *status = lnmmin(v, size, kind, out, &n);
    return N(std::vector<uint8_t>(out, out + (*status ? 0 : n)));
}

TEST(FromInt, Cases) {
    int32_t st;
    int32_t m = INT_MIN;
    // The magnitude 2147483648 does not fit a signed 32-bit integer, so INT_MIN cannot simply be
    // negated first. Its digits 21, 47, 48, 36, 48 are stored as 101 minus each.
    EXPECT_EQ(fromint(&m, 4, 2, &st).h(), "3A 50 36 35 41 35 66");
    EXPECT_EQ(st, 0);
    uint8_t ff = 255;
    // The same byte FF is 255 with kind 0 but -1 with kinds 1 and 2, so kind 0 reads unsigned and
    // the other two signed.
    EXPECT_EQ(fromint(&ff, 1, 0, &st).h(), "C2 03 38");
    EXPECT_EQ(fromint(&ff, 1, 1, &st).h(), "3E 64 66");
    EXPECT_EQ(fromint(&ff, 1, 2, &st).h(), "3E 64 66");
    int8_t m8 = -128;
    EXPECT_EQ(fromint(&m8, 1, 2, &st).h(), num("-128").h());
    uint16_t u16 = 65535;
    EXPECT_EQ(fromint(&u16, 2, 0, &st).h(), num("65535").h());
    EXPECT_EQ(fromint(&u16, 2, 1, &st).h(), num("-1").h());
    int16_t m16 = -32768;
    EXPECT_EQ(fromint(&m16, 2, 2, &st).h(), num("-32768").h());
    uint32_t u32 = 4294967295u;
    EXPECT_EQ(fromint(&u32, 4, 0, &st).h(), num("4294967295").h());
    EXPECT_EQ(fromint(&u32, 4, 1, &st).h(), num("-1").h());
    int32_t mx = INT_MAX;
    EXPECT_EQ(fromint(&mx, 4, 2, &st).h(), num("2147483647").h());
    int32_t z = 0;
    EXPECT_EQ(fromint(&z, 4, 2, &st).h(), "80");
    int32_t hundred = 100;
    EXPECT_EQ(fromint(&hundred, 4, 2, &st).h(), "C2 02");
    // Unsupported sizes and kinds: status 3, nothing written.
    uint8_t out[8] = {0xAA, 0xAA};
    uint32_t n = 77;
    EXPECT_EQ(lnmmin(&mx, 3, 2, out, &n), 3);
    EXPECT_EQ(lnmmin(&mx, 8, 2, out, &n), 3);
    EXPECT_EQ(lnmmin(&mx, 4, 3, out, &n), 3);
    EXPECT_EQ(out[0], 0xAA);
    EXPECT_EQ(n, 77u);
}

TEST(Conventions, PrefixedOperandsAndResults) {
    uint8_t a[] = {2, 0xC1, 0x03};       // 2, prefixed
    uint8_t b[] = {3, 0x3E, 0x64, 0x66}; // -1, prefixed
    uint8_t out[32];
    // A length of 0 with a pointer means that the first byte of the operand is its length, and a
    // null result length asks for the result in the same form.
    lnmqaos(a, 0, b, 0, out, nullptr, 0);
    EXPECT_EQ(hex(out, 3), "02 C1 02");
    lnmmul(a, 0, b, 0, out, nullptr);
    EXPECT_EQ(hex(out, 4), "03 3E 63 66");
    lnmdiv(a, 0, b, 0, out, nullptr);
    EXPECT_EQ(hex(out, 4), "03 3E 63 66");
    lnmneg(a, 0, out, nullptr);
    EXPECT_EQ(hex(out, 4), "03 3E 63 66");
    // An empty prefixed number reads as zero.
    uint8_t empty[] = {0};
    lnmqaos(empty, 0, a, 0, out, nullptr, 0);
    EXPECT_EQ(hex(out, 3), "02 C1 03");
}

TEST(Conventions, MachineIntegerOperands) {
    uint8_t out[32];
    uint32_t n;
    // With null pointers the lengths are the operands, so this is INT_MIN + 0 and the next call
    // INT_MIN minus -1.
    lnmqaos(nullptr, INT_MIN, nullptr, 0, out, &n, 0);
    EXPECT_EQ(hex(out, n), "3A 50 36 35 41 35 66");
    lnmqaos(nullptr, INT_MIN, nullptr, -1, out, &n, 4);
    EXPECT_EQ(hex(out, n), num("-2147483647").h());
    // The product is 2 to the power 62, far beyond 32 bits, so the operands must be converted to
    // the number format before they are multiplied.
    lnmmul(nullptr, INT_MIN, nullptr, INT_MIN, out, &n);
    EXPECT_EQ(hex(out, n), num("4611686018427387904").h());
    lnmdiv(nullptr, 1, nullptr, 3, out, &n);
    EXPECT_EQ(hex(out, n), div(num("1"), num("3")).h());
    lnmabs(nullptr, INT_MIN, out, &n);
    EXPECT_EQ(hex(out, n), num("2147483648").h());
    lnmdiv(nullptr, 5, nullptr, 0, out, &n);
    EXPECT_EQ(hex(out, n), "FF 65");
}

TEST(Conventions, ResultOverOperand) {
    N a = num("-123.456"), b = num("78.9");
    uint8_t buf[32];
    uint32_t n;
    // The operand is copied in again before each call because the previous result has overwritten
    // it.
    std::memcpy(buf, a.p(), a.b.size());
    lnmqaos(buf, a.len(), b.p(), b.len(), buf, &n, 0);
    EXPECT_EQ(hex(buf, n), add(a, b).h());
    std::memcpy(buf, a.p(), a.b.size());
    // Here the result replaces the second operand. The division below has one buffer as both
    // operands and the result, so nothing may be written before both have been read.
    lnmmul(b.p(), b.len(), buf, a.len(), buf, &n);
    EXPECT_EQ(hex(buf, n), mul(b, a).h());
    std::memcpy(buf, a.p(), a.b.size());
    lnmdiv(buf, a.len(), buf, a.len(), buf, &n);
    EXPECT_EQ(hex(buf, n), "C1 02");
    std::memcpy(buf, a.p(), a.b.size());
    lnmabs(buf, a.len(), buf, &n);
    EXPECT_EQ(hex(buf, n), num("123.456").h());
    std::memcpy(buf, a.p(), a.b.size());
    lnmneg(buf, a.len(), buf, &n);
    EXPECT_EQ(hex(buf, n), num("123.456").h());
    // Prefixed in place: operand and result both length-prefixed.
    buf[0] = static_cast<uint8_t>(a.b.size());
    std::memcpy(buf + 1, a.p(), a.b.size());
    // Operand and result prefixes share the first byte, which must be read as the operand length
    // before it receives that of the result.
    lnmqaos(buf, 0, buf, 0, buf, nullptr, 0);
    EXPECT_EQ(hex(buf + 1, buf[0]), add(a, a).h());
}

TEST(Conventions, NoReadPastTheStatedLength) {
    const char *cases[] = {"1",
                           "-1",
                           "-123.45",
                           "12.34567890123456789012345678901234567891",
                           "-12.34567890123456789012345678901234567891",
                           "-1.2345678901234567890123456789012345678"};
    for (const char *c : cases) {
        N x = num(c);
        // The guarded copy gets exactly the bytes of the number. Results are not compared; the
        // test passes when the calls return. The cases run from 2 to 21 bytes, with and without a
        // terminator.
        Guarded g(x.b);
        uint8_t out[32];
        uint32_t n;
        lnmqaos(g.data, x.len(), g.data, x.len(), out, &n, 0);
        lnmqaos(g.data, x.len(), g.data, x.len(), out, &n, 4);
        lnmmul(g.data, x.len(), g.data, x.len(), out, &n);
        lnmdiv(g.data, x.len(), g.data, x.len(), out, &n);
        lnmneg(g.data, x.len(), out, &n);
        lnmabs(g.data, x.len(), out, &n);
        lnmsgn(g.data, x.len());
        lnmint(g.data, x.len());
        int32_t words[24], e, *f, *t;
        lnmqosb(g.data, x.len(), words, &e, &f, &t);
    }
    // One-byte values: zero and negative infinity.
    for (uint8_t v : {uint8_t(0x80), uint8_t(0x00)}) {
        // Both values share their first byte with longer numbers, such as 80 02 and 00 64 66, so a
        // function is tempted to look at the second byte. It may do so only after checking the
        // length.
        Guarded g({v});
        uint8_t out[32];
        uint32_t n;
        lnmqaos(g.data, 1, g.data, 1, out, &n, 0);
        lnmmul(g.data, 1, g.data, 1, out, &n);
        lnmdiv(g.data, 1, g.data, 1, out, &n);
        lnmneg(g.data, 1, out, &n);
        lnmsgn(g.data, 1);
    }
    SUCCEED();
}

TEST(WordForm, UnpackAndPack) {
    int32_t w[24];
    int32_t e, *f, *t;
    N x = num("-123.45");
    // The result is 1 for a positive number or zero and 0 for a negative one. The words from f up
    // to, but not including, t hold the plain digits 0 to 99, with no offset or complement.
    EXPECT_EQ(lnmqosb(x.p(), x.len(), w, &e, &f, &t), 0);
    EXPECT_EQ(e, 1);
    ASSERT_EQ(t - f, 3);
    EXPECT_EQ(f[0], 1);
    EXPECT_EQ(f[1], 23);
    EXPECT_EQ(f[2], 45);
    // Word 0 stays free in front of the digits, as packing may need it for a carry.
    EXPECT_EQ(f, w + 1);
    uint8_t out[32];
    uint32_t n;
    EXPECT_EQ(lnmqsbo(out, &n, 0, e, f, t), 5u);
    EXPECT_EQ(hex(out, n), x.h());
    // Zero and the infinities have no words, so f equals t, and the exponent tells them apart: -65
    // for zero, 62 for infinity.
    EXPECT_EQ(lnmqosb(zero.p(), 1, w, &e, &f, &t), 1);
    EXPECT_EQ(f, t);
    EXPECT_EQ(e, -65);
    EXPECT_EQ(lnmqosb(pinf.p(), 2, w, &e, &f, &t), 1);
    EXPECT_EQ(f, t);
    EXPECT_EQ(e, 62);
    EXPECT_EQ(lnmqosb(ninf.p(), 1, w, &e, &f, &t), 0);
    EXPECT_EQ(f, t);
    EXPECT_EQ(e, 62);
    // 10000 is 1 followed by two zero digits in base 100. The zeros are trimmed, so a single word
    // with e = 2 remains.
    EXPECT_EQ(lnmqosb(nullptr, -10000, w, &e, &f, &t), 0);
    EXPECT_EQ(e, 2);
    EXPECT_EQ(t - f, 1);
    EXPECT_EQ(f[0], 1);
    EXPECT_EQ(lnmqosb(nullptr, 0, w, &e, &f, &t), 1);
    EXPECT_EQ(e, -65);
    EXPECT_EQ(f, t);
    // Leading and trailing zero words.
    N padded = from_hex("C3 01 02 03 01");
    // The stored digits are 0, 1, 2, 0 with e = 2. Dropping the leading zero lowers e to 1, and
    // the trailing one goes without changing it.
    lnmqosb(padded.p(), padded.len(), w, &e, &f, &t);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(t - f, 2);
}

TEST(WordForm, PackingRounds) {
    uint8_t out[32];
    uint32_t n;
    int32_t w[24] = {0};
    // 21 words: 1, 0 x 18, 99, 51 -> the 20th carries; mended: no trailing zeros.
    w[1] = 1;
    w[20] = 99;
    w[21] = 51;
    // Rounding turns the 20th word from 99 into 0 and the 19th from 0 into 1. The zero at the end
    // is removed, which leaves 19 digits.
    lnmqsbo(out, &n, 1, 0, w + 1, w + 22);
    EXPECT_EQ(hex(out, n), "C1 02 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 02");
    // The cut alone leaves a zero 20th word: removed.
    int32_t v[24] = {0};
    v[1] = 5;
    v[21] = 30;
    lnmqsbo(out, &n, 1, 0, v + 1, v + 22);
    EXPECT_EQ(hex(out, n), "C1 06");
    // 50 does not round.
    int32_t u[24] = {0};
    for (int i = 1; i <= 20; ++i) u[i] = 99;
    u[21] = 50;
    // The third argument 0 packs a negative number. All 20 digits are kept, so there is no
    // terminator and the length is 21.
    lnmqsbo(out, &n, 0, 3, u + 1, u + 22);
    EXPECT_EQ(n, 21u);
    EXPECT_EQ(out[0], 62 - 3);
    // 51 carries through every word into the spare word.
    u[21] = 51;
    // The carry reaches the word before the first one passed in, so the caller must keep it free.
    // The single digit 1 has e = 4, and 193 + 4 is C5.
    lnmqsbo(out, &n, 1, 3, u + 1, u + 22);
    EXPECT_EQ(hex(out, n), "C5 02");
    // At e = 62 the same carry would need 63, so the result is an infinity with the sign asked
    // for.
    lnmqsbo(out, &n, 0, 62, u + 1, u + 22);
    EXPECT_EQ(hex(out, n), "00");
    lnmqsbo(out, nullptr, 1, 62, u + 1, u + 22);
    EXPECT_EQ(hex(out, 3), "02 FF 65");
    // Exponent below -65 after leading zeros.
    int32_t z[4] = {0, 0, 7, 0};
    // The first word is zero, so the 7 really stands at e = -66, below the limit, and the result
    // is zero.
    lnmqsbo(out, &n, 1, -65, z + 1, z + 3);
    EXPECT_EQ(hex(out, n), "80");
}

TEST(RawForm, NormaliseAndPack) {
    uint8_t raw[22] = {};
    raw[0] = 65; // e = 0
    raw[1] = 0;
    raw[2] = 12;
    raw[3] = 34;
    // In this form byte 0 is e + 65 and the digits follow without an offset. Dropping the leading
    // zero lowers the exponent byte by one, and the returned length counts that byte and two
    // digits.
    EXPECT_EQ(lnmqnrm(raw, 22), 3u);
    EXPECT_EQ(raw[0], 64);
    EXPECT_EQ(raw[1], 12);
    EXPECT_EQ(raw[2], 34);
    uint8_t r2[22] = {65, 100};
    // A first digit of 100, which no ordinary number has, marks infinity. Normalising sets the
    // exponent byte to 62 + 65 = 127.
    EXPECT_EQ(lnmqnrm(r2, 22), 2u);
    EXPECT_EQ(r2[0], 127);
    uint8_t r3[22] = {65};
    // Zero has no digits left, and its exponent byte becomes 128 and not a value derived from e.
    EXPECT_EQ(lnmqnrm(r3, 22), 1u);
    EXPECT_EQ(r3[0], 128);
    // 21 digits, the 21st 50: rounds up (unlike word packing); carries leave 1.
    uint8_t r4[22];
    r4[0] = 70;
    for (int i = 1; i <= 20; ++i) r4[i] = 99;
    r4[21] = 50;
    EXPECT_EQ(lnmqnrm(r4, 22), 2u);
    EXPECT_EQ(r4[0], 71);
    EXPECT_EQ(r4[1], 1);
    // Mended: a carry that stops inside leaves no trailing zeros.
    uint8_t r5[22] = {65, 1};
    r5[20] = 99;
    r5[21] = 60;
    // The 60 rounds the 20th digit from 99 to 0 and carries 1 into the 19th. The length 20 is the
    // exponent byte and 19 digits.
    EXPECT_EQ(lnmqnrm(r5, 22), 20u);
    EXPECT_EQ(r5[19], 1);
    uint8_t out[32];
    uint32_t n;
    uint8_t p1[22] = {65 + 1, 1, 23, 45};
    // The last argument gives the sign, 0 for positive and 1 for negative, since the raw digits
    // carry none. Zero ignores it, as the case with no digits below shows.
    lnmqprs(p1, out, &n, 0);
    EXPECT_EQ(hex(out, n), "C2 02 18 2E");
    uint8_t p2[22] = {65 + 1, 1, 23, 45};
    lnmqprs(p2, out, &n, 1);
    EXPECT_EQ(hex(out, n), "3D 64 4E 38 66");
    uint8_t p3[22] = {65, 100};
    lnmqprs(p3, out, &n, 0);
    EXPECT_EQ(hex(out, n), "FF 65");
    uint8_t p4[22] = {65, 100};
    lnmqprs(p4, out, &n, 1);
    EXPECT_EQ(hex(out, n), "00");
    uint8_t p5[22] = {65};
    lnmqprs(p5, out, &n, 1);
    EXPECT_EQ(hex(out, n), "80");
    // An exponent byte of 0 is e = -65, the smallest allowed, so this packs to 80 02 and not to
    // zero.
    uint8_t p6[22] = {0, 1};
    lnmqprs(p6, out, nullptr, 0);
    EXPECT_EQ(hex(out, 3), "02 80 02");
}

} // namespace
