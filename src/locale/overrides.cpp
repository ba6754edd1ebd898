// Locale overrides: one setting of a handle at a time, the fixed flags that
// shield settings from later language and territory changes, and NLS
// parameter strings parsed into a record, applied to a handle and printed.
#include <cstring>

#include "frame/status.hpp"
#include "locale/handle.hpp"
#include "locale/items.hpp"
#include "velmnt23/overrides.h"
#include "velmnt23/strings.h"

namespace vel::locale {
namespace {

// lihlck sets or clears this union in one step when it is given LIH_SET_ALL_FIXABLE. A new fixed
// flag has to be added here as well as in fixed_flag.
constexpr uint32_t fixable_flags = LIH_DATE_LANGUAGE_FIXED | LIH_SORT_FIXED | LIH_CURRENCY_FIXED |
                                   LIH_ISO_TERRITORY_FIXED | LIH_NUMERIC_FIXED |
                                   LIH_DATE_FORMAT_FIXED;

// The fixed flag of a setting code; 0 for codes that have none.
uint32_t fixed_flag(uint32_t code) noexcept {
    // Language, territory and charset codes reach the default and give 0, so lihlck leaves the
    // flags as they are for them.
    switch (code) {
    case LIH_SET_CURRENCY:
        return LIH_CURRENCY_FIXED;
    case LIH_SET_ISO_CURRENCY:
        return LIH_ISO_TERRITORY_FIXED;
    case LIH_SET_NUMERIC:
        return LIH_NUMERIC_FIXED;
    case LIH_SET_DATE_FORMAT:
        return LIH_DATE_FORMAT_FIXED;
    case LIH_SET_DATE_LANGUAGE:
        return LIH_DATE_LANGUAGE_FIXED;
    case LIH_SET_SORT:
        return LIH_SORT_FIXED;
    case LIH_SET_ALL_FIXABLE:
        return fixable_flags;
    default:
        return 0;
    }
}

// Derives numeric_converted from the two separator bytes, reading them in numeric_charset and
// writing them in the handle's current charset. It must run after the separators, numeric_charset
// or the handle's charset change, or the converted copy goes stale.
void refresh_numeric(LangId &h) noexcept {
    const uint8_t numeric[2] = {h.decimal_character, h.group_separator};
    // The conversion count is ignored, so clearing first makes bytes the conversion does not write
    // read as zero.
    std::memset(h.numeric_converted, 0, sizeof h.numeric_converted);
    (void)convert_locale_text(h.numeric_converted, 2, numeric, 2, h.numeric_charset, h);
}

// Derives local_currency_converted from local_currency in the same way. The whole field is
// converted, zero padding included, so no length is measured. Callers set currency_charset before
// calling, because it tells how the stored bytes are to be read.
void refresh_currency(LangId &h) noexcept {
    uint8_t stored[sizeof h.local_currency];
    std::memcpy(stored, h.local_currency, sizeof stored);
    std::memset(h.local_currency_converted, 0, sizeof h.local_currency_converted);
    (void)convert_locale_text(h.local_currency_converted, sizeof h.local_currency_converted, stored,
                              sizeof stored, h.currency_charset, h);
}

// Keeps LIH_DATE_AMERICAN in step with the date language. Writing date_language directly would
// leave the flag describing the previous language.
void set_date_language(LangId &h, uint16_t language) noexcept {
    h.date_language = language;
    if (names_match(language_record(language)->name, "american", 8))
        h.flags |= LIH_DATE_AMERICAN;
    else
        h.flags &= ~LIH_DATE_AMERICAN;
}

// Copies at most limit bytes of a terminated text into a cleared area.
void store_text(uint8_t *area, uint32_t size, const char *text, uint32_t limit) noexcept {
    // The cleared area and the i + 1 < size test together guarantee a closing zero byte, even when
    // the text is longer than the area.
    std::memset(area, 0, size);
    for (uint32_t i = 0; i < limit && i + 1 < size && text[i]; ++i)
        area[i] = static_cast<uint8_t>(text[i]);
}

// The characters the numeric settings may not be, in the handle's charset family.
bool is_sign_or_digit(const LangId &h, uint8_t byte) noexcept {
    // A single-byte charset is judged through its universal code, so one test serves all such
    // charsets. Codes from 1000 up are answered before liclas is indexed, as in Scanner::is_space.
    if (is_single_byte(&h)) {
        const uint16_t u = to_universal_of(&h)[byte];
        if (u >= 1000) return false;
        return u == '+' || u == '-' || u == '<' || u == '>' || (liclas[u] & LIC_DIGIT) != 0;
    }
    // On multibyte handles the signs are compared as raw bytes, and their values depend on whether
    // the charset is ASCII-based. Each list is tried only for its own family, since the same byte
    // can be another character in the other.
    const bool ascii = (charset_of(&h)->flags & LIC_ASCII_BASED) != 0;
    if (ascii && (byte == '+' || byte == '-' || byte == '<' || byte == '>')) return true;
    if (!ascii && (byte == 0x4E || byte == 0x60 || byte == 0x4C || byte == 0x6E)) return true;
    // The low two bits of a lead_bytes_of entry count the bytes that follow. Masking them in and
    // comparing with the digit flag alone accepts a digit only when it is one byte long.
    return (lead_bytes_of(&h)[byte] & (LIM_SB_DIGIT | 3u)) == LIM_SB_DIGIT;
}

// A single-byte character on a multibyte handle: one byte, no shift byte.
bool is_one_byte_character(const LangId &h, uint8_t byte) noexcept {
    if (is_single_byte(&h)) return true;
    // A shift byte changes the state of the text instead of being a character, so it cannot serve
    // as a separator.
    if (is_shift_based(&h) && (byte == h.shift_in || byte == h.shift_out)) return false;
    return (lead_bytes_of(&h)[byte] & 3u) == 0;
}

// The value or, from a locale string, the part of it that the code reads.
struct Name {
    // Borrowed text that is read by its length; the struct does not own it.
    const char *text;
    uint32_t length;
};
// Chooses which part of a locale string a setting code is about: ISO currency and territory share
// the territory part, and date language and language share the language part. Without from_locale
// the value is taken whole.
Name name_of(const char *value, uint32_t length, uint32_t code, bool from_locale) noexcept {
    if (!from_locale) return {value, length};
    uint32_t part_code = 0;
    switch (code) {
    case LIH_SET_ISO_CURRENCY:
    case LIH_SET_TERRITORY:
        part_code = LIH_PART_TERRITORY;
        break;
    case LIH_SET_DATE_LANGUAGE:
    case LIH_SET_LANGUAGE:
        part_code = LIH_PART_LANGUAGE;
        break;
    case LIH_SET_CHARSET:
        part_code = LIH_PART_CHARSET;
        break;
    default:
        // Currency, numeric characters, date format and sort have no part of their own here, so
        // their value is passed on whole even when from_locale is set.
        return {value, length};
    }
    uint32_t part = 0;
    const char *p = lipname(value, length, part_code, &part);
    return {p, part};
}

// An empty value with accept restores the territory's currency; an empty one without accept stores
// an empty currency. A text that begins with a sign or digit is refused, and a longer text is cut
// to 10 bytes, not refused. All checks come before the first write to the handle.
bool set_currency(LangId &h, const char *value, uint32_t length, bool accept) noexcept {
    if (length == 0 && accept) {
        const TerrDef *terr = territory_of(&h);
        store_text(h.local_currency, sizeof h.local_currency, terr->local_currency, 10);
        // The territory's text stays in the territory's own charset, and refresh_currency needs
        // that charset to convert it.
        h.currency_charset = terr->text_charset;
        refresh_currency(h);
        return true;
    }
    if (length > 0 && is_sign_or_digit(h, static_cast<uint8_t>(value[0]))) return false;
    if (length > 0 && !is_single_byte(&h)) {
        // The byte test above misses digits that take more than one byte, so the first whole
        // character is tested too. The position check keeps limdigx from looking at a cursor that
        // already stands at the end of the value.
        CharCursor c;
        (void)limcpen(value, length, &c, &h);
        if (c.pos < c.start + length && limdigx(&c)) return false;
    }
    uint8_t area[sizeof h.local_currency] = {0};
    if (is_single_byte(&h)) {
        for (uint32_t i = 0; i < length && i < 10; ++i) area[i] = static_cast<uint8_t>(value[i]);
    } else {
        NlsStatus st{};
        (void)lincop(reinterpret_cast<char *>(area), 10, value, length, &h, &st);
    }
    // The whole zero-filled area is copied, so nothing of a longer earlier currency remains behind
    // a shorter new one.
    std::memcpy(h.local_currency, area, sizeof area);
    // The caller's text is in the handle's charset, which is recorded before the refresh reads it.
    h.currency_charset = h.charset;
    refresh_currency(h);
    return true;
}

// The first byte becomes the decimal character and the second the group separator: ".," gives a
// decimal point and a grouping comma. Bytes after the second are ignored. An empty value restores
// the territory's pair with accept and is refused without it.
bool set_numeric(LangId &h, const char *value, uint32_t length, bool accept) noexcept {
    if (length == 0 && accept) {
        const TerrDef *terr = territory_of(&h);
        h.decimal_character = static_cast<uint8_t>(terr->decimal_character[0]);
        h.group_separator = static_cast<uint8_t>(terr->group_separator[0]);
        h.numeric_charset = terr->text_charset;
        refresh_numeric(h);
        return true;
    }
    // The length test must come first, because value may be null when length is 0. Equal
    // characters are refused, since a number written with them could not be read unambiguously.
    if (length < 2 || value[0] == value[1]) return false;
    const auto d = static_cast<uint8_t>(value[0]), g = static_cast<uint8_t>(value[1]);
    if (is_sign_or_digit(h, d) || is_sign_or_digit(h, g)) return false;
    // Each separator is kept in a single byte of the handle, so a byte that only starts a longer
    // character is refused. Both are checked before either is stored, so a bad second one leaves
    // the first unchanged.
    if (!is_one_byte_character(h, d) || !is_one_byte_character(h, g)) return false;
    h.decimal_character = d;
    h.group_separator = g;
    h.numeric_charset = h.charset;
    refresh_numeric(h);
    return true;
}

// Nothing is refused here, which is why there is no result: the format text is not examined, and
// anything beyond 30 bytes is dropped. There is no converted copy to refresh, only the charset the
// text is held in. An empty value without accept stores an empty format.
void set_date_format(LangId &h, const char *value, uint32_t length, bool accept) noexcept {
    if (length == 0 && accept) {
        const TerrDef *terr = territory_of(&h);
        store_text(h.default_date_format, sizeof h.default_date_format, terr->default_date_format,
                   30);
        h.date_format_charset = terr->text_charset;
    } else {
        std::memset(h.default_date_format, 0, sizeof h.default_date_format);
        // The length test keeps memcpy away from a null value.
        if (length) std::memcpy(h.default_date_format, value, length < 30 ? length : 30);
        h.date_format_charset = h.charset;
    }
    // Set in both branches, so a format taken from the territory also counts as stored.
    h.flags |= LIH_DATE_FORMAT_STORED;
}

// Dispatches one setting code and returns false when the value is refused. For settings given by
// name, the lookup reports an unknown name through missing; without accept that is a refusal, and
// with accept the index the lookup returned is used all the same. The fixed flags do not block a
// direct change here.
bool modify(LangId &h, const char *value, uint32_t length, uint32_t code, bool from_locale,
            bool accept) noexcept {
    // A null value is treated as empty, and the setters rely on this: they read value only when
    // length is above 0.
    if (!value) length = 0;
    const Name name = name_of(value, length, code, from_locale);
    uint32_t missing = 0;
    switch (code) {
    case LIH_SET_CURRENCY:
        return set_currency(h, value, length, accept);
    case LIH_SET_NUMERIC:
        return set_numeric(h, value, length, accept);
    case LIH_SET_DATE_FORMAT:
        set_date_format(h, value, length, accept);
        return true;
    case LIH_SET_ISO_CURRENCY: {
        const uint16_t t = liptget(name.text, name.length, h.language, &missing);
        if (missing && !accept) return false;
        h.iso_currency_territory = t;
        return true;
    }
    case LIH_SET_DATE_LANGUAGE: {
        const uint16_t l = liplget(name.text, name.length, &missing);
        if (missing && !accept) return false;
        set_date_language(h, l);
        return true;
    }
    case LIH_SET_TERRITORY: {
        const uint16_t t = liptget(name.text, name.length, h.language, &missing);
        if (missing && !accept) return false;
        liptset(t, &h);
        // A new territory can bring new separators and a new currency, so the converted copies are
        // rebuilt, except for settings that are fixed.
        if (!(h.flags & LIH_NUMERIC_FIXED)) refresh_numeric(h);
        if (!(h.flags & LIH_CURRENCY_FIXED)) refresh_currency(h);
        return true;
    }
    case LIH_SET_CHARSET: {
        const uint16_t c = lipcget(name.text, name.length, h.language, &missing);
        if (missing && !accept) return false;
        lipcset(c, &h);
        // Both converted copies are in the handle's charset, so a charset change rebuilds them
        // whatever the fixed flags say. The stored bytes and the charsets recorded for them do not
        // change.
        refresh_numeric(h);
        refresh_currency(h);
        return true;
    }
    case LIH_SET_SORT: {
        // Sort uses value directly, because name_of selects no part for it.
        const uint16_t s = lipsget(value, length, h.language, &missing);
        if (missing && !accept) return false;
        lipsset(s, &h);
        return true;
    }
    case LIH_SET_LANGUAGE: {
        const uint16_t l = liplget(name.text, name.length, &missing);
        if (missing && !accept) return false;
        liplset(l, &h);
        return true;
    }
    default:
        return false;
    }
}

// ---- Parameter strings ------------------------------------------------------

struct Parameter {
    // Must be in lower case: match_parameter folds only the input before comparing.
    const char *name;
    // Length of name without its zero byte; a wrong count would make the match stop early or run
    // past the name.
    uint32_t length;
    // Both the bit tested against the caller's allowed mask and the case label in store_parameter.
    uint32_t bit;
};
// No name here is the beginning of another, so the order of the entries does not affect matching.
// A new name that is a prefix of an existing one would have to come after it. A new entry also
// needs a case in store_parameter.
constexpr Parameter parameters[] = {
    {"nls_sort", 8, LIH_PARAM_SORT},
    {"nls_currency", 12, LIH_PARAM_CURRENCY},
    {"nls_iso_currency", 16, LIH_PARAM_ISO_CURRENCY},
    {"nls_date_language", 17, LIH_PARAM_DATE_LANGUAGE},
    {"nls_numeric_characters", 22, LIH_PARAM_NUMERIC},
    {"nls_language", 12, LIH_PARAM_LANGUAGE},
    {"nls_territory", 13, LIH_PARAM_TERRITORY},
};

// Reads a parameter string in the handle's charset: white space as the
// charset classifies it, characters whole.
struct Scanner {
    const LangId &h;
    // The next unread byte; p never passes end as long as each step is checked against left()
    // first.
    const uint8_t *p;
    const uint8_t *end;

