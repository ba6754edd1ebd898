// Text to date: the relaxed literal rules, the minus-sign rule, FX and FM,
// RR and the short years, defaults from the default date, every cross-check,
// names in other date languages and multibyte handles, bad input, and the
// output record left unchanged by every error.
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "date_support.hpp"
#include "velmnt23/number.h"

using namespace datetest;

namespace {

// Compiles a model for reading and trims the buffer to the length ldtsti reports. The length
// argument is one byte wide, so a model must stay within 255 bytes. A refused model leaves through
// the context's error handler, so callers that expect one wrap this call in error_of.
std::vector<uint8_t> compile_input(DateCtx &ctx, const std::string &model) {
    std::vector<uint8_t> out(255, 0);
    const uint32_t n =
        ldtsti(&ctx, model.data(), static_cast<uint8_t>(model.size()), out.data(), 255);
    out.resize(n);
    return out;
}

// What reading gave: the error code (0 for none) and the date.
struct Got {
    int32_t error = 0;
    DateRec date{};
};

// The marker record every failed read must leave as it was.
const DateRec untouched = rec(1111, 11, 11, 11, 11, 11);

// Compares the whole record byte by byte, any padding included, so a write to any part of a marker
// record shows, not just a changed date.
bool same(const DateRec &a, const DateRec &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Reads text (held in a buffer of exactly its length) by model.
Got read(const LangId &h, const std::string &model, const std::string &text,
         const DateRec &deflt = rec(1995, 3, 20), bool output_compiled = false) {
    // The context refers to the caller's handle, which has to outlive the read. Compilation stays
    // outside error_of, so Got.error holds a reading error and a refused model is not mistaken for
    // one.
    DateCtx ctx = context(&h);
    std::vector<uint8_t> compiled(255, 0);
    // Output compilation admits element pairs that input compilation refuses. This branch keeps
    // the full 255-byte buffer, while the other replaces it with the trimmed form.
    if (output_compiled)
        ldtsto(&ctx, model.data(), static_cast<uint8_t>(model.size()), compiled.data(), 255);
    else
        compiled = compile_input(ctx, model);
    // A vector, unlike a string, keeps no terminating zero after the text, so the reader has to
    // respect the length it is given.
    std::vector<char> buf(text.begin(), text.end());
    Got g;
    g.date = untouched;
    g.error = error_of([&] {
        ldtstd(&ctx, &g.date, &deflt, buf.data(), static_cast<uint32_t>(buf.size()),
               compiled.data());
    });
    // Because the check sits here, each error row in the tables below also verifies that the
    // output record was left alone.
    if (g.error) EXPECT_TRUE(same(g.date, untouched)) << model << " / " << text;
    return g;
}

// The year is printed signed and without padding, so 44 BC appears as -44-03-01 00:00:00 and the
// year 44 as 44-03-01 00:00:00. The expected strings in the tables follow this form.
std::string show(const DateRec &d) {
    char b[48];
    std::snprintf(b, sizeof b, "%d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    return b;
}

// One table row. The pointers own nothing, so the strings behind them must live until run_cases
// returns.
struct Case {
    const char *model, *text;
    const char *want; // the date, or empty when error is given
    int32_t error;
};

// Reads each row with the same default date. A mismatch is reported with its model and text, and
// the remaining rows still run.
void run_cases(const LangId &h, const std::vector<Case> &cases, const DateRec &deflt) {
    for (const Case &c : cases) {
        const Got g = read(h, c.model, c.text, deflt);
        EXPECT_EQ(g.error, c.error) << c.model << " / '" << c.text << "'";
        // The date is compared only when success was both expected and obtained. After a wrong
        // error code the marker date would only add a second, misleading failure.
        if (c.error == 0 && g.error == 0)
            EXPECT_EQ(show(g.date), c.want) << c.model << " / '" << c.text << "'";
    }
}

const LangId us = locale_handle("AMERICAN_AMERICA.WE8ISO8859P1");

} // namespace

// The default date carries day 20 and time 08:09:10 so that the rows show what is not taken from
// it: a missing year or month comes from the default, but a missing day becomes 1 and a missing
// time midnight. Thus HH24:MI with 10:30 gives 1995-03-01 10:30:00.
TEST(TextToDate, LiteralsAndDefaults) {
    // A literal steps over a character even when it differs. In 07-march-95 under DD-MON-YY, MON
    // takes mar, the dash passes the c, and YY meets h: 1858. Text left over gives 1830, text that
    // ends too soon 1840. The day number 060 of 1996 is 31 + 29, February 29, while 366 fails
    // because the default year 1995 has 365 days. The seconds 45296 are 12 * 3600 + 34 * 60 + 56.
    run_cases(us,
              {
                  {"HH24:MI", "10:30", "1995-03-01 10:30:00", 0},
                  {"DD-MON-YY", "07-MAR-95", "1995-03-07 00:00:00", 0},
                  {"DD-MON-YY", "07/MAR/95", "1995-03-07 00:00:00", 0},
                  {"DD-MON-YY", "07 MAR 95", "1995-03-07 00:00:00", 0},
                  {"DD-MON-YY", "07MAR95", "", 1843}, // the literal passes the M
                  {"DD-MON-YY", "  07 - mar - 95  ", "1995-03-07 00:00:00", 0},
                  {"DD-MON-YY", "07-march-95", "", 1858},
                  {"DD-MONTH-YY", "07-march-95", "1995-03-07 00:00:00", 0},
                  {"MON-YY", "MARCH-95", "", 1858},
                  {"DD-MON-YY", "07-MAR-95x", "", 1830},
                  {"DD-MON-YY", "07-MAR", "", 1840},
                  {"DD-MON-YY", "07-MAR-", "", 1840},
                  {"DD-MON-YY", "", "", 1840},
                  {"DD-MON-YY", "07-XYZ-95", "", 1843},
                  {"DD-MON-YYYY", "31-FEB-1995", "", 1839},
                  {"DD-MON-YYYY", "29-FEB-1996", "1996-02-29 00:00:00", 0},
                  {"DD-MON-YYYY", "29-FEB-1900", "", 1839},
                  {"DD-MON-YYYY", "15-OCT-1582", "1582-10-15 00:00:00", 0},
                  {"DD-MON-YYYY", "10-OCT-1582", "1582-10-15 00:00:00", 0},
                  {"DD-MON-YYYY", "32-OCT-1582", "", 1847},
                  {"DD \"of\" MONTH", "4 of july", "1995-07-04 00:00:00", 0},
                  {"YYYY", "1700", "1700-03-01 00:00:00", 0},
                  {"YYYY", "0", "", 1841},
                  {"MM/DD", "12/25", "1995-12-25 00:00:00", 0},
                  {"MM/DD", "13/25", "", 1843},
                  {"HH24:MI:SS", "24:00:00", "", 1850},
                  {"HH24:MI:SS", "23:60:00", "", 1851},
                  {"HH24:MI:SS", "23:59:60", "", 1852},
                  {"HH24:MI:SS", "23:5x", "", 1840}, // the literal passes the x
                  {"HH24:MI:SS", "23:5:x", "", 1858},
                  {"DD.MM.YYYY HH24:MI:SS", "31.12.4712 23:59:59", "4712-12-31 23:59:59", 0},
                  {"Y,YYY", "1,995", "1995-03-01 00:00:00", 0},
                  {"DDTH-MON", "07TH-MAR", "", 1843},
                  {"J", "2449784", "1995-03-07 00:00:00", 0},
                  {"J", "0", "", 1854},
                  {"SSSSS", "45296", "1995-03-01 12:34:56", 0},
                  {"SSSSS", "86400", "", 1853},
                  {"DDD", "366", "", 1848},
                  {"DDD YYYY", "060 1996", "1996-02-29 00:00:00", 0},
                  {"DDD", "0", "", 1848},
                  {"RM", "vii", "1995-07-01 00:00:00", 0},
                  {"RM YYYY", "XII 1995", "1995-12-01 00:00:00", 0},
                  {"RM", "q", "", 1843},
              },
              rec(1995, 3, 20, 8, 9, 10));
}

// RR picks the century from the last two digits of the default year. Up to and including 50, a
// typed 50 to 99 goes to the previous century: 2050 with 50 gives 1950. From 51 on, a typed 00 to
// 49 goes to the next: 2051 with 49 gives 2149. Otherwise the default century stays. YY, Y and YYY
// simply replace the last digits of the default year.
TEST(TextToDate, ShortYearsAndRr) {
    // In the rows with two year elements the later one wins, and RR still works from the default
    // year: 1901 05 gives 2005, not 1905.
    struct {
        int default_year;
        const char *model, *text;
        int year;
    } cases[] = {
        {1995, "YY", "05", 1905},           {1995, "RR", "05", 2005},
        {1995, "RR", "96", 1996},           {2010, "RR", "96", 1996},
        {2010, "RR", "05", 2005},           {2050, "RR", "50", 1950},
        {2050, "RR", "49", 2049},           {2051, "RR", "49", 2149},
        {2051, "RR", "51", 2051},           {1995, "Y", "7", 1997},
        {1995, "YYY", "123", 1123},         {1999, "RR", "00", 2000},
        {2000, "RR", "99", 1999},           {1995, "YYYY", "95", 95},
        {1995, "SYYYY", "-44", -44},        {1995, "YYYY RR", "1901 05", 2005},
        {1995, "RR YYYY", "05 1901", 1901},
    };
    for (const auto &c : cases) {
        // June 15 makes the origin of the other fields visible: month 6 must come from the
        // default, while day 15 must not.
        const Got g = read(us, c.model, c.text, rec(c.default_year, 6, 15));
        EXPECT_EQ(g.error, 0) << c.model << " " << c.text;
        EXPECT_EQ(g.date.year, c.year) << c.default_year << " " << c.model << " " << c.text;
        EXPECT_EQ(g.date.month, 6) << c.model;
        EXPECT_EQ(g.date.day, 1) << c.model;
    }
    // A short year that takes the default century past the last year.
    EXPECT_EQ(read(us, "YY", "99", rec(4712, 1, 1)).error, 1841);
    // There is no RRRR: it is RR twice.
    DateCtx ctx = context(&us);
    // The repeated element is refused at compile time, so no text is involved and compile_input is
    // called directly.
    EXPECT_EQ(error_of([&] { (void)compile_input(ctx, "RRRR"); }), 1810);
    // 13 after a default of 4699 moves to the next century and gives 4713, one past the last
    // accepted year, 4712.
    EXPECT_EQ(read(us, "RR", "13", rec(4699, 1, 1)).error, 1841);
}

// A single minus where the model has a dash is taken by the literal, so 01-01-500 gives year 500.
// Only a second one, or one after a different literal such as the blank, is left to be the sign:
// 01-01--500 gives -500. Year 0 and years before -4712 are refused with 1841.
TEST(TextToDate, MinusSignRule) {
    run_cases(us,
              {
                  {"DD-MM-SYYYY", "01-01--500", "-500-01-01 00:00:00", 0},
                  {"DD-MM-SYYYY", "01-01-500", "500-01-01 00:00:00", 0},
                  {"DD-MM SYYYY", "01-01 -500", "-500-01-01 00:00:00", 0},
                  {"DD-MM--SYYYY", "01-01-500", "", 1861},
                  {"DD-MM-SYYYY", "01-01-+500", "500-01-01 00:00:00", 0},
                  {"DD-MM-YYYY", "01-01--500", "", 1841}, // a sign, then out of range
                  {"DD-MM-SYYYY", "01-01-0", "", 1841},
                  {"DD-MM-SYYYY", "01-01--4713", "", 1841},
              },
              rec(1995, 3, 20));
}

// FX demands the full digit count (1862 otherwise) and the same punctuation (1861 otherwise), and
// tolerates no surrounding blanks. Letter case stays free, in literals as in names. FM lifts the
// digit count, and a second FX turns exact mode off again, which is why 1 followed by a blank
// passes for MM in the FXDD-FXMM row.
TEST(TextToDate, ExactMode) {
    run_cases(us,
              {
                  {"FXDD-MM-YYYY", "01-01-1995", "1995-01-01 00:00:00", 0},
                  {"FXDD-MM-YYYY", "1-01-1995", "", 1862},
                  {"FXDD-MM-YYYY", "01/01/1995", "", 1861},
                  {"FXFMDD-MM-YYYY", "1-01-1995", "1995-01-01 00:00:00", 0},
                  {"FXDD-MM-YYYY", "01-01-1995 ", "", 1830},
                  {"FXDD-MM-YYYY", " 01-01-1995", "", 1862},
                  {"FXDD \"of\" MONTH", "04 OF july", "1995-07-04 00:00:00", 0},
                  {"FXDD-FXMM-YYYY", "01-1 -1995", "1995-01-01 00:00:00", 0},
                  {"FXDD-MON-YYYY", "01-mar-1995", "1995-03-01 00:00:00", 0},
              },
              rec(1995, 3, 20));
}

// The text decides, not the variant written in the model: under PM, 01:15 am stays 1 o'clock. Hour
// 12 becomes 0 with AM and stays 12 with PM. Dotted models need dotted text. An era negates the
// year that was read, but with no year in the model it leaves the default year as it is.
TEST(TextToDate, MeridianAndEra) {
    run_cases(us,
              {
                  {"HH:MI AM", "12:00 AM", "1995-03-01 00:00:00", 0},
                  {"HH:MI AM", "12:00 PM", "1995-03-01 12:00:00", 0},
                  {"HH:MI PM", "01:15 pm", "1995-03-01 13:15:00", 0},
                  {"HH:MI PM", "01:15 am", "1995-03-01 01:15:00", 0},
                  {"HH:MI A.M.", "11:00 p.m.", "1995-03-01 23:00:00", 0},
                  {"HH:MI A.M.", "11:00 A.M.", "1995-03-01 11:00:00", 0},
                  {"HH:MI A.M.", "11:00 AM", "", 1855},
                  {"HH:MI AM", "11:00 xm", "", 1855},
                  {"HH", "13", "", 1849},
                  {"HH", "0", "", 1849},
                  {"YYYY AD", "0044 bc", "-44-03-01 00:00:00", 0},
                  {"YYYY B.C.", "0044 a.d.", "44-03-01 00:00:00", 0},
                  {"YYYY B.C.", "0044 b.c.", "-44-03-01 00:00:00", 0},
                  {"AD", "bc", "1995-03-01 00:00:00", 0},
                  {"YYYY AD", "0044 xx", "", 1856},
              },
              rec(1995, 3, 20));
}

// Redundant elements must agree, and the code names the part that differs: 1831 year, 1833 month,
// 1834 day, 1835 weekday, 1836 hour, 1837 minute, 1838 second. Day 066 of 1995 is 31 + 28 + 7,
// March 7. With 12:34 AM the hour is 0 while 45296 seconds give hour 12, hence 1836. An era beside
// a Julian day changes nothing.
TEST(TextToDate, CrossChecks) {
    run_cases(us,
              {
                  {"J DD MON YYYY", "2449784 07 MAR 1995", "1995-03-07 00:00:00", 0},
                  {"J DD MON YYYY", "2449784 08 MAR 1995", "", 1834},
                  {"J DD MON YYYY", "2449784 07 APR 1995", "", 1833},
                  {"J DD MON YYYY", "2449784 07 MAR 1996", "", 1831},
                  {"J AD", "2449784 BC", "1995-03-07 00:00:00", 0},
                  {"DDD MM DD YYYY", "066 03 07 1995", "1995-03-07 00:00:00", 0},
                  {"DDD MM DD YYYY", "066 04 07 1995", "", 1833},
                  {"DDD MM DD YYYY", "066 03 08 1995", "", 1834},
                  {"DAY DD-MON-YYYY", "TUESDAY 07-MAR-1995", "1995-03-07 00:00:00", 0},
                  {"DY DD-MON-YYYY", "tue 07-MAR-1995", "1995-03-07 00:00:00", 0},
                  {"DY DD-MON-YYYY", "wed 07-MAR-1995", "", 1835},
                  {"D DD-MON-YYYY", "3 07-MAR-1995", "1995-03-07 00:00:00", 0},
                  {"D DD-MON-YYYY", "8 07-MAR-1995", "", 1846},
                  {"SSSSS HH24:MI:SS", "45296 12:34:56", "1995-03-01 12:34:56", 0},
                  {"SSSSS HH24", "45296 11", "", 1836},
                  {"SSSSS MI", "45296 35", "", 1837},
                  {"SSSSS SS", "45296 55", "", 1838},
                  {"SSSSS HH:MI PM", "45296 12:34 PM", "1995-03-01 12:34:56", 0},
                  {"SSSSS HH:MI AM", "45296 12:34 AM", "", 1836},
              },
              rec(1995, 3, 20));
}

TEST(TextToDate, CrossChecksOnlyAFormatForOutputCanCarry) {
    // The input compiler refuses these pairs; a format compiled for output
    // holds them, and reading checks them against each other.
    DateCtx ctx = context(&us);
    // This loop establishes that input compilation refuses such pairs, each with its own code.
    // Without it the second table would not show why the output compiler is needed.
    for (const auto &m : {std::pair<const char *, int32_t>{"DDD J", 1811},
                          {"SYYYY BC", 1819},
                          {"HH24 AM", 1818},
                          {"HH HH24", 1813}}) {
        const std::string model = m.first;
        EXPECT_EQ(error_of([&] { (void)compile_input(ctx, model); }), m.second) << model;
    }
    // A minus sign and BC do not cancel: -44 BC and 44 BC both give -44, and AD does not undo a
    // minus. The 24-hour value must lie in the half of the day that the meridian names, so 00 PM
    // and 13 AM give 1855.
    const struct {
        const char *model, *text;
        int32_t error;
        const char *want;
    } cases[] = {
        {"J DDD", "2449784 066", 0, "1995-03-07 00:00:00"},
        {"J DDD", "2449784 067", 1832, ""},
        {"SYYYY BC", "-44 BC", 0, "-44-03-01 00:00:00"},
        {"SYYYY BC", "44 BC", 0, "-44-03-01 00:00:00"},
        {"SYYYY AD", "-44 AD", 0, "-44-03-01 00:00:00"},
        {"HH24 PM", "13 PM", 0, "1995-03-01 13:00:00"},
        {"HH24 PM", "00 PM", 1855, ""},
        {"HH24 AM", "13 AM", 1855, ""},
        {"HH24 AM", "11 AM", 0, "1995-03-01 11:00:00"},
    };
    for (const auto &c : cases) {
        // The final true selects ldtsto. With the default, these models would be refused before
        // any text was read.
        const Got g = read(us, c.model, c.text, rec(1995, 3, 20), true);
        EXPECT_EQ(g.error, c.error) << c.model << " / " << c.text;
        if (!c.error) EXPECT_EQ(show(g.date), c.want) << c.model << " / " << c.text;
    }
}

TEST(TextToDate, OutputCompiledAndDefaultFormat) {
    // A format compiled for output is read too; a null format is the
    // context's default format (DD-MON-YY for America).
    Got g = read(us, "DD Month YYYY", "7 March 1995", rec(2000, 1, 1), true);
    EXPECT_EQ(g.error, 0);
    EXPECT_EQ(show(g.date), "1995-03-07 00:00:00");

    // Unlike the other contexts here, this one is set up by ldtini, because the calls below pass a
    // null format and need the default format it provides.
    DateCtx ctx{};
    ldtini(&ctx, &us, throw_on_error, nullptr);
    DateRec out = untouched;
    const DateRec deflt = rec(2024, 5, 5);
    EXPECT_EQ(error_of([&] { ldtstd(&ctx, &out, &deflt, "07-mar-95", 9, nullptr); }), 0);
    EXPECT_EQ(show(out), "2095-03-07 00:00:00"); // YY: the default date's century
    // The successful read above overwrote the record, so the marker has to be restored before the
    // failing one.
    out = untouched;
    EXPECT_EQ(error_of([&] { ldtstd(&ctx, &out, &deflt, "07-mar-95 10", 12, nullptr); }), 1830);
    EXPECT_TRUE(same(out, untouched));
}

TEST(TextToDate, OtherDateLanguagesAndCharsets) {
    // The German rows show that names come from the handle's date language: MARCH is refused with
    // 1843, and the byte C4 is the A umlaut of the ISO 8859-1 spelling.
    const LangId de = locale_handle("GERMAN_GERMANY.WE8ISO8859P1");
    run_cases(de,
              {
                  {"DD. MONTH YYYY", "7. M\xC4RZ 1995", "1995-03-07 00:00:00", 0},
                  {"DD. MON YYYY", "7. dez 1995", "1995-12-07 00:00:00", 0},
                  {"DD. MONTH YYYY", "7. MARCH 1995", "", 1843},
                  {"DAY DD.MM.YYYY", "DIENSTAG 07.03.1995", "1995-03-07 00:00:00", 0},
              },
              rec(1995, 3, 20));
    // A.M. in a date language other than American reads its AM and PM texts.
    char pm[32];
    // The text is fetched from the language data rather than written out, so the test holds
    // whatever that data contains.
    lihlinfo(&de, 41, pm, sizeof pm);
    const Got g = read(de, "HH:MI A.M.", std::string("03:00 ") + pm);
    EXPECT_EQ(g.error, 0) << pm;
    EXPECT_EQ(g.date.hour, 15);
    // The American spelling may be accepted only if it happens to equal the language's own text,
    // so the two conditions are compared with each other instead of with a fixed result.
    EXPECT_EQ(read(de, "HH:MI A.M.", "03:00 p.m.").error == 0, std::string(pm) == "p.m.");

    // Names in a multibyte handle, matched without regard to case.
    for (const char *name :
         {"JAPANESE_JAPAN.JA16SJIS", "JAPANESE_JAPAN.JA16EUC", "AMERICAN_AMERICA.JA16SJIS"}) {
        const LangId h = locale_handle(name);
        char month[64], day[64];
        // Items 16 and 2 supply the names of March and Tuesday in the handle's own charset. The
        // weekday must fit, since 7 March 1995 is a Tuesday and a mismatch would fail the
        // cross-check.
        lihlinfo(&h, 16, month, sizeof month);
        lihlinfo(&h, 2, day, sizeof day);
        const Got m = read(h, "DAY DD MONTH YYYY", std::string(day) + " 07 " + month + " 1995");
        EXPECT_EQ(m.error, 0) << name;
        EXPECT_EQ(show(m.date), "1995-03-07 00:00:00") << name;
    }
    // In the double-byte case below the literal is split in two because a hex escape takes every
    // hex digit that follows: unsplit, the 7 would become part of the escape.
    const LangId sjis = locale_handle("AMERICAN_AMERICA.JA16SJIS");
    EXPECT_EQ(show(read(sjis, "DD-MON-YYYY", "07-mAr-1995").date), "1995-03-07 00:00:00");
    // A double-byte character where a number stands is no number.
    EXPECT_EQ(read(sjis, "DD-MON-YYYY",
                   "\x82\x4F"
                   "7-MAR-1995")
                  .error,
              1858);

    // A shift-based host charset: EBCDIC digits and letters, names and a
    // double-byte literal in the model.
    const LangId dbcs = locale_handle("AMERICAN_AMERICA.JA16DBCS");
    char ebcdic_mar[16];
    lihlinfo(&dbcs, 28, ebcdic_mar, sizeof ebcdic_mar);
    // In EBCDIC F0 to F9 are the digits and 60 is the hyphen, so this spells 07-, the abbreviated
    // month name, then -95.
    const std::string text = std::string("\xF0\xF7\x60") + ebcdic_mar + "\x60\xF9\xF5";
    const Got d = read(dbcs, "DD-MON-YY", text);
    EXPECT_EQ(d.error, 0);
    EXPECT_EQ(show(d.date), "1995-03-07 00:00:00");
    const Got shifted =
        read(dbcs, "DD\"\x0E\x45\x41\x0F\"MON\"\x0E\x45\x42\x0F\"YY",
             std::string("\xF0\xF7\x0E\x45\x41\x0F") + ebcdic_mar + "\x0E\x45\x42\x0F\xF9\xF5");
    // Each quoted literal is a shift-out byte, one double-byte character and a shift-in byte,
    // repeated unchanged in the text. The reader must be back in single-byte state afterwards, or
    // MON and YY would not match.
    EXPECT_EQ(shifted.error, 0);
    EXPECT_EQ(show(shifted.date), "1995-03-07 00:00:00");
}

// The row of 300 blanks points into a temporary string. It lives until the end of the full
// expression, which is the whole run_cases call, so the pointer is still valid when the row is
// read.
TEST(TextToDate, BadInput) {
    // Texts that end early, inside a character, after 255 characters, or that
    // carry bytes no charset knows: the defined codes, never a read past the
    // text (the buffers are exact).
    run_cases(us,
              {
                  {"DD-MON-YYYY", "07-MA", "", 1843},
                  {"DD-MON-YYYY", "07-MAR-19", "19-03-07 00:00:00", 0},
                  {"DD-MON-YYYY", "0", "", 1847},
                  {"DD-MON-YYYY", "1", "", 1840},
                  {"DD-MON-YYYY", "\xFF\xFE", "", 1858},
                  {"DD-MON-YYYY", std::string(300, ' ').c_str(), "", 1847}, // no digit left: 0
              },
              rec(1995, 3, 20));
    // DD takes two digits and the other 300 are left over, hence 1830. The next line has as long a
    // tail, but trailing blanks are skipped.
    EXPECT_EQ(read(us, "DD", "07" + std::string(300, '0')).error, 1830);
    EXPECT_EQ(read(us, "DD-MON-YYYY", std::string("07-MAR-1995") + std::string(300, ' ')).error, 0);
    const LangId sjis = locale_handle("AMERICAN_AMERICA.JA16SJIS");
    // A lead byte with nothing after it does not continue the number: the year ends at 199 and the
    // stray byte counts as leftover text. In the next line the same byte stands where a name is
    // due, so the name lookup fails instead.
    EXPECT_EQ(read(sjis, "DD-MON-YYYY", "07-MAR-199\x82").error, 1830);
    EXPECT_EQ(read(sjis, "DD-MONTH", "07-\x82").error, 1843);
}

// These forms are written by hand and bypass both compilers, so the reader itself has to reject
// what it cannot read.
TEST(TextToDate, ForgedCompiledForms) {
    DateCtx ctx = context(&us);
    const DateRec deflt = rec(1995, 3, 20);
    // A compiled format is read within 255 bytes: each form sits at the start
    // of a 255-byte buffer.
    const auto run = [&](const std::vector<uint8_t> &form, const std::string &text) {
        // Padding with zeros to 255 bytes keeps the reader's whole permitted range inside the
        // buffer, however short the form is.
        std::vector<uint8_t> f = form;
        f.resize(255, 0);
        std::vector<char> t(text.begin(), text.end());
        DateRec out = untouched;
        const int32_t e = error_of([&] {
            ldtstd(&ctx, &out, &deflt, t.data(), static_cast<uint32_t>(t.size()), f.data());
        });
        if (e) EXPECT_TRUE(same(out, untouched));
        return e;
    };
    EXPECT_EQ(run({1, 24, 0, 16}, "19"), 1820); // CC
    EXPECT_EQ(run({14, 24, 0, 16}, "x"), 1820); // YEAR
    EXPECT_EQ(run({39, 24, 0, 16}, "x"), 1820); // FM
    EXPECT_EQ(run({16, 24, 0, 16}, "2"), 0);    // Q: read, not kept
    // The quarter is checked even though its value is not kept: 2 passes above, 5 is out of range.
    EXPECT_EQ(run({16, 24, 0, 16}, "5"), 1842);
    EXPECT_EQ(run({22, 24, 17, 24, 0, 16}, "3112"), 0);
    // 127 one-character literals and a last byte that begins a literal with
    // no room left for it within the 255 bytes.
    EXPECT_EQ(run(std::vector<uint8_t>(255, 43), std::string(200, '-')), 1419);
    // The same form with only 20 characters runs out of text at the twenty-first literal, long
    // before the cut-off last byte, so the code is 1840 and not 1419.
    EXPECT_EQ(run(std::vector<uint8_t>(255, 43), std::string(20, '-')), 1840);
}

namespace {
// Shared by jump_out and read_jumping, because the handler's parameters offer no place for it. It
// may be jumped to only while the read_jumping call that filled it is still active.
std::jmp_buf recovery;
extern "C" void jump_out(DateCtx *, int32_t code) {
    std::longjmp(recovery, code);
}

// Reads with a handler that leaves by longjmp; the code, or 0.
int32_t read_jumping(DateCtx *ctx, DateRec *out, const DateRec *deflt, const char *text,
                     uint32_t length, const uint8_t *form) {
    // setjmp gives 0 when called directly and the error code when jump_out returns here. Since
    // longjmp runs no destructors, this function holds plain values only and leaves the vectors to
    // its caller.
    const int32_t code = setjmp(recovery);
    if (code != 0) return code;
    ldtstd(ctx, out, deflt, text, length, form);
    return 0;
}
} // namespace

TEST(TextToDate, HandlerThatJumpsOut) {
    DateCtx ctx = context(&us);
    std::vector<uint8_t> f = compile_input(ctx, "DD-MON-YYYY");
    // The handler is swapped after compiling: an error in compile_input would otherwise jump to a
    // recovery point that has not been set.
    ctx.on_error = jump_out;
    // Static storage keeps the record's value independent of what a longjmp does to automatic
    // variables.
    static DateRec out;
    out = untouched;
    const DateRec deflt = rec(1995, 3, 20);
    EXPECT_EQ(read_jumping(&ctx, &out, &deflt, "31-FEB-1995", 11, f.data()), 1839);
    EXPECT_TRUE(same(out, untouched));
    // The same context and form are used again, to show that leaving in mid-read does not spoil a
    // later read.
    EXPECT_EQ(read_jumping(&ctx, &out, &deflt, "28-FEB-1995", 11, f.data()), 0);
    EXPECT_EQ(show(out), "1995-02-28 00:00:00");
}

// With a handler that simply returns, ldtstd carries on after reporting and must itself refrain
// from storing the date. No exception reports the failure, so the marker record is the only
// evidence checked.
TEST(TextToDate, HandlerThatReturnsLeavesOutputs) {
    DateCtx ctx{};
    ctx.lang = &us;
    ctx.on_error = [](DateCtx *, int32_t) {};
    std::vector<uint8_t> f = compile_input(ctx, "DD-MON-YYYY");
    DateRec out = untouched;
    const DateRec deflt = rec(1995, 3, 20);
    ldtstd(&ctx, &out, &deflt, "31-FEB-1995", 11, f.data());
    EXPECT_TRUE(same(out, untouched));
}

TEST(TextToDate, DependsOnDefault) {
    DateCtx ctx = context(&us);
    // Folds both outcomes into one number: the answer 0 or 1, or the negated error code. A null
    // text asks about the model alone, and a given text is read as well, so its errors come back
    // too.
    const auto depends = [&](const std::string &model, const char *text) {
        std::vector<uint8_t> f = compile_input(ctx, model);
        int32_t r = -1;
        const int32_t e = error_of([&] {
            r = ldtsdd(&ctx, text, text ? static_cast<uint32_t>(std::strlen(text)) : 0, f.data());
        });
        return e ? -e : r;
    };
    // The answer is 1 when year, month or day needs the default date. YY and RR take their century
    // from it and DD-YYYY lacks a month, while J and DDD YYYY fix the day completely. A missing
    // time does not count, since it becomes midnight.
    EXPECT_EQ(depends("DD-MON-YY", nullptr), 1);
    EXPECT_EQ(depends("DD-MON-RR", nullptr), 1);
    EXPECT_EQ(depends("DD-MON-YYYY", nullptr), 0);
    EXPECT_EQ(depends("J", nullptr), 0);
    EXPECT_EQ(depends("DD-YYYY", nullptr), 1);
    EXPECT_EQ(depends("DDD YYYY", nullptr), 0);
    EXPECT_EQ(depends("HH24:MI", nullptr), 1);
    EXPECT_EQ(depends("DD-MON-YYYY", "07-MAR-1995"), 0);
    EXPECT_EQ(depends("DD-MON-YYYY", "07-MAR"), -1840);
    EXPECT_EQ(depends("DD-MON-YYYY", "07-MAR-1995 x"), -1830);
    EXPECT_EQ(depends("DD-MON-YYYY", "07-MAX-1995"), -1843);
    EXPECT_EQ(depends("DD-YYYY", "07-1995"), 1);
    // An element an input format cannot hold, in a format compiled for output.
    std::vector<uint8_t> q(255, 0);
    ldtsto(&ctx, "Q", 1, q.data(), 255);
    EXPECT_EQ(error_of([&] { (void)ldtsdd(&ctx, nullptr, 0, q.data()); }), 1420);
    DateCtx dflt{};
    ldtini(&dflt, &us, throw_on_error, nullptr);
    // The null format falls back on the context's DD-MON-YY, whose two-digit year depends on the
    // default.
    EXPECT_EQ(ldtsdd(&dflt, nullptr, 0, nullptr), 1);
}

TEST(TextToDate, WeekdayNumbers) {
    const LangId fr = locale_handle("FRENCH_FRANCE.WE8ISO8859P1"); // weeks start on Monday
    // The numbers below rest on a week that starts on Monday: Saturday is 6 and Sunday 7 here,
    // against 7 and 1 for America. A different setting stops the test at once.
    ASSERT_EQ(lihninfo(&fr, 75), 1);
    DateCtx ctx = context(&fr);
    char saturday[32], sat[32], sunday[32];
    lihlinfo(&fr, 6, saturday, sizeof saturday);
    lihlinfo(&fr, 13, sat, sizeof sat);
    lihlinfo(&fr, 0, sunday, sizeof sunday);
    // The last argument tells ldtdyn how to take its input: 0 for a weekday name, full or
    // abbreviated, and 1 for an encoded number.
    EXPECT_EQ(ldtdyn(&ctx, saturday, static_cast<uint32_t>(std::strlen(saturday)), 0), 6);
    EXPECT_EQ(ldtdyn(&ctx, sat, static_cast<uint32_t>(std::strlen(sat)), 0), 6);
    EXPECT_EQ(ldtdyn(&ctx, sunday, static_cast<uint32_t>(std::strlen(sunday)), 0), 7);
    EXPECT_EQ(error_of([&] { (void)ldtdyn(&ctx, "saturday", 8, 0); }), 1846);
    EXPECT_EQ(error_of([&] { (void)ldtdyn(&ctx, "", 0, 0); }), 1846);

    DateCtx amer = context(&us);
    EXPECT_EQ(ldtdyn(&amer, "SATURDAY", 8, 0), 7);
    EXPECT_EQ(ldtdyn(&amer, "sun", 3, 0), 1);
    uint8_t num[22];
    uint32_t len = 0;
    for (int32_t v : {1, 7}) {
        lnmmin(&v, 4, 1, num, &len);
        EXPECT_EQ(ldtdyn(&amer, num, len, 1), v);
    }
    uint32_t consumed = 0;
    // A fraction cannot be made with lnmmin, so 2.5 is converted from text. It lies between 1 and
    // 7 but is not whole, hence 1846.
    lnmcpn("2.5", 3, num, &len, 0, 0, 0, 0, &consumed, nullptr);
    EXPECT_EQ(error_of([&] { (void)ldtdyn(&amer, num, len, 1); }), 1846);
    for (int32_t v : {0, 8, -3}) {
        lnmmin(&v, 4, 1, num, &len);
        EXPECT_EQ(error_of([&] { (void)ldtdyn(&amer, num, len, 1); }), 1846) << v;
    }
}

// Drives ldtpv one entry at a time. The cursor and the form position both advance with each call
// and must be passed on unchanged to the next.
TEST(TextToDate, EntryReader) {
    DateCtx ctx = context(&us);
    std::vector<uint8_t> f = compile_input(ctx, "DD-MON");
    const char text[] = "07-MAR";
    CharCursor c;
    // The length 6 leaves out the array's terminating zero, and end below marks the same limit.
    limcpen(text, 6, &c, &us);
    const uint8_t *pos = f.data();
    const auto *end = reinterpret_cast<const uint8_t *>(text) + 6;
    int32_t v = 0;
    EXPECT_EQ(ldtpv(&ctx, &c, end, &pos, &v), 22);
    EXPECT_EQ(v, 7);
    // A literal gives 0, the same result as the end of the form, so 0 alone does not mean that
    // reading is finished.
    EXPECT_EQ(ldtpv(&ctx, &c, end, &pos, &v), 0);
    EXPECT_EQ(ldtpv(&ctx, &c, end, &pos, &v), 31);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(c.pos, end);
    // Text and form are both used up, so there is no value to store and the null pointer is not
    // needed.
    EXPECT_EQ(ldtpv(&ctx, &c, end, &pos, nullptr), 0);
}
