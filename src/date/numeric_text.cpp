// Numeric text: Roman numerals written and read, decimal and hexadecimal
// integers read at a cursor.
#include "frame/status.hpp"
#include "locale/handle.hpp"
#include "velmnt23/date.h"

namespace vel::date {
namespace {

// Letter groups by position (units, tens, hundreds, thousands) and digit.
constexpr const char *roman[4][10] = {
    {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"},
    {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"},
    {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"},
    {"", "m", "mm", "mmm", "", "", "", "", "", ""},
};

// The month numerals in an order where no entry is a prefix of a later one.
struct RomanMonth {
    const char *text;
    uint8_t length;
    int32_t month;
};
constexpr RomanMonth roman_months[12] = {
    {"VIII", 4, 8}, {"III", 3, 3}, {"VII", 3, 7}, {"XII", 3, 12}, {"II", 2, 2}, {"IV", 2, 4},
    {"VI", 2, 6},   {"IX", 2, 9},  {"XI", 2, 11}, {"I", 1, 1},    {"V", 1, 5},  {"X", 1, 10},
};

// The bytes left before the cursor's limit.
uint32_t bytes_left(const CharCursor &c) noexcept {
    // The limit counts bytes from start, not from pos, so what was already read is taken off
    // first. A cursor at or past its limit gives 0 instead of a wrapped difference.
    const uint32_t used = static_cast<uint32_t>(c.pos - c.start);
    return used < c.limit ? c.limit - used : 0;
}

uint8_t ascii_upper(uint8_t b) noexcept {
    return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 'a' + 'A') : b;
}

// The sign, digit and group bytes of the cursor's charset.
struct DecimalBytes {
    uint8_t plus, minus, zero, group;
};

DecimalBytes decimal_bytes(const LangId *lang) noexcept {
    const bool ascii = lang == nullptr || lihasc(lang);
    DecimalBytes b =
        ascii ? DecimalBytes{'+', '-', '0', ','} : DecimalBytes{0x4E, 0x60, 0xF0, 0x6B};
    // The handle's own separator replaces the comma of either set, so the built-in comma counts
    // only when there is no handle.
    if (lang) b.group = lang->group_separator;
    return b;
}

// True when the character at the cursor is a single byte (not a lead byte of
// a multibyte character, not inside a shifted section).
bool at_single_byte(const CharCursor &c) noexcept {
    if (c.single) return true;
    // A stateful charset is decided by its shift state alone; limcsb is asked only for the
    // remaining multibyte charsets.
    if (c.stateful) return !c.shifted;
    return limcsb(&c) != 0;
}

bool is_shift_out(const CharCursor &c, uint8_t b) noexcept {
    // The test for a nonzero shift_out keeps a zero byte in the text from passing for a shift when
    // the handle defines none.
    return c.stateful && c.lang && c.lang->shift_out != 0 && b == c.lang->shift_out;
}
bool is_shift_in(const CharCursor &c, uint8_t b) noexcept {
    return c.stateful && c.lang && c.lang->shift_out != 0 && b == c.lang->shift_in;
}

// Scans with the offset i while the cursor stands still, and moves it only once the outcome is
// known. No digit at the start, even after a sign, leaves the cursor where it was; a value over
// max_value leaves it on the digit that went too far; success leaves it after the number. A null
// cursor or max_digits of 0 gives 0 with a cleared status.
template <typename T>
T read_decimal(CharCursor *cursor, uint32_t max_digits, uint32_t group, NlsStatus *status,
               uint32_t max_value) noexcept {
    if (status) {
        status->status_code = 0;
        status->count = 0;
    }
    if (!cursor || !cursor->pos || max_digits == 0) return 0;
    CharCursor &c = *cursor;
    // Inside a shifted section there is no single-byte digit to read.
    if (c.stateful && c.shifted) return 0;
    const DecimalBytes b = decimal_bytes(c.lang);
    const uint8_t *const begin = c.pos;
    uint32_t left = bytes_left(c);
    uint32_t i = 0;
    bool negative = false;
    if (left > 0 && at_single_byte(c) && (c.pos[0] == b.plus || c.pos[0] == b.minus)) {
        negative = c.pos[0] == b.minus;
        i = 1;
    }
    // The offset k counts from the unmoved cursor. The probe is a copy, so limcsb can judge a
    // later byte without disturbing the caller's cursor. A stateful cursor needs no probe, since
    // its shifted case has already returned.
    const auto digit_at = [&](uint32_t k) -> int {
        if (k >= left) return -1;
        const uint8_t byte = c.pos[k];
        if (!c.single && !c.stateful) {
            CharCursor probe = c;
            probe.pos = c.pos + k;
            if (!limcsb(&probe)) return -1;
        }
        return byte >= b.zero && byte <= b.zero + 9 ? byte - b.zero : -1;
    };
    if (digit_at(i) < 0) {
        vel::set_status(status, Nls::invalid);
        return 0;
    }
    uint32_t value = 0, digits = 0;
    while (digits < max_digits) {
        const int d = digit_at(i);
        if (d < 0) break;
        // Tests before multiplying, so value never wraps. With max_value 32767 and value 3276, a 7
        // passes because 32760 / 10 is 3276, while an 8 fails because 32759 / 10 is 3275.
        if (value > (max_value - static_cast<uint32_t>(d)) / 10) {
            c.pos += i;
            if (status) status->count = i;
            vel::set_status(status, Nls::out_of_range);
            return 0;
        }
        value = value * 10 + static_cast<uint32_t>(d);
        ++digits;
        ++i;
        // One separator may follow any digit as long as more digits are allowed; groups of three
        // are not enforced. "12,3" reads as 123, and in "12," the comma is passed too unless
        // max_digits is 2.
        if (digits < max_digits && group && i < left && c.pos[i] == b.group) ++i;
    }
    c.pos += i;
    // A shift-out right after the digits is consumed and recorded in the cursor, so the next
    // reader starts in the double-byte section. It counts towards the bytes reported.
    if (left > i && is_shift_out(c, c.pos[0])) {
        ++c.pos;
        ++i;
        c.shifted = 1;
    }
    if (status) status->count = static_cast<uint32_t>(c.pos - begin);
    // Widened to 64 bits first, because negating the unsigned value would wrap instead of giving a
    // negative number.
    const int64_t v = negative ? -int64_t{value} : int64_t{value};
    return static_cast<T>(v);
}

// The value of a single-byte hexadecimal digit at p, or -1.
int hex_digit(const CharCursor &c, const uint8_t *p) noexcept {
    const LangId *lang = c.lang;
    const uint8_t byte = *p;
    uint32_t ascii;
    if (!lang) {
        ascii = byte;
    } else if (vel::locale::is_single_byte(lang)) {
        const uint16_t u = vel::locale::to_universal_of(lang)[byte];
        // Codes from 1000 up are refused before liclas is indexed with them.
        if (u >= 1000 || !(liclas[u] & LIC_XDIGIT)) return -1;
        ascii = u; // the universal code of an ASCII character is its ASCII code
    } else {
        const uint16_t cls = vel::locale::lead_bytes_of(lang)[byte];
        if ((cls & 3u) != 0 || !(cls & LIM_SB_XDIGIT)) return -1;
        if (lihasc(lang)) {
            // Each branch brings the byte to its ASCII code so that the tests at the end serve all
            // charsets. Outside ASCII, 0xC3 becomes 'C' and then 12.
            ascii = byte;
        } else if (byte >= 0xF0 && byte <= 0xF9) {
            ascii = '0' + (byte - 0xF0);
        } else if (byte >= 0xC1 && byte <= 0xC6) {
            ascii = 'A' + (byte - 0xC1);
        } else if (byte >= 0x81 && byte <= 0x86) {
            ascii = 'a' + (byte - 0x81);
        } else {
            return -1;
        }
    }
    if (ascii >= '0' && ascii <= '9') return static_cast<int>(ascii - '0');
    if (ascii >= 'a' && ascii <= 'f') return static_cast<int>(ascii - 'a' + 10);
    if (ascii >= 'A' && ascii <= 'F') return static_cast<int>(ascii - 'A' + 10);
    return -1;
}

// Takes neither sign nor group separators, and moves the cursor as read_decimal does: not at all
// without a first digit, up to the excess digit when out of range.
uint32_t read_hex(CharCursor *cursor, NlsStatus *status, uint32_t max_digits) noexcept {
    if (status) {
        status->status_code = 0;
        status->count = 0;
    }
    if (!cursor || !cursor->pos) {
        vel::set_status(status, Nls::invalid);
        return 0;
    }
    CharCursor &c = *cursor;
    const uint8_t *const begin = c.pos;
    const uint32_t left = bytes_left(c);
    uint32_t i = 0, value = 0, significant = 0;
    const auto digit_at = [&](uint32_t k) -> int {
        if (k >= left || (c.stateful && c.shifted)) return -1;
        if (!c.single && !c.stateful) {
            CharCursor probe = c;
            probe.pos = c.pos + k;
            if (!limcsb(&probe)) return -1;
        }
        return hex_digit(c, c.pos + k);
    };
    if (digit_at(0) < 0) {
        vel::set_status(status, Nls::invalid);
        return 0;
    }
    for (;;) {
        const int d = digit_at(i);
        if (d < 0) {
            // A shift byte after a digit is passed; after a shift-out the number ends.
            if (i < left && is_shift_out(c, c.pos[i])) {
                c.shifted = 1;
                ++i;
                break;
            }
            if (i < left && is_shift_in(c, c.pos[i])) {
                c.shifted = 0;
                ++i;
                continue;
            }
            break;
        }
        // Leading zeros are free. With max_digits 4, "0000FFFF" gives 65535 while "10000" is out
        // of range. As max_digits is 4 or 8 here, the value always fits its 16 or 32 bits.
        if (significant > 0 || d != 0) ++significant;
        if (significant > max_digits) {
            c.pos += i;
            if (status) status->count = i;
            vel::set_status(status, Nls::out_of_range);
            return 0;
        }
        value = value * 16 + static_cast<uint32_t>(d);
        ++i;
    }
    c.pos += i;
    if (status) status->count = static_cast<uint32_t>(c.pos - begin);
    return value;
}

} // namespace
} // namespace vel::date

using namespace vel::date;
using vel::Nls;

// Writes a number as lower-case Roman numerals.
extern "C" VELMNT23_API uint32_t litnum(int32_t value, char *out, uint32_t room, uint32_t kind,
                                        const LangId *, NlsStatus *status) noexcept {
    if (status) status->status_code = 0;
    if (kind != LIT_ROMAN) {
        vel::set_status(status, Nls::no_such_kind);
        return 0;
    }
    if (value < 1 || value > 3999) {
        vel::set_status(status, Nls::out_of_range);
        return 0;
    }
    // The longest numeral, 3888, takes 15 letters; no terminator is stored, here or in out.
    char text[16];
    uint32_t n = 0;
    const int32_t digits[4] = {value / 1000, value / 100 % 10, value / 10 % 10, value % 10};
    // The digits stand thousands first but the table units first, hence 3 - pos. 1994 gives m, cm,
    // xc, iv.
    for (int pos = 3; pos >= 0; --pos)
        for (const char *s = roman[pos][digits[3 - pos]]; *s; ++s) text[n++] = *s;
    // Checked before any copying, so a numeral that does not fit leaves out untouched.
    if (!out || n > room) {
        vel::set_status(status, Nls::no_room);
        return 0;
    }
    for (uint32_t i = 0; i < n; ++i) out[i] = text[i];
    return n;
}

// Reads a Roman month numeral.
extern "C" VELMNT23_API int32_t litrmm(CharCursor *cursor, uint32_t room,
                                       NlsStatus *status) noexcept {
    if (status) {
        status->status_code = 0;
        status->count = 0;
    }
    if (cursor && cursor->pos) {
        const uint32_t left = bytes_left(*cursor);
        const uint32_t limit = room < left ? room : left;
        for (const RomanMonth &m : roman_months) {
            // Numerals longer than the limit are skipped, not failed, so "VIII" with room for 2
            // matches VI and gives 6.
            if (m.length > limit) continue;
            uint32_t k = 0;
            while (k < m.length && ascii_upper(cursor->pos[k]) == static_cast<uint8_t>(m.text[k]))
                ++k;
            if (k == m.length) {
                cursor->pos += k;
                if (status) status->count = k;
                return m.month;
            }
        }
    }
    // Also reached with a null cursor; the cursor has not moved.
    vel::set_status(status, Nls::no_match);
    return 0;
}

// Reads a signed decimal integer into 32 bits.
extern "C" VELMNT23_API int32_t lit24s(CharCursor *cursor, uint32_t max_digits, uint32_t group,
                                       NlsStatus *status) noexcept {
    // The bound is on the magnitude, so -2147483648 is out of range although 32 bits could hold
    // it.
    return read_decimal<int32_t>(cursor, max_digits, group, status, 2147483647u);
}

// Reads a signed decimal integer into 16 bits.
extern "C" VELMNT23_API int16_t lit2ws(CharCursor *cursor, uint32_t max_digits, uint32_t group,
                                       NlsStatus *status) noexcept {
    return read_decimal<int16_t>(cursor, max_digits, group, status, 32767u);
}

// Reads an unsigned hexadecimal integer into 32 bits.
extern "C" VELMNT23_API uint32_t lith24(CharCursor *cursor, NlsStatus *status) noexcept {
    return read_hex(cursor, status, 8);
}

// Reads an unsigned hexadecimal integer into 16 bits.
extern "C" VELMNT23_API uint16_t lith2w(CharCursor *cursor, NlsStatus *status) noexcept {
    return static_cast<uint16_t>(read_hex(cursor, status, 4));
}
