// Locale information items: texts through lihlinfo and lilinfo, numeric items.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "locale/handle.hpp"
#include "velmnt23/number.h"
#include "velmnt23/strings.h"

namespace {

// Builds a handle with the lenient lihlntoid, so a misspelt part in a test's locale string becomes
// a default and does not fail here.
LangId from(const char *locale) {
    LangId h;
    EXPECT_NE(lihlntoid(locale, static_cast<uint32_t>(std::strlen(locale)), &h), nullptr);
    return h;
}

// Reads one text item and checks that it ends within the room given. The buffer holds 64 bytes, so
// room must not be larger.
std::string item(const LangId *h, uint32_t code, uint32_t room = 64) {
    char out[64];
    // 0x7E is not zero, so a terminator found later must have been written by the call.
    std::memset(out, 0x7E, sizeof out);
    EXPECT_EQ(lihlinfo(h, code, out, room), out);
    // With no room there is no terminator to look for, so the first byte is returned to show
    // whether it was touched.
    if (room == 0) return std::string(out, 1);
    EXPECT_NE(std::memchr(out, 0, room), nullptr)
        << "code " << code << " not terminated within the room";
    return out;
}

TEST(Items, DefaultHandleTexts) {
    const LangId h = from("");
    const struct {
        uint32_t code;
        const char *text;
    } cases[] = {{0, "sunday"},    {6, "saturday"},   {7, "sun"},       {13, "sat"},
                 {14, "january"},  {25, "december"},  {26, "jan"},      {37, "dec"},
                 {38, "yes"},      {39, "no"},        {40, "am"},       {42, "ad"},
                 {52, "AMERICAN"}, {53, "US"},        {54, "US7ASCII"}, {55, "AMERICA"},
                 {56, "."},        {57, ","},         {58, "$"},        {59, "AMERICA"},
                 {60, ".,"},       {61, "DD-MON-YY"}, {62, "AMERICAN"}, {63, "AMERICA"},
                 {64, "US7ASCII"}, {65, "BINARY"}};
    // The codes run in blocks: full day names from 0, short ones from 7, full month names from 14
    // and short ones from 26. December is therefore 14 + 11 = 25.
    for (const auto &c : cases) EXPECT_EQ(item(&h, c.code), c.text) << "code " << c.code;
}

TEST(Items, CutsAndBadCodes) {
    const LangId h = from("");
    // The terminator counts towards the room, so 4 bytes hold three letters and, on the next line,
    // 1 byte holds none.
    EXPECT_EQ(item(&h, 14, 4), "jan");
    EXPECT_EQ(item(&h, 14, 1), "");
    // 65 is the last text item, so 66 is the nearest bad code. Bad codes and a null handle give an
    // empty, terminated text.
    EXPECT_EQ(item(&h, 66), "");
    EXPECT_EQ(item(&h, 1000), "");
    EXPECT_EQ(item(nullptr, 0), "");
    EXPECT_EQ(item(&h, 0, 0), "\x7E"); // a room of 0 leaves out untouched
}

TEST(Items, RecordsFollowTheHandle) {
    LangId h = from("GERMAN_GERMANY.WE8ISO8859P1");
    EXPECT_EQ(item(&h, 38), "ja");
    EXPECT_EQ(item(&h, 64), "WE8ISO8859P1");
    EXPECT_EQ(item(&h, 65), "GERMAN");
    EXPECT_EQ(item(&h, 56), ",");
    // A date language of its own: day names follow it, yes and no the language.
    h.date_language = vel::locale::default_language;
    // The field was changed directly and not through liplset, so the language is still German and
    // only the date names switch.
    EXPECT_EQ(item(&h, 38), "ja");
    EXPECT_EQ(item(&h, 0), "sunday");
    // An empty stored currency gives an empty, terminated text.
    std::memset(h.local_currency, 0, sizeof h.local_currency);
    EXPECT_EQ(item(&h, 58), "");
}

TEST(Items, ConvertedIntoTheHandlesCharset) {
    // French month names are stored with accents; in a 7-bit charset they are
    // replaced, in another Latin charset they are carried over.
    const LangId latin1 = from("FRENCH_FRANCE.WE8ISO8859P1");
    const LangId pc850 = from("FRENCH_FRANCE.WE8PC850");
    // Item 15 is February. The accented e is 0xE9 in ISO 8859-1 and 0x82 in code page 850, one
    // byte in each, so the lengths agree while the bytes differ.
    const std::string feb1 = item(&latin1, 15), feb850 = item(&pc850, 15);
    EXPECT_EQ(feb1.size(), feb850.size());
    EXPECT_EQ(feb1, "f\xe9vrier");
    EXPECT_EQ(feb850, "f\x82vrier");
}

TEST(Items, Lilinfo) {
    const LangId h = from("AMERICAN_AMERICA.WE8ISO8859P1");
    char out[16];
    CharCursor c;
    NlsStatus st{};
    limopen(out, sizeof out, &c, &h, 1);
    // Unlike lihlinfo, lilinfo writes through a cursor: it reports the byte count in result and
    // moves the cursor past the text, 7 bytes for "january".
    lilinfo(&c, sizeof out, 14, &st);
    EXPECT_EQ(st.status_code, 0u);
    EXPECT_EQ(st.result, 7u);
    EXPECT_EQ(std::string(out, 7), "january");
    EXPECT_EQ(c.pos, reinterpret_cast<uint8_t *>(out) + 7);
    // Opening the cursor again puts it back at the start of the buffer; otherwise the next text
    // would follow the first.
    limopen(out, sizeof out, &c, &h, 1);
    lilinfo(&c, 4, 14, &st);
    EXPECT_EQ(st.status_code, uint32_t(NLS_NO_ROOM));
    // Four bytes of room give four letters, one more than lihlinfo fits, since no terminator takes
    // up space here.
    EXPECT_EQ(st.result, 4u);
    EXPECT_EQ(std::string(out, 4), "janu");
    lilinfo(&c, 4, 66, &st);
    EXPECT_EQ(st.status_code, uint32_t(NLS_INVALID));
}

TEST(Items, NumericItems) {
    const LangId h = from("");
    EXPECT_EQ(lihninfo(&h, 71), 9);
    EXPECT_EQ(lihninfo(&h, 75), 0);
    EXPECT_EQ(lihninfo(&h, 80), 1);
    // 66 and 82 are not numeric items, and -1 says so, as it does for a null handle. 0 would not
    // do, because item 75 uses it as a real value.
    EXPECT_EQ(lihninfo(&h, 66), -1);
    EXPECT_EQ(lihninfo(&h, 82), -1);
    EXPECT_EQ(lihninfo(nullptr, 71), -1);
    const LangId x = from("GERMAN_GERMANY.WE8ISO8859P1");
    // The sort is changed on a copy, so x keeps the plain GERMAN sort for the last check.
    LangId xg = x;
    lipsset(static_cast<uint16_t>(
                vel::locale::find_by_name(listab, vel::locale::sort_count, 0, "XGERMAN", 7)),
            &xg);
    EXPECT_EQ(lihninfo(&xg, 80), 2);
    EXPECT_EQ(lihninfo(&xg, 78), 2);
    EXPECT_EQ(lihninfo(&xg, 79), 1);
    EXPECT_EQ(lihninfo(&xg, 81), 2);
    EXPECT_EQ(lihninfo(&x, 75), 1); // the week starts on Monday
}

} // namespace

