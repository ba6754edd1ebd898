// Time and integer formatting into an output cursor: the percent directives
// with the handle's names and layouts, and integers with sign, zero fill and
// group separators.
#include <cstring>

#include "locale/handle.hpp"
#include "strings/internal.hpp"
#include "velmnt23/convert.h"

namespace vel::strings {
namespace {

// The conversion that ends an outer call goes through a work area of this size.
constexpr uint32_t conversion_work = 255;
// Layouts are formatted by nested calls; no built-in layout nests deeper than
// one level, and this bound keeps a layout that names itself finite.
constexpr int max_layout_depth = 4;

struct Formatter {
    CharCursor *c;
    uint32_t room;  // bytes this call may write
    uint8_t *begin; // where this call started writing
    const LangId *lang;
    const LangDef *names;
    const TerrDef *territory;
    uint16_t source_charset;    // the charset of what is written
    bool shift_in_before_plain; // a stateful text charset: a shift-in before numbers and literals
    bool unknown = false;       // a directive not in the table was met
    int depth;

    uint32_t written() const noexcept { return static_cast<uint32_t>(c->pos - begin); }
    uint32_t left() const noexcept { return room - written(); }

    // A shift-in before a number or a literal byte when the names' charset is
    // shift-based; false when there is no room for it.
    bool plain_mode() noexcept {
        if (!shift_in_before_plain) return true;
        if (left() < 1) return false;
        *c->pos++ = lang->shift_in;
        c->shifted = 0;
        return true;
    }

    bool literal(uint8_t byte) noexcept {
        if (!plain_mode() || left() < 1) return false;
        *c->pos++ = byte;
        return true;
    }

    // Exactly digits digits of value's magnitude, after a minus sign when it
    // is negative; needs one byte of room beyond them.
    bool number(int64_t value, uint32_t digits, bool blank_lead = false) noexcept {
        if (!plain_mode()) return false;
        const bool negative = value < 0;
        uint64_t magnitude =
            negative ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
        const uint32_t need = digits + (negative ? 1 : 0);
        if (need >= left()) return false;
        if (negative) *c->pos++ = '-';
        for (uint32_t i = digits; i-- > 0;) {
            c->pos[i] = static_cast<uint8_t>('0' + magnitude % 10);
            magnitude /= 10;
        }
        if (blank_lead && c->pos[0] == '0') c->pos[0] = ' ';
        c->pos += digits;
        return true;
    }

    // A zero-terminated name in the names' charset, without its zero byte.
    // Names stored in another charset than the handle's are copied as bytes:
    // they are characters of their own charset until the final conversion, and
    // walking them as characters of the handle's would cut them.
    bool text(const char *s, uint32_t field) noexcept {
        if (!s) return true;
        const uint32_t length = static_cast<uint32_t>(strnlen(s, field));
        if (c->single || names->text_charset != lang->charset) {
            for (uint32_t i = 0; i < length; ++i) {
                if (left() < 1) return false;
                *c->pos++ = static_cast<uint8_t>(s[i]);
            }
            return left() >= 1; // the zero byte must be reachable within the room
        }
        NlsStatus st{};
        const uint32_t copied = liicps(c, left(), s, length, &st);
        return copied == length && st.count >= length && left() >= 1;
    }

    bool question_mark() noexcept {
        unknown = true;
        return literal('?');
    }

    bool name(const char (*table)[11], int32_t index, int32_t count) noexcept {
        if (!table || index < 0 || index >= count) return question_mark();
        return text(table[index], 11);
    }
    bool long_name(const char (*table)[21], int32_t index, int32_t count) noexcept {
        if (!table || index < 0 || index >= count) return question_mark();
        return text(table[index], 21);
    }

