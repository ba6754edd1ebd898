// Number literals and the display without a model: lnmcpn, lnmscn, lnmnuc.
#include <cctype>
#include <cstdlib>
#include <string>

#include "number/internal.hpp"
#include "velmnt23/locale.h"

namespace vel::num {
namespace {

// The decimal character: the handle's item 56, in the handle's charset, or a
// period without a handle.
char decimal_char(const LangId *lang) noexcept {
    if (!lang) return '.';
    char item[2];
    (void)lihlinfo(lang, 56, item, sizeof item);
    return item[0] ? item[0] : '.';
}

// The ctype functions need an unsigned char value; passing a negative char would be undefined
// behaviour.
bool is_space(char c) noexcept { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) noexcept { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Significant decimal digits of a nonzero finite number and the decimal
// exponent of the first; at most 40 digits.
struct Digits {
    // Not terminated: n gives the length. 0.00123 is held as 123 with d = -3.
    char s[41];
    int n = 0;
    int d = 0;
};
Digits digits_of(const Dec &x) noexcept {
    Digits r;
    for (int i = 0; i < x.n; ++i) {
        // Only the first pair drops a zero tens digit. Later pairs need theirs: 5.07 is the pairs
        // 5 and 7 and must give 507, not 57.
        if (i > 0 || x.d[i] >= 10) r.s[r.n++] = static_cast<char>('0' + x.d[i] / 10);
        r.s[r.n++] = static_cast<char>('0' + x.d[i] % 10);
    }
    while (r.n > 0 && r.s[r.n - 1] == '0') --r.n;
    r.d = 2 * x.e + (x.d[0] >= 10 ? 1 : 0);
    return r;
}

// Fixed notation: integer digits, the decimal character and the fraction;
// no leading zero below 1. Returns the length written to buf (at most 170).
int fixed_text(const Dec &x, char dec, char *buf) noexcept {
    if (x.zero()) {
        buf[0] = '0';
        return 1;
    }
    Digits g = digits_of(x);
    int k = 0;
    if (g.d >= 0) {
        // Positions past the stored digits are zeros that digits_of removed: 1200 is 12 with d =
        // 3.
        for (int i = 0; i <= g.d; ++i) buf[k++] = i < g.n ? g.s[i] : '0';
        if (g.n > g.d + 1) {
            buf[k++] = dec;
            for (int i = g.d + 1; i < g.n; ++i) buf[k++] = g.s[i];
        }
    } else {
        buf[k++] = dec;
        for (int i = 0; i < -g.d - 1; ++i) buf[k++] = '0';
        for (int i = 0; i < g.n; ++i) buf[k++] = g.s[i];
    }
    return k;
}

} // namespace
} // namespace vel::num

using namespace vel::num;

// Parses the longest numeric prefix, then applies the exponent limits and the optional precision
// and scale. consumed includes white space on both sides and is 0 when no digit is found or the
// precision overflows. Both out and consumed may be null.
extern "C" void lnmcpn(const char *text, uint32_t text_length, uint8_t *out, uint32_t *outlen,
                       uint8_t use_precision, int32_t precision, uint8_t use_scale, int32_t scale,
                       uint32_t *consumed, const struct LangId *lang) noexcept {
    // 1. The decimal character.
    const char dec = decimal_char(lang);
    const char *s = text;
    uint32_t n = text_length;
    // Length 0 means a counted string: the first byte holds the length, and the cast keeps lengths
    // above 127 positive.
    if (n == 0 && text) {
        n = static_cast<uint8_t>(text[0]);
        s = text + 1;
    }
    Num r;
    uint32_t count = 0;
    auto finish = [&]() {
        if (out) put(out, outlen, r.b, r.n);
        if (consumed) *consumed = count;
    };
    // 2. An empty text.
    if (!s || n == 0) return finish();
    // 3. White space, sign, digits with an optional decimal character.
    uint32_t i = 0;
    while (i < n && is_space(s[i])) ++i;
    bool neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    char sig[40];
    int nsig = 0;
    long int_sig = 0, frac_zeros = 0;
    bool seen = false;
    for (; i < n && is_digit(s[i]); ++i) {
        seen = true;
        // Leading zeros count as seen but not as significant. int_sig goes on counting past the 40
        // stored digits, since the exponent depends on it: 00123 gives int_sig 3 and d = 2.
        if (nsig == 0 && int_sig == 0 && s[i] == '0') continue;
        if (nsig < 40) sig[nsig++] = s[i];
        ++int_sig; // further integer digits only raise the exponent
    }
    if (i < n && s[i] == dec) {
        ++i;
        for (; i < n && is_digit(s[i]); ++i) {
            seen = true;
            if (nsig == 0 && s[i] == '0') {
                ++frac_zeros;
                continue;
            }
            if (nsig < 40) sig[nsig++] = s[i]; // further fraction digits are ignored
        }
    }
    // 5. No digit at all.
    if (!seen) return finish();
    long d = int_sig > 0 ? int_sig - 1 : -(frac_zeros + 1);
    // 4. The exponent part, taken only when a digit follows.
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        // j looks ahead while i stays at the E, so 12E+ ends after 12 and the E is not consumed.
        uint32_t j = i + 1;
        bool eneg = false;
        if (j < n && (s[j] == '+' || s[j] == '-')) eneg = s[j++] == '-';
        if (j < n && is_digit(s[j])) {
            long ev = 0;
            for (; j < n && is_digit(s[j]); ++j)
                if (ev <= 127) ev = ev * 10 + (s[j] - '0');
            d += eneg ? -ev : ev;
            i = j;
        }
    }
    while (i < n && is_space(s[i])) ++i;
    count = i;
    if (nsig == 0) return finish(); // zero
    // 6. Exponent limits.
    if (d > 125) {
        r.n = encode_inf(neg, r.b);
    } else if (d <= -131) {
        r.n = encode_zero(r.b);
    } else {
        // 7. Pairing by the parity of the decimal exponent.
        char padded[42];
        int np = 0;
        // Adding 2 makes a negative odd d count as odd, as -3 % 2 is -1 in C++. With an even d the
        // first digit stands alone in its pair: 123 has d = 2, is padded to 0123 and becomes 1, 23
        // with e = 1.
        const bool even = (d % 2 + 2) % 2 == 0;
        if (even) padded[np++] = '0';
        for (int k = 0; k < nsig; ++k) padded[np++] = sig[k];
        if (np % 2) padded[np++] = '0';
        const int e = static_cast<int>(even ? d / 2 : (d - 1) / 2);
        int nd = np / 2;
        uint8_t digs[21];
        for (int k = 0; k < nd; ++k) digs[k] = static_cast<uint8_t>((padded[2 * k] - '0') * 10 + padded[2 * k + 1] - '0');
        // A 21st pair arises only when a lone first digit precedes 39 others. It holds the 40th
        // digit and a padding zero, so that digit decides.
        const bool round_up = nd > 20 && padded[40] >= '5';
        if (nd > 20) nd = 20;
        r.n = encode(neg, e, digs, nd, r.b);
        if (round_up) {
            // One unit in the last kept position, added through lnmqaos: the
            // unit is written with the number's exponent and leading zeros.
            uint8_t unit[22];
            unit[0] = r.b[0];
            // A zero digit is stored as 1, or 101 in a negative number, and a one as 2 or 100. The
            // unit has the number's sign, so rounding enlarges the magnitude.
            for (int k = 0; k < 19; ++k) unit[1 + k] = neg ? 101 : 1;
            unit[20] = neg ? 100 : 2;
            Num t = r;
            lnmqaos(t.b, t.len(), unit, 21, r.b, &r.n, 0);
        }
    }
    // 8. Precision and scale.
    if (use_precision || use_scale) {
        const int32_t places = use_scale ? scale : 0;
        // Precision 5 with scale 2 leaves 3 integer digits, so 1234.5 overflows and count becomes
        // 0. With a scale alone the overflow is ignored.
        const int32_t int_digits = (use_precision ? precision : 40) - places;
        int32_t overflow = 0;
        Num t = r;
        lnmsca(t.b, t.len(), r.b, &r.n, int_digits, places, &overflow);
        if (use_precision && overflow) count = 0;
    }
    finish();
}

