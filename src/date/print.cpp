// Date to text: walks a compiled format and writes each element of a date
// record through an output cursor in the handle's charset.
#include <cstring>
// Names are cased and padded in a vector where SSE2 and a 64-bit word to
// take its halves out are at hand.
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#define VEL_NAME_VECTORS 1
#include <emmintrin.h>
#endif

#include "date/print.hpp"

#include "date/model.hpp"
#include "locale/handle.hpp"
#include "locale/items.hpp"
#include "strings/cursor_ops.hpp"
#include "velmnt23/strings.h"

namespace vel::date {
namespace {

constexpr uint32_t private_size = 256;

bool ascii_based(const LangId *lang) noexcept {
    return !lang || (locale::charset_of(lang)->flags & LIC_ASCII_BASED) != 0;
}

// The printer's state: the output cursor and the room left in it.
struct Printer {
    // out is opened over the buffer by limopen, which sets every field.
    Printer(DateCtx *c, const LangId *l, uint32_t room, uint8_t *buffer) noexcept
        : ctx(c), lang(l), left(room), start(buffer) {
        (void)limopen(buffer, room, &out, l, 1);
    }

    DateCtx *ctx;
    const LangId *lang;
    CharCursor out;
    uint32_t left;
    uint8_t *start;
    uint8_t blank = 0x20, minus = 0x2D;
    bool plain = false; // single-byte charset, sort without casing rules
    uint8_t zero = 0x30;
    const uint8_t *upper = nullptr, *lower = nullptr;
    const uint16_t *to_universal = nullptr;

    // Copies n bytes of text in the handle's charset to the output, cased by
    // the modifier; false when they did not all fit.
    bool emit(const uint8_t *text, uint32_t n, uint8_t modifier, bool cased) noexcept {
        if (n == 0) return true;
        if (plain) return emit_single(text, n, cased ? modifier : 0);
        CharCursor src;
        (void)limcpen(text, n, &src, lang);
        const uint32_t absorbed = static_cast<uint32_t>(src.pos - text);
        NlsStatus st; // every callee sets what is read back at entry
        uint8_t *before = out.pos;
        const uint32_t count = n - absorbed;
        if (cased && (modifier & mod_upper))
            (void)liicpu(&out, left, &src, count, &st);
        else if (cased && (modifier & mod_initcap))
            (void)strings::copy_capitalized(&out, left, &src, count, &st);
        else
            (void)strings::cursor_copy_chars(&out, left, &src, count, &st);
        left -= static_cast<uint32_t>(out.pos - before);
        return static_cast<uint32_t>(src.pos - text) >= n;
    }

    // The same for a single-byte charset whose sort has no casing rules: the
    // bytes go straight through the case maps (the word rule of liicpc for
    // initial capitals). A zero byte ends the text, as in the cursor copies.
    bool emit_single(const uint8_t *text, uint32_t n, uint8_t modifier) noexcept {
        const uint32_t fit = n < left ? n : left;
        uint8_t *d = out.pos;
        uint32_t i = 0;
        if (modifier & mod_upper) {
            while (i < fit) {
                const uint8_t b = text[i];
                d[i++] = upper ? upper[b] : b;
                if (b == 0) break;
            }
        } else if (modifier & mod_initcap) {
            bool up = true;
            while (i < fit) {
                const uint8_t b = text[i];
                const uint16_t u = to_universal ? to_universal[b] : b;
                const uint8_t cls = u < 1000 ? liclas[u] : 0;
                if (cls & (LIC_UPPER | LIC_LOWER)) {
                    const uint8_t *map = up ? upper : lower;
                    d[i++] = map ? map[b] : b;
                    up = false;
                } else {
                    d[i++] = b;
                    up = (cls & LIC_DIGIT) == 0;
                    if (b == 0) break;
                }
            }
        } else {
            while (i < fit) {
                const uint8_t b = text[i];
                d[i++] = b;
                if (b == 0) break;
            }
        }
        // A copied zero byte stays under the cursor, as liicps leaves it.
        const uint32_t kept = (i > 0 && d[i - 1] == 0) ? i - 1 : i;
        out.pos += kept;
        left -= kept;
        return i >= n;
    }

    bool emit_byte(uint8_t b) noexcept { return emit(&b, 1, 0, false); }

