// Handle creation from locale strings and from NLS_LANG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "locale/handle.hpp"
#include "velmnt23/locale.h"

namespace {

// Reads one text item back from a handle. The tests below use 52 for the language, 63 for the
// territory, 64 for the charset and 65 for the sort. The return value copies the text before the
// local buffer goes away.
std::string text(const LangId &h, uint32_t code) {
    char out[64];
    return lihlinfo(&h, code, out, sizeof out);
}

// Builds a handle with lihlntoid, which replaces unknown parts with defaults instead of failing.
// The handle starts as 0x5A bytes so that anything creation leaves unwritten shows up in later
// comparisons.
LangId lenient(const std::string &s) {
    LangId h;
    std::memset(&h, 0x5A, sizeof h);
    EXPECT_EQ(lihlntoid(s.data(), static_cast<uint32_t>(s.size()), &h), &h);
    return h;
}

// Unsets NLS_LANG and empties the registry store for one test.
struct NoSetting : ::testing::Test {
    // Copies the value before unsetenv, because the pointer from getenv may not outlive the
    // change.
    void SetUp() override {
        const char *v = std::getenv("NLS_LANG");
        if (v) saved = v, had = true;
        unsetenv("NLS_LANG");
        velregclear();
    }
    // Puts the caller's environment back, and empties the registry again because a test may have
    // stored a value there.
    void TearDown() override {
        if (had)
            setenv("NLS_LANG", saved.c_str(), 1);
        else
            unsetenv("NLS_LANG");
        velregclear();
    }
    std::string saved;
    // Tells a variable that was set to an empty string from one that was not set; saved is empty
    // in both cases.
    bool had = false;
};

TEST(Create, EmptyStringGivesTheDefaults) {
    const LangId h = lenient("");
    EXPECT_EQ(text(h, 52), "AMERICAN");
    EXPECT_EQ(text(h, 63), "AMERICA");
    EXPECT_EQ(text(h, 64), "US7ASCII");
    EXPECT_EQ(text(h, 65), "BINARY");
    EXPECT_EQ(text(h, 56), ".");
    EXPECT_EQ(text(h, 57), ",");
    EXPECT_EQ(text(h, 58), "$");
    EXPECT_EQ(text(h, 61), "DD-MON-YY");
    EXPECT_EQ(h.flags, 0x20676u);
    EXPECT_EQ(h.numeric_converted[0], '.');
    EXPECT_EQ(h.numeric_converted[1], ',');
    EXPECT_STREQ(reinterpret_cast<const char *>(h.local_currency_converted), "$");
    // Creation clears the whole handle first: the same as building it again.
    LangId again;
    // h began as 0x5A bytes and this one as zeros, so the memcmp would reveal any byte, padding
    // included, that creation does not write.
    std::memset(&again, 0, sizeof again);
    lihlntoid("", 0, &again);
    EXPECT_EQ(std::memcmp(&h, &again, sizeof h), 0);
}

// A missing charset and sort come from the language, not the territory: "GERMAN" alone brings
// WE8DEC and GERMAN, while "_GERMANY" keeps US7ASCII and BINARY. Blanks around the parts and the
// case of letters do not matter, and a part that names nothing counts as missing.
TEST(Create, PartsAndTheirDefaults) {
    const struct {
        const char *locale, *language, *territory, *charset, *sort;
    } cases[] = {
        {"GERMAN", "GERMAN", "GERMANY", "WE8DEC", "GERMAN"},
        {".WE8ISO8859P1", "AMERICAN", "AMERICA", "WE8ISO8859P1", "BINARY"},
        {" german _ austria . we8iso8859p1 ", "GERMAN", "AUSTRIA", "WE8ISO8859P1", "GERMAN"},
        {"german_austria.we8iso8859p1", "GERMAN", "AUSTRIA", "WE8ISO8859P1", "GERMAN"},
        {"KLINGON_MARS.NOSUCH", "AMERICAN", "AMERICA", "US7ASCII", "BINARY"},
        {"_GERMANY", "AMERICAN", "GERMANY", "US7ASCII", "BINARY"},
        {"JAPANESE_JAPAN.JA16SJIS", "JAPANESE", "JAPAN", "JA16SJIS", "BINARY"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        const LangId h = lenient(c.locale);
        EXPECT_EQ(text(h, 52), c.language);
        EXPECT_EQ(text(h, 63), c.territory);
        EXPECT_EQ(text(h, 64), c.charset);
        EXPECT_EQ(text(h, 65), c.sort);
    }
    // The length bounds the string: only "GERMAN" of "GERMAN_AUSTRIA" is read.
    LangId h;
    // GERMANY is what the language supplies by default; reading past the sixth byte would give
    // AUSTRIA.
    lihlntoid("GERMAN_AUSTRIA", 6, &h);
    EXPECT_EQ(text(h, 63), "GERMANY");
}

// Element 0 is the decimal character and element 1 the group separator, both already in the
// handle's charset.
TEST(Create, NumericCharactersConvertedIntoTheCharset) {
    const LangId h = lenient("GERMAN_GERMANY.WE8ISO8859P1");
    EXPECT_EQ(h.numeric_converted[0], ',');
    EXPECT_EQ(h.numeric_converted[1], '.');
    const LangId e = lenient("AMERICAN_AMERICA.WE8EBCDIC500");
    EXPECT_EQ(e.numeric_converted[0], 0x4B);        // '.' in EBCDIC
    EXPECT_EQ(e.local_currency_converted[0], 0x5B); // '$' in EBCDIC 500
}

// The error tells which part failed: 18 for the language, 19 for the territory, 20 for the
// charset. In "_MARS.WE8DEC" the missing language is accepted and only the territory is refused.
TEST(Create, StrictRefusesPartsThatNameNothing) {
    const struct {
        const char *locale;
        uint32_t error;
    } cases[] = {
        {"KLINGON", 18},
        {"GERMAN_MARS", 19},
        {"GERMAN_GERMANY.NOSUCH", 20},
        {"_MARS.WE8DEC", 19},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        LangId h;
        std::memset(&h, 0x5A, sizeof h);
        // 99 is none of the expected results, so the checks prove that error is written on failure
        // and, further down, set to 0 on success.
        uint32_t error = 99;
        EXPECT_EQ(lihntid(c.locale, static_cast<uint32_t>(std::strlen(c.locale)), &h, &error),
                  nullptr);
        EXPECT_EQ(error, c.error);
        // A refused string must not leave a half-built handle, nor the 0x5A bytes it started with.
        const LangId zero{};
        EXPECT_EQ(std::memcmp(&h, &zero, sizeof h), 0) << "the handle is cleared";
    }
    LangId h;
    uint32_t error = 99;
    // Strict mode objects to wrong parts, not to missing ones; those still take their defaults.
    EXPECT_EQ(lihntid("_GERMANY", 8, &h, &error), &h);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(text(h, 52), "AMERICAN");
    EXPECT_EQ(text(h, 63), "GERMANY");
    EXPECT_EQ(lihntid("", 0, &h, &error), &h);
    EXPECT_EQ(error, 0u);
    // Strict and lenient agree wherever strict succeeds.
    const LangId l = lenient("french_canada.we8iso8859p1");
    // The length 26 covers the whole string. h still holds the handle built just before, so
    // equality with l also shows that nothing of the earlier contents survives.
    EXPECT_EQ(lihntid("french_canada.we8iso8859p1", 26, &h, &error), &h);
    EXPECT_EQ(std::memcmp(&h, &l, sizeof h), 0);
}

// The three readers treat a missing setting differently. lihcrenv returns null and leaves the
// handle alone, lihenv returns null with error 0, which tells "not set" from "wrong", and
// lihcurrlangid falls back to the default handle.
TEST_F(NoSetting, UnsetNlsLang) {
    LangId h;
    std::memset(&h, 0x5A, sizeof h);
    const LangId before = h;
    EXPECT_EQ(lihcrenv(&h), nullptr);
    EXPECT_EQ(std::memcmp(&h, &before, sizeof h), 0) << "untouched";
    uint32_t error = 99;
    EXPECT_EQ(lihenv(&h, &error), nullptr);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(lihcurrlangid(&h), &h);
    EXPECT_EQ(text(h, 52), "AMERICAN");
    EXPECT_EQ(text(h, 64), "US7ASCII");
}

TEST_F(NoSetting, FromEnvironmentAndRegistry) {
    LangId h;
    // With the environment variable unset, the value is found in the registry store.
    velregset("NLS_LANG", "FRENCH_FRANCE.WE8ISO8859P1");
    EXPECT_EQ(lihcrenv(&h), &h);
    EXPECT_EQ(text(h, 52), "FRENCH");
    setenv("NLS_LANG", "GERMAN_AUSTRIA.WE8DEC", 1); // the environment comes first
    EXPECT_EQ(lihcurrlangid(&h), &h);
    EXPECT_EQ(text(h, 63), "AUSTRIA");
    uint32_t error = 99;
    EXPECT_EQ(lihenv(&h, &error), &h);
    EXPECT_EQ(error, 0u);
    // The same setting read both ways: lihenv is strict and refuses the territory with 19, while
    // lihcrenv drops it and takes GERMANY from the language.
    setenv("NLS_LANG", "GERMAN_NOWHERE", 1);
    EXPECT_EQ(lihenv(&h, &error), nullptr);
    EXPECT_EQ(error, 19u);
    EXPECT_EQ(lihcrenv(&h), &h);
    EXPECT_EQ(text(h, 63), "GERMANY");
}

} // namespace
