// A terminated text ends at its first zero byte, also where that byte falls
// inside a character (a cut lead byte, a zero where a pair starts or ends in
// a double-byte section): no operation reads, copies or compares past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support.hpp"

namespace {

using namespace strings_test;
using Bytes = std::vector<uint8_t>;

struct Cut {
    const char *charset;
    Bytes text;   // ends with the zero byte that cuts a character
    uint32_t end; // where the whole characters before the cut end (shift bytes after them included)
    uint32_t characters; // how many they are
    Bytes copied;        // what lincop writes of it, terminator included
};

const Cut cuts[] = {
    {"JA16DBCS", {0x0E, 0x41, 0x42, 0x00}, 3, 1, {0x0E, 0x41, 0x42, 0x0F, 0x00}},
    {"KO16DBCS", {0x0E, 0x41, 0x42, 0x41, 0x00}, 3, 1, {0x0E, 0x41, 0x42, 0x0F, 0x00}},
    {"JA16EBCDIC930",
     {0xF1, 0x0E, 0x41, 0x42, 0x0F, 0x0E, 0x00},
     6,
     2,
     {0xF1, 0x0E, 0x41, 0x42, 0x0F, 0x00}},
    {"ZHT32EUC", {0x31, 0x32, 0x8E, 0x00}, 2, 2, {0x31, 0x32, 0x00}},
    {"ZHT32EUC", {0x31, 0x8E, 0xA2, 0x00}, 1, 1, {0x31, 0x00}},
    {"JA16SJIS", {0x31, 0x81, 0x00}, 1, 1, {0x31, 0x00}},
    {"JA16EUC", {0x31, 0xA4, 0x00}, 1, 1, {0x31, 0x00}},
    {"ZHT16BIG5", {0xA4, 0x00}, 0, 0, {0x00}},
};

// The secret that follows the text in memory; none of its bytes may show.
const std::string secret = "SECRET";

bool leaks(const uint8_t *p, size_t n) {
    return std::any_of(p, p + n,
                       [](uint8_t b) { return secret.find(char(b)) != std::string::npos; });
}

// The text followed in memory by the secret, or exactly as long as the text
// (so that the sanitizer sees any read past it).
std::unique_ptr<uint8_t[]> placed(const Bytes &text, bool with_secret) {
    const size_t n = text.size() + (with_secret ? secret.size() : 0);
    std::unique_ptr<uint8_t[]> b(new uint8_t[n]);
    std::copy(text.begin(), text.end(), b.get());
    if (with_secret) std::copy(secret.begin(), secret.end(), b.get() + text.size());
    return b;
}

TEST(Terminator, EveryOperationStopsAtAZeroInsideACharacter) {
    using Copy =
        uint32_t (*)(char *, uint32_t, const char *, uint32_t, const LangId *, NlsStatus *);
    const struct {
        const char *name;
        Copy fn;
    } copies[] = {{"lincop", lincop},
                  {"lincpm", lincpm},
                  {"lincps", lincps},
                  {"lincpl", lincpl},
                  {"lincpu", lincpu}};
    for (const Cut &k : cuts)
        for (bool with_secret : {true, false}) {
            SCOPED_TRACE(std::string(k.charset) + " text of " + std::to_string(k.text.size()) +
                         (with_secret ? " bytes, secret after it" : " bytes, exact buffer"));
            const LangId h = handle(k.charset);
            const auto src = placed(k.text, with_secret);
            const char *s = reinterpret_cast<const char *>(src.get());
            const uint32_t zero = static_cast<uint32_t>(k.text.size() - 1);
            NlsStatus st{};

            EXPECT_EQ(linbyte(s, 100, &h, &st), k.end);

            for (const auto &c : copies) {
                uint8_t out[64];
                std::fill(out, out + 64, 0xAA);
                const uint32_t n = c.fn(reinterpret_cast<char *>(out), 64, s, 64, &h, &st);
                ASSERT_LE(n, 64u) << c.name;
                EXPECT_FALSE(leaks(out, n)) << c.name;
                EXPECT_EQ(n ? out[n - 1] : 1, 0) << c.name << ": terminated";
                EXPECT_LE(st.count, zero + 1) << c.name;
                if (c.fn == lincop) EXPECT_EQ(Bytes(out, out + n), k.copied);
            }

            uint8_t out[64];
            CharCursor d;
            limopen(out, 64, &d, &h, 1);
            const uint32_t w = liicps(&d, 64, s, LIM_TERM_LIMIT, &st);
            EXPECT_EQ(Bytes(out, out + w), Bytes(k.copied.begin(), k.copied.end() - 1)) << "liicps";
            EXPECT_EQ(out[w], 0) << "liicps leaves pos on the terminator";
            EXPECT_LE(st.count, zero + 1) << "liicps";

            char dest[64] = "1";
            // An empty source appends nothing but the terminator, which is not counted.
            EXPECT_EQ(lincat(dest, s, 64, &h, &st), k.copied.size() > 1 ? k.copied.size() : 0)
                << "lincat";
            EXPECT_EQ(st.status_code, 0u) << "lincat";
            ASSERT_EQ(st.result, k.copied.size() + 1) << "lincat";
            EXPECT_FALSE(leaks(reinterpret_cast<uint8_t *>(dest), st.result)) << "lincat";
            EXPECT_EQ(dest[st.result - 1], 0) << "lincat";

            uint32_t codes[64];
            EXPECT_EQ(linm2w(codes, LIM_TERM_LIMIT, s, LIM_TERM_LIMIT, &h, &st),
                      4 * (k.characters + 1))
                << "linm2w";
            EXPECT_EQ(codes[k.characters], 0u);
            EXPECT_LE(st.count, zero + 1) << "linm2w";

            // The same text followed by other bytes compares equal to it.
            Bytes other = k.text;
            other.insert(other.end(), {'X', 'Y', 'Z', 'W'});
            const char *o = reinterpret_cast<const char *>(other.data());
            EXPECT_EQ(lincmp(s, LIM_TERM_LIMIT, o, LIM_TERM_LIMIT, &h, &st), 0) << "lincmp";
            EXPECT_EQ(lincml(s, LIM_TERM_LIMIT, o, LIM_TERM_LIMIT, &h, &st), 0) << "lincml";
            CharCursor a;
            limcpen(s, LIM_TERM_LIMIT, &a, &h);
            EXPECT_EQ(liicms(&a, LIM_TERM_LIMIT, o, LIM_TERM_LIMIT, &st), 0) << "liicms";

            char trunc[64];
            std::copy(src.get(), src.get() + k.text.size(), trunc);
            EXPECT_LE(lintrn(trunc, 64, &h, &st), k.end + 2) << "lintrn";
            EXPECT_LE(st.count, k.end) << "lintrn";
        }
}

// A destination that ends in a cut character takes the appended text in
// place of the cut bytes.
TEST(Terminator, AppendReplacesACutCharacterAtTheDestinationEnd) {
    const LangId sjis = handle("JA16SJIS");
    char dest[8] = {0x31, char(0x81), 0, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E};
    NlsStatus st{};
    EXPECT_EQ(lincat(dest, "23", 8, &sjis, &st), 3u);
    EXPECT_EQ(std::string(dest, 4), std::string("123\0", 4));
}

} // namespace