    // lii42b's field for a single-byte charset, written in place: the digits
    // of value right-aligned in width characters (0: as many as needed), zero
    // filled after the sign, a group separator every three digits; false (and
    // nothing written) when the field does not fit in the room or the value
    // not in the width.
    bool put_digits(int32_t value, uint32_t width, bool group) noexcept {
        const bool negative = value < 0;
        uint32_t magnitude =
            negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        uint8_t digits[16];
        uint32_t nd = 0;
        do {
            digits[nd++] = static_cast<uint8_t>(magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        const uint32_t need = nd + (group ? (nd - 1) / 3 : 0) + (negative ? 1 : 0);
        const uint32_t field = width ? width : need;
        if (need > field || field > left) return false;
        uint8_t *d = out.pos;
        uint32_t at = field, placed = 0, k = 0;
        const uint32_t first = negative ? 1 : 0;
        while (at > first) {
            if (group && placed == 3) {
                d[--at] = lang->group_separator;
                placed = 0;
                continue;
            }
            d[--at] = static_cast<uint8_t>(zero + (k < nd ? digits[k] : 0));
            ++k;
            ++placed;
        }
        if (negative) d[0] = minus;
        out.pos += field;
        left -= field;
        return true;
    }

    // Ends a double-byte section before single-byte text is written directly.
    bool close_shift() noexcept {
        if (!out.stateful || !out.shifted) return true;
        if (left < 1) return false;
        left -= limwclose(&out);
        return true;
    }
};

// A text in US7ASCII (the fixed indicators) in the handle's charset.
uint32_t from_ascii(const LangId *lang, const char *text, uint32_t n, uint8_t *out) noexcept {
    if (!lang || lang->charset == 0) {
        std::memcpy(out, text, n);
        return n;
    }
    return locale::convert_locale_text(out, private_size, reinterpret_cast<const uint8_t *>(text),
                                       n, 0, *lang);
}

int32_t value_of(const DateCtx *ctx, const DateRec &d, uint8_t code) noexcept {
    const int32_t year = d.year;
    switch (code) {
    case el_cc:
    case el_scc:
        return year >= 1 ? year / 100 + 1 : (year - 1) / 100 - 1;
    case el_i:
        return iso_year(d) % 10;
    case el_y:
        return year % 10;
    case el_iy:
        return iso_year(d) % 100;
    case el_yy:
    case el_rr:
        return year % 100;
    case el_iyy:
        return iso_year(d) % 1000;
    case el_yyy:
        return year % 1000;
    case el_iyyy:
        return iso_year(d);
    case el_yyyy:
    case el_y_yyy:
    case el_syyyy:
    case el_sy_yyy:
        return year;
    case el_q:
        return (d.month + 2) / 3;
    case el_mm:
        return d.month;
    case el_iw:
        return iso_week(d);
    case el_ww:
        return (day_of_year(year, d.month, d.day) + 6) / 7;
    case el_w:
        return (d.day + 6) / 7;
    case el_d:
        return weekday_of(julian_of(year, d.month, d.day), first_day_of_week(ctx));
    case el_dd:
        return d.day;
    case el_ddd:
        return day_of_year(year, d.month, d.day);
    case el_hh24:
        return d.hour;
    case el_hh:
        return d.hour == 0 ? 12 : d.hour <= 12 ? d.hour : d.hour - 12;
    case el_mi:
        return d.minute;
    case el_ss:
        return d.second;
    case el_sssss:
        return (d.hour * 60 + d.minute) * 60 + d.second;
    case el_j:
        return julian_of(year, d.month, d.day);
    default:
        return 0;
    }
}

DateError print_number(Printer &p, const DateRec &d, uint8_t code, uint8_t modifier) noexcept {
    const uint8_t flags = element_info[code].flags;
    const bool is_signed = (flags & flag_signed) != 0;
    int32_t value = value_of(p.ctx, d, code);
    uint32_t width = element_width(code);
    const bool negative = value < 0;
    const int32_t magnitude = negative ? -value : value;
    if (!is_signed) value = magnitude;
    const bool padded = (modifier & mod_padded) != 0;
    const bool words = (modifier & (mod_sp | mod_th)) != 0;
    uint8_t buf[private_size];
    uint32_t n = 0;
    if (is_signed && !negative) {
        if (!words && !p.emit_byte(p.blank)) return err::no_room;
        if (words) buf[n++] = p.blank;
        --width;
    }
    if (modifier & mod_sp) {
        if (is_signed && negative) buf[n++] = p.minus;
        char *end = lispln(p.lang, magnitude, reinterpret_cast<char *>(buf + n), private_size - n,
                           (modifier & mod_th) ? LISP_ORDINAL : 0u);
        if (!end) return err::no_room;
        n = static_cast<uint32_t>(reinterpret_cast<uint8_t *>(end) - buf);
    } else {
        // The digits go straight to the output unless a suffix follows them
        // and the whole is cased.
        if (!words && p.plain)
            return p.put_digits(value, padded ? width : 0, (flags & flag_comma) != 0)
                       ? DateError::none
                       : err::no_room;
        if (!words && !p.close_shift()) return err::no_room;
        CharCursor aside;
        CharCursor *dest = &p.out;
        uint32_t room = p.left;
        if (words) {
            (void)limopen(buf + n, private_size - n, &aside, p.lang, 1);
            dest = &aside;
            room = private_size - n;
        }
        NlsStatus st; // every callee sets what is read back at entry
        uint8_t *before = dest->pos;
        (void)lii42b(dest, room, value, padded ? width : 0, (flags & flag_comma) ? 1u : 0u, &st);
        if (st.status_code != 0)
            return st.status_code == NLS_NO_ROOM ? err::no_room : err::no_format;
        const uint32_t wrote = static_cast<uint32_t>(dest->pos - before);
        if (!words) {
            p.left -= wrote;
            return DateError::none;
        }
        n += wrote;
        if (aside.shifted) n += limwclose(&aside);
        // The suffix of 0 is "th", as for the other values ending in 0.
        if (magnitude == 0) {
            n += from_ascii(p.lang, "th", 2, buf + n);
        } else {
            char *end =
                lisplth(p.lang, magnitude, reinterpret_cast<char *>(buf + n), private_size - n);
            if (!end) return err::no_room;
            n = static_cast<uint32_t>(reinterpret_cast<uint8_t *>(end) - buf);
        }
    }
    return p.emit(buf, n, modifier, true) ? DateError::none : err::no_room;
}

// Item code of a name element, or -1 when it has none.
int32_t item_of(const DateCtx *ctx, const DateRec &d, uint8_t code) noexcept {
    switch (code) {
    case el_month:
        return d.month >= 1 && d.month <= 12 ? 13 + d.month : -1;
    case el_mon:
        return d.month >= 1 && d.month <= 12 ? 25 + d.month : -1;
    case el_day:
    case el_dy: {
        const int32_t first = first_day_of_week(ctx);
        int32_t k = weekday_of(julian_of(d.year, d.month, d.day), first) + first;
        if (k > 7) k -= 7;
        return code == el_day ? k - 1 : k + 6;
    }
    case el_am:
        return d.hour < 12 ? 40 : 41;
    case el_ad:
        return d.year >= 0 ? 42 : 43;
    default:
        return -1;
    }
}

// The text of a name item when it needs no conversion into the handle's
// single-byte charset: stored in that charset, or in US7ASCII-compatible bytes
// below 0x80 with both charsets ASCII-based.
bool direct_item(const LangId *lang, uint32_t code, const uint8_t *&text, uint32_t &n) noexcept {
    locale::ItemText item;
    if (!locale::resolve_item(*lang, code, item) || item.length >= private_size) return false;
    const auto *t = reinterpret_cast<const uint8_t *>(item.text);
    if (item.charset != lang->charset) {
        if (!ascii_based(lang) || !(locale::charset_record(item.charset)->flags & LIC_ASCII_BASED))
            return false;
        for (uint32_t i = 0; i < item.length; ++i)
            if (t[i] >= 0x80) return false;
    }
    text = t;
    n = item.length;
    return true;
}

// Pads a name to the longest of its kind (or RM to 4) when the modifier asks.
DateError pad_width(const Printer &p, uint8_t code, uint8_t modifier, uint32_t &width) noexcept {
    width = 0;
    if (!(modifier & mod_padded) || !((code >= el_month && code <= el_dy) || code == el_rm))
        return DateError::none;
    width = 4;
    if (code == el_rm) return DateError::none;
    const int32_t longest = lihninfo(p.lang, 71u + element_width(code));
    if (longest < 0) return err::no_format;
    width = static_cast<uint32_t>(longest);
    return DateError::none;
}

enum class Stop { no, here };

DateError print_text(Printer &p, const DateRec &d, uint8_t code, uint8_t modifier,
                     Stop &stop) noexcept {
    uint8_t buf[private_size];
    uint32_t n = 0;
    const bool american = p.lang && (p.lang->flags & LIH_DATE_AMERICAN) != 0;
    if ((code == el_a_m || code == el_a_d) && american) {
        const bool second = code == el_a_m ? d.hour >= 12 : d.year < 0;
        const char *text = code == el_a_m ? (second ? "p.m." : "a.m.") : (second ? "b.c." : "a.d.");
        if (p.left < 5) {
            stop = Stop::here;
            return DateError::none;
        }
        n = from_ascii(p.lang, text, 4, buf);
    } else if (code == el_year || code == el_syear) {
        if (code == el_syear) buf[n++] = d.year < 0 ? p.minus : p.blank;
        const int32_t year = d.year < 0 ? -d.year : d.year;
        char *end = lisply(p.lang, year, reinterpret_cast<char *>(buf + n), private_size - n);
        if (!end) return err::no_room;
        n = static_cast<uint32_t>(reinterpret_cast<uint8_t *>(end) - buf);
    } else if (code == el_rm) {
        NlsStatus st; // every callee sets what is read back at entry
        char roman[16];
        const uint32_t len = litnum(d.month, roman, sizeof roman, LIT_ROMAN, p.lang, &st);
        if (len == 0) return err::no_format;
        n = from_ascii(p.lang, roman, len, buf);
    } else {
        const uint8_t item_code = code == el_a_m   ? uint8_t{el_am}
                                  : code == el_a_d ? uint8_t{el_ad}
                                                   : code;
        const int32_t item = item_of(p.ctx, d, item_code);
        if (item < 0 || !p.lang) return err::no_format;
        const uint8_t *stored = nullptr;
        if (p.plain && direct_item(p.lang, static_cast<uint32_t>(item), stored, n)) {
            // A single-byte name needs no copy of its own: cased on the way
            // out, then padded with blanks, which no case changes.
            uint32_t width = 0;
            const DateError e = pad_width(p, code, modifier, width);
            if (e != DateError::none) return e;
            if (!p.emit_single(stored, n, modifier)) return err::no_room;
            if (n < width) {
                if (width - n > p.left) {
                    std::memset(p.out.pos, p.blank, p.left);
                    p.out.pos += p.left;
                    p.left = 0;
                    return err::no_room;
                }
                std::memset(p.out.pos, p.blank, width - n);
                p.out.pos += width - n;
                p.left -= width - n;
            }
            return DateError::none;
        } else {
            CharCursor c;
            (void)limopen(buf, private_size, &c, p.lang, 1);
            NlsStatus st; // every callee sets what is read back at entry
            lilinfo(&c, private_size, static_cast<uint32_t>(item), &st);
            if (st.status_code != 0) return err::no_format;
            n = st.result;
            // The name ends in single-byte mode, so that padding blanks are single bytes.
            if (c.shifted && n < private_size) n += limwclose(&c);
        }
    }
    uint32_t width = 0;
    const DateError e = pad_width(p, code, modifier, width);
    if (e != DateError::none) return e;
    if (width) {
        uint32_t characters = n;
        if (p.lang && !(p.lang->flags & LIH_SINGLE_BYTE)) {
            NlsStatus st; // every callee sets what is read back at entry
            characters = linchar(reinterpret_cast<const char *>(buf), n, p.lang, &st);
        }
        while (characters < width && n < private_size) {
            buf[n++] = p.blank;
            ++characters;
        }
    }
    return p.emit(buf, n, modifier, true) ? DateError::none : err::no_room;
}

// The charset's blank, minus and zero and, for a single-byte handle, its case
// maps and whether its sort lets the bytes be cased straight through them.
void set_up(Printer &p) noexcept {
    const LangId *lang = p.lang;
    if (!ascii_based(lang)) {
        p.blank = 0x40;
        p.minus = 0x60;
        p.zero = 0xF0;
    }
    if (lang->flags & LIH_SINGLE_BYTE) {
        const SortDef *sort = locale::sort_of(lang);
        p.plain = !(sort->rule_flags && (sort->flags & (LIS_HAS_RULES_3 | LIS_HAS_RULES_4)));
        p.upper = locale::upper_map_of(lang);
        p.lower = locale::lower_map_of(lang);
        p.to_universal = locale::to_universal_of(lang);
    }
}

// Walks a resolved format through the element printers.
DateError print_format_general(DateCtx *ctx, const LangId *lang, uint8_t *out, uint32_t room,
                               const DateRec &date, const uint8_t *format,
                               uint32_t &length) noexcept {
    Printer p(ctx, lang, room, out);
    set_up(p);
    DateError e = DateError::none;
    const uint8_t *pos = format;
    const uint8_t *const limit = format + max_compiled;
    const bool single = (lang->flags & LIH_SINGLE_BYTE) != 0;
    for (;;) {
        Entry entry;
        const uint32_t available = static_cast<uint32_t>(limit - pos);
        if (single && available >= 2) {
            // The entry reader's single-byte case, in line: a literal's length
            // in characters is its length in bytes.
            entry.head = pos[0];
            if (entry.head <= last_element) {
                entry.modifier = pos[1];
                pos += 2;
            } else {
                entry.bytes = entry.head - literal_base;
                if (entry.bytes > available - 1) return err::cannot_print;
                entry.text = pos + 1;
                pos += 1 + entry.bytes;
            }
        } else if (!read_entry(lang, pos, available, entry)) {
            return err::cannot_print;
        }
        if (entry.head == 0) break;
        if (entry.head > last_element) {
            // A zero byte ends a literal's text, as the character copy stops there.
            uint32_t bytes = 0;
            while (bytes < entry.bytes && entry.text[bytes] != 0) ++bytes;
            if (!p.emit(entry.text, bytes, 0, false)) return err::no_room;
            continue;
        }
        const uint8_t code = entry.head;
        if (code == el_fx) continue;
        if (code == el_fm) return err::cannot_print;
        if (element_is_text(code)) {
            Stop stop = Stop::no;
            e = print_text(p, date, code, entry.modifier, stop);
            if (e != DateError::none) return e;
            if (stop == Stop::here) {
                length = static_cast<uint32_t>(p.out.pos - out);
                return DateError::none;
            }
        } else {
            e = print_number(p, date, code, entry.modifier);
            if (e != DateError::none) return e;
        }
    }
    const uint32_t need = (p.out.stateful && p.out.shifted) ? 2 : 1;
    if (p.left >= need) {
        (void)limwterm(&p.out);
        length = static_cast<uint32_t>(p.out.pos - out) - 1;
    } else {
        length = static_cast<uint32_t>(p.out.pos - out);
    }
    return DateError::none;
}

// 10 to the power of a number element's width (at most 7).
constexpr uint32_t powers_of_ten[16] = {1,       10,       100,       1000,       10000, 100000,
                                        1000000, 10000000, 100000000, 1000000000, ~0u,   ~0u,
                                        ~0u,     ~0u,      ~0u,       ~0u};

// "00" to "99", the two digits of every number below 100 in ASCII.
struct DigitPairs {
    uint8_t text[200];
};
constexpr DigitPairs make_digit_pairs() noexcept {
    DigitPairs p{};
    for (uint32_t i = 0; i < 100; ++i) {
        p.text[2 * i] = static_cast<uint8_t>('0' + i / 10);
        p.text[2 * i + 1] = static_cast<uint8_t>('0' + i % 10);
    }
    return p;
}
constexpr DigitPairs digit_pairs = make_digit_pairs();

// The name writers of the fast walk: count bytes at out, the n bytes of the
// name cased and then blanks. The count is the padded width, which the
// language fixes, and where the name ends within it changes from date to
// date: for upper case and stored names every byte of the count is read and
// cased and then the name's or a blank chosen by a mask, so that nothing
// branches on it. They stay out of line: in the walk they would compete for
// its registers.
#if defined(__GNUC__)
#define VEL_OUT_OF_LINE __attribute__((noinline))
#else
#define VEL_OUT_OF_LINE
#endif

// All ones when k < n, else zero, by arithmetic rather than by a comparison
// that a compiler would turn into two loops split at n.
inline uint32_t name_mask(uint32_t k, uint32_t n) noexcept {
    return 0u - ((k - n) >> 31); // k and n are below 2^31
}

VEL_OUT_OF_LINE void put_upper(uint8_t *out, const uint8_t *text, uint32_t n, uint32_t count,
                               const uint8_t *up_map, uint8_t pad) noexcept {
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t in = name_mask(k, n);
        out[k] = static_cast<uint8_t>((up_map[text[k]] & in) | (pad & ~in));
    }
}

// Blanks over count bytes at out, a word at a time where count allows.
inline void fill_blanks(uint8_t *out, uint8_t pad, uint32_t count) noexcept {
    const uint64_t word = pad * 0x0101010101010101u;
    if (count >= 8) {
        for (uint32_t i = 0; i + 8 <= count; i += 8) std::memcpy(out + i, &word, 8);
        std::memcpy(out + count - 8, &word, 8);
    } else if (count >= 4) {
        std::memcpy(out, &word, 4);
        std::memcpy(out + count - 4, &word, 4);
    } else {
        for (uint32_t i = 0; i < count; ++i) out[i] = pad;
    }
}

// The word rule of initial capitals: the first letter of a word upper case,
// the others lower case; a digit does not end a word. Casing a byte this way
// takes more work than a branch costs, so here the blanks go down first and
// the bytes of the name then take branches (which the letters of a name make
// easy to foresee); only the end of the name is not.
VEL_OUT_OF_LINE void put_initial_capitals(uint8_t *out, const uint8_t *text, uint32_t n,
                                          uint32_t count, const uint8_t *up_map,
                                          const uint8_t *low_map, const uint16_t *to_u,
                                          uint8_t pad) noexcept {
    fill_blanks(out, pad, count);
    const uint16_t *const classes = liclas;
    bool up = true; // at the start of a word
    for (uint32_t k = 0; k < n; ++k) {
        const uint8_t b = text[k];
        const uint16_t u = to_u[b];
        const uint16_t cls = u < 1000 ? classes[u] : 0;
        if (cls & (LIC_UPPER | LIC_LOWER)) {
            out[k] = up ? up_map[b] : low_map[b];
            up = false;
        } else {
            out[k] = b;
            up = (cls & LIC_DIGIT) == 0;
        }
    }
}

// The bytes of a little-endian word below place n (all eight from 8 on), by
// a table rather than by a branch on a length that changes from date to date.
constexpr uint64_t low_bytes[9] = {0,
                                   0xFFu,
                                   0xFFFFu,
                                   0xFFFFFFu,
                                   0xFFFFFFFFu,
                                   0xFFFFFFFFFFu,
                                   0xFFFFFFFFFFFFu,
                                   0xFFFFFFFFFFFFFFu,
                                   ~uint64_t{0}};

// The bytes of the word at place `at` that lie before place n.
inline uint64_t bytes_before(uint32_t n, uint32_t at) noexcept {
    const int32_t inside = static_cast<int32_t>(n) - static_cast<int32_t>(at);
    const int32_t low = inside < 0 ? 0 : inside;
    return low_bytes[low > 8 ? 8 : low];
}

// Initial capitals of a name whose bytes are all ASCII letters, in a charset
// whose case maps take them to the other case by the 0x20 bit: the first
// byte upper case, the others lower case, then blanks up to count. Each byte
// is a function of its place alone, so the bytes go out as words that may
// overlap, the last one ending at count; the slot holds count bytes to read
// at every place (count is below the slot's size).
VEL_OUT_OF_LINE void put_capitalised_letters(uint8_t *out, const uint8_t *text, uint32_t n,
                                             uint32_t count, uint8_t pad) noexcept {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (count >= 8) {
        constexpr uint64_t each = 0x0101010101010101u;
        const uint64_t pads = pad * each;
        // The word of output at place `at`: the lowest byte is the first.
        const auto word = [&](uint32_t at) noexcept {
            uint64_t t;
            std::memcpy(&t, text + at, 8);
            const uint64_t m = bytes_before(n, at);
            const uint64_t v = ((t | 0x20 * each) & m) | (pads & ~m);
            // The first byte upper case, when it is the name's.
            return at == 0 ? v & ~(m & 0x20) : v;
        };
        const uint64_t first = word(0);
        std::memcpy(out, &first, 8);
        if (count > 16) {
            const uint64_t middle = word(8);
            std::memcpy(out + 8, &middle, 8);
        }
        const uint64_t last = word(count - 8);
        std::memcpy(out + count - 8, &last, 8);
        return;
    }
#endif
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t in = name_mask(k, n);
        out[k] = static_cast<uint8_t>(((text[k] | 0x20u) & in) | (pad & ~in));
    }
    if (n > 0) out[0] = static_cast<uint8_t>(text[0] & ~0x20u);
}

VEL_OUT_OF_LINE void put_as_stored(uint8_t *out, const uint8_t *text, uint32_t n, uint32_t count,
                                   uint8_t pad) noexcept {
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t in = name_mask(k, n);
        out[k] = static_cast<uint8_t>((text[k] & in) | (pad & ~in));
    }
}

// The fast walk serves single-byte handles whose sort has no casing rules, the
// handles where every byte is a character and the case maps are the whole of
// casing. It writes literals, plain numbers and names directly and hands every
// other element, and every element that does not fit, to the element printers
// above at the same place, so that what they write (a part of a text
// included) stays the same. It keeps no cursor: single-byte output has none
// of the state that one would carry.
struct FastPrinter {
    DateCtx *ctx;
    const LangId *lang;
    uint8_t *w;    // the output position
    uint32_t left; // the room left
    const uint8_t *upper, *lower;
    const uint16_t *to_universal;
    const LangDef *names;
    uint8_t blank = 0x20, zero = 0x30;
    int32_t first_day = -1; // of the week, fetched when first needed
    // How the names' charset stands to the handle's, found when first needed.
    enum : uint8_t { unknown, same, ascii_compatible, different } name_charset = unknown;
    // Whether the handle's case maps and universal map are the built-in ones
    // of a charset whose ASCII letters are plain, found with name_charset.
    bool plain_letters = false;

