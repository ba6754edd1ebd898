// The current date: the platform's local time, or the context's fixed date.
#include "platform/clock.hpp"
#include "date/calendar.hpp"

// The current date and time and its milliseconds.
extern "C" VELMNT23_API void sldtgd(DateCtx *ctx, DateRec *date, uint32_t *milliseconds) noexcept {
    if (!date) return;
    if (ctx && ctx->fixed_date.year != 0) {
        *date = ctx->fixed_date;
        if (milliseconds) *milliseconds = 0;
        return;
    }
    vel::platform::LocalTime now{};
    if (!vel::platform::local_time(now)) now = {1970, 1, 1, 0, 0, 0, 0};
    DateRec r{};
    r.year = static_cast<int16_t>(now.year);
    r.month = static_cast<int8_t>(now.month);
    r.day = static_cast<int8_t>(now.day);
    r.hour = static_cast<int8_t>(now.hour);
    r.minute = static_cast<int8_t>(now.minute);
    r.second = static_cast<int8_t>(now.second);
    *date = r;
    if (milliseconds) *milliseconds = static_cast<uint32_t>(now.millisecond);
}

// Sets or clears the clock's fixed date.
extern "C" VELMNT23_API void ldtfxd(DateCtx *ctx, const DateRec *date) noexcept {
    if (!ctx) return;
    if (date)
        ctx->fixed_date = *date;
    else
        ctx->fixed_date.year = 0;
}
