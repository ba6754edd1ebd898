// velnls date calc, spell and strftime: outputs, usage errors and date errors.
#include <gtest/gtest.h>

#include "velnls_run.hpp"

namespace {

// One command line and what it must produce. Only the stream that status selects is compared, and
// it must match in full, including the final newline.
struct Case {
    std::vector<std::string> args;
    int status;
    const char *out; // standard output, or standard error when status is not 0
};

// Runs each row as its own velnls call and goes on after a failing row, since EXPECT does not end
// the test. The default env sets an American locale, so rows without --locale expect English names
// and a week that starts on Sunday. A caller that wants another NLS_LANG passes its own env.
void check(const std::vector<Case> &cases,
           const std::string &env = "NLS_LANG=AMERICAN_AMERICA.US7ASCII") {
    for (const Case &c : cases) {
        std::string line;
        // Joins the arguments so that a failure message shows which command line it belongs to.
        for (const std::string &a : c.args) line += a + " ";
        const veltest::Run r = veltest::velnls(c.args, "", env);
        // A wrong status also prints standard error, because that text usually says why the
        // command refused its input.
        EXPECT_EQ(r.status, c.status) << line << "\n" << r.err;
        EXPECT_EQ(c.status == 0 ? r.out : r.err, c.out) << line;
    }
}

// Day numbers run on without a gap where the calendar jumps: 2299160 is 1582-10-04 and 2299161 is
// 1582-10-15, so 1582-10-10 makes check return a nonzero value. Year 0 exists, so one day after
// -1-12-31 is 0000-01-01. Day 2445029 is a Sunday, which is 1 in the American week and 7 in the
// German one. The iso rows print the week first and then the year that owns it, so 1999-01-01
// gives 53 1998.
TEST(DateCalc, Functions) {
    // Months-between gives a whole 1 for two month ends, 03-31 and 02-28, but 1 + 1/31 for 03-15
    // and 02-14. Adding a month to 01-31 stops at 02-29 and keeps the time. Noon is 43200 seconds,
    // or 43200/86400 = 0.5 of a day, hence 2449719.5; from-day-number takes that decimal or the
    // same bytes in hex after an x. Rounding 10:30:00 to the hour goes up to 11:00:00.
    check({
        {{"date", "calc", "julian", "1582", "10", "15"}, 0, "2299161\n"},
        {{"date", "calc", "julian", "-4712", "1", "1"}, 0, "1\n"},
        {{"date", "calc", "calendar", "1721058"}, 0, "0 1 1\n"},
        {{"date", "calc", "calendar", "2299160"}, 0, "1582 10 4\n"},
        {{"date", "calc", "yearday", "1996", "60"}, 0, "2 29\n"},
        {{"date", "calc", "weekday", "2445029"}, 0, "1\n"},
        {{"date", "calc", "--locale", "GERMAN_GERMANY.WE8ISO8859P1", "weekday", "2445029"},
         0,
         "7\n"},
        {{"date", "calc", "add-months", "1996-01-31 10:20:30", "1"}, 0, "1996-02-29 10:20:30\n"},
        {{"date", "calc", "add-months", "1995-03-15", "-14"}, 0, "1994-01-15 00:00:00\n"},
        {{"date", "calc", "add", "1995-01-01", "0", "-1"}, 0, "1994-12-31 23:59:59\n"},
        {{"date", "calc", "add", "--", "-1-12-31 12:00:00", "1", "0"}, 0, "0000-01-01 12:00:00\n"},
        {{"date", "calc", "compare", "1995-01-01", "1995-01-01 00:00:01"}, 0, "-1\n"},
        {{"date", "calc", "months-between", "1995-03-31", "1995-02-28"}, 0, "C1 02\t1\n"},
        {{"date", "calc", "months-between", "1995-03-15", "1995-02-14"},
         0,
         "C1 02 04 17 3B 07 2E 11 0D 5B 21 1A 51 41 34 3E 1E 04 17 3B 07\t"
         "1.03225806451612903225806451612903225806\n"},
        {{"date", "calc", "next-day", "1995-06-17 13:05:00", "1"}, 0, "1995-06-18 13:05:00\n"},
        {{"date", "calc", "last-day", "1900-02-10"}, 0, "1900-02-28 00:00:00\n"},
        {{"date", "calc", "iso", "1999", "1", "1"}, 0, "53 1998\n"},
        {{"date", "calc", "iso", "2001", "12", "31"}, 0, "1 2002\n"},
        {{"date", "calc", "trunc", "1995-07-19 14:25:13", "18"}, 0, "1995-07-16 00:00:00\n"},
        {{"date", "calc", "round", "1995-02-16", "16"}, 0, "1995-04-01 00:00:00\n"},
        {{"date", "calc", "round", "1995-01-15 10:30:00", "25"}, 0, "1995-01-15 11:00:00\n"},
        {{"date", "calc", "external", "1995-06-17 13:05:00"}, 0, "77C306110E0601\n"},
        {{"date", "calc", "external", "-4712-01-01"}, 0, "35580101010101\n"},
        {{"date", "calc", "check", "0", "1582,10,10,0,0,0"}, 0, "4096\n"},
        {{"date", "calc", "check", "0", "1995,0,40,24,0,0"}, 0, "76\n"},
        {{"date", "calc", "check", "1", "3442448,86400"}, 0, "1025\n"},
        {{"date", "calc", "check", "2", "646401010101FF"}, 0, "9216\n"},
        {{"date", "calc", "check", "7", "x"}, 0, "32768\n"},
        {{"date", "calc", "zone", "PST"}, 0, "15\n"},
        {{"date", "calc", "to-julian", "1995-01-01 12:00:00"}, 0, "2449719 43200\n"},
        {{"date", "calc", "from-julian", "2449719", "43200"}, 0, "1995-01-01 12:00:00\n"},
        {{"date", "calc", "day-number", "1995-01-01 12:00:00"},
         0,
         "C4 03 2D 62 14 33\t2449719.5\n"},
        {{"date", "calc", "from-day-number", "2449719.5"}, 0, "1995-01-01 12:00:00\n"},
        {{"date", "calc", "from-day-number", "xC4032D621433"}, 0, "1995-01-01 12:00:00\n"},
    });
}

// Status 1 carries a numbered date error, while status 2 means the arguments could not be read or
// the function is unknown. Several rows sit just past a limit: day number 0 is below the first
// day, 1; 1995 has no day 366; and one month after 4712-12-01 leaves the last year. A zone name
// with a trailing space is not trimmed. A date may omit its time, but a time without seconds is
// refused.
TEST(DateCalc, Errors) {
    check({
        {{"date", "calc", "zone", "PST "}, 1, "velnls: date error 1857\n"},
        {{"date", "calc", "calendar", "0"}, 1, "velnls: date error 1854\n"},
        {{"date", "calc", "yearday", "1995", "366"}, 1, "velnls: date error 1848\n"},
        {{"date", "calc", "add-months", "4712-12-01", "1"},
         1,
         "velnls: date error 1841\n"},
        {{"date", "calc", "round", "4712-07-01", "10"}, 1, "velnls: date error 1841\n"},
        {{"date", "calc", "trunc", "1995-07-19", "11"}, 1, "velnls: date error 1421\n"},
        {{"date", "calc", "add-months", "1995-1-1x", "1"},
         2,
         "velnls: date calc: bad date '1995-1-1x' (write [-]YYYY-MM-DD HH:MI:SS)\n"},
        {{"date", "calc", "add-months", "1995-01-01 10:00", "1"},
         2,
         "velnls: date calc: bad date '1995-01-01 10:00' (write [-]YYYY-MM-DD HH:MI:SS)\n"},
        {{"date", "calc", "julian", "1995", "1"},
         2,
         "velnls: date calc: usage: velnls date calc julian Y M D\n"},
        {{"date", "calc", "nothing"},
         2,
         "velnls: date calc: unknown date calc function 'nothing' (try velnls date calc --help)\n"},
        {{"date", "calc", "--bogus", "julian"}, 2, "velnls: date calc: unknown option '--bogus'\n"},
        {{"date", "calc", "check", "2", "0102"},
         2,
         "velnls: date calc: bad seven-byte date '0102' (7 bytes in hex)\n"},
        {{"date", "calc", "julian", "x", "1", "1"}, 2, "velnls: date calc: bad year 'x'\n"},
    });
}

// A number that cannot be spelled is not a failure: the command prints NULL and exits with 0, as
// for -5 or 1000000000. The room counts the text alone, so "five" fits in 4 but not in 3. The four
// kinds of output exclude one another, though --room can go with --roman. A word in place of the
// number is a usage error with status 2.
TEST(Spell, Command) {
    check({
        {{"spell", "100000"}, 0, "one hundred thousand\n"},
        {{"spell", "--ordinal", "22"}, 0, "twenty-second\n"},
        {{"spell", "--ordinal", "0"}, 0, "zeroeth\n"},
        {{"spell", "--year", "1995"}, 0, "nineteen ninety-five\n"},
        {{"spell", "--suffix", "13"}, 0, "th\n"},
        {{"spell", "--suffix", "0"}, 0, "NULL\n"},
        {{"spell", "--roman", "1994"}, 0, "mcmxciv\n"},
        {{"spell", "--roman", "4000"}, 0, "NULL\t10\n"},
        {{"spell", "--roman", "--room", "3", "1994"}, 0, "NULL\t6\n"},
        {{"spell", "--room", "4", "5"}, 0, "five\n"},
        {{"spell", "--room", "3", "5"}, 0, "NULL\n"},
        {{"spell", "--", "-5"}, 0, "NULL\n"},
        {{"spell", "1000000000"}, 0, "NULL\n"},
        {{"spell", "--roman", "--year", "5"},
         2,
         "velnls: spell: takes one of --ordinal, --year, --suffix, --roman\n"},
        {{"spell", "five"}, 2, "velnls: spell: bad number 'five'\n"},
    });
}

// 1995-03-05 is a Sunday, so %w is 0, and %j is 31 + 28 + 5 = 064. Weeks for %U start on Sunday
// and 1995-01-01 was one, which puts this date in week 10. Names come out in lower case, and an
// unknown conversion prints a question mark with status 0. The German month is expected as one ISO
// 8859-1 byte, xE4, not as UTF-8.
TEST(Strftime, Command) {
    check({
        {{"strftime", "%d.%m.%Y %H:%M:%S", "1995-03-05 10:07:09"}, 0, "05.03.1995 10:07:09\n"},
        {{"strftime", "%a %A %b %B %j %U %w", "1995-03-05"}, 0, "sun sunday mar march 064 10 0\n"},
        {{"strftime", "%c", "1995-03-05 10:07:09"}, 0, "sun mar 03 10:07:09 1995\n"},
        {{"strftime", "--locale", "GERMAN_GERMANY.WE8ISO8859P1", "%A %d. %B", "1995-03-05"},
         0,
         "sonntag 05. m\xE4rz\n"},
        {{"strftime", "%q", "1995-03-05"}, 0, "?\n"},
        {{"strftime", "%d"},
         2,
         "velnls: strftime: usage: velnls strftime [--locale L] [--strict] FORMAT DATE\n"},
    });
    // NLS_LANG chooses the handle when --locale is not given.
    check({{{"strftime", "%A", "1995-03-05"}, 0, "sonntag\n"}},
          "NLS_LANG=GERMAN_GERMANY.WE8ISO8859P1");
}

} // namespace