    bool done() const noexcept { return p >= end; }
    uint32_t left() const noexcept { return static_cast<uint32_t>(end - p); }
    bool is_space(uint8_t b) const noexcept {
        if (is_single_byte(&h)) {
            const uint16_t u = to_universal_of(&h)[b];
            return u < 1000 && (liclas[u] & LIC_SPACE) != 0;
        }
        // As in is_sign_or_digit, the masked low bits must be zero, so only a one-byte blank
        // counts.
        return (lead_bytes_of(&h)[b] & (LIM_SB_SPACE | 3u)) == LIM_SB_SPACE;
    }
    void skip_space() noexcept {
        while (!done() && is_space(*p)) ++p;
    }
    // Bytes of the character at p; shift bytes count as one-byte characters.
    uint32_t char_length() const noexcept {
        // In a shift-based charset a byte alone does not tell its width, so 1 is returned and
        // read_value widens it from its shift state.
        if (is_single_byte(&h) || is_shift_based(&h)) return 1;
        // An entry whose low bits are 1 marks a character of 1 + 1 = 2 bytes.
        return (lead_bytes_of(&h)[*p] & 3u) + 1;
    }
};

inline uint8_t lower_ascii(uint8_t b) noexcept {
    return (b >= 'A' && b <= 'Z') ? static_cast<uint8_t>(b + 32) : b;
}

// Returns the allowed parameter whose name starts at the scanner, without moving it. A name the
// mask excludes is treated like an unknown one. Only the beginning is compared, so "nls_sortx="
// matches nls_sort here and fails in parse, which then finds x in place of the equals sign.
const Parameter *match_parameter(const Scanner &s, uint32_t allowed) noexcept {
    for (const Parameter &p : parameters) {
        // Requiring at least one byte after the name also keeps the comparison loop within the
        // text.
        if (!(allowed & p.bit) || p.length >= s.left()) continue;
        uint32_t i = 0;
        while (i < p.length && lower_ascii(s.p[i]) == static_cast<uint8_t>(p.name[i])) ++i;
        if (i == p.length) return &p;
    }
    return nullptr;
}

// Collects one value into the work area; false when it is malformed or does
// not fit. In a shift-based charset the shift state decides the character
// length, so the bytes inside a double-byte section are taken in pairs.
bool read_value(Scanner &s, uint8_t (&area)[LIH_PARAM_VALUE_MAX], uint32_t &n) noexcept {
    // The scanner must not be at its end, because the first byte is read at once to look for a
    // quote; parse checks this before calling.
    n = 0;
    const bool quoted = *s.p == '\'';
    if (quoted) ++s.p;
    bool shifted = false;
    while (!s.done()) {
        const uint8_t b = *s.p;
        uint32_t len = s.char_length();
        if (is_shift_based(&s.h)) {
            // Shift bytes change the state and are still copied into the value, so the collected
            // text keeps its shift state for later readers.
            if (b == s.h.shift_out)
                shifted = true;
            else if (b == s.h.shift_in)
                shifted = false;
            else if (shifted)
                len = s.h.max_width;
        }
        // Inside a double-byte section a byte equal to a quote or blank is part of a character, so
        // it must not end the value.
        const bool single = len == 1 && !shifted;
        if (single && b == '\'') {
            if (!quoted) return false;
            // A doubled quote stands for one quote: 'a''b' yields the three bytes a'b. Outside
            // quotes, a quote makes the value malformed.
            if (s.left() >= 2 && s.p[1] == '\'') {
                if (n + 1 > sizeof area) return false;
                area[n++] = '\'';
                s.p += 2;
                continue;
            }
            ++s.p; // the closing quote
            return true;
        }
        // The blank is left unread for parse to skip.
        if (single && !quoted && s.is_space(b)) return true;
        if (len > s.left()) return true; // a character cut by the end ends the value
        if (n + len > sizeof area) return false;
        std::memcpy(area + n, s.p, len);
        n += len;
        s.p += len;
    }
    return true;
}

// Each parameter may appear once; its given flag makes a repeat fail. For names, the flag and
// index are stored even when the lookup fails, but the false result stops parse before it marks
// the record valid.
bool store_parameter(const LangId &h, const Parameter &param, const uint8_t *value, uint32_t n,
                     NlsParams &out) noexcept {
    const char *text = reinterpret_cast<const char *>(value);
    uint32_t missing = 0;
    switch (param.bit) {
    case LIH_PARAM_SORT:
        if (out.sort_given) return false;
        out.sort = lipsget(text, n, default_language, &missing);
        out.sort_given = 1;
        return !missing;
    case LIH_PARAM_CURRENCY: {
        if (out.currency_given) return false;
        std::memset(out.currency, 0, sizeof out.currency);
        if (is_single_byte(&h)) {
            std::memcpy(out.currency, value, n < 10 ? n : 10);
        } else {
            NlsStatus st{};
            (void)lincop(reinterpret_cast<char *>(out.currency), 10, text, n, &h, &st);
        }
        // Currency and numeric characters share this one field. That works because both come from
        // the same string and so are in the same handle's charset.
        out.text_charset = h.charset;
        out.currency_given = 1;
        return true;
    }
    case LIH_PARAM_ISO_CURRENCY:
        if (out.iso_currency_given) return false;
        out.iso_currency_territory = liptget(text, n, h.language, &missing);
        out.iso_currency_given = 1;
        return !missing;
    case LIH_PARAM_TERRITORY:
        if (out.territory_given) return false;
        out.territory = liptget(text, n, h.language, &missing);
        out.territory_given = 1;
        return !missing;
    case LIH_PARAM_DATE_LANGUAGE:
        if (out.date_language_given) return false;
        out.date_language = liplget(text, n, &missing);
        out.date_language_given = 1;
        return !missing;
    case LIH_PARAM_LANGUAGE:
        if (out.language_given) return false;
        out.language = liplget(text, n, &missing);
        out.language_given = 1;
        return !missing;
    case LIH_PARAM_NUMERIC:
        // The length test comes before the bytes are compared; as in set_numeric, the first byte
        // is the decimal character and the rest after the second is ignored.
        if (out.numeric_given || n < 2 || value[0] == value[1]) return false;
        out.decimal_character = value[0];
        out.group_separator = value[1];
        out.text_charset = h.charset;
        out.numeric_given = 1;
        return true;
    default:
        return false;
    }
}

// Reads a run of name = value pairs, with blanks allowed around the equals sign and between pairs,
// as in "nls_sort = binary nls_territory=france". A blank must separate an unquoted value from the
// next name, while a closing quote is enough by itself. Empty or blank text is refused. After a
// failure the record may hold the pairs read so far, but valid stays 0.
bool parse(const LangId &h, const char *text, uint32_t length, uint32_t allowed,
           NlsParams &out) noexcept {
    std::memset(&out, 0, sizeof out);
    if (!text) return false;
    const auto *p = reinterpret_cast<const uint8_t *>(text);
    Scanner s{h, p, p + length};
    s.skip_space();
    if (s.done()) return false;
    while (!s.done()) {
        if (lower_ascii(*s.p) != 'n') return false;
        const Parameter *param = match_parameter(s, allowed);
        if (!param) return false;
        s.p += param->length;
        s.skip_space();
        // Two bytes are required so that something follows the equals sign; the check after the
        // blanks then refuses a value made only of blanks.
        if (s.left() < 2 || *s.p != '=') return false;
        ++s.p;
        s.skip_space();
        if (s.done()) return false;
        uint8_t area[LIH_PARAM_VALUE_MAX];
        uint32_t n = 0;
        if (!read_value(s, area, n) || n == 0) return false;
        if (!store_parameter(h, *param, area, n, out)) return false;
        s.skip_space();
    }
    // Set last, so lihlod and lihi2s reject a record whose parsing stopped halfway.
    out.valid = 1;
    return true;
}

// The order matters: language and territory can bring defaults for the narrower settings, so they
// go first and the explicitly given values are laid over them. Applying them later could undo a
// currency or sort named in the same record.
void apply(LangId &h, const NlsParams &p) noexcept {
    if (p.language_given) liplset(p.language, &h);
    if (p.territory_given) {
        liptset(p.territory, &h);
        if (!(h.flags & LIH_NUMERIC_FIXED)) refresh_numeric(h);
        if (!(h.flags & LIH_CURRENCY_FIXED)) refresh_currency(h);
    }
    if (p.date_language_given) set_date_language(h, p.date_language);
    if (p.iso_currency_given) h.iso_currency_territory = p.iso_currency_territory;
    if (p.sort_given) lipsset(p.sort, &h);
    if (p.numeric_given) {
        h.decimal_character = p.decimal_character;
        h.group_separator = p.group_separator;
        h.numeric_charset = p.text_charset;
        if (!(h.flags & LIH_NUMERIC_FIXED)) refresh_numeric(h);
    }
    if (p.currency_given) {
        std::memcpy(h.local_currency, p.currency, sizeof h.local_currency);
        // The record comes from the caller, so the closing zero byte is enforced here.
        h.local_currency[sizeof h.local_currency - 1] = 0;
        h.currency_charset = p.text_charset;
        if (!(h.flags & LIH_CURRENCY_FIXED)) refresh_currency(h);
    }
}

// ---- Printing a record back -------------------------------------------------

struct Printer {
    uint8_t *out;
    uint32_t room;
    // Must stay at or below room, because left() is an unsigned subtraction and would wrap to a
    // huge value.
    uint32_t used = 0;

