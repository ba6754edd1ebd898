// Internal access to the boot tables through a language handle.
// Later subsystems read a handle's tables only through these accessors.
#pragma once

#include <cstdint>
#include <cstring>

#include "locale/tables/charsets.hpp"
#include "velmnt23/locale.h"

namespace vel::locale {

constexpr uint16_t language_count = 30; // placeholder and 29 languages
constexpr uint16_t territory_count = 32;
constexpr uint16_t sort_count = 38;
constexpr uint16_t default_language = 1; // AMERICAN

// Sort flags that mean "has rules" (LangId flag 0x100).
constexpr uint16_t sort_rule_flags = LIS_HAS_EXPANSIONS | LIS_HAS_CONTRACTIONS | LIS_HAS_RULES_3 |
                                     LIS_HAS_RULES_4 | LIS_HAS_CASE_TABLE;

// A relative reference: the distance from the address held in licbas to an
// object, as a 32-bit word (the objects lie within one library image).
inline uint32_t reference_to(const void *object) noexcept {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object) -
                                 reinterpret_cast<uintptr_t>(licbas));
}

// The object a relative reference names.
template <typename T> inline const T *referenced(uint32_t ref) noexcept {
    const uintptr_t base = reinterpret_cast<uintptr_t>(licbas);
    return reinterpret_cast<const T *>(
        base + static_cast<uintptr_t>(static_cast<intptr_t>(static_cast<int32_t>(ref))));
}

// The table held in the descriptor field that a field reference names.
template <typename T> inline const T *table_at(uint32_t field_ref) noexcept {
    return *referenced<const T *>(field_ref);
}

// Record lookups by index; an index out of range gives the record at 0 (the
// default language for languages), never an invalid address.
inline const LangDef *language_record(uint16_t index) noexcept {
    return liltbn[index < language_count ? index : default_language];
}
inline const TerrDef *territory_record(uint16_t index) noexcept {
    return littbn[index < territory_count ? index : 0];
}
inline const CharsetDesc *charset_record(uint16_t index) noexcept {
    return lictbn[index < charset_count ? index : 0];
}
inline const SortDef *sort_record(uint16_t index) noexcept {
    return listab[index < sort_count ? index : 0];
}

// The handle's charset descriptor (through the charset reference).
inline const CharsetDesc *charset_of(const LangId *h) noexcept {
    return referenced<CharsetDesc>(h->charset_ref);
}
// The lead-byte table of a multibyte handle; null for a single-byte one.
inline const uint16_t *lead_bytes_of(const LangId *h) noexcept {
    return (h->flags & LIH_SINGLE_BYTE) ? nullptr : table_at<uint16_t>(h->lead_byte_table_ref);
}
// The shaping class table of a single-byte handle (null unless Arabic shaping).
inline const uint8_t *shaping_classes_of(const LangId *h) noexcept {
    return (h->flags & LIH_SINGLE_BYTE) ? table_at<uint8_t>(h->lead_byte_table_ref) : nullptr;
}
inline const uint8_t *upper_map_of(const LangId *h) noexcept {
    return table_at<uint8_t>(h->upper_map_ref);
}
inline const uint8_t *lower_map_of(const LangId *h) noexcept {
    return table_at<uint8_t>(h->lower_map_ref);
}
// The to-universal map of a single-byte handle (null for multibyte charsets).
inline const uint16_t *to_universal_of(const LangId *h) noexcept {
    return table_at<uint16_t>(h->to_universal_ref);
}
inline const uint8_t *from_universal_of(const LangId *h) noexcept {
    return charset_of(h)->from_universal;
}
inline const LangDef *language_of(const LangId *h) noexcept {
    return language_record(h->language);
}
inline const LangDef *date_language_of(const LangId *h) noexcept {
    return language_record(h->date_language);
}
inline const TerrDef *territory_of(const LangId *h) noexcept {
    return territory_record(h->territory);
}
inline const TerrDef *iso_currency_territory_of(const LangId *h) noexcept {
    return territory_record(h->iso_currency_territory);
}
inline const SortDef *sort_of(const LangId *h) noexcept {
    return sort_record(h->sort);
}
inline bool is_single_byte(const LangId *h) noexcept {
    return (h->flags & LIH_SINGLE_BYTE) != 0;
}
inline bool is_shift_based(const LangId *h) noexcept {
    return (h->flags & LIH_SHIFT_BASED) != 0;
}

// Marks "use the language's default" for init_handle.
constexpr uint16_t use_language_default = 0xFFFF;

// Fills a handle from table indexes the way handle creation does:
// clears it, sets the language (which sets the sort), then the territory, then
// the charset, and then converts the stored numeric characters and currency
// into the handle's charset. A territory or charset of use_language_default takes
// the language's default; a sort other than use_language_default is set last,
// as a sort override would. Not exported: for tests and internal callers until
// handle creation from NLS_LANG exists.
void init_handle(LangId &handle, uint16_t language = default_language,
                 uint16_t territory = use_language_default, uint16_t charset = use_language_default,
                 uint16_t sort = use_language_default) noexcept;

// Converts count bytes of text from charset index `from` into the handle's
// charset (single-byte charsets through the universal code; otherwise ASCII
// bytes are kept and others become the replacement '?'). Stands in for the
// conversion engine's ligcnv in init_handle.
void convert_stored_text(uint8_t *out, const uint8_t *in, uint32_t count, uint16_t from,
                         const LangId &handle) noexcept;

// True when text[0..length) names `name` in full, ignoring case.
bool names_match(const char *name, const char *text, uint32_t length) noexcept;

// Finding records by name: the index of the first record from
// `first` on whose name matches text[0..length) in full ignoring case, or -1.
// A record is skipped quickly when its first character is neither case of
// the text's first character.
template <typename Record>
int find_by_name(const Record *const *table, uint32_t count, uint32_t first, const char *text,
                 uint32_t length) noexcept {
    if (!text || length == 0) return -1;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    const int up = (c >= 'a' && c <= 'z') ? c - 32 : c;
    const int low = (c >= 'A' && c <= 'Z') ? c + 32 : c;
    for (uint32_t i = first; i < count; ++i) {
        const char *name = table[i]->name;
        const int n0 = static_cast<unsigned char>(name[0]);
        if (n0 != up && n0 != low) continue;
        if (names_match(name, text, length)) return static_cast<int>(i);
    }
    return -1;
}

} // namespace vel::locale
