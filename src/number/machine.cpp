// Conversions between numbers and machine integers and IEEE values.
#include <cfloat>
#include <cmath>

#include "number/internal.hpp"

using namespace vel::num;

extern "C" int32_t lnmsni(const uint8_t *num, int32_t len, void *value, uint32_t size,
                          uint32_t flags) noexcept {
    const uint32_t kind = flags & 0x7F;
    // 1. Size and kind.
    if ((size != 1 && size != 2 && size != 4) || kind > 2) return 3;
    Dec x;
    {
        Operand op(num, len);
        decode(op, x);
    }
    auto write = [&](uint32_t v) {
        if (size == 1) {
            uint8_t b = static_cast<uint8_t>(v);
            std::memcpy(value, &b, 1);
        } else if (size == 2) {
            uint16_t h = static_cast<uint16_t>(v);
            std::memcpy(value, &h, 2);
        } else {
            std::memcpy(value, &v, 4);
        }
    };
    // 2. Magnitudes below 1.
    if (!x.inf && (x.zero() || x.e < 0)) {
        write(0);
        return x.zero() ? 0 : 2;
    }
    // 3. Limits.
    const uint32_t bits = 8 * size;
    const uint32_t umax = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const uint32_t smax = (1u << (bits - 1)) - 1;
    uint32_t M, S;
    if (kind == 0) {
        M = x.neg ? 0 : umax;
        S = x.neg ? 0 : umax;
    } else if (kind == 1) {
        M = x.neg ? 0 : smax;
        S = x.neg ? 0 : smax;
    } else {
        M = smax;
        S = x.neg ? smax + 1 : smax; // written negated below: -2^(8 size - 1)
    }
    const bool wrap = (flags & LNM_WRAP) != 0;
    // 4. Accumulation of the integer part.
    bool overflow = x.inf; // 7. an infinity overflows like any value beyond the range
    uint32_t A = 0;
    const int units = x.inf ? 0 : x.e + 1;
    const int taken = x.inf ? 0 : (x.n < units ? x.n : units);
    if (!x.inf) {
        for (int i = 0; i < taken; ++i) {
            uint32_t d = x.d[i];
            if (!overflow && (d > M || (M - d) / 100 < A)) {
                overflow = true;
                if (!wrap) break;
            }
            A = A * 100 + d; // wraps in 32-bit unsigned arithmetic
        }
        if (!overflow || wrap) {
            for (int i = taken; i < units; ++i) {
                if (!overflow && A > M / 100) {
                    overflow = true;
                    if (!wrap) break;
                }
                A *= 100;
            }
        }
    }
    // 5. Saturation.
    if (overflow && !wrap) A = S;
    // 6. The sign.
    uint32_t v = A;
    if (kind != 0 && x.neg) v = 0u - A;
    write(v);
    return overflow ? 1 : 0;
}

extern "C" void lnmnur(const uint8_t *num, int32_t len, void *value, uint32_t size) noexcept {
    // 1. Limit and substitute.
    int limit;
    double substitute;
    if (size == 8) {
        limit = 512;
        substitute = DBL_MAX;
    } else if (size == 4) {
        limit = 64;
        substitute = static_cast<double>(FLT_MAX);
    } else {
        return; // the substitute 0.0 is not written
    }
    // 2. Unpacking.
    Dec x;
    {
        Operand op(num, len);
        decode(op, x);
    }
    double v;
    // 3. Infinities and exponents beyond the limit.
    if (x.inf || x.e + 1 > limit) {
        v = substitute;
    } else if (x.zero()) {
        v = 0.0;
    } else {
        // 4. At most 19 digits, a 20th of 50 or more adds one.
        v = 0.0;
        const int taken = x.n < 19 ? x.n : 19;
        for (int i = 0; i < taken; ++i) v = v * 100 + x.d[i];
        int k = x.e + 1 - taken;
        if (x.n >= 20 && x.d[19] >= 50) v = v + 1;
        if (k > 0)
            for (int i = 0; i < k; ++i) v *= 100;
        else
            for (int i = 0; i < -k; ++i) v /= 100;
    }
    // 5. The sign, and the store.
    if (x.neg) v = -v;
    if (size == 8) {
        std::memcpy(value, &v, 8);
    } else {
        // Single precision as IEEE conversion rounds to nearest: within half
        // a unit in the last place above the largest float (2^103 above it)
        // the value is the largest float; from there on it is an infinity
        // (the tie goes to the even neighbour, 2^128). Written out so that no
        // out-of-range cast is left to the compiler.
        const double largest = static_cast<double>(FLT_MAX);
        const double halfway = largest + std::ldexp(1.0, 103);
        const double mag = std::fabs(v);
        float f;
        if (x.inf || mag <= largest)
            f = static_cast<float>(v);
        else if (mag < halfway)
            f = v < 0 ? -FLT_MAX : FLT_MAX;
        else
            f = v < 0 ? -HUGE_VALF : HUGE_VALF;
        std::memcpy(value, &f, 4);
    }
}

