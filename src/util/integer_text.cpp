// Integer to text and text to integer in any base up to 36, and fixed-width hexadecimal.
#include <cctype>

#include "velmnt23/util.h"

namespace vel::util {
namespace {

constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char hex_digits[] = "0123456789ABCDEF";
constexpr int32_t max_base = 36;

uint32_t integer_to_text(char *out, int32_t value, int32_t base) noexcept {
    const bool is_signed = base <= 0;
    const uint32_t radix = base == 0  ? 10u
                           : base < 0 ? 0u - static_cast<uint32_t>(base)
                                      : static_cast<uint32_t>(base);
    if (radix < 2 || radix > max_base) return 0;
    uint32_t magnitude = static_cast<uint32_t>(value);
    uint32_t n = 0;
    if (is_signed && value < 0) {
        out[n++] = '-';
        magnitude = 0u - magnitude;
    }
    char reversed[32];
    uint32_t count = 0;
    do {
        reversed[count++] = digits[magnitude % radix];
        magnitude /= radix;
    } while (magnitude);
    while (count) out[n++] = reversed[--count];
    return n;
}

// The value of a digit or letter, or 36 for any other byte.
uint32_t digit_value(unsigned char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10u;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10u;
    return max_base;
}

uint32_t text_to_integer(const char *text, uint32_t length, int32_t *result,
                         int32_t base) noexcept {
    const auto at = [text](uint32_t i) { return static_cast<unsigned char>(text[i]); };
    uint32_t i = 0;
    while (i < length && std::isspace(at(i))) ++i;
    bool negative = false;
    if (i < length && (at(i) == '+' || at(i) == '-')) negative = at(i++) == '-';
    if (base == 0) base = 10;
    if (base == 16 && length - i >= 2 && at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X'))
        i += 2;
    uint32_t value = 0;
    const uint32_t first_digit = i;
    for (; i < length; ++i) {
        const uint32_t d = digit_value(at(i));
        if (base < 0 || d >= static_cast<uint32_t>(base)) break;
        value = value * static_cast<uint32_t>(base) + d;
    }
    if (negative) value = 0u - value;
    if (result) *result = static_cast<int32_t>(value);
    return i == first_digit ? 0 : i;
}

uint32_t hexadecimal(char *out, uint32_t value, uint32_t count) noexcept {
    uint32_t shift = 0;
    for (uint32_t k = count; k-- > 0; shift += 4)
        out[k] = hex_digits[shift < 32 ? (value >> shift) & 0xFu : 0u];
    return count;
}

} // namespace
} // namespace vel::util

// Write a 32-bit value as text in a base.
extern "C" uint32_t lmf42b(char *out, int32_t value, int32_t base) noexcept {
    return vel::util::integer_to_text(out, value, base);
}

// Write a 32-bit value as text in a base (the same as lmf42b).
extern "C" uint32_t lmfw2b(char *out, int32_t value, int32_t base) noexcept {
    return vel::util::integer_to_text(out, value, base);
}

// Read a 32-bit value from text in a base.
extern "C" uint32_t lmfb2w(const char *text, uint32_t length, int32_t *result,
                           int32_t base) noexcept {
    return vel::util::text_to_integer(text, length, result, base);
}

// Read a 32-bit value from text in a base (the same as lmfb2w).
extern "C" uint32_t lmfb24(const char *text, uint32_t length, int32_t *result,
                           int32_t base) noexcept {
    return vel::util::text_to_integer(text, length, result, base);
}

// Write the low digits of a value in upper-case hexadecimal.
extern "C" uint32_t lmf42h(char *out, uint32_t value, uint32_t count) noexcept {
    return vel::util::hexadecimal(out, value, count);
}
