// The number format model compiler: lnmpfl and lnmgfs.
#include <cstring>

#include "number/format.hpp"

namespace vel::num {
namespace {

// Turns the text of a number format model into the NumFormat record that the printer obeys.
// compile walks the model once, folding letter case, and gathers flags, digit counts, separator
// positions and the printed width; local booleans remember which elements have been seen, so that
// clashing ones are refused. The entry point clears the record before compiling, marks it valid on
// success, and otherwise leaves an invalid record with a fixed width. Callers that ignore the
// return code can still rely on that width.
char lower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool keyword(const char *m, uint32_t n, const char *word) noexcept {
    if (std::strlen(word) != n) return false;
    for (uint32_t i = 0; i < n; ++i)
        if (lower(m[i]) != word[i]) return false;
    return true;
}

// What may follow a trailing currency element: nothing, "S", "PR" or "MI".
bool only_trailing_sign(const char *m, uint32_t n) noexcept {
    if (n == 0) return true;
    if (n == 1) return lower(m[0]) == 's';
    if (n == 2) {
        const char a = lower(m[0]), b = lower(m[1]);
        return (a == 'p' && b == 'r') || (a == 'm' && b == 'i');
    }
    return false;
}

// Compiles a model into f (cleared by the caller); false when it breaks a rule.
bool compile(const char *m, uint32_t n, NumFormat &f) noexcept {
    f.flags = NF_PAD;
    if (keyword(m, n, "date") || keyword(m, n, "edate")) {
        f.flags |= NF_DATE | (n == 5 ? NF_EDATE : 0u);
        f.width = 8;
        return true;
    }
    // The width starts at 1 for the sign position: "999" gives 4, room for a minus or a blank and
    // three digits. "MI" and "S" use this same position and so add nothing.
    int width = 1, int_digits = 0, frac_digits = 0, groups = 0;
    int first_int_zero = -1, last_frac_zero = 0;
    int elements = 0;        // elements other than "FM", this one included
    bool only_prefix = true; // nothing but "FM", "S" and "B" before this element
    bool point = false, comma = false, local_group = false, fill = false, v = false;
    bool sign = false, dollar = false, blank = false, currency = false, eeee = false;
    for (uint32_t i = 0; i < n; ++i) {
        const char c = lower(m[i]);
        const char next = i + 1 < n ? lower(m[i + 1]) : '\0';
        const bool prefix_before = only_prefix;
        if (c != 'f') ++elements;
        if (c != 'f' && c != 's' && c != 'b') only_prefix = false;
        switch (c) {
        case '9':
        case '0':
            if (eeee) return false;
            if (point) {
                ++frac_digits;
                if (c == '0') last_frac_zero = frac_digits;
            } else {
                if (c == '0' && first_int_zero < 0) first_int_zero = int_digits;
                ++int_digits;
            }
            ++width;
            break;
        case ',':
        case 'g':
            // A separator before the first digit would be stored as position 0, which ends the
            // list for the printer; with at most 39 separators the ending zero goes no further
            // than index 39.
            if (point || int_digits == 0 || eeee || groups >= 39) return false;
            if (c == ',' ? local_group : comma) return false;
            (c == ',' ? comma : local_group) = true;
            // Each entry is the number of integer digits to its left, so "9,999,999" stores 1 and
            // 4.
            f.groups[groups++] =
                static_cast<uint8_t>(int_digits | (c == 'g' ? NF_GROUP_LOCAL : 0u));
            ++width;
            break;
        case '.':
        case 'd':
            if (point || eeee || (c == '.' ? local_group : comma)) return false;
            point = true;
            if (c == '.') f.flags |= NF_PERIOD;
            ++width;
            break;
        case 'v':
            if (point || eeee) return false;
            point = v = true;
            f.flags |= NF_NO_POINT;
            break;
        case '$':
            if (dollar || currency || eeee) return false;
            dollar = true;
            f.flags |= NF_DOLLAR;
            ++width;
            break;
        case 'b':
            if (blank || eeee) return false;
            blank = true;
            f.flags |= NF_BLANK;
            break;
        case 'm':
        case 'p':
            if (next != (c == 'm' ? 'i' : 'r') || i + 2 != n || sign) return false;
            f.flags |= c == 'm' ? NF_MI : NF_PR;
            // "PR" needs a second position, as the closing bracket comes on top of the opening
            // one.
            if (c == 'p') ++width;
            ++i;
            break;
        case 's':
            if (sign || (f.flags & (NF_MI | NF_PR))) return false;
            sign = true;
            // "FM" is not counted, so the sign of "FMS99" is still a leading one.
            if (elements == 1)
                f.flags |= NF_SIGN_LEAD;
            else if (i + 1 == n)
                f.flags |= NF_SIGN_TRAIL;
            else
                return false;
            break;
        case 'c':
        case 'l':
            if (currency || dollar || eeee) return false;
            currency = true;
            if (c == 'c') f.flags |= NF_ISO_CUR;
            width += c == 'c' ? 3 : 10;
            if (prefix_before) {
                f.flags |= NF_CUR_LEAD;
            } else if (only_trailing_sign(m + i + 1, n - i - 1)) {
                f.flags |= NF_CUR_TRAIL;
            } else {
                // In place of the decimal character: the decimal position.
                if (point) return false;
                point = true;
                f.flags |= NF_CUR_DEC;
            }
            break;
        case 'e':
            if (eeee || dollar || currency || blank || i + 4 > n) return false;
            for (uint32_t k = 1; k < 4; ++k)
                if (m[i + k] != m[i]) return false;
            eeee = true;
            f.flags |= NF_EEEE;
            // One place for the E, one for the exponent's sign and three for its digits.
            width += 5;
            i += 3;
            break;
        case 'f':
            // "FM" must open the model or follow a leading "S".
            if (next != 'm' || fill || elements > 1 || (elements == 1 && !sign)) return false;
            fill = true;
            f.flags &= ~NF_PAD;
            ++i;
            break;
        case 'r':
            // Roman numerals: "R" or "r" and one more character, ending the model.
            if (elements != 1 || i + 2 != n) return false;
            f.flags |= NF_ROMAN | (m[i] == 'r' ? NF_ROMAN_LOWER : 0u);
            f.width = 15;
            return true;
        default:
            return false;
        }
        if (width > LNM_FORMAT_MAX_WIDTH) return false;
    }
    if (eeee && int_digits == 0) return false;
    // Zeros are forced from the first 0 to the decimal position: "9099" has its 0 after one digit,
    // so at least 4 - 1 = 3 digits are printed.
    const int min_int = first_int_zero < 0 ? 0 : int_digits - first_int_zero;
    if (eeee) int_digits = 1;
    f.int_digits = static_cast<uint8_t>(int_digits);
    f.min_int_digits = static_cast<uint8_t>(eeee && min_int > 1 ? 1 : min_int);
    if (!point) {
        f.flags |= NF_NO_POINT;
        frac_digits = 0;
    }
    f.frac_digits = static_cast<uint8_t>(frac_digits);
    // After "V" the trailing zeros carry the value's size, as no point is printed: 1.2 under
    // "FM9V99" must give 120, not 12. Without "V", "FM" keeps zeros only as far as the last 0 of
    // the model.
    f.min_frac_digits = static_cast<uint8_t>(fill && !v ? last_frac_zero : frac_digits);
    f.groups[groups] = 0;
    f.width = static_cast<uint8_t>(width);
    return true;
}

} // namespace
} // namespace vel::num

using namespace vel::num;

// Compiles a number format model.
extern "C" int32_t lnmpfl(const char *model, uint32_t length, NumFormat *fmt,
                          const struct LangId *lang) noexcept {
    if (!fmt) return 1;
    std::memset(fmt, 0, sizeof *fmt);
    if (model && length > 0 && compile(model, length, *fmt)) {
        fmt->flags |= NF_VALID;
        return 0;
    }
    // A failed compile may have set part of the record, so it is wiped again; with NF_VALID unset
    // the printer fills the width with '#'.
    std::memset(fmt, 0, sizeof *fmt);
    fmt->width = invalid_width;
    return 1;
}

// The width of a zero-terminated model.
extern "C" uint32_t lnmgfs(const char *model, const struct LangId *lang) noexcept {
    NumFormat f;
    (void)lnmpfl(model, model ? static_cast<uint32_t>(std::strlen(model)) : 0, &f, lang);
    return f.width;
}