namespace {

// Number literals read the decimal character as item 56 of the handle.
TEST(Items, NumberLiteralsUseTheHandlesDecimalCharacter) {
    const LangId german = from("GERMAN_GERMANY.WE8ISO8859P1"), american = from("");
    // The result is the number of bytes read as a number. The German handle takes the comma as its
    // decimal character and reads all 3; the American one stops in front of it after 1.
    EXPECT_EQ(lnmscn("1,5", 3, &german), 3u);
    EXPECT_EQ(lnmscn("1,5", 3, &american), 1u);
    EXPECT_EQ(lnmscn("1.5", 3, &american), 3u);
    // Without a handle the period is the decimal character.
    EXPECT_EQ(lnmscn("1.5", 3, nullptr), 3u);
}

} // namespace

namespace {

// Texts cut to a small room in a multibyte or shift-based handle hold whole
// characters only (and a shift-based text ends outside its double-byte run).
TEST(Items, CutsKeepWholeCharacters) {
    for (const char *locale :
         {"JAPANESE_JAPAN.JA16SJIS", "JAPANESE_JAPAN.JA16EUC", "KOREAN_KOREA.KO16KSC5601",
          "JAPANESE_JAPAN.JA16DBCS", "KOREAN_KOREA.KO16DBCS"}) {
        const LangId h = from(locale);
        const bool shifts = (h.flags & LIH_SHIFT_BASED) != 0;
        for (uint32_t code : {0u, 14u}) {
            const std::string whole = item(&h, code);
            ASSERT_FALSE(whole.empty()) << locale;
            // Tries each room from the terminator alone up to whole.size() + 1, the first that
            // holds the complete text.
            for (uint32_t room = 1; room <= whole.size() + 1; ++room) {
                const std::string cut = item(&h, code, room);
                EXPECT_LT(cut.size(), room);
                // A cut shift-based text must return to single-byte state at its end, so it need
                // not be a plain prefix of the whole text.
                if (!shifts)
                    EXPECT_EQ(whole.compare(0, cut.size(), cut), 0) << locale << " room " << room;
                NlsStatus st{};
                // linvalid must accept the full length; a split character or an open double-byte
                // run would not pass as valid text.
                EXPECT_EQ(linvalid(cut.data(), static_cast<uint32_t>(cut.size()), &h, &st),
                          cut.size())
                    << locale << " room " << room;
            }
        }
    }
}

} // namespace

