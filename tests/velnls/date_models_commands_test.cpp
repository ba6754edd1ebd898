// velnls date print, compile, model, unit and maxsize: output formats,
// options, date errors and usage errors.
#include <gtest/gtest.h>

#include <string>

#include "velnls_run.hpp"

namespace {

using veltest::velnls;

// Passed to every run below, so month and day names are American unless a row gives --locale.
const std::string us = "NLS_LANG=AMERICAN_AMERICA.WE8ISO8859P1";

// With --room the output gains two fields before the text: its length and a flag. "07-MAR-1995"
// has 11 characters, so room 11 gives flag 0 and room 12, with one to spare, gives 1. The -- keeps
// the model -YYYY from being taken as an option. FM drops padding and leading zeros, so day 07
// prints as 7.
TEST(VelnlsDateModels, PrintsDates) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"date", "print", "DD-MON-YYYY HH24:MI:SS", "1995-03-07 15:04:09"},
         "07-MAR-1995 15:04:09\n"},
        {{"date", "print", "FMDay, DD Month YYYY", "1995-03-07"}, "Tuesday, 7 March 1995\n"},
        {{"date", "print", "--locale", "GERMAN_GERMANY.WE8ISO8859P1", "FMDay", "1995-03-07"},
         "Dienstag\n"},
        {{"date", "print", "--", "-YYYY", "2024-01-01"}, "-2024\n"},
        {{"date", "print", "SYYYY BC", "-44-03-15"}, "-0044 BC\n"},
        {{"date", "print", "--room", "11", "DD-MON-YYYY", "1995-03-07"}, "11\t0\t07-MAR-1995\n"},
        {{"date", "print", "--room", "12", "DD-MON-YYYY", "1995-03-07"}, "11\t1\t07-MAR-1995\n"},
    };
    for (const auto &c : cases) {
        const auto r = velnls(c.args, "", us);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[2];
    }
}

// The maxsize rows give the longest possible output: DD-MON-YYYY needs 2 + 1 + 3 + 1 + 4 = 11, and
// DAY needs 9 for "Wednesday". The model command prints a normalized form, in which the space
// after the quoted "day" moves inside the quotes.
TEST(VelnlsDateModels, CompilesAndMeasures) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"date", "compile", "DD-MON-YY"}, "16182B2D1F182B2D06180010\n"},
        {{"date", "compile", "--input", "FMDD"}, "16080000\n"},
        {{"date", "compile", "--", "-DD"}, "2B2D16180010\n"},
        {{"date", "model", "\"day\" FMDD"}, "\"day \"fmDD\n"},
        {{"date", "model", "DD-Mon-YYYY HH24:MI:SS"}, "DD-Mon-YYYY HH24:MI:SS\n"},
        {{"date", "unit", "DDD"}, "23\n"},
        {{"date", "maxsize", "DD-MON-YYYY"}, "11\n"},
        {{"date", "maxsize", "DAY"}, "9\n"},
    };
    for (const auto &c : cases) {
        const auto r = velnls(c.args, "", us);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[2];
    }
}

// An empty err means that the message text is not compared, only its prefix. Room 10 is one short
// of the 11 characters the date needs, which is a date error, whereas a room of 256 or a model of
// 256 characters is refused as usage with status 2.
TEST(VelnlsDateModels, Errors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"date", "compile", "--input", "Q"}, 1, "velnls: date error 1820\n"},
        {{"date", "compile", "--room", "5", "DD-MM"}, 1, "velnls: date error 1801\n"},
        {{"date", "unit", "SS"}, 1, "velnls: date error 1899\n"},
        {{"date", "unit", "DD-MM"}, 1, "velnls: date error 1898\n"},
        {{"date", "print", "--room", "10", "DD-MON-YYYY", "1995-03-07"},
         1,
         "velnls: date error 1801\n"},
        {{"date", "print", "MONTHTH", "1995-03-07"}, 1, "velnls: date error 1821\n"},
        {{"date", "compile", std::string(256, 'D')}, 2, ""},
        {{"date", "print", "DD", "1995/03/07"}, 2, ""},
        {{"date", "print", "DD"}, 2, ""},
        {{"date", "compile", "--room", "256", "DD"}, 2, ""},
        {{"date", "print", "--bogus", "DD", "1995-03-07"}, 2, ""},
    };
    for (const auto &c : cases) {
        const auto r = velnls(c.args, "", us);
        EXPECT_EQ(r.status, c.status) << c.args[2];
        if (!c.err.empty()) EXPECT_EQ(r.err, c.err) << c.args[2];
        // Usage messages may change their wording, but they must still start with the program
        // name.
        if (c.status == 2) EXPECT_EQ(r.err.rfind("velnls: ", 0), 0u) << r.err;
    }
}

// The locale names are searched for from the section heading onwards, so a mention earlier in the
// demo does not count.
TEST(VelnlsDateModels, DemoSection) {
    const auto r = velnls({"demo"}, "", us);
    EXPECT_EQ(r.status, 0);
    const size_t at = r.out.find("== dates (velnls date print)");
    ASSERT_NE(at, std::string::npos);
    for (const char *locale : {"AMERICAN_AMERICA", "GERMAN_GERMANY", "FRENCH_FRANCE"})
        EXPECT_NE(r.out.find(locale, at), std::string::npos) << locale;
}

} // namespace
