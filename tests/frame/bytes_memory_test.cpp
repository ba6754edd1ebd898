/*
 * Exercises the byte-area calls: case conversion, comparison, search, replacement, and tab
 * expansion and compression. Most tests run a table of cases, and outputs are usually followed by
 * sentinel bytes so that a write past the allowed room is noticed. Random rounds then check rules
 * that link calls, such as a limited replacement against one with ample room, or expansion undoing
 * compression.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "velmnt23/bytes.h"

namespace {

// Gives the string's bytes without copying, so the pointer is good only while the string lives and
// is not changed.
const uint8_t *u(const std::string &s) {
    return reinterpret_cast<const uint8_t *>(s.data());
}
uint32_t len(const std::string &s) {
    return static_cast<uint32_t>(s.size());
}

// Fills the space beyond an output. It is not a character the cases use as text, so a changed
// guard byte stands out.
constexpr uint8_t sentinel = 0xEE;

TEST(BytesMemory, CaseCopiesUseTheRuntimeConversion) {
    const std::string in = "Hello, World! 123 [z]";
    std::string out(in.size(), '?');
    lmemlo(reinterpret_cast<uint8_t *>(&out[0]), u(in), len(in));
    EXPECT_EQ(out, "hello, world! 123 [z]");
    lmemup(reinterpret_cast<uint8_t *>(&out[0]), u(in), len(in));
    EXPECT_EQ(out, "HELLO, WORLD! 123 [Z]");
    // Every byte value is compared with the C library's own conversion, so the calls must follow
    // whatever that gives in the locale in force.
    for (int c = 0; c < 256; ++c) {
        uint8_t b = static_cast<uint8_t>(c), lo, up;
        lmemlo(&lo, &b, 1);
        lmemup(&up, &b, 1);
        EXPECT_EQ(lo, static_cast<uint8_t>(std::tolower(c))) << c;
        EXPECT_EQ(up, static_cast<uint8_t>(std::toupper(c))) << c;
    }
}

TEST(BytesMemory, CaseCopiesOverlap) {
    const std::string text = "AbCdEfGhIjKlMnOp";
    for (int shift : {-3, -1, 0, 1, 3}) {
        SCOPED_TRACE(shift);
        // The text sits at 10 to 25 in an area of 40, so shifts of up to 3 either way stay inside.
        std::vector<uint8_t> area(40, '.');
        std::memcpy(area.data() + 10, text.data(), text.size());
        lmemlo(area.data() + 10 + shift, area.data() + 10, len(text));
        EXPECT_EQ(std::string(area.begin() + 10 + shift, area.begin() + 10 + shift + 16),
                  "abcdefghijklmnop");
        // The second conversion moves the text back, so the overlap runs the other way.
        lmemup(area.data() + 10, area.data() + 10 + shift, len(text));
        EXPECT_EQ(std::string(area.begin() + 10, area.begin() + 26), "ABCDEFGHIJKLMNOP");
    }
}

TEST(BytesMemory, CaselessCompare) {
    struct Case {
        std::string a, b;
        uint32_t n;
        // The result is the difference of the first unequal bytes after folding case, taken as
        // unsigned: 0xFF against 0x01 gives 254. Characters that are not letters are not folded,
        // so [ and { differ by 32.
        int32_t expected;
    } cases[] = {
        {"ABC", "abc", 3, 0},        {"abd", "ABC", 3, 1},     {"A[", "a{", 2, '[' - '{'},
        {"Z", "a", 1, 25},           {"abX", "abY", 2, 0},     {"", "", 0, 0},
        {"a\xff", "A\x01", 2, 0xFE}, {"MIXed", "mixED", 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(lmemlcomp(u(c.a), u(c.b), c.n), c.expected);
    }
}

TEST(BytesMemory, BlankPaddedCompare) {
    struct Case {
        std::string a, b;
        // The result is the position of the first difference, counted from 1, with the sign
        // showing which side is greater; it is not a byte difference. The shorter side is read as
        // if filled with blanks. For ab against ab, blank, 0x01, the fourth place compares a blank
        // with 0x01, so the result is 4; a tab sorts below a blank and gives -3.
        int32_t expected;
    } cases[] = {
        {"ab", "ab  ", 0},    {"ab", "abc", -3},     {"abd", "abc", 3},  {"abc", "ab", 3},
        {"", "", 0},          {"", "   ", 0},        {"a", "b", -1},     {"\xff", "\x01", 1},
        {"ab", "ab \x01", 4}, {"ab \x01", "ab", -4}, {"ab\t", "ab", -3}, {"ab", "ab   z", -6},
        {"ab    ", "ab", 0},  {"abc", "abc", 0},     {"ab ", "ab", 0},   {"x", "", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("[" + c.a + "] [" + c.b + "]");
        EXPECT_EQ(lmemcpp(u(c.a), len(c.a), u(c.b), len(c.b)), c.expected);
    }
}

TEST(BytesMemory, Search) {
    struct Case {
        std::string area, pattern;
        // A pattern that is not found gives the length of the area, and an empty pattern is found
        // at 0. For an empty area both results are 0, so a caller cannot tell them apart by the
        // number alone.
        uint32_t expected;
    } cases[] = {
        {"abcabc", "ca", 2}, {"abcabc", "x", 6},  {"abcabc", "", 0},    {"abc", "abcd", 3},
        {"aaab", "aab", 1},  {"abcabc", "bc", 1}, {"abcabc", "abc", 0}, {"abc", "abc", 0},
        {"", "a", 0},        {"", "", 0},         {"abcabd", "abd", 3}, {"xxa", "ab", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.area + " / " + c.pattern);
        EXPECT_EQ(lmemsub(u(c.area), len(c.area), u(c.pattern), len(c.pattern)), c.expected);
    }
}

TEST(BytesMemory, CopyReplacing) {
    struct Case {
        uint32_t capacity;
        std::string in, pattern, replacement, out;
        // Counts the input bytes left unread. With a capacity of 4, banana gives b and AN, three
        // bytes; the next AN needs two but one is free, so ana stays and rest is 3. Replaced text
        // is not searched again: XaX with X to XX gives XXaXX.
        uint32_t rest;
    } cases[] = {
        {20, "banana", "an", "AN", "bANANa", 0},
        {20, "banana", "an", "", "ba", 0},
        {20, "banana", "", "X", "banana", 0},
        {3, "banana", "", "X", "ban", 3},
        // The second replacement does not fit: the occurrence is not consumed.
        {4, "banana", "an", "AN", "bAN", 3},
        {5, "banana", "an", "AN", "bANAN", 1},
        {6, "banana", "an", "AN", "bANANa", 0},
        {20, "aaab", "ab", "Z", "aaZ", 0},
        {20, "ab", "abc", "X", "ab", 0},
        {20, "xxa", "ab", "X", "xxa", 0},
        {0, "abc", "b", "X", "", 3},
        {5, "XX", "X", "abc", "abc", 1},
        {20, "", "X", "abc", "", 0},
        {20, "XaX", "X", "XX", "XXaXX", 0},
        // A full output stops the copy, even before an occurrence that would write nothing.
        {2, "abX", "X", "", "ab", 1},
        {2, "abcd", "cd", "", "ab", 2},
        {20, "abab", "ab", "", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.capacity << " " << c.in << " " << c.pattern << "->" << c.replacement);
        std::vector<uint8_t> out(c.capacity + 4, sentinel);
        // Starts at a value no case expects, so a call that left it unset would fail.
        uint32_t rest = 12345;
        const uint32_t written =
            lmemcpr(out.data(), c.capacity, u(c.in), len(c.in), u(c.pattern), len(c.pattern),
                    u(c.replacement), len(c.replacement), &rest);
        EXPECT_EQ(written, c.out.size());
        EXPECT_EQ(std::string(out.begin(), out.begin() + written), c.out);
        EXPECT_EQ(rest, c.rest);
        for (size_t i = c.capacity; i < out.size(); ++i) EXPECT_EQ(out[i], sentinel);
        EXPECT_EQ(lmemcpr(out.data(), c.capacity, u(c.in), len(c.in), u(c.pattern), len(c.pattern),
                          u(c.replacement), len(c.replacement), nullptr),
                  written)
            << "a null rest word is allowed";
    }
}

// Rooms of 0, 1, exact - 1, exact and exact + 1 (and random ones): the output
// never passes the room, and it is what the consumed input gives with room to spare.
TEST(BytesMemory, CopyReplacingCapacityHarness) {
    // The fixed seed repeats the same rounds on each run, so a failure can be reproduced.
    std::mt19937 rng(9);
    const std::string patterns[] = {"ab", "a", "aba", ""};
    const std::string replacements[] = {"", "X", "XYZW"};
    for (int round = 0; round < 300; ++round) {
        // At most 23 letters from a small alphabet, which makes matches and partial matches
        // frequent. The longest output is 23 times 4, or 92 bytes, so the 200-byte buffers never
        // limit the full copy.
        std::string in(rng() % 24, 'a');
        for (char &c : in) c = "abc"[rng() % 3];
        const std::string &pattern = patterns[rng() % 4];
        const std::string &replacement = replacements[rng() % 3];
        std::vector<uint8_t> full(200);
        uint32_t rest = 0;
        const uint32_t exact = lmemcpr(full.data(), 200, u(in), len(in), u(pattern), len(pattern),
                                       u(replacement), len(replacement), &rest);
        ASSERT_EQ(rest, 0u);
        // The guard for an exact length of 0 keeps exact - 1 from wrapping round to a huge room.
        for (uint32_t room : {0u, 1u, exact ? exact - 1 : 0u, exact, exact + 1,
                              static_cast<uint32_t>(rng() % (exact + 2))}) {
            SCOPED_TRACE(testing::Message()
                         << in << " " << pattern << "->" << replacement << " room " << room);
            std::vector<uint8_t> out(room + 4, sentinel);
            const uint32_t written = lmemcpr(out.data(), room, u(in), len(in), u(pattern),
                                             len(pattern), u(replacement), len(replacement), &rest);
            ASSERT_LE(written, room);
            ASSERT_LE(rest, len(in));
            for (size_t i = room; i < out.size(); ++i) ASSERT_EQ(out[i], sentinel);
            if (room >= exact) ASSERT_EQ(written, exact);
            // A full output stops before an occurrence even when it would write
            // nothing, so only a room beyond the exact one consumes all input.
            if (room > exact) ASSERT_EQ(rest, 0u);
            // The central rule: converting just the consumed part, with ample room, must give the
            // same output. It would break if rest counted an occurrence as read although its
            // replacement had not been written.
            const std::string consumed = in.substr(0, in.size() - rest);
            std::vector<uint8_t> again(200);
            const uint32_t n = lmemcpr(again.data(), 200, u(consumed), len(consumed), u(pattern),
                                       len(pattern), u(replacement), len(replacement), nullptr);
            ASSERT_EQ(std::string(again.begin(), again.begin() + n),
                      std::string(out.begin(), out.begin() + written));
        }
    }
}

TEST(BytesMemory, ReplaceInPlace) {
    struct Case {
        std::string area;
        uint32_t capacity;
        std::string pattern, replacement, result;
        // The offset is in the area as it stands after the earlier replacements. With a capacity
        // of 5, aXbX first becomes aYYbX, which fills the area; the second X would need a sixth
        // byte, so it stays and is reported at 4. With a capacity of 4 even the first does not
        // fit, and the area is unchanged.
        int stop; // offset of the occurrence that did not fit, -1 for none
    } cases[] = {
        {"aXbX", 10, "X", "YY", "aYYbYY", -1},
        {"aXbX", 6, "X", "YY", "aYYbYY", -1},
        {"aXbX", 5, "X", "YY", "aYYbX", 4},
        {"aXbX", 4, "X", "YY", "aXbX", 1},
        {"aXa", 10, "X", "XX", "aXXa", -1},
        {"aXXbXX", 6, "XX", "", "ab", -1},
        {"aaa", 3, "aa", "b", "ba", -1},
        {"abc", 3, "", "Z", "abc", -1},
        {"abc", 3, "x", "Z", "abc", -1},
        {"ab", 9, "abc", "Z", "ab", -1},
        {"", 9, "a", "Z", "", -1},
        {"xyxy", 4, "xy", "yx", "yxyx", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.area << " " << c.capacity << " " << c.pattern << "->" << c.replacement);
        std::vector<uint8_t> area(c.capacity + 4, sentinel);
        std::memcpy(area.data(), c.area.data(), c.area.size());
        uint8_t *stop = area.data() + 999;
        const uint32_t length =
            lmemrep(area.data(), len(c.area), c.capacity, u(c.pattern), len(c.pattern),
                    u(c.replacement), len(c.replacement), &stop);
        EXPECT_EQ(length, c.result.size());
        EXPECT_EQ(std::string(area.begin(), area.begin() + length), c.result);
        // A null stop means every occurrence was replaced or there was none; otherwise it points
        // into the caller's own area.
        EXPECT_EQ(stop, c.stop < 0 ? nullptr : area.data() + c.stop);
        for (size_t i = c.capacity; i < area.size(); ++i) EXPECT_EQ(area[i], sentinel);
    }
}

std::string expand(const std::string &in) {
    // The result is at most the work size, so index n always falls inside the extra bytes.
    std::vector<uint8_t> out(LMEMRTB_WORK_SIZE + 8, sentinel);
    const uint32_t n = lmemrtb(out.data(), u(in), len(in));
    EXPECT_EQ(out[n], sentinel) << "nothing written past the result";
    return std::string(out.begin(), out.begin() + n);
}

TEST(BytesMemory, ExpandTabs) {
    struct Case {
        // Tab stops lie every 8 columns, and a tab at a stop adds a full 8 blanks. A newline takes
        // up a column like other bytes, so the tab after it adds only 7.
        std::string in, out;
    } cases[] = {
        {"\tab", "        ab"},
        {"a\tb", "a       b"},
        {"abcdefgh\t", "abcdefgh        "},
        {"abcdefg\tx", "abcdefg x"},
        {"\n\t", "\n       "},
        {"\t\t", std::string(16, ' ')},
        {"", ""},
        {"no tabs", "no tabs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(expand(c.in), c.out);
    }
}

// Expansions up to the 4096-byte work area are written; longer ones are refused whole.
TEST(BytesMemory, ExpandTabsBoundary) {
    struct Case {
        std::string in;
        // The limit applies to the expanded length. After 4088 letters a tab adds 8 and reaches
        // 4096 exactly; after 4089 it adds 7 and ends at the same place, so one more letter is
        // refused. A refusal returns 0, the same number an empty input gives.
        uint32_t expected;
    } cases[] = {
        {std::string(4096, 'a'), 4096},        {std::string(4097, 'a'), 0},
        {std::string(4095, 'a') + "\t", 4096}, {std::string(4096, 'a') + "\t", 0},
        {std::string(4089, 'a') + "\t", 4096}, {std::string(4089, 'a') + "\tb", 0},
        {std::string(512, '\t'), 4096},        {std::string(513, '\t'), 0},
        {std::string(4088, 'a') + "\t", 4096}, {std::string(4088, 'a') + "\tb", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.size());
        std::vector<uint8_t> out(LMEMRTB_WORK_SIZE + 8, sentinel);
        EXPECT_EQ(lmemrtb(out.data(), u(c.in), len(c.in)), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(out[0], sentinel) << "a refused input writes nothing";
        } else {
            for (uint32_t i = 0; i < c.expected; ++i) ASSERT_NE(out[i], '\t');
            EXPECT_EQ(out[c.expected], sentinel);
        }
    }
}

TEST(BytesMemory, ExpandTabsInPlace) {
    std::vector<uint8_t> area(64, sentinel);
    std::memcpy(area.data(), "\tab\tc", 5);
    // The result grows from 5 to 17 bytes in the same area, which must have the room. The first
    // tab alone spreads over 8 bytes, so input not yet read must be kept from being overwritten.
    EXPECT_EQ(lmemrtb(area.data(), area.data(), 5), 17u);
    EXPECT_EQ(std::string(area.begin(), area.begin() + 17), "        ab      c");
}

std::string compress(const std::string &in) {
    // Compression never lengthens the text, so an output as large as the input is enough, plus
    // guard bytes.
    std::vector<uint8_t> out(in.size() + 4, sentinel);
    const uint32_t n = lmemcps(out.data(), u(in), len(in));
    EXPECT_LE(n, in.size());
    EXPECT_EQ(out[n], sentinel) << "nothing written past the result";
    return std::string(out.begin(), out.begin() + n);
}

TEST(BytesMemory, CompressBlanks) {
    struct Case {
        // A run of two or more blanks that reaches a tab stop becomes a tab; a single blank before
        // a stop stays, as a tab would save nothing. Blanks past the stop remain, and trailing
        // blanks are dropped. Here a newline or carriage return starts the column count again:
        // after a newline, 8 blanks become a tab but 6 do not.
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"    ", ""},
        {"ab      ", "ab"},
        {"ab      cd", "ab\tcd"},
        {"abcdefg cd", "abcdefg cd"},
        {"abcdef  gh", "abcdef\tgh"},
        {"abcdef   gh", "abcdef\t gh"},
        {"abcdefgh  x", "abcdefgh  x"},
        {"        x", "\tx"},
        {std::string(16, ' ') + "x", "\t\tx"},
        {std::string(17, ' ') + "x", "\t\t x"},
        {"a\n      b", "a\n      b"},
        {"a\n        b", "a\n\tb"},
        {"ab\t  cd", "ab\t  cd"},
        {"ab\t        cd", "ab\t\tcd"},
        {"a\r       b", "a\r       b"},
        {"x       y       z   ", "x\ty\tz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(compress(c.in), c.out);
    }
}

TEST(BytesMemory, CompressInPlaceAndExpandBack) {
    std::mt19937 rng(3);
    for (int round = 0; round < 500; ++round) {
        std::string line(rng() % 60, ' ');
        // Two in three characters are blanks on average, so long runs that cross tab stops are
        // common.
        for (char &c : line) c = rng() % 3 ? ' ' : 'a' + static_cast<char>(rng() % 26);
        // Compression drops trailing blanks for good, so expansion can only be expected to restore
        // the trimmed line.
        std::string trimmed = line;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        std::vector<uint8_t> area(line.begin(), line.end());
        const uint32_t n = lmemcps(area.data(), area.data(), len(line));
        const std::string compressed(area.begin(), area.begin() + n);
        ASSERT_EQ(compressed, compress(line)) << "in place gives the same as apart";
        ASSERT_EQ(expand(compressed), trimmed) << "[" << line << "]";
    }
}

} // namespace
