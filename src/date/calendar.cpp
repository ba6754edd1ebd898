// Calendar core: the leap rule, Julian days to and from calendar dates, days of
// the year, weekdays, the Julian pair and the seven-byte form, and the check.
#include "date/calendar.hpp"

#include "locale/handle.hpp"

static_assert(sizeof(DateRec) == 8, "six fields and a spare byte");
static_assert(sizeof(DateExt) == 7, "the seven-byte stored form");
static_assert(sizeof(JulianTime) == 8 && sizeof(DateZone) == 8, "two 32-bit words");

namespace vel::date {
namespace {

bool in_gap(int32_t year, int32_t month, int32_t day) noexcept {
    return year == 1582 && month == 10 && day >= 5 && day <= 14;
}

} // namespace

int32_t month_length(int32_t year, int32_t month) noexcept {
    if (month < 1 || month > 12) return 31;
    if (month == 2 && is_leap(year)) return 29;
    return month_start_days[month + 1] - month_start_days[month];
}

int32_t day_of_year(int32_t year, int32_t month, int32_t day) noexcept {
    return month_start(month) + day + (month >= 3 && is_leap(year) ? 1 : 0);
}

DateError month_day_of(int32_t year, int32_t day_of_year, int8_t &month, int8_t &day) noexcept {
    const uint32_t leap = is_leap(year) ? 1 : 0;
    if (day_of_year == 366 && !leap) return DateError::day_of_year;
    uint32_t n = static_cast<uint32_t>(day_of_year);
    if (n > 59 + leap) n = n - leap + 2;
    const uint32_t p = 100 * (n + 91);
    month = static_cast<int8_t>(p / 3055 - 2);
    day = static_cast<int8_t>(n + 91 - (p - p % 3055) / 100);
    return DateError::none;
}

DateError calendar_of(int32_t julian, int16_t &year, int8_t &month, int8_t &day) noexcept {
    if (julian < first_julian) return DateError::julian_range;
    if (julian < 366) {
        year = -4712;
        return month_day_of(-4712, julian, month, day);
    }
    if (julian < gregorian_start) {
        const int32_t r = (julian - 366) % 1461;
        int32_t q = r / 365;
        const int32_t s = r % 365;
        int32_t n = s + 1;
        if (s == 0 && q == 4) {
            n = 366;
            q = 3;
        }
        const int32_t y = ((julian - 366) / 1461) * 4 - 4711 + q;
        year = static_cast<int16_t>(y);
        return month_day_of(y, n, month, day);
    }
    const int64_t t = 4 * static_cast<int64_t>(julian) - 6884477;
    const int64_t c = t / 146097;
    const int64_t u = (t % 146097) / 4 * 4 + 3;
    const int64_t v = u % 1461;
    const int64_t w = (v / 4) * 5 + 2;
    int64_t d = (w % 153) / 5 + 1;
    int64_t m = w / 153;
    int64_t y = c * 100 + u / 1461;
    if (m >= 10) {
        m -= 9;
        y += 1;
    } else {
        m += 3;
    }
    year = static_cast<int16_t>(y);
    month = static_cast<int8_t>(m);
    day = static_cast<int8_t>(d);
    return DateError::none;
}

int32_t first_day_of_week(const DateCtx *ctx) noexcept {
    // Locale numeric item 75, read from the territory as lihninfo reads it.
    if (!ctx || !ctx->lang) return 0;
    return locale::territory_of(ctx->lang)->first_day_of_week;
}

JulianTime to_julian(const DateRec &date) noexcept {
    JulianTime jt;
    jt.day = julian_of(date.year, date.month, date.day);
    jt.seconds = (date.hour * 60 + date.minute) * 60 + date.second;
    return jt;
}

DateError from_julian(const JulianTime &jt, DateRec &out) noexcept {
    DateRec r{};
    const DateError e = calendar_of(jt.day, r.year, r.month, r.day);
    if (e != DateError::none) return e;
    r.hour = static_cast<int8_t>(jt.seconds / 3600);
    r.minute = static_cast<int8_t>(jt.seconds % 3600 / 60);
    r.second = static_cast<int8_t>(jt.seconds % 60);
    r.spare = out.spare;
    out = r;
    return DateError::none;
}

DateExt to_external(const DateRec &date) noexcept {
    DateExt x;
    x.century = static_cast<uint8_t>(100 + date.year / 100);
    x.year = static_cast<uint8_t>(100 + date.year % 100);
    x.month = static_cast<uint8_t>(date.month);
    x.day = static_cast<uint8_t>(date.day);
    x.hour = static_cast<uint8_t>(date.hour + 1);
    x.minute = static_cast<uint8_t>(date.minute + 1);
    x.second = static_cast<uint8_t>(date.second + 1);
    return x;
}

namespace {

// The bits shared by the record and the seven-byte form: the year, the gap and
// year 0, and the day against its month. month_bits is what the month
// contributed (a bad month decides whether the day is tested, and how).
uint32_t check_calendar(int32_t year, int32_t month, int32_t day, uint32_t month_bits,
                        bool ext) noexcept {
    uint32_t bits = 0;
    if (year > max_year) bits |= LDT_BAD_YEAR_HIGH;
    if (year < -max_year) bits |= LDT_BAD_YEAR_LOW;
    if (year == 0) bits |= LDT_BAD_YEAR_ZERO;
    // A bad month skips the day, except that the seven-byte form tests the day
    // of a month above 12 against December.
    const bool test_day = month_bits == 0 || (ext && month_bits == LDT_BAD_MONTH_HIGH);
    if (test_day) {
        if (day == 0)
            bits |= LDT_BAD_DAY_ZERO;
        else if (day > month_length(year, month_bits ? 12 : month))
            bits |= LDT_BAD_DAY_HIGH;
    }
    if (in_gap(year, month, day)) bits |= LDT_BAD_GAP;
    return bits;
}

uint32_t check_record(const DateRec &d) noexcept {
    uint32_t bits = 0;
    if (d.month > 12) bits |= LDT_BAD_MONTH_HIGH;
    if (d.month <= 0) bits |= LDT_BAD_MONTH_ZERO;
    bits |= check_calendar(d.year, d.month, d.day, bits, false);
    if (d.hour > 23) bits |= LDT_BAD_HOUR_HIGH;
    if (d.minute > 59) bits |= LDT_BAD_MINUTE_HIGH;
    if (d.second > 59) bits |= LDT_BAD_SECOND_HIGH;
    return bits;
}

uint32_t check_julian(const JulianTime &jt) noexcept {
    uint32_t bits = 0;
    if (jt.day > last_julian) bits |= LDT_BAD_DAY_HIGH;
    if (jt.day == 0) bits |= LDT_BAD_DAY_ZERO;
    if (jt.seconds >= seconds_per_day) bits |= LDT_BAD_SECOND_HIGH;
    return bits;
}

uint32_t check_external(const DateExt &x) noexcept {
    uint32_t bits = 0;
    const int32_t year = (x.century - 101) * 100 + x.year;
    if (x.month > 12) bits |= LDT_BAD_MONTH_HIGH;
    if (x.month == 0) bits |= LDT_BAD_MONTH_ZERO;
    bits |= check_calendar(year, x.month, x.day, bits, true);
    if (x.hour > 24) bits |= LDT_BAD_HOUR_HIGH;
    if (x.hour == 0) bits |= LDT_BAD_HOUR_ZERO;
    if (x.minute > 60) bits |= LDT_BAD_MINUTE_HIGH;
    if (x.minute == 0) bits |= LDT_BAD_MINUTE_ZERO;
    if (x.second > 60) bits |= LDT_BAD_SECOND_HIGH;
    if (x.second == 0) bits |= LDT_BAD_SECOND_ZERO;
    return bits;
}

} // namespace

uint32_t check(const void *record, uint32_t form) noexcept {
    if (!record) return LDT_BAD_FORM;
    switch (form) {
    case LDT_FORM_REC:
        return check_record(*static_cast<const DateRec *>(record));
    case LDT_FORM_JULIAN:
        return check_julian(*static_cast<const JulianTime *>(record));
    case LDT_FORM_EXT:
        return check_external(*static_cast<const DateExt *>(record));
    default:
        return LDT_BAD_FORM;
    }
}

void raise(DateCtx *ctx, DateError error) {
    if (ctx && ctx->on_error) ctx->on_error(ctx, static_cast<int32_t>(error));
}

} // namespace vel::date

