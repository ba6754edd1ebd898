// Date to text: every element and modifier, the locales' names, multibyte and
// shift-based output, rooms, and leaving through the handler.
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "date_support.hpp"
#include "velmnt23/strings.h"

using namespace datetest;

namespace {

// Compiles for output with the largest room and cuts the vector to the length returned, so the
// form ends right after its end entry.
std::vector<uint8_t> compiled(DateCtx &ctx, const std::string &model) {
    std::vector<uint8_t> out(255);
    out.resize(ldtsto(&ctx, model.data(), static_cast<uint8_t>(model.size()), out.data(), 255));
    return out;
}

// Besides returning the text, this checks two rules on every call: the terminator stands right
// after the text, and the length stays within what ldtmxsz announces for the same format. A case
// added to a table below therefore tests the measuring as well.
std::string print(DateCtx &ctx, const std::string &model, const DateRec &d) {
    const std::vector<uint8_t> f = compiled(ctx, model);
    // The fill is nonzero, so a zero at out[n] can only come from the printer.
    char out[512];
    std::memset(out, 0x7F, sizeof out);
    const uint32_t n = ldtdts(&ctx, out, sizeof out, &d, f.data());
    EXPECT_EQ(out[n], 0) << model;
    EXPECT_LE(n, ldtmxsz(&ctx, f.data())) << model;
    return std::string(out, n);
}

struct Case {
    const char *model;
    DateRec date;
    const char *want;
};

void check(DateCtx &ctx, const std::vector<Case> &cases) {
    for (const Case &c : cases)
        EXPECT_EQ(print(ctx, c.model, c.date), c.want)
            << c.model << " " << c.date.year << "-" << int(c.date.month) << "-" << int(c.date.day);
}

} // namespace