    FastPrinter(DateCtx *c, const LangId *l, uint32_t room, uint8_t *out) noexcept
        : ctx(c), lang(l), w(out), left(room), upper(locale::upper_map_of(l)),
          lower(locale::lower_map_of(l)), to_universal(locale::to_universal_of(l)),
          names(locale::date_language_of(l)) {
        if (!ascii_based(l)) {
            blank = 0x40;
            zero = 0xF0;
        }
    }

    // Whether the handle is one the fast walk serves.
    bool serves() const noexcept {
        const SortDef *sort = locale::sort_of(lang);
        const bool plain =
            !(sort->rule_flags && (sort->flags & (LIS_HAS_RULES_3 | LIS_HAS_RULES_4)));
        const bool stateful = (locale::charset_of(lang)->flags & LIC_SHIFT_BASED) != 0;
        return plain && !stateful && upper && lower && to_universal;
    }

    // An element printer at the output position; resume() takes up after it.
    DateError general(const DateRec &d, uint8_t code, uint8_t modifier, Stop &stop) noexcept {
        Printer p(ctx, lang, left, w);
        set_up(p);
        const DateError e = element_is_text(code) ? print_text(p, d, code, modifier, stop)
                                                  : print_number(p, d, code, modifier);
        w = p.out.pos;
        left = p.left;
        return e;
    }
    bool general_literal(const uint8_t *text, uint32_t bytes) noexcept {
        Printer p(ctx, lang, left, w);
        set_up(p);
        const bool fits = p.emit(text, bytes, 0, false);
        w = p.out.pos;
        left = p.left;
        return fits;
    }

