// Name and id lookups, lipname, the small queries, lihdata and the lead-byte
// helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "locale/handle.hpp"
#include "velmnt23/locale.h"

namespace {

// Turns a charset name into its table index for the handle tests. A misspelt name is reported but
// does not stop the test: lipcget then returns the default of language 1, which is index 0,
// US7ASCII.
uint16_t charset_index(const char *name) {
    uint32_t status = 9;
    const uint16_t i = lipcget(name, static_cast<uint32_t>(std::strlen(name)), 1, &status);
    EXPECT_EQ(status, 0u) << name;
    return i;
}

// One lookup with its expected outcome. Status 0 means the name was found, 1 that the result is a
// default.
struct NameCase {
    const char *text;
    uint32_t length;
    uint16_t language; // for the defaults
    uint16_t expected;
    uint32_t status;
};

// The length, not the terminator, bounds the name: "germanx" with length 6 finds GERMAN, with 7 it
// does not. A miss returns 1, the same index as AMERICAN, so only the status tells "american" from
// "germa".
TEST(Lookup, Languages) {
    const NameCase cases[] = {
        {"german", 6, 0, 2, 0},
        {"GERMAN", 6, 0, 2, 0},
        {"GeRmAn", 6, 0, 2, 0},
        {"germa", 5, 0, 1, 1},
        {"german", 0, 0, 1, 1},
        {nullptr, 6, 0, 1, 1},
        {"american", 8, 0, 1, 0},
        {"AMERICA", 7, 0, 1, 1},
        {"germanx", 7, 0, 1, 1},
        {"germanx", 6, 0, 2, 0},
        {"traditional chinese", 19, 0, 29, 0},
        {"", 0, 0, 1, 1},
    };
    for (const NameCase &c : cases) {
        // A std::string must not be built from a null pointer, hence the separate text for that
        // case.
        SCOPED_TRACE(c.text ? std::string(c.text, c.length) : "(null)");
        // Starts at a value that no case expects, so a lookup that failed to write the status
        // would be noticed.
        uint32_t status = 7;
        EXPECT_EQ(liplget(c.text, c.length, &status), c.expected);
        EXPECT_EQ(status, c.status);
    }
    EXPECT_EQ(liplget("german", 6, nullptr), 2); // the status word is optional
}

TEST(Lookup, PlaceholderNeverMatches) {
    // The placeholder's name is empty; an empty name is a length of 0.
    uint32_t status = 0;
    EXPECT_EQ(liplget("", 0, &status), 1);
    EXPECT_EQ(status, 1u);
}

// The third argument is a language index whose record supplies the default on a miss. "nowhere"
// with language 13 gives GREEK's territory, 13, and status 1. A result of 0 can be a real match,
// as "america" shows, so callers must look at the status.
TEST(Lookup, TerritoriesChargesetsSortsWithDefaults) {
    uint32_t status = 9;
    EXPECT_EQ(liptget("austria", 7, 1, &status), 25);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(liptget(nullptr, 0, 2, &status), 2); // GERMAN's default: GERMANY
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(liptget("nowhere", 7, 13, &status), 13); // GREEK's default: GREECE
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(liptget("america", 7, 2, &status), 0);
    EXPECT_EQ(status, 0u);

    EXPECT_EQ(lipcget("us7ascii", 8, 1, &status), 0);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(lipcget("we8iso8859p1", 12, 1, &status), 18);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(lipcget("we8iso8859", 10, 2, &status), 1); // a prefix: GERMAN's WE8DEC
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(lipcget(nullptr, 0, 26, &status), 43); // JAPANESE: JA16EUC
    EXPECT_EQ(status, 1u);

    EXPECT_EQ(lipsget("xspanish", 8, 1, &status), 10);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(lipsget("binary", 6, 2, &status), 0);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(lipsget("", 0, 2, &status), 3); // GERMAN's sort
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(lipsget("thai", 4, 0, &status), 0); // placeholder language: BINARY
    EXPECT_EQ(status, 1u);
}

// Ids and table indexes are different numbers: id 31 belongs to the record at index 18. For an
// unknown id lipuget returns index 0 with status 1, whereas lihci2h returns null.
TEST(Lookup, ChargesetIds) {
    uint32_t status = 9;
    EXPECT_EQ(lipuget(31, &status), 18);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(lipuget(860, &status), 50); // ZHT32EUC, not ZHT32CNS1164386
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(lipuget(7, &status), 0);
    EXPECT_EQ(status, 1u);

    ASSERT_NE(lihci2h(860), nullptr);
    EXPECT_STREQ(lihci2h(860)->name, "ZHT32EUC");
    EXPECT_EQ(lihci2h(7), nullptr);
    EXPECT_EQ(lihh2ci(lihci2h(830)), 830);
    ASSERT_NE(lihchtoid("ja16sjis", 8), nullptr);
    EXPECT_STREQ(lihchtoid("ja16sjis", 8)->name, "JA16SJIS");
    // A missing last letter gives null. Unlike lipcget, lihchtoid takes no language and falls back
    // on no default.
    EXPECT_EQ(lihchtoid("ja16sji", 7), nullptr);
    EXPECT_EQ(lihchtoid("ja16sjis", 0), nullptr);
    EXPECT_EQ(lihchtoid(nullptr, 3), nullptr);
}

struct PartCase {
    const char *text;
    uint32_t part;
    const char *expected; // null: absent
};

// The result is a pointer into the caller's text with a length, not a terminated copy. Blanks and
// tabs around a part are dropped, and a part that is missing or blank is reported as the start of
// the text with length 0.
TEST(Lookup, Lipname) {
    const char *blanks = "  german  _ austria\t.  we8iso8859p1  ";
    const PartCase cases[] = {
        {blanks, LIH_PART_LANGUAGE, "german"},
        {blanks, LIH_PART_TERRITORY, "austria"},
        {blanks, LIH_PART_CHARSET, "we8iso8859p1"},
        {"_AUSTRIA", LIH_PART_LANGUAGE, nullptr},
        {"_AUSTRIA", LIH_PART_TERRITORY, "AUSTRIA"},
        {"_AUSTRIA", LIH_PART_CHARSET, nullptr},
        {"GERMAN", LIH_PART_LANGUAGE, "GERMAN"},
        {"GERMAN", LIH_PART_TERRITORY, nullptr},
        {".WE8ISO8859P1", LIH_PART_LANGUAGE, nullptr},
        {".WE8ISO8859P1", LIH_PART_CHARSET, "WE8ISO8859P1"},
        {"GERMAN.WE8DEC", LIH_PART_LANGUAGE, "GERMAN"},
        {"GERMAN.WE8DEC", LIH_PART_TERRITORY, nullptr},
        {"a_  .c", LIH_PART_TERRITORY, nullptr},
        {"a_b.   ", LIH_PART_CHARSET, nullptr},
        {"   ", LIH_PART_LANGUAGE, nullptr},
        {"a_b.c", 65, nullptr},
    };
    for (const PartCase &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " part " + std::to_string(c.part));
        uint32_t n = 99;
        const uint32_t length = static_cast<uint32_t>(std::strlen(c.text));
        const char *p = lipname(c.text, length, c.part, &n);
        if (c.expected) {
            EXPECT_EQ(std::string(p, n), c.expected);
        } else {
            // Compares addresses on purpose: an absent part must give back the very pointer passed
            // in, not null.
            EXPECT_EQ(p, c.text);
            EXPECT_EQ(n, 0u);
        }
    }
    uint32_t n = 99;
    const char *text = "german";
    EXPECT_EQ(lipname(text, 0, LIH_PART_LANGUAGE, &n), text);
    EXPECT_EQ(n, 0u);
    // The length bounds the text: the part ends at the length.
    const char *au = lipname("german_austria", 9, LIH_PART_TERRITORY, &n);
    EXPECT_EQ(std::string(au, n), "au");
}

