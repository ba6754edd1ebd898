// Handle creation from a locale string or the NLS_LANG setting, lenient and
// strict, with the stored numeric characters and currency brought into the
// handle's charset.
#include <cstring>

#include "locale/handle.hpp"
#include "locale/items.hpp"

namespace vel::locale {
namespace {

// The numeric characters and currency are stored in the charsets their
// territory names; the converted copies are in the handle's own charset.
void convert_stored_values(LangId &h) noexcept {
    const uint8_t numeric[2] = {h.decimal_character, h.group_separator};
    (void)convert_locale_text(h.numeric_converted, 2, numeric, 2, h.numeric_charset, h);
    (void)convert_locale_text(h.local_currency_converted, sizeof h.local_currency_converted,
                              h.local_currency, sizeof h.local_currency, h.currency_charset, h);
}

// Builds the handle from the three parts; in strict mode a part that is given
// and names nothing stops the build and its code is left in *error.
bool build(const char *text, uint32_t length, LangId &h, bool strict, uint32_t *error) noexcept {
    std::memset(&h, 0, sizeof h);
    if (!text) length = 0;
    uint32_t part = 0, found = 0;

    if (error) *error = LIH_NO_LANGUAGE;
    const char *p = lipname(text, length, LIH_PART_LANGUAGE, &part);
    const uint16_t language = liplget(p, part, &found);
    if (strict && found == 1 && part != 0) return false;
    liplset(language, &h);

    if (error) *error = LIH_NO_TERRITORY;
    p = lipname(text, length, LIH_PART_TERRITORY, &part);
    const uint16_t territory = liptget(p, part, language, &found);
    if (strict && found == 1 && part != 0) return false;
    liptset(territory, &h);

    if (error) *error = LIH_NO_CHARSET;
    p = lipname(text, length, LIH_PART_CHARSET, &part);
    const uint16_t charset = lipcget(p, part, language, &found);
    if (strict && found == 1 && part != 0) return false;
    lipcset(charset, &h);

    convert_stored_values(h);
    if (error) *error = 0;
    return true;
}

// NLS_LANG into a cleared 256-byte area (255 bytes of value); the length read,
// or -1 when it cannot be read.
int32_t read_nls_lang(char (&area)[256]) noexcept {
    std::memset(area, 0, sizeof area);
    OsStatus os{};
    const int32_t n = sltbev(&os, "NLS_LANG", 8, area, 255, 0);
    return n;
}

} // namespace
} // namespace vel::locale

using namespace vel::locale;

// Builds a handle from a locale string, defaults standing in for what is
// missing or unknown.
extern "C" VELMNT23_API LangId *lihlntoid(const char *text, uint32_t length,
                                          LangId *handle) noexcept {
    if (!handle) return nullptr;
    (void)build(text, length, *handle, false, nullptr);
    return handle;
}

// Builds a handle from a locale string, refusing parts that name nothing.
extern "C" VELMNT23_API LangId *lihntid(const char *text, uint32_t length, LangId *handle,
                                        uint32_t *error) noexcept {
    if (!handle) return nullptr;
    if (build(text, length, *handle, true, error)) return handle;
    std::memset(handle, 0, sizeof *handle);
    return nullptr;
}

// Builds a handle from NLS_LANG; null when the setting cannot be read.
extern "C" VELMNT23_API LangId *lihcrenv(LangId *handle) noexcept {
    if (!handle) return nullptr;
    char area[256];
    if (read_nls_lang(area) < 0) return nullptr;
    return lihlntoid(area, static_cast<uint32_t>(std::strlen(area)), handle);
}

// Builds a handle from NLS_LANG, an unreadable setting counting as empty.
extern "C" VELMNT23_API LangId *lihcurrlangid(LangId *handle) noexcept {
    if (!handle) return nullptr;
    char area[256];
    (void)read_nls_lang(area);
    return lihlntoid(area, static_cast<uint32_t>(std::strlen(area)), handle);
}

// Builds a handle strictly from NLS_LANG; null when the setting cannot be read.
extern "C" VELMNT23_API LangId *lihenv(LangId *handle, uint32_t *error) noexcept {
    if (error) *error = 0;
    if (!handle) return nullptr;
    char area[256];
    if (read_nls_lang(area) < 0) return nullptr;
    return lihntid(area, static_cast<uint32_t>(std::strlen(area)), handle, error);
}