    // The territory's first day of the week, fetched once a call.
    int32_t week_start() noexcept {
        if (first_day < 0) first_day = first_day_of_week(ctx);
        return first_day;
    }

    // Weekday 1 to 7 of the date from the territory's first day.
    int32_t weekday(const DateRec &d) noexcept {
        return weekday_of_date(d.year, d.month, d.day, week_start());
    }

    // The value of a number element; the general table for the rare ones.
    int32_t value(const DateRec &d, uint8_t code) noexcept {
        switch (code) {
        case el_dd:
            return d.day;
        case el_mm:
            return d.month;
        case el_yyyy:
            return d.year;
        case el_yy:
        case el_rr:
            return d.year % 100;
        case el_hh24:
            return d.hour;
        case el_mi:
            return d.minute;
        case el_ss:
            return d.second;
        case el_d:
            return weekday(d);
        default:
            return value_of(ctx, d, code);
        }
    }

    // A number without words or sign: its digits, zero filled to the
    // element's width when padded; false when it is not one of those or does
    // not fit, and then nothing is written.
    bool number(const DateRec &d, uint8_t code, uint8_t modifier) noexcept {
        const uint8_t flags = element_info[code].flags;
        if ((modifier & (mod_sp | mod_th)) || (flags & (flag_signed | flag_comma))) return false;
        const int32_t v = value(d, code);
        uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        uint32_t width = flags & 15u;
        if (modifier & mod_padded) {
            if (magnitude >= powers_of_ten[width]) return false;
        } else {
            width = 1;
            for (uint32_t m = magnitude; m >= 10; m /= 10) ++width;
        }
        if (width > left) return false;
        // Two digits at a time from the right, then the odd one; the
        // charset's digits follow its zero as the ASCII ones follow '0'.
        uint8_t *const start = w;
        const uint8_t shift = static_cast<uint8_t>(zero - '0');
        uint8_t *at = start + width;
        // The widths of days, months and the four-digit years, without the loop.
        if (width == 2 || width == 4) {
            const uint32_t low = magnitude % 100;
            at[-2] = static_cast<uint8_t>(digit_pairs.text[2 * low] + shift);
            at[-1] = static_cast<uint8_t>(digit_pairs.text[2 * low + 1] + shift);
            if (width == 4) {
                const uint32_t high = magnitude / 100; // below 100: the width held it
                start[0] = static_cast<uint8_t>(digit_pairs.text[2 * high] + shift);
                start[1] = static_cast<uint8_t>(digit_pairs.text[2 * high + 1] + shift);
            }
            w = at;
            left -= width;
            return true;
        }
        while (at - start >= 2) {
            const uint32_t pair = magnitude % 100;
            magnitude /= 100;
            at -= 2;
            at[0] = static_cast<uint8_t>(digit_pairs.text[2 * pair] + shift);
            at[1] = static_cast<uint8_t>(digit_pairs.text[2 * pair + 1] + shift);
        }
        if (at > start) *--at = static_cast<uint8_t>(zero + magnitude % 10);
        w = start + width;
        left -= width;
        return true;
    }