TEST(DatePrint, AmericanElementsAndModifiers) {
    const LangId us = locale_handle("AMERICAN_AMERICA.WE8ISO8859P1");
    DateCtx ctx = context(&us);
    // A Tuesday afternoon, which makes several rows easy to check: D is 3 in a week that starts on
    // Sunday, HH24:MI:SS is 15:04:09, and SSSSS is 15 * 3600 + 4 * 60 + 9 = 54249.
    const DateRec mar7 = rec(1995, 3, 7, 15, 4, 9);
    // The Roman month is padded to four characters, the width of VIII, so VII is followed by one
    // blank unless FM is set.
    const DateRec jul = rec(1995, 7, 14);
    // The century is the one that begins with the 00 year: 2000 gives 21 and 1999 gives 20. Before
    // the era it is counted outward, so -150 gives -02. W and WW count blocks of seven days from
    // the first of the month or year: day 29 is in week (29 - 1) / 7 + 1 = 5, and day 365 in week
    // 53. IW and IYYY follow the ISO week, which places 1 January 2005 in week 53 of 2004.
    check(ctx, {
                   {"dd-mon-yyyy", mar7, "07-mar-1995"},
                   {"DD-MON-YYYY", mar7, "07-MAR-1995"},
                   {"DD-Mon-YYYY", mar7, "07-Mar-1995"},
                   {"FMDD", mar7, "7"},
                   {"FMDD FMDD", mar7, "7 07"},
                   {"ddth", mar7, "07th"},
                   {"DDTH", mar7, "07TH"},
                   {"DDSPTH", mar7, "SEVENTH"},
                   {"Ddspth", mar7, "Seventh"},
                   {"ddsp", mar7, "seven"},
                   {"DdSp", rec(1995, 3, 21), "Twenty-One"},
                   {"SYYYY", mar7, " 1995"},
                   {"SYYYY", rec(-44, 3, 15), "-0044"},
                   {"YYYY", rec(-44, 3, 15), "0044"},
                   {"FMYYYY", rec(-44, 3, 15), "44"},
                   {"Y,YYY", mar7, "1,995"},
                   {"SY,YYY", mar7, " 1,995"},
                   {"SY,YYY", rec(-44, 3, 15), "-0,044"},
                   {"MONTH", mar7, "MARCH    "},
                   {"FMMONTH", mar7, "MARCH"},
                   {"Month", mar7, "March    "},
                   {"month", mar7, "march    "},
                   {"Day", mar7, "Tuesday  "},
                   {"Dy", mar7, "Tue"},
                   {"D", mar7, "3"},
                   {"rm", jul, "vii "},
                   {"RM", jul, "VII "},
                   {"FMRM", jul, "VII"},
                   {"a.m.", mar7, "p.m."},
                   {"A.M.", mar7, "P.M."},
                   {"A.m.", rec(1995, 3, 7, 9), "A.M."},
                   {"PM", rec(1995, 3, 7, 9), "AM"},
                   {"b.c.", rec(-44, 3, 15), "b.c."},
                   {"AD", mar7, "AD"},
                   {"BC", rec(-44, 3, 15), "BC"},
                   {"HH", rec(1995, 3, 7, 0), "12"},
                   {"HH", rec(1995, 3, 7, 13), "01"},
                   {"HH12", rec(1995, 3, 7, 12), "12"},
                   {"HH24", rec(1995, 3, 7, 0), "00"},
                   {"HH24:MI:SS", mar7, "15:04:09"},
                   {"SSSSS", mar7, "54249"},
                   {"CC", rec(2000, 1, 1), "21"},
                   {"CC", rec(1999, 1, 1), "20"},
                   {"SCC", rec(-1, 1, 1), "-01"},
                   {"SCC", rec(-150, 1, 1), "-02"},
                   {"SCC", rec(1999, 1, 1), " 20"},
                   {"W", rec(1995, 3, 29), "5"},
                   {"WW", rec(1995, 12, 31), "53"},
                   {"DDD", rec(1996, 12, 31), "366"},
                   {"Q", mar7, "1"},
                   {"IW IYYY", rec(2005, 1, 1), "53 2004"},
                   {"I IY IYY", rec(2005, 1, 1), "4 04 004"},
                   {"Y YY YYY RR", mar7, "5 95 995 95"},
                   {"J", rec(-4712, 1, 1), "0000001"},
                   {"FMJ", rec(2000, 1, 1), "2451545"},
                   {"Year", mar7, "Nineteen Ninety-Five"},
                   {"YEAR", rec(1905, 1, 1), "ONE THOUSAND NINE HUNDRED FIVE"},
                   {"SYEAR", rec(-44, 1, 1), "-FORTY-FOUR"},
                   {"syear", mar7, " nineteen ninety-five"},
                   {"\"Q\"Q \"of\" YYYY", mar7, "Q1 of 1995"},
                   {"FX DD", mar7, " 07"},
                   {"hh24th", rec(1995, 3, 7, 0), "00th"},
                   {"HH24TH", rec(1995, 3, 7, 0), "00TH"},
                   {"mmspth", rec(1995, 12, 7), "twelfth"},
               });
}

