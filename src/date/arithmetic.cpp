// Date arithmetic: months and days added, comparison, months between, next
// weekday, last day of the month, ISO weeks, truncation and rounding.
#include "date/calendar.hpp"

#include "velmnt23/number.h"

namespace vel::date {
namespace {

// Rounds toward negative infinity, where plain C++ division would round toward zero; d must be
// positive. For n = -1 and d = 12 it computes -((1 + 11) / 12) = -1, which keeps the month
// remainder in add_months within 0 to 11 for years before 1.
constexpr int64_t floor_div(int64_t n, int64_t d) noexcept {
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// The seconds of a 31-day month: every month counts as 31 days for the
// fraction of months between two dates.
constexpr int32_t month_fraction_seconds = 2678400;

// One row per position of a year in the 28-year cycle: A B C D E as the ISO
// week computation reads them.
struct IsoRow {
    // e is the day of the year from which weeks are counted, and 0 puts that start one day before
    // 1 January. a is 1 when e begins week 2 rather than week 1. b and c send the days before e to
    // week 53 or week 52 of the previous year. d is 1 when a computed week 53 belongs to the next
    // year as its week 1.
    uint8_t a, b, c, d, e;
};
// The order of the rows is the data: iso_row picks them by position, with row 0 standing for years
// such as 2004.
constexpr IsoRow iso_week_cycle[28] = {
    {1, 0, 0, 0, 5}, {0, 1, 0, 0, 3}, {0, 0, 1, 1, 2}, {0, 0, 0, 1, 1}, {0, 0, 0, 1, 0},
    {1, 0, 0, 0, 5}, {0, 1, 0, 0, 4}, {0, 0, 1, 0, 3}, {0, 0, 1, 1, 2}, {0, 0, 0, 1, 0},
    {1, 0, 0, 1, 6}, {1, 0, 0, 0, 5}, {0, 1, 0, 0, 4}, {0, 0, 1, 1, 2}, {1, 0, 0, 1, 8},
    {1, 0, 0, 1, 7}, {1, 0, 0, 0, 6}, {0, 1, 0, 0, 4}, {0, 0, 1, 0, 3}, {0, 0, 1, 0, 2},
    {1, 0, 0, 1, 8}, {1, 0, 0, 1, 6}, {1, 0, 0, 0, 5}, {0, 1, 0, 0, 4}, {0, 0, 1, 1, 3},
    {1, 0, 0, 1, 8}, {1, 0, 0, 1, 7}, {1, 0, 0, 1, 6},
};

// Year 2000 gives (2000 - 16) % 28 = 24, the row {0, 0, 1, 1, 3}.
const IsoRow &iso_row(int32_t year) noexcept {
    // Years of 0 and below are folded onto positive ones, 0 to 1 and -1 to 2, so that the cycle
    // continues across the era change.
    const int32_t y = year > 0 ? year : 1 - year;
    int32_t pos = (y - 16) % 28;
    // The remainder is negative for y below 16, and the table needs an index from 0 to 27: y = 1
    // gives -15, which becomes 13.
    if (pos < 0) pos += 28;
    return iso_week_cycle[pos];
}

// The week and the year offset (-1, 0, 1) of a date's ISO week.
void iso_week_and_year(const DateRec &date, int32_t &week, int32_t &offset) noexcept {
    // For 1 January 2000, n is 1 and e is 3, so the date falls before the counted weeks; c is 1,
    // and the result is week 52 with offset -1. For 31 December 2001, n is 365, e is 8 and a is 1:
    // w is 357 / 7 + 1 = 52, raised to 53, and d turns that into week 1 with offset 1.
    const int32_t n = day_of_year(date.year, date.month, date.day);
    const IsoRow &r = iso_row(date.year);
    int32_t w = (n - r.e) / 7 + 1;
    // Days before e can give zero here, as (1 - 8) / 7 + 1 does; they still belong to week 1 when
    // neither b nor c claims them.
    if (w < 1) w = 1;
    if (n >= r.e && r.a == 1) ++w;
    // This test must come before the n >= e branch, which would otherwise report week 53 of the
    // date's own year. Rows with d = 0 keep their week 53.
    if (w == 53 && r.d == 1) {
        week = 1;
        offset = 1;
    } else if (n >= r.e) {
        week = w;
        offset = 0;
    } else if (r.b == 1) {
        week = 53;
        offset = -1;
    } else if (r.c == 1) {
        week = 52;
        offset = -1;
    } else {
        week = w;
        offset = 0;
    }
}

void clear_time(DateRec &d) noexcept {
    d.hour = d.minute = d.second = 0;
}

// The month advanced by count (1 or 3), past December to January of the next
// year; the day is left as it is (the truncation that follows sets it).
void advance_month(DateRec &d, int32_t count) noexcept {
    // With a count of 3 the month may land inside the new quarter instead of at its start:
    // November goes to January, and August to November, which truncation then moves back to
    // October.
    const int32_t m = d.month + count;
    if (m > 12) {
        d.month = 1;
        ++d.year;
    } else {
        d.month = static_cast<int8_t>(m);
    }
}

// Many element codes share one kind. Both truncate and round switch over these values, so a new
// kind needs a case in each of them.
enum class UnitKind {
    century,
    year,
    quarter,
    month,
    week_of_year,
    week_of_month,
    week,
    day,
    hour,
    minute,
    invalid
};

// The kind of each date element code as a unit of truncation and rounding.
constexpr UnitKind X = UnitKind::invalid;
// Indexed directly by element code, so an entry's position is its meaning. The length must agree
// with the bound tested in unit_kind.
constexpr UnitKind unit_kinds[39] = {
    X,                       // 0
    UnitKind::century,       // 1 CC
    UnitKind::century,       // 2 SCC
    UnitKind::year,          // 3 I
    UnitKind::year,          // 4 Y
    UnitKind::year,          // 5 IY
    UnitKind::year,          // 6 YY
    UnitKind::year,          // 7 IYY
    UnitKind::year,          // 8 YYY
    UnitKind::year,          // 9 IYYY
    UnitKind::year,          // 10 YYYY
    X,                       // 11
    UnitKind::year,          // 12 SYYYY
    X,                       // 13
    UnitKind::year,          // 14 YEAR
    UnitKind::year,          // 15 SYEAR
    UnitKind::quarter,       // 16 Q
    UnitKind::month,         // 17 MM
    UnitKind::week_of_year,  // 18 IW
    UnitKind::week_of_year,  // 19 WW
    UnitKind::week_of_month, // 20 W
    UnitKind::week,          // 21 D
    UnitKind::day,           // 22 DD
    UnitKind::day,           // 23 DDD
    UnitKind::hour,          // 24 HH24
    UnitKind::hour,          // 25 HH
    UnitKind::minute,        // 26 MI
    X,                       // 27
    X,                       // 28
    UnitKind::day,           // 29 J
    UnitKind::month,         // 30 MONTH
    UnitKind::month,         // 31 MON
    UnitKind::week,          // 32 DAY
    UnitKind::week,          // 33 DY
    X,                       // 34
    X,                       // 35
    X,                       // 36
    X,                       // 37
    UnitKind::month,         // 38 RM
};

UnitKind unit_kind(int32_t unit) noexcept {
    // The exported routines pass the caller's unit through unchecked, so this bound is what keeps
    // the table index in range.
    return unit >= 0 && unit < 39 ? unit_kinds[unit] : UnitKind::invalid;
}

// A century boundary at year 0 is no date: it becomes the first year of the
// era of the year it came from.
void mend_year_zero(DateRec &d, int32_t from_year) noexcept {
    // Year 50 truncates to 0 and becomes 1, while year -50 truncates to 0 and becomes -1.
    if (d.year == 0) d.year = from_year < 0 ? -1 : 1;
}

} // namespace

// Works on a single count of months, so a carry or borrow between month and year needs no special
// case. The time of day is carried over unchanged, and out is written only on success.
DateError add_months(const DateRec &in, int32_t months, DateRec &out) noexcept {
    // Month numbers are made zero-based here, and the + 1 below undoes it. December 2023 plus 2
    // gives 24276 + 12 + 2 - 1 = 24289, hence year 2024 and remainder 1, which is February.
    const int64_t t = 12 * int64_t{in.year} + in.month + months - 1;
    const int64_t year = floor_div(t, 12);
    const int32_t month = static_cast<int32_t>(t - year * 12) + 1;
    if (year > max_year) return DateError::year_range;
    const int32_t old_length = month_length(in.year, in.month);
    const int32_t new_length = month_length(static_cast<int32_t>(year), month);
    DateRec r = in;
    r.year = static_cast<int16_t>(year);
    r.month = static_cast<int8_t>(month);
    // The last day of a month stays a last day, so 28 February 2023 plus one month is 31 March. A
    // day the new month lacks is cut to its end, so 30 January plus one month is 28 or 29
    // February.
    if (in.day == old_length || in.day > new_length) r.day = static_cast<int8_t>(new_length);
    out = r;
    return DateError::none;
}

// Seconds are first reduced to a time of day plus whole days, then the days go through the Julian
// day. The work happens in a local copy, so out may be the same record as in and is untouched on
// failure.
DateError add_time(const DateRec &in, int32_t days, int32_t seconds, DateRec &out) noexcept {
    DateRec r = in;
    int64_t day_count = days;
    if (seconds != 0) {
        // 64-bit arithmetic, because the given seconds may already be near the 32-bit limit before
        // the time of day is added.
        int64_t s = int64_t{seconds} + in.hour * 3600 + in.minute * 60 + in.second;
        day_count += s / seconds_per_day;
        s %= seconds_per_day;
        // C++ division leaves a negative remainder for a negative sum, so one day is borrowed.
        // 00:00:10 minus 20 seconds gives s = -10, which becomes 23:59:50 of the day before.
        if (s < 0) {
            s += seconds_per_day;
            --day_count;
        }
        r.hour = static_cast<int8_t>(s / 3600);
        r.minute = static_cast<int8_t>(s % 3600 / 60);
        r.second = static_cast<int8_t>(s % 60);
    }
    // When no day changes, the date fields are kept as they are and the calendar conversion is
    // skipped.
    if (day_count != 0) {
        const int64_t j = int64_t{julian_of(in.year, in.month, in.day)} + day_count;
        if (j < first_julian) return DateError::julian_range;
        // A day count that no Julian day can hold is past every year.
        if (j > INT32_MAX) return DateError::year_range;
        // The narrowing cast depends on the two range tests above it.
        const DateError e = calendar_of(static_cast<int32_t>(j), r.year, r.month, r.day);
        if (e != DateError::none) return e;
    }
    out = r;
    return DateError::none;
}

int32_t compare(const DateRec &a, const DateRec &b) noexcept {
    // Ordered from the most to the least significant field, because the first difference decides.
    // The spare byte takes no part.
    const int32_t pairs[6][2] = {{a.year, b.year}, {a.month, b.month},   {a.day, b.day},
                                 {a.hour, b.hour}, {a.minute, b.minute}, {a.second, b.second}};
    for (const auto &p : pairs)
        if (p[0] != p[1]) return p[0] < p[1] ? -1 : 1;
    return 0;
}

// The result is the difference in calendar months plus a signed fraction from the days and times.
// From 1 February to 15 March, both at midnight, it is 1 + 1209600 / 2678400, about 1.45. The
// return value is the length of the number written to out.
uint32_t months_between(const DateRec &a, const DateRec &b, uint8_t *out) noexcept {
    const int32_t months = (a.year - b.year) * 12 + (a.month - b.month);
    uint8_t whole[LNM_MAX_LENGTH];
    uint32_t whole_length = 0;
    (void)lnmmin(&months, 4, 1, whole, &whole_length);
    const bool both_last =
        a.day == month_length(a.year, a.month) && b.day == month_length(b.year, b.month);
    uint32_t length = 0;
    // Equal days, or two month ends such as 31 March and 28 February 2023, count as whole months,
    // and the times of day are ignored.
    if (a.day == b.day || both_last) {
        for (uint32_t i = 0; i < whole_length; ++i) out[i] = whole[i];
        return whole_length;
    }
    // At most 30 days, 23:59:59 in either direction, which fits 32 bits and keeps the fraction
    // strictly between -1 and 1. It is negative when a's day and time come earlier in the month
    // than b's.
    const int32_t seconds =
        (((a.day - b.day) * 24 + a.hour - b.hour) * 60 + a.minute - b.minute) * 60 + a.second -
        b.second;
    uint8_t s[LNM_MAX_LENGTH], fraction[LNM_MAX_LENGTH];
    uint32_t s_length = 0, fraction_length = 0;
    (void)lnmmin(&seconds, 4, 1, s, &s_length);
    // The divisor is given as a null pointer with the plain integer in the length position.
    lnmdiv(s, static_cast<int32_t>(s_length), nullptr, month_fraction_seconds, fraction,
           &fraction_length);
    lnmqaos(whole, static_cast<int32_t>(whole_length), fraction,
            static_cast<int32_t>(fraction_length), out, &length, 0);
    return length;
}

DateError next_day(const DateRec &in, int32_t weekday, int32_t first_day, DateRec &out) noexcept {
    // Folds any weekday number into 1 to 7, so 0 becomes 7 and 8 becomes 1. The subtraction is
    // done in 64 bits so that the smallest int32_t does not overflow.
    const int32_t target = static_cast<int32_t>((int64_t{weekday} - 1) % 7 + 7) % 7 + 1;
    const int32_t j = julian_of(in.year, in.month, in.day);
    int32_t d = target - weekday_of(j, first_day);
    // The result is strictly later than the input: a date already on the wanted weekday moves 7
    // days, and a difference of -3 becomes 4.
    if (d <= 0) d += 7;
    // Passing zero seconds preserves the time of day.
    return add_time(in, d, 0, out);
}

DateRec last_day(const DateRec &in) noexcept {
    DateRec r = in;
    // Only the day changes; the time of day stays.
    r.day = static_cast<int8_t>(month_length(in.year, in.month));
    return r;
}

int32_t iso_week(const DateRec &date) noexcept {
    int32_t week = 0, offset = 0;
    iso_week_and_year(date, week, offset);
    return week;
}

int32_t iso_year(const DateRec &date) noexcept {
    int32_t week = 0, offset = 0;
    iso_week_and_year(date, week, offset);
    // 1 January 2000 has offset -1, so its ISO year is 1999.
    return date.year + offset;
}

// Sets the fields below the unit to their lowest values. Units of a day or more go on to the
// shared clearing of the time at the end, and out is written only on success, so it may be the
// same record as in.
DateError truncate(const DateRec &in, int32_t unit, int32_t first_day, DateRec &out) noexcept {
    DateRec r = in;
    switch (unit_kind(unit)) {
    case UnitKind::century:
        // Both signs move toward zero: 1987 becomes 1900, and -4712 becomes -4700.
        r.year = static_cast<int16_t>(in.year >= 0 ? in.year - in.year % 100
                                                   : in.year + (-in.year) % 100);
        mend_year_zero(r, in.year);
        r.month = r.day = 1;
        break;
    case UnitKind::year:
        r.month = r.day = 1;
        break;
    case UnitKind::quarter:
        // August gives 8 - 7 % 3 = 7, the first month of its quarter.
        r.month = static_cast<int8_t>(in.month - (in.month - 1) % 3);
        r.day = 1;
        break;
    case UnitKind::month:
        r.day = 1;
        break;
    case UnitKind::week_of_year: {
        const int32_t n = day_of_year(in.year, in.month, in.day);
        // These weeks start on the weekday of 1 January: day 10 of the year goes back to 10 - 9 %
        // 7 = 8.
        const DateError e = month_day_of(in.year, n - (n - 1) % 7, r.month, r.day);
        if (e != DateError::none) return e;
        break;
    }
    case UnitKind::week_of_month:
        // Weeks of the month begin on days 1, 8, 15, 22 and 29, whatever the weekday.
        r.day = static_cast<int8_t>(in.day - (in.day - 1) % 7);
        break;
    case UnitKind::week: {
        const int32_t j = julian_of(in.year, in.month, in.day);
        // Steps back to the first day of the territory's week. This can fall before the first day
        // of the calendar, and the error is then passed on.
        const DateError e = add_time(in, 1 - weekday_of(j, first_day), 0, r);
        if (e != DateError::none) return e;
        break;
    }
    case UnitKind::day:
        break;
    case UnitKind::hour:
        // Hour and minute return early because the clearing below would also wipe the hour they
        // must keep.
        r.minute = r.second = 0;
        out = r;
        return DateError::none;
    case UnitKind::minute:
        r.second = 0;
        out = r;
        return DateError::none;
    case UnitKind::invalid:
        return DateError::bad_unit;
    }
    clear_time(r);
    out = r;
    return DateError::none;
}

// Moves the date forward so that anything in the upper half of its unit enters the next one, then
// lets truncate find the start. The fields left over from the move do not matter, since truncate
// resets them.
DateError round(const DateRec &in, int32_t unit, int32_t first_day, DateRec &out) noexcept {
    DateRec r = in;
    DateError e = DateError::none;
    // Three days and 12 hours are half of a seven-day week. This writes r and leaves in unchanged,
    // so the cases below can still compare with the original date.
    const auto half_week = [&] { return add_time(in, 3, 43200, r); };
    switch (unit_kind(unit)) {
    case UnitKind::century:
        // Moves away from zero in both eras, to match truncate, which cuts toward zero: 1950
        // becomes 2000, and -1950 becomes -2000.
        r.year = static_cast<int16_t>(in.year < 0 ? in.year - 50 : in.year + 50);
        break;
    case UnitKind::year:
        if (in.month >= 7) ++r.year;
        break;
    case UnitKind::quarter: {
        const int32_t q = (in.month - 1) % 3;
        // The middle of a quarter is the 16th of its second month.
        if (q == 2 || (q == 1 && in.day >= 16)) advance_month(r, 3);
        break;
    }
    case UnitKind::month:
        if (in.day >= 16) advance_month(r, 1);
        break;
    case UnitKind::week_of_year:
        e = half_week();
        // Weeks restart on 1 January, so the shift must not leave the year. 30 December 2023 would
        // reach 2 January; set to 31 December, day 365, it truncates to itself, the start of the
        // last week of that year.
        if (e == DateError::none && r.year != in.year) {
            r = in;
            r.month = 12;
            r.day = 31;
        }
        break;
    case UnitKind::week_of_month:
        e = half_week();
        // The last week start inside a month is day 29, so a shift that leaves the month is pulled
        // back to it. February of a common year has no day 29, so there the shifted date stays in
        // March and truncates to 1 March.
        if (e == DateError::none && r.month != in.month && !(in.month == 2 && !is_leap(in.year))) {
            r = in;
            r.day = 29;
        }
        break;
    case UnitKind::week:
        e = half_week();
        break;
    case UnitKind::day:
        // The time of day needs no change here, because truncate clears it.
        if (in.hour >= 12) e = add_time(in, 1, 0, r);
        break;
    case UnitKind::hour:
        // Half a unit is added rather than the field raised, so that add_time carries into the
        // next hour or day: 23:45 becomes 00:15 of the next day, then 00:00.
        if (in.minute >= 30) e = add_time(in, 0, 1800, r);
        break;
    case UnitKind::minute:
        if (in.second >= 30) e = add_time(in, 0, 30, r);
        break;
    case UnitKind::invalid:
        return DateError::bad_unit;
    }
    if (e != DateError::none) return e;
    DateRec t;
    e = truncate(r, unit, first_day, t);
    if (e != DateError::none) return e;
    // Rounding up from the years before 1 passes year 0, which is no date: the
    // year after -1 is 1. (A century keeps its era; truncate mends that.)
    if (t.year == 0) t.year = 1;
    // Rounding up from the last days of 4712 would leave the calendar.
    if (t.year > max_year) return DateError::year_range;
    out = t;
    return DateError::none;
}

// Writes the day plus seconds / 86400 as one number, so 43200 seconds add 0.5, and returns its
// length in bytes.
uint32_t day_number_of(const JulianTime &jt, uint8_t *out) noexcept {
    uint8_t day[LNM_MAX_LENGTH], secs[LNM_MAX_LENGTH], fraction[LNM_MAX_LENGTH];
    uint32_t day_length = 0, secs_length = 0, fraction_length = 0, length = 0;
    (void)lnmmin(&jt.day, 4, 1, day, &day_length);
    (void)lnmmin(&jt.seconds, 4, 1, secs, &secs_length);
    lnmdiv(secs, static_cast<int32_t>(secs_length), nullptr, seconds_per_day, fraction,
           &fraction_length);
    lnmqaos(day, static_cast<int32_t>(day_length), fraction, static_cast<int32_t>(fraction_length),
            out, &length, 0);
    return length;
}

// Splits the number into whole days and a fraction, then turns the fraction into seconds rounded
// to the nearest whole one. Both parts carry the sign of the number, as the whole part is cut
// toward zero.
JulianTime julian_of_day_number(const uint8_t *number, uint32_t length) noexcept {
    const int32_t len = static_cast<int32_t>(length);
    uint8_t whole[LNM_MAX_LENGTH], fraction[LNM_MAX_LENGTH], secs[LNM_MAX_LENGTH];
    uint8_t rounded[LNM_MAX_LENGTH], half[LNM_MAX_LENGTH];
    uint32_t whole_length = 0, fraction_length = 0, secs_length = 0, rounded_length = 0,
             half_length = 0;
    JulianTime jt{0, 0};
    lnmtru(number, len, whole, &whole_length, 0);
    (void)lnmsni(whole, static_cast<int32_t>(whole_length), &jt.day, 4, 2);
    lnmqaos(number, len, whole, static_cast<int32_t>(whole_length), fraction, &fraction_length, 4);
    lnmmul(fraction, static_cast<int32_t>(fraction_length), nullptr, seconds_per_day, secs,
           &secs_length);
    // Half a second with the sign of the number is added before truncation, so halves round away
    // from zero: 0.864 becomes 1.364 and then 1, and -0.864 becomes -1.364 and then -1.
    const int32_t sign = lnmsgn(number, len) < 0 ? -1 : 1;
    lnmdiv(nullptr, sign, nullptr, 2, half, &half_length);
    lnmqaos(secs, static_cast<int32_t>(secs_length), half, static_cast<int32_t>(half_length),
            rounded, &rounded_length, 0);
    lnmtru(rounded, static_cast<int32_t>(rounded_length), secs, &secs_length, 0);
    (void)lnmsni(secs, static_cast<int32_t>(secs_length), &jt.seconds, 4, 2);
    return jt;
}

} // namespace vel::date

// ---- Exported shims ------------------------------------------------------

using namespace vel::date;

// Adds a signed number of months.
extern "C" VELMNT23_API void ldtadm(DateCtx *ctx, DateRec *out, const DateRec *in, int32_t months) {
    // Null arguments return quietly, without calling the error handler.
    if (!out || !in) return;
    // The worker fills a local record, so *out keeps its old value if the handler returns after an
    // error.
    DateRec r;
    if (const DateError e = add_months(*in, months, r); e != DateError::none) return raise(ctx, e);
    *out = r;
}

// Adds days and seconds.
extern "C" VELMNT23_API void ldtads(DateCtx *ctx, DateRec *out, const DateRec *in,
                                    const DateDelta *delta) {
    if (!out || !in || !delta) return;
    DateRec r;
    if (const DateError e = add_time(*in, delta->days, delta->seconds, r); e != DateError::none)
        return raise(ctx, e);
    *out = r;
}

// -1, 0 or 1 as a is before, equal to or after b.
extern "C" VELMNT23_API int32_t ldtcmp(const DateRec *a, const DateRec *b) noexcept {
    // A null argument yields 0, the same answer as two equal dates.
    return a && b ? compare(*a, *b) : 0;
}

// The months from b to a as a number.
extern "C" VELMNT23_API uint32_t ldtsbm(DateCtx *, uint8_t *out, const DateRec *a,
                                        const DateRec *b) noexcept {
    // A length of 0 means an argument was null and nothing was written.
    return out && a && b ? months_between(*a, *b, out) : 0;
}

// The next date with the given weekday number.
extern "C" VELMNT23_API void ldtnxd(DateCtx *ctx, DateRec *out, const DateRec *in,
                                    int32_t weekday) {
    if (!out || !in) return;
    DateRec r;
    // Without a context or a language handle the first day of the week is taken as 0.
    if (const DateError e = next_day(*in, weekday, first_day_of_week(ctx), r); e != DateError::none)
        return raise(ctx, e);
    *out = r;
}

// The last day of the date's month.
extern "C" VELMNT23_API void ldtldd(DateCtx *, DateRec *out, const DateRec *in) noexcept {
    if (out && in) *out = last_day(*in);
}

// ISO week of a date.
extern "C" VELMNT23_API int32_t ldtisw(DateCtx *, const DateRec *date) noexcept {
    // Weeks start at 1, so 0 can only mean a null date.
    return date ? iso_week(*date) : 0;
}

// ISO year of a date.
extern "C" VELMNT23_API int32_t ldtisy(DateCtx *, const DateRec *date) noexcept {
    return date ? iso_year(*date) : 0;
}

// Truncates a date to a unit.
extern "C" VELMNT23_API void ldttrn(DateCtx *ctx, DateRec *out, const DateRec *in, int32_t unit) {
    if (!out || !in) return;
    DateRec r;
    if (const DateError e = truncate(*in, unit, first_day_of_week(ctx), r); e != DateError::none)
        return raise(ctx, e);
    *out = r;
}

// Rounds a date to a unit.
extern "C" VELMNT23_API void ldtrnd(DateCtx *ctx, DateRec *out, const DateRec *in, int32_t unit) {
    if (!out || !in) return;
    DateRec r;
    if (const DateError e = round(*in, unit, first_day_of_week(ctx), r); e != DateError::none)
        return raise(ctx, e);
    *out = r;
}

// JulianTime to a day number.
extern "C" VELMNT23_API uint32_t ldtdyf(DateCtx *, const JulianTime *jt, uint8_t *out) noexcept {
    return jt && out ? day_number_of(*jt, out) : 0;
}

// A day number to a JulianTime.
extern "C" VELMNT23_API void ldtftd(DateCtx *, const uint8_t *number, uint32_t length,
                                    JulianTime *out) noexcept {
    // With a null argument *out is left as it was.
    if (number && out) *out = julian_of_day_number(number, length);
}
