// Date format models: the element properties and keyword tables, keyword
// matching, the scanner and the two compilers, the entry reader, the way back
// to model text, the maximum output length and the parser of a unit.
#include "date/model.hpp"

#include <cstring>

#include "locale/handle.hpp"
#include "velmnt23/chars.h"
#include "velmnt23/strings.h"

namespace vel::date {

// error, minimum, maximum, flag byte (width in the low four bits).
const ElementInfo element_info[last_element + 1] = {
    {0, 0, 0, 0},            // no element
    {0, 0, 48, 2},           // 1 CC
    {0, -46, 48, 35},        // 2 SCC
    {1841, 0, 9, 1},         // 3 I
    {1841, 0, 9, 1},         // 4 Y
    {1841, 0, 99, 2},        // 5 IY
    {1841, 0, 99, 2},        // 6 YY
    {1841, 0, 999, 3},       // 7 IYY
    {1841, 0, 999, 3},       // 8 YYY
    {1841, 0, 4712, 4},      // 9 IYYY
    {1841, 0, 4712, 4},      // 10 YYYY
    {1841, 0, 4712, 21},     // 11 Y,YYY
    {1841, -4712, 4712, 37}, // 12 SYYYY
    {1841, -4712, 4712, 54}, // 13 SY,YYY
    {0, 0, 0, 196},          // 14 YEAR
    {0, 0, 0, 229},          // 15 SYEAR
    {1842, 1, 4, 1},         // 16 Q
    {1843, 1, 12, 2},        // 17 MM
    {1860, 1, 53, 2},        // 18 IW
    {1844, 1, 52, 2},        // 19 WW
    {1845, 1, 4, 1},         // 20 W
    {1846, 1, 7, 1},         // 21 D
    {1847, 1, 31, 2},        // 22 DD
    {1848, 1, 366, 3},       // 23 DDD
    {1850, 0, 23, 2},        // 24 HH24
    {1849, 1, 12, 2},        // 25 HH, HH12
    {1851, 0, 59, 2},        // 26 MI
    {1852, 0, 59, 2},        // 27 SS
    {1853, 0, 86399, 5},     // 28 SSSSS
    {1854, 1, 3442447, 7},   // 29 J
    {1843, 14, 25, 128},     // 30 MONTH
    {1843, 26, 37, 129},     // 31 MON
    {1846, 0, 6, 130},       // 32 DAY
    {1846, 7, 13, 131},      // 33 DY
    {1855, 40, 41, 194},     // 34 AM, PM
    {1855, 0, 0, 196},       // 35 A.M., P.M.
    {1856, 42, 43, 194},     // 36 AD, BC
    {1856, 0, 0, 196},       // 37 A.D., B.C.
    {1843, 0, 0, 132},       // 38 RM
    {0, 0, 0, 0},            // 39 FM
    {1841, 0, 99, 2},        // 40 RR
    {0, 0, 0, 0},            // 41 FX
};

// Sorted by byte value: matching depends on the order.
const DateKeyword keyword_table[] = {
    {"a.d.", 4, 37},   {"a.m.", 4, 35},  {"ad", 2, 36},    {"am", 2, 34},  {"b.c.", 4, 37},
    {"bc", 2, 36},     {"cc", 2, 1},     {"d", 1, 21},     {"day", 3, 32}, {"dd", 2, 22},
    {"ddd", 3, 23},    {"dy", 2, 33},    {"fm", 2, 39},    {"fx", 2, 41},  {"hh", 2, 25},
    {"hh12", 4, 25},   {"hh24", 4, 24},  {"i", 1, 3},      {"iw", 2, 18},  {"iy", 2, 5},
    {"iyy", 3, 7},     {"iyyy", 4, 9},   {"j", 1, 29},     {"mi", 2, 26},  {"mm", 2, 17},
    {"mon", 3, 31},    {"month", 5, 30}, {"p.m.", 4, 35},  {"pm", 2, 34},  {"q", 1, 16},
    {"rm", 2, 38},     {"rr", 2, 40},    {"scc", 3, 2},    {"ss", 2, 27},  {"sssss", 5, 28},
    {"sy,yyy", 6, 13}, {"syear", 5, 15}, {"syyyy", 5, 12}, {"w", 1, 20},   {"ww", 2, 19},
    {"y", 1, 4},       {"y,yyy", 5, 11}, {"year", 4, 14},  {"yy", 2, 6},   {"yyy", 3, 8},
    {"yyyy", 4, 10},   {"", 0, 0},
};
// match_keyword stops at the entry of length 0, so that entry must stay last. A new keyword goes
// in at its sorted place, in lower case because the text is folded before comparing, and this
// count rises with it.
static_assert(sizeof keyword_table / sizeof keyword_table[0] == 47, "46 keywords and the end");

// Here the code field holds modifier bits, which the scanner adds to the entry's modifier byte.
// SPTH and THSP give the same bits, so model_text writes either one back as spth.
const DateKeyword suffix_table[] = {
    {"sp", 2, mod_sp}, {"spth", 4, mod_sp | mod_th},
    {"th", 2, mod_th}, {"thsp", 4, mod_sp | mod_th},
    {"", 0, 0},
};

// Code 0 marks a.d. and a.m., code 1 marks b.c. and p.m. The codes do not tell an era from a half
// day, so the caller must know which element it is reading.
const DateKeyword indicator_table[] = {
    {"a.d.", 4, 0}, {"a.m.", 4, 0}, {"b.c.", 4, 1}, {"p.m.", 4, 1}, {"", 0, 0},
};

namespace {

// The designated keyword of each code: the first the element table lists.
const char *const designated[last_element + 1] = {
    nullptr, "cc",    "scc",    "i",    "y",     "iy", "yy",    "iyy", "yyy",   "iyyy", "yyyy",
    "y,yyy", "syyyy", "sy,yyy", "year", "syear", "q",  "mm",    "iw",  "ww",    "w",    "d",
    "dd",    "ddd",   "hh24",   "hh",   "mi",    "ss", "sssss", "j",   "month", "mon",  "day",
    "dy",    "am",    "a.m.",   "ad",   "a.d.",  "rm", "fm",    "rr",  "fx",
};

constexpr uint8_t quote = '"';

// These tests compare plain byte values, so the C locale has no influence and a byte above 127 is
// neither a letter nor a digit.
bool ascii_upper(uint8_t b) noexcept {
    return b >= 'A' && b <= 'Z';
}
bool ascii_lower(uint8_t b) noexcept {
    return b >= 'a' && b <= 'z';
}
bool ascii_letter(uint8_t b) noexcept {
    return ascii_upper(b) || ascii_lower(b);
}
bool ascii_alnum(uint8_t b) noexcept {
    return ascii_letter(b) || (b >= '0' && b <= '9');
}
uint8_t fold(uint8_t b) noexcept {
    return ascii_upper(b) ? static_cast<uint8_t>(b + 32) : b;
}
bool white(uint8_t b) noexcept {
    return b == ' ' || b == '\t' || b == '\n' || b == '\v' || b == '\f' || b == '\r';
}
// The cases are the first letters of keyword_table. A keyword with a new first letter must be
// added here too, or the scanner rejects it before the table is searched.
bool begins_keyword(uint8_t b) noexcept {
    switch (fold(b)) {
    case 'a':
    case 'b':
    case 'c':
    case 'd':
    case 'f':
    case 'h':
    case 'i':
    case 'j':
    case 'm':
    case 'p':
    case 'q':
    case 'r':
    case 's':
    case 'w':
    case 'y':
        return true;
    default:
        return false;
    }
}

// A null handle counts as single-byte, so the character cursor is never set up without a handle.
bool multibyte(const LangId *lang) noexcept {
    return lang && !(lang->flags & LIH_SINGLE_BYTE);
}
// True only with a handle, so code behind this test may read shift_out and shift_in.
bool shift_based(const LangId *lang) noexcept {
    return lang && !(lang->flags & LIH_SINGLE_BYTE) && (lang->flags & LIH_SHIFT_BASED);
}

// The characters of a literal of `bytes` bytes, counted the way
// literal_bytes steps over them.
uint32_t literal_characters(const LangId *lang, const uint8_t *text, uint32_t bytes) noexcept {
    if (!multibyte(lang)) return bytes;
    CharCursor c;
    (void)limcpen(text, bytes, &c, lang);
    uint32_t n = 0;
    const bool sb = shift_based(lang);
    for (;;) {
        uint32_t used = static_cast<uint32_t>(c.pos - text);
        // Shift bytes change the cursor's state but are not characters. Stepping over them before
        // the end test keeps a closing shift-in from being counted.
        if (sb) {
            while (used < bytes &&
                   (text[used] == lang->shift_out || text[used] == lang->shift_in)) {
                c.shifted = text[used] == lang->shift_out;
                ++used;
                c.pos++;
            }
        }
        if (used >= bytes) break;
        const uint32_t len = limclen(&c);
        // A character cut off by the end of the literal is not counted.
        if (len > bytes - used) break;
        c.pos += len;
        ++n;
    }
    return n;
}

// The literal collected by the scanner, normalised for a shift-based charset
// so that every shift byte comes right before a character, except a closing
// shift-in: its bytes then say exactly where it ends, whatever entry follows.
struct Literal {
    // The copying loop stops at max_compiled bytes, but the closing shift-in is added after it
    // without a test; the extra bytes leave room for that.
    uint8_t bytes[max_compiled + 4];
    uint32_t length = 0;
    uint32_t characters = 0;
};

// For a shift-based charset the bytes are rewritten. With two-byte characters, the raw bytes a,
// SO, SI, SO, X1, X2 become a, SO, X1, X2, SI: 5 bytes and 2 characters. For any other charset the
// bytes are copied as they are.
DateError finish_literal(const LangId *lang, const uint8_t *raw, uint32_t n,
                         Literal &lit) noexcept {
    lit.length = 0;
    if (!shift_based(lang)) {
        if (n > max_literal) return err::literal_too_long;
        std::memcpy(lit.bytes, raw, n);
        lit.length = n;
        lit.characters = literal_characters(lang, lit.bytes, n);
        return DateError::none;
    }
    const uint8_t so = lang->shift_out, si = lang->shift_in;
    const uint32_t width = lang->max_width ? lang->max_width : 2;
    // in is the shift state read from the raw bytes, out the state the written bytes have reached.
    // A shift is written only when the two differ and a character follows, so repeated or idle
    // shifts vanish.
    bool in = false, out = false;
    uint32_t i = 0, chars = 0;
    while (i < n) {
        if (raw[i] == so || raw[i] == si) {
            in = raw[i] == so;
            ++i;
            continue;
        }
        const uint32_t len = in ? width : 1;
        // An incomplete last character is dropped without an error.
        if (len > n - i) break;
        if (in != out) {
            if (lit.length >= max_compiled) return err::literal_too_long;
            lit.bytes[lit.length++] = in ? so : si;
            out = in;
        }
        for (uint32_t k = 0; k < len; ++k) {
            if (lit.length >= max_compiled) return err::literal_too_long;
            lit.bytes[lit.length++] = raw[i + k];
        }
        i += len;
        ++chars;
    }
    if (out) lit.bytes[lit.length++] = si;
    // The limit applies to the normalised length, which can exceed the raw one because a missing
    // closing shift-in has been added.
    if (lit.length > max_literal) return err::literal_too_long;
    lit.characters = chars;
    return DateError::none;
}

// Turns model text into compiled entries, one call of next at a time. p moves towards end and w
// counts the bytes written to out. The padding state lives in the context, so it carries over from
// one call to the next.
struct Scanner {
    DateCtx *ctx;
    const LangId *lang;
    const uint8_t *p, *end;
    uint8_t *out;
    uint32_t room, w = 0;