    uint32_t left() const noexcept { return room - used; }
    // Does no bounds check; print_one compares left() with the size before each write.
    void put(const void *bytes, uint32_t n) noexcept {
        std::memcpy(out + used, bytes, n);
        used += n;
    }
};

// A text held in charset `from`, in the handle's charset.
uint32_t text_in_handle_charset(uint8_t *area, uint32_t capacity, const uint8_t *text,
                                uint32_t length, uint16_t from, const LangId *h) noexcept {
    // Without a handle there is no target charset, so the text is copied as it stands, cut to the
    // capacity.
    if (!h || from == h->charset) {
        const uint32_t n = length < capacity ? length : capacity;
        std::memcpy(area, text, n);
        return n;
    }
    return convert_locale_text(area, capacity, text, length, from, *h);
}

// One NAME=VALUE and its blank; false when the room checks fail.
bool print_one(Printer &pr, const char *name, const uint8_t *value, uint32_t n,
               uint32_t needed) noexcept {
    // The value needs room for its n bytes and the blank, and also at least needed bytes, which
    // can be more than is written. For nls_sort=binary, name and equals sign take 9 bytes, then 8
    // must be left though only 7 are used: 17 bytes of room for 16 written. When the value does
    // not fit, the name and equals sign are already in the output and counted.
    const auto name_length = static_cast<uint32_t>(std::strlen(name));
    if (pr.left() <= name_length + 1) return false;
    pr.put(name, name_length);
    pr.put("=", 1);
    if (pr.left() < needed || pr.left() < n + 1) return false;
    pr.put(value, n);
    pr.put(" ", 1);
    return true;
}

bool print_name(Printer &pr, const char *param, const char *name) noexcept {
    const auto n = static_cast<uint32_t>(std::strlen(name));
    return print_one(pr, param, reinterpret_cast<const uint8_t *>(name), n, n + 2);
}

// Stops at the first parameter that does not fit, leaving the earlier ones in the output.
bool print_params(Printer &pr, const NlsParams &p, const LangId *h) noexcept {
    if (p.date_language_given &&
        !print_name(pr, "nls_date_language", language_record(p.date_language)->name))
        return false;
    if (p.iso_currency_given &&
        !print_name(pr, "nls_iso_currency", territory_record(p.iso_currency_territory)->name))
        return false;
    if (p.sort_given && !print_name(pr, "nls_sort", sort_record(p.sort)->name)) return false;
    if (p.language_given && !print_name(pr, "nls_language", language_record(p.language)->name))
        return false;
    if (p.territory_given && !print_name(pr, "nls_territory", territory_record(p.territory)->name))
        return false;
    if (p.numeric_given) {
        const uint8_t chars[2] = {p.decimal_character, p.group_separator};
        uint8_t area[16];
        const uint32_t n = text_in_handle_charset(area, sizeof area, chars, 2, p.text_charset, h);
        if (!print_one(pr, "nls_numeric_characters", area, n, 4)) return false;
    }
    if (p.currency_given) {
        uint32_t length = 0;
        while (length < 10 && p.currency[length]) ++length;
        uint8_t area[48];
        const uint32_t n =
            text_in_handle_charset(area, sizeof area, p.currency, length, p.text_charset, h);
        // At least 13 bytes must be left however short the currency is, so a one-byte symbol that
        // writes 2 bytes still fails with 12 left.
        if (!print_one(pr, "nls_currency", area, n, 13)) return false;
    }
    return true;
}

} // namespace
} // namespace vel::locale

