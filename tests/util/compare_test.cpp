/*
 * Checks lmfcmp, which compares two byte strings and returns the position of the first difference,
 * counted from 1, with the sign giving the order. Fixed cases pin exact values, and random strings
 * check the sign against std::string. A last test checks that lmfclr zeroes just the range it is
 * given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "velmnt23/util.h"

namespace {

int32_t compare(const std::string &a, const std::string &b) {
    return lmfcmp(reinterpret_cast<const uint8_t *>(a.data()), static_cast<uint32_t>(a.size()),
                  reinterpret_cast<const uint8_t *>(b.data()), static_cast<uint32_t>(b.size()));
}

TEST(UtilCompare, Positions) {
    struct Case {
        std::string a, b;
        int32_t expected;
    } cases[] = {
        {"abc", "abd", -3},
        {"abc", "ab", 3},
        {"ab", "abc", -3},
        {"abc", "abc", 0},
        {"", "", 0},
        {"", "a", -1},
        {"a", "", 1},
        {"\xff", "\x01", 1},
        {"b", "a", 1},
        {"ab", "ab  ", -3},
        {std::string("a\0b", 3), std::string("a\0c", 3), -3},
        {"xyz", "x", 2},
    };
    // A shorter string differs at the position after its end: "ab" against "abc" gives -3.
    // Trailing blanks count, and a zero byte does not end the comparison.
    for (const Case &c : cases) {
        SCOPED_TRACE("[" + c.a + "] [" + c.b + "]");
        EXPECT_EQ(compare(c.a, c.b), c.expected);
        EXPECT_EQ(compare(c.b, c.a), -c.expected) << "antisymmetric";
    }
}

// The sign is the unsigned bytewise order with a prefix first (std::string's order).
TEST(UtilCompare, SignIsTheBytewiseOrder) {
    std::mt19937 rng(5);
    for (int i = 0; i < 2000; ++i) {
        std::string a(rng() % 5, 0), b(rng() % 5, 0);
        // The small alphabet makes equal prefixes frequent, and 0xF0 would sort before the letters
        // if bytes were compared as signed.
        for (char &c : a) c = static_cast<char>(rng() % 3 ? 'a' + rng() % 2 : 0xF0);
        for (char &c : b) c = static_cast<char>(rng() % 3 ? 'a' + rng() % 2 : 0xF0);
        const int32_t r = compare(a, b);
        const int expected = a.compare(b); // char_traits<char> compares as unsigned char
        EXPECT_EQ(r > 0, expected > 0) << a << " " << b;
        EXPECT_EQ(r < 0, expected < 0) << a << " " << b;
        if (r != 0) {
            // A result of -3 means that the first two bytes agree.
            const auto where = static_cast<size_t>(std::abs(r)) - 1;
            EXPECT_EQ(std::string(a, 0, where), std::string(b, 0, where)) << "equal before it";
        }
    }
}

TEST(UtilCompare, Clear) {
    std::vector<uint8_t> buffer(16, 0xAB);
    lmfclr(buffer.data() + 2, 10);
    // Starting at 2 with length 10 clears elements 2 to 11; the neighbours on both sides must keep
    // 0xAB.
    for (size_t i = 0; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], i >= 2 && i < 12 ? 0 : 0xAB) << i;
    lmfclr(buffer.data(), 0);
    EXPECT_EQ(buffer[0], 0xAB);
}

} // namespace
