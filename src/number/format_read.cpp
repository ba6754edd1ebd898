// The reader of text printed with a number format model: lnmfcn.
#include <cctype>
#include <cstring>

#include "number/format.hpp"

namespace vel::num {
namespace {

bool is_space(char c) noexcept {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool is_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}

struct Text {
    const char *s;
    uint32_t n;
    uint32_t i = 0;
    bool at_end() const noexcept { return i >= n; }
    char peek() const noexcept { return i < n ? s[i] : '\0'; }
    bool take(char c) noexcept {
        if (i < n && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool take(const char *t, uint32_t k) noexcept {
        if (k == 0 || n - i < k || std::memcmp(s + i, t, k) != 0) return false;
        i += k;
        return true;
    }
};

// A separator met among the integer digits: the digits before it and its kind.
struct Separator {
    int digits_before;
    bool local;
};

// True when the model has a separator of the given kind.
bool has_group(const NumFormat &f, bool local) noexcept {
    for (int k = 0; f.groups[k]; ++k)
        if (((f.groups[k] & NF_GROUP_LOCAL) != 0) == local) return true;
    return false;
}

// Every separator of the model that falls within the integer digits present
// is matched by one met at the same distance from the decimal position.
bool separators_match(const NumFormat &f, const Separator *met, int nmet, int int_count) noexcept {
    for (int k = 0; f.groups[k]; ++k) {
        const int distance = f.int_digits - (f.groups[k] & 0x7F);
        if (distance < 0 || distance >= int_count) continue; // beyond the digits present
        const bool local = (f.groups[k] & NF_GROUP_LOCAL) != 0;
        bool found = false;
        for (int j = 0; j < nmet && !found; ++j)
            found = int_count - met[j].digits_before == distance && met[j].local == local;
        if (!found) return false;
    }
    return true;
}

constexpr int max_digit_run = 2 * LNM_FORMAT_MAX_WIDTH;

// Reads t; false on any failed check. The value goes to out by the result convention.
bool read(Text &t, const NumFormat &f, const LangId &lang, uint8_t *out,
          uint32_t *outlen) noexcept {
    if (!(f.flags & NF_VALID) || (f.flags & (NF_DATE | NF_ROMAN))) return false;
    const bool pad = (f.flags & NF_PAD) != 0;
    ModelLocale loc;
    load_model_locale(lang, f.flags, loc);
    // A zero printed with "B".
    if (f.flags & NF_BLANK) {
        bool blanks = t.n == (pad ? f.width : 0u);
        for (uint32_t k = 0; k < t.n && blanks; ++k) blanks = t.s[k] == ' ';
        if (blanks) {
            t.i = t.n;
            put(out, outlen, Num().b, 1);
            return true;
        }
    }
    // The padding a currency text shorter than its field left at the start.
    if (pad && (f.flags & (NF_CUR_LEAD | NF_CUR_TRAIL | NF_CUR_DEC))) {
        const uint32_t field = f.flags & NF_ISO_CUR ? iso_currency_field : local_currency_field;
        for (uint32_t k = loc.currency_length; k < field && t.take(' '); ++k) {
        }
    }
    while (!t.at_end() && is_space(t.peek())) ++t.i;
    // Leading sign and symbol.
    bool neg = false, angle = false;
    if (f.flags & NF_SIGN_LEAD) {
        if (t.take('-'))
            neg = true;
        else if (!t.take('+'))
            return false;
    } else if (f.flags & NF_PR) {
        neg = angle = t.take('<');
    } else if (!(f.flags & (NF_MI | NF_SIGN_TRAIL))) {
        neg = t.take('-');
    }
    if (f.flags & NF_DOLLAR) {
        if (!t.take('$')) return false;
    } else if (f.flags & NF_CUR_LEAD) {
        if (!t.take(loc.currency, loc.currency_length)) return false;
    }
    // Digits, separators and the decimal position.
    const bool v = (f.flags & NF_NO_POINT) && f.frac_digits > 0;
    const bool comma_groups = has_group(f, false), local_groups = has_group(f, true);
    char digits[max_digit_run + 2];
    int int_count = 0, frac_count = 0, nmet = 0;
    Separator met[40];
    bool point = false;
    const int int_room = f.int_digits + (v ? f.frac_digits : 0);
    for (;;) {
        const char c = t.peek();
        if (t.at_end()) break;
        if (is_digit(c)) {
            if (point) {
                if (frac_count >= f.frac_digits) return false;
                digits[int_count + frac_count++] = c;
            } else {
                if (int_count >= int_room) return false;
                digits[int_count++] = c;
            }
            ++t.i;
            continue;
        }
        if (point) break;
        if (!(f.flags & NF_NO_POINT)) {
            const bool at_point = f.flags & NF_PERIOD    ? t.take('.')
                                  : f.flags & NF_CUR_DEC ? t.take(loc.currency, loc.currency_length)
                                                         : t.take(loc.decimal);
            if (at_point) {
                point = true;
                continue;
            }
        }
        const bool comma = comma_groups && c == ',';
        const bool local = local_groups && c == loc.group;
        if ((comma || local) && nmet < 39) {
            met[nmet++] = Separator{int_count, !comma};
            ++t.i;
            continue;
        }
        break;
    }
    if (v) {
        // The last frac_digits digits are the fraction.
        if (int_count > 0 && int_count < f.frac_digits) return false;
        frac_count = int_count > 0 ? f.frac_digits : 0;
        int_count -= frac_count;
        for (int k = 0; k < nmet; ++k)
            if (met[k].digits_before > int_count) return false;
    }
    if (int_count < f.min_int_digits || int_count > f.int_digits) return false;
    if (!separators_match(f, met, nmet, int_count)) return false;
    // The exponent.
    char exponent[8];
    int exponent_n = 0;
    if ((f.flags & NF_EEEE) && int_count + frac_count > 0 && (t.take('E') || t.take('e'))) {
        exponent[exponent_n++] = 'E';
        if (t.peek() == '+' || t.peek() == '-') exponent[exponent_n++] = t.s[t.i++];
        if (!is_digit(t.peek())) return false;
        while (t.peek() == '0') ++t.i;
        int significant = 0;
        while (is_digit(t.peek())) {
            if (significant < 4) exponent[exponent_n++] = t.peek();
            ++significant;
            ++t.i;
        }
        if (significant == 0) exponent[exponent_n++] = '0';
        if (significant > 4) exponent[exponent_n - 1] = '9'; // beyond any exponent
    }
    // Trailing symbol and sign.
    if ((f.flags & NF_CUR_TRAIL) && !t.take(loc.currency, loc.currency_length)) return false;
    if (f.flags & NF_SIGN_TRAIL) {
        if (t.take('-'))
            neg = true;
        else if (!t.take('+'))
            return false;
    } else if (f.flags & NF_MI) {
        if (!t.at_end()) neg = t.s[t.i++] == '-';
    } else if (f.flags & NF_PR) {
        if (angle ? !t.take('>') : false) return false;
        if (!angle) (void)t.take(' ');
    }
    if (!t.at_end()) return false;
    if (frac_count > f.frac_digits || (!pad && frac_count < f.min_frac_digits)) return false;
    // The canonical literal for lnmcpn: sign, digits, a period, exponent.
    char literal[max_digit_run + 16];
    int k = 0;
    if (neg) literal[k++] = '-';
    std::memcpy(literal + k, digits, static_cast<size_t>(int_count));
    k += int_count;
    if (frac_count) {
        literal[k++] = '.';
        std::memcpy(literal + k, digits + int_count, static_cast<size_t>(frac_count));
        k += frac_count;
    }
    if (int_count + frac_count == 0) {
        put(out, outlen, Num().b, 1);
        return true;
    }
    std::memcpy(literal + k, exponent, static_cast<size_t>(exponent_n));
    k += exponent_n;
    uint32_t consumed = 0;
    lnmcpn(literal, static_cast<uint32_t>(k), out, outlen, 0, 0, 0, 0, &consumed, nullptr);
    return consumed == static_cast<uint32_t>(k);
}

} // namespace
} // namespace vel::num

using namespace vel::num;

// Reads text printed with a number format model.
extern "C" uint32_t lnmfcn(const char *text, uint32_t length, const NumFormat *fmt, uint8_t *out,
                           uint32_t *outlen, const struct LangId *lang) noexcept {
    Text t{text ? text : "", text ? length : 0};
    if (fmt && lang && out && read(t, *fmt, *lang, out, outlen)) return t.n;
    if (out) set_result_length(out, outlen, 0);
    return 0;
}
