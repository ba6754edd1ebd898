// Double-precision scientific text.
#include <cstdio>
#include <cstring>

#include "velmnt23/util.h"

namespace vel::util {
namespace {

constexpr int max_precision = 14;

uint32_t scientific(char *out, double value, int32_t a, int32_t b) noexcept {
    const int64_t wanted = int64_t{a} + b - 1;
    const int precision = wanted >= max_precision ? max_precision
                          : wanted < 0            ? -1
                                                  : static_cast<int>(wanted);
    // Formatted apart: the text of a precision of 14 is at most 22 characters.
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (length < 0) {
        out[0] = '\0';
        return 0;
    }
    const auto n = static_cast<uint32_t>(length) < LMFD2E_BUFFER_SIZE - 1
                       ? static_cast<uint32_t>(length)
                       : LMFD2E_BUFFER_SIZE - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
    return n;
}

} // namespace
} // namespace vel::util

// Write a double in scientific notation.
extern "C" uint32_t lmfd2e(char *out, double value, int32_t a, int32_t b) noexcept {
    return vel::util::scientific(out, value, a, b);
}