    // The length of the name in a slot, Slot when no zero byte ends it there.
    // Whole words are read where they lie within the slot, and the one
    // branch on the outcome goes the same way for every name shorter than
    // sixteen bytes.
    template <uint32_t Slot> static uint32_t name_length(const uint8_t *text) noexcept {
        static_assert(Slot > 8, "a name slot holds a word");
        uint32_t n = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // In a word, the lowest byte flagged by (v - ones) & ~v & highs is
        // its first zero byte.
        constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
        constexpr uint64_t top = uint64_t{1} << 63;
        uint64_t v0, v1 = 0;
        std::memcpy(&v0, text, 8);
        if (Slot >= 16) std::memcpy(&v1, text + (Slot >= 16 ? 8 : 0), 8);
        const uint64_t z0 = (v0 - ones) & ~v0 & highs;
        const uint64_t z1 = Slot >= 16 ? (v1 - ones) & ~v1 & highs : 0;
        const uint32_t first = static_cast<uint32_t>(__builtin_ctzll(z0 | top)) / 8;
        const uint32_t second = 8 + static_cast<uint32_t>(__builtin_ctzll(z1 | top)) / 8;
        const uint32_t in_first = 0u - static_cast<uint32_t>(z0 != 0);
        n = (first & in_first) | (second & ~in_first);
        if ((z0 | z1) != 0) return n;
        n = Slot >= 16 ? 16 : 8;
#endif
        while (n < Slot && text[n] != 0) ++n;
        return n;
    }

