// The universal code of the locale tables: the Unicode character of each
// code 0-999, and the reverse look-up. Used by velnls and the conversion code.
#pragma once

#include <cstdint>

namespace vel::locale {

constexpr uint16_t universal_code_count = 1000;
// The universal code of a byte that is no character.
constexpr uint16_t universal_no_character = 128;
// What universal_scalar returns for a code that is no character (or out of range).
constexpr uint32_t universal_no_scalar = 0xFFFFFFFFu;

// The Unicode scalar of a universal code, or universal_no_scalar.
uint32_t universal_scalar(uint16_t code) noexcept;

// The universal code of a Unicode scalar, or universal_no_character when none has one.
uint16_t universal_from_scalar(uint32_t scalar) noexcept;

// The class flags of a universal code (the liclas table), 0 out of range.
uint16_t universal_class(uint16_t code) noexcept;

} // namespace vel::locale
