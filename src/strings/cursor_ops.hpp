// What the cursor string operations share: the workers behind the exported
// lii shims, so that the date and number printers call them directly.
#pragma once

#include <cstdint>

#include "strings/internal.hpp"

namespace vel::strings {

// The room of an output cursor: the caller's room, bounded by the bytes left
// before the cursor's limit.
inline uint32_t room_left(const CharCursor *c, uint32_t room) noexcept {
    return bounded_count(c, room);
}

uint32_t cursor_copy_chars(CharCursor *dest, uint32_t room, CharCursor *src, uint32_t count,
                           NlsStatus *status) noexcept;
uint32_t copy_characters(CharCursor *dest, uint32_t room, const uint8_t *text, uint32_t characters,
                         NlsStatus *status) noexcept;
uint32_t copy_columns(CharCursor *dest, uint32_t room, CharCursor *src, uint32_t count,
                      uint32_t columns, NlsStatus *status) noexcept;
uint32_t copy_capitalized(CharCursor *dest, uint32_t room, CharCursor *src, uint32_t count,
                          NlsStatus *status) noexcept;
uint32_t copy_base_letters(CharCursor *dest, uint32_t room, CharCursor *src, uint32_t count,
                           NlsStatus *status) noexcept;

uint32_t skip_bytes(CharCursor *c, uint32_t bytes, NlsStatus *status) noexcept;
int32_t search_character(CharCursor *c, uint32_t bytes, const CharCursor *pattern,
                         NlsStatus *status) noexcept;
int32_t pad_to(CharCursor *source, uint32_t count, CharCursor *dest, uint8_t pad, uint32_t width,
               NlsStatus *status) noexcept;

} // namespace vel::strings
