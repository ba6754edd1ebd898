// The platform clock: local time, to the millisecond.
#pragma once

#include <cstdint>

namespace vel::platform {

struct LocalTime {
    int32_t year, month, day, hour, minute, second, millisecond;
};

// The current local time; false when the platform cannot give it.
bool local_time(LocalTime &out) noexcept;

} // namespace vel::platform
