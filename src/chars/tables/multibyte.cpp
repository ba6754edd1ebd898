// The multibyte character data of the 16 multibyte charsets; the data
// are generated, see tools/gen/gen_multibyte.py.
#include "chars/tables/multibyte.hpp"

namespace vel::chars {
namespace tables {

#include "chars/tables/multibyte.inc"

static_assert(generated_multibyte_count == 16, "16 multibyte charsets");

} // namespace tables

const MultibyteEntry *multibyte_entry(uint16_t charset_index) noexcept {
    // The multibyte charsets hold consecutive charset indexes (42 to 57).
    const uint16_t first = tables::generated_multibyte_sets[0].charset_index;
    const uint32_t i = static_cast<uint32_t>(charset_index) - first;
    if (i >= tables::generated_multibyte_count) return nullptr;
    const MultibyteEntry &e = tables::generated_multibyte_sets[i];
    return e.charset_index == charset_index ? &e : nullptr;
}

} // namespace vel::chars
