// The number format printer: lnmnft and lnmnfn.
#include <cstring>

#include "number/format.hpp"

namespace vel::num {

// Prints a number as text under a compiled format model. The entry points supply a compiled model
// and a language handle, then hand over to a dispatcher that sends date and roman models to their
// own printers and the rest to print_number. There the value is rounded first, split into decimal
// digits and an exponent, and laid out from left to right in a bounded local field; the finished
// text is then copied out, moved right when padding is on. The output gets no terminating zero, so
// callers need the returned length.
void load_model_locale(const LangId &lang, uint32_t flags, ModelLocale &out) noexcept {
    if (lang.numeric_converted[0]) out.decimal = static_cast<char>(lang.numeric_converted[0]);
    if (lang.numeric_converted[1]) out.group = static_cast<char>(lang.numeric_converted[1]);
    if (!(flags & (NF_CUR_LEAD | NF_CUR_TRAIL | NF_CUR_DEC))) return;
    const bool iso = (flags & NF_ISO_CUR) != 0;
    const uint32_t field = iso ? iso_currency_field : local_currency_field;
    char item[64];
    (void)lihlinfo(&lang, iso ? 46 : 58, item, sizeof item);
    uint32_t n = static_cast<uint32_t>(std::strlen(item));
    if (n > field) n = field;
    std::memcpy(out.currency, item, n);
    out.currency[n] = 0;
    out.currency_length = n;
}

// Each base-100 digit yields two decimal ones, except that a first digit below 10 yields one.
// 123.45 is held as 1, 23, 45 with exponent 1, giving "12345" and a decimal exponent of 2.
void decimal_digits(const Dec &x, DecimalDigits &r) noexcept {
    r.n = 0;
    for (int i = 0; i < x.n && i < max_digits; ++i) {
        if (i > 0 || x.d[i] >= 10) r.s[r.n++] = static_cast<char>('0' + x.d[i] / 10);
        r.s[r.n++] = static_cast<char>('0' + x.d[i] % 10);
    }
    while (r.n > 0 && r.s[r.n - 1] == '0') --r.n;
    r.exponent = 2 * x.e + (x.d[0] >= 10 ? 1 : 0);
}

namespace {

// Bytes written into a field of fixed capacity; what does not fit is dropped.
struct Field {
    char *b;
    uint32_t cap;
    uint32_t n = 0;
    void put(char c) noexcept {
        if (n < cap) b[n++] = c;
    }
    void put(const char *s, uint32_t k) noexcept {
        for (uint32_t i = 0; i < k; ++i) put(s[i]);
    }
    void repeat(char c, int k) noexcept {
        for (int i = 0; i < k; ++i) put(c);
    }
};

uint32_t fill_with(char *out, uint32_t width, char c) noexcept {
    std::memset(out, c, width);
    return width;
}

// Justification: in padding mode the text is moved right within the width.
uint32_t finish(const char *text, uint32_t n, uint32_t width, bool pad, char *out) noexcept {
    if (!pad) {
        std::memcpy(out, text, n);
        return n;
    }
    std::memset(out, ' ', width - n);
    std::memcpy(out + (width - n), text, n);
    return width;
}

uint32_t print_number(const uint8_t *num, int32_t len, const NumFormat &f, char *out,
                      const LangId &lang) noexcept {
    const uint32_t width = f.width;
    const bool pad = (f.flags & NF_PAD) != 0;
    const bool eeee = (f.flags & NF_EEEE) != 0;
    // Rounding to the model's digits.
    Num r;
    {
        Operand op(num, len);
        if (eeee) {
            round_digits(op.p, op.n, f.int_digits + f.frac_digits, r);
        } else {
            int32_t overflow = 0;
            lnmsca(op.p, static_cast<int32_t>(op.n), r.b, &r.n, f.int_digits, f.frac_digits,
                   &overflow);
            if (overflow) return fill_with(out, width, '#');
        }
    }
    Dec x;
    // Digits and exponent come from the rounded value, so that a carry such as 9.96 to 10.0 moves
    // the decimal position.
    decode(r.b, r.n, x);
    if (x.inf) return fill_with(out, width, '#');
    // The test follows rounding, so 0.004 under "B99.99" also prints as blanks.
    if (x.zero() && (f.flags & NF_BLANK)) return pad ? fill_with(out, width, ' ') : 0;

    ModelLocale loc;
    load_model_locale(lang, f.flags, loc);
    DecimalDigits g;
    int I = 0, exponent = 0;
    if (!x.zero()) {
        decimal_digits(x, g);
        I = g.exponent + 1;
        exponent = g.exponent;
    }
    const char *fraction = g.s; // significant digits after the decimal position
    int fraction_n = 0, fraction_zeros = 0;
    if (eeee) {
        I = 1;
        if (!x.zero()) {
            fraction = g.s + 1;
            fraction_n = g.n - 1;
        }
    } else if (!x.zero()) {
        const int taken = I > 0 ? I : 0;
        fraction = g.s + (taken < g.n ? taken : g.n);
        fraction_n = g.n > taken ? g.n - taken : 0;
        fraction_zeros = I < 0 ? -I : 0;
    }
    const int abs_exponent = exponent < 0 ? -exponent : exponent;

    char text[LNM_FORMAT_MAX_WIDTH + 8];
    Field o{text, width};
    // The width reserves three exponent digits; a blank here makes up for the third when it is not
    // printed.
    if (eeee && abs_exponent < 100 && pad) o.put(' ');
    // Leading part.
    const int printed_int = I > f.min_int_digits ? I : f.min_int_digits;
    // Unused integer positions become blanks ahead of the sign, which keeps the sign next to the
    // number: -12 under "9999" starts with two blanks.
    const int empty = f.int_digits > printed_int ? f.int_digits - printed_int : 0;
    if (pad) o.repeat(' ', empty);
    if (!(f.flags & (NF_MI | NF_SIGN_TRAIL))) {
        if (x.neg)
            o.put(f.flags & NF_PR ? '<' : '-');
        else if (f.flags & NF_SIGN_LEAD)
            o.put('+');
        else if (pad)
            o.put(' ');
    }
    if (f.flags & NF_DOLLAR)
        o.put('$');
    else if (f.flags & NF_CUR_LEAD)
        o.put(loc.currency, loc.currency_length);
    // Integer digits, with the separators that fall after printed positions.
    int position = empty, group = 0;
    while (f.groups[group] && (f.groups[group] & 0x7F) <= position) ++group;
    // Separators within the blank positions are skipped, the others follow their digit. Under
    // "9,999,999" (positions 1 and 4), 12345 leaves two positions empty, so only the comma at 4 is
    // printed: 12,345.
    auto digit = [&](char c) {
        o.put(c);
        ++position;
        while (f.groups[group] && (f.groups[group] & 0x7F) == position) {
            o.put(f.groups[group] & NF_GROUP_LOCAL ? loc.group : ',');
            ++group;
        }
    };
    const int taken = I > 0 ? I : 0;
    for (int k = taken; k < f.min_int_digits; ++k) digit('0');
    // Trailing zeros were stripped from the digits, so integer places past the last stored one
    // print as 0; for zero itself g.s holds nothing to read.
    for (int k = 0; k < taken; ++k) digit(k < g.n && !x.zero() ? g.s[k] : '0');
    // Decimal position and fraction.
    if (!(f.flags & NF_NO_POINT)) {
        if (f.flags & NF_PERIOD)
            o.put('.');
        else if (f.flags & NF_CUR_DEC)
            o.put(loc.currency, loc.currency_length);
        else
            o.put(loc.decimal);
    }
    o.repeat('0', fraction_zeros);
    o.put(fraction, static_cast<uint32_t>(fraction_n));
    o.repeat('0', f.min_frac_digits - fraction_zeros - fraction_n);
    // Trailing part.
    if (eeee) {
        o.put('E');
        o.put(exponent < 0 ? '-' : '+');
        int e = abs_exponent;
        // The hundreds digit can only be 1, as base-100 exponents lie between -65 and 62 and the
        // decimal one is about twice that.
        if (e >= 100) {
            o.put('1');
            e -= 100;
        }
        o.put(static_cast<char>('0' + e / 10));
        o.put(static_cast<char>('0' + e % 10));
    }
    if (f.flags & NF_CUR_TRAIL) o.put(loc.currency, loc.currency_length);
    if (!x.neg) {
        if (f.flags & NF_SIGN_TRAIL)
            o.put('+');
        else if ((f.flags & (NF_MI | NF_PR)) && pad)
            o.put(' ');
    } else if (f.flags & NF_PR) {
        o.put('>');
    } else if (f.flags & (NF_MI | NF_SIGN_TRAIL)) {
        o.put('-');
    }
    return finish(text, o.n, width, pad, out);
}

} // namespace

uint32_t print_with_model(const uint8_t *num, int32_t len, const NumFormat &f, char *out,
                          const LangId &lang) noexcept {
    // An invalid model still fills its stated width, so out must have room for it.
    if (!(f.flags & NF_VALID) || f.width > LNM_FORMAT_MAX_WIDTH)
        return fill_with(out, f.width, '#');
    if (f.flags & NF_DATE) return print_date_model(num, len, f, out, lang);
    if (f.flags & NF_ROMAN) return print_roman_model(num, len, f, out, lang);
    return print_number(num, len, f, out, lang);
}

} // namespace vel::num

using namespace vel::num;

// Prints a number with a compiled format model.
extern "C" uint32_t lnmnft(const uint8_t *num, int32_t len, const NumFormat *fmt, char *out,
                           const struct LangId *lang) noexcept {
    if (!fmt || !out) return 0;
    if (lang) return print_with_model(num, len, *fmt, out, *lang);
    LangId def;
    std::memset(&def, 0, sizeof def);
    (void)lihlntoid("", 0, &def);
    return print_with_model(num, len, *fmt, out, def);
}

// Compiles a zero-terminated model and prints a number with it.
extern "C" uint32_t lnmnfn(const uint8_t *num, int32_t len, const char *model, char *out,
                           const struct LangId *lang) noexcept {
    // The compile result can be ignored: a failed model comes back without NF_VALID and prints as
    // ten '#' characters.
    NumFormat f;
    (void)lnmpfl(model, model ? static_cast<uint32_t>(std::strlen(model)) : 0, &f, lang);
    return lnmnft(num, len, &f, out, lang);
}