using namespace vel::locale;

// Changes one setting of a handle, leaving it unchanged when the value is refused.
extern "C" VELMNT23_API uint32_t lihlmod(LangId *handle, const char *value, uint32_t length,
                                         uint32_t code, uint32_t from_locale,
                                         uint32_t accept_default) noexcept {
    // The range test relies on LIH_SET_CURRENCY being the lowest setting code and LIH_SET_LANGUAGE
    // the highest; a code added outside them would be refused.
    if (!handle || code < LIH_SET_CURRENCY || code > LIH_SET_LANGUAGE) return 0;
    // All changes go into a copy that replaces the handle only on success, so a refusal at any
    // step leaves the caller's handle as it was.
    LangId changed = *handle;
    if (!modify(changed, value, length, code, from_locale != 0, accept_default != 0)) return 0;
    *handle = changed;
    return 1;
}

// Changes a handle's charset by charset id.
extern "C" VELMNT23_API uint32_t lihnmod(LangId *handle, uint16_t charset_id, uint32_t code,
                                         uint32_t accept_default) noexcept {
    // Works on the handle directly, so every refusal has to come before lipcset.
    if (!handle || code != LIH_SET_CHARSET) return 0;
    uint32_t missing = 0;
    uint16_t index = lipuget(charset_id, &missing);
    if (missing) {
        if (!accept_default) return 0;
        // An unknown id with accept_default falls back to the default charset of the handle's
        // language.
        index = language_of(handle)->default_charset;
    }
    lipcset(index, handle);
    // The refreshes convert into the charset now in force, so they must follow lipcset.
    refresh_numeric(*handle);
    refresh_currency(*handle);
    return 1;
}

