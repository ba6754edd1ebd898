// Numbers spelled in English words, ordinal suffixes and spoken years.
#include <cstring>

#include "locale/handle.hpp"
#include "locale/items.hpp"
#include "velmnt23/date.h"

namespace vel::date {
namespace {

// A word with the count of characters an ordinal ending removes before it.
struct Word {
    uint8_t remove;
    const char *text;
};

constexpr const char *units[20] = {"",        "one",     "two",       "three",    "four",
                                   "five",    "six",     "seven",     "eight",    "nine",
                                   "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                   "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char *tens[10] = {"",      "",      "twenty",  "thirty", "forty",
                                  "fifty", "sixty", "seventy", "eighty", "ninety"};
constexpr const char *group_names[3] = {"", "thousand", "million"};

// Ordinal endings of the units 1 to 19, of the tens, and of hundred and the
// group names.
constexpr Word unit_endings[20] = {{0, ""},    {3, "first"}, {3, "second"}, {3, "ird"}, {0, "th"},
                                   {2, "fth"}, {0, "th"},    {0, "th"},     {0, "h"},   {1, "th"},
                                   {0, "th"},  {0, "th"},    {2, "fth"},    {0, "th"},  {0, "th"},
                                   {0, "th"},  {0, "th"},    {0, "th"},     {0, "th"},  {0, "th"}};
constexpr Word tens_ending = {1, "ieth"};
constexpr Word plain_ending = {0, "th"};

// The operation programs: three digits of a group, and the last two digits of
// a group from 20 to 99.
constexpr const char *group_program = "A H N";
constexpr const char *round_tens_program = "P";
constexpr const char *tens_and_units_program = "P-A";

// What the text ends with, for the ordinal form.
enum class Mark { none, units, small, tens, hundred, group };

// The English text under construction, in US7ASCII.
struct Text {
    char bytes[256];
    uint32_t length = 0;
    Mark mark = Mark::none;
    uint32_t small_value = 0; // the value of the last D
    uint32_t last_digit = 0;  // the digit of the last A

    void add(const char *s) noexcept {
        for (; *s && length < sizeof bytes; ++s) bytes[length++] = *s;
    }
    // One blank; never a second one after a blank (a group name after a
    // hundred would otherwise follow two blanks).
    void blank() noexcept {
        if (length && bytes[length - 1] != ' ' && length < sizeof bytes) bytes[length++] = ' ';
    }
    void drop_trailing_blank() noexcept {
        if (length && bytes[length - 1] == ' ') --length;
    }
    void apply(const Word &ending) noexcept {
        length = ending.remove < length ? length - ending.remove : 0;
        add(ending.text);
    }
};

// Runs a two-digit program over value (20 to 99).
bool run_two_digits(Text &t, const char *program, uint32_t value) noexcept {
    for (const char *op = program; *op; ++op) {
        switch (*op) {
        case 'P':
        case 'O': {
            const uint32_t v = *op == 'O' ? value - 10 : value;
            t.add(tens[v / 10 % 10]);
            t.mark = Mark::tens;
            break;
        }
        case 'A':
        case 'B': {
            const uint32_t d = value % 10;
            if (d != 0 && !(*op == 'B' && d == 1)) {
                t.add(units[d]);
                t.mark = Mark::units;
                t.last_digit = d;
            }
            break;
        }
        case 'D':
            if (value % 100 < 20) {
                t.add(units[value % 100]);
                t.mark = Mark::small;
                t.small_value = value % 100;
            }
            break;
        case '-':
            t.add("-");
            break;
        case ' ':
            if (value / 10 % 10 != 0) t.blank();
            break;
        case '_':
            if (value / 10 % 10 != 1) t.blank();
            break;
        case '&':
            t.add("and");
            break;
        default:
            return false;
        }
    }
    return true;
}

// Runs the group program over three digits.
bool run_group(Text &t, const char *program, const uint8_t digit[3]) noexcept {
    uint32_t at = 0; // the current digit
    const auto before = [&]() -> uint32_t { return at > 0 ? digit[at - 1] : 0; };
    for (const char *op = program; *op; ++op) {
        switch (*op) {
        case 'A':
        case 'B':
            if (at < 3) {
                const uint32_t d = digit[at];
                if (d != 0 && !(*op == 'B' && d == 1)) {
                    t.add(units[d]);
                    t.mark = Mark::units;
                    t.last_digit = d;
                }
                ++at;
            }
            break;
        case 'D':
            if (at < 3) {
                const uint32_t v = at + 1 < 3 ? digit[at] * 10u + digit[at + 1] : digit[at];
                if (v > 0 && v < 20) {
                    t.add(units[v]);
                    t.mark = Mark::small;
                    t.small_value = v;
                }
            }
            break;
        case 'H':
            if (before() != 0) {
                t.add("hundred");
                t.mark = Mark::hundred;
            }
            break;
        case 'N': {
            if (at + 1 >= 3) return false;
            const uint32_t v = digit[at] * 10u + digit[at + 1];
            if (v > 0 && v < 20) {
                t.add(units[v]);
                t.mark = Mark::small;
                t.small_value = v;
            } else if (v >= 20 && !run_two_digits(
                                      t, v % 10 ? tens_and_units_program : round_tens_program, v)) {
                return false;
            }
            at += 2;
            break;
        }
        case 'O':
        case 'P':
            if (at + 1 < 3) {
                const uint32_t v = digit[at] * 10u + digit[at + 1];
                if (!run_two_digits(t, *op == 'O' ? "O" : "P", v)) return false;
            }
            break;
        case '-':
            t.add("-");
            break;
        case ' ':
            if (before() != 0) t.blank();
            break;
        case '_':
            if (before() != 1) t.blank();
            break;
        case '&':
            t.add("and");
            break;
        default:
            return false;
        }
    }
    return true;
}

// Spells value (0 to 999,999,999) into t; false when it cannot be spelled.
bool spell(Text &t, int32_t value, bool ordinal) noexcept {
    if (value < 0 || value > 999999999) return false;
    if (value == 0) {
        t.add(ordinal ? "zeroeth" : "zero");
        return true;
    }
    if (value == 1 && ordinal) {
        t.add("first");
        return true;
    }
    // The digits, padded with zeros on the left to a whole number of groups.
    uint8_t digits[9];
    uint32_t count = 0;
    for (uint32_t v = static_cast<uint32_t>(value); v; v /= 10) ++count;
    const uint32_t groups = (count + 2) / 3;
    uint32_t v = static_cast<uint32_t>(value);
    for (uint32_t i = groups * 3; i-- > 0;) {
        digits[i] = static_cast<uint8_t>(v % 10);
        v /= 10;
    }
    uint32_t lowest_value = 0;
    for (uint32_t g = 0; g < groups; ++g) {
        const uint8_t *d = digits + 3 * g;
        const uint32_t group_value = d[0] * 100u + d[1] * 10u + d[2];
        const uint32_t rank = groups - 1 - g; // 0 units, 1 thousands, 2 millions
        if (rank == 0) lowest_value = group_value;
        if (group_value == 0) continue;
        if (!run_group(t, group_program, d)) return false;
        if (rank > 0) {
            t.blank();
            t.add(group_names[rank]);
            t.mark = Mark::group;
            t.blank();
        }
    }
    t.drop_trailing_blank();
    if (!ordinal) return true;
    switch (t.mark) {
    case Mark::units:
        t.apply(unit_endings[t.last_digit]);
        break;
    case Mark::small:
        t.apply(unit_endings[lowest_value % 100 < 20 ? lowest_value % 100 : t.small_value]);
        break;
    case Mark::tens:
        t.apply(tens_ending);
        break;
    case Mark::hundred:
    case Mark::group:
        t.apply(plain_ending);
        break;
    case Mark::none:
        return false;
    }
    return true;
}

// Writes the US7ASCII text into out in the handle's charset when it fits in
// room; null (nothing written) otherwise.
char *deliver(const LangId *lang, const Text &t, char *out, uint32_t room, bool convert) noexcept {
    if (!out || t.length >= sizeof t.bytes) return nullptr;
    const auto *src = reinterpret_cast<const uint8_t *>(t.bytes);
    if (!convert || !lang || lang->charset == 0) {
        if (t.length > room) return nullptr;
        std::memcpy(out, t.bytes, t.length);
        return out + t.length;
    }
    uint8_t converted[4 * sizeof t.bytes];
    const uint32_t n =
        vel::locale::convert_locale_text(converted, sizeof converted, src, t.length, 0, *lang);
    if (n > room) return nullptr;
    std::memcpy(out, converted, n);
    return out + n;
}

} // namespace
} // namespace vel::date

using namespace vel::date;

// Spells a number in words, as a cardinal or an ordinal.
extern "C" VELMNT23_API char *lispln(const LangId *lang, int32_t value, char *out, uint32_t room,
                                     uint32_t flags) noexcept {
    Text t;
    if (!spell(t, value, (flags & LISP_ORDINAL) != 0)) return nullptr;
    return deliver(lang, t, out, room, (flags & LISP_US7ASCII) == 0);
}

// Writes the ordinal suffix of a number.
extern "C" VELMNT23_API char *lisplth(const LangId *lang, int32_t value, char *out,
                                      uint32_t room) noexcept {
    if (value == 0 || room < 4) return nullptr;
    const uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    const uint32_t last_two = magnitude % 100, last = magnitude % 10;
    Text t;
    if (last_two >= 11 && last_two <= 13)
        t.add("th");
    else
        t.add(last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th");
    return deliver(lang, t, out, room, true);
}

// Spells a year as it is spoken.
extern "C" VELMNT23_API char *lisply(const LangId *lang, int32_t year, char *out,
                                     uint32_t room) noexcept {
    if (year < 0) return nullptr;
    Text t;
    if (year % 100 < 10) {
        if (!spell(t, year, false)) return nullptr;
    } else {
        if (year / 100 != 0) {
            if (!spell(t, year / 100, false)) return nullptr;
            t.blank();
        }
        if (!spell(t, year % 100, false)) return nullptr;
    }
    return deliver(lang, t, out, room, true);
}
