// Locale information items: the item table that resolves a text item code to
// a record field of the boot tables, and the conversion of stored texts into
// a handle's charset.
#pragma once

#include <cstdint>

#include "velmnt23/locale.h"

namespace vel::locale {

// Highest text item code; codes 67 to 81 are numeric items.
constexpr uint32_t last_text_item = 65;
constexpr uint32_t first_numeric_item = 67, last_numeric_item = 81;

// A text item resolved for one handle: where its bytes are, how many there are
// (up to its zero byte or its fixed length, never past the field), and the
// charset they are stored in.
struct ItemText {
    const char *text = nullptr;
    uint32_t length = 0;
    uint16_t charset = 0;
};

// Resolves a text item code (0 to 65) for a handle; false for other codes.
bool resolve_item(const LangId &handle, uint32_t code, ItemText &item) noexcept;

// Converts length bytes of text stored in charset `from` into the handle's
// charset, writing at most capacity bytes; returns the bytes written (no
// terminator). Every stored locale text goes through here on its way into a
// handle's charset.
uint32_t convert_locale_text(uint8_t *out, uint32_t capacity, const uint8_t *in, uint32_t length,
                             uint16_t from, const LangId &handle) noexcept;

} // namespace vel::locale
