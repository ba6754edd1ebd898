// The formatted printer: lsfini, lsfsli, lsfcln, lsfp, lsfpv, lsfpd.
#include <cstdlib>
#include <cstring>

#include "format/args.hpp"
#include "format/print.hpp"
#include "number/format.hpp"
#include "number/internal.hpp"
#include "platform/platform.hpp"
#include "velmnt23/chars.h"
#include "velmnt23/number.h"
#include "velmnt23/strings.h"
#include "velmnt23/util.h"

namespace vel::fmt {
namespace {

// The output: a cursor over the caller's buffer of size bytes. In a
// shift-based charset the bytes written plus a closing shift-in, when the
// cursor is shifted, always fit. Once something does not fit, nothing more is
// written, so the output is always a prefix of the full text.
struct Sink {
    CharCursor c;
    uint8_t *base;
    uint32_t size;
    bool full = false;
    uint32_t used() const noexcept { return static_cast<uint32_t>(c.pos - base); }
    void byte(char b) noexcept {
        const uint32_t need = !c.single && c.shifted ? 2u : 1u; // a shift-in first
        if (full || size - used() < need) {
            full = true;
            return;
        }
        if (c.single)
            *c.pos++ = static_cast<uint8_t>(b);
        else
            (void)limpuc(&c, static_cast<uint8_t>(b));
    }
    void bytes(const char *s, uint32_t n) noexcept {
        for (uint32_t i = 0; i < n; ++i) byte(s[i]);
    }
    void repeat(char b, int32_t k) noexcept {
        for (int32_t i = 0; i < k; ++i) byte(b);
    }
    // Whole characters of a text in the handle's charset, up to a zero byte
    // (which the caller may have looked for already: no_zero).
    void text(const char *s, uint32_t n, bool no_zero = false) noexcept {
        if (full || n == 0) return;
        if (!no_zero) {
            const void *zero = std::memchr(s, 0, n);
            if (zero) n = static_cast<uint32_t>(static_cast<const char *>(zero) - s);
        }
        if (c.single) {
            const uint32_t k = n < size - used() ? n : size - used();
            std::memcpy(c.pos, s, k);
            c.pos += k;
            full = k < n;
            return;
        }
        // One byte stays free for the shift-in that may close the text.
        const uint32_t room =
            size - used() > (c.stateful ? 1u : 0u) ? size - used() - (c.stateful ? 1u : 0u) : 0u;
        NlsStatus st;
        std::memset(&st, 0, sizeof st);
        if (room) (void)liicps(&c, room, s, n, &st);
        full = st.count < n;
    }
};

struct Directive {
    bool left = false, plus = false, blank = false, alt = false, zero = false;
    int32_t width = -1, precision = -1; // -1: not given
    bool upper = false;
    char letter = 0;
};

constexpr int32_t max_field = 254;

bool is_signed_type(uint32_t t) noexcept {
    return t == 1 || t == 6 || t == 7 || t == 8 || t == 13;
}
bool is_integer_type(uint32_t t) noexcept {
    return t == 1 || (t >= 3 && t <= 15);
}
bool is_double_type(uint32_t t) noexcept {
    return t == 2 || t == 16 || t == 17 || t == 19 || t == 20;
}

// The value of an integer item as the printer shows it: signed types
// sign-extended, unsigned ones as 32-bit unsigned values (codes 9 and 10
// sign-extend first).
int64_t integer_of(const LsfArg &a) noexcept {
    const int32_t v = integer_value(a);
    if (is_signed_type(a.type)) return v;
    return static_cast<int64_t>(static_cast<uint32_t>(v));
}

// The decimal digits of a 32-bit magnitude, two at a time (the digits lmf42b
// writes in base 10).
uint32_t decimal_digits(uint32_t v, char *out) noexcept {
    static const char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char tmp[12];
    int k = 12;
    while (v >= 100) {
        const uint32_t r = v % 100;
        v /= 100;
        tmp[--k] = pairs[2 * r + 1];
        tmp[--k] = pairs[2 * r];
    }
    if (v >= 10) {
        tmp[--k] = pairs[2 * v + 1];
        tmp[--k] = pairs[2 * v];
    } else {
        tmp[--k] = static_cast<char>('0' + v);
    }
    std::memcpy(out, tmp + k, static_cast<size_t>(12 - k));
    return static_cast<uint32_t>(12 - k);
}

void put_integer(Sink &out, int64_t value, int base, const Directive &d, bool with_sign) noexcept {
    const bool neg = value < 0;
    const uint64_t magnitude = neg ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    char digits[LMF42B_MAX_LENGTH];
    const uint32_t m32 = static_cast<uint32_t>(magnitude);
    uint32_t nd =
        base == 10 ? decimal_digits(m32, digits) : lmf42b(digits, static_cast<int32_t>(m32), base);
    if (d.upper)
        for (uint32_t i = 0; i < nd; ++i)
            if (digits[i] >= 'a' && digits[i] <= 'z') digits[i] = static_cast<char>(digits[i] - 32);
    char sign = 0;
    if (neg)
        sign = '-';
    else if (with_sign && d.plus)
        sign = '+';
    else if (with_sign && d.blank)
        sign = ' ';
    const char *prefix = "";
    if (d.alt && base == 8) prefix = "0";
    if (d.alt && base == 16) prefix = d.upper ? "0X" : "0x";
    const int32_t np = static_cast<int32_t>(std::strlen(prefix));
    const int32_t zeros =
        d.precision > static_cast<int32_t>(nd) ? d.precision - static_cast<int32_t>(nd) : 0;
    const int32_t total = (sign ? 1 : 0) + np + zeros + static_cast<int32_t>(nd);
    const int32_t pad = d.width > total ? d.width - total : 0;
    if (!d.left && !d.zero) out.repeat(' ', pad);
    if (sign) out.byte(sign);
    out.bytes(prefix, static_cast<uint32_t>(np));
    if (d.zero) out.repeat('0', pad);
    out.repeat('0', zeros);
    out.bytes(digits, nd);
    if (d.left && !d.zero) out.repeat(' ', pad);
}

// The bytes of the first characters of text that fill at most columns display
// columns, and the columns they fill. no_zero: the text holds no zero byte.
uint32_t cut_to_columns(const char *text, uint32_t bytes, uint32_t columns, const LangId &lang,
                        uint32_t &filled, bool no_zero) noexcept {
    if (lang.flags & LIH_SINGLE_BYTE) {
        // One column a character, up to a zero byte.
        const void *zero = no_zero ? nullptr : std::memchr(text, 0, bytes);
        if (zero) bytes = static_cast<uint32_t>(static_cast<const char *>(zero) - text);
        filled = bytes < columns ? bytes : columns;
        return filled;
    }
    NlsStatus st;
    std::memset(&st, 0, sizeof st);
    CharCursor in;
    (void)limcpen(text, bytes, &in, &lang);
    const uint8_t *start = reinterpret_cast<const uint8_t *>(text);
    uint32_t cut = 0;
    filled = 0;
    while (static_cast<uint32_t>(in.pos - start) < bytes) {
        limadv(&in);
        const uint32_t b = static_cast<uint32_t>(in.pos - start);
        if (b > bytes) break;
        const uint32_t cols = lindisp(text, b, &lang, &st);
        if (cols > columns) break;
        cut = b;
        filled = cols;
    }
    return cut;
}

// The bytes of the first characters of text (bytes long) up to a zero byte.
uint32_t characters_bytes(const char *text, uint32_t bytes, uint32_t characters,
                          const LangId &lang) noexcept {
    const void *zero = std::memchr(text, 0, bytes);
    if (zero) bytes = static_cast<uint32_t>(static_cast<const char *>(zero) - text);
    if (lang.flags & LIH_SINGLE_BYTE) return characters < bytes ? characters : bytes;
    CharCursor in;
    (void)limcpen(text, bytes, &in, &lang);
    const uint8_t *start = reinterpret_cast<const uint8_t *>(text);
    uint32_t cut = 0;
    for (uint32_t k = 0; k < characters && static_cast<uint32_t>(in.pos - start) < bytes; ++k) {
        limadv(&in);
        const uint32_t b = static_cast<uint32_t>(in.pos - start);
        if (b > bytes) break;
        cut = b;
    }
    return cut;
}

// no_zero: the text is known to hold no zero byte (a string measured with strlen).
void put_text(Sink &out, const char *text, uint32_t bytes, const Directive &d, const LangId &lang,
              bool no_zero = false) noexcept {
    uint32_t columns = 0;
    if (d.precision >= 0 || (lang.flags & LIH_SINGLE_BYTE)) {
        const uint32_t limit = d.precision >= 0 ? static_cast<uint32_t>(d.precision) : bytes;
        bytes = cut_to_columns(text, bytes, limit, lang, columns, no_zero);
    } else {
        NlsStatus st;
        std::memset(&st, 0, sizeof st);
        columns = lindisp(text, bytes, &lang, &st);
    }
    const int32_t pad =
        d.width > static_cast<int32_t>(columns) ? d.width - static_cast<int32_t>(columns) : 0;
    if (!d.left) out.repeat(' ', pad);
    // Cut to columns, a single-byte text already ends before any zero byte.
    out.text(text, bytes, no_zero || (lang.flags & LIH_SINGLE_BYTE) != 0);
    if (d.left) out.repeat(' ', pad);
}

void put_character(Sink &out, char ch, const Directive &d, const LangId &lang) noexcept {
    char c[2] = {ch, 0};
    if (d.upper) {
        NlsStatus st;
        std::memset(&st, 0, sizeof st);
        char u[8] = {};
        if (lincpu(u, sizeof u, c, 1, &lang, &st) >= 1 && u[0]) c[0] = u[0];
    }
    put_text(out, c, 1, d, lang);
}

// False turns off the shortcuts below, leaving only the general steps (for tests that
// compare the two).
thread_local bool fast_paths = true;

// The text the fill-mode model of put_number prints for a finite value with P
// fraction digits, written straight from the value's digits: rounded half away
// from zero at P places, a "-" for a negative value that stays nonzero, the
// integer positions (at least one digit, all of them with the "0" flag and a
// width), the handle's decimal character and P digits. False when the model
// would be narrowed by its width limit (the general steps then print).
bool put_fixed(Sink &out, const vel::num::Dec &x, int32_t P, int sign_position, const Directive &d,
               const LangId &lang) noexcept {
    using namespace vel::num;
    if (P > LNM_FORMAT_MAX_WIDTH - 3) return false;
    // The decimal digits s[0..n) of the value, the first at 10^(I-1).
    char s[2 * decode_capacity + 2];
    int n = 0, I = 0;
    if (!x.zero()) {
        for (int i = 0; i < x.n; ++i) {
            if (i > 0 || x.d[i] >= 10) s[n++] = static_cast<char>('0' + x.d[i] / 10);
            s[n++] = static_cast<char>('0' + x.d[i] % 10);
        }
        while (n > 0 && s[n - 1] == '0') --n;
        I = 2 * x.e + (x.d[0] >= 10 ? 1 : 0) + 1;
    }
    // Rounding at P places keeps the first I + P digits.
    const int keep = I + P;
    if (n > 0 && keep < n) {
        const bool up = keep >= 0 && s[keep] >= '5';
        n = keep > 0 ? keep : 0;
        if (up) {
            int k = n - 1;
            while (k >= 0 && s[k] == '9') s[k--] = '0';
            if (k >= 0) {
                ++s[k];
            } else { // all nines, or no digit kept: one unit more at the front
                std::memmove(s + 1, s, static_cast<size_t>(n));
                s[0] = '1';
                ++n;
                ++I;
            }
        }
        while (n > 0 && s[n - 1] == '0') --n;
    }
    const bool nonzero = n > 0;
    int ints = nonzero && I > 1 ? I : 1;
    const int fraction = P ? 1 + P : 0;
    const int field = sign_position + ints + fraction;
    if (d.width > field) ints += d.width - field;
    if (ints > LNM_FORMAT_MAX_WIDTH - 1 - fraction) return false;
    const int min_int = d.zero && d.width >= 0 ? ints : 1;

    char text[LNM_FORMAT_MAX_WIDTH + 4];
    uint32_t t = 0;
    if (nonzero && x.neg) text[t++] = '-';
    const int taken = nonzero && I > 0 ? I : 0;
    for (int k = taken; k < min_int; ++k) text[t++] = '0';
    for (int k = 0; k < taken; ++k) text[t++] = k < n ? s[k] : '0';
    if (P) {
        ModelLocale loc;
        load_model_locale(lang, 0, loc);
        char decimal = loc.decimal;
        if (!d.upper && decimal >= 'A' && decimal <= 'Z') decimal = static_cast<char>(decimal + 32);
        text[t++] = decimal;
        for (int k = 0; k < P; ++k) {
            const int at = I + k;
            text[t++] = nonzero && at >= 0 && at < n ? s[at] : '0';
        }
    }
    const char sign = x.neg && !x.zero() ? 0 : d.plus ? '+' : d.blank ? ' ' : 0;
    const int32_t total = static_cast<int32_t>(t) + (sign ? 1 : 0);
    const int32_t pad = d.width > total ? d.width - total : 0;
    if (!d.left) out.repeat(' ', pad);
    if (sign) out.byte(sign);
    out.bytes(text, t);
    if (d.left) out.repeat(' ', pad);
    return true;
}

// A number printed through a format model built for the directive.
void put_number(Sink &out, const uint8_t *num, uint32_t len, const Directive &d,
                const LangId &lang) noexcept {
    using namespace vel::num;
    Dec x;
    decode(num, len, x);
    const bool neg = x.neg && !x.zero();
    int32_t P = d.precision >= 0 ? d.precision : 6;
    DecimalView v = view(x);
    int exponent = 0; // of the first significant digit
    if (!x.zero() && !x.inf) exponent = 2 * x.e + (x.d[0] >= 10 ? 1 : 0);
    char letter = d.letter;
    if (letter == 'g' || letter == 's') {
        if (x.zero() || x.inf || v.places <= 0) P = 0;
        if (d.alt && P == 0) P = 1;
        const int lead = exponent > 0 ? exponent : 0;
        letter =
            exponent < lead + P + 2 && (v.places + 2 <= lead + P + 2 || exponent >= -4) ? 'f' : 'e';
    } else if (d.alt && P == 0) {
        P = 1;
    }
    const int sign_position = neg || d.plus || d.blank ? 1 : 0;
    if (letter == 'f' && !x.inf && fast_paths && put_fixed(out, x, P, sign_position, d, lang))
        return;
    // The model, compiled as lnmpfl compiles "FM" + "9...90" or "0...0" + "D" + P
    // times "0" (+ "EEEE"): fill mode, every fraction digit printed.
    NumFormat f;
    std::memset(&f, 0, sizeof f);
    int ints = 1;
    if (letter == 'e') {
        if (P > LNM_FORMAT_MAX_WIDTH - 8) P = LNM_FORMAT_MAX_WIDTH - 8;
        f.flags = NF_EEEE;
    } else {
        if (P > LNM_FORMAT_MAX_WIDTH - 3) P = LNM_FORMAT_MAX_WIDTH - 3;
        // The integer positions of the value as rounded, at least one.
        if (x.zero() || x.inf) {
            ints = 1;
        } else if (v.places <= P) {
            ints = v.int_positions; // nothing to round
        } else {
            Num rounded;
            cut(num, len, P, true, rounded);
            Dec y;
            decode(rounded.b, rounded.n, y);
            ints = y.zero() || y.inf ? 1 : view(y).int_positions;
        }
        if (ints < 1) ints = 1;
        const int fraction = P ? 1 + P : 0;
        const int field = sign_position + ints + fraction;
        if (d.width > field) ints += d.width - field;
        if (ints > LNM_FORMAT_MAX_WIDTH - 1 - fraction) ints = LNM_FORMAT_MAX_WIDTH - 1 - fraction;
    }
    f.flags |= NF_VALID | (P ? 0u : NF_NO_POINT);
    f.int_digits = static_cast<uint8_t>(ints);
    f.min_int_digits = static_cast<uint8_t>(d.zero && d.width >= 0 ? ints : 1);
    f.frac_digits = f.min_frac_digits = static_cast<uint8_t>(P);
    f.width = static_cast<uint8_t>(1 + ints + (P ? 1 + P : 0) + (letter == 'e' ? 5 : 0));
    char text[LNM_FORMAT_MAX_WIDTH + 4];
    uint32_t n = lnmnft(num, static_cast<int32_t>(len), &f, text, &lang);
    if (!d.upper)
        for (uint32_t k = 0; k < n; ++k)
            if (text[k] >= 'A' && text[k] <= 'Z') text[k] = static_cast<char>(text[k] + 32);
    const char sign = neg ? 0 : d.plus ? '+' : d.blank ? ' ' : 0;
    const int32_t total = static_cast<int32_t>(n) + (sign ? 1 : 0);
    const int32_t pad = d.width > total ? d.width - total : 0;
    if (!d.left) out.repeat(' ', pad);
    if (sign) out.byte(sign);
    out.bytes(text, n);
    if (d.left) out.repeat(' ', pad);
}

// The number an item holds for "e", "f" and "g"; false when it holds none.
bool number_of(const LsfArg &a, vel::num::Num &out) noexcept {
    if (is_double_type(a.type)) {
        if (a.type == 16 || a.type == 17) {
            float f;
            std::memcpy(&f, &a.value.word, sizeof f);
            lnmren(&f, 4, out.b, &out.n);
        } else {
            uint32_t w[2] = {a.value.word, a.second.word};
            double dv;
            std::memcpy(&dv, w, sizeof dv);
            lnmren(&dv, 8, out.b, &out.n);
        }
        return true;
    }
    const uint8_t *p = nullptr;
    uint32_t n = 0;
    if (a.type == 23 && a.value.pointer) {
        p = static_cast<const uint8_t *>(a.value.pointer) + 1;
        n = static_cast<const uint8_t *>(a.value.pointer)[0];
    } else if (a.type == 27 && a.value.copy) {
        p = static_cast<const uint8_t *>(a.value.copy);
        n = a.length < a.second.word ? a.length : a.second.word;
    }
    if (!p || n == 0 || n > LNM_MAX_LENGTH) return false;
    std::memcpy(out.b, p, n);
    out.n = n;
    return true;
}

void put_dump(Sink &out, const LsfArg &a, const Directive &d) noexcept {
    const uint8_t *p = static_cast<const uint8_t *>(a.value.copy);
    const uint32_t n = a.length < a.second.word ? a.length : a.second.word;
    for (uint32_t k = 0; k < n && p; ++k) {
        if (k) out.byte(' ');
        put_integer(out, p[k], 16, d, false);
    }
}

// measured: the strings of the list were measured up to their zero byte.
void convert(Sink &out, const LsfArg *a, const Directive &d, const LangId &lang,
             bool measured) noexcept {
    if (!a) return;
    const uint32_t t = a->type;
    switch (d.letter) {
    case 'c':
        if (is_integer_type(t) || t == 22)
            put_character(
                out,
                static_cast<char>(
                    (t == 22 ? a->value.word : static_cast<uint32_t>(integer_of(*a))) & 0xFF),
                d, lang);
        return;
    case 'd':
    case 'i':
        if (is_integer_type(t)) put_integer(out, integer_of(*a), 10, d, true);
        if (t == 22) put_integer(out, a->value.word & 0xFF, 10, d, true);
        return;
    case 'u':
        if (is_integer_type(t) || t == 22)
            put_integer(out,
                        t == 22 ? a->value.word & 0xFF : static_cast<uint32_t>(integer_value(*a)),
                        10, d, false);
        return;
    case 'o':
    case 'x':
        if (is_integer_type(t) || t == 22)
            put_integer(out,
                        t == 22 ? a->value.word & 0xFF : static_cast<uint32_t>(integer_value(*a)),
                        d.letter == 'o' ? 8 : 16, d, false);
        return;
    case 'e':
    case 'f':
    case 'g': {
        vel::num::Num x;
        if ((is_double_type(t) || t == 23 || t == 27) && number_of(*a, x))
            put_number(out, x.b, x.n, d, lang);
        return;
    }
    case 'm':
        if (t == 27) put_dump(out, *a, d);
        return;
    case 's': {
        if (is_integer_type(t)) {
            put_integer(out, integer_of(*a), 10, d, true);
        } else if (t == 22) {
            put_character(out, static_cast<char>(a->value.word & 0xFF), d, lang);
        } else if (is_double_type(t)) {
            vel::num::Num x;
            if (number_of(*a, x)) put_number(out, x.b, x.n, d, lang);
        } else if (t == 27 && a->value.copy) {
            const uint32_t n = a->length < a->second.word ? a->length : a->second.word;
            put_text(out, static_cast<const char *>(a->value.copy), n, d, lang);
        } else if (t == 25 && a->value.copy) {
            put_text(out, static_cast<const char *>(a->value.copy), a->second.word, d, lang,
                     measured);
        } else if (t == 30 && a->value.copy) {
            // The item's length counts characters.
            const char *s = static_cast<const char *>(a->value.copy);
            put_text(out, s, characters_bytes(s, a->second.word, a->length, lang), d, lang);
        }
        return;
    }
    default:
        return;
    }
}

uint32_t read_number(const char *&p, int32_t limit) noexcept {
    uint32_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<uint32_t>(*p - '0');
        if (v > static_cast<uint32_t>(limit)) v = static_cast<uint32_t>(limit) + 1;
        ++p;
    }
    return v;
}

int32_t print(const LangId &lang, char *buffer, uint32_t size, const char *format,
              const LsfArgList *list, bool measured = false) noexcept {
    if (!buffer) return 0;
    std::memset(buffer, 0, size);
    Sink out;
    (void)limopen(buffer, size, &out.c, &lang, 1);
    out.base = reinterpret_cast<uint8_t *>(buffer);
    out.size = size;
    out.c.pos = out.base;
    const LsfArg *items = list ? list->items : nullptr;
    const uint32_t count = list ? count_items(*list) : 0;
    auto argument = [&](uint32_t n) -> const LsfArg * {
        return n >= 1 && n <= count ? &items[n - 1] : nullptr;
    };
    uint32_t sequence = 1;
    const char *p = format ? format : "";
    while (*p) {
        if (*p != '%') {
            out.byte(*p++);
            continue;
        }
        ++p;
        if (*p == 0) break;
        if (*p == '%') {
            out.byte('%');
            ++p;
            continue;
        }
        // An argument number.
        uint32_t explicit_n = 0;
        if (*p == '(') {
            const char *q = p + 1;
            if (*q >= '0' && *q <= '9') {
                const uint32_t n = read_number(q, 1000);
                if (*q == ')') {
                    explicit_n = n ? n : 1001;
                    p = q + 1;
                }
            }
            if (!explicit_n) continue; // the "(" and what follows are text
        }
        uint32_t next_star = explicit_n;
        auto star = [&]() -> int32_t {
            const LsfArg *a = argument(explicit_n ? next_star++ : sequence++);
            return a ? integer_value(*a) : 0;
        };
        Directive d;
        for (;; ++p) {
            if (*p == '-')
                d.left = true;
            else if (*p == '+')
                d.plus = true;
            else if (*p == ' ')
                d.blank = true;
            else if (*p == '#')
                d.alt = true;
            else if (*p == '0')
                d.zero = true;
            else
                break;
        }
        if (*p == '*') {
            ++p;
            int32_t w = star();
            if (w < 0) {
                d.left = true;
                w = w == INT32_MIN ? max_field : -w;
            }
            d.width = w > max_field ? max_field : w;
        } else if (*p >= '0' && *p <= '9') {
            const uint32_t w = read_number(p, max_field);
            d.width = static_cast<int32_t>(w > max_field ? max_field : w);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                const int32_t w = star();
                d.precision = w < 0 ? -1 : w > max_field ? max_field : w;
            } else {
                const uint32_t w = read_number(p, max_field);
                d.precision = static_cast<int32_t>(w > max_field ? max_field : w);
            }
        }
        if (d.plus) d.blank = false;
        if (d.zero) d.left = false;
        if (*p == 'h' || *p == 'l') ++p;
        if (*p == 0) break;
        char letter = *p++;
        if (letter >= 'A' && letter <= 'Z') {
            d.upper = true;
            letter = static_cast<char>(letter + 32);
        }
        d.letter = letter;
        const LsfArg *a = argument(explicit_n ? next_star : sequence++);
        convert(out, a, d, lang, measured && fast_paths);
    }
    (void)limwclose(&out.c);
    return static_cast<int32_t>(out.used());
}

} // namespace

