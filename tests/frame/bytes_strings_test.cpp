/*
 * Checks the string helpers byte by byte: changing letter case, comparing without regard to case,
 * padding, justifying, joining and bounded appending. Most tests run a table of inputs against
 * expected text and also check the returned pointer. Several fill the output with 'x' first, so a
 * write past the closing zero shows up as a changed byte.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "velmnt23/bytes.h"

namespace {

TEST(BytesStrings, Capitalize) {
    // A letter is raised when the byte before it is not a letter, and the other letters keep their
    // case: "wORLD" becomes "WORLD", not "World". Digits, '_', '-' and the apostrophe all end a
    // word, so "2nd" gives "2Nd". The byte 0xE9 counts as no letter, which is why the 't' after it
    // is raised.
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"hello wORLD 2nd", "Hello WORLD 2Nd"},
        {"", ""},
        {"a-b c_d", "A-B C_D"},
        {"ABC", "ABC"},
        {"o'neil", "O'Neil"},
        {"  x", "  X"},
        {"\xe9t\xe9", "\xe9T\xe9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        char out[64];
        EXPECT_EQ(lstrcp(out, c.in), out);
        EXPECT_STREQ(out, c.out);
        // Source and destination may be the same buffer.
        char same[64];
        std::strcpy(same, c.in);
        lstrcp(same, same);
        EXPECT_STREQ(same, c.out);
    }
}

TEST(BytesStrings, LowerAndUpper) {
    char out[64];
    EXPECT_EQ(lstrlo(out, "Hello, WORLD 1 [Z]"), out);
    EXPECT_STREQ(out, "hello, world 1 [z]");
    EXPECT_EQ(lstrup(out, "Hello, world 1 {a}"), out);
    EXPECT_STREQ(out, "HELLO, WORLD 1 {A}");
    lstrlo(out, "");
    EXPECT_STREQ(out, "");
    // Every byte follows the C library's classification.
    for (int c = 1; c < 256; ++c) {
        // A one-character string for each byte value; the loop starts at 1 because 0 would be the
        // terminator.
        const char in[2] = {static_cast<char>(c), 0};
        lstrlo(out, in);
        EXPECT_EQ(static_cast<unsigned char>(out[0]), std::isupper(c) ? c + 32 : c) << c;
        lstrup(out, in);
        EXPECT_EQ(static_cast<unsigned char>(out[0]), std::islower(c) ? c - 32 : c) << c;
    }
}

TEST(BytesStrings, CaselessCompare) {
    // The result is the difference of the first unequal bytes after case folding, not just a sign.
    // When one string ends first its zero takes part, so "abc" against "ab" gives 'c' - 0. '[' and
    // '{' lie 32 apart like a letter pair but must not be folded, giving -32. Bytes compare as
    // unsigned: 0xFF - 0x01 is 0xFE.
    struct Case {
        const char *a, *b;
        int32_t expected;
    } cases[] = {
        {"Hello", "hELLO", 0},         {"abc", "abd", -1},      {"abc", "ab", 'c'},
        {"ab", "abc", -'c'},           {"A[", "a{", '[' - '{'}, {"", "", 0},
        {"ZEBRA", "apple", 'z' - 'a'}, {"\xff", "\x01", 0xFE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(lstrlcomp(c.a, c.b), c.expected);
    }
}

TEST(BytesStrings, PadRight) {
    // The width is a minimum: "abcdef" with width 3 is copied whole, while "abc" with width 6
    // gains three pad characters.
    struct Case {
        const char *in;
        uint32_t width;
        char pad;
        const char *out;
    } cases[] = {
        {"abc", 6, '.', "abc..."}, {"abcdef", 3, '.', "abcdef"}, {"", 2, '*', "**"},
        {"abc", 0, '.', "abc"},    {"abc", 3, '.', "abc"},       {"abc", 4, ' ', "abc "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << " " << c.width);
        char out[32];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(lstrpd(out, c.in, c.width, c.pad), out);
        EXPECT_STREQ(out, c.out);
        // The byte after the terminator must still hold the fill.
        EXPECT_EQ(out[std::strlen(c.out) + 1], 'x');
    }
}

TEST(BytesStrings, PadRightOverlapping) {
    // The source occupies area + 10 to area + 14 with its zero, and the destination starts two
    // bytes before it, on it, or two bytes after it. With shift 2 a plain forward copy would
    // overwrite 'c' and 'd' before reading them.
    for (int shift : {-2, 0, 2}) {
        SCOPED_TRACE(shift);
        char area[32];
        std::memset(area, 'x', sizeof area);
        std::strcpy(area + 10, "abcd");
        EXPECT_EQ(lstrpd(area + 10 + shift, area + 10, 7, '-'), area + 10 + shift);
        EXPECT_STREQ(area + 10 + shift, "abcd---");
    }
}

TEST(BytesStrings, RightJustify) {
    // Unlike lstrpd, the width here is exact: a shorter string is padded on the left, a longer one
    // is cut to its first characters, so "abc" with width 2 gives "ab" and width 0 gives an empty
    // string.
    struct Case {
        const char *in;
        uint32_t width;
        char pad;
        const char *out;
    } cases[] = {
        {"abc", 5, '*', "**abc"}, {"abc", 2, '*', "ab"}, {"abc", 3, '*', "abc"},
        {"", 3, '-', "---"},      {"abc", 0, '*', ""},   {"7", 3, '0', "007"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << " " << c.width);
        char out[32];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(lstrrj(out, c.in, c.width, c.pad), out);
        EXPECT_STREQ(out, c.out);
        // The terminator belongs at out[width], so the next byte stays untouched.
        EXPECT_EQ(out[c.width + 1], 'x');
    }
}

TEST(BytesStrings, RightJustifyReadsNoFurtherThanTheWidth) {
    // There is no closing zero, so looking for one would read beyond the array; the width alone
    // must stop the read.
    const char unterminated[3] = {'a', 'b', 'c'};
    char out[8];
    lstrrj(out, unterminated, 3, ' ');
    EXPECT_STREQ(out, "abc");
}

TEST(BytesStrings, Concatenate) {
    char out[32];
    std::memset(out, 'x', sizeof out);
    // The null pointer ends the list, while an empty string adds nothing and does not end it. The
    // return value is the address of the closing zero, here out + 5, so a caller can go on writing
    // from there.
    EXPECT_EQ(lstrcpn(out, "ab", "", "cde", static_cast<char *>(nullptr)), out + 5);
    EXPECT_STREQ(out, "abcde");
    EXPECT_EQ(out[6], 'x');
    EXPECT_EQ(lstrcpn(out, static_cast<char *>(nullptr)), out);
    EXPECT_STREQ(out, "");
}

TEST(BytesStrings, AppendWithinAnEnd) {
    // The room counts the closing zero: "abcd" needs 5 bytes, and with 4 only "abc" fits. With 1
    // only the zero is written.
    struct Case {
        uint32_t room;
        const char *out;
    } cases[] = {{4, "abc"}, {5, "abcd"}, {10, "abcd"}, {3, "ab"}, {2, "a"}, {1, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.room);
        char area[16];
        std::memset(area, 'x', sizeof area);
        char *position = area + 2;
        char *end = position + c.room;
        char *result = lstrap(&position, end, "ab", "cd", static_cast<char *>(nullptr));
        // The position is moved to the new closing zero and the same address is returned, even
        // when the text was cut.
        EXPECT_EQ(result, position);
        EXPECT_EQ(position, area + 2 + std::strlen(c.out));
        EXPECT_STREQ(area + 2, c.out);
        for (char *p = end; p < area + sizeof area; ++p) EXPECT_EQ(*p, 'x');
        EXPECT_EQ(area[1], 'x');
    }
}

TEST(BytesStrings, AppendInSteps) {
    char area[8];
    std::memset(area, 'x', sizeof area);
    char *position = area;
    const char *end = area + 6;
    // Each call starts on the zero left by the one before and overwrites it, so the pieces join
    // up.
    lstrap(&position, end, "ab", static_cast<char *>(nullptr));
    EXPECT_EQ(position, area + 2);
    lstrap(&position, end, "c", "", static_cast<char *>(nullptr));
    EXPECT_EQ(position, area + 3);
    // Three bytes remain before the end, so "defg" is cut to "de" and the zero lands in area[5],
    // the last byte allowed.
    lstrap(&position, end, "defg", static_cast<char *>(nullptr));
    EXPECT_EQ(position, area + 5);
    EXPECT_STREQ(area, "abcde");
    EXPECT_EQ(area[6], 'x');
    // At the end nothing more is written, not even the zero.
    position = area + 6;
    EXPECT_EQ(lstrap(&position, end, "z", static_cast<char *>(nullptr)), area + 6);
    EXPECT_EQ(area[6], 'x');
    // With no strings the position only receives a zero.
    area[0] = 'q';
    position = area;
    EXPECT_EQ(lstrap(&position, end, static_cast<char *>(nullptr)), area);
    EXPECT_EQ(area[0], '\0');
}

} // namespace
