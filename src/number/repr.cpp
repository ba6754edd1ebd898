// The DecNum byte format: operands, decoding and encoding, the digit-word and
// raw-digit forms and their packing, negation, absolute value, integers in.
#include <algorithm>

#include "number/internal.hpp"

namespace vel::num {

// The magnitude is split into base-100 digits from the low end and reversed, so the first digit
// has exponent nd - 1. For -12345 the digits are 1, 23, 45 with exponent 2, and encode writes 60,
// 100, 78, 56 and the terminator.
uint32_t from_int32(int32_t value, uint8_t *bytes) noexcept {
    bool neg = value < 0;
    // Negating in unsigned arithmetic keeps the smallest int32_t defined: it gives 2147483648,
    // which still fits the five base-100 digits below.
    uint32_t mag = neg ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    if (mag == 0) return encode_zero(bytes);
    uint8_t d[5];
    int nd = 0;
    uint8_t rev[5];
    while (mag) {
        rev[nd++] = static_cast<uint8_t>(mag % 100);
        mag /= 100;
    }
    for (int i = 0; i < nd; ++i) d[i] = rev[nd - 1 - i];
    return encode(neg, nd - 1, d, nd, bytes);
}

namespace {

// The general decoding, for inputs longer than a number can be (zero padding).
void decode_long(const uint8_t *p, uint32_t n, Dec &x) noexcept {
    // x must already hold zero, as decode leaves it: an input of nothing but zero digits returns
    // without touching x.
    const uint8_t eb = p[0];
    const bool neg = !(eb & 0x80);
    // A negative number stores its exponent byte complemented (62 - e is the complement of 193 +
    // e), so after this step both signs share one scale.
    const int pe = neg ? static_cast<uint8_t>(~eb) : eb;
    uint32_t nd = n - 1;
    const uint8_t *q = p + 1;
    if (neg && nd > 0 && q[nd - 1] == LNM_TERMINATOR) --nd;
    // A digit v is stored as v + 1 in a positive number and as 101 - v in a negative one; this
    // undoes either form.
    auto val = [neg](uint8_t b) { return neg ? 101 - static_cast<int>(b) : static_cast<int>(b) - 1; };
    if (pe == 0xFF && (nd == 0 || val(q[0]) == 100)) {
        x.neg = neg;
        x.inf = true;
        x.e = max_exp;
        return;
    }
    int e = pe - 193;
    uint32_t i = 0;
    // The exponent belongs to the first digit, so each leading zero digit skipped lowers it by
    // one.
    while (i < nd && val(q[i]) == 0) {
        ++i;
        --e;
    }
    if (i == nd) return; // zero
    int k = 0;
    // Digits beyond decode_capacity are dropped without rounding.
    for (; i < nd && k < decode_capacity; ++i) x.d[k++] = static_cast<uint8_t>(val(q[i]));
    while (k > 0 && x.d[k - 1] == 0) --k;
    x.neg = neg;
    x.e = e;
    x.n = k;
}

// Digit values of the size bytes at src + at, written to dst + at.
template <int size>
inline void digit_piece(const uint8_t *src, uint8_t *dst, int at, bool neg) noexcept {
    // The piece is loaded whole into a local block before it is stored, and it is read from src,
    // not dst, so a second overlapping piece never transforms a digit twice.
    uint8_t t[size];
    std::memcpy(t, src + at, size);
    if (neg)
        for (int i = 0; i < size; ++i) t[i] = static_cast<uint8_t>(101 - t[i]);
    else
        for (int i = 0; i < size; ++i) t[i] = static_cast<uint8_t>(t[i] - 1);
    std::memcpy(dst + at, t, size);
}

} // namespace

// x is set to zero first, and the sign, exponent and digit count are filled in only once a nonzero
// digit or an infinity is found. Empty input and all-zero digits therefore both come out as an
// unsigned zero with n = 0.
void decode(const uint8_t *p, uint32_t n, Dec &x) noexcept {
    x.neg = false;
    x.inf = false;
    x.e = min_exp;
    x.n = 0;
    if (n == 0) return;
    if (n > LNM_MAX_LENGTH + 1) return decode_long(p, n, x);
    const uint8_t eb = p[0];
    const bool neg = !(eb & 0x80);
    int nd = static_cast<int>(n) - 1;
    // The digit bytes are transformed in fixed-size pieces that stay within
    // the nd bytes (overlapping pieces write the same values twice).
    const uint8_t *q = p + 1;
    const int pe = neg ? static_cast<uint8_t>(~eb) : eb;
    const uint8_t bias = neg ? 101 : 1;
    // With nd = 20 the two pieces cover digits 0 to 15 and 4 to 19. Each branch needs nd to be at
    // least its piece size, or the second piece would start before the first digit.
    if (nd >= 16) {
        digit_piece<16>(q, x.d, 0, neg);
        digit_piece<16>(q, x.d, nd - 16, neg);
    } else if (nd >= 8) {
        digit_piece<8>(q, x.d, 0, neg);
        digit_piece<8>(q, x.d, nd - 8, neg);
    } else if (nd >= 4) {
        digit_piece<4>(q, x.d, 0, neg);
        digit_piece<4>(q, x.d, nd - 4, neg);
    } else {
        for (int i = 0; i < nd; ++i) x.d[i] = static_cast<uint8_t>(neg ? bias - q[i] : q[i] - bias);
    }
    // The terminator was transformed along with the digits and its value stays in x.d, as do
    // stripped zeros. Only the first x.n entries of x.d mean anything.
    if (neg && nd > 0 && q[nd - 1] == LNM_TERMINATOR) --nd;
    // This must come before the zero handling: negative infinity has no digits at all and would
    // otherwise pass for zero.
    if (pe == 0xFF && (nd == 0 || x.d[0] == 100)) {
        x.neg = neg;
        x.inf = true;
        x.e = max_exp;
        return;
    }
    int e = pe - 193;
    int s = 0;
    while (s < nd && x.d[s] == 0) ++s;
    if (s == nd) return; // zero
    if (s > 0) {
        // The digits move down within the same array, so the ranges may overlap and memcpy would
        // not do.
        std::memmove(x.d, x.d + s, static_cast<size_t>(nd - s));
        nd -= s;
        e -= s;
    }
    while (x.d[nd - 1] == 0) --nd;
    x.neg = neg;
    x.e = e;
    x.n = nd;
}

// The two forms are the ones decode recognises: 0x00 complements to 0xFF with no digits after it,
// and 0x65 less one is the digit value 100, which no finite number has.
uint32_t encode_inf(bool neg, uint8_t *bytes) noexcept {
    if (neg) {
        bytes[0] = 0x00;
        return 1;
    }
    bytes[0] = 0xFF;
    bytes[1] = 0x65;
    return 2;
}

// d[0] counts as the digit of 100^e, and leading zeros are skipped by lowering e. Digits 0, 5, 0
// with e = 1 become the single digit 5 with e = 0, written as 193, 6. Excess digits are cut, not
// rounded; callers that need rounding go through pack_words.
uint32_t encode(bool neg, int e, const uint8_t *d, int n, uint8_t *bytes) noexcept {
    int s = 0;
    while (s < n && d[s] == 0) {
        ++s;
        --e;
    }
    while (n > s && d[n - 1] == 0) --n;
    // Zero is settled before the range checks, so that zero digits with a huge exponent do not
    // turn into an infinity.
    if (s == n) return encode_zero(bytes);
    if (e > max_exp) return encode_inf(neg, bytes);
    if (e < min_exp) return encode_zero(bytes);
    int count = std::min(n - s, max_digits);
    while (count > 0 && d[s + count - 1] == 0) --count;
    if (!neg) {
        bytes[0] = static_cast<uint8_t>(193 + e);
        for (int i = 0; i < count; ++i) bytes[1 + i] = static_cast<uint8_t>(d[s + i] + 1);
        return static_cast<uint32_t>(count + 1);
    }
    bytes[0] = static_cast<uint8_t>(62 - e);
    for (int i = 0; i < count; ++i) bytes[1 + i] = static_cast<uint8_t>(101 - d[s + i]);
    // Only a negative number with fewer than max_digits digits gets the terminator, so a
    // full-length negative is no longer than a full-length positive.
    if (count < max_digits) {
        bytes[count + 1] = LNM_TERMINATOR;
        return static_cast<uint32_t>(count + 2);
    }
    return static_cast<uint32_t>(count + 1);
}

// Takes the words [first, end), with e the exponent of the first, and returns the encoded length.
// Words after the first must already lie in 0 to 99; the first nonzero one may be larger but must
// stay below 10000, since its carry has to fit one spare word.
uint32_t pack_words(uint8_t *bytes, bool positive, int e, const int32_t *first,
                    const int32_t *end) noexcept {
    // 1. Leading zero words lower the exponent.
    while (first < end && *first == 0) {
        ++first;
        --e;
    }
    // Past this test *first is nonzero, which is what stops the backward loop over trailing zeros.
    if (first >= end || e < min_exp) return encode_zero(bytes);
    // 2. Trailing zero words are ignored.
    while (end[-1] == 0) --end;
    const int n = static_cast<int>(end - first);
    // The words that go into the result, with a spare word in front: w[1] is
    // the first word.
    int32_t w[2 + max_digits + 1];
    w[0] = 0;
    w[1] = 0;
    int start = 1;
    int count = n > max_digits ? max_digits : n;
    for (int i = 0; i < count; ++i) w[1 + i] = first[i];
    int next = n > max_digits ? first[max_digits] : 0; // the 21st word
    // Mended: a first word of 100 or more (the square root's first digit, a
    // division's first quotient word) carries on into the spare word; the
    // 21st word is then the 20th.
    if (w[1] > 99) {
        // A first word of 123 with e = 0 becomes the words 1 and 23 with e = 1.
        w[0] = w[1] / 100;
        w[1] %= 100;
        start = 0;
        ++e;
        // The window now starts at w[0] and ends at w[max_digits - 1], so the word pushed out of
        // it decides the rounding. With fewer words nothing is pushed out; the result just gains
        // one word.
        if (n >= max_digits) {
            next = w[max_digits];
        } else {
            ++count;
            next = 0;
        }
    }
    // 3. Rounding at the 21st word: above 50 (not 50 itself) rounds up.
    if (next > 50) {
        // A nonzero rounding word implies a full window, so this index is the last word kept.
        int i = start + max_digits - 1;
        ++w[i];
        while (i > start && w[i] >= 100) {
            w[i] -= 100;
            ++w[--i];
        }
        // Twenty words of 99 followed by 51 end up here: all become 0, the spare word becomes 1
        // and e rises by one. The zeros are stripped below, leaving a single digit.
        if (start > 0 && w[start] >= 100) { // the carry passes the first word
            w[start] -= 100;
            w[start - 1] = 1;
            --start;
            ++e;
        }
    }
    // The upper limit is tested only now because both carries above can raise e.
    if (e > max_exp) return encode_inf(!positive, bytes);
    // 4. Mended: the cut or the carry may leave trailing zero words; they go.
    const int32_t *d = w + start;
    while (count > 0 && d[count - 1] == 0) --count;
    if (positive) {
        bytes[0] = static_cast<uint8_t>(193 + e);
        for (int i = 0; i < count; ++i) bytes[1 + i] = static_cast<uint8_t>(d[i] + 1);
        return static_cast<uint32_t>(count + 1);
    }
    bytes[0] = static_cast<uint8_t>(62 - e);
    for (int i = 0; i < count; ++i) bytes[1 + i] = static_cast<uint8_t>(101 - d[i]);
    if (count < max_digits) {
        bytes[count + 1] = LNM_TERMINATOR;
        return static_cast<uint32_t>(count + 2);
    }
    return static_cast<uint32_t>(count + 1);
}

Num make_int(int32_t v) noexcept {
    Num r;
    r.n = from_int32(v, r.b);
    return r;
}

Num make_bytes(const uint8_t *p, uint32_t n) noexcept {
    Num r;
    // Longer input is cut at LNM_MAX_LENGTH; the bytes are copied as they are, without a check of
    // their form.
    r.n = std::min<uint32_t>(n, LNM_MAX_LENGTH);
    std::memcpy(r.b, p, r.n);
    return r;
}

} // namespace vel::num