    // Whether every byte of a slot is below 0x80, read as two words that
    // overlap where the slot is not a whole number of words. The bytes past a
    // name's terminator are zero in the tables; were they not, a name would
    // only go the general way.
    template <uint32_t Slot> static bool ascii_slot(const uint8_t *text) noexcept {
        static_assert(Slot > 8 && Slot <= 24, "two or three words cover a slot");
        uint64_t v0, v1, v2 = 0;
        std::memcpy(&v0, text, 8);
        std::memcpy(&v1, text + (Slot <= 16 ? Slot - 8 : 8), 8);
        if (Slot > 16) std::memcpy(&v2, text + (Slot > 16 ? Slot - 8 : 0), 8);
        return ((v0 | v1 | v2) & 0x8080808080808080u) == 0;
    }

    // Whether the bytes of a name of n bytes in a slot are all ASCII letters.
    // Two words cover the first sixteen bytes (or the whole of a shorter
    // slot, overlapping); a longer name answers no. Each byte of a word is
    // tested for the range of the lower-case letters once its 0x20 bit is
    // set, with the byte's high bit kept out of the sums so that no carry
    // crosses into its neighbour.
    template <uint32_t Slot> static bool ascii_letters(const uint8_t *text, uint32_t n) noexcept {
        static_assert(Slot > 8, "a name slot holds a word");
        constexpr uint32_t second = Slot >= 16 ? 8 : Slot - 8; // where the second word starts
        if (n > second + 8) return false;
        uint64_t v0, v1;
        std::memcpy(&v0, text, 8);
        std::memcpy(&v1, text + second, 8);
        constexpr uint64_t highs = 0x8080808080808080u, lows = 0x7F7F7F7F7F7F7F7Fu;
        constexpr uint64_t each = 0x0101010101010101u;
        const auto letters = [](uint64_t v) noexcept {
            const uint64_t x = (v | 0x20 * each) & lows;
            const uint64_t at_least_a = x + (0x80 - 0x61) * each;
            const uint64_t past_z = x + (0x80 - 0x7B) * each;
            return at_least_a & ~past_z & ~v & highs;
        };
        const uint64_t missing = (~letters(v0) & bytes_before(n, 0)) |
                                 (~letters(v1) & bytes_before(n, second));
        return (missing & highs) == 0;
    }

