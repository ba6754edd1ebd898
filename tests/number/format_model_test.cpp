// Number format models: the compiler, the printer and the reader, with the
// default (American) handle and a German one ("," decimal, "." group, DM).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "number/support.hpp"
#include "velmnt23/date.h"
#include "velmnt23/locale.h"

using namespace numtest;

namespace {

// The struct is zeroed before lihlntoid fills it, so no byte of the handle is left indeterminate.
// The name goes in with its length, without the terminating null.
LangId handle(const char *name) {
    LangId h;
    std::memset(&h, 0, sizeof h);
    lihlntoid(name, static_cast<uint32_t>(std::strlen(name)), &h);
    return h;
}
// Built on first use and kept for the whole run, so the address can be stored in the case tables
// and passed on as a pointer.
const LangId &american() {
    static const LangId h = handle("AMERICAN_AMERICA.WE8ISO8859P1");
    return h;
}
const LangId &german() {
    static const LangId h = handle("GERMAN_GERMANY.WE8ISO8859P1");
    return h;
}

// Turns decimal text, exponent form included, into number bytes. The check that lnmcpn consumed
// the whole text catches a mistyped table value, which would otherwise be tested as the shorter
// number read from its front.
N lit(const std::string &t) {
    uint8_t out[32];
    uint32_t n = 0, c = 0;
    lnmcpn(t.data(), static_cast<uint32_t>(t.size()), out, &n, 0, 0, 0, 0, &c, nullptr);
    EXPECT_EQ(c, t.size()) << t;
    return N(std::vector<uint8_t>(out, out + n));
}

// The status of lnmpfl is dropped on purpose of use: refused models are compiled here too, and
// callers tell them by a missing NF_VALID or by the width of 10 that a refusal leaves.
NumFormat model(const std::string &m) {
    NumFormat f;
    lnmpfl(m.data(), static_cast<uint32_t>(m.size()), &f, nullptr);
    return f;
}

// Prints into a guarded buffer: nothing may be written past the width.
std::string print(const N &x, const std::string &m, const LangId *h) {
    const NumFormat f = model(m);
    // The eight '@' beyond the width are the guard. For "999" the width is 4, so the buffer has 12
    // bytes and the last 8 must come back unchanged.
    std::string buf(f.width + 8u, '@');
    const uint32_t n = lnmnft(x.p(), x.len(), &f, &buf[0], h);
    EXPECT_EQ(buf.substr(f.width), std::string(8, '@')) << m;
    EXPECT_LE(n, f.width) << m;
    // The printer returns the length it used, which FM can make shorter than the width, so the
    // text is cut there and not at the first '@'.
    return buf.substr(0, n);
}

// A refusal by lnmfcn shows as a number length of zero. In that case value holds no bytes, and
// only ok and consumed mean anything.
struct Read {
    bool ok;
    N value;
    uint32_t consumed;
};
Read read(const std::string &text, const std::string &m, const LangId *h) {
    const NumFormat f = model(m);
    uint8_t out[32];
    uint32_t n = 99;
    const uint32_t c = lnmfcn(text.data(), static_cast<uint32_t>(text.size()), &f, out, &n, h);
    return {n != 0, N(std::vector<uint8_t>(out, out + n)), c};
}

std::string blanks(int k) {
    return std::string(static_cast<size_t>(k), ' ');
}

TEST(FormatModel, WidthsDigitsAndValidity) {
    // The flags column leaves out NF_VALID, which the loop adds. Widths add up by element:
    // "9,999.99" is 8 characters and a sign column, 9; "L999" is sign, 10 for the currency and 3
    // digits, 14; C takes 3, EEEE takes 5, V takes none. The minimum digits run from the first 0
    // before the point and to the last 0 after it, so "FM99099D9009" gives 3 and 3; without FM all
    // the fraction digits count.
    struct Case {
        const char *model;
        int status, width, int_digits, frac_digits, min_int, min_frac;
        uint32_t flags;
    } cases[] = {
        {"9,999.99", 0, 9, 4, 2, 0, 2, NF_PERIOD | NF_PAD},
        {"L999", 0, 14, 3, 0, 0, 0, NF_CUR_LEAD | NF_NO_POINT | NF_PAD},
        {"9.99EEEE", 0, 10, 1, 2, 0, 2, NF_EEEE | NF_PERIOD | NF_PAD},
        {"999.99EEEE", 0, 12, 1, 2, 0, 2, NF_EEEE | NF_PERIOD | NF_PAD},
        {"0990.99EEEE", 0, 13, 1, 2, 1, 2, NF_EEEE | NF_PERIOD | NF_PAD},
        {"RN", 0, 15, 0, 0, 0, 0, NF_ROMAN | NF_PAD},
        {"rn", 0, 15, 0, 0, 0, 0, NF_ROMAN | NF_ROMAN_LOWER | NF_PAD},
        {"FMRN", 0, 15, 0, 0, 0, 0, NF_ROMAN},
        {"DATE", 0, 8, 0, 0, 0, 0, NF_DATE | NF_PAD},
        {"eDaTe", 0, 8, 0, 0, 0, 0, NF_DATE | NF_EDATE | NF_PAD},
        {"99099D9090", 0, 11, 5, 4, 3, 4, NF_PAD},
        {"FM99099D9090", 0, 11, 5, 4, 3, 4, 0},
        {"FM99099D9009", 0, 11, 5, 4, 3, 3, 0},
        {"FM9V9090", 0, 6, 1, 4, 0, 4, NF_NO_POINT},
        {"9V99", 0, 4, 1, 2, 0, 2, NF_NO_POINT | NF_PAD},
        {"S999", 0, 4, 3, 0, 0, 0, NF_SIGN_LEAD | NF_NO_POINT | NF_PAD},
        {"FMS999", 0, 4, 3, 0, 0, 0, NF_SIGN_LEAD | NF_NO_POINT},
        {"SFM999", 0, 4, 3, 0, 0, 0, NF_SIGN_LEAD | NF_NO_POINT},
        {"999S", 0, 4, 3, 0, 0, 0, NF_SIGN_TRAIL | NF_NO_POINT | NF_PAD},
        {"999PR", 0, 5, 3, 0, 0, 0, NF_PR | NF_NO_POINT | NF_PAD},
        {"999mI", 0, 4, 3, 0, 0, 0, NF_MI | NF_NO_POINT | NF_PAD},
        {"$B999", 0, 5, 3, 0, 0, 0, NF_DOLLAR | NF_BLANK | NF_NO_POINT | NF_PAD},
        {"99$9", 0, 5, 3, 0, 0, 0, NF_DOLLAR | NF_NO_POINT | NF_PAD},
        {"BC99", 0, 6, 2, 0, 0, 0, NF_BLANK | NF_CUR_LEAD | NF_ISO_CUR | NF_NO_POINT | NF_PAD},
        {"99CS", 0, 6, 2, 0, 0, 0,
         NF_CUR_TRAIL | NF_ISO_CUR | NF_SIGN_TRAIL | NF_NO_POINT | NF_PAD},
        {"99LPR", 0, 14, 2, 0, 0, 0, NF_CUR_TRAIL | NF_PR | NF_NO_POINT | NF_PAD},
        {"99L99", 0, 15, 2, 2, 0, 2, NF_CUR_DEC | NF_PAD},
        {"9.99eeee", 0, 10, 1, 2, 0, 2, NF_EEEE | NF_PERIOD | NF_PAD},
        {"9G9,9", 1, 10, 0, 0, 0, 0, 0},
        {".99,9", 1, 10, 0, 0, 0, 0, 0},
        {",99", 1, 10, 0, 0, 0, 0, 0},
        {"9EEEE9", 1, 10, 0, 0, 0, 0, 0},
        {"9S9", 1, 10, 0, 0, 0, 0, 0},
        {"9EeEe", 1, 10, 0, 0, 0, 0, 0},
        {"9MI9", 1, 10, 0, 0, 0, 0, 0},
        {"S99S", 1, 10, 0, 0, 0, 0, 0},
        {"S99MI", 1, 10, 0, 0, 0, 0, 0},
        {"S99PR", 1, 10, 0, 0, 0, 0, 0},
        {"9.9.9", 1, 10, 0, 0, 0, 0, 0},
        {"9G9.9", 1, 10, 0, 0, 0, 0, 0},
        {"9,9D9", 1, 10, 0, 0, 0, 0, 0},
        {"9.9V9", 1, 10, 0, 0, 0, 0, 0},
        {"9D9G9", 1, 10, 0, 0, 0, 0, 0},
        {"$9$", 1, 10, 0, 0, 0, 0, 0},
        {"$C99", 1, 10, 0, 0, 0, 0, 0},
        {"C99L", 1, 10, 0, 0, 0, 0, 0},
        {"9C9C", 1, 10, 0, 0, 0, 0, 0},
        {"9.9C9", 1, 10, 0, 0, 0, 0, 0},
        {"$9EEEE", 1, 10, 0, 0, 0, 0, 0},
        {"B9EEEE", 1, 10, 0, 0, 0, 0, 0},
        {"EEEE", 1, 10, 0, 0, 0, 0, 0},
        {".99EEEE", 1, 10, 0, 0, 0, 0, 0},
        {"9EEEEEEEE", 1, 10, 0, 0, 0, 0, 0},
        {"9EEE", 1, 10, 0, 0, 0, 0, 0},
        {"9EEEE.", 1, 10, 0, 0, 0, 0, 0},
        {"BB9", 1, 10, 0, 0, 0, 0, 0},
        {"9FM", 1, 10, 0, 0, 0, 0, 0},
        {"FMFM9", 1, 10, 0, 0, 0, 0, 0},
        {"9RN", 1, 10, 0, 0, 0, 0, 0},
        {"RNN", 1, 10, 0, 0, 0, 0, 0},
        {"9X", 1, 10, 0, 0, 0, 0, 0},
        {"", 1, 10, 0, 0, 0, 0, 0},
        {"DATES", 1, 10, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        NumFormat f;
        EXPECT_EQ(lnmpfl(c.model, static_cast<uint32_t>(std::strlen(c.model)), &f, nullptr),
                  c.status)
            << c.model;
        EXPECT_EQ(f.width, c.width) << c.model;
        // lnmgfs works out the width straight from the model text and must agree with the compiled
        // one, for refused models as well, where both give 10.
        EXPECT_EQ(lnmgfs(c.model, nullptr), static_cast<uint32_t>(c.width)) << c.model;
        // For a refused model only the status, the width and the missing NF_VALID are promised;
        // the zeros in the other columns are placeholders, so the loop moves on before comparing
        // them.
        if (c.status) {
            EXPECT_FALSE(f.flags & NF_VALID) << c.model;
            continue;
        }
        // Compared as a whole and not bit by bit, so a flag set by mistake fails just as a missing
        // one does.
        EXPECT_EQ(f.flags, c.flags | NF_VALID) << c.model;
        EXPECT_EQ(f.int_digits, c.int_digits) << c.model;
        EXPECT_EQ(f.frac_digits, c.frac_digits) << c.model;
        EXPECT_EQ(f.min_int_digits, c.min_int) << c.model;
        EXPECT_EQ(f.min_frac_digits, c.min_frac) << c.model;
    }
}

TEST(FormatModel, GroupsAndLimits) {
    // A valid model of these ten characters would be 11 wide with its sign column, so a width of
    // 10 can only mean the refusal.
    NumFormat f = model("9G99G999,9");
    EXPECT_EQ(f.width, 10) << "a comma after G is refused";
    f = model("9G99G999D99");
    // Each entry holds the number of integer digits to the left of a separator, with the high bit
    // set for G and clear for a comma. Here one digit precedes the first G and three the second,
    // giving 0x81 and 0x83, and a zero ends the list.
    EXPECT_EQ(f.groups[0], 0x81);
    EXPECT_EQ(f.groups[1], 0x83);
    EXPECT_EQ(f.groups[2], 0);
    f = model("9,99,999");
    EXPECT_EQ(f.groups[0], 1);
    EXPECT_EQ(f.groups[1], 3);
    // 39 separators at most, and a width of 64 at most.
    std::string m = "9";
    for (int k = 0; k < 39; ++k) m += ",";
    // One digit, 39 commas and the sign column make 41. The fortieth comma turns the model into a
    // refused one, which shows as 10.
    EXPECT_EQ(model(m).width, 41);
    EXPECT_EQ(model(m + ",").width, 10);
    EXPECT_EQ(model(std::string(63, '9')).width, 64);
    EXPECT_EQ(model(std::string(64, '9')).width, 10);
    // The sign column, 10 for the currency and 53 digits make exactly 64; one more digit would
    // need 65.
    EXPECT_EQ(model("L" + std::string(53, '9')).width, 64);
    EXPECT_EQ(model("L" + std::string(54, '9')).width, 10);
}

TEST(FormatPrint, DefaultHandle) {
    // Fit is judged after rounding: 999.5 becomes 1000 and fills "999" with '#', while 99.5
    // becomes 100 and prints. Halves go away from zero, so -0.5 gives "-1", and a value that
    // rounds to zero loses its sign. With EEEE, 9.996 rounds to 10.00 and is shifted to 1.00E+01,
    // and a third exponent digit uses up a leading blank. V moves the point, so 5 through "9V99"
    // prints 500. Separators with no digit before them become blanks, or vanish under FM.
    struct Case {
        const char *value, *model, *text;
    } cases[] = {
        {"1234.5", "9,999.99", " 1,234.50"},
        {"1234.5", "FM9,999.99", "1,234.5"},
        {"1234.5", "FM9,999.90", "1,234.50"},
        {"-1234.5", "9G999D99", "-1,234.50"},
        {"-5", "999MI", "  5-"},
        {"5", "999MI", "  5 "},
        {"5", "FM999MI", "5"},
        {"-5", "999PR", "  <5>"},
        {"5", "999PR", "   5 "},
        {"5", "S999", "  +5"},
        {"-5", "S999", "  -5"},
        {"5", "999S", "  5+"},
        {"-5", "999S", "  5-"},
        {"-5", "FM999S", "5-"},
        {"0", "9999", "     "},
        {"0", "0999", " 0000"},
        {"0", "B9.99", "     "},
        {"0", "FMB9.99", ""},
        {"0", "9.99", "  .00"},
        {"0", "9.99EEEE", "  0.00E+00"},
        {"12345", "999", "####"},
        {"-1000", "999", "####"},
        {"999.5", "999", "####"},
        {"999.4", "999", " 999"},
        {"9.995", "9.99", "#####"},
        {"99.5", "999", " 100"},
        {"-0.004", "9.99", "  .00"},
        {"1234.5", "9.99EEEE", "  1.23E+03"},
        {"9.996", "9.99EEEE", "  1.00E+01"},
        {"-1234.5", "FM9.99EEEE", "-1.23E+03"},
        {"1e100", "9.99EEEE", " 1.00E+100"},
        {"-1.234e-100", "9.99EEEE", "-1.23E-100"},
        {"9.99e99", "9.9EEEE", " 1.0E+100"},
        {"1e-130", "9.99EEEE", " 1.00E-130"},
        {"1e-130", "9EEEE", " 1E-130"},
        {"12345", "99999999EEEE", "         1E+04"},
        {"0.05", "99.99", "   .05"},
        {"0.05", "90.99", "  0.05"},
        {"0.05", "FM99.99", ".05"},
        {"5", "9V99", " 500"},
        {"1.234", "99V99", "  123"},
        {"0.05", "9V99", "  05"},
        {"1234567.891", "9G999G999D99", " 1,234,567.89"},
        {"567.891", "9G999G999D99", "       567.89"},
        {"567.891", "FM9G999G999D99", "567.89"},
        {"1234", "999,9999", "     1234"},
        {"1234", "$9,999", " $1,234"},
        {"-1234", "9,99$9", "-$1,234"},
        {"-12", "$999PR", " <$12>"},
        {"12", "C999", "  USD12"},
        {"12", "FML999", "$12"},
        {"12.5", "99C99", " 12USD50"},
        {"-12", "999LMI", "          12$-"},
        {"3", "FM0.09", "3.0"},
        {"3.1", "FM0.90", "3.10"},
        {"3.1", "FM0.99", "3.1"},
        {"1234.5", "9999", " 1235"},
        {"-0.5", "9", "-1"},
        {"0.5", "FM9", "1"},
        {"0.4", "9", "  "},
        {"5", "", "##########"},
        {"5", "9G9,9", "##########"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(print(lit(c.value), c.model, nullptr), c.text) << c.value << " with " << c.model;
}

TEST(FormatPrint, Infinities) {
    // The two infinities are given as raw bytes. They have no digits to print, so '#' fills the
    // full width of the model, and neither FM nor B shortens it.
    const N pos = from_hex("FF 65"), neg = from_hex("00");
    EXPECT_EQ(print(pos, "9999", &american()), "#####");
    EXPECT_EQ(print(neg, "FM9.99EEEE", &american()), "##########");
    EXPECT_EQ(print(pos, "B9.9", nullptr), "####");
}

TEST(FormatPrint, RomanNumerals) {
    // The field is 15 wide, enough for the longest numeral, MMMDCCCLXXXVIII for 3888. Fractions
    // are cut and not rounded, so 2.9 gives II. Values outside 1 to 3999 fill the field with '#',
    // even under FM.
    struct Case {
        const char *value, *model, *text;
    } cases[] = {
        {"1994", "RN", "        MCMXCIV"},
        {"1994", "rn", "        mcmxciv"},
        {"1994", "FMRN", "MCMXCIV"},
        {"3999", "FMrn", "mmmcmxcix"},
        {"2.9", "FMRN", "II"},
        {"1", "RN", "              I"},
        {"4000", "RN", "###############"},
        {"0", "RN", "###############"},
        {"-5", "FMRN", "###############"},
        {"1e20", "rn", "###############"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(print(lit(c.value), c.model, nullptr), c.text) << c.value << " with " << c.model;
        // The language handle must make no difference to a numeral, so the same text is expected
        // again.
        EXPECT_EQ(print(lit(c.value), c.model, &german()), c.text)
            << c.value << " with " << c.model;
    }
}

TEST(FormatPrint, DatesThroughTheDateCode) {
    // The value is a Julian day number. DATE puts the month first and EDATE the day first, both
    // with a two-digit year. The fraction is dropped before the range is checked, so 0.5 counts as
    // day 0 and is refused, while 3442447.999 is still the last day.
    struct Case {
        const char *value, *date, *edate;
    } cases[] = {
        {"1", "01/01/12", "01/01/12"},           // 1 January 4712 BC
        {"2299160", "10/04/82", "04/10/82"},     // the last Julian-calendar day
        {"2299161", "10/15/82", "15/10/82"},     // the first Gregorian one
        {"2451545.75", "01/01/00", "01/01/00"},  // a fraction of a day
        {"3442447.999", "12/31/12", "31/12/12"}, // the last day of 4712
        {"3442448", "########", "########"},     // past the end of the range
        {"0", "########", "########"},           // before its start
        {"-2451545", "########", "########"},    {"0.5", "########", "########"},
        {"1e30", "########", "########"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(print(lit(c.value), "DATE", nullptr), c.date) << c.value;
        // The handles are crossed with the models on purpose: the order of day and month must
        // follow the model and not the handle's territory. The lower-case spelling is accepted as
        // well.
        EXPECT_EQ(print(lit(c.value), "date", &german()), c.date) << c.value;
        EXPECT_EQ(print(lit(c.value), "EDATE", &american()), c.edate) << c.value;
    }
    EXPECT_EQ(print(from_hex("FF 65"), "DATE", nullptr), "########");
    EXPECT_EQ(print(from_hex("00"), "EDATE", nullptr), "########");
}

// A caller's own date context, whose handler throws, lives beside lnmnft's
// recovery point: each leaves the date code its own way.
TEST(FormatPrint, RecoveryPointBesideACallersHandler) {
    // Carries the error code out of the handler, so the catch can tell the expected failure from
    // another one.
    struct DateFailure {
        int32_t code;
    };
    DateCtx ctx;
    // The lambda captures nothing and so converts to the plain function pointer a handler has to
    // be. It leaves by throwing, so control never returns from it into the date code.
    ldtini(
        &ctx, &american(), [](DateCtx *, int32_t code) { throw DateFailure{code}; }, nullptr);
    // Both ways out are taken in turn many times, so that state left behind by one of them would
    // upset the other in a later round.
    for (int round = 0; round < 100; ++round) {
        // Day 0 lies just before the first valid day, the same value that prints as '#' through
        // DATE below.
        JulianTime jt{0, 0};
        DateRec d{};
        bool thrown = false;
        try {
            ldtdfd(&ctx, &jt, &d);
        } catch (const DateFailure &f) {
            // The flag stays false if ldtdfd returns normally or reports a different code, and the
            // check after the catch fails for both.
            thrown = f.code == 1854;
        }
        EXPECT_TRUE(thrown);
        EXPECT_EQ(print(lit("0"), "DATE", &american()), "########");
        // A good date straight after a failed one shows that the failure did not leave the printer
        // unable to format.
        EXPECT_EQ(print(lit("2451545"), "DATE", &american()), "01/01/00");
    }
    lnmnfterf(&ctx, 1854); // another context's: returns at once
    // These two calls have no result to check; the test passes them by getting control back.
    lnmnfterf(nullptr, 1854);
}

TEST(FormatPrint, GermanHandle) {
    // G, D, L and C take their text from the handle, while a literal comma or period prints as
    // written. So 1234.5 gives 1.234,50 through "9G999D99" but 1,234.50 through "9,999.99". A
    // currency can also stand in for the decimal mark, as in 1.234DM5. Without FM the unused part
    // of the currency's 10 columns becomes leading blanks: 8 blanks, the sign, DM and 8 characters
    // make up the width of 19.
    struct Case {
        const char *value, *model, *text;
    } cases[] = {
        {"1234.5", "9G999D99", " 1.234,50"},
        {"1234.5", "9,999.99", " 1,234.50"},
        {"1234.5", "9,999", " 1,235"},
        {"-1234.5", "L9G999D99", "        -DM1.234,50"},
        {"-1234.5", "FML9G999D99", "-DM1.234,5"},
        {"1234.5", "FMC9G999D90", "DEM1.234,50"},
        {"1234.5", "FM9G999D00L", "1.234,50DM"},
        {"1234.5", "FM9G999L99", "1.234DM5"},
        {"1234.5", "FM9G999C99S", "1.234DEM5+"},
        {"1234.5", "9.99EEEE", "  1.23E+03"},
        {"1234.5", "9D99EEEE", "  1,23E+03"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(print(lit(c.value), c.model, &german()), c.text)
            << c.value << " with " << c.model;
}

TEST(FormatRead, PrinterOutputAndRefusals) {
    // The reader is strict about layout. A missing or misplaced separator, a missing S sign, fewer
    // digits than the zeros demand (" 000" for "0999") or more than the model holds (" 5000" for
    // "9V99") are refused. Blank text reads as zero, and V is undone, so " 500" through "9V99"
    // gives 5. A null handle is refused here, though the printer takes it as the default.
    struct Case {
        const char *text, *model;
        const LangId *h;
        const char *value; // null: refused
    } cases[] = {
        {" 1,234.50", "9,999.99", &american(), "1234.5"},
        {"1,234.5", "FM9,999.99", &american(), "1234.5"},
        {"1234.5", "FM9,999.99", &american(), nullptr},
        {"12,34.5", "FM9,999.99", &american(), nullptr},
        {"  5-", "999MI", &american(), "-5"},
        {"  5 ", "999MI", &american(), "5"},
        {"  <5>", "999PR", &american(), "-5"},
        {"   5 ", "999PR", &american(), "5"},
        {"  <5", "999PR", &american(), nullptr},
        {"  +5", "S999", &american(), "5"},
        {"  5", "S999", &american(), nullptr},
        {"  5-", "999S", &american(), "-5"},
        {" 0000", "0999", &american(), "0"},
        {" 000", "0999", &american(), nullptr},
        {"     ", "9999", &american(), "0"},
        {"     ", "B9.99", &american(), "0"},
        {"", "FMB9.99", &american(), "0"},
        {"  .00", "9.99", &american(), "0"},
        {"  1.23E+03", "9.99EEEE", &american(), "1230"},
        {" 1.00E-130", "9.99EEEE", &american(), "1e-130"},
        {"1.5e7", "9.99EEEE", &american(), "15000000"},
        {"1.5e", "9.99EEEE", &american(), nullptr},
        {"E5", "9.99EEEE", &american(), nullptr},
        {"   .05", "99.99", &american(), "0.05"},
        {" 500", "9V99", &american(), "5"},
        {"  05", "9V99", &american(), "0.05"},
        {" 5000", "9V99", &american(), nullptr},
        {" $1,234", "$9,999", &american(), "1234"},
        {"1,234", "9,999", &american(), "1234"},
        {"1.234", "9G999", &german(), "1234"},
        {"1,234", "9,999", &german(), "1234"},
        {"1,234", "9G999", &german(), nullptr},
        {" 1.234,50", "9G999D99", &german(), "1234.5"},
        {" 1.234.50", "9G999D99", &german(), nullptr},
        {"        -DM1.234,50", "L9G999D99", &german(), "-1234.5"},
        {"-DM1.234,50", "FML9G999D99", &german(), "-1234.5"},
        {"1.234DEM50+", "FM9G999C99S", &german(), "1234.5"},
        {"1.234DM50", "FM9G999L99", &german(), "1234.5"},
        {"1.234,5", "FM9G999D9", &german(), "1234.5"},
        {"1.234,567", "FM9G999D99", &german(), nullptr},
        {"1.234,5", "FM9G999D90", &german(), nullptr},
        {"12345", "9999", &american(), nullptr},
        {"5x", "9999", &american(), nullptr},
        {"5", "9999", nullptr, nullptr},
        {"5", "RN", &american(), nullptr},
        {"01/01/00", "DATE", &american(), nullptr},
        {"5", "9G9,9", &american(), nullptr},
    };
    for (const Case &c : cases) {
        const Read r = read(c.text, c.model, c.h);
        if (!c.value) {
            EXPECT_FALSE(r.ok) << '"' << c.text << "\" with " << c.model;
            // A refusal must consume nothing, even where the start of the text would have matched,
            // as in "5x".
            EXPECT_EQ(r.consumed, 0u);
            continue;
        }
        EXPECT_TRUE(r.ok) << '"' << c.text << "\" with " << c.model;
        // Compared as number bytes, so 1.23E+03 has to produce exactly the encoding that the
        // literal 1230 does.
        EXPECT_EQ(r.value.h(), lit(c.value).h()) << '"' << c.text << "\" with " << c.model;
        // Leading and trailing blanks count as consumed, so the whole text has to be used up.
        EXPECT_EQ(r.consumed, std::strlen(c.text));
    }
}

// A random valid model from the grammar's pieces.
std::string random_model(std::mt19937 &rng) {
    // Gives 0 to n - 1, and n must be positive. The plain remainder, unlike the library
    // distributions, yields the same sequence for a seed on any standard library.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::string m;
    const bool eeee = pick(5) == 0;
    int lead = pick(6); // 0 none, 1 S, 2 $, 3 C, 4 L, 5 B
    // The compiler refuses $ and B together with EEEE, so only a leading S is kept there.
    if (eeee && lead > 1) lead = 0;
    if (pick(2)) m += "FM";
    if (lead == 1) m += "S";
    if (lead == 2 && !eeee) m += "$";
    if (lead == 3) m += "C";
    if (lead == 4) m += "L";
    if (lead == 5) m += "B";
    const int point = pick(6); // 0 none, 1 ".", 2 "D", 3 "V", 4 currency, 5 "."
    // The compiler refuses a mix of local and literal marks, such as "9G9.9" or "9,9D9". D
    // therefore forces G and a period forces the comma, while with V, a currency or no point
    // either kind may be used.
    const bool local = point == 2 || (point != 1 && point != 5 && pick(2));
    // At least one integer digit, since a model like ".99EEEE" is refused.
    const int ints = 1 + pick(12);
    for (int k = 0; k < ints; ++k) {
        m += pick(4) ? '9' : '0';
        if (k + 1 < ints && pick(4) == 0) m += local ? 'G' : ',';
    }
    const bool cur = lead == 3 || lead == 4;
    if (point == 1 || point == 5) m += '.';
    if (point == 2) m += 'D';
    if (point == 3) m += 'V';
    // Skipped when the model already has a currency or $, or ends in EEEE. The model then has no
    // decimal mark at all, which the next step has to notice.
    if (point == 4 && !cur && !eeee && lead != 2) m += pick(2) ? "C" : "L";
    // For choice 4 the last character tells whether the currency was really appended. If it was
    // not, digits added here would only lengthen the integer part.
    const int fracs = point && (point != 4 || m.back() == 'C' || m.back() == 'L') ? pick(6) : 0;
    for (int k = 0; k < fracs; ++k) m += pick(3) ? '9' : '0';
    if (eeee) m += pick(2) ? "EEEE" : "eeee";
    const int trail = pick(6); // 0 none, 1 MI, 2 PR, 3 S, 4 currency, 5 currency and S
    // Only one currency is allowed, and one may already stand at the front or as the decimal mark;
    // the search finds the latter, as in "99L99".
    if ((trail == 4 || trail == 5) && !cur && !eeee && lead != 2 &&
        m.find_first_of("CL") == std::string::npos)
        m += pick(2) ? "C" : "L";
    // A leading S rules out MI, PR and a second S, because the compiler accepts only one kind of
    // sign mark.
    if (trail == 1 && lead != 1) m += "MI";
    if (trail == 2 && lead != 1) m += "PR";
    if ((trail == 3 || trail == 5) && lead != 1) m += "S";
    return m;
}

// A random value of up to 40 digits around the model's digit positions.
std::string random_value(std::mt19937 &rng, const NumFormat &f) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    if (pick(12) == 0) return "0";
    std::string digits;
    const int n = 1 + pick(40);
    for (int k = 0; k < n; ++k) digits += static_cast<char>('0' + pick(10));
    // The value is 0.ddd times ten to this power. For "9.99" the power runs from -4 to 1: at 1 the
    // first digit fills the only integer place, and at -4 the digits lie below the last fraction
    // place and round away to zero.
    const int scale = (f.flags & NF_EEEE)
                          ? pick(260) - 130
                          : pick(f.int_digits + f.frac_digits + 3) - f.frac_digits - 2;
    return (pick(2) ? "-" : "") + std::string("0.") + digits + "e" + std::to_string(scale);
}

TEST(FormatRead, ReadsBackWhatThePrinterWrites) {
    // A fixed seed, so a failing round comes back on the next run.
    std::mt19937 rng(20261224);
    int checked = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::string m = random_model(rng);
        const NumFormat f = model(m);
        ASSERT_TRUE(f.flags & NF_VALID) << m;
        const std::string value = random_value(rng, f);
        const N x = lit(value);
        // Both handles are real ones, since the reader refuses a null handle.
        const LangId &h = round % 2 ? german() : american();
        const std::string text = print(x, m, &h);
        // A field of '#' holds no value to read back. An empty text is no overflow: FM can print
        // zero as nothing, and that must still read as zero.
        if (!text.empty() && text.find_first_not_of('#') == std::string::npos) continue;
        // The value as the printer rounded it.
        uint8_t want[32];
        uint32_t wn = 0;
        int32_t overflow = 0;
        // EEEE keeps a number of significant digits, 1 + 2 for "9.99EEEE", while the other models
        // round at a fixed decimal place. Using the wrong routine would give a different expected
        // value.
        if (f.flags & NF_EEEE)
            lnmfpr(x.p(), x.len(), want, &wn, f.int_digits + f.frac_digits);
        else
            lnmsca(x.p(), x.len(), want, &wn, f.int_digits, f.frac_digits, &overflow);
        // A value that rounded to zero is put in the one-byte form 0x80, so the byte comparison
        // does not depend on how the rounding routine writes zero.
        if (lnmsgn(want, static_cast<int32_t>(wn)) == 0) wn = 1, want[0] = 0x80;
        const Read r = read(text, m, &h);
        ASSERT_TRUE(r.ok) << value << " with " << m << " printed \"" << text << '"';
        ASSERT_EQ(r.value.h(), hex(want, wn))
            << value << " with " << m << " printed \"" << text << '"';
        ASSERT_EQ(r.consumed, text.size());
        ++checked;
    }
    // Rounds that overflow are skipped, so without a minimum the test could pass having compared
    // next to nothing.
    EXPECT_GT(checked, 5000);
}

} // namespace