using namespace vel::num;

// Unpacks an operand into words[1] onwards, which needs room for max_digits words after the spare
// words[0]. The range *first to *end excludes leading and trailing zeros, and *e is the exponent
// of *first. The result is 1 for positive or zero and 0 for negative. Zero and infinity both give
// an empty range; an infinity is told by its exponent 62 (255 - 193, or 62 - 0).
extern "C" int32_t lnmqosb(const uint8_t *num, int32_t len, int32_t *words, int32_t *e,
                           int32_t **first, int32_t **end) noexcept {
    words[0] = 0;
    // Without a number pointer, len is itself the integer operand.
    if (!num) {
        // Widening to 64 bits lets the smallest int32_t be negated without overflow.
        int64_t v = len;
        bool neg = v < 0;
        uint32_t mag = static_cast<uint32_t>(neg ? -v : v);
        if (mag == 0) {
            *e = min_exp;
            *first = *end = words + 1;
            return 1;
        }
        int32_t rev[5];
        int nd = 0;
        while (mag) {
            rev[nd++] = static_cast<int32_t>(mag % 100);
            mag /= 100;
        }
        for (int i = 0; i < nd; ++i) words[1 + i] = rev[nd - 1 - i];
        // Trailing zeros leave the range but not the exponent: 1000000 gives the words 1, 0, 0, 0,
        // of which only the 1 stays in range, with *e = 3.
        int last = nd;
        while (last > 0 && words[last] == 0) --last;
        *e = nd - 1;
        *first = words + 1;
        *end = words + 1 + last;
        return neg ? 0 : 1;
    }
    const uint8_t *p = num;
    uint32_t n = static_cast<uint32_t>(len);
    // A zero length means that the first byte holds the length; a negative length is read as the
    // number zero.
    if (len == 0) {
        n = num[0];
        p = num + 1;
    } else if (len < 0) {
        n = 0;
    }
    if (n == 0) {
        *e = min_exp;
        *first = *end = words + 1;
        return 1;
    }
    const bool positive = (p[0] & 0x80) != 0;
    uint32_t nd = n - 1;
    if (!positive && nd > 0 && p[nd] == LNM_TERMINATOR) --nd;
    nd = std::min<uint32_t>(nd, max_digits);
    int ex = positive ? p[0] - 193 : 62 - p[0];
    for (uint32_t i = 0; i < nd; ++i)
        words[1 + i] = positive ? p[1 + i] - 1 : 101 - p[1 + i];
    int32_t *f = words + 1, *t = words + 1 + nd;
    if (nd > 0 && words[1] == 100) t = f; // positive infinity: an empty range
    while (f < t && *f == 0) {
        ++f;
        --ex;
    }
    while (t > f && t[-1] == 0) --t;
    *e = ex;
    *first = f;
    *end = t;
    return positive ? 1 : 0;
}

