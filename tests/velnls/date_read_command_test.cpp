// velnls date read, date depends and date dayname: output formats, options,
// the default date, errors, and the demo section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velnls_run.hpp"

namespace {

using veltest::velnls;

const std::string us = "NLS_LANG=AMERICAN_AMERICA.WE8ISO8859P1";

TEST(VelnlsDateRead, Outputs) {
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"date", "read", "--default", "1995-03-20", "--model", "DD-MON-YYYY HH24:MI:SS",
          "07-MAR-1995 10:11:12"},
         "1995-03-07 10:11:12\n"},
        {{"date", "read", "--default", "2024-05-05", "07-mar-95"}, "2095-03-07 00:00:00\n"},
        {{"date", "read", "--default", "1995-03-20", "--model", "", "07-mar-95"},
         "1995-03-07 00:00:00\n"},
        {{"date", "read", "--default", "1995-03-20", "--output-model", "Day DD Month YYYY",
          "Tuesday 07 March 1995"},
         "1995-03-07 00:00:00\n"},
        {{"date", "read", "--default", "1995-03-20 10:00:00", "--model", "HH24:MI", "10:30"},
         "1995-03-01 10:30:00\n"},
        {{"date", "read", "--default", "1995-03-20", "--model", "SYYYY", "--", "-44"},
         "-0044-03-01 00:00:00\n"},
        {{"date", "read", "--locale", "GERMAN_GERMANY.WE8ISO8859P1", "--default", "1995-03-20",
          "07.03.95"},
         "1995-03-07 00:00:00\n"},
    };
    for (const auto &c : cases) {
        const auto r = velnls(c.args, "", us);
        EXPECT_EQ(r.status, 0) << c.args.back() << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
    }
}

// Without --default the year and month come from the clock, so only the fixed tail can be
// compared. The output is 19 characters and a newline, and the first 7 are YYYY-MM. The size is
// asserted first because substr throws when its start lies beyond the end.
TEST(VelnlsDateRead, TodayIsTheDefault) {
    const auto r = velnls({"date", "read", "--model", "DD", "01"}, "", us);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.out.size(), 20u);
    EXPECT_EQ(r.out.substr(7), "-01 00:00:00\n");
}

// A default date of the right shape but with month 13 is a date error with status 1, while
// 1995-03, which lacks a day, is a usage error with status 2. Likewise day number 8 is out of
// range, but "seven" is not a number at all. The model of 214 dashes and DD stays under the 256
// characters refused as usage, yet still fails with a date error. --model and --output-model
// cannot be combined.
TEST(VelnlsDateRead, Errors) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"date", "read", "--model", "DD-MON-YYYY", "31-FEB-1995"}, 1, "date error 1839\n"},
        {{"date", "read", "--model", "Q", "1"}, 1, "date error 1820\n"},
        {{"date", "read", "--model", "DD", "--output-model", "DD", "1"}, 2, ""},
        {{"date", "read", "--default", "1995-13-01", "--model", "DD", "1"}, 1, "date error 1843\n"},
        {{"date", "read", "--default", "1995-03", "--model", "DD", "1"}, 2, ""},
        {{"date", "read"}, 2, ""},
        {{"date", "read", "--model", std::string(256, 'D'), "1"}, 2, ""},
        {{"date", "read", "--model", std::string(214, '-') + "DD", "1"}, 1, "date error 1800\n"},
        {{"date", "read", "--bogus", "1"}, 2, ""},
        {{"date", "depends", "--model", "DD-MON-YYYY", "--text", "07-MAR"}, 1, "date error 1840\n"},
        {{"date", "dayname", "--number", "8"}, 1, "date error 1846\n"},
        {{"date", "dayname", "--number", "seven"}, 2, ""},
        {{"date", "dayname"}, 2, ""},
    };
    for (const auto &c : cases) {
        const auto r = velnls(c.args, "", us);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        // Every message names the command: "velnls: date read: ...".
        if (!c.err.empty())
            EXPECT_EQ(r.err, "velnls: " + c.err) << c.args.back();
        EXPECT_EQ(r.err.rfind("velnls: ", 0), 0u) << r.err;
        // A failed command must leave standard output empty, so a caller never takes a partial
        // result for a date.
        EXPECT_EQ(r.out, "");
    }
}

// Prints 1 when the model leaves part of the date to be filled in from today, and 0 when the text
// settles it. RR lacks the century and DD-YYYY lacks the month, so both give 1, while J names a
// complete day. With no model the locale's default format is judged, and its two-digit year gives
// 1.
TEST(VelnlsDateDepends, Outputs) {
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"date", "depends", "--model", "DD-MON-YYYY"}, "0\n"},
        {{"date", "depends", "--model", "DD-MON-RR"}, "1\n"},
        {{"date", "depends", "--model", "DD-YYYY", "--text", "07-1995"}, "1\n"},
        {{"date", "depends", "--output-model", "J"}, "0\n"},
        {{"date", "depends"}, "1\n"},
    };
    for (const auto &c : cases) {
        const auto r = velnls(c.args, "", us);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

// The number follows the locale's week: Saturday is 7 in the American one, but samedi is 6 in the
// French one, which starts on Monday. Short names and capitals are accepted. Hex input after x
// must have no spaces.
TEST(VelnlsDateDayname, Outputs) {
    EXPECT_EQ(velnls({"date", "dayname", "Saturday"}, "", us).out, "7\n");
    EXPECT_EQ(velnls({"date", "dayname", "SUN"}, "", us).out, "1\n");
    EXPECT_EQ(velnls({"date", "dayname", "--number", "7"}, "", us).out, "7\n");
    EXPECT_EQ(velnls({"date", "dayname", "--number", "xC1 04"}, "", us).status, 2);
    EXPECT_EQ(velnls({"date", "dayname", "--number", "xC104"}, "", us).out, "3\n");
    EXPECT_EQ(
        velnls({"date", "dayname", "--locale", "FRENCH_FRANCE.WE8ISO8859P1", "samedi"}, "", us).out,
        "6\n");
}

TEST(VelnlsDateRead, DemoSection) {
    const auto r = velnls({"demo"}, "", us);
    EXPECT_EQ(r.status, 0);
    const auto at = r.out.find("== dates read back from three locales' default formats\n");
    ASSERT_NE(at, std::string::npos);
    // Cutting the output at the heading keeps earlier demo sections from satisfying the searches
    // below.
    const std::string section = r.out.substr(at);
    EXPECT_NE(section.find("DD-MON-YY  07-MAR-95  -> 1995-03-07 00:00:00\n"), std::string::npos)
        << section;
    EXPECT_NE(section.find("DD.MM.YY   07.03.95   -> 1995-03-07 00:00:00\n"), std::string::npos)
        << section;
    EXPECT_EQ(section.find("not read back"), std::string::npos) << section;
}

} // namespace