TEST(DatePrint, EmptyFormatAndRooms) {
    const LangId us = locale_handle("AMERICAN_AMERICA.WE8ISO8859P1");
    DateCtx ctx = context(&us);
    const DateRec d = rec(1995, 3, 7);
    const uint8_t empty[] = {0, 16};
    // The first bytes are set to 1 so that the terminator written for an empty format can be seen.
    char out[8] = {1, 1, 1};
    EXPECT_EQ(ldtdts(&ctx, out, sizeof out, &d, empty), 0u);
    EXPECT_EQ(out[0], 0);
    const std::vector<uint8_t> f = compiled(ctx, "DD-MON-YYYY");
    // Exactly the text: full length, no terminator; one less: no room.
    std::vector<char> exact(11 + 4, 0x7F);
    EXPECT_EQ(ldtdts(&ctx, exact.data(), 11, &d, f.data()), 11u);
    EXPECT_EQ(std::string(exact.data(), 11), "07-MAR-1995");
    // The byte after the room is untouched: when the text fills the room exactly, the terminator
    // is left out and the length is the caller's only way to find the end.
    EXPECT_EQ(exact[11], 0x7F);
    for (uint16_t room : {0, 1, 2, 10}) {
        std::vector<char> small(room + 4, 0x7F);
        EXPECT_EQ(error_of([&] { (void)ldtdts(&ctx, small.data(), room, &d, f.data()); }), 1801)
            << room;
        // A failed print may leave bytes inside its room, but none behind it; the four extra bytes
        // stand guard.
        for (size_t i = room; i < small.size(); ++i) ASSERT_EQ(small[i], 0x7F) << room;
    }
    // A fixed indicator stops printing when fewer than 5 bytes are left.
    const std::vector<uint8_t> am = compiled(ctx, "DD a.m.");
    char four[8];
    std::memset(four, 0x7F, sizeof four);
    // "07 " takes 3 of the 7 bytes and leaves 4, one short of the 5 that an indicator asks for.
    // The print then ends without an error, returns the 3 bytes written and adds no terminator.
    EXPECT_EQ(ldtdts(&ctx, four, 7, &d, am.data()), 3u);
    EXPECT_EQ(std::string(four, 3), "07 ");
    EXPECT_EQ(four[3], 0x7F);
}

TEST(DatePrint, ForgedFormats) {
    const LangId us = locale_handle("AMERICAN_AMERICA.WE8ISO8859P1");
    DateCtx ctx = context(&us);
    const DateRec d = rec(1995, 3, 7);
    char out[64];
    // Code 39 has a keyword, so ldtifs can turn it back into text, but it has nothing to print and
    // ldtdts refuses it.
    const uint8_t fm[] = {39, 16, 0, 16};
    EXPECT_EQ(error_of([&] { (void)ldtdts(&ctx, out, sizeof out, &d, fm); }), 1419);
    std::vector<uint8_t> literals(255, 0xFF);
    // 2048 bytes keep the room from running out first, so the error comes from the format itself:
    // literals that run past its 255 bytes, then a form in which no end code ever appears.
    std::vector<char> big(2048);
    EXPECT_EQ(error_of([&] { (void)ldtdts(&ctx, big.data(), 2048, &d, literals.data()); }), 1419);
    std::vector<uint8_t> no_end(255, 22);
    EXPECT_EQ(error_of([&] { (void)ldtdts(&ctx, big.data(), 2048, &d, no_end.data()); }), 1419);
    // A month outside 1 to 12 has no name.
    const DateRec bad = rec(1995, 13, 7), zero = rec(1995, 0, 7);
    for (const char *model : {"MON", "Month", "RM"}) {
        const std::vector<uint8_t> f = compiled(ctx, model);
        EXPECT_EQ(error_of([&] { (void)ldtdts(&ctx, out, sizeof out, &zero, f.data()); }), 600)
            << model;
        // RM is left out for month 13 because it is built as a numeral from the number and not
        // looked up as a name. It prints XIII, as the last line checks; only month 0 has no
        // numeral.
        if (model[0] != 'R')
            EXPECT_EQ(error_of([&] { (void)ldtdts(&ctx, out, sizeof out, &bad, f.data()); }), 600)
                << model;
    }
    EXPECT_EQ(print(ctx, "RM", bad), "XIII");
}