// The counterpart of lnmqosb. The words are packed into a local buffer first, so they have all
// been read before out is written.
extern "C" uint32_t lnmqsbo(uint8_t *out, uint32_t *outlen, int32_t positive, int32_t e,
                            const int32_t *first, const int32_t *end) noexcept {
    uint8_t bytes[LNM_MAX_LENGTH];
    uint32_t n = pack_words(bytes, positive != 0, e, first, end);
    put(out, outlen, bytes, n);
    return n;
}

// Normalizes a raw number in place and returns its new length. raw[0] is the exponent plus 65 and
// the rest are plain digit values without the stored form's offset. A result of length 1 with
// raw[0] = 128 is zero; 127 followed by the digit 100 is infinity.
extern "C" uint32_t lnmqnrm(uint8_t *raw, uint32_t length) noexcept {
    if (length < 2) {
        if (length == 1) raw[0] = 128;
        return 1;
    }
    uint8_t *d = raw + 1;
    int n = static_cast<int>(length - 1);
    if (d[0] == 100) {
        raw[0] = 127;
        return 2;
    }
    int ex = raw[0];
    int s = 0;
    while (s < n && d[s] == 0) {
        ++s;
        --ex;
    }
    if (s == n) {
        raw[0] = 128;
        return 1;
    }
    int end = n;
    while (end > s && d[end - 1] == 0) --end;
    int count = end - s;
    bool single_one = false;
    if (count >= 21) {
        // Here a 21st digit of exactly 50 rounds up, whereas pack_words needs more than 50. The
        // digits after it are not looked at.
        if (d[s + 20] >= 50) {
            int i = s + 19;
            ++d[i];
            // The bound i > s keeps the carry out of the skipped zeros and, when s is 0, out of
            // the exponent byte in front of the digits.
            while (i > s && d[i] >= 100) {
                d[i] = 0;
                ++d[--i];
            }
            if (d[s] >= 100) { // carried past the first digit
                single_one = true;
                ++ex;
            }
        }
        count = 20;
    }
    if (single_one) {
        d[0] = 1;
        count = 1;
    } else {
        std::memmove(d, d + s, static_cast<size_t>(count));
        while (count > 0 && d[count - 1] == 0) --count; // mended: the cut left zeros
    }
    // The range is checked last because skipped zeros lower the exponent and a carry raises it:
    // raw bytes 0, 0, 5 reach -1 and give zero.
    if (ex < 0) { // beyond the smallest exponent: zero
        raw[0] = 128;
        return 1;
    }
    if (ex > 127) { // beyond the largest: infinity
        raw[0] = 127;
        d[0] = 100;
        return 2;
    }
    raw[0] = static_cast<uint8_t>(ex);
    return static_cast<uint32_t>(count + 1);
}

