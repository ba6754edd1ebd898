// Date to text: the printer behind ldtdts and the general walk it is checked
// against.
#pragma once

#include <cstdint>

#include "date/calendar.hpp"

namespace vel::date {

// Prints a date with a compiled format (null: the context's default format)
// into room bytes at out; length receives the text's length without its
// terminator. On an error the bytes written so far stay in out.
DateError print_date(DateCtx *ctx, uint8_t *out, uint32_t room, const DateRec &date,
                     const uint8_t *compiled, uint32_t &length) noexcept;

// The same through the element printers alone, for every handle: the walk
// that print_date shortens for single-byte handles, kept callable so that the
// two can be compared byte for byte.
DateError print_date_general(DateCtx *ctx, uint8_t *out, uint32_t room, const DateRec &date,
                             const uint8_t *compiled, uint32_t &length) noexcept;

} // namespace vel::date
