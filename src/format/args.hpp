// Typed argument lists of the formatted printer.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "velmnt23/format.h"

namespace vel::fmt {

enum class ReadResult { item, end, no_memory };

// Reads one typed argument (with the extra length argument of the counted and
// bounded codes) into item: end at code 0 or a code not accepted. Without
// copy, string and counted items point at the caller's data (for a list that
// lives only during one call); second.word bounds them all the same.
ReadResult read_argument(va_list *args, LsfArg &item, bool copy = true) noexcept;
// Reads a whole typed list into items (room for LSF_MAX_ARGS + 1) without
// copies; false when it holds more than LSF_MAX_ARGS arguments.
bool read_list_view(va_list *args, LsfArg *items) noexcept;
// Frees what an item owns.
void release(LsfArg &item) noexcept;
// The integer value of an item (for "*" and the extra length arguments).
int32_t integer_value(const LsfArg &item) noexcept;
// The number of items before the ending one.
uint32_t count_items(const LsfArgList &list) noexcept;

} // namespace vel::fmt
