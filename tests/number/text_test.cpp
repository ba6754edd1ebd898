// Number text without a format model: lnmcpn, lnmscn and lnmnuc with a null handle.
#include <gtest/gtest.h>

#include "number/support.hpp"

using namespace numtest;

namespace {

// Builds an expected value through the support helpers instead of through read(), so a comparison
// with read() sets two different routes against each other.
N num(const std::string &text) {
    return encode(exact(text));
}

// Reads t with lnmcpn and returns the number bytes without a length prefix, because a length
// pointer is passed. The counter starts at 999, a value no case expects, so a call that leaves it
// unwritten fails the check on it.
N read(const std::string &t, uint32_t *count = nullptr, bool use_prec = false, int32_t prec = 0,
       bool use_scale = false, int32_t scale = 0) {
    uint8_t out[32];
    uint32_t n = 0, c = 999;
    lnmcpn(t.data(), static_cast<uint32_t>(t.size()), out, &n, use_prec, prec, use_scale, scale, &c,
           nullptr);
    if (count) *count = c;
    return N(std::vector<uint8_t>(out, out + n));
}

// Prints x into |width| bytes. A negative width asks for scientific notation, a positive one lets
// lnmnuc choose the form.
std::string show(const N &x, int32_t width) {
    std::string s(static_cast<size_t>(width < 0 ? -width : width) + 4, '@');
    lnmnuc(x.p(), x.len(), &s[0], width, nullptr);
    // The four '@' past the field catch a write that runs over. A write that stops short leaves
    // '@' inside the returned text, where the comparison with the expected string catches it.
    EXPECT_EQ(s.substr(s.size() - 4), "@@@@") << "exactly |width| bytes";
    return s.substr(0, s.size() - 4);
}

TEST(Read, PartExamples) {
    uint32_t c;
    EXPECT_EQ(read("  -12.5E2 ", &c).h(), num("-1250").h());
    // The count covers blanks on both sides: two before, seven characters of number, one after.
    EXPECT_EQ(c, 10u);
    EXPECT_EQ(read("abc", &c).h(), "80");
    EXPECT_EQ(c, 0u);
    // Too large a value still consumes its whole text and becomes FF 65, or the single byte 00
    // when negative.
    EXPECT_EQ(read("1e126", &c).h(), "FF 65");
    EXPECT_EQ(c, 5u);
    EXPECT_EQ(read("-1e126").h(), "00");
}

TEST(Read, Forms) {
    uint32_t c;
    // The base-100 digits 1, 23 and 45 are each stored plus one (02 18 2E). The first byte is C1
    // for a leading digit in the units place, so C2 here, one place higher.
    EXPECT_EQ(read("123.45", &c).h(), "C2 02 18 2E");
    EXPECT_EQ(read("+.5", &c).h(), "C0 33");
    EXPECT_EQ(c, 3u);
    EXPECT_EQ(read("5.", &c).h(), "C1 06");
    EXPECT_EQ(c, 2u);
    // Without a digit there is no number: the result is zero and the count 0. Only the count tells
    // this from "0000", which gives the same byte 80.
    EXPECT_EQ(read(".", &c).h(), "80");
    EXPECT_EQ(c, 0u);
    EXPECT_EQ(read("-", &c).h(), "80");
    EXPECT_EQ(c, 0u);
    EXPECT_EQ(read("0000", &c).h(), "80");
    EXPECT_EQ(c, 4u);
    EXPECT_EQ(read("-0.000", &c).h(), "80");
    EXPECT_EQ(read("007", &c).h(), "C1 08");
    // An "e" counts only when an exponent digit follows, so "1e" and "1e+" both read as 1 with a
    // count of 1.
    EXPECT_EQ(read("1e", &c).h(), "C1 02");
    EXPECT_EQ(c, 1u);
    EXPECT_EQ(read("1e+", &c).h(), "C1 02");
    EXPECT_EQ(c, 1u);
    EXPECT_EQ(read("1e+2x", &c).h(), "C2 02");
    EXPECT_EQ(c, 4u);
    EXPECT_EQ(read("2E-3", &c).h(), num("0.002").h());
    EXPECT_EQ(read("12 34", &c).h(), num("12").h());
    EXPECT_EQ(c, 3u);
    EXPECT_EQ(read("1,5", &c).h(), "C1 02");
    EXPECT_EQ(c, 1u);
    // A length of 0 makes lnmcpn take the first byte as the length. The string's terminating zero
    // serves as that byte, so this reads an empty text.
    EXPECT_EQ(read("", &c).h(), "80");
    EXPECT_EQ(c, 0u);
    // Exponent limits.
    EXPECT_EQ(read("9.99e125").b[0], 0xFF);
    // The smallest positive value. The limit applies to the value, not to the written exponent:
    // 0.1e-129 and 100e-132 are the same number and are kept, while 9e-131 falls to zero.
    EXPECT_EQ(read("1e-130").h(), "80 02");
    EXPECT_EQ(read("9e-131").h(), "80");
    EXPECT_EQ(read("0.1e-129").h(), "80 02");
    // This exponent does not fit in 32 bits, so it has to end as overflow and must not wrap round
    // to a small one.
    EXPECT_EQ(read("1e99999999999").h(), "FF 65");
    EXPECT_EQ(read("1e-99999999999").h(), "80");
    EXPECT_EQ(read("100e-132").h(), "80 02");
}

TEST(Read, FortyDigitsAndRounding) {
    // 40 significant digits with an odd decimal exponent: 20 base-100 digits.
    EXPECT_EQ(read("12.34567890123456789012345678901234567891").h(),
              num("12.34567890123456789012345678901234567891").h());
    // An even exponent: the 40th digit is the first dropped and rounds.
    EXPECT_EQ(read("1.234567890123456789012345678901234567895").h(),
              num("1.23456789012345678901234567890123456790").h());
    // The leading 1 fills a base-100 digit alone, so twenty of them hold 39 decimal digits. The
    // fortieth, a 4, is dropped without a carry.
    EXPECT_EQ(read("1.234567890123456789012345678901234567894").h(),
              num("1.23456789012345678901234567890123456789").h());
    // Digits beyond the 40th are ignored (no rounding by them).
    EXPECT_EQ(read("1.2345678901234567890123456789012345678949").h(),
              num("1.23456789012345678901234567890123456789").h());
    // Carry through every digit.
    EXPECT_EQ(read("9.999999999999999999999999999999999999995").h(), num("10").h());
    // A negative number rounds by magnitude, away from zero at a half.
    EXPECT_EQ(read("-9.999999999999999999999999999999999999995").h(), num("-10").h());
    // Further integer digits raise the exponent.
    EXPECT_EQ(read("123456789012345678901234567890123456789012345").h(),
              num("1234567890123456789012345678901234567890e5").h());
    // Long fractions: leading zeros do not count.
    EXPECT_EQ(read("0.0000000000000000000000000000000000000000000001").h(), num("1e-46").h());
    // Forty digits of an odd exponent fit exactly; with an even one the
    // fortieth rounds, here up to 10^125.
    EXPECT_EQ(read("9.999999999999999999999999999999999999995e125").h(),
              "FF 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 64 60");
    // One power lower the exponent is even, so the fortieth digit rounds and the carry gives
    // 1e125, still in range.
    EXPECT_EQ(read("9.999999999999999999999999999999999999995e124").h(), num("1e125").h());
}

TEST(Read, PrecisionAndScale) {
    uint32_t c;
    EXPECT_EQ(read("123.456", &c, true, 5, true, 2).h(), num("123.46").h());
    EXPECT_EQ(c, 7u);
    // A precision failure shows only in the count of 0; the value is still written, here
    // unrounded.
    EXPECT_EQ(read("1234.5", &c, true, 5, true, 2).h(), num("1234.5").h());
    EXPECT_EQ(c, 0u); // 4 integer digits > 5 - 2
    EXPECT_EQ(read("1234.5", &c, false, 0, true, 2).h(), num("1234.5").h());
    EXPECT_EQ(c, 6u); // without use-precision the overflow is ignored
    EXPECT_EQ(read("2.5", &c, false, 0, false, 0).h(), num("2.5").h());
    // With use_scale false the 7 is ignored and the precision implies scale 0, so 2.5 rounds to 3.
    EXPECT_EQ(read("2.5", &c, true, 3, false, 7).h(), num("3").h());
    EXPECT_EQ(c, 3u);
}

TEST(Read, LengthPrefixedAndNullOut) {
    const char text[] = "\x03"
                        "-42";
    uint8_t out[32];
    uint32_t n, c;
    // Length 0 means that the first byte of the text, here 3, holds the length. It is not part of
    // the count.
    lnmcpn(text, 0, out, &n, 0, 0, 0, 0, &c, nullptr);
    EXPECT_EQ(hex(out, n), num("-42").h());
    EXPECT_EQ(c, 3u);
    lnmcpn("77", 2, nullptr, nullptr, 0, 0, 0, 0, &c, nullptr);
    EXPECT_EQ(c, 2u);
    // Without a length pointer the length goes in front of the number: 02, then C1 4E for 77.
    lnmcpn("77", 2, out, nullptr, 0, 0, 0, 0, nullptr, nullptr);
    EXPECT_EQ(hex(out, 3), "02 C1 4E");
    // Only the stated length is read.
    Guarded g(std::vector<uint8_t>{'1', '2', '.', '5'});
    lnmcpn(reinterpret_cast<const char *>(g.data), 4, out, &n, 0, 0, 0, 0, &c, nullptr);
    EXPECT_EQ(hex(out, n), num("12.5").h());
    EXPECT_EQ(lnmscn(reinterpret_cast<const char *>(g.data), 4, nullptr), 4u);
    Guarded g2(std::vector<uint8_t>{' ', '1', 'e', '-'});
    lnmcpn(reinterpret_cast<const char *>(g2.data), 4, out, &n, 0, 0, 0, 0, &c, nullptr);
    // The text ends right after the exponent's sign, so the search for exponent digits must stop
    // at the length and fall back to the blank and the 1.
    EXPECT_EQ(c, 2u);
}

TEST(Read, RoundTripWithShow) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 rng(81);
    for (int i = 0; i < 5000; ++i) {
        Exact x = random_exact(rng, 1 + static_cast<int>(rng() % 20),
                               static_cast<int>(rng() % 120) - 60, rng() & 1);
        N xx = encode(x);
        std::string t = show(xx, -48); // 41 significant digits: exact
        N back = read(t);
        ASSERT_EQ(back.h(), xx.h()) << t;
    }
}