    bool directive(uint8_t d, const TimeRec &t);
};

uint32_t format_time(CharCursor *dest, uint32_t room, const char *format, const TimeRec *time,
                     uint32_t convert, NlsStatus *status, int depth) noexcept;

bool Formatter::directive(uint8_t d, const TimeRec &t) {
    switch (d) {
    case '%':
        return literal('%');
    case 'a':
        return name(names->abbreviated_day_names, t.weekday, 7);
    case 'A':
        return long_name(names->day_names, t.weekday, 7);
    case 'b':
        return name(names->abbreviated_month_names, t.month, 12);
    case 'B':
        return long_name(names->month_names, t.month, 12);
    case 'd':
        return number(t.day, 2);
    case 'D':
        return number(t.day, 2, true);
    case 'H':
        return number(t.hour, 2);
    case 'I': {
        const int32_t h = t.hour % 12;
        return number(h == 0 ? 12 : h, 2);
    }
    case 'j':
        return number(int64_t{t.yearday} + 1, 3);
    case 'm':
        return number(int64_t{t.month} + 1, 2);
    case 'M':
        return number(t.minute, 2);
    case 'p':
        return text(t.hour < 12 ? names->am : names->pm, 0xFFFF);
    case 'S':
        return number(t.second, 2);
    case 'U':
        return number(t.yearday / 7 + (t.weekday <= t.yearday % 7 ? 1 : 0), 2);
    case 'w':
        return number(t.weekday, 1);
    case 'W': {
        const int32_t monday_based = t.weekday == 0 ? 7 : t.weekday;
        return number(t.yearday / 7 + (t.yearday % 7 > monday_based ? 1 : 0), 2);
    }
    case 'y': {
        int32_t y = t.year % 100;
        if (y < 0) y += 100;
        return number(y, 2);
    }
    case 'Y':
        return number(int64_t{t.year} + 1900, 4);
    case 'c':
    case 'x':
    case 'X': {
        // The layout is in the territory's charset, and so is the text from
        // here on for the final conversion.
        source_charset = territory->text_charset;
        const char *pattern = d == 'c'   ? territory->date_time_pattern
                              : d == 'x' ? territory->date_pattern
                                         : territory->time_pattern;
        if (!pattern) return true;
        if (depth >= max_layout_depth) return question_mark();
        NlsStatus nested{};
        (void)format_time(c, left(), pattern, &t, 0, &nested, depth + 1);
        if (nested.status_code == NLS_NO_ROOM) return false;
        if (nested.status_code == NLS_BAD_PARAMETER) unknown = true;
        return true;
    }
    default:
        return question_mark();
    }
}

uint32_t format_time(CharCursor *dest, uint32_t room, const char *format, const TimeRec *time,
                     uint32_t convert, NlsStatus *status, int depth) noexcept {
    clear_status(status);
    if (status) status->result = 0;
    if (!dest || !dest->lang || !dest->pos || !format || !time) {
        set_status(status, Nls::invalid);
        return 0;
    }
    const LangId *lang = dest->lang;
    const uint32_t used = static_cast<uint32_t>(dest->pos - dest->start);
    const uint32_t before_limit = used < dest->limit ? dest->limit - used : 0;
    Formatter f{dest,
                room < before_limit ? room : before_limit,
                dest->pos,
                lang,
                vel::locale::date_language_of(lang),
                vel::locale::territory_of(lang),
                vel::locale::date_language_of(lang)->text_charset,
                false,
                false,
                depth};
    const CharsetDesc *names_cs = vel::locale::charset_record(f.names->text_charset);
    f.shift_in_before_plain = (names_cs->flags & LIC_SHIFT_BASED) && lang->shift_out != 0;

    uint32_t i = 0;
    bool ok = true;
    for (;;) {
        const uint8_t b = static_cast<uint8_t>(format[i]);
        if (b == 0) {
            ++i;
            break;
        }
        if (b != '%') {
            ++i;
            ok = f.literal(b);
        } else {
            const uint8_t d = static_cast<uint8_t>(format[i + 1]);
            if (d == 0) { // a lone percent sign at the end
                ++i;
                ok = f.question_mark();
            } else {
                i += 2;
                ok = f.directive(d, *time);
            }
        }
        if (!ok) break;
    }
    if (status) status->count = i;
    if (!ok) {
        if (status) status->result = f.written();
        set_status(status, Nls::no_room);
        return 0;
    }
    uint32_t length = f.written();
    if (convert == 1 && f.source_charset != lang->charset && length > 0) {
        uint8_t work[conversion_work];
        NlsStatus st{};
        const uint32_t n = ligcnv(work, vel::locale::charset_of(lang), sizeof work, f.begin,
                                  vel::locale::charset_record(f.source_charset), length, &st);
        if (st.status_code == NLS_NO_ROOM || n > f.room) {
            if (status) status->result = length;
            set_status(status, Nls::no_room);
            return 0;
        }
        std::memcpy(f.begin, work, n);
        dest->pos = f.begin + n;
        length = n;
    }
    if (status) status->result = length;
    if (f.unknown) set_status(status, Nls::bad_parameter);
    return length;
}

// The handle's digit, minus and group bytes.
struct DigitBytes {
    uint8_t zero, minus, group;
};

uint32_t write_integer(CharCursor *dest, uint32_t room, int32_t value, uint32_t width,
                       uint32_t group, NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !dest->lang || !dest->pos) {
        set_status(status, Nls::no_room);
        return 0;
    }
    const LangId *lang = dest->lang;
    const bool ascii = (vel::chars::charset_desc(lang)->flags & LIC_ASCII_BASED) != 0;
    const DigitBytes bytes{static_cast<uint8_t>(ascii ? 0x30 : 0xF0),
                           static_cast<uint8_t>(ascii ? 0x2D : 0x60), lang->group_separator};
    const uint32_t used = static_cast<uint32_t>(dest->pos - dest->start);
    const uint32_t before_limit = used < dest->limit ? dest->limit - used : 0;
    if (before_limit < room) room = before_limit;

