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
    DateCtx *ctx;
    const LangId *lang;
    CharCursor out;
    uint32_t left;
    uint8_t *start;
    uint8_t blank, minus;

    // Copies n bytes of text in the handle's charset to the output, cased by
    // the modifier; false when they did not all fit.
    bool emit(const uint8_t *text, uint32_t n, uint8_t modifier, bool cased) noexcept {
        if (n == 0) return true;
        CharCursor src;
        (void)limcpen(text, n, &src, lang);
        const uint32_t absorbed = static_cast<uint32_t>(src.pos - text);
        NlsStatus st{};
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

    bool emit_byte(uint8_t b) noexcept { return emit(&b, 1, 0, false); }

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
        CharCursor aside;
        CharCursor *dest = &p.out;
        uint32_t room = p.left;
        if (words) {
            (void)limopen(buf + n, private_size - n, &aside, p.lang, 1);
            dest = &aside;
            room = private_size - n;
        }
        if (!words && !p.close_shift()) return err::no_room;
        NlsStatus st{};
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
        NlsStatus st{};
        char roman[16];
        const uint32_t len = litnum(d.month, roman, sizeof roman, LIT_ROMAN, p.lang, &st);
        if (len == 0) return err::no_format;
        n = from_ascii(p.lang, roman, len, buf);
    } else {
        const uint8_t item_code = code == el_a_m ? el_am : code == el_a_d ? el_ad : code;
        const int32_t item = item_of(p.ctx, d, item_code);
        if (item < 0 || !p.lang) return err::no_format;
        CharCursor c;
        (void)limopen(buf, private_size, &c, p.lang, 1);
        NlsStatus st{};
        lilinfo(&c, private_size, static_cast<uint32_t>(item), &st);
        if (st.status_code != 0) return err::no_format;
        n = st.result;
    }
    if ((modifier & mod_padded) && ((code >= el_month && code <= el_dy) || code == el_rm)) {
        uint32_t width = 4;
        if (code != el_rm) {
            const int32_t longest = lihninfo(p.lang, 71u + element_width(code));
            if (longest < 0) return err::no_format;
            width = static_cast<uint32_t>(longest);
        }
        uint32_t characters = n;
        if (p.lang && !(p.lang->flags & LIH_SINGLE_BYTE)) {
            NlsStatus st{};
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
    Printer p{ctx, lang, {}, room, out, 0x20, 0x2D};
    if (!ascii_based(lang)) {
        p.blank = 0x40;
        p.minus = 0x60;
    }
    (void)limopen(out, room, &p.out, lang, 1);
    const uint8_t *pos = format;
    const uint8_t *const limit = format + max_compiled;
    for (;;) {
        Entry entry;
        if (!read_entry(lang, pos, static_cast<uint32_t>(limit - pos), entry))
            return err::cannot_print;
        if (entry.head == 0) break;
        if (entry.head > last_element) {
            if (!p.emit(entry.text, entry.bytes, 0, false)) return err::no_room;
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