namespace {

// A text item that does not fit is still written in the handle's charset, cut
// at a character boundary, with status 6.
TEST(Items, LilinfoCutsConvertedText) {
    const struct {
        const char *locale;
        uint32_t code;
    } cases[] = {{"JAPANESE_JAPAN.JA16SJIS", 14},
                 {"JAPANESE_JAPAN.JA16SJIS", 0},
                 {"FRENCH_FRANCE.US7ASCII", 15},
                 {"JAPANESE_JAPAN.JA16EUC", 14}};
    for (const auto &k : cases) {
        const LangId h = from(k.locale);
        char whole[64];
        lihlinfo(&h, k.code, whole, sizeof whole);
        const auto full = static_cast<uint32_t>(std::strlen(whole));
        // A text of one or two bytes would leave the loop below with almost nothing to cut.
        ASSERT_GT(full, 2u) << k.locale;
        // Stops below full, so the text does not fit in any round and NLS_NO_ROOM is the right
        // status throughout.
        for (uint32_t cap = 1; cap < full; ++cap) {
            char out[64];
            std::memset(out, 0x7E, sizeof out);
            CharCursor c;
            NlsStatus st{};
            limopen(out, cap, &c, &h, 1);
            lilinfo(&c, cap, k.code, &st);
            EXPECT_EQ(st.status_code, uint32_t(NLS_NO_ROOM)) << k.locale << " " << cap;
            // This has to end the test on failure, because the result is used next as a length for
            // reading out and whole.
            ASSERT_LE(st.result, cap);
            // The charsets in this list are not shift-based, so a cut text must be an exact prefix
            // of the whole one.
            EXPECT_EQ(std::string(out, st.result), std::string(whole, st.result))
                << k.locale << " room " << cap;
            NlsStatus m{};
            linchar(out, st.result, &h, &m);
            // If the bytes counted as whole characters fall short of those written, the cut went
            // through a character. With two-byte characters and a room of 3, just 2 bytes may be
            // written.
            EXPECT_EQ(m.count, st.result) << k.locale << " room " << cap << ": a cut character";
        }
    }
}

} // namespace