TEST(Lookup, NameRules) {
    uint32_t status;
    EXPECT_EQ(liplget("american", 8, &status), 1);
    EXPECT_EQ(status, 0u);
    liplget("AMERICA", 7, &status);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(lipcget("us7ascii", 8, 1, &status), 0);
    EXPECT_EQ(status, 0u);
}

// Collects a table through lihdata and requires error to be 0 after every call, including the one
// that returns null at the end.
std::vector<std::string> enumerate(uint32_t code) {
    std::vector<std::string> names;
    uint32_t position = 0, error = 99;
    while (const char *name = lihdata(code, &position, &error)) {
        EXPECT_EQ(error, 0u);
        names.push_back(name);
        // Stops a walk that never reaches its end. The largest table has 93 names, so 200 is never
        // reached in a correct walk.
        if (names.size() > 200) break;
    }
    EXPECT_EQ(error, 0u);
    return names;
}

TEST(Lihdata, WalksEachTable) {
    const auto languages = enumerate(LIH_DATA_LANGUAGES);
    // The sizes are ASSERTs because front() and back() on an empty vector are undefined.
    ASSERT_EQ(languages.size(), 29u);
    EXPECT_EQ(languages.front(), "AMERICAN");
    EXPECT_EQ(languages.back(), "TRADITIONAL CHINESE");
    const auto territories = enumerate(LIH_DATA_TERRITORIES);
    ASSERT_EQ(territories.size(), 32u);
    EXPECT_EQ(territories.front(), "AMERICA");
    EXPECT_EQ(territories.back(), "TAIWAN");
    const auto charsets = enumerate(LIH_DATA_CHARSETS);
    ASSERT_EQ(charsets.size(), 93u);
    EXPECT_EQ(charsets.front(), "US7ASCII");
    EXPECT_EQ(charsets.back(), "AR8ARABICMACS");
    const auto sorts = enumerate(LIH_DATA_SORTS);
    ASSERT_EQ(sorts.size(), 38u);
    EXPECT_EQ(sorts.front(), "BINARY");
    EXPECT_EQ(sorts.back(), "THAI_TELEPHONE");
}

