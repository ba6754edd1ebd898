// velnls armour and disarm: streamed over block boundaries, the same result as
// the whole-text conversion, and back.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "velmnt23/velmnt23.h"
#include "velnls_run.hpp"

namespace {

LangId handle_for(const char *charset) {
    const std::string locale = std::string(".") + charset;
    LangId h;
    lihlntoid(locale.data(), static_cast<uint32_t>(locale.size()), &h);
    return h;
}

// The reference result, made in one call on the whole text. The closing zero is cut off so that it
// compares with the program's output.
std::string whole_armour(const LangId &h, const std::string &text) {
    std::string out(3 * text.size() + 8, '\0');
    NlsStatus st{};
    const uint32_t n =
        lias2a(reinterpret_cast<uint8_t *>(out.data()), static_cast<uint32_t>(out.size()),
               reinterpret_cast<const uint8_t *>(text.data()), static_cast<uint32_t>(text.size()),
               &h, &st);
    return out.substr(0, n - 1);
}

TEST(VelnlsArmour, StreamsOverBlockBoundaries) {
    std::mt19937 rng(5);
    // Kinds 2 and 3 both fall to the default case, so about half of the characters are double-byte
    // and many of them straddle a block boundary.
    std::uniform_int_distribution<int> kind(0, 3), byte(0x40, 0xFC);
    // About 200 kilobytes of Shift-JIS: ASCII, half-width katakana and
    // double-byte characters whose second byte may be a backslash.
    std::string sjis;
    while (sjis.size() < 200000) {
        switch (kind(rng)) {
        case 0:
            // The three formulas keep to valid ranges: 0x20 to 0x7E for ASCII, 0xA1 to 0xDF for
            // katakana and 0x81 to 0x9F for lead bytes.
            sjis += static_cast<char>(0x20 + byte(rng) % 0x5F);
            break;
        case 1:
            sjis += static_cast<char>(0xA1 + byte(rng) % 0x3F);
            break;
        default:
            sjis += static_cast<char>(0x81 + byte(rng) % 0x1F);
            sjis += static_cast<char>(byte(rng));
        }
    }
    const LangId h = handle_for("JA16SJIS");
    const auto a = veltest::velnls({"armour", "-c", "JA16SJIS"}, sjis);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, whole_armour(h, sjis));
    const auto d = veltest::velnls({"disarm", "-c", "JA16SJIS"}, a.out);
    ASSERT_EQ(d.status, 0) << d.err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long texts.
    EXPECT_TRUE(d.out == sjis);

    // A shift-based text whose double-byte sections cross the blocks.
    std::string dbcs;
    while (dbcs.size() < 150000) {
        dbcs += "\xc1\xc2";
        dbcs += '\x0e';
        // Sections hold 1, 701, 1401 or 2101 characters. The 1 added keeps a section from being
        // empty, since an empty one would not survive the round trip.
        for (int k = kind(rng) * 700 + 1; k > 0; --k) {
            dbcs += static_cast<char>(byte(rng));
            dbcs += static_cast<char>(byte(rng));
        }
        dbcs += '\x0f';
    }
    const auto b = veltest::velnls({"armour", "-c", "JA16DBCS"}, dbcs);
    ASSERT_EQ(b.status, 0) << b.err;
    // The shift bytes must be gone from the armoured text, so disarm has to rebuild each section,
    // even one split between blocks.
    EXPECT_EQ(b.out.find('\x0e'), std::string::npos);
    const auto e = veltest::velnls({"disarm", "-c", "JA16DBCS"}, b.out);
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_TRUE(e.out == dbcs);
}

TEST(VelnlsArmour, Errors) {
    // Status 2 stands for a bad command line, here a missing or unknown charset, and status 1
    // below for bad input.
    auto r = veltest::velnls({"armour"});
    EXPECT_EQ(r.status, 2);
    r = veltest::velnls({"armour", "-c", "NOSUCH"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "velnls: armour: unknown character set 'NOSUCH'\n");
    // DF E9 begins a group of three symbols. The complete "a" before it is still written.
    r = veltest::velnls({"disarm", "-c", "JA16SJIS"}, "a\xdf\xe9");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "a");
    EXPECT_EQ(r.err, "velnls: disarm: standard input ends inside a character\n");
    // A single-byte charset passes through unchanged, the backslash included.
    r = veltest::velnls({"armour", "-c", "WE8ISO8859P1"}, "caf\xe9\\");
    EXPECT_EQ(r.out, "caf\xe9\\");
}

} // namespace
