// The calendar workers behind the date API. Each is pure: it computes into its
// outputs and returns an error code instead of calling the context's handler,
// so that the exported shims (and the other date families) raise the error in
// one place and no frame between the failure and the handler holds anything.
#pragma once

#include <cstdint>

#include "velmnt23/date.h"

namespace vel::date {

// The error codes that date routines give their handler; none is 0. The codes
// of the model and text families are added beside these.
enum class [[nodiscard]] DateError : int32_t{
    none = 0,           no_format = 600,     bad_unit = 1421, year_range = 1841,
    day_of_year = 1848, julian_range = 1854, no_zone = 1857,
};

constexpr int32_t first_julian = 1;          // 1 January -4712
constexpr int32_t last_julian = 3442447;     // 31 December 4712
constexpr int32_t gregorian_start = 2299161; // 15 October 1582
constexpr int32_t seconds_per_day = 86400;
constexpr int32_t max_year = 4712;

// Calls the context's handler with the code. The handler does not return; if
// it does (or there is none), this returns and the caller gives up its
// operation without writing a result.
void raise(DateCtx *ctx, DateError error);

// Days before month m of a common year; entry 0 belongs to no month.
inline constexpr int32_t month_start_days[14] = {0,   0,   31,  59,  90,  120, 151,
                                                 181, 212, 243, 273, 304, 334, 365};

// The Julian day of 28 February 1982, a Sunday.
constexpr int32_t weekday_origin = 2445029;

// The one leap-year rule of the date family (Julian up to 1582, Gregorian
// from 1583 on; -4712 is common, year 0 is a leap year).
inline bool is_leap(int32_t year) noexcept {
    // Written without short cuts: the years of a list of dates come in no
    // order a branch could learn.
    const bool four = year % 4 == 0;
    if (year <= 1582) return four & (year != -4712);
    return (four & (year % 100 != 0)) | (year % 400 == 0);
}
// Days in the month (1 to 12) of the year.
int32_t month_length(int32_t year, int32_t month) noexcept;
// Days before the month (0 to 13) of a common year.
inline int32_t month_start(int32_t month) noexcept {
    return month >= 0 && month <= 13 ? month_start_days[month] : 0;
}
// Day of the year, 1 to 366.
int32_t day_of_year(int32_t year, int32_t month, int32_t day) noexcept;

// The Julian day of a calendar date (a gap date counts as Julian); in line,
// for the printers that need a weekday for every date.
inline int32_t julian_of(int32_t year, int32_t month, int32_t day) noexcept {
    int64_t y = year;
    int64_t j = y == -4712 ? 0 : (y + 4711) / 4 + (y + 4712) * 365;
    if (y >= 1583) j += (y - 1201) / 400 + (1501 - y) / 100 - 10;
    j += month_start(month) + day + ((month >= 3) & is_leap(year));
    if (y == 1582 && ((month == 10 && day >= 15) || month == 11 || month == 12)) j -= 10;
    return static_cast<int32_t>(j);
}
DateError month_day_of(int32_t year, int32_t day_of_year, int8_t &month, int8_t &day) noexcept;
DateError calendar_of(int32_t julian, int16_t &year, int8_t &month, int8_t &day) noexcept;
// Weekday 1 to 7 of a Julian day when the week starts on first_day (0 Sunday).
inline int32_t weekday_of(int32_t julian, int32_t first_day) noexcept {
    const int64_t r = (int64_t{julian} - first_day - weekday_origin) % 7;
    return static_cast<int32_t>(r + (7 & (r >> 63))) + 1; // a negative remainder plus 7
}
// The weekday of the last day before each month, counted in a year that
// starts on 1 March (so that the leap day falls at its end), with Sunday 0:
// three bits a month, January lowest, so that no table is read.
constexpr uint64_t month_shifts = 0ull | 3ull << 3 | 2ull << 6 | 5ull << 9 | 0ull << 12 |
                                  3ull << 15 | 5ull << 18 | 1ull << 21 | 4ull << 24 | 6ull << 27 |
                                  2ull << 30 | 4ull << 33;
// Whether a date is one weekday_of_date counts within its 400-year cycle: a
// Gregorian date (from 1583 on) with a month and a day it can add up.
inline bool counts_in_cycle(int32_t year, int32_t month, int32_t day) noexcept {
    return year >= 1583 && year <= 32767 && month >= 1 && month <= 12 && day >= -1000 &&
           day <= 1000;
}
// Days of such a date from a Sunday of its cycle, plus 70000 (a multiple of 7
// that keeps the count positive with up to 65535 taken off); unsigned
// throughout, as the count is at least 1582 - 1000 + 70000.
inline uint32_t cycle_count(int32_t year, int32_t month, int32_t day) noexcept {
    const uint32_t y = static_cast<uint32_t>(year) - (month < 3 ? 1u : 0u);
    const uint32_t shift = static_cast<uint32_t>(month_shifts >> (3 * (month - 1))) & 7u;
    return y + y / 4 - y / 100 + y / 400 + shift + static_cast<uint32_t>(day) + 70000u;
}
// Weekday 1 to 7 of a calendar date when the week starts on first_day, the
// same as weekday_of(julian_of(year, month, day), first_day). A Gregorian date
// (from 1583 on) is counted within its 400-year cycle, which needs no Julian
// day; any other date goes through the Julian day.
inline int32_t weekday_of_date(int32_t year, int32_t month, int32_t day,
                               int32_t first_day) noexcept {
    if (!counts_in_cycle(year, month, day) || first_day < 0 || first_day > 65535)
        return weekday_of(julian_of(year, month, day), first_day);
    const uint32_t count = cycle_count(year, month, day) - static_cast<uint32_t>(first_day);
    return static_cast<int32_t>(count % 7) + 1;
}

// The territory's first day of the week, 0 (Sunday) without a handle.
int32_t first_day_of_week(const DateCtx *ctx) noexcept;

JulianTime to_julian(const DateRec &date) noexcept;
DateError from_julian(const JulianTime &jt, DateRec &out) noexcept;
DateExt to_external(const DateRec &date) noexcept;
uint32_t check(const void *record, uint32_t form) noexcept;

DateError add_months(const DateRec &in, int32_t months, DateRec &out) noexcept;
DateError add_time(const DateRec &in, int32_t days, int32_t seconds, DateRec &out) noexcept;
int32_t compare(const DateRec &a, const DateRec &b) noexcept;
uint32_t months_between(const DateRec &a, const DateRec &b, uint8_t *out) noexcept;
DateError next_day(const DateRec &in, int32_t weekday, int32_t first_day, DateRec &out) noexcept;
DateRec last_day(const DateRec &in) noexcept;
int32_t iso_week(const DateRec &date) noexcept;
int32_t iso_year(const DateRec &date) noexcept;
DateError truncate(const DateRec &in, int32_t unit, int32_t first_day, DateRec &out) noexcept;
DateError round(const DateRec &in, int32_t unit, int32_t first_day, DateRec &out) noexcept;

uint32_t day_number_of(const JulianTime &jt, uint8_t *out) noexcept;
JulianTime julian_of_day_number(const uint8_t *number, uint32_t length) noexcept;

// Row of ldttzn, or -1.
int32_t zone_row(const char *name, uint32_t length) noexcept;

} // namespace vel::date
