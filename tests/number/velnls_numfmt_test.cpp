// velnls num format, num model, num parse and printf, run through the built tool.
#include <gtest/gtest.h>

#include "velnls_run.hpp"

namespace {

using veltest::velnls;

// Under this locale D prints a comma and G a point, the reverse of the American setting used for
// the other rows.
const char *const german = "GERMAN_GERMANY.WE8ISO8859P1";

TEST(VelnlsNumFormat, PrintsBetweenBarsWithTheLength) {
    struct Case {
        std::vector<std::string> args;
        // The text stands between bars so that leading blanks show, followed by its length.
        // "9,999.99" has eight characters but prints nine, since a place is kept for the sign.
        const char *out;
    } cases[] = {
        {{"num", "format", "9,999.99", "1234.5"}, "| 1,234.50|\t9\n"},
        {{"num", "format", "--locale", german, "L9G999D99", "-1234.5"},
         "|        -DM1.234,50|\t19\n"},
        {{"num", "format", "--null-handle", "FMB9.99", "0"}, "||\t0\n"},
        {{"num", "format", "999", "xC20D23"}, "|####|\t4\n"},
        {{"num", "format", "--", "999MI", "-5"}, "|  5-|\t4\n"},
        {{"num", "format", "9G9,9", "5"}, "|##########|\t10\n"},
        {{"num", "format", "EDATE", "2299161"}, "|15/10/82|\t8\n"},
        {{"num", "format", "DATE", "0"}, "|########|\t8\n"},
        {{"num", "format", "rn", "1994"}, "|        mcmxciv|\t15\n"},
    };
    for (const Case &c : cases) {
        const veltest::Run r = velnls(c.args, "", "NLS_LANG=AMERICAN_AMERICA.WE8ISO8859P1");
        // A number that does not fit its model, or a model that is invalid, prints as hashes and
        // still exits with 0. Status 2 is left for bad arguments, as checked after the loop.
        EXPECT_EQ(r.status, 0) << c.args[2] << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[2];
    }
    EXPECT_EQ(velnls({"num", "format", "999"}).status, 2);
    EXPECT_EQ(velnls({"num", "format", "999", "abc"}).status, 2);
    EXPECT_EQ(velnls({"num", "format", "--bogus", "999", "1"}).status, 2);
}

TEST(VelnlsNumModel, ListsTheCompiledForm) {
    // G and a literal comma cannot be mixed. The compiled form then has status 1, width 10 and its
    // other fields cleared, in line with the ten hashes that 9G9,9 prints above.
    const veltest::Run r = velnls({"num", "model", "FM9G999,9"});
    EXPECT_EQ(r.out, "status\t1\nwidth\t10\nflags\t0x00000000\nint_digits\t0\nfrac_digits\t0\n"
                     "min_int_digits\t0\nmin_frac_digits\t0\ngroups\tnone\n");
    // Width 9 is the eight characters of the model plus the sign. The 0 in the units place makes
    // one integer digit the minimum.
    const veltest::Run g = velnls({"num", "model", "9G990D00"});
    EXPECT_EQ(g.out, "status\t0\nwidth\t9\nflags\t0x00040080\nint_digits\t4\nfrac_digits\t2\n"
                     "min_int_digits\t1\nmin_frac_digits\t2\ngroups\t129\n");
}

TEST(VelnlsNumParse, ReadsWhatFormatPrints) {
    struct Case {
        std::vector<std::string> args;
        // Number bytes, value and characters consumed. In the first row 12, 34 and 50 are stored
        // plus one as 0D 23 33. A literal comma in the model matches a comma even under the German
        // locale.
        const char *out;
    } cases[] = {
        {{"num", "parse", "--locale", german, "9G999D99", " 1.234,50"}, "C2 0D 23 33\t1234.5\t9\n"},
        {{"num", "parse", "--locale", german, "9,999", "1,234"}, "C2 0D 23\t1234\t5\n"},
        {{"num", "parse", "999PR", "  <5>"}, "3E 60 66\t-5\t5\n"},
        {{"num", "parse", "--", "FM999", "-5"}, "3E 60 66\t-5\t2\n"},
        {{"num", "parse", "FMB9.99", ""}, "80\t0\t0\n"},
        {{"num", "parse", "999", "1x"}, "FAIL\n"},
        {{"num", "parse", "--null-handle", "999", "1"}, "FAIL\n"},
    };
    for (const Case &c : cases) {
        const veltest::Run r = velnls(c.args, "", "NLS_LANG=AMERICAN_AMERICA.WE8ISO8859P1");
        // Text that does not match its model prints FAIL but still exits with 0, so only the
        // output tells the two apart.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
    }
}

TEST(VelnlsPrintf, TypedArgumentsAndRoom) {
    struct Case {
        std::vector<std::string> args;
        const char *out;
    } cases[] = {
        {{"printf", "%5d|%-5d|%05d", "int:-42", "int:-42", "int:-42"}, "  -42|-42  |-0042"},
        {{"printf", "%x %#X %u", "uint:255", "uint:255", "int:-1"}, "ff 0XFF 4294967295"},
        {{"printf", "%d %d %d", "sxbyte:255", "sbyte:255", "byte:255"}, "4294967295 -1 255"},
        {{"printf", "%(2)s %(1)s", "str:a", "str:b"}, "b a"},
        {{"printf", "--locale", german, "%.2f %e", "double:3.14159", "float:0.5"},
         "3,14 5,000000e-01"},
        {{"printf", "%.3f", "num:x C1 04 0F 10"}, ""},
        {{"printf", "%.3f|%s", "num:3.1415", "char:z"}, "3.142|z"},
        {{"printf", "%.2m|%s|%s", "bytes:0aff", "bstr:3:abcdef", "nstr:x"}, "0a ff|abc|"},
        {{"printf", "%d%%"}, "%"},
    };
    for (const Case &c : cases) {
        const veltest::Run r = velnls(c.args, "", "NLS_LANG=AMERICAN_AMERICA.WE8ISO8859P1");
        // Picks out the row whose number bytes contain blanks, which must be refused. The format
        // is tested first because the "%d%%" row has no third element to look at.
        if (c.args[1] == "%.3f" && c.args[2].find(' ') != std::string::npos) {
            EXPECT_EQ(r.status, 2) << "bad number bytes";
            continue;
        }
        EXPECT_EQ(r.status, 0) << c.args[1] << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[1];
    }
    const veltest::Run room = velnls({"printf", "--room", "5", "hello world"});
    // The text is cut to the room given, and the length written goes to the error stream.
    EXPECT_EQ(room.out, "hello");
    EXPECT_EQ(room.err, "5\n");
    EXPECT_EQ(velnls({"printf", "%d", "long:1"}).status, 2);
    EXPECT_EQ(velnls({"printf", "%d", "int:x"}).status, 2);
    std::vector<std::string> many = {"printf", "%d"};
    // Thirty-one arguments are one too many. With one removed the call works, and the 29 that "%d"
    // does not use are ignored.
    for (int k = 0; k < 31; ++k) many.push_back("int:1");
    EXPECT_EQ(velnls(many).status, 1) << "31 arguments cannot be listed";
    many.pop_back();
    EXPECT_EQ(velnls(many).out, "1");
}

} // namespace
