// The charset boot tables: the descriptor block behind licbas and lictbn, the
// universal code (its class flags behind liclas, its Unicode scalars), the
// conversion edges (ligraw) and the EBCDIC text bytes (liaebc). The data are
// generated; see tools/gen/gen_charsets.py and tools/gen/gen_universal.py.
#include <cstddef>
#include <cstdint>

#include "chars/tables/multibyte.hpp"
#include "locale/tables/charsets.hpp"
#include "locale/tables/universal.hpp"
#include "velmnt23/locale.h"

namespace vel::locale {

// The sum is 2024 bytes, so a member that changes size or brings in padding stops the build here.
static_assert(sizeof(CharsetDef) == 256 + 256 + 2 * 256 + 1000,
              "CharsetDef is one contiguous block");
static_assert(offsetof(CharsetBlock, descs) == 0, "licbas is the address of the first descriptor");

#include "locale/tables/charsets.inc"

static_assert(generated_charset_count == charset_count, "93 charsets");
static_assert(generated_single_byte_count == single_byte_charset_count, "77 single-byte charsets");
static_assert(generated_lead_byte_table_count == lead_byte_table_count,
              "16 lead-byte tables and 4 shifted ones");
static_assert(sizeof lictbn / sizeof lictbn[0] == charset_count + 1, "93 pointers, then null");

#include "locale/tables/charsets_routes.inc"

static_assert(generated_route_edge_count == 31, "31 built-in edges");
static_assert(sizeof route_edges / sizeof route_edges[0] == 32, "the edges, then the ending edge");
static_assert(generated_ebcdic_text_byte_count == 151, "151 EBCDIC text bytes");

namespace {

#include "locale/tables/universal.inc"

static_assert(generated_universal_count == universal_code_count, "universal codes 0-999");
// The bisection in universal_from_scalar takes this count as its upper bound; a shorter index
// would be read past its end.
static_assert(sizeof universal_by_scalar / sizeof universal_by_scalar[0] ==
                  generated_universal_character_count,
              "one index entry per character");

} // namespace

uint32_t universal_scalar(uint16_t code) noexcept {
    return code < universal_code_count ? universal_scalar_table[code] : universal_no_scalar;
}

// Bisects universal_by_scalar, which lists codes in ascending order of their scalars. It holds
// only codes, so each probe fetches its scalar from universal_scalar_table, and the two tables
// must change together.
uint16_t universal_from_scalar(uint32_t scalar) noexcept {
    size_t lo = 0, hi = generated_universal_character_count;
    while (lo < hi) {
        // The range is half-open, so mid stays below hi: from lo 4 and hi 7 it is 5, and the next
        // range is 6 to 7 or 4 to 5.
        size_t mid = lo + (hi - lo) / 2;
        uint32_t s = universal_scalar_table[universal_by_scalar[mid]];
        if (s == scalar) return universal_by_scalar[mid];
        if (s < scalar)
            lo = mid + 1;
        else
            hi = mid;
    }
    return universal_no_character;
}

uint16_t universal_class(uint16_t code) noexcept {
    // Code 999 is the last one read from the table; from 1000 on, the result has no class flag
    // set.
    return code < universal_code_count ? universal_class_flags[code] : 0;
}

} // namespace vel::locale

extern "C" {
// Unlike the three pointers below, this one can be reassigned, so offset_from_base measures from
// charset_block itself.
const CharsetDesc *licbas = &vel::locale::charset_block.descs[0];
const NlsRouteEdge *const ligraw = vel::locale::route_edges;
const uint32_t *const liaebc = vel::locale::ebcdic_text_bytes;
// Indexing through liclas bypasses the range check of universal_class, so the caller must keep the
// code below 1000.
const uint16_t *const liclas = vel::locale::universal_class_flags;
}