TEST(Scan, Cases) {
    EXPECT_EQ(lnmscn("  -12.5E2 x", 11, nullptr), 10u);
    EXPECT_EQ(lnmscn("abc", 3, nullptr), 0u);
    EXPECT_EQ(lnmscn(".", 1, nullptr), 0u);
    EXPECT_EQ(lnmscn(".5", 2, nullptr), 2u);
    EXPECT_EQ(lnmscn("5.", 2, nullptr), 2u);
    EXPECT_EQ(lnmscn("1e", 2, nullptr), 1u);
    EXPECT_EQ(lnmscn("1e+7", 4, nullptr), 4u);
    EXPECT_EQ(lnmscn("+", 1, nullptr), 0u);
    EXPECT_EQ(lnmscn("", 0, nullptr), 0u);
    // The blank lies beyond the stated length of 2, so it is not counted.
    EXPECT_EQ(lnmscn("12 ", 2, nullptr), 2u);
}

TEST(Show, PartExamples) {
    EXPECT_EQ(show(num("0.5"), 5), "   .5");
    EXPECT_EQ(show(num("123456"), 8), "  123456");
    EXPECT_EQ(show(num("123456"), 5), "#####");
    // Scientific form keeps as many decimals as fit: E+05 takes four of the eight places, the 1
    // and the point two more, which leaves two.
    EXPECT_EQ(show(num("123456"), -8), "1.23E+05");
    EXPECT_EQ(show(num("0"), -6), " 0E+00");
}

