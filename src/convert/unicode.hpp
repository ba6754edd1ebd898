// Internal interface of the Unicode conversions: the generated mapping tables
// of the multibyte charsets and the scalar-to-universal-code pages.
#pragma once

#include <cstdint>

namespace vel::convert::unicode {

// How one multibyte charset maps to Unicode (generated, one per multibyte charset).
struct MultibyteMapping {
    const char *name;
    uint8_t set;                 // the mapping set of the tables below
    uint8_t trail_lo, trail_hi;  // the trail bytes the rows cover
    uint8_t single_replacement;  // one-byte replacement
    uint16_t double_replacement; // double-byte replacement, 0 when the charset has none
};

constexpr uint16_t no_scalar16 = 0xFFFF;
constexpr uint32_t no_row = 0xFFFFFFFFu;
constexpr uint32_t page_bits = 6;
constexpr uint32_t page_size = 1u << page_bits;

// The tables of one mapping set, as the converters read them.
struct SetTables {
    const uint16_t *single;       // 256 scalars (no_scalar16: no one-byte character)
    const uint32_t *row_start;    // 256 row starts in rows (no_row: none)
    const uint32_t *plane2_start; // 256 row starts for CNS plane 2
    const uint16_t *page_of;      // 0x10000 >> page_bits reverse page numbers
};

extern const uint16_t *const rows;                   // the shared rows
extern const uint16_t (*const pages)[page_size];     // the shared reverse pages
extern const uint16_t (*const universal_pages)[256]; // scalar to universal code
extern const uint8_t *const universal_page_of;       // page of scalar >> 8

// The mapping of the charset at index in lictbn, null for a single-byte charset.
const MultibyteMapping *mapping_of(int charset_index) noexcept;
// The tables of a mapping set.
SetTables set_tables(uint8_t set) noexcept;

// The universal code of a scalar, 128 when it has none.
inline uint16_t universal_of(uint32_t s) noexcept {
    return s < 0x10000 ? universal_pages[universal_page_of[s >> 8]][s & 0xFF] : uint16_t{128};
}

} // namespace vel::convert::unicode
