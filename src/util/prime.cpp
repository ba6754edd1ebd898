// The next odd prime, for table sizes.
#include "velmnt23/util.h"

namespace vel::util {
namespace {

constexpr uint32_t largest_prime = 4294967291u; // the largest prime below 2^32

bool has_odd_divisor(uint32_t candidate) noexcept {
    for (uint64_t d = 3; d * d <= candidate; d += 2)
        if (candidate % d == 0) return true;
    return false;
}

uint32_t next_prime(uint32_t n) noexcept {
    if (n < 3) return 3;
    if (n > largest_prime) return 0;
    uint32_t candidate = n % 2 == 0 ? n + 1 : n;
    while (has_odd_divisor(candidate)) candidate += 2;
    return candidate;
}

} // namespace
} // namespace vel::util

// The smallest odd prime not below n.
extern "C" uint32_t lmfprim(uint32_t n) noexcept {
    return vel::util::next_prime(n);
}
