// Calendar identities against an independent computation, the checks and the
// seven-byte form.
#include "date_support.hpp"

#include <cstring>

#include "date/calendar.hpp"

using namespace datetest;

namespace {

// Through 1582 each fourth year is a leap year, afterwards the century rule applies: 1500 is leap
// and 1900 is not. The remainder test also works for negative years, since a multiple of 4 leaves
// 0 whatever its sign.
bool textbook_leap(int y) {
    if (y <= 1582) return y % 4 == 0 && y != -4712;
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// October 1582 is given its nominal 31 days. The walk over the calendar skips the ten missing days
// itself.
int textbook_length(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && textbook_leap(y) ? 29 : days[m - 1];
}

// The library's day count by the textbook formula: day 1 is 1 January -4712,
// which the library keeps as a common year.
int64_t expected_julian(int y, int m, int d) {
    if (y == -4712) {
        // The textbook formula treats this year as leap and numbers 1 January as 0, so January and
        // February would come out one too low. Adding up months gives 1 for 1 January and 60 for 1
        // March, and from there the two counts agree.
        int n = d;
        for (int i = 1; i < m; ++i) n += textbook_length(y, i);
        return n;
    }
    return textbook_jdn(y, m, d);
}

TEST(Calendar, KnownJulianDays) {
    struct Case {
        int y, m, d;
        int32_t j;
    } cases[] = {
        {-4712, 1, 1, 1},       {-4712, 12, 31, 365},    {-4711, 1, 1, 366},
        {-1, 12, 31, 1721057},  {0, 1, 1, 1721058},      {1, 1, 1, 1721424},
        {1582, 10, 4, 2299160}, {1582, 10, 15, 2299161}, {1982, 2, 28, 2445029},
        {1995, 1, 1, 2449719},  {4712, 12, 31, 3442447},
    };
    DateCtx ctx = context();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(ldtctj(&ctx, c.y, c.m, c.d), c.j);
        int16_t y;
        int8_t m, d;
        ldtjtc(&ctx, c.j, &y, &m, &d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

// Every day of the calendar, walked forward from 1 January -4712: the Julian
// days are consecutive, agree with the textbook formula, convert back, make a
// valid record (year 0 aside) and survive the seven-byte form.
TEST(Calendar, EveryDayRoundTrips) {
    DateCtx ctx = context();
    int y = -4712, m = 1, d = 1;
    int failures = 0;
    // The bound is the number of 31 December 4712. The failure limit keeps one systematic error
    // from printing millions of lines.
    for (int32_t j = 1; j <= 3442447 && failures < 5; ++j) {
        const int32_t got = ldtctj(&ctx, y, m, d);
        int16_t yy;
        int8_t mm, dd;
        ldtjtc(&ctx, j, &yy, &mm, &dd);
        // The external form stores each time field plus one, so 23:59:58 must appear as 24, 60,
        // 59. These are also the highest hour and minute it can hold.
        DateRec r = rec(y, m, d, 23, 59, 58);
        DateExt x;
        ldtite(&ctx, &r, &x);
        // Century and year are each stored with 100 added, so the offsets come off together: bytes
        // 119 and 195 give 18 * 100 + 195 = 1995, and 53 and 88 give -4800 + 88 = -4712.
        const int ext_year = (x.century - 101) * 100 + x.year;
        const uint32_t bits = ldtchk(&ctx, &r, LDT_FORM_REC);
        const uint32_t ext_bits = ldtchk(&ctx, &x, LDT_FORM_EXT);
        const uint32_t want_bits = y == 0 ? LDT_BAD_YEAR_ZERO : 0;
        if (got != j || expected_julian(y, m, d) != j || yy != y || mm != m || dd != d ||
            ext_year != y || x.month != m || x.day != d || x.hour != 24 || x.minute != 60 ||
            x.second != 59 || bits != want_bits || ext_bits != want_bits) {
            ADD_FAILURE() << "day " << j << " = " << y << "-" << m << "-" << d << ": ctj " << got
                          << ", jtc " << yy << "-" << int(mm) << "-" << int(dd) << ", ext year "
                          << ext_year << ", check " << bits << "/" << ext_bits;
            ++failures;
        }
        // The next calendar day; 4 October 1582 is followed by the 15th.
        if (y == 1582 && m == 10 && d == 4) {
            d = 15;
        } else if (++d > textbook_length(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
    // The step after the last day must have carried into 4713. This confirms that the month
    // lengths add up to exactly the number of days walked.
    EXPECT_EQ(y, 4713);
}

TEST(Calendar, LeapYears) {
    DateCtx ctx = context();
    struct Case {
        int year;
        bool leap;
    } cases[] = {{-4712, false}, {-4711, false}, {-4708, true}, {-4, true},    {-1, false},
                 {0, true},      {4, true},      {1500, true},  {1582, false}, {1600, true},
                 {1700, false},  {1800, false},  {1900, false}, {2000, true},  {2100, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year);
        const int32_t days = ldtctj(&ctx, c.year + 1, 1, 1) - ldtctj(&ctx, c.year, 1, 1);
        // The length of a year is the distance between two 1 Januaries. 1582 lost ten days in
        // October, so it has 355.
        EXPECT_EQ(days, (c.leap ? 366 : 365) - (c.year == 1582 ? 10 : 0));
        DateRec feb29 = rec(c.year, 2, 29);
        EXPECT_EQ(ldtchk(&ctx, &feb29, 0) & LDT_BAD_DAY_HIGH, c.leap ? 0u : 1u);
        // Day 366 exists only in a leap year, where it is 31 December. In other years the call
        // throws 1848 before the two inner checks are reached.
        EXPECT_EQ(error_of([&] {
                      int8_t m, d;
                      ldtdyc(&ctx, c.year, 366, &m, &d);
                      EXPECT_EQ(m, 12);
                      EXPECT_EQ(d, 31);
                  }),
                  c.leap ? 0 : 1848);
    }
}

TEST(Calendar, DayOfYearMatchesMonths) {
    DateCtx ctx = context();
    for (int year : {1995, 1996}) {
        int n = 0;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= textbook_length(year, m); ++d) {
                int8_t mm, dd;
                // The day number rises by one per step and is not reset between months, so a wrong
                // month boundary shows up on the first day it affects.
                ldtdyc(&ctx, year, ++n, &mm, &dd);
                ASSERT_EQ(mm, m) << year << " day " << n;
                ASSERT_EQ(dd, d) << year << " day " << n;
            }
    }
}

TEST(Calendar, JulianDayBelowOneFails) {
    DateCtx ctx = context();
    for (int32_t j : {0, -1, -100000}) {
        int16_t y = 7;
        EXPECT_EQ(error_of([&] { ldtjtc(&ctx, j, &y, nullptr, nullptr); }), 1854);
        EXPECT_EQ(y, 7) << "nothing written on failure";
    }
}

TEST(Calendar, WeekdayFollowsTheFirstDayOfTheWeek) {
    DateCtx ctx = context();
    // 28 February 1982 is a Sunday: weekday 1 of a week starting on Sunday.
    EXPECT_EQ(ldtdow(&ctx, 2445029), 1);
    EXPECT_EQ(ldtdow(&ctx, 2445030), 2);
    EXPECT_EQ(ldtdow(&ctx, 2445028), 7);
    // Counting back from the known Sunday gives a negative difference, and its remainder in C++ is
    // negative too. Here it is -5; adding 7 gives 2, and the final 1 makes day 1 weekday 3.
    EXPECT_EQ(ldtdow(&ctx, 1), ((1 - 2445029) % 7 + 7) % 7 + 1);
    LangId germany;
    ASSERT_NE(lihlntoid("GERMAN_GERMANY.WE8ISO8859P1", 27, &germany), nullptr);
    DateCtx de = context(&germany);
    // The weekdays expected below hold only if the locale reports 1 here, so the test stops if it
    // does not.
    ASSERT_EQ(lihninfo(&germany, 75), 1);
    EXPECT_EQ(ldtdow(&de, 2445029), 7); // Sunday ends a week that starts on Monday
    EXPECT_EQ(ldtdow(&de, 2445030), 1);
}

TEST(Calendar, WeekdayOfADateWithoutItsJulianDay) {
    // The Gregorian count that printing uses agrees with the weekday of the
    // Julian day for every year it serves, days outside the month included,
    // and hands the others (and bad months) to the Julian day.
    using vel::date::julian_of;
    using vel::date::weekday_of;
    using vel::date::weekday_of_date;
    // Years from 1501 to 2499 are checked one by one around the change of calendar, the rest in
    // steps of 7. As 7 shares no factor with 400, the steps still reach different positions in the
    // leap year cycle.
    for (int32_t y = -4712; y <= 32767; y += (y > 1500 && y < 2500) ? 1 : 7) {
        for (int32_t m = 0; m <= 13; ++m) {
            // -128 and 127 are the limits of a signed byte, the type in which a record keeps its
            // day.
            for (int32_t d : {-128, -1, 0, 1, 15, 28, 29, 30, 31, 127}) {
                for (int32_t f : {0, 1, 6, 13}) {
                    ASSERT_EQ(weekday_of_date(y, m, d, f), weekday_of(julian_of(y, m, d), f))
                        << y << "-" << m << "-" << d << " first " << f;
                }
            }
        }
    }
}

TEST(Calendar, CheckBits) {
    struct Case {
        DateRec r;
        uint32_t bits;
    } cases[] = {
        {rec(1995, 6, 17, 13, 5, 0), 0},
        {rec(1995, 2, 29), 1},
        {rec(1995, 4, 0), 3},
        {rec(1995, 13, 40), 4},
        {rec(1995, 0, 40), 12},
        {rec(1995, -3, 40), 12},
        {rec(4713, 1, 1), 16},
        {rec(-4713, 1, 1), 48},
        {rec(1995, 1, 1, 24, 60, 60), 64 | 256 | 1024},
        {rec(1995, 1, 1, -1, -1, -1), 0},
        {rec(1995, 1, -1), 0},
        {rec(1582, 10, 10), 4096},
        {rec(1582, 10, 5), 4096},
        {rec(1582, 10, 15), 0},
        {rec(0, 1, 1), 8192},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.r.year << "-" << int(c.r.month) << "-" << int(c.r.day));
        // The check is called with a null context here, so it must work from the value and the
        // form code alone.
        EXPECT_EQ(ldtchk(nullptr, &c.r, LDT_FORM_REC), c.bits);
    }
    DateRec ok = rec(1995, 1, 1);
    // A form code that is none of the known ones gives 0x8000 and raises no error.
    EXPECT_EQ(ldtchk(nullptr, &ok, 3), 0x8000u);

    struct JCase {
        JulianTime jt;
        // The low day bit comes with the high one only at day 0. Second 86400 is one past the last
        // of a day, and negative values give 0 as in the record form.
        uint32_t bits;
    } julian[] = {{{1, 0}, 0}, {{3442447, 86399}, 0}, {{3442448, 0}, 1},
                  {{0, 0}, 3}, {{5, 86400}, 1024},    {{-5, -1}, 0}};
    for (const JCase &c : julian)
        EXPECT_EQ(ldtchk(nullptr, &c.jt, LDT_FORM_JULIAN), c.bits)
            << c.jt.day << " " << c.jt.seconds;

    struct XCase {
        uint8_t b[7];
        uint32_t bits;
    } ext[] = {
        {{119, 195, 6, 17, 14, 6, 1}, 0},
        {{53, 88, 1, 1, 1, 1, 1}, 0},
        {{119, 195, 13, 31, 1, 1, 1}, 4},
        {{119, 195, 13, 32, 1, 1, 1}, 5},
        {{119, 195, 0, 40, 1, 1, 1}, 12},
        {{119, 195, 2, 0, 1, 1, 1}, 3},
        {{119, 195, 1, 1, 0, 0, 0}, 192 | 768 | 3072},
        {{119, 195, 1, 1, 25, 61, 61}, 64 | 256 | 1024},
        {{100, 100, 1, 1, 1, 1, 1}, 8192},
        {{115, 182, 10, 10, 1, 1, 1}, 4096},
        {{148, 113, 1, 1, 1, 1, 1}, 16},
        {{53, 87, 1, 1, 1, 1, 1}, 48},
    };
    for (const XCase &c : ext) {
        DateExt x;
        std::memcpy(&x, c.b, 7);
        EXPECT_EQ(ldtchk(nullptr, &x, LDT_FORM_EXT), c.bits) << int(c.b[0]) << "," << int(c.b[2]);
    }
}

TEST(Calendar, ExternalForm) {
    struct Case {
        DateRec r;
        uint8_t b[7];
    } cases[] = {
        {rec(1995, 6, 17, 13, 5, 0), {119, 195, 6, 17, 14, 6, 1}},
        {rec(-4712, 1, 1), {53, 88, 1, 1, 1, 1, 1}},
        {rec(-1, 1, 1), {100, 99, 1, 1, 1, 1, 1}},
        {rec(-100, 1, 1), {99, 100, 1, 1, 1, 1, 1}},
        {rec(4712, 12, 31, 23, 59, 59), {147, 112, 12, 31, 24, 60, 60}},
    };
    for (const Case &c : cases) {
        DateExt x;
        ldtite(nullptr, &c.r, &x);
        EXPECT_EQ(std::memcmp(&x, c.b, 7), 0) << c.r.year;
    }
}

TEST(Calendar, JulianPair) {
    DateCtx ctx = context();
    const DateRec r = rec(1995, 6, 17, 13, 5, 7);
    JulianTime jt;
    ldtdtd(&ctx, &r, &jt);
    EXPECT_EQ(jt.day, ldtctj(&ctx, 1995, 6, 17));
    EXPECT_EQ(jt.seconds, 13 * 3600 + 5 * 60 + 7);
    DateRec back{};
    ldtdfd(&ctx, &jt, &back);
    EXPECT_EQ(ldtcmp(&back, &r), 0);
    // Day 0 lies before the calendar, so the conversion must throw and leave the record as it was.
    JulianTime bad{0, 5};
    DateRec untouched = rec(1, 2, 3);
    EXPECT_EQ(error_of([&] { ldtdfd(&ctx, &bad, &untouched); }), 1854);
    EXPECT_EQ(untouched.day, 3);
}

TEST(Clock, FixedDateAndTheClock) {
    DateCtx ctx = context();
    DateRec fixed = rec(1995, 6, 17, 13, 5, 0);
    ldtfxd(&ctx, &fixed);
    DateRec now{};
    // Starting at 99 shows that a fixed date also sets the milliseconds to 0.
    uint32_t ms = 99;
    sldtgd(&ctx, &now, &ms);
    EXPECT_EQ(ldtcmp(&now, &fixed), 0);
    EXPECT_EQ(ms, 0u);
    // A null date clears the fixed one, leaving year 0 in the context, and the next call reads the
    // real clock. That value cannot be known in advance, so the checks only require a plausible
    // year, a valid record and milliseconds below 1000.
    ldtfxd(&ctx, nullptr);
    EXPECT_EQ(ctx.fixed_date.year, 0);
    sldtgd(&ctx, &now, &ms);
    EXPECT_GE(now.year, 2024);
    EXPECT_EQ(ldtchk(&ctx, &now, 0), 0u);
    EXPECT_LT(ms, 1000u);
}

TEST(Zones, Lookup) {
    DateCtx ctx = context();
    // The result is an index into ldttzn, and case does not matter. Length 0 means the name runs
    // to its terminator; any other length is taken exactly, so "PST " with its blank and the short
    // "PS" are unknown names.
    EXPECT_EQ(ldtgtz(&ctx, "PST", 3), 15);
    EXPECT_EQ(ldtgtz(&ctx, "pst", 0), 15);
    EXPECT_EQ(ldtgtz(&ctx, "adt", 0), 0);
    EXPECT_EQ(ldtgtz(&ctx, "YsT", 3), 17);
    EXPECT_EQ(ldtgtz(&ctx, "gmtx", 3), 8); // exactly length bytes are the name
    EXPECT_EQ(error_of([&] { ldtgtz(&ctx, "PST ", 4); }), 1857);
    EXPECT_EQ(error_of([&] { ldtgtz(&ctx, "PS", 2); }), 1857);
    EXPECT_EQ(error_of([&] { ldtgtz(&ctx, "utc", 0); }), 1857);
    // Offsets are minutes from Greenwich: -480 is 8 hours behind. The entry at -210 shows why
    // hours would not do, being 3 and a half hours behind.
    EXPECT_EQ(ldttzn[15].offset, -480);
    EXPECT_STREQ(ldttzn[13].name, "nst");
    EXPECT_EQ(ldttzn[13].offset, -210);
}

} // namespace