    const bool negative = value < 0;
    uint32_t magnitude =
        negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    uint32_t digits = 1;
    for (uint32_t v = magnitude; v >= 10; v /= 10) ++digits;
    const bool shift_in = dest->stateful && dest->shifted;
    const uint32_t need =
        digits + (group ? (digits - 1) / 3 : 0) + (negative ? 1 : 0) + (shift_in ? 1 : 0);
    if (need > room || width > room || (width != 0 && need > width)) {
        set_status(status, Nls::no_room);
        return 0;
    }
    const uint32_t field = width ? width : need;
    uint8_t *const out = dest->pos;
    uint32_t lead = 0;
    if (shift_in) {
        out[lead++] = lang->shift_in;
        dest->shifted = 0;
    }
    if (negative) out[lead++] = bytes.minus;
    // Digits from the field's end backwards, then zero fill up to the sign.
    uint32_t at = field, placed = 0;
    const auto put_digit = [&](uint32_t d) {
        if (group && placed > 0 && placed % 3 == 0 && at > lead) {
            out[--at] = bytes.group;
            if (at == lead) return;
        }
        out[--at] = static_cast<uint8_t>(bytes.zero + d);
        ++placed;
    };
    for (uint32_t k = 0; k < digits; ++k) {
        put_digit(magnitude % 10);
        magnitude /= 10;
    }
    while (at > lead) put_digit(0);
    dest->pos += field;
    return field;
}

} // namespace
} // namespace vel::strings

using namespace vel::strings;

// Formats a broken-down time under percent directives into a cursor.
extern "C" VELMNT23_API uint32_t liisftx(CharCursor *dest, uint32_t room, const char *format,
                                         const TimeRec *time, uint32_t convert,
                                         NlsStatus *status) noexcept {
    return format_time(dest, room, format, time, convert, status, 0);
}

// Writes an integer with sign, zero fill and group separators into a cursor.
extern "C" VELMNT23_API uint32_t lii42b(CharCursor *dest, uint32_t room, int32_t value,
                                        uint32_t width, uint32_t group,
                                        NlsStatus *status) noexcept {
    return write_integer(dest, room, value, width, group, status);
}

// Formats a broken-down time into a zero-terminated buffer.
extern "C" VELMNT23_API uint32_t lihsftime(char *dest, uint32_t room, const char *format,
                                           const TimeRec *time, const LangId *lang) noexcept {
    if (!dest || !lang || room == 0) return 0;
    CharCursor c;
    const uint32_t absorbed = limopen(dest, room, &c, lang, 1);
    NlsStatus st{};
    const uint32_t n = liisftx(&c, room - absorbed, format, time, 1, &st);
    if (n == 0) return 0;
    uint32_t length = static_cast<uint32_t>(c.pos - reinterpret_cast<uint8_t *>(dest));
    if (c.stateful && lang->shift_out != 0) {
        if (length >= room) return 0;
        dest[length++] = static_cast<char>(lang->shift_in);
    }
    if (length >= room) return 0;
    dest[length] = 0;
    return length;
}
