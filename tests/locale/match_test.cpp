// Locale name matching: whole texts (lihlfind) and prefixes of an input at a
// cursor (lilfind, lilfndl) in byte-wise, linguistic, multibyte and
// shift-based handles and in other date languages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "velmnt23/chars.h"
#include "velmnt23/strings.h"

namespace {

LangId from(const char *locale) {
    LangId h;
    EXPECT_NE(lihlntoid(locale, static_cast<uint32_t>(std::strlen(locale)), &h), nullptr);
    return h;
}

std::string item(const LangId &h, uint32_t code) {
    char out[100];
    return lihlinfo(&h, code, out, sizeof out);
}

struct Found {
    uint32_t code, advanced;
};

// Runs a prefix matcher over exactly the bytes of input.
Found prefix(const LangId &h, const std::string &input, uint32_t first, uint32_t last, bool longest,
             uint32_t length = 0xFFFFFFFFu) {
    std::vector<char> buf(input.begin(), input.end());
    CharCursor c;
    (void)limcpen(buf.data(), static_cast<uint32_t>(buf.size()), &c, &h);
    uint8_t *before = c.pos;
    NlsStatus st{};
    if (length == 0xFFFFFFFFu) length = static_cast<uint32_t>(buf.size());
    const uint32_t code = (longest ? lilfndl : lilfind)(&c, length, first, last, &st);
    EXPECT_EQ(static_cast<uint32_t>(c.pos - before), st.count) << input;
    return {code, st.count};
}

TEST(MatchWhole, DefaultHandle) {
    const LangId h = from("");
    const struct {
        std::string text;
        uint32_t first, last, code;
    } cases[] = {
        {"MONDAY", 0, 6, 1},  {"Mon", 7, 13, 8},
        {"mon", 0, 6, 82},    {"y", 38, 39, 38},
        {"N", 38, 39, 39},    {"yes", 38, 39, 38},
        {"Mon", 5, 8, 82},    {"Mon", 8, 7, 82},
        {"", 0, 6, 82},       {std::string("march\0", 6), 14, 25, 16},
        {"marc", 14, 25, 82}, {"DEC", 26, 37, 37},
        {"p.m.", 40, 41, 82}, {"PM", 40, 41, 41},
        {"bc", 42, 43, 43},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            lihlfind(&h, c.text.data(), static_cast<uint32_t>(c.text.size()), c.first, c.last),
            c.code)
            << c.text;
    EXPECT_EQ(lihlfind(nullptr, "MONDAY", 6, 0, 6), 82u);
}

TEST(MatchWhole, OtherLanguagesAndCharsets) {
    // A linguistic sort takes the cursor comparison; the German names arrive
    // converted into the handle's charset.
    const LangId de = from("GERMAN_GERMANY.WE8ISO8859P1");
    EXPECT_EQ(lihlfind(&de, "M\xC4RZ", 4, 14, 25), 16u);
    const LangId de_utf = from("GERMAN_GERMANY.JA16SJIS");
    const std::string maerz = item(de_utf, 16);
    EXPECT_EQ(lihlfind(&de_utf, maerz.data(), static_cast<uint32_t>(maerz.size()), 14, 25), 16u);

    const LangId ja = from("JAPANESE_JAPAN.JA16SJIS");
    const std::string month = item(ja, 18);
    ASSERT_FALSE(month.empty());
    EXPECT_EQ(lihlfind(&ja, month.data(), static_cast<uint32_t>(month.size()), 14, 25), 18u);
}

TEST(MatchPrefix, DefaultHandle) {
    const LangId h = from("");
    const struct {
        std::string input;
        uint32_t first, last;
        bool longest;
        uint32_t code, advanced;
    } cases[] = {
        {"MARCH 5", 14, 25, false, 16, 5}, {"MARCH 5", 26, 37, false, 28, 3},
        {"MARCH 5", 14, 25, true, 16, 5},  {"junexyz", 14, 25, true, 19, 4},
        {"junexyz", 14, 25, false, 19, 4}, {"Yup", 38, 39, false, 38, 1},
        {"no", 38, 39, true, 39, 1},       {"xyz", 14, 25, true, 82, 0},
        {"Mon", 5, 8, false, 82, 0},       {"PM", 40, 41, true, 41, 2},
    };
    for (const auto &c : cases) {
        const Found f = prefix(h, c.input, c.first, c.last, c.longest);
        EXPECT_EQ(f.code, c.code) << c.input;
        EXPECT_EQ(f.advanced, c.advanced) << c.input;
    }
    // The length bounds the input: a name cut by it does not match.
    EXPECT_EQ(prefix(h, "MARCH", 14, 25, false, 4).code, 82u);
    EXPECT_EQ(prefix(h, "MARCH", 26, 37, false, 3).code, 28u);
    EXPECT_EQ(prefix(h, "", 14, 25, false).code, 82u);
}

TEST(MatchPrefix, LongestWins) {
    // Among day names and their abbreviations, lilfind takes the first that
    // fits while lilfndl prefers the longer one.
    const LangId h = from("");
    const std::string in = "tuesday!";
    EXPECT_EQ(prefix(h, in, 0, 6, true).code, 2u);
    EXPECT_EQ(prefix(h, in, 0, 6, true).advanced, 7u);
    const LangId de = from("GERMAN_GERMANY.WE8ISO8859P1");
    // "juni" and "juli": neither is a prefix of the other; "m\xe4rz" needs its umlaut.
    EXPECT_EQ(prefix(de, "JULI", 14, 25, true).code, 20u);
    EXPECT_EQ(prefix(de, "M\xC4RZ", 14, 25, true).code, 16u);
    EXPECT_EQ(prefix(de, "MARZ", 14, 25, true).code, 82u);
}

TEST(MatchPrefix, MultibyteAndShiftBased) {
    const LangId sjis = from("AMERICAN_AMERICA.JA16SJIS");
    Found f = prefix(sjis, "MARCH\x82\xA0", 14, 25, false);
    EXPECT_EQ(f.code, 16u);
    EXPECT_EQ(f.advanced, 5u);
    // A double-byte character whose first byte is a letter's byte does not match.
    EXPECT_EQ(prefix(sjis,
                     "\x82"
                     "a",
                     14, 25, true)
                  .code,
              82u);

    const LangId ja = from("JAPANESE_JAPAN.JA16SJIS");
    const std::string month = item(ja, 20);
    f = prefix(ja, month + "15", 14, 25, true);
    EXPECT_EQ(f.code, 20u);
    EXPECT_EQ(f.advanced, month.size());

    const LangId dbcs = from("AMERICAN_AMERICA.JA16DBCS");
    const std::string march = item(dbcs, 16); // EBCDIC letters
    ASSERT_EQ(march.size(), 5u);
    std::string upper = march;
    for (char &ch : upper) ch = static_cast<char>(static_cast<uint8_t>(ch) | 0x40);
    f = prefix(dbcs, upper + "\x0E\x45\x41\x0F", 14, 25, true);
    EXPECT_EQ(f.code, 16u);
    EXPECT_EQ(f.advanced, 6u) << "the step over the last letter takes the shift-out with it";
}

TEST(MatchEveryName, EachLanguageFindsItsOwnTexts) {
    // Every name item of every language, in a charset of its own script and
    // in a multibyte one: the whole text finds an item with that text, and so
    // does the longest prefix match of the text followed by a digit.
    const uint32_t groups[][2] = {{0, 6},   {7, 13},  {14, 25}, {26, 37},
                                  {38, 39}, {40, 41}, {42, 43}};
    for (uint16_t l = 1; liltbn[l]; ++l) {
        for (const char *charset : {"WE8ISO8859P1", "JA16SJIS", "UTF8"}) {
            const std::string locale = std::string(liltbn[l]->name) + "." + charset;
            const LangId h = from(locale.c_str());
            for (const auto &g : groups) {
                for (uint32_t code = g[0]; code <= g[1]; ++code) {
                    const std::string t = item(h, code);
                    if (t.empty()) continue;
                    const uint32_t whole =
                        lihlfind(&h, t.data(), static_cast<uint32_t>(t.size()), g[0], g[1]);
                    ASSERT_NE(whole, 82u) << locale << " " << code;
                    EXPECT_EQ(item(h, whole), t) << locale << " " << code;
                    const Found f = prefix(h, t + "1", g[0], g[1], true);
                    ASSERT_NE(f.code, 82u) << locale << " " << code;
                    // Byte-wise, yes and no match by their first letter alone.
                    const bool one_letter = (h.flags & LIH_BYTEWISE) && g[0] == 38;
                    EXPECT_EQ(f.advanced, one_letter ? 1u : t.size()) << locale << " " << code;
                }
            }
        }
    }
}

} // namespace
