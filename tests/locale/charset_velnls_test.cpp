// velnls charset: the descriptor line, the byte map and the errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velnls_run.hpp"

namespace {

using veltest::lines;

// The line printed carries the table's own spelling of the name, whatever the case of the
// argument. Comparing the complete output also rules out extra lines.
TEST(VelnlsCharset, DescriptorLineIgnoresCase) {
    const struct {
        const char *name, *line;
    } cases[] = {
        {"us7ascii", "0\t1\tUS7ASCII\t1\t0x0D"},
        {"WE8ISO8859P1", "18\t31\tWE8ISO8859P1\t1\t0x0D"},
        {"We8Ebcdic37", "4\t5\tWE8EBCDIC37\t1\t0x05"},
        {"zht32euc", "50\t860\tZHT32EUC\t4\t0x0C"},
        {"ja16tstset", "57\t998\tJA16TSTSET\t2\t0x0A"},
        {"ar7asmo449plus", "31\t62\tAR7ASMO449PLUS\t1\t0x1D"},
    };
    for (const auto &c : cases) {
        auto r = veltest::velnls({"charset", c.name});
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.out, std::string(c.line) + "\n") << c.name;
    }
}

TEST(VelnlsCharset, SingleByteMap) {
    auto r = veltest::velnls({"charset", "WE8ISO8859P1", "--map"});
    ASSERT_EQ(r.status, 0);
    auto l = lines(r.out);
    // One descriptor line and 256 byte lines, so the line for byte b is l[1 + b].
    ASSERT_EQ(l.size(), 257u);
    EXPECT_EQ(l[1 + 0x00], "00\t0\tU+0000");
    EXPECT_EQ(l[1 + 0x41], "41\t65\tU+0041");
    // A byte without a character shows universal code 128 and a dash in place of the scalar.
    EXPECT_EQ(l[1 + 0x80], "80\t128\t-");
    EXPECT_EQ(l[1 + 0xBF], "BF\t129\tU+00BF");
    EXPECT_EQ(l[1 + 0xC0], "C0\t300\tU+00C0");
    EXPECT_EQ(l[1 + 0xFF], "FF\t486\tU+00FF");
    // Here the option stands before the name; both orders must be accepted.
    auto e = veltest::velnls({"charset", "--map", "WE8EBCDIC37"});
    ASSERT_EQ(e.status, 0);
    // 0xC1 is 'A' in EBCDIC, so the second column is the universal code 65 and not the byte value.
    EXPECT_EQ(lines(e.out)[1 + 0xC1], "C1\t65\tU+0041");
    auto mac = veltest::velnls({"charset", "WE8MACROMAN8", "--map"});
    EXPECT_EQ(lines(mac.out)[1 + 0xF0], "F0\t128\t-"); // a private-use glyph
}

TEST(VelnlsCharset, MultibyteMapGivesTrailCounts) {
    // For a multibyte charset the second column counts the bytes that follow. 0x8E gives 3, making
    // a character of four bytes, and 0xA4 gives 1, making one of two. Lead bytes have no scalar
    // column.
    auto r = veltest::velnls({"charset", "ZHT32EUC", "--map"});
    ASSERT_EQ(r.status, 0);
    auto l = lines(r.out);
    ASSERT_EQ(l.size(), 257u);
    EXPECT_EQ(l[1 + 0x41], "41\t0\tU+0041"); // a single-byte character with its scalar
    EXPECT_EQ(l[1 + 0x8E], "8E\t3");
    EXPECT_EQ(l[1 + 0xA4], "A4\t1");
}

TEST(VelnlsCharset, UnknownNameAndPrefix) {
    // US7ASCI is one letter short of a real name and US7ASCIIX one too long, so the look-up must
    // compare whole names and not prefixes.
    for (const char *name : {"NOPE", "US7ASCI", "US7ASCIIX"}) {
        auto r = veltest::velnls({"charset", name});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("velnls: charset: unknown character set '") + name + "'\n");
    }
    // Leaving the name out ends with the same status as an unknown name.
    EXPECT_EQ(veltest::velnls({"charset"}).status, 2);
}

TEST(VelnlsCharset, Help) {
    auto r = veltest::velnls({"charset", "--help"});
    EXPECT_EQ(r.status, 0);
    // Looks for fragments and not the complete text, so the rest of the help can be reworded
    // without touching this test.
    EXPECT_NE(r.out.find("usage: velnls charset NAME [--map]"), std::string::npos);
    EXPECT_NE(r.out.find("HH<TAB>TRAIL"), std::string::npos);
}

} // namespace