// raw must hold 22 bytes, an exponent and 21 digits, the last of which only serves the rounding;
// lnmqnrm rewrites it in place. The sign comes from negative and is ignored for zero.
extern "C" void lnmqprs(uint8_t *raw, uint8_t *out, uint32_t *outlen, int32_t negative) noexcept {
    uint32_t n = lnmqnrm(raw, 22);
    uint8_t b[LNM_PREFIXED_SIZE];
    uint32_t blen;
    // The exponent byte alone is not enough, since 127 is also the largest finite exponent; the
    // digit 100 tells them apart.
    const bool inf = raw[0] == 127 && n == 2 && raw[1] == 100;
    const bool zero = n == 1;
    if (!negative || zero) {
        b[0] = static_cast<uint8_t>(inf ? 0xFF : (raw[0] | 0x80));
        for (uint32_t i = 1; i < n; ++i) b[i] = static_cast<uint8_t>(raw[i] + 1);
        blen = n;
    } else if (inf) {
        b[0] = 0x00;
        blen = 1;
    } else {
        // A raw exponent of 65 becomes 193 for a positive number and its complement 62 here.
        b[0] = static_cast<uint8_t>(~(raw[0] | 0x80));
        for (uint32_t i = 1; i < n; ++i) b[i] = static_cast<uint8_t>(100 - raw[i] + 1);
        blen = n;
        if (n - 1 < 20) b[blen++] = LNM_TERMINATOR;
    }
    put(out, outlen, b, blen);
}

