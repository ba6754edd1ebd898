// Shared helpers of the number family: operands, results, decoding and encoding.
#pragma once

#include <cstdint>
#include <cstring>

#include "velmnt23/number.h"

namespace vel::num {

constexpr int min_exp = -65;
constexpr int max_exp = 62;
constexpr int max_digits = 20;
// Digits a decoded operand keeps (non-canonical inputs may carry zero padding).
constexpr int decode_capacity = 48;

// An operand resolved to its bytes: length-prefixed and machine-integer forms
// are turned into a plain (pointer, length) pair. The bytes of a machine
// integer live in the operand itself.
struct Operand {
    const uint8_t *p;
    uint32_t n;
    uint8_t buf[LNM_MAX_LENGTH];
    inline Operand(const uint8_t *num, int32_t len) noexcept;
    Operand(const Operand &) = delete;
};

// 100^e, the same value std::pow(100.0, e) gives (looked up for the exponents
// of finite doubles).
double pow100(int e) noexcept;
// The decimal logarithm of a positive finite x truncated toward zero, the same
// as static_cast<int>(std::log10(x)).
int truncated_log10(double x) noexcept;

// Encodes a signed 32-bit integer as lnmmin (signed, 4 bytes) does.
uint32_t from_int32(int32_t value, uint8_t *bytes) noexcept;

inline Operand::Operand(const uint8_t *num, int32_t len) noexcept {
    if (!num) {
        n = from_int32(len, buf);
        p = buf;
    } else if (len == 0) {
        n = num[0];
        p = num + 1;
    } else {
        p = num;
        n = len < 0 ? 0u : static_cast<uint32_t>(len);
    }
}

// Copies n bytes (n at most 32) between areas that do not overlap, with
// fixed-size moves that stay within the n bytes of both.
inline void copy_small(uint8_t *dst, const uint8_t *src, uint32_t n) noexcept {
    if (n >= 16) {
        std::memcpy(dst, src, 16);
        std::memcpy(dst + n - 16, src + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else {
        for (uint32_t i = 0; i < n; ++i) dst[i] = src[i];
    }
}

// Where a result's bytes go by the result convention: the caller's buffer, or
// just after its length byte when no length word is given.
inline uint8_t *result_bytes(uint8_t *out, uint32_t *outlen) noexcept {
    return outlen ? out : out + 1;
}

// Records the length of a result written at result_bytes(out, outlen).
inline void set_result_length(uint8_t *out, uint32_t *outlen, uint32_t n) noexcept {
    if (outlen)
        *outlen = n;
    else
        out[0] = static_cast<uint8_t>(n);
}

// Writes a finished number (in a local buffer) to the caller's buffer by the
// result convention.
inline void put(uint8_t *out, uint32_t *outlen, const uint8_t *bytes, uint32_t n) noexcept {
    copy_small(result_bytes(out, outlen), bytes, n);
    set_result_length(out, outlen, n);
}

// A number in sign and magnitude: digits d[0..n) in 0..99, without leading
// or trailing zero digits, d[0] the coefficient of 100^e.
struct Dec {
    bool neg = false;
    bool inf = false; // an infinity (n is 0)
    int e = min_exp;  // zero: n is 0 and e is min_exp
    int n = 0;
    uint8_t d[decode_capacity];
    bool zero() const noexcept { return !inf && n == 0; }
};

// Decodes the bytes of a number. Leading zero digits lower e, trailing ones
// are dropped; an infinity is a positive-form exponent of 0xFF with no
// digits or a first digit of 100.
void decode(const uint8_t *p, uint32_t n, Dec &out) noexcept;
inline void decode(const Operand &op, Dec &out) noexcept {
    decode(op.p, op.n, out);
}

// Encodes sign, exponent and digits (trailing zeros removed here; an empty
// digit list is zero; e beyond 62 is the infinity of the sign, below -65
// zero). Returns the length written to bytes (at most 21).
uint32_t encode(bool neg, int e, const uint8_t *d, int n, uint8_t *bytes) noexcept;
uint32_t encode_inf(bool neg, uint8_t *bytes) noexcept;
inline uint32_t encode(const Dec &x, uint8_t *bytes) noexcept {
    if (x.inf) return encode_inf(x.neg, bytes);
    return encode(x.neg, x.e, x.d, x.n, bytes);
}
inline uint32_t encode_zero(uint8_t *bytes) noexcept {
    bytes[0] = LNM_ZERO_BYTE;
    return 1;
}

// The packing of the digit-word form (lnmqsbo without the output convention).
uint32_t pack_words(uint8_t *bytes, bool positive, int e, const int32_t *first,
                    const int32_t *end) noexcept;

// A number in a local buffer, for composite operations: bytes and length.
struct Num {
    uint8_t b[LNM_PREFIXED_SIZE];
    uint32_t n = 1;
    Num() noexcept { b[0] = LNM_ZERO_BYTE; }
    const uint8_t *p() const noexcept { return b; }
    int32_t len() const noexcept { return static_cast<int32_t>(n); }
};

// Worker forms over local numbers (inputs are always plain, never prefixed).
void add(const Num &a, const Num &b, Num &r, bool subtract) noexcept;
void mul(const Num &a, const Num &b, Num &r) noexcept;
void div(const Num &a, const Num &b, Num &r) noexcept;
// A divisor 0 < n < 2^31 given as an integer, prepared for a short division
// when n is below 10^6 (M is 0 otherwise): D is n with its base-100 digits
// filled to three, e the exponent of its first digit, M = ceil(2^70 / D),
// and P[k] = 10^(8k) mod D.
struct ShortDivisor {
    uint32_t n = 0;
    int e = 0;
    uint64_t D = 0, M = 0;
    uint64_t P[5] = {};
    constexpr ShortDivisor() noexcept = default;
    constexpr explicit ShortDivisor(uint32_t v) noexcept : n(v) {
        if (v == 0 || v >= 1000000) return;
        const int digits = v >= 10000 ? 3 : v >= 100 ? 2 : 1;
        e = digits - 1;
        D = digits == 3 ? v : digits == 2 ? v * uint64_t{100} : v * uint64_t{10000};
        // 2^70 / D in two steps of 64-bit division (D is below 2^20).
        const uint64_t q1 = (uint64_t{1} << 44) / D, r1 = (uint64_t{1} << 44) - q1 * D;
        const uint64_t q2 = (r1 << 26) / D, r2 = (r1 << 26) - q2 * D;
        M = (q1 << 26) + q2 + (r2 != 0);
        P[0] = 1 % D;
        for (int k = 1; k < 5; ++k) P[k] = P[k - 1] * (100000000u % D) % D;
    }
};
// a / n: the same bytes as div(a, make_int(n), r).
void div_small(const Num &a, const ShortDivisor &s, Num &r) noexcept;
void div_small(const Num &a, uint32_t n, Num &r) noexcept;
// (a x b) / n: the same bytes as mul(a, b, t) and div_small(t, s, r).
void mul_div_small(const Num &a, const Num &b, const ShortDivisor &s, Num &r) noexcept;
Num make_int(int32_t v) noexcept;

// The general paths of the three operations, through the decoded digit
// arrays, for any operand; the operations take faster routes where they can,
// and these stay as the reference those routes are checked against.
namespace general {
uint32_t add(const uint8_t *a, uint32_t an, const uint8_t *b, uint32_t bn, bool subtract,
             uint8_t *bytes) noexcept;
uint32_t mul(const uint8_t *a, uint32_t an, const uint8_t *b, uint32_t bn, uint8_t *bytes) noexcept;
uint32_t div(const uint8_t *a, uint32_t an, const uint8_t *b, uint32_t bn, uint8_t *bytes) noexcept;
} // namespace general

// The decimal view (all zero for zero).
struct DecimalView {
    int z1 = 0, z2 = 0;
    int int_positions = 0; // 2(e + 1) - z1
    int places = 0;        // 2(n - e - 1) - z2
    int significant = 0;   // 2n - z1 - z2
};
DecimalView view(const Dec &x) noexcept;
// Rounds (rounding true) or truncates to places decimal places (lnmrou, lnmtru).
void cut(const uint8_t *p, uint32_t n, int places, bool rounding, Num &r) noexcept;
// Rounds to digits significant digits (lnmfpr).
void round_digits(const uint8_t *p, uint32_t n, int digits, Num &r) noexcept;
Num make_bytes(const uint8_t *p, uint32_t n) noexcept;

} // namespace vel::num
