// The platform clock: clock_gettime and localtime_r.
#include "platform/clock.hpp"

#include <ctime>

namespace vel::platform {

bool local_time(LocalTime &out) noexcept {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
    std::tm t{};
    const time_t seconds = now.tv_sec;
    if (!localtime_r(&seconds, &t)) return false;
    out.year = t.tm_year + 1900;
    out.month = t.tm_mon + 1;
    out.day = t.tm_mday;
    out.hour = t.tm_hour;
    out.minute = t.tm_min;
    // A leap second reads as the last second of its minute.
    out.second = t.tm_sec > 59 ? 59 : t.tm_sec;
    out.millisecond = static_cast<int32_t>(now.tv_nsec / 1000000);
    return true;
}

} // namespace vel::platform