TEST(Lihdata, PositionAndErrors) {
    uint32_t position = 0, error = 0;
    EXPECT_STREQ(lihdata(52, &position, &error), "AMERICAN");
    EXPECT_EQ(position, 2u); // 0 moved to 1, then advanced
    position = 5;
    // For territories the position is the table index itself, since there is no placeholder to
    // step over.
    EXPECT_STREQ(lihdata(63, &position, &error), littbn[5]->name);
    EXPECT_EQ(position, 6u);
    // The 38 sorts occupy positions 0 to 37, so 38 is the end: null with error 0. The unknown code
    // 53 below also returns null, but with error 13, and it still advances the position.
    position = 38;
    EXPECT_EQ(lihdata(65, &position, &error), nullptr);
    EXPECT_EQ(error, 0u);
    position = 3;
    EXPECT_EQ(lihdata(53, &position, &error), nullptr);
    EXPECT_EQ(error, 13u);
    EXPECT_EQ(position, 4u);
}

// For these characters licmult gives the number of bytes after the first, and licdone tells
// whether a given number of bytes completes the character. With 0x8E in ZHT32EUC three bytes
// follow, so 3 bytes are not enough and 4 are.
TEST(LicHelpers, LicmultLicsingLicdone) {
    LangId h;
    vel::locale::init_handle(h, 1, vel::locale::use_language_default, charset_index("ZHT32EUC"));
    const uint8_t b8e = 0x8E, ascii = 'A';
    EXPECT_EQ(licmult(&b8e, &h), 3u);
    EXPECT_EQ(licsing(&b8e, &h), 0u);
    EXPECT_EQ(licsing(&ascii, &h), 1u);
    EXPECT_EQ(licdone(&b8e, &h, 3), 0u);
    EXPECT_EQ(licdone(&b8e, &h, 4), 1u);

    vel::locale::init_handle(h, 1, vel::locale::use_language_default, charset_index("JA16EUC"));
    const uint8_t ba4 = 0xA4;
    EXPECT_EQ(licmult(&ba4, &h), 1u);

    vel::locale::init_handle(h, 1, vel::locale::use_language_default, charset_index("JA16SJIS"));
    const uint8_t sjis = 0x88;
    EXPECT_EQ(licdone(&sjis, &h, 1), 0u);
    EXPECT_EQ(licdone(&sjis, &h, 2), 1u);
    EXPECT_EQ(licdone(&sjis, &h, 0), 0u);

    vel::locale::init_handle(h);
    // The counter is wider than a byte because a uint8_t could never reach 256 and the loop would
    // not end. Bytes above 0x7F count as single characters too.
    for (unsigned b = 0; b < 256; ++b) {
        const uint8_t byte = static_cast<uint8_t>(b);
        EXPECT_EQ(licmult(&byte, &h), 0u);
        EXPECT_EQ(licsing(&byte, &h), 1u);
        EXPECT_EQ(licdone(&byte, &h, 1), 1u);
    }
    EXPECT_EQ(licdone(&ascii, &h, 0), 0u);
}

TEST(SmallQueries, OnHandles) {
    LangId h;
    vel::locale::init_handle(h);
    EXPECT_EQ(lihasc(&h), 1u);
    EXPECT_EQ(lihcsn(&h), 1);
    EXPECT_STREQ(lihdtchid(&h)->name, "US7ASCII");
    EXPECT_EQ(lihdtchid(nullptr), nullptr);

    vel::locale::init_handle(h, 13, vel::locale::use_language_default,
                             charset_index("WE8EBCDIC37"));
    // The handle's charset and its language's text charset are separate: lihasc answers for
    // WE8EBCDIC37, while lihdtchid follows language 13, GREEK, to EL8ISO8859P7.
    EXPECT_EQ(lihasc(&h), 0u);
    EXPECT_EQ(lihcsn(&h), 5);
    EXPECT_STREQ(lihdtchid(&h)->name, "EL8ISO8859P7"); // the language's text charset

    char out[64];
    vel::locale::init_handle(h);
    EXPECT_STREQ(lihidtolang(&h, out, sizeof out), "AMERICAN_AMERICA.US7ASCII");
    // The size includes the terminator: 9 leaves room for the eight letters of AMERICAN, and the
    // rest is cut off. With size 0 not even the terminator fits, and the result is null.
    EXPECT_STREQ(lihidtolang(&h, out, 9), "AMERICAN");
    EXPECT_EQ(lihidtolang(&h, out, 0), nullptr);
    // Filling the buffer first shows that the call with a null handle really writes an empty
    // string.
    std::strcpy(out, "junk");
    EXPECT_EQ(lihidtolang(nullptr, out, sizeof out), out);
    EXPECT_STREQ(out, "");
    // Territory 25, AUSTRIA, is given explicitly and replaces GERMAN's own default, GERMANY.
    vel::locale::init_handle(h, 2, 25, charset_index("WE8ISO8859P1"));
    EXPECT_STREQ(lihidtolang(&h, out, sizeof out), "GERMAN_AUSTRIA.WE8ISO8859P1");
}

} // namespace
