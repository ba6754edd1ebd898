// velnls locale --items (every locale item of a handle) and velnls locales all
// (the locales a handle is meant to be built from).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "velmnt23/locale.h"
#include "velnls_run.hpp"

namespace {

using veltest::velnls;

// Splits on newlines and drops them. Empty text gives no lines, and a last line without a newline
// still counts, so the size of the result can stand for the number of records printed.
std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// CODE -> (NAME, VALUE) of the --items output; fails on a malformed line.
std::map<int, std::pair<std::string, std::string>> items(const std::string &out) {
    std::map<int, std::pair<std::string, std::string>> by_code;
    for (const std::string &line : lines(out)) {
        // On a line with no tab at all, a is npos and a + 1 wraps to 0, so the second search also
        // finds nothing. The one check on b therefore covers both a missing name and a missing
        // value.
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        EXPECT_NE(b, std::string::npos) << line;
        if (b == std::string::npos) continue;
        // A repeated code overwrites the earlier entry, so the map cannot show duplicates; a
        // caller that cares must also count the lines. std::stoi throws if the first column does
        // not start with a number.
        by_code[std::stoi(line.substr(0, a))] = {line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    }
    return by_code;
}

TEST(VelnlsLocaleItems, EveryItemOnceWithItsCodeNameAndValue) {
    const auto r = velnls({"locale", "--items", "GERMAN_GERMANY.WE8ISO8859P1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto by_code = items(r.out);
    // Codes run from 0 to 81 with 66 left out, which makes 82 - 1 = 81 lines. Together with the
    // presence check for each code below, this count rules out an item printed twice.
    EXPECT_EQ(lines(r.out).size(), 81u);
    for (int code = 0; code <= 81; ++code)
        EXPECT_EQ(by_code.count(code), code == 66 ? 0u : 1u) << code;
    const struct {
        int code;
        const char *name, *value;
    } known[] = {
        {0, "day_1", "sonntag"},         {6, "day_7", "samstag"},    {16, "month_3", "m\xE4rz"},
        {37, "month_abbr_12", "dez"},    {38, "yes", "ja"},          {42, "ad", "n.Chr."},
        {46, "iso_currency", "DEM"},     {52, "language", "GERMAN"}, {56, "decimal", ","},
        {64, "charset", "WE8ISO8859P1"}, {65, "sort", "GERMAN"},     {75, "first_weekday", "1"},
        {81, "case_levels", "1"},
    };
    for (const auto &k : known) {
        EXPECT_EQ(by_code.at(k.code).first, k.name) << k.code;
        EXPECT_EQ(by_code.at(k.code).second, k.value) << k.code;
    }
}

TEST(VelnlsLocaleItems, AgreeWithThePlainListingAndFollowChanges) {
    // Maps the label of a line in the plain listing to the code of the same value in the --items
    // output.
    const std::map<std::string, int> shared = {
        {"language", 52},    {"territory", 63},    {"charset", 64},  {"sort", 65},
        {"decimal", 56},     {"group", 57},        {"currency", 58}, {"iso_currency", 46},
        {"date_format", 61}, {"date_language", 62}};
    for (const char *locale : {"FRENCH_CANADA.WE8ISO8859P1", "JAPANESE_JAPAN.JA16SJIS", ""}) {
        SCOPED_TRACE(locale);
        const auto plain = velnls({"locale", "--set", "sort=BINARY", locale});
        // Both runs get the same --set, so the comparison covers a changed handle and not just the
        // defaults of the locale.
        const auto all = items(velnls({"locale", "--items", "--set", "sort=BINARY", locale}).out);
        for (const std::string &line : lines(plain.out)) {
            const size_t tab = line.find('\t');
            const auto it = shared.find(line.substr(0, tab));
            // Lines of the plain listing that have no entry in the map, such as flags, are passed
            // over.
            if (it == shared.end()) continue;
            EXPECT_EQ(all.at(it->second).second, line.substr(tab + 1)) << line;
        }
        // The two listings would also agree if both ignored --set, so the new value is checked by
        // itself.
        EXPECT_EQ(all.at(65).second, "BINARY");
    }
    EXPECT_EQ(velnls({"locale", "--items", "--print-params", "--params", "nls_sort=german"}).status,
              2);
}

TEST(VelnlsLocalesAll, EveryLineBuildsAHandleStrictly) {
    const auto r = velnls({"locales", "all"});
    ASSERT_EQ(r.status, 0);
    const auto all = lines(r.out);
    const std::set<std::string> unique(all.begin(), all.end());
    EXPECT_EQ(unique.size(), all.size()) << "a combination is listed twice";
    for (const std::string &locale : all) {
        LangId h;
        // Starts at 0 for every locale, so an error from one cannot be blamed on the next.
        uint32_t error = 0;
        EXPECT_NE(lihntid(locale.data(), static_cast<uint32_t>(locale.size()), &h, &error), nullptr)
            << locale;
        EXPECT_EQ(error, 0u) << locale;
    }
    // Every language with every territory in the language's own charset; its own
    // territory in the charsets of the same family, and in no other.
    std::map<std::string, std::string> own_charset;
    // Runs velnls once per language. Item 54 of a handle built from the language name alone
    // supplies the charset that the count below relies on.
    for (const std::string &language : lines(velnls({"locales", "languages"}).out))
        own_charset[language] = items(velnls({"locale", "--items", language}).out).at(54).second;
    const size_t in_own =
        static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const std::string &l) {
            return l.substr(l.find('.') + 1) == own_charset.at(l.substr(0, l.find('_')));
        }));
    // With no combination listed twice, this product is reached only when each language appears
    // with as many territories as the territories listing has.
    EXPECT_EQ(in_own, own_charset.size() * lines(velnls({"locales", "territories"}).out).size());
    for (const char *present : {"GERMAN_AUSTRIA.WE8DEC", "GERMAN_GERMANY.WE8ISO8859P1",
                                "JAPANESE_JAPAN.JA16SJIS", "RUSSIAN_CIS.CL8MSWIN1251",
                                "TRADITIONAL CHINESE_TAIWAN.ZHT16BIG5", "GREEK_GREECE.EL8PC437S"})
        EXPECT_TRUE(unique.count(present)) << present;
    // GERMAN_AUSTRIA shows the rule from both sides: it is listed in WE8DEC but not in
    // WE8ISO8859P1, because the wider choice of charsets belongs to GERMAN_GERMANY alone.
    for (const char *absent :
         {"JAPANESE_JAPAN.WE8DEC", "GERMAN_GERMANY.JA16SJIS", "RUSSIAN_CIS.WE8ISO8859P1",
          "JAPANESE_JAPAN.KO16KSC5601", "GERMAN_AUSTRIA.WE8ISO8859P1"})
        EXPECT_FALSE(unique.count(absent)) << absent;
}

} // namespace