    DateError put(const uint8_t *bytes, uint32_t n) noexcept {
        // w never passes room, so the unsigned difference cannot wrap; comparing w + n with room
        // would lose that certainty.
        if (n > room - w) return err::no_room;
        std::memcpy(out + w, bytes, n);
        w += n;
        return DateError::none;
    }

    DateError put_literal(const uint8_t *raw, uint32_t n) noexcept {
        Literal lit;
        const DateError e = finish_literal(lang, raw, n, lit);
        if (e != DateError::none) return e;
        // Empty quotes, or quotes around shift bytes alone, leave no entry behind.
        if (lit.length == 0 || lit.characters == 0) return DateError::none;
        // The head gives the number of characters, not of bytes. read_entry finds the byte length
        // again through literal_bytes, which is why the bytes must be in the normalised form.
        const uint8_t head = static_cast<uint8_t>(literal_base + lit.characters);
        if (1 + lit.length > room - w) return err::no_room;
        out[w++] = head;
        std::memcpy(out + w, lit.bytes, lit.length);
        w += lit.length;
        return DateError::none;
    }

    // The end of a quoted text: the next double quote that is a character of
    // its own (never a byte inside a multibyte character), or end.
    DateError quoted(uint8_t *raw, uint32_t &n) noexcept {
        // p stands just after the opening quote, and the text is appended to what raw already
        // holds. A doubled quote is not an escape: the first one closes the text and the second
        // opens another, so a literal cannot contain a double quote.
        if (!multibyte(lang)) {
            while (p < end && *p != quote) {
                if (n >= max_compiled + 1) return err::literal_too_long;
                raw[n++] = *p++;
            }
        } else {
            CharCursor c;
            (void)limopen(p, static_cast<uint32_t>(end - p), &c, lang, 0);
            c.pos = const_cast<uint8_t *>(p);
            while (c.pos < end) {
                const uint8_t b = *c.pos;
                // Shift bytes are copied like the others, because finish_literal needs them, and
                // they set the cursor's state. In the shifted state a byte equal to the quote is
                // part of a character and does not end the text.
                if (shift_based(lang) && (b == lang->shift_out || b == lang->shift_in)) {
                    c.shifted = b == lang->shift_out;
                } else if (!c.shifted && b == quote) {
                    break;
                }
                const uint32_t len =
                    (shift_based(lang) && (b == lang->shift_out || b == lang->shift_in))
                        ? 1
                        : limclen(&c);
                // A character that would run past the end of the model is an error here, unlike in
                // finish_literal.
                if (len > static_cast<uint32_t>(end - c.pos)) return err::bad_model;
                for (uint32_t k = 0; k < len; ++k) {
                    if (n >= max_compiled + 1) return err::literal_too_long;
                    raw[n++] = c.pos[k];
                }
                c.pos += len;
            }
            p = c.pos;
        }
        // A model that ends inside quotes is accepted, as if the quote were closed there.
        if (p < end) ++p; // the closing quote
        return DateError::none;
    }