TEST(Show, Cases) {
    EXPECT_EQ(show(num("0"), 3), "  0");
    EXPECT_EQ(show(num("0"), 4), "   0");
    EXPECT_EQ(show(num("0"), -4), "####");
    EXPECT_EQ(show(from_hex("FF 65"), 3), "  ~");
    EXPECT_EQ(show(from_hex("00"), 3), " -~");
    EXPECT_EQ(show(num("-5"), 1), "#");
    EXPECT_EQ(show(num("-5"), 2), "-5");
    EXPECT_EQ(show(num("5"), 1), "5");
    EXPECT_EQ(show(num("-0.25"), 6), "  -.25");
    EXPECT_EQ(show(num("123.456"), 6), "123.46");
    // Three digits and a point would leave no room for a decimal, so the point goes too and a
    // blank fills the place.
    EXPECT_EQ(show(num("123.456"), 4), " 123");
    // Rounding comes before the fit is decided: 99999.7 becomes 100000, six digits for five
    // places.
    EXPECT_EQ(show(num("99999.7"), 5), "#####");
    EXPECT_EQ(show(num("99999.7"), 6), "100000");
    EXPECT_EQ(show(num("12345.6"), 5), "12346");
    EXPECT_EQ(show(num("0.0004"), 3), "  0");
    EXPECT_EQ(show(num("0.0001234"), 8), ".0001234");
    EXPECT_EQ(show(num("0.00001234"), 10), " .00001234");
    // The plain form would also take nine characters, yet the scientific one is expected; at width
    // ten the plain form returns behind a blank.
    EXPECT_EQ(show(num("0.00001234"), 9), "1.234E-05");
    EXPECT_EQ(show(num("0.00001234"), 8), "1.23E-05");
    EXPECT_EQ(show(num("1e-130"), 10), "1.000E-130");
    EXPECT_EQ(show(num("1e-130"), 11), "1.0000E-130");
    EXPECT_EQ(show(num("-1.5e100"), 12), "-1.5000E+100");
    EXPECT_EQ(show(num("1e125"), -10), "1.000E+125");
    EXPECT_EQ(show(num("-123456"), -9), "-1.23E+05");
    EXPECT_EQ(show(num("1234567890123456789012345678901234567891"), 44),
              "    1234567890123456789012345678901234567891");
    EXPECT_EQ(show(num("-12.34567890123456789012345678901234567891"), 44),
              "  -12.34567890123456789012345678901234567891");
    // Rounding raises the base-100 exponent from 49 to 50: one digit fewer.
    EXPECT_EQ(show(num("9.99999e99"), -10), "1.000E+100");
    // Four decimals fit exactly, so nothing rounds and the exponent keeps its two digits.
    EXPECT_EQ(show(num("9.9999e99"), -10), "9.9999E+99");
    EXPECT_EQ(show(num("9.99e99"), -10), "9.9900E+99");
}

} // namespace