    // How the names' charset stands to the handle's and whether its ASCII
    // letters are plain, found once a call when the first name is printed.
    VEL_OUT_OF_LINE void find_name_charset() noexcept {
        // As direct_item decides: a name goes out unconverted when it is
        // stored in the handle's charset, or in ASCII with both charsets
        // ASCII-based.
        name_charset = names->text_charset == lang->charset ? same
                       : ascii_based(lang) && (locale::charset_record(names->text_charset)->flags &
                                               LIC_ASCII_BASED)
                           ? ascii_compatible
                           : different;
        const uint16_t i = lang->charset;
        if (i < locale::charset_count && locale::plain_ascii_letters[i]) {
            const CharsetDesc &built_in = locale::charset_block.descs[i];
            plain_letters = built_in.upper == upper && built_in.lower == lower &&
                            built_in.to_universal == to_universal;
        }
    }

#if defined(VEL_NAME_VECTORS)
    // The first sixteen bytes of a slot, those past a shorter slot's end read
    // as zero (a shorter slot is read as two words that overlap).
    template <uint32_t Slot> static __m128i slot_bytes(const uint8_t *text) noexcept {
        if constexpr (Slot >= 16) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
        } else {
            static_assert(Slot > 8, "a name slot holds a word");
            const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(text));
            const __m128i end = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(text + Slot - 8));
            return _mm_unpacklo_epi64(low, _mm_srli_si128(end, 16 - Slot));
        }
    }

    // A name shorter than sixteen bytes, cased and padded in one vector: the
    // name's bytes are those before the slot's first zero, and every output
    // byte is chosen by a mask, so nothing branches on the name's length,
    // which changes from date to date. Writes the count bytes and answers
    // true for the plain cases (initial capitals or upper case of ASCII
    // letters in a charset where their case is the 0x20 bit, a name as stored
    // that needs no conversion); false, with nothing written, for the others
    // and for longer names.
    template <uint32_t Slot>
    bool put_short_name(const uint8_t *text, uint32_t width, uint8_t modifier) noexcept {
        static_assert(Slot <= 24, "a vector and the blanks after it cover a slot");
        const __m128i v = slot_bytes<Slot>(text);
        const auto zeros =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
        const auto n = static_cast<uint32_t>(__builtin_ctz(zeros | 0x10000u));
        if (n >= 16) return false; // sixteen bytes or more
        // A padded name takes its width, a count the language fixes, so that
        // where the text after it goes does not wait for the name's length;
        // a name longer than the width goes the general way.
        uint32_t count = n;
        if (width) {
            if (n > width) return false;
            count = width;
        }
        if (count >= Slot || count > left) return false;
        const uint32_t name_bits = (1u << n) - 1; // a bit for each byte of the name
        const uint8_t cases = modifier & (mod_upper | mod_initcap);
        __m128i o = v;
        if (cases) {
            if (!plain_letters) return false;
            // A byte is a letter when, with its 0x20 bit set, it lies from
            // 'a' to 'z': 0 to 25 once 'a' is taken off.
            const __m128i low = _mm_or_si128(v, _mm_set1_epi8(0x20));
            const __m128i from_a = _mm_sub_epi8(low, _mm_set1_epi8(0x61));
            const __m128i letters = _mm_cmpeq_epi8(_mm_min_epu8(from_a, _mm_set1_epi8(25)), from_a);
            if (~static_cast<uint32_t>(_mm_movemask_epi8(letters)) & name_bits) return false;
            if (cases & mod_upper)
                o = _mm_andnot_si128(_mm_set1_epi8(0x20), v);
            else // the first letter upper case, the others lower case
                o = _mm_xor_si128(low, _mm_cvtsi32_si128(0x20));
        } else if (name_charset != same &&
                   (static_cast<uint32_t>(_mm_movemask_epi8(v)) & name_bits) != 0) {
            return false; // not ASCII: it needs converting
        }
        const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const __m128i in_name = _mm_cmplt_epi8(places, _mm_set1_epi8(static_cast<char>(n)));
        const __m128i pad_bytes = _mm_set1_epi8(static_cast<char>(blank));
        o = _mm_or_si128(_mm_and_si128(in_name, o), _mm_andnot_si128(in_name, pad_bytes));
        uint64_t o0 = static_cast<uint64_t>(_mm_cvtsi128_si64(o));
        uint64_t o1 = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(o, o)));
        const uint64_t pads = blank * 0x0101010101010101u;
        // The count bytes of o0, o1 and blanks after them, as words that may
        // overlap; count is fixed by the language when padded, so these
        // branches go the same way from date to date.
        uint8_t *out = w;
        uint32_t rest = count;
        if (rest >= 8) {
            std::memcpy(out, &o0, 8);
            if (rest > 16) {
                std::memcpy(out + 8, &o1, 8);
                o0 = o1;
                o1 = pads;
                out += 8;
                rest -= 8;
            }
            if (rest > 8) {
                const uint32_t k = 8 * (rest - 8); // 8 to 64
                const uint64_t tail = ((o0 >> (k - 1)) >> 1) | (o1 << (64 - k));
                std::memcpy(out + rest - 8, &tail, 8);
            }
        } else if (rest >= 4) {
            const auto low = static_cast<uint32_t>(o0);
            const auto high = static_cast<uint32_t>(o0 >> (8 * (rest - 4)));
            std::memcpy(out, &low, 4);
            std::memcpy(out + rest - 4, &high, 4);
        } else if (rest >= 2) {
            const auto low = static_cast<uint16_t>(o0);
            const auto high = static_cast<uint16_t>(o0 >> (8 * (rest - 2)));
            std::memcpy(out, &low, 2);
            std::memcpy(out + rest - 2, &high, 2);
        } else if (rest == 1) {
            out[0] = static_cast<uint8_t>(o0);
        }
        w += count;
        left -= count;
        return true;
    }