TEST(DatePrint, OtherLanguages) {
    const LangId de = locale_handle("GERMAN_GERMANY.WE8ISO8859P1");
    DateCtx dctx = context(&de);
    const DateRec mar7 = rec(1995, 3, 7);
    // GERMANY's week starts on Monday: D counts from it, DAY names the same day.
    check(dctx, {{"FMDay", mar7, "Dienstag"},
                 {"D", mar7, "2"},
                 {"FMMonth", mar7, "M\xE4rz"},
                 {"MONTH", mar7, "M\xC4RZ     "}});
    const LangId fr = locale_handle("FRENCH_FRANCE.WE8ISO8859P1");
    DateCtx fctx = context(&fr);
    char item[32];
    // Item 13 + m is the full name of month m, so 16 is March.
    lihlinfo(&fr, 16, item, sizeof item);
    EXPECT_EQ(print(fctx, "FMmonth", mar7), item);
    // The padded width is a property of the language: item 71 gives the length of its longest
    // month name, and a shorter name is filled up to it.
    const int32_t longest = lihninfo(&fr, 71);
    EXPECT_EQ(print(fctx, "month", mar7).size(), static_cast<size_t>(longest));
    // Japanese names in Shift-JIS, padded by characters.
    const LangId ja = locale_handle("JAPANESE_JAPAN.JA16SJIS");
    DateCtx jctx = context(&ja);
    char name[32];
    lihlinfo(&ja, 2, name, sizeof name); // Tuesday
    const std::string day = print(jctx, "FMDAY", mar7);
    EXPECT_EQ(day, name);
    NlsStatus st{};
    const std::string padded = print(jctx, "DAY", mar7);
    // Characters are counted here, not bytes, because a Shift-JIS name has fewer characters than
    // bytes; item 73 is the longest day name in characters.
    EXPECT_EQ(linchar(padded.data(), static_cast<uint32_t>(padded.size()), &ja, &st),
              static_cast<uint32_t>(lihninfo(&ja, 73)));
    // The expected text is split into two literals because a hex escape takes in every hex digit
    // that follows: "\x4e03" would be read as one escape and not as 0x4e followed by "03".
    EXPECT_EQ(print(jctx, "YYYY\"\x94\x4e\"MM", mar7), "1995\x94\x4e"
                                                       "03");
}

TEST(DatePrint, ShiftBasedOutput) {
    const LangId h = locale_handle("JAPANESE_JAPAN.JA16DBCS");
    DateCtx ctx = context(&h);
    const DateRec d = rec(1995, 3, 7);
    const std::string so = "\x0e", si = "\x0f";
    // The digits on both sides of the literal are single-byte, so the output has to switch to
    // double-byte mode and back within one text.
    const std::vector<uint8_t> f = compiled(ctx, "DD\"" + so + "\x45\x41" + si + "\"MM");
    char out[32];
    std::memset(out, 0x7F, sizeof out);
    const uint32_t n = ldtdts(&ctx, out, sizeof out, &d, f.data());
    // EBCDIC digits, then the double-byte literal between its shift bytes.
    EXPECT_EQ(std::string(out, n), "\xF0\xF7" + so + "\x45\x41" + si + "\xF0\xF3");
    EXPECT_EQ(out[n], 0);
    // Ending in double-byte mode: a shift-in before the terminator.
    const std::vector<uint8_t> g = compiled(ctx, "DD\"" + so + "\x45\x41" + si + "\"");
    const uint32_t m = ldtdts(&ctx, out, sizeof out, &d, g.data());
    EXPECT_EQ(std::string(out, m), "\xF0\xF7" + so + "\x45\x41" + si);
    EXPECT_EQ(out[m], 0);
    EXPECT_LE(m, ldtmxsz(&ctx, g.data()));
    // Indicators longer than the element's width are measured by their text:
    // print() checks every length against ldtmxsz.
    for (const char *model : {"AD", "BC", "A.D.", "AM", "P.M.", "FMMONTH", "DAY", "Dy"}) {
        const std::string t = print(ctx, model, rec(-44, 3, 7, 15));
        EXPECT_FALSE(t.empty()) << model;
    }
    // A padded double-byte name is closed before its single-byte blanks.
    char name[32];
    // The offset counts from January, so + 4 is May.
    lihlinfo(&h, LIH_ITEM_MONTH_ABBR + 4, name, sizeof name); // May, closed by its shift-in
    const std::string mon = print(ctx, "MON", rec(1995, 5, 7));
    ASSERT_GE(mon.size(), std::strlen(name));
    EXPECT_EQ(mon.substr(0, std::strlen(name)), name);
    // After the name only 0x40, the EBCDIC blank, may follow. A double-byte name that was not
    // closed first would make the reader take these blanks for halves of double-byte characters.
    EXPECT_EQ(mon.find_first_not_of('\x40', std::strlen(name)), std::string::npos);
    // Checks through print() that a name between digits and separators still stays within the
    // measured length.
    EXPECT_FALSE(print(ctx, "DD-MON-YYYY HH24:MI:SS", rec(1995, 5, 7)).empty());
}

