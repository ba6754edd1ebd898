// The library's one status vocabulary and the only code that writes it into
// the callers' status records.
#pragma once

#include <cstdint>

#include "velmnt23/frame.h"

namespace vel {

// Codes of the NlsStatus record.
enum class [[nodiscard]] Nls : uint32_t{
    ok = NLS_OK,
    no_room = NLS_NO_ROOM,
    no_route = NLS_NO_ROUTE,
    route_failed = NLS_ROUTE_FAILED,
    invalid = NLS_INVALID,
    out_of_range = NLS_OUT_OF_RANGE,
    no_such_kind = NLS_NO_SUCH_KIND,
    no_match = NLS_NO_MATCH,
    bad_parameter = NLS_BAD_PARAMETER,
    too_few = NLS_TOO_FEW,
    callback_failed = NLS_CALLBACK_FAILED,
    incomplete = NLS_INCOMPLETE,
    write_short = NLS_WRITE_SHORT,
};

// Codes of the OsStatus record.
enum class [[nodiscard]] Os : uint32_t{
    ok = 0,
    open_failed = OS_OPEN_FAILED,
    close_failed = OS_CLOSE_FAILED,
    create_failed = OS_CREATE_FAILED,
    read_failed = OS_READ_FAILED,
    write_failed = OS_WRITE_FAILED,
    name_too_long = OS_NAME_TOO_LONG,
    not_found = OS_NOT_FOUND,
    value_too_long = OS_VALUE_TOO_LONG,
    missing_argument = OS_MISSING_ARGUMENT,
    no_room = OS_NO_ROOM,
    no_memory = OS_NO_MEMORY,
};

// Message numbers of the operating-system message file.
namespace osmsg {
constexpr uint32_t open = 201, close = 202, position = 203, read = 204, create = 205, write = 208,
                   short_read = 210, short_write = 211, name = 999, settings = 9999;
}

// A failure of the operating-system layer as the OsStatus record reports it.
struct OsFailure {
    Os code = Os::ok;
    uint32_t os_error = 0;
    uint32_t message = 0;
};

inline void set_status(NlsStatus *status, Nls code) noexcept {
    if (status) status->status_code = static_cast<uint32_t>(code);
}

inline void set_os_status(OsStatus *status, const OsFailure &failure) noexcept {
    if (!status) return;
    status->error_code = static_cast<uint32_t>(failure.code);
    status->os_error = failure.os_error;
    status->message_number = failure.message;
}

inline void clear_os_status(OsStatus *status) noexcept {
    if (status) status->error_code = 0;
}

} // namespace vel
