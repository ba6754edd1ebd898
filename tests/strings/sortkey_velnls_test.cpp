// velnls sortkey, normal and sort --keys: the keys in hexadecimal, and the
// order of sort --keys exactly that of sort.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "velmnt23/sortkeys.h"
#include "velnls_run.hpp"

namespace {

// Builds count lines of 0 to 6 tokens, each closed by a newline, so empty lines occur. Tokens are
// added whole, which keeps multibyte characters and shifted runs intact. The list must not be
// empty, as size() - 1 would wrap around.
std::string random_lines(const std::vector<std::string> &tokens, unsigned seed, int count = 400) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> length(0, 6);
    std::uniform_int_distribution<size_t> pick(0, tokens.size() - 1);
    std::string out;
    for (int i = 0; i < count; ++i) {
        for (int n = length(rng); n > 0; --n) out += tokens[pick(rng)];
        out += '\n';
    }
    return out;
}

// Makes a one-byte token of each byte up to the closing zero. It suits single-byte charsets only;
// the multibyte cases below list their tokens by hand.
std::vector<std::string> bytes_of(const char *alphabet) {
    std::vector<std::string> tokens;
    for (const char *p = alphabet; *p; ++p) tokens.emplace_back(1, *p);
    return tokens;
}

// Sorts the same input without and with --keys and takes the first output as the expected one.
// Lines such as a and A can tie under --ignore-case yet differ in bytes, so the equality also
// covers the order in which ties come out.
TEST(VelnlsSortKeys, SortByKeysGivesTheOrderOfSort) {
    const auto latin = bytes_of("aAcChHlLsSzZdgny-' \xdf\xe4\xc4\xe9\xf1\xe5");
    const struct {
        const char *locale, *sort;
        std::vector<std::string> tokens;
    } cases[] = {
        {".WE8ISO8859P1", "BINARY", latin},
        {".WE8ISO8859P1", "GERMAN", latin},
        {".WE8ISO8859P1", "XGERMAN", latin},
        {".WE8ISO8859P1", "XSPANISH", latin},
        {".WE8ISO8859P1", "XHUNGARIAN", latin},
        {".WE8ISO8859P1", "XDANISH", latin},
        {".TH8TISASCII", "THAI_DICTIONARY", bytes_of("a\xa1\xa2\xe0\xe8\xec\xcf")},
        {".JA16SJIS", "BINARY", {"a", "A", "\xc0", "\x82\xa0", "\x82\x60", "\x82\x81"}},
        {".JA16DBCS", "BINARY", {"\xc1", "\x81", "\x0e\x44\x5a\x0f", "\x0e\x42\xc1\x0f"}},
    };
    unsigned seed = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.sort);
        // A new seed per case gives each its own lines, while both modes of a case share one
        // input.
        const std::string input = random_lines(c.tokens, seed++);
        for (bool caseless : {false, true}) {
            std::vector<std::string> args = {"sort", "--locale", c.locale, "--sort", c.sort};
            if (caseless) args.push_back("--ignore-case");
            const auto plain = veltest::velnls(args, input);
            // Added only after the plain run, so the two command lines differ in nothing but this
            // option.
            args.push_back("--keys");
            const auto keyed = veltest::velnls(args, input);
            ASSERT_EQ(plain.status, 0) << plain.err;
            ASSERT_EQ(keyed.status, 0) << keyed.err;
            EXPECT_EQ(keyed.out, plain.out) << (caseless ? "--ignore-case" : "");
        }
    }
}

// Enough lines for keys to be built and sorted in runs side by side.
TEST(VelnlsSortKeys, LargeInputsSortedInRuns) {
    // The 90000 lines average three tokens each, far more than the 400 per case above.
    const std::string input = random_lines(bytes_of("aAcChHlLsSzZ-' \xdf\xe4\xc4\xe9"), 77, 90000);
    const std::vector<std::string> args = {"sort", "--locale", ".WE8ISO8859P1", "--sort",
                                           "XGERMAN"};
    const auto plain = veltest::velnls(args, input);
    auto keyed_args = args;
    keyed_args.push_back("--keys");
    const auto keyed = veltest::velnls(keyed_args, input);
    ASSERT_EQ(keyed.status, 0) << keyed.err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both large outputs.
    EXPECT_TRUE(keyed.out == plain.out);
}

TEST(VelnlsSortKeys, KeysAndNormalFormsInHex) {
    auto r =
        veltest::velnls({"sortkey", "--locale", ".WE8ISO8859P1", "--sort", "BINARY", "ab", "A"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each operand gives one line: the bytes 61 and 62 of ab, then the key's closing zero byte.
    EXPECT_EQ(r.out, "616200\n4100\n");
    r = veltest::velnls(
        {"sortkey", "--locale", ".TH8TISASCII", "--sort", "THAI_DICTIONARY", "\xe0\xa1"});
    // The input E0 A1 comes out as A1 E0, in swapped order, and three zero bytes follow.
    EXPECT_EQ(r.out, "A1E0000000\n");
    r = veltest::velnls(
        {"sortkey", "--locale", ".WE8ISO8859P1", "--sort", "XGERMAN", "--special", "\xdf"});
    // The expanding character writes two weight pairs.
    const std::vector<std::string> key = veltest::lines(r.out);
    ASSERT_EQ(key.size(), 1u);
    // Two hexadecimal digits stand for each of the six key bytes; the weights themselves are not
    // compared.
    EXPECT_EQ(key[0].size(), 2u * 6);

    r = veltest::velnls({"normal", "--locale", ".WE8EBCDIC37", "\xc1\x82"});
    EXPECT_EQ(r.out, "00410042\n");
    r = veltest::velnls({"normal", "--locale", ".JA16SJIS", "--mode", "0", "a\x82\xa0"});
    // The small a is written as 0041, the code of the capital, while the double-byte character
    // keeps its bytes 82A0.
    EXPECT_EQ(r.out, "004182A0\n");

    // Command lines that must be refused: no text operand, a mode of 2, and an unknown sort name.
    for (const std::vector<std::string> &args : {std::vector<std::string>{"sortkey"},
                                                 {"normal"},
                                                 {"normal", "--mode", "2", "x"},
                                                 {"sortkey", "--sort", "NOSORT", "x"}}) {
        r = veltest::velnls(args);
        EXPECT_EQ(r.status, 2) << args.back();
        // rfind with position 0 can match only at the start, so this requires the message to begin
        // with the program's name.
        EXPECT_EQ(r.err.rfind("velnls: ", 0), 0u);
    }
}

} // namespace