    // One entry: result receives 0 (end), 42 (a literal) or the element code.
    DateError next(uint32_t &result) noexcept {
        // A separator and FM give no entry of their own, so the loop goes on until there is
        // something to report.
        for (;;) {
            if (p >= end) {
                // The end entry has two bytes like an element entry, so read_entry needs no
                // special case for it. Its second byte keeps the padding state reached at the end.
                const uint8_t e[2] = {0, ctx->pad_state};
                result = 0;
                return put(e, 2);
            }
            // One bar before an entry is dropped. It also stops match_keyword, so d|d is D twice
            // while dd is DD. A second bar in a row is ordinary punctuation: d||d is D, the
            // literal | and D.
            if (*p == '|') {
                ++p;
                if (p >= end) continue;
            }
            uint8_t raw[max_compiled + 8];
            uint32_t n = 0;
            bool any = false;
            // Punctuation and quoted texts that touch are gathered into one run, which ends at the
            // first letter or digit outside quotes.
            while (p < end && !ascii_alnum(*p)) {
                any = true;
                if (*p == quote) {
                    ++p;
                    const DateError e = quoted(raw, n);
                    if (e != DateError::none) return e;
                } else {
                    if (n >= max_compiled + 1) return err::literal_too_long;
                    raw[n++] = *p++;
                }
            }
            // This tests any and not n, because empty quotes consume text but collect nothing.
            // Going on to the keyword code instead could read *p at the end of the model.
            if (any) {
                if (n > max_literal) return err::literal_too_long;
                // Leading white space becomes a literal of its own: the run " de " gives one
                // literal of a space and one of "de ". The caller still sees a single literal
                // result for both. A run of nothing but white space stays whole.
                uint32_t lead = 0;
                while (lead < n && white(raw[lead])) ++lead;
                if (lead > 0 && lead < n) {
                    DateError e = put_literal(raw, lead);
                    if (e == DateError::none) e = put_literal(raw + lead, n - lead);
                    if (e != DateError::none) return e;
                } else {
                    const DateError e = put_literal(raw, n);
                    if (e != DateError::none) return e;
                }
                result = literal_base;
                return DateError::none;
            }
            // p is before end here and stands on a letter or digit; a digit fails, since no
            // keyword starts with one.
            if (!begins_keyword(*p)) return err::bad_model;
            const DateKeyword *k = match_keyword(p, end, keyword_table);
            if (!k) return err::bad_model;
            uint8_t modifier = 0;
            // The case of the first two letters decides how names are printed: MONTH sets
            // mod_upper, Month sets mod_initcap and month sets neither. In a keyword such as A.M.
            // the second byte is a period, so the byte after it is looked at.
            if (end - p >= 2 && ascii_upper(p[0])) {
                const uint8_t *probe = ascii_letter(p[1]) ? p + 1 : p + 2;
                modifier = (probe < end && ascii_lower(*probe)) ? mod_initcap : mod_upper;
            }
            // The keyword lies wholly before end, because match_keyword sees a 0 past the end and
            // no keyword byte equals that.
            p += k->length;
            const uint8_t code = k->code;
            // Elements printed as text take no SP or TH. The suffix then stays in the text and
            // fails as an unknown keyword on the next call.
            if (!element_is_text(code) && code != el_fm && code != el_fx) {
                const DateKeyword *s = match_keyword(p, end, suffix_table);
                if (s) {
                    modifier |= s->code;
                    p += s->length;
                }
            }
            // FM flips the padding for the entries after it and is recorded only in their modifier
            // bytes. It never reaches the caller, so compile does not count it and an input model
            // may hold it more than once.
            if (code == el_fm) {
                ctx->pad_state = ctx->pad_state ? 0 : mod_padded;
                continue;
            }
            const uint8_t entry[2] = {code, static_cast<uint8_t>(ctx->pad_state | modifier)};
            result = code;
            return put(entry, 2);
        }
    }
};

// Outside quoted text a model holds single-byte characters only.
DateError check_multibyte_model(const LangId *lang, const uint8_t *text, uint32_t length) noexcept {
    // This runs before the scanner, which compares single bytes outside quotes and could take a
    // byte inside a multibyte character for a letter or a separator.
    if (!multibyte(lang)) return DateError::none;
    CharCursor c;
    (void)limcpen(text, length, &c, lang);
    bool quoted = false;
    const uint8_t *end = text + length;
    while (c.pos < end) {
        const uint8_t b = *c.pos;
        if (shift_based(lang) && (b == lang->shift_out || b == lang->shift_in)) {
            c.shifted = b == lang->shift_out;
            c.pos++;
            continue;
        }
        const uint32_t len = limclen(&c);
        const bool single = limcsb(&c) != 0;
        // Only a quote that is a whole single-byte character switches the state; the same value
        // inside a wider character does not.
        if (single && b == quote) {
            quoted = !quoted;
        } else if (!single && !quoted) {
            return err::bad_model;
        }
        if (len > static_cast<uint32_t>(end - c.pos)) return err::bad_model;
        c.pos += len;
    }
    return DateError::none;
}

// The elements of which an input model may hold at most one, and the error if it holds more.
// Unused places are 0, the code of no element.
struct Conflict {
    int16_t error;
    uint8_t codes[8];
};

// The numbers are the codes of element_info. The first row that fails gives the error, so the
// order counts: a model with AM, A.M. and HH24 breaks rows 1814 and 1818 and reports 1814.
const Conflict conflicts[] = {
    {1811, {23, 29}},         {1812, {4, 6, 8, 10, 12, 11, 13}},
    {1813, {25, 24}},         {1814, {34, 35}},
    {1815, {36, 37}},         {1816, {30, 31, 17, 38}},
    {1817, {32, 33, 21}},     {1818, {34, 35, 24}},
    {1819, {12, 13, 36, 37}},
};

bool input_element(uint8_t code) noexcept {
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 7:
    case 9:
    case 14:
    case 15:
    case 16:
    case 18:
    case 19:
    case 20:
        return false;
    default:
        return true;
    }
}

// Left out are Y,YYY and SY,YYY, SS and SSSSS, the AM and AD indicators, FM, RR and FX. The end
// (0) and a literal are refused as well, so the scanner's result can be passed in directly.
bool unit_element(uint32_t code) noexcept {
    return (code >= 1 && code <= 10) || code == 12 || (code >= 14 && code <= 26) ||
           (code >= 29 && code <= 33) || code == 38;
}

} // namespace