void use_fast_paths(bool on) noexcept {
    fast_paths = on;
}

} // namespace vel::fmt

using namespace vel::fmt;

namespace {

// The handle a call prints with: the context, or the default handle.
struct Handle {
    LangId own;
    const LangId *use;
    explicit Handle(const LsfContext *ctx) noexcept : use(ctx) {
        if (!ctx) {
            std::memset(&own, 0, sizeof own);
            (void)lihlntoid("", 0, &own);
            use = &own;
        }
    }
};

} // namespace

// Allocates a printer context for a language handle.
extern "C" LsfContext *lsfini(const LangId *lang) noexcept {
    LsfContext *ctx = static_cast<LsfContext *>(vel::platform::area_allocate(sizeof(LsfContext)));
    if (ctx) lsfsli(ctx, lang);
    return ctx;
}

// Refills a printer context.
extern "C" void lsfsli(LsfContext *ctx, const LangId *lang) noexcept {
    if (!ctx) return;
    if (lang) {
        std::memmove(ctx, lang, sizeof *ctx);
        return;
    }
    std::memset(ctx, 0, sizeof *ctx);
    (void)lihcurrlangid(ctx);
}

// Releases a printer context.
extern "C" void lsfcln(LsfContext *ctx) noexcept {
    std::free(ctx);
}

// Prints with an argument list.
extern "C" int32_t lsfpd(LsfContext *ctx, char *buffer, uint32_t size, const char *format,
                         const LsfArgList *list) noexcept {
    const Handle h(ctx);
    return print(*h.use, buffer, size, format, list);
}

// Prints with a variadic argument list.
// The list lives only for this call, so it refers to the caller's data instead of copying it.
extern "C" int32_t lsfpv(LsfContext *ctx, char *buffer, uint32_t size, const char *format,
                         va_list args) noexcept {
    LsfArg items[LSF_MAX_ARGS + 1];
    va_list copy;
    va_copy(copy, args);
    const bool ok = read_list_view(&copy, items);
    va_end(copy);
    if (!ok) return -1;
    const LsfArgList list = {{0, 0}, items};
    // The strings of a list read here were measured with strlen.
    const Handle h(ctx);
    return print(*h.use, buffer, size, format, &list, true);
}

// Prints with typed arguments ending with 0.
extern "C" int32_t lsfp(LsfContext *ctx, char *buffer, uint32_t size, const char *format,
                        ...) noexcept {
    va_list args;
    va_start(args, format);
    const int32_t n = lsfpv(ctx, buffer, size, format, args);
    va_end(args);
    return n;
}