// Fixes or frees settings against the side effects of language and territory changes.
extern "C" VELMNT23_API uint32_t lihlck(LangId *handle, uint32_t code, uint32_t fixed) noexcept {
    // The result is the fixed argument handed back, even for a null handle or a code without a
    // flag, so it does not tell whether anything changed.
    if (!handle) return fixed;
    const uint32_t flag = fixed_flag(code);
    if (fixed)
        handle->flags |= flag;
    else
        handle->flags &= ~flag;
    return fixed;
}

// Parses an NLS parameter string into a record.
extern "C" VELMNT23_API uint32_t lihcnv(const LangId *handle, const char *text, uint32_t length,
                                        uint32_t allowed, NlsParams *params) noexcept {
    if (!params) return 0;
    if (!handle) {
        // Clearing leaves valid at 0, so a caller that ignores the result cannot apply old
        // contents.
        std::memset(params, 0, sizeof *params);
        return 0;
    }
    return parse(*handle, text, length, allowed, *params) ? 1 : 0;
}

// Applies a parsed parameter record to a handle.
extern "C" VELMNT23_API uint32_t lihlod(LangId *handle, const NlsParams *params) noexcept {
    if (!handle || !params || params->valid != 1) return 0;
    apply(*handle, *params);
    return 1;
}

// Prints a parameter record as a parameter string.
extern "C" VELMNT23_API uint32_t lihi2s(char *out, uint32_t out_length, const NlsParams *params,
                                        const LangId *handle, NlsStatus *status) noexcept {
    if (status) {
        status->status_code = 0;
        status->count = 0;
    }
    // A null out is accepted only with length 0; then a record with no parameters succeeds with
    // count 0, and one with any parameter ends in no_room.
    if (!params || params->valid != 1 || (!out && out_length)) {
        vel::set_status(status, vel::Nls::bad_parameter);
        return 0;
    }
    Printer pr{reinterpret_cast<uint8_t *>(out), out_length};
    if (!print_params(pr, *params, handle)) {
        vel::set_status(status, vel::Nls::no_room);
        // Counts the bytes written before room ran out; that partial output is not
        // zero-terminated.
        if (status) status->count = pr.used;
        return 0;
    }
    // The blank after the last value becomes the closing zero byte, so no extra room is needed.
    // The count includes it: nls_sort=binary reports 16 for 15 characters.
    if (pr.used > 0) pr.out[pr.used - 1] = 0;
    if (status) status->count = pr.used;
    return 1;
}