// decode serves only to single out zero and infinity. A finite number is turned over byte by byte,
// so its digits are neither rounded nor normalized.
extern "C" void lnmneg(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen) noexcept {
    Operand op(num, len);
    Dec x;
    decode(op, x);
    uint8_t b[LNM_PREFIXED_SIZE];
    uint32_t n;
    if (x.inf) {
        n = encode_inf(!x.neg, b);
    } else if (x.zero()) {
        n = encode_zero(b);
    } else {
        const bool neg = !(op.p[0] & 0x80);
        uint32_t nd = op.n - 1;
        if (neg && nd > 0 && op.p[nd] == LNM_TERMINATOR) --nd;
        nd = std::min<uint32_t>(nd, max_digits);
        b[0] = static_cast<uint8_t>(~op.p[0]);
        // The two stored forms of a digit, v + 1 and 101 - v, add up to 102, so one subtraction
        // converts in both directions: 6 becomes 96 and 96 becomes 6.
        for (uint32_t i = 0; i < nd; ++i) b[1 + i] = static_cast<uint8_t>(102 - op.p[1 + i]);
        n = nd + 1;
        // The terminator follows the sign of the result, so it is added when the operand was
        // positive.
        if (!neg && nd < max_digits) b[n++] = LNM_TERMINATOR;
    }
    put(out, outlen, b, n);
}