// Null for code 0 and for codes past the table; model_text turns that into an error.
const char *keyword_of(uint8_t code) noexcept {
    return code <= last_element ? designated[code] : nullptr;
}

// Finds the longest keyword the text starts with. A prefix sorts before its longer forms, so the
// last full match wins. For ddmm, d matches, day is passed, dd matches, ddd is passed because m is
// above d, and dy ends the search: the result is dd. Null means no match.
const DateKeyword *match_keyword(const uint8_t *text, const uint8_t *end,
                                 const DateKeyword *table) noexcept {
    const DateKeyword *best = nullptr;
    const auto byte_at = [&](uint32_t i) -> uint8_t {
        // Gives 0 from the end of the text or the first bar onwards. That is below every keyword
        // byte, so a keyword reaching past that point ends the search. Earlier positions are
        // checked too, so a bar hides everything behind it.
        for (uint32_t k = 0; k <= i; ++k)
            if (text + k >= end || text[k] == '|') return 0;
        return fold(text[i]);
    };
    for (const DateKeyword *e = table; e->length != 0; ++e) {
        bool passed = false, stop = false;
        for (uint32_t i = 0; i < e->length; ++i) {
            const uint8_t t = byte_at(i), k = static_cast<uint8_t>(e->keyword[i]);
            if (t > k) {
                passed = true;
                break;
            }
            if (t < k) {
                stop = true;
                break;
            }
        }
        if (stop) break;
        if (!passed) best = e;
    }
    return best;
}