// ---- Exported shims ------------------------------------------------------
//
// The routines that can fail are not noexcept: the caller's handler may leave
// them by throwing. Each raises only after its worker returned, with nothing
// of its own alive, and writes its outputs only on success.

using namespace vel::date;

// Checks a date in one of the three forms; 0 when valid.
extern "C" VELMNT23_API uint32_t ldtchk(DateCtx *, const void *record, uint32_t form) noexcept {
    return check(record, form);
}

// Julian day of a calendar date.
extern "C" VELMNT23_API int32_t ldtctj(DateCtx *, int32_t year, int32_t month,
                                       int32_t day) noexcept {
    return julian_of(year, month, day);
}

// Calendar date of a Julian day.
extern "C" VELMNT23_API void ldtjtc(DateCtx *ctx, int32_t julian, int16_t *year_out,
                                    int8_t *month_out, int8_t *day_out) {
    int16_t y = 0;
    int8_t m = 0, d = 0;
    if (const DateError e = calendar_of(julian, y, m, d); e != DateError::none)
        return raise(ctx, e);
    if (year_out) *year_out = y;
    if (month_out) *month_out = m;
    if (day_out) *day_out = d;
}

// Month and day of a day of the year.
extern "C" VELMNT23_API void ldtdyc(DateCtx *ctx, int32_t year, int32_t day_of_year,
                                    int8_t *month_out, int8_t *day_out) {
    int8_t m = 0, d = 0;
    if (const DateError e = month_day_of(year, day_of_year, m, d); e != DateError::none)
        return raise(ctx, e);
    if (month_out) *month_out = m;
    if (day_out) *day_out = d;
}

// Weekday number of a Julian day in the territory's week.
extern "C" VELMNT23_API int32_t ldtdow(DateCtx *ctx, int32_t julian) noexcept {
    return weekday_of(julian, first_day_of_week(ctx));
}

// DateRec to JulianTime.
extern "C" VELMNT23_API void ldtdtd(DateCtx *, const DateRec *date, JulianTime *out) noexcept {
    if (date && out) *out = to_julian(*date);
}

// JulianTime to DateRec.
extern "C" VELMNT23_API void ldtdfd(DateCtx *ctx, const JulianTime *jt, DateRec *out) {
    if (!jt || !out) return;
    DateRec r = *out;
    if (const DateError e = from_julian(*jt, r); e != DateError::none) return raise(ctx, e);
    *out = r;
}

// DateRec to the seven-byte form.
extern "C" VELMNT23_API void ldtite(DateCtx *, const DateRec *date, DateExt *out) noexcept {
    if (date && out) *out = to_external(*date);
}
