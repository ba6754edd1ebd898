// The word rule of capitalization, shared by the buffer helper and the raw
// counted capitalization.
#pragma once

#include <cstdint>

#include "velmnt23/locale.h"

namespace vel::strings {

// The class of a byte under the word rule: 1 a letter, 2 a digit, 0 other.
int word_class(const LangId *lang, uint8_t byte) noexcept;

// Capitalizes count bytes of s into d (the areas may overlap): a letter that
// begins a word through the upper-case map, one inside a word through the
// lower-case map, every other byte unchanged.
void capitalize_buffer(uint8_t *d, const uint8_t *s, uint32_t count, const LangId *lang) noexcept;

} // namespace vel::strings