// Steps over the characters to find how many bytes they take. A two-byte character stored as SO,
// X1, X2, SI gives 4. For a multibyte charset, available + 1 means that the characters do not fit;
// a single-byte count is returned untested, so the caller must compare it with available.
uint32_t literal_bytes(const LangId *lang, const uint8_t *text, uint32_t characters,
                       uint32_t available) noexcept {
    if (!multibyte(lang)) return characters;
    CharCursor c;
    (void)limcpen(text, available, &c, lang);
    c.pos = const_cast<uint8_t *>(text);
    // A literal starts unshifted whatever came before it, which matches the way finish_literal
    // writes it.
    c.shifted = 0;
    const bool sb = shift_based(lang);
    uint32_t used = 0;
    for (uint32_t n = 0; n < characters; ++n) {
        while (sb && used < available &&
               (text[used] == lang->shift_out || text[used] == lang->shift_in)) {
            c.shifted = text[used] == lang->shift_out;
            ++used;
        }
        c.pos = const_cast<uint8_t *>(text) + used;
        if (used >= available) return available + 1;
        const uint32_t len = limclen(&c);
        used += len;
        if (used > available) return available + 1;
    }
    // The closing shift-in belongs to this literal; left behind, it would be read as the head of
    // the next entry.
    if (sb && c.shifted && used < available && text[used] == lang->shift_in) ++used;
    return used;
}