#endif

    // A name from the slot `index` of a name array (the item table's fields),
    // cased by the modifier and padded with blanks to `longest` when padded;
    // false when the element printers must print it, and then nothing is
    // written. A padded name is walked over its padded width, a count fixed
    // by the language, rather than over its own length, which changes from
    // date to date: each byte is chosen by a mask, not by a branch, and every
    // table is read whatever the byte.
    template <uint32_t Slot>
    bool put_name(const char (*array)[Slot], uint32_t index, uint32_t longest,
                  uint8_t modifier) noexcept {
        if (!array) return false;
        const auto *text = reinterpret_cast<const uint8_t *>(array[index]);
        if (name_charset == unknown) find_name_charset();
        if (name_charset == different) return false;
        const uint32_t width = (modifier & mod_padded) ? longest : 0;
#if defined(VEL_NAME_VECTORS)
        if (put_short_name<Slot>(text, width, modifier)) return true;
#endif
        return put_name_bytes<Slot>(text, width, modifier);
    }

    // put_name's byte by byte form, for the names the vector does not take
    // (and for every name where there is no vector); out of line, so that
    // the vector's way stays short.
    template <uint32_t Slot>
    VEL_OUT_OF_LINE bool put_name_bytes(const uint8_t *text, uint32_t width,
                                        uint8_t modifier) noexcept {
        const uint32_t n = name_length<Slot>(text);
        if (n >= Slot) return false; // no terminator within the slot
        // The bytes to write.
        const uint32_t count = n < width ? width : n;
        if (count >= Slot || count > left) return false;
        // A name of ASCII letters is ASCII, as an ASCII-compatible name must be.
        if ((modifier & (mod_upper | mod_initcap)) == mod_initcap && plain_letters &&
            ascii_letters<Slot>(text, n)) {
            put_capitalised_letters(w, text, n, count, blank);
        } else {
            if (name_charset != same && !ascii_slot<Slot>(text)) return false;
            if (modifier & mod_upper)
                put_upper(w, text, n, count, upper, blank);
            else if (modifier & mod_initcap)
                put_initial_capitals(w, text, n, count, upper, lower, to_universal, blank);
            else
                put_as_stored(w, text, n, count, blank);
        }
        w += count;
        left -= count;
        return true;
    }

    // A name element; false when the element printers must print it.
    bool name(const DateRec &d, uint8_t code, uint8_t modifier) noexcept {
        switch (code) {
        case el_month:
            if (d.month < 1 || d.month > 12) return false;
            return put_name(names->month_names, d.month - 1, names->longest_month_name, modifier);
        case el_mon:
            if (d.month < 1 || d.month > 12) return false;
            return put_name(names->abbreviated_month_names, d.month - 1,
                            names->longest_abbreviated_month_name, modifier);
        case el_day:
        case el_dy: {
            // The item counts from Sunday whatever day the week starts on:
            // a date counted in its cycle needs no first day, as long as the
            // first day is a weekday (0 to 6) that the weekday's count takes
            // off and the item's count adds back.
            uint32_t index;
            if (counts_in_cycle(d.year, d.month, d.day) && week_start() <= 6) {
                index = cycle_count(d.year, d.month, d.day) % 7;
            } else {
                int32_t k = weekday(d) + week_start();
                if (k > 7) k -= 7;
                index = static_cast<uint32_t>(k - 1);
            }
            if (code == el_day)
                return put_name(names->day_names, index, names->longest_day_name, modifier);
            return put_name(names->abbreviated_day_names, index,
                            names->longest_abbreviated_day_name, modifier);
        }
        default:
            return false;
        }
    }
};

DateError print_format_fast(DateCtx *ctx, const LangId *lang, uint8_t *out, uint32_t room,
                            const DateRec &date, const uint8_t *format, uint32_t &length) noexcept {
    FastPrinter f(ctx, lang, room, out);
    if (!f.serves()) return print_format_general(ctx, lang, out, room, date, format, length);
    const uint8_t *pos = format;
    const uint8_t *const limit = format + max_compiled;
    for (;;) {
        // The entry reader's single-byte case, in line: a literal's length
        // in characters is its length in bytes.
        uint8_t head, modifier = 0;
        uint32_t bytes = 0;
        const uint8_t *text = nullptr;
        const uint32_t available = static_cast<uint32_t>(limit - pos);
        if (available >= 2) {
            head = pos[0];
            if (head <= last_element) {
                modifier = pos[1];
                pos += 2;
            } else {
                bytes = head - literal_base;
                if (bytes > available - 1) return err::cannot_print;
                text = pos + 1;
                pos += 1 + bytes;
            }
        } else {
            Entry entry;
            if (!read_entry(lang, pos, available, entry)) return err::cannot_print;
            head = entry.head;
            modifier = entry.modifier;
            bytes = entry.bytes;
            text = entry.text;
        }
        if (head == 0) break;
        if (head > last_element) {
            // A zero byte ends a literal's text, as the character copy stops there.
            if (bytes == 1 && f.left >= 1 && text[0] != 0) { // a separator
                *f.w++ = text[0];
                --f.left;
                continue;
            }
            if (bytes == 2 && f.left >= 2 && text[0] != 0 && text[1] != 0) { // ", " and the like
                std::memcpy(f.w, text, 2);
                f.w += 2;
                f.left -= 2;
                continue;
            }
            if (bytes <= f.left) {
                uint8_t *const start = f.w;
                uint32_t i = 0;
                for (; i < bytes && text[i] != 0; ++i) start[i] = text[i];
                f.w = start + i;
                f.left -= i;
                continue;
            }
            uint32_t copied = 0;
            while (copied < bytes && text[copied] != 0) ++copied;
            if (!f.general_literal(text, copied)) return err::no_room;
            continue;
        }
        if (head == el_fx) continue;
        if (head == el_fm) return err::cannot_print;
        if (element_is_text(head) ? f.name(date, head, modifier) : f.number(date, head, modifier))
            continue;
        Stop stop = Stop::no;
        const DateError e = f.general(date, head, modifier, stop);
        if (e != DateError::none) return e;
        if (stop == Stop::here) {
            length = static_cast<uint32_t>(f.w - out);
            return DateError::none;
        }
    }
    length = static_cast<uint32_t>(f.w - out);
    if (f.left >= 1) *f.w = 0;
    return DateError::none;
}

} // namespace

DateError print_date_general(DateCtx *ctx, uint8_t *out, uint32_t room, const DateRec &date,
                             const uint8_t *compiled, uint32_t &length) noexcept {
    length = 0;
    const uint8_t *format = nullptr;
    const DateError e = resolve_format(ctx, compiled, format);
    if (e != DateError::none) return e;
    return print_format_general(ctx, handle_of(ctx), out, room, date, format, length);
}

DateError print_date(DateCtx *ctx, uint8_t *out, uint32_t room, const DateRec &date,
                     const uint8_t *compiled, uint32_t &length) noexcept {
    length = 0;
    const uint8_t *format = nullptr;
    const DateError e = resolve_format(ctx, compiled, format);
    if (e != DateError::none) return e;
    const LangId *lang = handle_of(ctx);
    if (lang->flags & LIH_SINGLE_BYTE)
        return print_format_fast(ctx, lang, out, room, date, format, length);
    return print_format_general(ctx, lang, out, room, date, format, length);
}

} // namespace vel::date

using namespace vel::date;

// Prints a date with a compiled format (null: the context's default format).
extern "C" VELMNT23_API uint32_t ldtdts(DateCtx *ctx, char *out, uint16_t out_room,
                                        const DateRec *date, const uint8_t *compiled) {
    if (!ctx || !out || !date) return 0;
    uint32_t length = 0;
    const DateError e =
        print_date(ctx, reinterpret_cast<uint8_t *>(out), out_room, *date, compiled, length);
    if (e != DateError::none) {
        raise(ctx, e);
        return 0;
    }
    return length;
}
