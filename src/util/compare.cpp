// Byte-string comparison that reports where two strings part, and clearing a buffer.
#include <algorithm>
#include <cstring>

#include "velmnt23/util.h"

namespace vel::util {
namespace {

int32_t compare_bytes(const uint8_t *a, uint32_t length_a, const uint8_t *b,
                      uint32_t length_b) noexcept {
    const uint32_t common = std::min(length_a, length_b);
    for (uint32_t i = 0; i < common; ++i)
        if (a[i] != b[i]) {
            const auto place = static_cast<int32_t>(i + 1);
            return a[i] < b[i] ? -place : place;
        }
    if (length_a == length_b) return 0;
    const auto place = static_cast<int32_t>(common + 1);
    return length_a < length_b ? -place : place;
}

} // namespace
} // namespace vel::util

// Compare two byte strings, reporting the position where they part.
extern "C" int32_t lmfcmp(const uint8_t *a, uint32_t length_a, const uint8_t *b,
                          uint32_t length_b) noexcept {
    return vel::util::compare_bytes(a, length_a, b, length_b);
}

// Clear a buffer.
extern "C" void lmfclr(void *buffer, uint32_t length) noexcept {
    if (buffer && length) std::memset(buffer, 0, length);
}