// Moves pos past the entry only on success. The text of a literal points into the compiled format,
// so the entry is valid only as long as that format is.
bool read_entry(const LangId *lang, const uint8_t *&pos, uint32_t available,
                Entry &entry) noexcept {
    if (available < 1) return false;
    entry = Entry{};
    entry.head = pos[0];
    if (entry.head <= last_element) {
        if (available < 2) return false;
        entry.modifier = pos[1];
        pos += 2;
        return true;
    }
    const uint32_t characters = entry.head - literal_base;
    const uint32_t bytes = literal_bytes(lang, pos + 1, characters, available - 1);
    // available still counts the head byte, so the literal itself has one byte less.
    if (bytes > available - 1) return false;
    entry.bytes = bytes;
    entry.text = pos + 1;
    pos += 1 + bytes;
    return true;
}

// Scans the whole model into a local buffer and copies it to out at the end. On an error written
// is 0 and out keeps its former content, although the context's padding state has changed. With
// for_input the model must also be one that a date can be read by.
DateError compile(DateCtx *ctx, const uint8_t *text, uint32_t length, uint8_t *out, uint32_t room,
                  bool for_input, uint32_t &written) noexcept {
    written = 0;
    const LangId *lang = ctx->lang;
    // A null text is an empty model, which compiles to the end entry alone.
    if (!text) length = 0;
    DateError e = check_multibyte_model(lang, text, length);
    if (e != DateError::none) return e;
    // Padding is on at the start of each model, so an FM in an earlier one has no effect here.
    ctx->pad_state = mod_padded;
    uint8_t counts[last_element + 1] = {};
    uint8_t work[max_compiled + 8];
    Scanner s{ctx, lang, text, text + length, work, room < max_compiled ? room : max_compiled};
    for (;;) {
        uint32_t code = 0;
        e = s.next(code);
        if (e != DateError::none) return e;
        if (code == 0) break;
        // Literals and FX may repeat in an input model, and a literal's code has no place in
        // counts. Output models skip all of these checks.
        if (!for_input || code == literal_base || code == el_fx) continue;
        if (++counts[code] > 1) return err::twice;
        if (!input_element(static_cast<uint8_t>(code))) return err::not_for_input;
    }
    if (for_input) {
        // Each count is 0 or 1 by now, since a repeat has already failed, so a sum above 1 means
        // two different elements of one row.
        for (const Conflict &c : conflicts) {
            uint32_t sum = 0;
            for (uint8_t code : c.codes)
                if (code) sum += counts[code];
            if (sum > 1) return static_cast<DateError>(c.error);
        }
    }
    std::memcpy(out, work, s.w);
    written = s.w;
    return DateError::none;
}

// Reads one entry ahead to know when a quoted text must be closed. The model dd" de "mm comes back
// as dd "de "mm, which compiles to the same entries. room must include the closing zero, which
// length does not count.
DateError model_text(const DateCtx *ctx, const uint8_t *compiled, char *out, uint32_t room,
                     uint32_t &length) noexcept {
    length = 0;
    const LangId *lang = ctx->lang;
    // The text is built aside and copied out only when complete. A compiled
    // format of 255 bytes gives at most 7 bytes of text per byte.
    char text[max_compiled * 7 + 8];
    const uint32_t limit_text = room < sizeof text ? room : static_cast<uint32_t>(sizeof text);
    uint32_t w = 0;
    const auto put = [&](uint8_t b) -> bool {
        if (w >= limit_text) return false;
        text[w++] = static_cast<char>(b);
        return true;
    };
    const uint8_t *pos = compiled;
    // Reading stops max_compiled bytes from the start, so a format without an end entry gives an
    // error and is not read further.
    const uint8_t *const limit = compiled + max_compiled;
    // padded starts as compile starts it. An fm is written wherever an element's padding bit
    // differs from the one before, which restores the switches from the bits alone.
    bool padded = true, open = false;
    Entry entry, next;
    if (!read_entry(lang, pos, static_cast<uint32_t>(limit - pos), entry)) return err::no_keyword;
    while (entry.head != 0) {
        const uint8_t *after = pos;
        if (!read_entry(lang, after, static_cast<uint32_t>(limit - after), next))
            return err::no_keyword;
        if (entry.head <= last_element) {
            const char *k = keyword_of(entry.head);
            if (!k) return err::no_keyword;
            const bool entry_padded = (entry.modifier & mod_padded) != 0;
            if (entry_padded != padded) {
                if (!put('f') || !put('m')) return err::no_room;
                padded = entry_padded;
            }
            bool after_letter = false;
            for (const char *c = k; *c; ++c) {
                uint8_t b = static_cast<uint8_t>(*c);
                const bool letter = ascii_letter(b);
                // With mod_initcap a letter is raised when no letter stands just before it, so
                // month becomes Month.
                if (letter && ((entry.modifier & mod_upper) ||
                               ((entry.modifier & mod_initcap) && !after_letter)))
                    b = static_cast<uint8_t>(b - 32);
                after_letter = letter;
                if (!put(b)) return err::no_room;
            }
            if ((entry.modifier & mod_sp) && (!put('s') || !put('p'))) return err::no_room;
            if ((entry.modifier & mod_th) && (!put('t') || !put('h'))) return err::no_room;
        } else {
            bool bare = false;
            // A single one-byte character can stand without quotes if the scanner would read it
            // back as punctuation. Once a quote is open, the character goes inside it.
            if (!open && entry.head == literal_base + 1 && entry.bytes == 1) {
                const uint8_t b = entry.text[0];
                bool single = true, alnum = false;
                if (multibyte(lang)) {
                    CharCursor c;
                    (void)limcpen(entry.text, 1, &c, lang);
                    c.pos = const_cast<uint8_t *>(entry.text);
                    single = limcsb(&c) != 0;
                    alnum = single && (limalnx(&c) != 0);
                } else if (lang) {
                    const uint16_t *to_u = locale::to_universal_of(lang);
                    const uint16_t u = to_u ? to_u[b] : b;
                    // The bound comes first because it limits the index into liclas; characters
                    // from 1000 up count as neither letter nor digit here.
                    alnum = u < 1000 && (liclas[u] & (LIC_UPPER | LIC_LOWER | LIC_DIGIT)) != 0;
                } else {
                    alnum = ascii_alnum(b);
                }
                // A bare | or quote would read back as a separator or a quote.
                bare = single && !alnum && b != '|' && b != quote;
            }
            if (bare) {
                if (!put(entry.text[0])) return err::no_room;
            } else {
                if (!open) {
                    if (!put(quote)) return err::no_room;
                    open = true;
                }
                for (uint32_t k = 0; k < entry.bytes; ++k)
                    if (!put(entry.text[k])) return err::no_room;
                // Literals in a row share one pair of quotes. The end entry has head 0 and so
                // closes an open quote just as an element does.
                if (next.head <= last_element) {
                    if (!put(quote)) return err::no_room;
                    open = false;
                }
            }
        }
        pos = after;
        entry = next;
    }
    if (!put(0)) return err::no_room;
    std::memcpy(out, text, w);
    length = w - 1;
    return DateError::none;
}

