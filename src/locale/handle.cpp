// The language handle's set operations and the internal helper that
// fills a handle from table indexes.
#include "locale/handle.hpp"

#include <cstring>

namespace vel::locale {
namespace {

inline void set_flag(LangId &h, uint32_t flag, bool on) noexcept {
    if (on)
        h.flags |= flag;
    else
        h.flags &= ~flag;
}

// Only the full eight-letter name matches, in either case, since names_match also requires the
// name to end there.
bool is_american(const char *name) noexcept {
    return names_match(name, "american", 8);
}

// Copies at most `limit` bytes of a terminated text into a cleared area.
void copy_text(uint8_t *area, uint32_t size, const char *text, uint32_t limit) noexcept {
    // Clearing first removes the tail of a longer earlier text, and the result stays
    // zero-terminated while limit is below size.
    std::memset(area, 0, size);
    for (uint32_t i = 0; i < limit && text[i]; ++i) area[i] = static_cast<uint8_t>(text[i]);
}

// LIH_BYTEWISE holds only for a sort without rules on a single-byte charset that is not
// shift-based. This function and set_charset each update it from their own side, so either may run
// first.
void set_sort(LangId &h, uint16_t index) noexcept {
    if (index >= sort_count) index = 0;
    h.sort = index;
    if ((listab[index]->flags & sort_rule_flags) == 0) {
        h.flags &= ~LIH_SORT_HAS_RULES;
        if ((h.flags & LIH_SINGLE_BYTE) && !(h.flags & LIH_SHIFT_BASED)) h.flags |= LIH_BYTEWISE;
    } else {
        h.flags |= LIH_SORT_HAS_RULES;
        h.flags &= ~LIH_BYTEWISE;
    }
}

void set_language(LangId &h, uint16_t index) noexcept {
    // Index 0 is the placeholder record, so it goes to the default language just as an index past
    // the end does.
    if (index == 0 || index >= language_count) index = default_language;
    h.language = index;
    const LangDef *lang = liltbn[index];
    set_flag(h, LIH_AMERICAN, is_american(lang->name));
    if (!(h.flags & LIH_DATE_LANGUAGE_FIXED)) {
        h.date_language = index;
        set_flag(h, LIH_DATE_AMERICAN, (h.flags & LIH_AMERICAN) != 0);
    }
    // Language flag bits 0x01, 0x02, 0x04, 0x08 go to handle bits 0x2, 0x4, 0x8, 0x1.
    const uint32_t lf = lang->flags;
    // The four bits are cleared first so none survive from the previous language. Language flags
    // 0x9, for example, give 0x2 | 0x1 = 0x3.
    h.flags &= ~0xFu;
    h.flags |= ((lf & 0x7u) << 1) | ((lf & 0x8u) >> 3);
    if (!(h.flags & LIH_SORT_FIXED)) set_sort(h, lang->default_sort);
}

void set_territory(LangId &h, uint16_t index) noexcept {
    if (index >= territory_count) index = 0;
    const TerrDef *terr = littbn[index];
    h.territory = index;
    if (!(h.flags & LIH_ISO_TERRITORY_FIXED)) h.iso_currency_territory = index;
    if (!(h.flags & LIH_NUMERIC_FIXED)) {
        // Only the first byte of each text is kept, still in the territory's own charset, so that
        // charset's index is stored beside it.
        h.decimal_character = static_cast<uint8_t>(terr->decimal_character[0]);
        h.group_separator = static_cast<uint8_t>(terr->group_separator[0]);
        h.numeric_charset = terr->text_charset;
    }
    if (!(h.flags & LIH_CURRENCY_FIXED)) {
        copy_text(h.local_currency, sizeof h.local_currency, terr->local_currency, 10);
        h.currency_charset = terr->text_charset;
    }
    if (!(h.flags & LIH_DATE_FORMAT_FIXED)) {
        copy_text(h.default_date_format, sizeof h.default_date_format, terr->default_date_format,
                  30);
        h.date_format_charset = terr->text_charset;
        h.flags |= LIH_DATE_FORMAT_STORED;
    }
}

void set_charset(LangId &h, uint16_t index) noexcept {
    if (index >= charset_count) index = 0;
    const CharsetDesc *cs = lictbn[index];
    const bool single = (cs->flags & LIC_SINGLE_BYTE) != 0;
    // One slot serves two tables, and LIH_SINGLE_BYTE tells lead_bytes_of and shaping_classes_of
    // which one it names, so slot and flag must change together. The reference names the
    // descriptor's field, not the table, so a null table pointer can still be read through it.
    h.lead_byte_table_ref =
        single ? reference_to(&cs->shaping_classes) : reference_to(&cs->lead_bytes);
    h.upper_map_ref = reference_to(&cs->upper);
    h.lower_map_ref = reference_to(&cs->lower);
    h.to_universal_ref = reference_to(&cs->to_universal);
    h.charset_ref = reference_to(cs);
    h.charset = index;
    if (single) {
        h.flags |= LIH_SINGLE_BYTE;
        if (!(h.flags & LIH_SORT_HAS_RULES)) h.flags |= LIH_BYTEWISE;
    } else {
        h.flags &= ~(LIH_SINGLE_BYTE | LIH_BYTEWISE);
    }
    // This must follow the single-byte step, which may just have set LIH_BYTEWISE for a
    // shift-based charset.
    if (cs->flags & LIC_SHIFT_BASED) {
        h.flags |= LIH_SHIFT_BASED;
        h.flags &= ~LIH_BYTEWISE;
    } else {
        h.flags &= ~LIH_SHIFT_BASED;
    }
    set_flag(h, LIH_ARABIC_SHAPING, (cs->flags & LIC_ARABIC_SHAPING) != 0);
    set_flag(h, LIH_NO_SIXBIT, (cs->flags & LIC_NO_SIXBIT) != 0);
    h.max_width = static_cast<uint8_t>(cs->max_width);
    h.shift_in = cs->shift_in;
    h.shift_out = cs->shift_out;
}

} // namespace

// The name is zero-terminated but text is counted. Stopping at the name's zero byte keeps reads
// inside it, and the last test rejects a mere prefix: "america" with length 7 fails against
// "AMERICAN" because name[7] is 'N'.
bool names_match(const char *name, const char *text, uint32_t length) noexcept {
    for (uint32_t i = 0; i < length; ++i) {
        unsigned char a = static_cast<unsigned char>(name[i]);
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (a == 0) return false;
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
        if (a != b) return false;
    }
    return name[length] == 0;
}

void convert_stored_text(uint8_t *out, const uint8_t *in, uint32_t count, uint16_t from,
                         const LangId &handle) noexcept {
    const CharsetDesc *source = charset_record(from);
    const CharsetDesc *target = charset_of(&handle);
    // Both pointers come from the same table, so equal descriptors mean the bytes need no
    // conversion.
    if (source == target) {
        std::memcpy(out, in, count);
        return;
    }
    const bool both_single = (source->flags & LIC_SINGLE_BYTE) &&
                             (target->flags & LIC_SINGLE_BYTE) && source->to_universal &&
                             target->from_universal;
    for (uint32_t i = 0; i < count; ++i) {
        // Zero bytes stay zero, which keeps terminators and padding in place.
        if (in[i] == 0) {
            out[i] = 0;
        } else if (both_single) {
            const uint16_t u = source->to_universal[in[i]];
            // Codes of 1000 and above take the LIC_NO_CHARACTER entry instead of indexing with the
            // code itself.
            out[i] = target->from_universal[u < 1000 ? u : LIC_NO_CHARACTER];
        } else {
            out[i] = in[i] < 0x80 ? in[i] : static_cast<uint8_t>('?');
        }
    }
}

void init_handle(LangId &handle, uint16_t language, uint16_t territory, uint16_t charset,
                 uint16_t sort) noexcept {
    // Zeroed flags mean no setting is marked fixed, so the setters below fill in everything.
    std::memset(&handle, 0, sizeof handle);
    set_language(handle, language);
    // Read after set_language, so an invalid index has already been replaced and the defaults come
    // from the language really in use.
    const LangDef *lang = language_of(&handle);
    set_territory(handle, territory == use_language_default ? lang->default_territory : territory);
    set_charset(handle, charset == use_language_default ? lang->default_charset : charset);
    if (sort != use_language_default) set_sort(handle, sort);
    const uint8_t numeric[2] = {handle.decimal_character, handle.group_separator};
    // The conversions come last because they read the target charset through charset_ref, which
    // set_charset fills.
    convert_stored_text(handle.numeric_converted, numeric, 2, handle.numeric_charset, handle);
    // Eleven bytes cover the ten that set_territory copies at most, plus the zero.
    convert_stored_text(handle.local_currency_converted, handle.local_currency, 11,
                        handle.currency_charset, handle);
}

} // namespace vel::locale

using namespace vel::locale;

// Sets the handle's language, and with it the date language and sort unless fixed.
extern "C" VELMNT23_API void liplset(uint16_t language, LangId *handle) noexcept {
    if (handle) set_language(*handle, language);
}

// Sets the handle's territory and the settings it brings unless fixed.
extern "C" VELMNT23_API void liptset(uint16_t territory, LangId *handle) noexcept {
    if (handle) set_territory(*handle, territory);
}

// Sets the handle's charset: its references, flags, width and shift bytes.
extern "C" VELMNT23_API void lipcset(uint16_t charset, LangId *handle) noexcept {
    // The sort itself stays as it is; only LIH_BYTEWISE is worked out again against it.
    if (handle) set_charset(*handle, charset);
}

// Sets the handle's linguistic sort.
extern "C" VELMNT23_API void lipsset(uint16_t sort, LangId *handle) noexcept {
    if (handle) set_sort(*handle, sort);
}