namespace vel::num {
namespace {

// 100^e as std::pow gives it, for every e lnmren asks for (from the exponent of
// the smallest subnormal halved, less one, up to max_exp): computed once with
// std::pow itself, so the values are the same.
constexpr int pow100_low = -163;
struct Pow100 {
    double v[max_exp - pow100_low + 1];
    Pow100() noexcept {
        for (int e = pow100_low; e <= max_exp; ++e) v[e - pow100_low] = std::pow(100.0, e);
    }
};
const Pow100 &pow100_table() noexcept {
    static const Pow100 table;
    return table;
}

// 10^j for j from -300 to 308, near enough for the margin below.
constexpr int pow10_low = -300, pow10_high = 308;
struct Pow10 {
    double v[pow10_high - pow10_low + 1];
    Pow10() noexcept {
        for (int j = pow10_low; j <= pow10_high; ++j) v[j - pow10_low] = std::pow(10.0, j);
    }
};
const Pow10 &pow10_table() noexcept {
    static const Pow10 table;
    return table;
}

} // namespace

double pow100(int e) noexcept {
    if (e >= pow100_low && e <= max_exp) return pow100_table().v[e - pow100_low];
    return std::pow(100.0, e);
}

// Away from a power of ten (more than a relative 1e-9 from it) log10(x) lies
// further from the integers than std::log10 can err by many orders, so the
// power of ten below x tells its truncation; near one, and for magnitudes
// beyond the table, std::log10 itself decides.
int truncated_log10(double x) noexcept {
    if (!(x >= 1e-299 && x < 1e308)) return static_cast<int>(std::log10(x));
    const Pow10 &p = pow10_table();
    // 2^b <= x < 2^(b+1) for a normal x, and floor(b log10(2)) from an integer product.
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int b = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    int k = (b * 78913) >> 18;
    if (k < pow10_low) k = pow10_low;
    if (k > pow10_high - 1) k = pow10_high - 1;
    while (k > pow10_low && x < p.v[k - pow10_low]) --k;
    while (k < pow10_high - 1 && x >= p.v[k + 1 - pow10_low]) ++k;
    const double below = p.v[k - pow10_low], above = p.v[k + 1 - pow10_low];
    if (x < below || x >= above || x <= below * (1 + 1e-9) || x * (1 + 1e-9) >= above)
        return static_cast<int>(std::log10(x));
    return k >= 0 ? k : k + 1; // toward zero
}

} // namespace vel::num

extern "C" void lnmren(const void *value, uint32_t size, uint8_t *out, uint32_t *outlen) noexcept {
    // 1. The value and its precision.
    double x = 0.0;
    int N = 15;
    if (size == 8) {
        std::memcpy(&x, value, 8);
    } else if (size == 4) {
        float f;
        std::memcpy(&f, value, 4);
        x = f;
        N = 6;
    }
    uint8_t bytes[LNM_MAX_LENGTH];
    uint32_t n;
    // 2. Zero and not-a-number.
    if (x == 0.0 || std::isnan(x)) {
        n = encode_zero(bytes);
        put(out, outlen, bytes, n);
        return;
    }
    // 3. Sign.
    const bool neg = x < 0;
    if (neg) x = -x;
    if (std::isinf(x)) {
        n = encode_inf(neg, bytes);
        put(out, outlen, bytes, n);
        return;
    }
    // 4. Decimal and base-100 exponents.
    const int t = truncated_log10(x); // log10(x) truncated toward zero
    int e = t / 2;
    if (e > max_exp) {
        n = encode_inf(neg, bytes);
        put(out, outlen, bytes, n);
        return;
    }
    // 5.
    if (pow100(e) > x) --e;
    if (e < min_exp) {
        n = encode_zero(bytes);
        put(out, outlen, bytes, n);
        return;
    }
    // 6. Digits to extract.
    const int f = (t % 2 != 0 || N % 2 == 0) ? 1 : 0;
    const int p = N / 2 + f;
    // 7. Extraction.
    double y = x / pow100(e);
    int d[9];
    // y stays within [0, 101): its truncation is its floor.
    for (int i = 0; i < p; ++i) {
        const int whole = static_cast<int>(y);
        const double fl = static_cast<double>(whole);
        d[i] = whole;
        y = (y - fl) * 100;
        if (y < 0) y += 100;
    }
    // 8. The digit L at position p - f.
    int count = p;
    const int li = p - f - 1;
    if (d[li] == 99) {
        count = li + 1;
        if (f == 1) count = li + 1; // the digit after L is discarded
        int i = li;
        while (i >= 0 && d[i] == 99) d[i--] = 0;
        if (i >= 0) {
            d[i] += 1;
        } else {
            d[0] = 1;
            count = 1;
            ++e;
            if (e > max_exp) {
                n = encode_inf(neg, bytes);
                put(out, outlen, bytes, n);
                return;
            }
        }
    } else if (f == 1) {
        d[p - 1] = d[p - 1] / 10 * 10;
    }
    // 9. Encoding (trailing zeros removed, the terminator for a negative number).
    uint8_t dd[9];
    for (int i = 0; i < count; ++i)
        dd[i] = static_cast<uint8_t>(d[i] < 0 ? 0 : d[i] > 99 ? 99 : d[i]);
    n = encode(neg, e, dd, count, bytes);
    put(out, outlen, bytes, n);
}