// Accepts the same grammar as lnmcpn without converting, so the two have to change together.
// Length 0 is an empty text here, not a counted string, and the range is not checked: 1E999
// returns 5.
extern "C" uint32_t lnmscn(const char *text, uint32_t text_length, const struct LangId *lang) noexcept {
    if (!text) return 0;
    const char dec = decimal_char(lang);
    const uint32_t n = text_length;
    uint32_t i = 0;
    while (i < n && is_space(text[i])) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    bool seen = false;
    while (i < n && is_digit(text[i])) {
        ++i;
        seen = true;
    }
    if (i < n && text[i] == dec) {
        ++i;
        while (i < n && is_digit(text[i])) {
            ++i;
            seen = true;
        }
    }
    if (!seen) return 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        uint32_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && is_digit(text[j])) {
            while (j < n && is_digit(text[j])) ++j;
            i = j;
        }
    }
    while (i < n && is_space(text[i])) ++i;
    return i;
}

// Fills exactly |width| characters and adds no terminator; a negative width asks for scientific
// notation. A value that cannot fit turns the whole field into #.
extern "C" void lnmnuc(const uint8_t *num, int32_t len, char *out, int32_t width,
                       const struct LangId *lang) noexcept {
    const long W = width < 0 ? -static_cast<long>(width) : width;
    if (W == 0) return;
    const bool sci = width < 0;
    const char dec = decimal_char(lang);
    std::memset(out, ' ', static_cast<size_t>(W));
    auto hashes = [&]() { std::memset(out, '#', static_cast<size_t>(W)); };
    auto right = [&](const char *t, long k) {
        if (k > W) return hashes();
        std::memcpy(out + W - k, t, static_cast<size_t>(k));
    };
    Dec x;
    {
        Operand op(num, len);
        decode(op, x);
    }
    // 1. Zero and the infinities.
    if (x.zero()) return sci ? right("0E+00", 5) : right("0", 1);
    if (x.inf) return x.neg ? right("-~", 2) : right("~", 1);
    // 2. The sign's position.
    if (x.neg && W == 1) return hashes();
    const long avail = W - (x.neg ? 1 : 0);
    char buf[200];
    int k = 0;
    if (x.neg) buf[k++] = '-';
    // 3. Fixed or scientific notation.
    const Digits g = digits_of(x);
    const long s = std::max<long>(0, g.n - (g.d + 1)); // decimal places
    // Fixed notation needs room for the integer digits. Below 0.0001 it must also show every
    // place: 0.0000123 has 7 places, so width 9 prints .0000123 and width 8 goes to scientific
    // notation.
    const bool fixed = !sci && g.d < avail && !(g.d < -4 && s + 2 > avail);
    if (fixed) {
        int t = fixed_text(x, dec, buf + k);
        if (t > avail) {
            const long intd = g.d >= 0 ? g.d + 1 : 0;
            // One position goes to the decimal character. 1234.5 in width 4 gives -1, raised to 0,
            // and prints as 1235.
            long places = avail - intd - 1;
            if (places < 0) places = 0;
            Num rounded;
            {
                uint8_t b[LNM_MAX_LENGTH];
                uint32_t bn = encode(x, b);
                cut(b, bn, static_cast<int>(places), true, rounded);
            }
            Dec y;
            decode(rounded.b, rounded.n, y);
            if (y.inf) return hashes();
            if (y.zero()) return right("0", 1);
            t = fixed_text(y, dec, buf + k);
            // Rounding can add an integer digit: 999.6 in width 3 becomes 1000 and no longer fits.
            if (t > avail) return hashes();
        }
        return right(buf, k + t);
    }
    // 4. Scientific notation.
    long digits = avail - 5 - (std::labs(g.d) > 99 ? 1 : 0);
    if (digits < 2) return hashes();
    uint8_t b[LNM_MAX_LENGTH];
    const uint32_t bn = encode(x, b);
    Num y;
    round_digits(b, bn, static_cast<int>(digits), y);
    Dec yd;
    decode(y.b, y.n, yd);
    if (!yd.inf && x.e == 49 && yd.e == 50) {
        --digits;
        Num z = y;
        round_digits(z.b, z.n, static_cast<int>(digits), y);
        decode(y.b, y.n, yd);
    }
    if (yd.inf || yd.zero()) return hashes();
    const Digits h = digits_of(yd);
    char ex[6];
    int ne = 0;
    ex[ne++] = 'E';
    ex[ne++] = h.d < 0 ? '-' : '+';
    int ad = h.d < 0 ? -h.d : h.d;
    if (ad >= 100) {
        ex[ne++] = '1';
        ad -= 100;
    }
    ex[ne++] = static_cast<char>('0' + ad / 10);
    ex[ne++] = static_cast<char>('0' + ad % 10);
    // Measured from the exponent as written, because rounding can change its length: 9.996E-100 in
    // width 9 rounds to 1E-99, and the freed position takes a zero, giving 1.000E-99.
    const long mant = avail - ne;
    if (mant < 1) return hashes();
    // The text fills the field exactly: sign, mantissa, exponent.
    long at = 0;
    if (x.neg) out[at++] = '-';
    out[at++] = h.s[0];
    if (mant >= 2) {
        out[at++] = dec;
        for (long i = 1; i < mant - 1; ++i) out[at++] = i < h.n ? h.s[i] : '0';
    }
    std::memcpy(out + at, ex, static_cast<size_t>(ne));
}
