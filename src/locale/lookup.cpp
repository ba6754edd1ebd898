// Name and id lookups, the locale string parser and the small handle queries
// and the three lead-byte helpers.
#include <cctype>
#include <cstdio>

#include "locale/handle.hpp"

namespace vel::locale {
namespace {

inline void report(uint32_t *status, bool found) noexcept {
    if (status) *status = found ? 0 : 1;
}

// The index found by name, or the fallback with status 1.
template <typename Record>
uint16_t lookup(const Record *const *table, uint32_t count, uint32_t first, const char *name,
                uint32_t length, uint16_t fallback, uint32_t *status) noexcept {
    const int found = find_by_name(table, count, first, name, length);
    report(status, found >= 0);
    return found >= 0 ? static_cast<uint16_t>(found) : fallback;
}

inline bool is_space(char c) noexcept {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Trailing bytes of the character that starts with the byte at p.
inline uint32_t trail_count(const uint8_t *p, const LangId *h) noexcept {
    if (is_single_byte(h)) return 0;
    const uint16_t *lead = lead_bytes_of(h);
    return lead ? (lead[*p] & 0x3u) : 0;
}

} // namespace
} // namespace vel::locale

using namespace vel::locale;

// Bytes that follow the byte at p when it starts a character in the handle's charset.
extern "C" VELMNT23_API uint32_t licmult(const uint8_t *p, const LangId *handle) noexcept {
    if (!p || !handle) return 0;
    return trail_count(p, handle);
}

// Whether the byte at p starts a one-byte character.
extern "C" VELMNT23_API uint32_t licsing(const uint8_t *p, const LangId *handle) noexcept {
    if (!p || !handle) return 1;
    return trail_count(p, handle) == 0 ? 1 : 0;
}

// Whether count bytes at p hold a whole character.
extern "C" VELMNT23_API uint32_t licdone(const uint8_t *p, const LangId *handle,
                                         uint32_t count) noexcept {
    if (count == 0) return 0;
    if (!p || !handle || is_single_byte(handle) || count >= 4) return 1;
    return trail_count(p, handle) + 1 <= count ? 1 : 0;
}

// The language index of a name; AMERICAN when it names none.
extern "C" VELMNT23_API uint16_t liplget(const char *name, uint32_t length,
                                         uint32_t *status) noexcept {
    return lookup(liltbn, language_count, 1, name, length, default_language, status);
}

// The territory index of a name; the language's default territory when it names none.
extern "C" VELMNT23_API uint16_t liptget(const char *name, uint32_t length, uint16_t language,
                                         uint32_t *status) noexcept {
    return lookup(littbn, territory_count, 0, name, length,
                  language_record(language)->default_territory, status);
}

// The charset index of a name; the language's default charset when it names none.
extern "C" VELMNT23_API uint16_t lipcget(const char *name, uint32_t length, uint16_t language,
                                         uint32_t *status) noexcept {
    return lookup(lictbn, charset_count, 0, name, length,
                  language_record(language)->default_charset, status);
}

// The sort index of a name; the language's default sort when it names none.
extern "C" VELMNT23_API uint16_t lipsget(const char *name, uint32_t length, uint16_t language,
                                         uint32_t *status) noexcept {
    return lookup(listab, sort_count, 0, name, length, language_record(language)->default_sort,
                  status);
}

// The charset index of a charset id (the first in table order); 0 when none has it.
extern "C" VELMNT23_API uint16_t lipuget(uint16_t id, uint32_t *status) noexcept {
    for (uint16_t i = 0; i < charset_count; ++i) {
        if (lictbn[i]->id == id) {
            report(status, true);
            return i;
        }
    }
    report(status, false);
    return 0;
}

// Locates the language (66), territory (63) or charset (64) part of a locale string.
extern "C" VELMNT23_API const char *lipname(const char *text, uint32_t length, uint32_t part,
                                            uint32_t *part_length) noexcept {
    uint32_t dummy;
    uint32_t *out_length = part_length ? part_length : &dummy;
    *out_length = 0;
    if (!text || length == 0) return text;
    const char *end = text + length;
    const char *p = text;
    if (part == LIH_PART_TERRITORY || part == LIH_PART_CHARSET) {
        const char mark = part == LIH_PART_TERRITORY ? '_' : '.';
        while (p < end && *p != mark) ++p;
        if (p == end) return text;
        ++p;
    } else if (part != LIH_PART_LANGUAGE) {
        return text;
    }
    while (p < end && is_space(*p)) ++p;
    const char *q = p;
    if (part == LIH_PART_LANGUAGE)
        while (q < end && *q != '_' && *q != '.') ++q;
    else if (part == LIH_PART_TERRITORY)
        while (q < end && *q != '.') ++q;
    else
        q = end;
    while (q > p && is_space(q[-1])) --q;
    if (q == p) return text;
    *out_length = static_cast<uint32_t>(q - p);
    return p;
}

// 1 when the handle's charset is ASCII-based.
extern "C" VELMNT23_API uint32_t lihasc(const LangId *handle) noexcept {
    if (!handle) return 0;
    return (charset_of(handle)->flags & LIC_ASCII_BASED) ? 1 : 0;
}

// The id of the handle's charset.
extern "C" VELMNT23_API uint16_t lihcsn(const LangId *handle) noexcept {
    return handle ? charset_of(handle)->id : 0;
}

// The descriptor of the named charset, null when the name names none.
extern "C" VELMNT23_API const CharsetDesc *lihchtoid(const char *name, uint32_t length) noexcept {
    const int found = find_by_name(lictbn, charset_count, 0, name, length);
    return found >= 0 ? lictbn[found] : nullptr;
}

// The descriptor with that charset id (the first in table order), null when none has it.
extern "C" VELMNT23_API const CharsetDesc *lihci2h(uint16_t id) noexcept {
    for (uint16_t i = 0; i < charset_count; ++i)
        if (lictbn[i]->id == id) return lictbn[i];
    return nullptr;
}

// The id stored in a charset descriptor.
extern "C" VELMNT23_API uint16_t lihh2ci(const CharsetDesc *descriptor) noexcept {
    return descriptor ? descriptor->id : 0;
}

// The descriptor of the text charset of the handle's language.
extern "C" VELMNT23_API const CharsetDesc *lihdtchid(const LangId *handle) noexcept {
    if (!handle) return nullptr;
    return charset_record(language_of(handle)->text_charset);
}

// The handle's locale string, language_territory.charset, cut to out_length - 1 bytes.
extern "C" VELMNT23_API char *lihidtolang(const LangId *handle, char *out,
                                          uint32_t out_length) noexcept {
    if (out_length == 0 || !out) return nullptr;
    out[0] = 0;
    if (!handle) return out;
    std::snprintf(out, out_length, "%s_%s.%s", language_of(handle)->name,
                  territory_of(handle)->name, charset_of(handle)->name);
    return out;
}