namespace {

// The widest spelled form of each number element over its range (cardinal; an
// ordinal is at most 2 longer, which the TH count adds). The test spells every
// value to hold this, so a buffer of ldtmxsz bytes always holds the output.
constexpr uint8_t spelled_widths[last_element + 1] = {
    0,  12, 13, 5, 5,  13, 13, 27, 27, 42, 42, 42, 43, 43, // to SY,YYY (signed: the sign too)
    0,  0,  5,  6, 12, 12, 5,  5,  12, 26, 12, 6,  12, 12, // YEAR to SS
    50, 78, 0,  0, 0,  0,  0,  0,  0,  0,  0,  0,  13, 0,  // SSSSS to FX
};

// 0 for elements that have no spelled form.
uint32_t spelled_width(uint8_t code) noexcept {
    return code <= last_element ? spelled_widths[code] : 0;
}

// The characters of an indicator: the fixed four of the American texts with
// periods, else the longer of the language's two texts, which can be longer
// than the element's width of 2 or 4.
uint32_t indicator_width(const LangId *lang, uint8_t code) noexcept {
    // Reads through lang without a test, so it needs a handle. Items 40 and 41 are the texts for
    // AM and PM, 42 and 43 those for AD and BC, as in element_info.
    const bool periods = code == el_a_m || code == el_a_d;
    uint32_t widest = element_width(code);
    if (periods && (lang->flags & LIH_DATE_AMERICAN)) return widest;
    const uint32_t first = (code == el_am || code == el_a_m) ? 40 : 42;
    for (uint32_t item = first; item <= first + 1; ++item) {
        char text[64];
        (void)lihlinfo(lang, item, text, sizeof text);
        const uint32_t bytes = static_cast<uint32_t>(strnlen(text, sizeof text));
        NlsStatus st{};
        // The width is wanted in characters, because max_size multiplies the whole sum by the
        // bytes per character.
        const uint32_t chars =
            (lang->flags & LIH_SINGLE_BYTE) ? bytes : linchar(text, bytes, lang, &st);
        if (chars > widest) widest = chars;
    }
    return widest;
}

} // namespace

