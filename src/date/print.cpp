// Date to text: walks a compiled format and writes each element of a date
// record through an output cursor in the handle's charset.
#include <cstring>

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
        const uint8_t item_code = code == el_a_m ? el_am : code == el_a_d ? el_ad : code;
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

} // namespace

DateError print_date(DateCtx *ctx, uint8_t *out, uint32_t room, const DateRec &date,
                     const uint8_t *compiled, uint32_t &length) noexcept {
    length = 0;
    const uint8_t *format = nullptr;
    DateError e = resolve_format(ctx, compiled, format);
    if (e != DateError::none) return e;
    const LangId *lang = handle_of(ctx);
    Printer p(ctx, lang, room, out);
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