extern "C" void lnmabs(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen) noexcept {
    Operand op(num, len);
    if (op.n == 0 || (op.p[0] & 0x80)) { // positive or zero: copied
        uint8_t b[LNM_PREFIXED_SIZE];
        // A positive operand keeps its bytes unchanged, apart from the cut at LNM_MAX_LENGTH.
        uint32_t n = op.n == 0 ? encode_zero(b) : std::min<uint32_t>(op.n, LNM_MAX_LENGTH);
        if (op.n) std::memcpy(b, op.p, n);
        put(out, outlen, b, n);
        return;
    }
    uint8_t copy[LNM_MAX_LENGTH]; // the operand is copied aside first
    uint32_t n = std::min<uint32_t>(op.n, LNM_MAX_LENGTH);
    std::memcpy(copy, op.p, n);
    // n is at least 1 here, because an empty operand took the branch above.
    lnmneg(copy, static_cast<int32_t>(n), out, outlen);
}

// Kind 0 reads the value as unsigned, kinds 1 and 2 as signed. An unsupported size or kind returns
// 3 and leaves out and outlen untouched.
extern "C" int32_t lnmmin(const void *value, uint32_t size, uint32_t kind, uint8_t *out,
                          uint32_t *outlen) noexcept {
    if ((size != 1 && size != 2 && size != 4) || kind > 2) return 3;
    uint64_t mag = 0;
    bool neg = false;
    if (kind == 0) {
        if (size == 1) mag = *static_cast<const uint8_t *>(value);
        else if (size == 2) { uint16_t v; std::memcpy(&v, value, 2); mag = v; }
        else { uint32_t v; std::memcpy(&v, value, 4); mag = v; }
    } else {
        // All signed sizes are widened to 64 bits, so even -2^31 can be negated.
        int64_t v;
        if (size == 1) v = *static_cast<const int8_t *>(value);
        else if (size == 2) { int16_t s; std::memcpy(&s, value, 2); v = s; }
        else { int32_t s; std::memcpy(&s, value, 4); v = s; }
        neg = v < 0;
        mag = static_cast<uint64_t>(neg ? -v : v);
    }
    uint8_t b[LNM_PREFIXED_SIZE];
    uint32_t n;
    if (mag == 0) {
        n = encode_zero(b);
    } else {
        uint8_t rev[5], d[5];
        int nd = 0;
        while (mag) {
            rev[nd++] = static_cast<uint8_t>(mag % 100);
            mag /= 100;
        }
        for (int i = 0; i < nd; ++i) d[i] = rev[nd - 1 - i];
        // encode strips the trailing zeros: -100 has the digits 1, 0 with exponent 1 and is stored
        // as 61, 100 and the terminator.
        n = encode(neg, nd - 1, d, nd, b);
    }
    put(out, outlen, b, n);
    return 0;
}