// Adds up the widest output of each entry in characters and turns the sum into bytes at the end.
// DD/MM/YYYY gives 2 + 1 + 2 + 1 + 4 = 10 characters: 10 bytes in a single-byte charset, 31 in a
// shift-based one of width 2. A null format stands for the context's default.
DateError max_size(DateCtx *ctx, const uint8_t *compiled, uint32_t &size) noexcept {
    size = 0;
    const uint8_t *format = nullptr;
    DateError e = resolve_format(ctx, compiled, format);
    if (e != DateError::none) return e;
    const LangId *lang = handle_of(ctx);
    const uint8_t *pos = format;
    const uint8_t *const limit = format + max_compiled;
    uint32_t sum = 0;
    for (;;) {
        Entry entry;
        if (!read_entry(lang, pos, static_cast<uint32_t>(limit - pos), entry))
            return err::cannot_print;
        if (entry.head == 0) break;
        if (entry.head > last_element) {
            sum += entry.head - literal_base;
            continue;
        }
        const uint8_t code = entry.head;
        uint32_t n;
        if (code == el_year) {
            n = 42;
        } else if (code == el_syear) {
            n = 43;
        } else if (code >= el_month && code <= el_dy) {
            // For MONTH, MON, DAY and DY the low four bits of the flag byte are 0 to 3 and no
            // width; they select items 71 to 74, the longest name of each kind.
            const int32_t longest = lihninfo(lang, 71u + element_width(code));
            if (longest < 0) return err::no_format;
            n = static_cast<uint32_t>(longest);
        } else if (code >= el_am && code <= el_a_d) {
            n = indicator_width(lang, code);
        } else if (entry.modifier & mod_sp) {
            n = spelled_width(code);
        } else {
            n = element_width(code);
        }
        if (entry.modifier & mod_th) n += 2;
        sum += n;
    }
    // A handle without a width counts as one byte per character.
    uint32_t per_char = lang && lang->max_width ? lang->max_width : 1;
    if (shift_based(lang)) ++per_char;
    // Each character may need a shift byte before it, and the text a closing
    // shift-in after its last one.
    size = sum * per_char + (shift_based(lang) && sum ? 1 : 0);
    return DateError::none;
}

// Accepts exactly one element and gives its code; code stays 0 on an error. Anything after the
// element fails, even a space, which the scanner reports as a literal. A null or empty text is not
// a unit.
DateError unit_code(DateCtx *ctx, const uint8_t *text, uint32_t length, int32_t &code) noexcept {
    code = 0;
    uint8_t work[max_compiled + 8];
    // The entries go to a scratch buffer, since only the codes matter. An FM before the unit is
    // skipped, and the padding state it flips is set afresh by the next compile.
    Scanner s{ctx, ctx->lang, text, text ? text + length : text, work, max_compiled};
    uint32_t first = 0;
    DateError e = s.next(first);
    if (e != DateError::none) return e;
    if (!unit_element(first)) return err::not_a_unit;
    uint32_t second = 0;
    e = s.next(second);
    if (e != DateError::none) return e;
    if (second != 0) return err::unit_followed;
    code = static_cast<int32_t>(first);
    return DateError::none;
}

namespace {

// Compiles the handle's default date format into the context.
DateError compile_default(DateCtx *ctx) noexcept {
    char text[31];
    // Starts as an empty string, so a call that writes nothing ends in no_format below.
    text[0] = 0;
    (void)lihlinfo(ctx->lang, 61, text, sizeof text);
    const uint32_t length = static_cast<uint32_t>(strnlen(text, sizeof text));
    if (length == 0) return err::no_format;
    uint32_t written = 0;
    // The default is compiled as an input model, because it serves for reading dates as well as
    // printing them. If it fails, the former default stays in the context.
    return compile(ctx, reinterpret_cast<const uint8_t *>(text), length, ctx->default_format,
                   LDT_DEFAULT_FORMAT_SIZE, true, written);
}

} // namespace

// A null format selects the context's default. If the handle's flag says so, the default is
// compiled again on each such call. The result then points into the context, so a later call can
// overwrite it.
DateError resolve_format(DateCtx *ctx, const uint8_t *compiled, const uint8_t *&format) noexcept {
    format = compiled;
    if (compiled) return DateError::none;
    if (ctx->lang && (ctx->lang->flags & LIH_DATE_FORMAT_STORED)) {
        const DateError e = compile_default(ctx);
        if (e != DateError::none) return e;
    }
    format = ctx->default_format;
    return DateError::none;
}

const LangId *default_handle() noexcept {
    // Built on the first call and shared from then on; the language makes this initialisation
    // happen once even with several threads.
    static const LangId fallback = [] {
        LangId h{};
        (void)lihlntoid("AMERICAN_AMERICA.US7ASCII", 25, &h);
        return h;
    }();
    return &fallback;
}

DateError init_context(DateCtx *ctx, const LangId *lang, DateErrorFn on_error,
                       void *user_data) noexcept {
    // The zeros have meaning: a fixed_date year of 0 leaves the clock running, and a
    // default_format starting with 0 is an empty format, which is what a context without a handle
    // keeps.
    std::memset(ctx, 0, sizeof *ctx);
    ctx->on_error = on_error;
    ctx->user_data = user_data;
    ctx->lang = lang;
    DateError e = DateError::none;
    // A failure is returned and not raised. The handler and its data are already set, so the
    // caller can raise it through this context.
    if (lang) e = compile_default(ctx);
    ctx->status.status_code = 0;
    ctx->status.count = 0;
    ctx->status.result = 0;
    return e;
}

} // namespace vel::date
