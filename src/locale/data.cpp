// Enumeration of the boot tables' names.
#include "locale/handle.hpp"

namespace vel::locale {
namespace {

// The name at index i of the table of a code, null past its end.
const char *name_at(uint32_t code, uint32_t i) noexcept {
    switch (code) {
    case LIH_DATA_LANGUAGES:
        return i < language_count ? liltbn[i]->name : nullptr;
    case LIH_DATA_TERRITORIES:
        return i < territory_count ? littbn[i]->name : nullptr;
    case LIH_DATA_CHARSETS:
        return i < charset_count ? lictbn[i]->name : nullptr;
    default:
        return i < sort_count ? listab[i]->name : nullptr;
    }
}

} // namespace
} // namespace vel::locale

using namespace vel::locale;

// The name at *position of the languages (52), territories (63), charsets (64)
// or sorts (65), advancing the position; null at the table's end.
extern "C" VELMNT23_API const char *lihdata(uint32_t code, uint32_t *position,
                                            uint32_t *error) noexcept {
    uint32_t dummy = 0;
    uint32_t *pos = position ? position : &dummy;
    if (code != LIH_DATA_LANGUAGES && code != LIH_DATA_TERRITORIES && code != LIH_DATA_CHARSETS &&
        code != LIH_DATA_SORTS) {
        if (error) *error = NLS_BAD_PARAMETER;
        ++*pos;
        return nullptr;
    }
    if (error) *error = 0;
    if (code == LIH_DATA_LANGUAGES && *pos == 0) *pos = 1;
    const char *name = name_at(code, *pos);
    if (name) ++*pos;
    return name;
}
