/*
 * Checks the conversions between 32-bit integers and text in both directions, plus a fixed-width
 * hexadecimal form. to_text runs the two number-to-text functions on the same value, so a case
 * that passes through it covers both, and the parsing table calls both parsers likewise. For
 * output the sign of the base chooses the reading: 2 to 36 prints the bits as unsigned, -2 to -36
 * prints a signed number, and 0 means signed decimal. Texts carry a length, not a terminator.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "velmnt23/util.h"

namespace {

// Filling the buffer with 'x' first lets out[n] show that nothing was written just after the text.
// The four spare bytes keep that index inside the array even when n equals LMF42B_MAX_LENGTH.
std::string to_text(int32_t value, int32_t base) {
    char out[LMF42B_MAX_LENGTH + 4];
    std::memset(out, 'x', sizeof out);
    const uint32_t n = lmf42b(out, value, base);
    EXPECT_LE(n, LMF42B_MAX_LENGTH);
    EXPECT_EQ(out[n], 'x') << "no terminator is written";
    // Without spare bytes: the longest text, a minus and 32 binary digits for INT32_MIN in base
    // -2, must fit in LMF42B_MAX_LENGTH.
    char twin[LMF42B_MAX_LENGTH];
    EXPECT_EQ(lmfw2b(twin, value, base), n);
    EXPECT_EQ(std::string(twin, n), std::string(out, n)) << "lmfw2b is the same operation";
    return std::string(out, n);
}

TEST(UtilIntegerText, ToText) {
    struct Case {
        int32_t value, base;
        const char *text;
    } cases[] = {
        {-255, 0, "-255"},
        {-255, -16, "-ff"},
        {-255, 16, "ffffff01"},
        {0, 0, "0"},
        {0, 2, "0"},
        {0, -36, "0"},
        {255, 16, "ff"},
        {35, 36, "z"},
        {36, 36, "10"},
        {-36, -36, "-10"},
        {INT32_MAX, 0, "2147483647"},
        {INT32_MIN, 0, "-2147483648"},
        {INT32_MIN, -2, "-10000000000000000000000000000000"},
        {-1, 2, "11111111111111111111111111111111"},
        {-1, 10, "4294967295"},
        {-1, 36, "1z141z3"},
        {5, -10, "5"},
        {123456789, 8, "726746425"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " base " << c.base);
        EXPECT_EQ(to_text(c.value, c.base), c.text);
    }
}

// A refused base gives length 0 and leaves the buffer untouched, which to_text turns into "".
// INT32_MIN is worth its place because its negation does not fit in int32_t.
TEST(UtilIntegerText, ToTextRejectsBasesOutsideTheRange) {
    for (int32_t base : {1, -1, 37, -37, 100, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(base);
        EXPECT_EQ(to_text(12, base), "");
    }
}

// Every base from 2 to 36 agrees with strtoul / strtol.
TEST(UtilIntegerText, ToTextAgreesWithTheCLibrary) {
    const int32_t values[] = {0, 1, 7, -7, 1000, -1000, 65535, 2147483647, INT32_MIN, -123456};
    for (int32_t base = 2; base <= 36; ++base)
        for (int32_t v : values) {
            // The positive base prints the bit pattern, so -7 in base 10 is "4294967289" and has
            // to be compared as unsigned.
            const std::string u = to_text(v, base);
            EXPECT_EQ(std::strtoul(u.c_str(), nullptr, base), static_cast<uint32_t>(v));
            const std::string s = to_text(v, -base);
            EXPECT_EQ(std::strtol(s.c_str(), nullptr, base), v);
        }
}

// The consumed count includes blanks, sign and prefix: "  -0x1F" is 2 + 1 + 2 + 2 = 7. Without a
// digit both count and value are 0, even for "0xg". Too large a number keeps its low 32 bits, so
// 4294967296 gives 0 with all 10 characters consumed.
TEST(UtilIntegerText, FromText) {
    struct Case {
        std::string text;
        int32_t base;
        uint32_t consumed;
        int32_t value;
    } cases[] = {
        {"  -0x1F", 16, 7, -31},
        {"z", 10, 0, 0},
        {"", 10, 0, 0},
        {"   ", 10, 0, 0},
        {"123", 0, 3, 123},
        {"123abc", 10, 3, 123},
        {"+42 ", 10, 3, 42},
        {"-", 10, 0, 0},
        {"\t\n\v\f\r 9", 10, 7, 9},
        {"0x", 16, 0, 0},
        {"0xg", 16, 0, 0},
        {"0X10", 16, 4, 16},
        {"0x10", 10, 1, 0},
        {"0x10", 0, 1, 0},
        {"fF", 16, 2, 255},
        {"Zz", 36, 2, 35 * 36 + 35},
        {"1012", 2, 3, 5},
        {"4294967295", 10, 10, -1},
        {"4294967296", 10, 10, 0},
        {"-2147483648", 10, 11, INT32_MIN},
        {"99999999999", 10, 11, static_cast<int32_t>(99999999999ULL & 0xFFFFFFFFu)},
        {"12", -10, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.text << "] base " << c.base);
        // A start value that no case expects shows that the parser stores 0 when it finds no
        // number.
        int32_t value = 777;
        const auto length = static_cast<uint32_t>(c.text.size());
        EXPECT_EQ(lmfb2w(c.text.data(), length, &value, c.base), c.consumed);
        EXPECT_EQ(value, c.value);
        int32_t twin = 777;
        EXPECT_EQ(lmfb24(c.text.data(), length, &twin, c.base), c.consumed);
        EXPECT_EQ(twin, c.value) << "lmfb24 is the same operation";
    }
}

TEST(UtilIntegerText, FromTextStaysWithinTheLength) {
    const char text[] = "  -12345";
    int32_t value = 0;
    // Five characters are "  -12"; the digits beyond the length must not be read. Three characters
    // end at the minus, which counts as no number.
    EXPECT_EQ(lmfb2w(text, 5, &value, 10), 5u);
    EXPECT_EQ(value, -12);
    EXPECT_EQ(lmfb2w(text, 3, &value, 10), 0u);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(lmfb2w("0x1", 2, &value, 16), 0u) << "the prefix, then no digit";
    EXPECT_EQ(lmfb2w("123", 3, nullptr, 10), 3u) << "a null result is allowed";
}

TEST(UtilIntegerText, RoundTrip) {
    for (int32_t base = 2; base <= 36; ++base)
        for (int32_t v : {0, 1, -1, 99, -99, INT32_MAX, INT32_MIN, 31415926}) {
            char out[LMF42B_MAX_LENGTH];
            const uint32_t n = lmf42b(out, v, -base);
            int32_t back = 0;
            EXPECT_EQ(lmfb2w(out, n, &back, base), n);
            EXPECT_EQ(back, v) << base;
        }
}

// The count is the exact width: short values get leading zeros, and long ones lose their high
// digits, so 0xABC in width 2 is "BC".
TEST(UtilIntegerText, FixedWidthHexadecimal) {
    struct Case {
        uint32_t value, count;
        const char *text;
    } cases[] = {
        {0xABC, 5, "00ABC"},
        {0xABC, 2, "BC"},
        {0xABC, 0, ""},
        {0xDEADBEEF, 8, "DEADBEEF"},
        {0xDEADBEEF, 10, "00DEADBEEF"},
        {0, 1, "0"},
        {0x1234567F, 1, "F"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char out[16];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(lmf42h(out, c.value, c.count), c.count);
        EXPECT_EQ(std::string(out, c.count), c.text);
        EXPECT_EQ(out[c.count], 'x');
    }
}

} // namespace
