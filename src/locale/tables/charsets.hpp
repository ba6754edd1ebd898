// The charset half of the locale boot tables: one block that holds the 93
// descriptors first (licbas points at the first one) and then every table they
// point to, so that a LangId can hold 32-bit offsets from licbas.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velmnt23/locale.h"

namespace vel::locale {

constexpr size_t charset_count = 93;
constexpr size_t single_byte_charset_count = 77;
constexpr size_t multibyte_charset_count = 16;
// One lead-byte table per multibyte charset and a second, shifted one for each
// of the four shift-based charsets.
constexpr size_t lead_byte_table_count = 20;

// The case maps of the single-byte characters of a multibyte charset.
struct MultibyteCaseMaps {
    uint8_t upper[256];
    uint8_t lower[256];
};

struct CharsetBlock {
    CharsetDesc descs[charset_count];
    CharsetDef defs[single_byte_charset_count];
    uint16_t lead_bytes[lead_byte_table_count][256];
    MultibyteCaseMaps multibyte_case[multibyte_charset_count];
};

extern const CharsetBlock charset_block;

// By charset index: 1 where the bytes of the ASCII letters are letters of the
// charset and its case maps (in charset_block) turn each into the other case
// by the 0x20 bit, leaving it alone in its own case; 0 elsewhere.
extern const uint8_t plain_ascii_letters[charset_count];

// The offset of a table or descriptor field from the first descriptor (where licbas
// points unless a caller has moved it), as a LangId stores its references.
inline uint32_t offset_from_base(const void *p) noexcept {
    return static_cast<uint32_t>(static_cast<const unsigned char *>(p) -
                                 reinterpret_cast<const unsigned char *>(&charset_block.descs[0]));
}

} // namespace vel::locale