TEST(DatePrint, DefaultFormatAndNoHandle) {
    const LangId us = locale_handle("AMERICAN_AMERICA.WE8ISO8859P1");
    DateCtx ctx;
    ldtini(&ctx, &us, throw_on_error, nullptr);
    char text[32];
    lihlinfo(&us, 61, text, sizeof text);
    const DateRec d = rec(1995, 3, 7);
    char out[64];
    const uint32_t n = ldtdts(&ctx, out, sizeof out, &d, nullptr);
    // ldtini compiled the handle's format text on its own; compiling the same text through print()
    // has to give the same output.
    EXPECT_EQ(std::string(out, n), print(ctx, text, d));
    // Without a language handle the names are the American ones.
    DateCtx bare = context();
    EXPECT_EQ(print(bare, "DD-MON-YYYY", d), "07-MAR-1995");
}

TEST(DatePrint, SpelledWidthsHoldEveryValue) {
    // ldtmxsz counts each spelled element at its widest: spell every value of
    // the small ranges and a sweep of the Julian days.
    const LangId us = locale_handle("AMERICAN_AMERICA.US7ASCII");
    DateCtx ctx = context(&us);
    // The bounds are the extreme values of each element: 86399 is the last second of a day, and
    // 3442447 is the last Julian day tried. Adding a range means giving its true extremes, or the
    // check of the bound from below loses its meaning.
    struct Range {
        const char *model;
        int32_t lo, hi, step;
    } ranges[] = {{"DDSPTH", 1, 31, 1},       {"DDDSPTH", 1, 366, 1},
                  {"SSSSSSPTH", 0, 86399, 1}, {"JSPTH", 1, 3442447, 1},
                  {"YYYYSPTH", 0, 4712, 1},   {"SYYYYSPTH", -4712, 4712, 1}};
    char word[256];
    for (const Range &r : ranges) {
        const std::vector<uint8_t> f = compiled(ctx, r.model);
        const uint32_t bound = ldtmxsz(&ctx, f.data());
        uint32_t widest = 0;
        for (int32_t v = r.lo; v <= r.hi; v += r.step) {
            const int32_t m = v < 0 ? -v : v;
            // The speller is called directly, since printing would need a date for each of the
            // more than three million Julian days. It returns the end of the word, or null on
            // failure.
            char *end = lispln(&us, m, word, sizeof word, LISP_ORDINAL);
            ASSERT_NE(end, nullptr) << v;
            // lispln gets the magnitude, so the sign column is added here. It counts for positive
            // values too, as a signed element prints a blank in front of them.
            uint32_t n = static_cast<uint32_t>(end - word) + (r.lo < 0 ? 1 : 0);
            if (n > widest) widest = n;
        }
        EXPECT_LE(widest, bound) << r.model;
        // The bound must also be tight: it may exceed the widest word found by at most 3 bytes, so
        // a needlessly large constant fails as well.
        EXPECT_GE(widest + 3, bound) << r.model;
    }
}

namespace {
// The jump target and the code are globals because this context carries no user data through which
// the handler could reach them.
std::jmp_buf print_recovery;
int32_t print_jumped_code = 0;
// Must not return: longjmp resumes in the test at its setjmp, which then yields 1. The jump runs
// no destructors, so no frame it leaves may hold an object that needs one.
extern "C" void print_jump_on_error(DateCtx *, int32_t code) {
    print_jumped_code = code;
    std::longjmp(print_recovery, 1);
}
} // namespace

