// rounding, truncation, digits, scaling, floor and ceiling, modulus.
#include <gtest/gtest.h>

#include "number/support.hpp"

using namespace numtest;

namespace {

// The value is parsed exactly and encode() does not round or check it, so a literal must fit 20
// base-100 digits and a first-digit exponent from -65 to 62.
N num(const std::string &text) {
    return encode(exact(text));
}
const N pinf = from_hex("FF 65"), ninf = from_hex("00"), zero = from_hex("80");

using Places = void (*)(const uint8_t *, int32_t, uint8_t *, uint32_t *, int32_t);
// Passing &n makes the operation report its length apart, so out holds the number's bytes from
// index 0 with no length prefix.
N call(Places f, const N &x, int32_t k) {
    uint8_t out[32];
    uint32_t n = 0;
    f(x.p(), x.len(), out, &n, k);
    return N(std::vector<uint8_t>(out, out + n));
}
// k counts decimal places, and a negative k cuts left of the point: 1234 at -2 gives 1200.
N rou(const std::string &t, int k) {
    return call(lnmrou, num(t), k);
}
N tru(const std::string &t, int k) {
    return call(lnmtru, num(t), k);
}
// Here k counts significant digits from the first nonzero one, not places: 123456 at 3 gives
// 123000.
N fpr(const std::string &t, int k) {
    return call(lnmfpr, num(t), k);
}
// c picks the direction, 0 for floor and 1 for ceiling.
N flo(const std::string &t, int c) {
    return call(lnmflo, num(t), c);
}

TEST(Round, PartExamples) {
    EXPECT_EQ(rou("2.5", 0).h(), num("3").h());
    EXPECT_EQ(rou("-2.5", 0).h(), num("-3").h());
    EXPECT_EQ(rou("1.25", 1).h(), num("1.3").h());
    EXPECT_EQ(rou("0.4", 0).h(), "80");
    EXPECT_EQ(rou("1234", -2).h(), num("1200").h());
    EXPECT_EQ(rou("99.99", 1).h(), num("100").h());
    EXPECT_EQ(tru("-2.7", 0).h(), num("-2").h());
    EXPECT_EQ(tru("1299", -2).h(), num("1200").h());
    EXPECT_EQ(fpr("123456", 3).h(), num("123000").h());
    EXPECT_EQ(flo("-2.5", 0).h(), num("-3").h());
    EXPECT_EQ(flo("-2.5", 1).h(), num("-2").h());
    EXPECT_EQ(flo("2.0", 0).h(), num("2").h());
    EXPECT_EQ(flo("2.0", 1).h(), num("2").h());
    EXPECT_EQ(flo("2.5", 1).h(), num("3").h());
    EXPECT_EQ(flo("2.5", 0).h(), num("2").h());
    uint8_t out[32];
    uint32_t n;
    int32_t ov = -1;
    N x = num("999.5");
    // With no places kept, 999.5 rounds to 1000, which needs four digits and so overflows a
    // precision of 3; the rounded number is still written. A precision of 4 holds it.
    lnmsca(x.p(), x.len(), out, &n, 3, 0, &ov);
    EXPECT_EQ(hex(out, n), num("1000").h());
    EXPECT_EQ(ov, 1);
    lnmsca(x.p(), x.len(), out, &n, 4, 0, &ov);
    EXPECT_EQ(ov, 0);
    lnmsca(zero.p(), 1, out, &n, 0, 0, &ov);
    EXPECT_EQ(hex(out, n), "80");
    EXPECT_EQ(ov, 0);
    lnmsca(pinf.p(), 2, out, &n, 40, 0, &ov);
    EXPECT_EQ(ov, 1);
    lnmsca(ninf.p(), 1, out, &n, 40, 0, &ov);
    EXPECT_EQ(ov, 1);
    lnmsca(x.p(), x.len(), out, &n, 3, 2, &ov); // fewer places than asked: copied
    EXPECT_EQ(hex(out, n), x.h());
    EXPECT_EQ(ov, 0);
}

TEST(Round, SpecialValuesAndLimits) {
    EXPECT_EQ(call(lnmrou, pinf, 0).h(), "FF 65");
    EXPECT_EQ(call(lnmrou, ninf, 0).h(), "00");
    EXPECT_EQ(call(lnmrou, zero, 3).h(), "80");
    EXPECT_EQ(call(lnmtru, pinf, 0).h(), "FF 65");
    EXPECT_EQ(call(lnmfpr, ninf, 3).h(), "00");
    // Every digit carries at the top exponent: infinity of the sign.
    N top = num("9999999999999999999999999999999999999999e86");
    EXPECT_EQ(call(lnmrou, top, -125).h(), "FF 65");
    N ntop = num("-9999999999999999999999999999999999999999e86");
    EXPECT_EQ(call(lnmrou, ntop, -125).h(), "00");
    EXPECT_EQ(call(lnmrou, top, -124).h(), "FF 65");
    // 1e-130 is 100^-65, the lowest exponent, whose exponent byte 193 - 65 is also 0x80; the digit
    // byte after it tells the number from zero. One place fewer rounds it away.
    EXPECT_EQ(call(lnmrou, num("1e-130"), 130).h(), "80 02");
    EXPECT_EQ(call(lnmrou, num("1e-130"), 129).h(), "80");
    EXPECT_EQ(call(lnmrou, num("5e-130"), 129).h(), num("1e-129").h());
    EXPECT_EQ(rou("0.5", 0).h(), num("1").h());
    EXPECT_EQ(rou("-0.5", 0).h(), num("-1").h());
    EXPECT_EQ(rou("0.05", 0).h(), "80");
    EXPECT_EQ(rou("5", -1).h(), num("10").h());
    EXPECT_EQ(rou("4", -1).h(), "80");
    EXPECT_EQ(rou("950", -3).h(), num("1000").h());
    // Negative results with 19 and 20 digits.
    N n20 = num("-12.34567890123456789012345678901234567891");
    // A negative number ends in 0x66 while it has fewer than 20 digits. Cutting to 36 places
    // leaves 19 digits and the terminator; 37 places leave 20 digits, so the 21 bytes are the
    // exponent and the digits alone.
    EXPECT_EQ(call(lnmrou, n20, 36).h(), num("-12.345678901234567890123456789012345679").h());
    EXPECT_EQ(call(lnmrou, n20, 36).b.back(), 0x66);
    EXPECT_EQ(call(lnmrou, n20, 37).h(), num("-12.3456789012345678901234567890123456789").h());
    EXPECT_EQ(call(lnmrou, n20, 37).b.size(), 21u);
    EXPECT_EQ(call(lnmrou, n20, 40).h(), n20.h());
}

// Decimal digits of an exact value: sign, digit string, exponent of the last.
struct DecStr {
    bool neg = false;
    std::string digits;
    // The value is digits * 10^scale10.
    int scale10 = 0;
};
// Each base-100 digit becomes two characters, so the string can start with one zero: 5 gives "05".
// The scale doubles because 100^s is 10^(2s).
DecStr decimal(const Exact &x) {
    DecStr s;
    s.neg = x.neg;
    for (int v : x.d) {
        s.digits += static_cast<char>('0' + v / 10);
        s.digits += static_cast<char>('0' + v % 10);
    }
    s.scale10 = 2 * x.scale;
    return s;
}
// Writes the form exact() parses; an empty digit string, left when a cut removes every digit,
// becomes "0".
std::string text(const DecStr &s) {
    std::string t = (s.neg ? "-" : "") + (s.digits.empty() ? std::string("0") : s.digits);
    return t + "e" + std::to_string(s.scale10);
}

// Exact decimal rounding (half away from zero) or truncation to places.
N reference_cut(const Exact &x, int places, bool rounding) {
    DecStr s = decimal(x);
    int drop = -places - s.scale10; // decimal digits to remove from the right
    if (drop <= 0) return encode(x);
    // The cut lies beyond the first character, so the value is below a tenth of the unit and even
    // rounding gives zero. When drop equals the size, the first character still decides.
    if (drop > static_cast<int>(s.digits.size())) return N({0x80});
    // The first removed digit settles half away from zero, since the sign is kept apart and the
    // string is a magnitude.
    bool up = rounding && s.digits[s.digits.size() - static_cast<size_t>(drop)] >= '5';
    s.digits.resize(s.digits.size() - static_cast<size_t>(drop));
    s.scale10 += drop;
    if (up) {
        int i = static_cast<int>(s.digits.size()) - 1;
        while (i >= 0 && s.digits[static_cast<size_t>(i)] == '9')
            s.digits[static_cast<size_t>(i--)] = '0';
        // Every kept digit was 9, or none was kept, so the carry needs a new leading digit: 99.99
        // at 1 place goes from "999" to "1000" with scale10 -1, which is 100.
        if (i < 0)
            s.digits = "1" + s.digits;
        else
            ++s.digits[static_cast<size_t>(i)];
    }
    Exact r = exact(text(s));
    // A carry can push the exponent past 62, the largest the exponent byte can hold, and the
    // expected result is then the infinity of that sign.
    if (!r.zero() && r.e() > 62) return r.neg ? N({0x00}) : N({0xFF, 0x65});
    return encode(r);
}

TEST(Round, ExactAgainstDecimalReference) {
    std::mt19937_64 rng(75);
    for (int iter = 0; iter < 30000; ++iter) {
        int n = 1 + static_cast<int>(rng() % 20);
        Exact x = random_exact(rng, n, static_cast<int>(rng() % 60) - 30, rng() & 1);
        if (rng() % 4 == 0) // runs of 99 to exercise carries
            for (auto &d : x.d)
                if (rng() % 2) d = 99;
        x.trim();
        int places = static_cast<int>(rng() % 100) - 50;
        N xx = encode(x);
        ASSERT_EQ(call(lnmrou, xx, places).h(), reference_cut(x, places, true).h())
            << xx.h() << " rou " << places;
        ASSERT_EQ(call(lnmtru, xx, places).h(), reference_cut(x, places, false).h())
            << xx.h() << " tru " << places;
    }
}

// Turns a count of significant digits into places for reference_cut(). For 5.25, "0525" has one
// leading zero and scale10 -2, so intpos is 1, and keeping 2 digits means 1 place: 5.3.
TEST(Round, DigitsAgainstReference) {
    std::mt19937_64 rng(76);
    for (int iter = 0; iter < 20000; ++iter) {
        Exact x = random_exact(rng, 1 + static_cast<int>(rng() % 20),
                               static_cast<int>(rng() % 40) - 20, rng() & 1);
        int digits = 1 + static_cast<int>(rng() % 40);
        DecStr s = decimal(x);
        size_t lead = s.digits.find_first_not_of('0');
        int intpos =
            static_cast<int>(s.digits.size() - lead) + s.scale10; // digits before the point
        N xx = encode(x);
        // A number with no more significant digits than asked must come back byte for byte;
        // trailing zeros are not counted.
        N want = static_cast<int>(s.digits.find_last_not_of('0') - lead + 1) <= digits
                     ? xx
                     : reference_cut(x, digits - intpos, true);
        ASSERT_EQ(call(lnmfpr, xx, digits).h(), want.h()) << xx.h() << " digits " << digits;
    }
}

// Truncation toward zero equals the floor of a positive number and the ceiling of a negative one,
// so one bound is checked directly and the other through their difference.
TEST(Floor, AgainstReference) {
    std::mt19937_64 rng(77);
    for (int iter = 0; iter < 10000; ++iter) {
        Exact x = random_exact(rng, 1 + static_cast<int>(rng() % 20),
                               static_cast<int>(rng() % 24) - 12, rng() & 1);
        N xx = encode(x);
        Exact t = exact(text(decimal(x)));
        N tr = reference_cut(x, 0, false);
        bool exact_int = tr.h() == xx.h();
        N fl = call(lnmflo, xx, 0), ce = call(lnmflo, xx, 1);
        if (exact_int) {
            ASSERT_EQ(fl.h(), xx.h());
            ASSERT_EQ(ce.h(), xx.h());
        } else {
            if (!x.neg)
                ASSERT_EQ(fl.h(), tr.h()) << xx.h();
            else
                ASSERT_EQ(ce.h(), tr.h()) << xx.h();
            // floor <= x < floor + 1 and ceil - 1 < x <= ceil, checked by the digits:
            uint8_t out[32];
            uint32_t n;
            // Operation 4 subtracts, and ceiling minus floor must be exactly 1 for a non-integer:
            // for -2.5, -2 - (-3). The integers here have at most 12 base-100 digits, so the
            // difference is exact.
            lnmqaos(ce.p(), ce.len(), fl.p(), fl.len(), out, &n, 4);
            ASSERT_EQ(hex(out, n), "C1 02") << xx.h();
        }
        (void)t;
    }
}

N mod(const N &a, const N &b) {
    uint8_t out[32];
    uint32_t n;
    lnmmod(a.p(), a.len(), b.p(), b.len(), out, &n);
    return N(std::vector<uint8_t>(out, out + n));
}

// The remainder takes the sign of the dividend, whatever the divisor's sign, and a zero divisor
// gives the dividend back.
TEST(Mod, Cases) {
    EXPECT_EQ(mod(num("-7"), num("3")).h(), num("-1").h());
    EXPECT_EQ(mod(num("7"), num("0")).h(), num("7").h());
    EXPECT_EQ(mod(num("7"), num("-3")).h(), num("1").h());
    EXPECT_EQ(mod(num("7.5"), num("2")).h(), num("1.5").h());
    EXPECT_EQ(mod(num("-7.5"), num("2")).h(), num("-1.5").h());
    EXPECT_EQ(mod(num("6"), num("3")).h(), "80");
    uint8_t out[32];
    uint32_t n;
    // With a null pointer the length argument is itself the integer operand, so this is -7 mod 3.
    lnmmod(nullptr, -7, nullptr, 3, out, &n);
    EXPECT_EQ(hex(out, n), num("-1").h());
}

} // namespace
