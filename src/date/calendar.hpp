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

// The one leap-year rule of the date family (Julian up to 1582, Gregorian
// from 1583 on; -4712 is common, year 0 is a leap year).
bool is_leap(int32_t year) noexcept;
// Days in the month (1 to 12) of the year.
int32_t month_length(int32_t year, int32_t month) noexcept;
// Days before the month (0 to 13) of a common year.
int32_t month_start(int32_t month) noexcept;
// Day of the year, 1 to 366.
int32_t day_of_year(int32_t year, int32_t month, int32_t day) noexcept;

int32_t julian_of(int32_t year, int32_t month, int32_t day) noexcept;
DateError month_day_of(int32_t year, int32_t day_of_year, int8_t &month, int8_t &day) noexcept;
DateError calendar_of(int32_t julian, int16_t &year, int8_t &month, int8_t &day) noexcept;
// Weekday 1 to 7 of a Julian day when the week starts on first_day (0 Sunday).
int32_t weekday_of(int32_t julian, int32_t first_day) noexcept;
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
