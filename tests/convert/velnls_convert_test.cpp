// velnls convert: errors, listing, incomplete input, and block-wise conversion
// that equals the conversion of the whole text.
#include <gtest/gtest.h>

#include "convert_helpers.hpp"
#include "velnls_run.hpp"

using namespace convert_test;

namespace {

std::string str(const Bytes &b) {
    return std::string(b.begin(), b.end());
}

TEST(VelnlsConvert, UsageAndErrors) {
    auto r = veltest::velnls({"convert", "-f", "NOPE", "-t", "JA16EUC"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "velnls: unknown character set 'NOPE'\n");
    r = veltest::velnls({"convert", "-f", "JA16EUC"});
    EXPECT_EQ(r.status, 2);
    r = veltest::velnls({"convert", "-l"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 16), "US7ASCII\nWE8DEC\n");
    EXPECT_NE(r.out.find("\nZHT16BIG5\n"), std::string::npos);
}

TEST(VelnlsConvert, IncompleteInputIsConvertedAsFarAsItGoes) {
    auto r = veltest::velnls({"convert", "-f", "JA16SJIS", "-t", "JA16EUC"}, "A\x88\x9F\x88");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "A\xB0\xA1");
    EXPECT_EQ(r.err,
              "velnls: standard input: input ends inside a character (1 byte not converted)\n");
}

TEST(VelnlsConvert, BlocksGiveTheWholeTextResult) {
    // Long enough for several blocks, with double-byte runs crossing block ends
    // on both a stateful source and a stateful destination.
    Bytes sjis;
    for (int i = 0; i < 60000; ++i) {
        if (i % 7 == 0) sjis.push_back('A' + i % 26);
        sjis.push_back(0x88 + i % 3);
        sjis.push_back(0x9F + i % 50);
        if (i % 11 == 0) sjis.push_back(0xB1);
    }
    NlsStatus st = fresh_status();
    Bytes dbcs = convert("JA16DBCS", "JA16SJIS", sjis, static_cast<uint32_t>(sjis.size() * 3), st);
    ASSERT_EQ(st.status_code, 0u);
    auto r = veltest::velnls({"convert", "-f", "JA16SJIS", "-t", "JA16DBCS"}, str(sjis));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == str(dbcs)) << "to the stateful charset";
    st = fresh_status();
    Bytes back = convert("JA16SJIS", "JA16DBCS", dbcs, static_cast<uint32_t>(dbcs.size() * 2), st);
    r = veltest::velnls({"convert", "-f", "JA16DBCS", "-t", "JA16SJIS"}, str(dbcs));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == str(back)) << "from the stateful charset";
}

} // namespace
