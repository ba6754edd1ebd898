// Bit vectors: bit i is bit (i mod 8) of byte i div 8.
#include "velmnt23/bytes.h"

namespace vel::bytes {
namespace {

inline uint32_t vector_bytes(uint32_t n) noexcept {
    return n / 8 + (n % 8 != 0);
}

inline bool bit(const uint8_t *bits, uint32_t i) noexcept {
    return (bits[i / 8] >> (i % 8)) & 1u;
}

void unpack(uint8_t *bytes, const uint8_t *bits, uint32_t n, uint8_t mask) noexcept {
    for (uint32_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(bit(bits, i) ? bytes[i] | mask : bytes[i] & ~mask);
}

void pack(uint8_t *bits, const uint8_t *bytes, uint32_t n, uint8_t mask) noexcept {
    for (uint32_t whole = 0; whole < n / 8; ++whole) {
        uint8_t b = 0;
        for (uint32_t k = 0; k < 8; ++k)
            if (bytes[whole * 8 + k] & mask) b |= static_cast<uint8_t>(1u << k);
        bits[whole] = b;
    }
    if (const uint32_t partial = n % 8) {
        const uint32_t first = n - partial;
        uint8_t b = bits[first / 8] & static_cast<uint8_t>(0xFFu << partial);
        for (uint32_t k = 0; k < partial; ++k)
            if (bytes[first + k] & mask) b |= static_cast<uint8_t>(1u << k);
        bits[first / 8] = b;
    }
}

// Each output byte is the eight source bits from offset + 8k on, taken from
// at most two source bytes; no source byte past the last of them is read.
void copy_bits(uint8_t *out, const uint8_t *in, uint32_t offset, uint32_t n) noexcept {
    const uint8_t *src = in + offset / 8;
    const uint32_t shift = offset % 8;
    const uint32_t count = vector_bytes(n);
    for (uint32_t k = 0; k < count; ++k) {
        out[k] = shift == 0 ? src[k]
                            : static_cast<uint8_t>((src[k] >> shift) | (src[k + 1] << (8 - shift)));
    }
}

template <class Op>
void combine(uint8_t *out, const uint8_t *a, const uint8_t *b, uint32_t n, Op op) noexcept {
    const uint32_t count = vector_bytes(n);
    for (uint32_t k = 0; k < count; ++k) out[k] = static_cast<uint8_t>(op(a[k], b[k]));
}

} // namespace
} // namespace vel::bytes

// Unpack a bit vector into the mask bits of bytes.
extern "C" void lbitvu(uint8_t *bytes, const uint8_t *bits, uint32_t n, uint8_t mask) noexcept {
    vel::bytes::unpack(bytes, bits, n, mask);
}

// Pack the mask bits of bytes into a bit vector.
extern "C" void lbitvpk(uint8_t *bits, const uint8_t *bytes, uint32_t n, uint8_t mask) noexcept {
    vel::bytes::pack(bits, bytes, n, mask);
}

// Copy bits from a bit offset to bit 0.
extern "C" void lbitvcp(uint8_t *out, const uint8_t *in, uint32_t offset, uint32_t n) noexcept {
    vel::bytes::copy_bits(out, in, offset, n);
}

// Combine two bit vectors by OR.
extern "C" void lbitvo(uint8_t *out, const uint8_t *a, const uint8_t *b, uint32_t n) noexcept {
    vel::bytes::combine(out, a, b, n, [](uint8_t x, uint8_t y) { return x | y; });
}

// Combine two bit vectors by XOR.
extern "C" void lbitvx(uint8_t *out, const uint8_t *a, const uint8_t *b, uint32_t n) noexcept {
    vel::bytes::combine(out, a, b, n, [](uint8_t x, uint8_t y) { return x ^ y; });
}
