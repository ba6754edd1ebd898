/*
 * Checks that lmfprim returns the smallest odd prime not below its argument, by known values and
 * by trial division.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "velmnt23/util.h"

namespace {

// The 64-bit type keeps d * d from wrapping for a 32-bit n.
bool is_prime(uint64_t n) {
    if (n < 2) return false;
    for (uint64_t d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

TEST(UtilPrime, KnownValues) {
    // 4294967291 is the largest 32-bit prime, so anything above it gives 0. Arguments 0 to 2 give
    // 3, as 2 is not odd.
    struct Case {
        uint32_t n, prime;
    } cases[] = {
        {0, 3},
        {1, 3},
        {2, 3},
        {3, 3},
        {4, 5},
        {8, 11},
        {9, 11},
        {13, 13},
        {24, 29},
        {25, 29},
        {100, 101},
        {1000, 1009},
        {65536, 65537},
        {4294967291u, 4294967291u},
        {4294967290u, 4294967291u},
        {4294967292u, 0},
        {4294967295u, 0},
        {2147483647u, 2147483647u},
        {2147483648u, 2147483659u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(lmfprim(c.n), c.prime);
    }
}

TEST(UtilPrime, SmallestOddPrimeNotBelow) {
    for (uint32_t n = 3; n < 5000; ++n) {
        const uint32_t p = lmfprim(n);
        ASSERT_GE(p, n);
        ASSERT_TRUE(is_prime(p)) << n;
        ASSERT_EQ(p % 2, 1u);
        for (uint32_t q = n; q < p; ++q) ASSERT_FALSE(is_prime(q) && q % 2 == 1) << n << " " << q;
    }
}

} // namespace