TEST(DatePrint, HandlerLeavesByLongjmp) {
    const LangId us = locale_handle("AMERICAN_AMERICA.WE8ISO8859P1");
    // What is used after the jump is static, because a local variable changed between setjmp and
    // longjmp has no defined value afterwards. The handle us may stay a plain local, as nothing
    // changes it in between.
    static DateCtx ctx;
    ldtini(&ctx, &us, print_jump_on_error, nullptr);
    static uint8_t f[32];
    const char *model = "DD-MON-YYYY";
    ASSERT_EQ(ldtsto(&ctx, model, 11, f, sizeof f), 12u);
    static const DateRec d = rec(1995, 3, 7);
    // Four bytes cannot hold the eleven of the text, which forces error 1801.
    static char out[4];
    print_jumped_code = 0;
    if (setjmp(print_recovery) == 0) {
        (void)ldtdts(&ctx, out, sizeof out, &d, f);
        FAIL() << "ldtdts returned";
    }
    EXPECT_EQ(print_jumped_code, 1801);
    // The recovery point is set again before the second failure, and the same context goes on to
    // report an error from the compiler instead of the printer.
    if (setjmp(print_recovery) == 0) (void)ldtsto(&ctx, "E", 1, f, sizeof f);
    EXPECT_EQ(print_jumped_code, 1821);
}

TEST(DatePrint, NamesOfEveryLanguageAsTheItemsGiveThem) {
    // The printer takes single-byte names straight from the tables when no
    // conversion would change them; every language and charset here must
    // print exactly the item text.
    for (const char *charset : {"WE8ISO8859P1", "US7ASCII", "EE8ISO8859P2", "WE8EBCDIC500"}) {
        for (int i = 1; liltbn[i]; ++i) {
            const std::string name = std::string(liltbn[i]->name) + "_." + charset;
            const LangId h = locale_handle(name);
            DateCtx ctx = context(&h);
            for (int m = 1; m <= 12; ++m) {
                // The hour changes with the month, 9 for the first half of the year and 21 for the
                // second, so one loop covers both day-half indicators as well as the twelve
                // months.
                const DateRec d = rec(2001, m, m + 2, m < 7 ? 9 : 21);
                char item[64];
                // Items 14 to 25 are the full month names, 26 to 37 the short ones, and 40 and 41
                // the morning and afternoon indicators. The models are in lower case because that
                // form prints an item as it is stored, and FM keeps padding out of the comparison.
                lihlinfo(&h, 13 + m, item, sizeof item);
                EXPECT_EQ(print(ctx, "FMmonth", d), item) << name << " " << m;
                lihlinfo(&h, 25 + m, item, sizeof item);
                EXPECT_EQ(print(ctx, "FMmon", d), item) << name << " " << m;
                lihlinfo(&h, m < 7 ? 40 : 41, item, sizeof item);
                EXPECT_EQ(print(ctx, "am", d), item) << name << " " << m;
            }
        }
    }
}

TEST(DatePrint, DefaultFormatFollowsTheHandle) {
    // A date format stored in the handle (flag 0x20) is compiled again before
    // the default format is used.
    LangId us = locale_handle("AMERICAN_AMERICA.WE8ISO8859P1");
    DateCtx ctx;
    ldtini(&ctx, &us, throw_on_error, nullptr);
    std::memset(us.default_date_format, 0, sizeof us.default_date_format);
    // Ten characters are copied without a terminator; the clearing just before supplies it.
    std::memcpy(us.default_date_format, "YYYY/MM/DD", 10);
    us.flags |= LIH_DATE_FORMAT_STORED;
    const DateRec d = rec(1995, 3, 7);
    char out[32];
    const uint32_t n = ldtdts(&ctx, out, sizeof out, &d, nullptr);
    EXPECT_EQ(std::string(out, n), "1995/03/07");
    // Measuring with a null format follows the new text as well: 4 + 1 + 2 + 1 + 2 = 10.
    EXPECT_EQ(ldtmxsz(&ctx, nullptr), 10u);
    // With the flag still set but the text empty there is nothing to compile, and the print fails
    // instead of falling back to the format compiled earlier.
    us.default_date_format[0] = 0;
    EXPECT_EQ(error_of([&] { (void)ldtdts(&ctx, out, sizeof out, &d, nullptr); }), 600);
}
