// Helpers of the date tests: a context whose handler throws, records from
// numbers, and an independent calendar to check the library against.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "velmnt23/date.h"

namespace datetest {

// What a failing date routine threw through the test's handler.
struct DateFailure {
    int32_t code;
};

extern "C" inline void throw_on_error(DateCtx *, int32_t code) {
    throw DateFailure{code};
}

// The handle built from a locale string.
inline LangId locale_handle(const std::string &name) {
    LangId h{};
    lihlntoid(name.data(), static_cast<uint32_t>(name.size()), &h);
    return h;
}

// A context with no handle whose handler throws DateFailure.
inline DateCtx context(const LangId *lang = nullptr) {
    DateCtx ctx{};
    ctx.lang = lang;
    ctx.on_error = throw_on_error;
    return ctx;
}

inline DateRec rec(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0) {
    DateRec r{};
    r.year = static_cast<int16_t>(y);
    r.month = static_cast<int8_t>(m);
    r.day = static_cast<int8_t>(d);
    r.hour = static_cast<int8_t>(hh);
    r.minute = static_cast<int8_t>(mi);
    r.second = static_cast<int8_t>(ss);
    return r;
}

// The error code a call raised, 0 when it returned.
template <typename F> int32_t error_of(F &&call) {
    try {
        call();
    } catch (const DateFailure &f) {
        return f.code;
    }
    return 0;
}

// The astronomical Julian day number (noon) of a date by the textbook integer
// formulas, Julian calendar before 15 October 1582, Gregorian from then on,
// astronomical years. It agrees with the library's day count from year -4711
// on; year -4712, a common year in the library, is handled by the caller.
inline int64_t textbook_jdn(int64_t year, int64_t month, int64_t day) {
    const int64_t a = (14 - month) / 12;
    const int64_t y = year + 4800 - a;
    const int64_t m = month + 12 * a - 3;
    const bool gregorian =
        year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
    const int64_t base = day + (153 * m + 2) / 5 + 365 * y + y / 4;
    return gregorian ? base - y / 100 + y / 400 - 32045 : base - 32083;
}

} // namespace datetest
