// Date arithmetic: months and days, months between, weekdays, ISO weeks,
// truncation and rounding, day numbers.
#include "date_support.hpp"

#include <cstring>
#include <string>

#include "velmnt23/number.h"

using namespace datetest;

namespace {

// Tests compare records as this text, so a mismatch in one of the six fields fails the check and
// the message shows both whole dates. A negative year keeps its minus sign.
std::string show(const DateRec &r) {
    char b[64];
    std::snprintf(b, sizeof b, "%d-%02d-%02d %02d:%02d:%02d", r.year, r.month, r.day, r.hour,
                  r.minute, r.second);
    return b;
}

// The length is the distance between the first days of two neighbouring months, taken from the
// library's own day count. December is answered directly because month + 1 would be 13, which is
// no month to pass on.
int length_of(int y, int m) {
    DateCtx ctx = context();
    return m == 12 ? 31 : ldtctj(&ctx, y, m + 1, 1) - ldtctj(&ctx, y, m, 1);
}

TEST(AddMonths, MonthEnds) {
    struct Case {
        DateRec in;
        int32_t months;
        // The last day of a month maps to the last day of the target, so 30 April gives 31 May and
        // not 30 May. Year 0 counts as a year here: December of year -1 plus one month is January
        // of year 0. Going below -4712 raises no error, while the next check shows that passing
        // 4712 does.
        DateRec out;
    } cases[] = {
        {rec(1996, 1, 31), 1, rec(1996, 2, 29)},
        {rec(1995, 1, 31), 1, rec(1995, 2, 28)},
        {rec(1995, 4, 30), 1, rec(1995, 5, 31)},
        {rec(1995, 2, 28), 1, rec(1995, 3, 31)},
        {rec(1996, 2, 29), 12, rec(1997, 2, 28)},
        {rec(1995, 3, 15, 10, 20, 30), -14, rec(1994, 1, 15, 10, 20, 30)},
        {rec(-1, 12, 5), 1, rec(0, 1, 5)},
        {rec(-1, 6, 5), 0, rec(-1, 6, 5)},
        {rec(1, 1, 5), -1, rec(0, 12, 5)},
        {rec(4712, 12, 31), 0, rec(4712, 12, 31)},
        {rec(-4712, 1, 1), -1, rec(-4713, 12, 1)},
    };
    DateCtx ctx = context();
    for (const Case &c : cases) {
        DateRec out{};
        ldtadm(&ctx, &out, &c.in, c.months);
        EXPECT_EQ(show(out), show(c.out)) << show(c.in) << " + " << c.months;
    }
    // December 4712 plus one month would land in 4713. The output starts as year 1, so finding
    // year 1 afterwards shows that the failing call left it alone.
    DateRec dec = rec(4712, 12, 1), out = rec(1, 1, 1);
    EXPECT_EQ(error_of([&] { ldtadm(&ctx, &out, &dec, 1); }), 1841);
    EXPECT_EQ(out.year, 1);
    // In place.
    DateRec r = rec(1995, 1, 31);
    // Input and output are the same record, so the routine must not lose the old day or month
    // while it writes the new ones.
    ldtadm(&ctx, &r, &r, 1);
    EXPECT_EQ(show(r), show(rec(1995, 2, 28)));
}

// Every day of 1995 to 1997 plus -25 to 25 months against the rule stated
// directly: the last day stays the last day, a missing day becomes the last.
TEST(AddMonths, AgreesWithTheRuleEverywhere) {
    DateCtx ctx = context();
    for (int y = 1995; y <= 1997; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= length_of(y, m); ++d)
                for (int k = -25; k <= 25; ++k) {
                    // Months are counted from January of year 0, which turns the shift into plain
                    // addition. January 1995 with k = -25 gives 23915, and that is 1992 * 12 + 11,
                    // so December 1992. The count stays positive for these years, so truncating
                    // division and remainder are enough.
                    const int t = 12 * y + (m - 1) + k;
                    const int ny = t / 12, nm = t % 12 + 1;
                    const int nl = length_of(ny, nm);
                    // Two cases end on the last day. 28 February 1995 plus one month is a month
                    // end and gives 31 March; 30 January 1995 plus one month does not fit and
                    // gives 28 February. Otherwise the day is kept.
                    const int nd = d == length_of(y, m) || d > nl ? nl : d;
                    DateRec in = rec(y, m, d), out{};
                    ldtadm(&ctx, &out, &in, k);
                    ASSERT_EQ(show(out), show(rec(ny, nm, nd))) << show(in) << " + " << k;
                }
}

TEST(AddDaysAndSeconds, AgreesWithSecondCounts) {
    DateCtx ctx = context();
    // The starts sit next to awkward places: the last second before the 1582 gap, a day inside
    // year 0, the second day of the calendar and a leap day.
    const DateRec starts[] = {rec(1995, 1, 1), rec(1582, 10, 4, 23, 59, 59), rec(0, 12, 31, 12),
                              rec(-4712, 1, 2, 0, 0, 1), rec(2000, 2, 29, 6, 30)};
    const DateDelta deltas[] = {{0, -1},         {0, 1},      {1, 0},    {-1, 0},
                                {0, 86400 * 3},  {2, -86401}, {-400, 7}, {36524, 43199},
                                {0, 2147483647}, {0, -86400}, {5, 0}};
    for (const DateRec &s : starts)
        for (const DateDelta &d : deltas) {
            JulianTime a;
            ldtdtd(&ctx, &s, &a);
            // Both operands become one count of seconds, which makes the expected sum independent
            // of how the routine carries between days and seconds. It needs 64 bits: day 2449719
            // alone is about 2.1e11 seconds.
            const int64_t want =
                int64_t{a.day} * 86400 + a.seconds + int64_t{d.days} * 86400 + d.seconds;
            DateRec out{};
            const int32_t err = error_of([&] { ldtads(&ctx, &out, &s, &d); });
            // Day 1 begins at second 86400, so a smaller total falls before the calendar and must
            // raise 1854. From 2 January -4712 00:00:01, which is 172801, taking off 86400 seconds
            // leaves 86401 and still passes, while taking off 400 days fails.
            if (want < 86400) {
                EXPECT_EQ(err, 1854) << show(s);
                continue;
            }
            ASSERT_EQ(err, 0) << show(s);
            JulianTime b;
            ldtdtd(&ctx, &out, &b);
            EXPECT_EQ(int64_t{b.day} * 86400 + b.seconds, want)
                << show(s) << " + " << d.days << "d " << d.seconds << "s = " << show(out);
            // The result must be a valid record as well as the right instant. The year zero bit is
            // masked out because a start of 31 December of year 0 can give a result that is still
            // in year 0.
            EXPECT_EQ(ldtchk(&ctx, &out, 0) & ~uint32_t{LDT_BAD_YEAR_ZERO}, 0u) << show(out);
        }
    // A day count past what a Julian day can hold.
    const DateRec last = rec(4712, 12, 31);
    // Day 3442447 plus this delta is 2150926094, above the 32-bit limit of 2147483647. The sum has
    // to be caught as error 1841 and must not wrap to a negative day.
    const DateDelta far{2147483647, 0};
    DateRec kept = rec(1, 1, 1);
    EXPECT_EQ(error_of([&] { ldtads(&ctx, &kept, &last, &far); }), 1841);
    EXPECT_EQ(kept.year, 1);
    DateRec r = rec(1995, 1, 1), out{};
    // One second before midnight on 1 January borrows through the day, the month and the year at
    // once.
    DateDelta minus_one{0, -1};
    ldtads(&ctx, &out, &r, &minus_one);
    EXPECT_EQ(show(out), "1994-12-31 23:59:59");
}

TEST(Compare, FieldOrder) {
    const DateRec a = rec(1995, 6, 17, 13, 5, 0);
    struct Case {
        DateRec b;
        // The first differing field decides: 1 July is later than 17 June although its day is
        // smaller. The year compares with its sign, so -1995 comes before 1995.
        int32_t want;
    } cases[] = {{a, 0},
                 {rec(1995, 6, 17, 13, 5, 1), -1},
                 {rec(1994, 12, 31, 23, 59, 59), 1},
                 {rec(-1995, 6, 17, 13, 5, 0), 1},
                 {rec(1995, 7, 1), -1}};
    for (const Case &c : cases) {
        EXPECT_EQ(ldtcmp(&a, &c.b), c.want) << show(c.b);
        // Swapping the arguments must flip the sign exactly, so the result is -1, 0 or 1 and not
        // just some negative or positive value.
        EXPECT_EQ(ldtcmp(&c.b, &a), -c.want) << show(c.b);
    }
}

// The number as a fraction: value * 2678400 must give the integer count of
// seconds, and a whole month count must be an integer.
TEST(MonthsBetween, ExactFractions) {
    DateCtx ctx = context();
    struct Case {
        DateRec a, b;
        // The divisor is 31 * 86400, since a partial month is measured in 31sts whatever the
        // month's real length. Two month ends give a whole number, but 28 February 1996 is not
        // one, so 31 March minus it leaves 3 days over. Equal day numbers also give a whole number
        // and the time is ignored, as in noon on 15 March minus midnight that day.
        int64_t months, seconds; // the value is months + seconds / 2678400
    } cases[] = {
        {rec(1995, 3, 31), rec(1995, 2, 28), 1, 0},
        {rec(1996, 3, 31), rec(1996, 2, 29), 1, 0},
        {rec(1996, 3, 31), rec(1996, 2, 28), 1, 3 * 86400},
        {rec(1995, 3, 15), rec(1995, 2, 14), 1, 86400},
        {rec(1995, 3, 15, 12), rec(1995, 3, 15), 0, 0},
        {rec(1995, 2, 14), rec(1995, 3, 15), -1, -86400},
        {rec(1995, 1, 1, 0, 0, 1), rec(1995, 1, 2), 0, -86399},
        {rec(1, 1, 1), rec(-1, 1, 1), 24, 0},
        {rec(2024, 1, 10, 6, 30, 15), rec(1995, 6, 17, 13, 5, 0), 343,
         ((-7LL * 24 - 7) * 60 + 25) * 60 + 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(show(c.a) + " - " + show(c.b));
        uint8_t out[LNM_MAX_LENGTH];
        const uint32_t n = ldtsbm(&ctx, out, &c.a, &c.b);
        ASSERT_GT(n, 0u);
        uint8_t scaled[LNM_MAX_LENGTH], rounded[LNM_MAX_LENGTH];
        uint32_t sn = 0, rn = 0;
        // A fraction such as 1/31 has no finite decimal form, so the product can miss the whole
        // second count by a tiny amount. Rounding to 0 places removes that before the conversion
        // to an integer.
        lnmmul(out, static_cast<int32_t>(n), nullptr, 2678400, scaled, &sn);
        lnmrou(scaled, static_cast<int32_t>(sn), rounded, &rn, 0);
        int32_t total32 = 0;
        ASSERT_EQ(lnmsni(rounded, static_cast<int32_t>(rn), &total32, 4, 2), 0);
        EXPECT_EQ(total32, c.months * 2678400 + c.seconds);
        // This looks at the unrounded result, because the rounding above would hide a small error
        // in a value that should be a whole month count.
        if (c.seconds == 0) EXPECT_EQ(lnmint(out, static_cast<int32_t>(n)), 1);
    }
}

TEST(NextAndLastDay, Weekdays) {
    DateCtx ctx = context(); // the week starts on Sunday
    // 17 June 1995 is a Saturday (weekday 7).
    const DateRec sat = rec(1995, 6, 17, 13, 5, 0);
    // The expected days below depend on this weekday, so the test stops here if it does not hold.
    ASSERT_EQ(ldtdow(&ctx, ldtctj(&ctx, 1995, 6, 17)), 7);
    struct Case {
        int32_t weekday;
        int day;
    } cases[] = {{7, 24}, {1, 18}, {6, 23}, {8, 18}, {0, 24}, {-6, 18}};
    for (const Case &c : cases) {
        DateRec out{};
        ldtnxd(&ctx, &out, &sat, c.weekday);
        // Only the date moves; the time 13:05:00 must come through unchanged.
        EXPECT_EQ(show(out), show(rec(1995, 6, c.day, 13, 5, 0))) << c.weekday;
    }
    struct Last {
        DateRec in;
        int day;
    } last[] = {{rec(1996, 2, 3, 1, 2, 3), 29},
                {rec(1900, 2, 3), 28},
                {rec(1500, 2, 3), 29},
                {rec(1995, 4, 30), 30},
                {rec(1995, 12, 1), 31}};
    for (const Last &c : last) {
        DateRec out{};
        ldtldd(&ctx, &out, &c.in);
        DateRec want = c.in;
        want.day = static_cast<int8_t>(c.day);
        EXPECT_EQ(show(out), show(want));
    }
}

// ISO weeks of every day of 1901 to 2100 against the proleptic Gregorian ISO
// calendar: a week belongs to the year of its Thursday.
TEST(IsoWeek, AgreesWithTheIsoCalendar) {
    DateCtx ctx = context();
    int failures = 0;
    for (int y = 1901; y <= 2100 && failures < 5; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= length_of(y, m); ++d) {
                const int64_t j = textbook_jdn(y, m, d);
                // For Friday 1 January 1999 the day number is 2451180 and its remainder is 4, so
                // the Thursday is 2451179, which is 31 December 1998. The ISO year is therefore
                // 1998.
                const int64_t thursday = j - (j % 7) + 3; // JDN % 7: 0 is Monday
                int iso_year = y;
                if (thursday < textbook_jdn(y, 1, 1)) iso_year = y - 1;
                if (thursday >= textbook_jdn(y + 1, 1, 1)) iso_year = y + 1;
                // The first Thursday of a year is 0 to 6 days after 1 January, so the division
                // gives 0 and the added 1 makes it week 1. Thursday 31 December 1998 is 364 days
                // on, which gives 52 + 1 = 53.
                const int week =
                    static_cast<int>((thursday - textbook_jdn(iso_year, 1, 1)) / 7) + 1;
                DateRec r = rec(y, m, d);
                if (ldtisw(&ctx, &r) != week || ldtisy(&ctx, &r) != iso_year) {
                    ADD_FAILURE() << show(r) << ": " << ldtisw(&ctx, &r) << " " << ldtisy(&ctx, &r)
                                  << ", want " << week << " " << iso_year;
                    ++failures;
                }
            }
    DateRec r = rec(1999, 1, 1);
    EXPECT_EQ(ldtisw(&ctx, &r), 53);
    EXPECT_EQ(ldtisy(&ctx, &r), 1998);
    // The opposite edge: this Monday's Thursday is 3 January 2002, so the day already belongs to
    // week 1 of the next year.
    r = rec(2001, 12, 31);
    EXPECT_EQ(ldtisw(&ctx, &r), 1);
    EXPECT_EQ(ldtisy(&ctx, &r), 2002);
}

// A date, the unit code handed to the routine and the expected result. Truncation and rounding
// share it; the failing cases of the rounding test leave the result empty.
struct UnitCase {
    DateRec in;
    int32_t unit;
    DateRec out;
};

TEST(Truncate, Units) {
    const DateRec t = rec(1995, 7, 19, 14, 25, 13);
    // Centuries are cut toward zero, so -1995 gives -1900 and not -2000. Weeks depend on their
    // starting point: 19 July 1995 is day 200, and unit 19 counts sevens from 1 January, giving
    // day 197, 16 July. Unit 20 counts from the first of the month, giving the 15th.
    const UnitCase cases[] = {
        {t, 1, rec(1900, 1, 1)},
        {t, 2, rec(1900, 1, 1)},
        {rec(-1995, 7, 19), 1, rec(-1900, 1, 1)},
        {rec(-150, 3, 3), 2, rec(-100, 1, 1)},
        {rec(50, 3, 3), 1, rec(1, 1, 1)}, // year 0 is no date
        {rec(-50, 3, 3), 1, rec(-1, 1, 1)},
        {t, 10, rec(1995, 1, 1)},
        {t, 3, rec(1995, 1, 1)},
        {t, 16, rec(1995, 7, 1)},
        {rec(1995, 6, 30), 16, rec(1995, 4, 1)},
        {t, 17, rec(1995, 7, 1)},
        {t, 38, rec(1995, 7, 1)},
        {t, 18, rec(1995, 7, 16)},
        {t, 19, rec(1995, 7, 16)},
        {t, 20, rec(1995, 7, 15)},
        {t, 21, rec(1995, 7, 16)},
        {t, 33, rec(1995, 7, 16)},
        {t, 22, rec(1995, 7, 19)},
        {t, 29, rec(1995, 7, 19)},
        {t, 24, rec(1995, 7, 19, 14)},
        {t, 25, rec(1995, 7, 19, 14)},
        {t, 26, rec(1995, 7, 19, 14, 25)},
    };
    DateCtx ctx = context();
    for (const UnitCase &c : cases) {
        DateRec out{};
        ldttrn(&ctx, &out, &c.in, c.unit);
        EXPECT_EQ(show(out), show(c.out)) << show(c.in) << " unit " << c.unit;
    }
    // These codes lie between or outside the accepted ones. Both routines must refuse them with
    // the same error and leave the output as it was.
    for (int32_t unit : {0, 11, 13, 27, 28, 34, 35, 36, 37, 39, 100, -1}) {
        DateRec out = rec(1, 1, 1);
        EXPECT_EQ(error_of([&] { ldttrn(&ctx, &out, &t, unit); }), 1421) << unit;
        EXPECT_EQ(error_of([&] { ldtrnd(&ctx, &out, &t, unit); }), 1421) << unit;
        EXPECT_EQ(out.year, 1);
    }
}

TEST(Round, Units) {
    // Pairs on either side of a boundary fix where the half lies: 1 July for a year, the 16th for
    // a month, the 16th of the middle month for a quarter, noon for a day and year 50 for a
    // century. For a week it is 3.5 days, so noon on Wednesday 19 July moves on from Sunday the
    // 16th to the 23rd.
    const UnitCase cases[] = {
        {rec(1995, 7, 1), 10, rec(1996, 1, 1)},
        {rec(1995, 6, 30, 23), 10, rec(1995, 1, 1)},
        {rec(1995, 2, 16), 16, rec(1995, 4, 1)},
        {rec(1995, 2, 15), 16, rec(1995, 1, 1)},
        {rec(1995, 12, 1), 16, rec(1996, 1, 1)},
        {rec(1995, 11, 16), 16, rec(1996, 1, 1)},
        {rec(1995, 12, 16), 17, rec(1996, 1, 1)},
        {rec(1995, 12, 15), 17, rec(1995, 12, 1)},
        {rec(1995, 1, 15, 12), 22, rec(1995, 1, 16)},
        {rec(1995, 1, 15, 11, 59, 59), 22, rec(1995, 1, 15)},
        {rec(1995, 1, 15, 10, 30), 25, rec(1995, 1, 15, 11)},
        {rec(1995, 1, 15, 23, 30), 24, rec(1995, 1, 16)},
        {rec(1995, 1, 15, 10, 29, 59), 26, rec(1995, 1, 15, 10, 30)},
        {rec(1950, 1, 1), 1, rec(2000, 1, 1)},
        {rec(1949, 12, 31), 1, rec(1900, 1, 1)},
        {rec(-1950, 1, 1), 1, rec(-2000, 1, 1)},
        // Weeks from Sunday 16 July 1995.
        {rec(1995, 7, 19, 11), 21, rec(1995, 7, 16)},
        {rec(1995, 7, 19, 12), 21, rec(1995, 7, 23)},
        {rec(1995, 7, 19, 12), 19, rec(1995, 7, 23)},
        {rec(1995, 12, 30), 19, rec(1995, 12, 31)},   // past the year: day 365 starts week 53
        {rec(1995, 7, 29, 12), 20, rec(1995, 7, 29)}, // past the month: day 29
        {rec(1995, 2, 26, 12), 20, rec(1995, 3, 1)},  // a common February keeps the sum
        {rec(1996, 2, 26, 12), 20, rec(1996, 2, 29)},
        // Year 0 is no date: rounding up from year -1 gives year 1.
        {rec(-1, 7, 1), 10, rec(1, 1, 1)},
        {rec(-1, 12, 31, 12), 22, rec(1, 1, 1)},
        {rec(-1, 12, 31, 23, 30), 24, rec(1, 1, 1)},
        {rec(30, 5, 5), 1, rec(1, 1, 1)},
        {rec(-30, 5, 5), 1, rec(-1, 1, 1)},
        {rec(4712, 6, 30), 10, rec(4712, 1, 1)},
        {rec(4712, 12, 31, 11), 22, rec(4712, 12, 31)},
    };
    DateCtx ctx = context();
    for (const UnitCase &c : cases) {
        DateRec out{};
        ldtrnd(&ctx, &out, &c.in, c.unit);
        EXPECT_EQ(show(out), show(c.out)) << show(c.in) << " unit " << c.unit;
    }
    // Rounding past 31 December 4712 leaves the calendar.
    const UnitCase beyond[] = {{rec(4712, 7, 1), 10, {}},
                               {rec(4712, 11, 16), 16, {}},
                               {rec(4712, 12, 16), 17, {}},
                               {rec(4712, 12, 31, 12), 22, {}},
                               {rec(4712, 12, 31, 23, 30), 25, {}}};
    for (const UnitCase &c : beyond) {
        DateRec out = rec(1, 1, 1);
        EXPECT_EQ(error_of([&] { ldtrnd(&ctx, &out, &c.in, c.unit); }), 1841) << show(c.in);
        EXPECT_EQ(show(out), show(rec(1, 1, 1)));
    }
}

TEST(DayNumbers, RoundTrip) {
    DateCtx ctx = context();
    // Half a day is the exact decimal .5, but most second counts are not: 1/86400 never ends. The
    // trip back has to round to the nearest second to recover them.
    const JulianTime cases[] = {{2449719, 0},     {2449719, 43200}, {1, 1},
                                {3442447, 86399}, {2299161, 12345}, {1721058, 86398}};
    for (const JulianTime &jt : cases) {
        uint8_t num[LNM_MAX_LENGTH];
        const uint32_t n = ldtdyf(&ctx, &jt, num);
        ASSERT_GT(n, 0u);
        // Starting from -7 in both fields makes an output that was never written show up as a
        // mismatch.
        JulianTime back{-7, -7};
        ldtftd(&ctx, num, n, &back);
        EXPECT_EQ(back.day, jt.day);
        EXPECT_EQ(back.seconds, jt.seconds) << jt.day;
    }
    // 2449719.5 is noon; the prefixed form (length 0) reads the same.
    JulianTime noon{2449719, 43200};
    uint8_t prefixed[LNM_PREFIXED_SIZE];
    // The digits go in from the second byte and the returned length is stored in front of them,
    // which builds the prefixed form by hand.
    prefixed[0] = static_cast<uint8_t>(ldtdyf(&ctx, &noon, prefixed + 1));
    char text[44];
    lnmnuc(prefixed + 1, prefixed[0], text, 20, nullptr);
    // The number is right-aligned in the 20 characters asked for: 11 blanks and 9 characters of
    // number. Passing the length means no terminator is needed.
    EXPECT_EQ(std::string(text, 20), "           2449719.5");
    JulianTime back{};
    ldtftd(&ctx, prefixed, 0, &back);
    EXPECT_EQ(back.day, 2449719);
    EXPECT_EQ(back.seconds, 43200);
    // Seconds round half away from zero; a negative number rounds downward.
    struct Text {
        const char *number;
        int32_t day, seconds;
    } texts[] = {{"10.00000578703703703703", 10, 0}, // 0.49999 s
                 {"10.00000636574074074074", 10, 1}, // 0.55 s
                 {"-1.25", -1, -21600},
                 {"-3.00000636574074074074", -3, -1}};
    for (const Text &t : texts) {
        uint8_t num[LNM_MAX_LENGTH];
        uint32_t n = 0, consumed = 0;
        lnmcpn(t.number, static_cast<uint32_t>(std::strlen(t.number)), num, &n, 0, 0, 0, 0,
               &consumed, nullptr);
        // The parser must have used the whole text; otherwise the checks below would be judging a
        // shortened number.
        ASSERT_EQ(consumed, std::strlen(t.number));
        JulianTime jt{};
        ldtftd(&ctx, num, n, &jt);
        EXPECT_EQ(jt.day, t.day) << t.number;
        EXPECT_EQ(jt.seconds, t.seconds) << t.number;
    }
}

} // namespace
