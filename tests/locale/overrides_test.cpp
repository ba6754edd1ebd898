// Single overrides with their fixed flags and refusals, and NLS parameter
// strings parsed, applied and printed back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_support.hpp"
#include "velmnt23/overrides.h"

namespace {

// The result of lihlntoid is not checked here, so callers pass locale names that resolve.
LangId handle_for(const char *locale) {
    LangId h;
    lihlntoid(locale, static_cast<uint32_t>(std::strlen(locale)), &h);
    return h;
}

// The text is copied into a std::string before the local buffer goes away, so a result can be kept
// and compared after the handle has changed.
std::string item(const LangId &h, uint32_t code) {
    char out[64];
    return lihlinfo(&h, code, out, sizeof out);
}

// A from_locale of 1 hands in a whole locale string from which lihlmod takes the part that belongs
// to the code. An accept of 1 lets an empty or unknown value fall back to a default instead of
// being refused.
uint32_t set(LangId &h, uint32_t code, const std::string &value, uint32_t from_locale = 0,
             uint32_t accept = 0) {
    return lihlmod(&h, value.data(), static_cast<uint32_t>(value.size()), code, from_locale,
                   accept);
}

// Compares raw bytes, so a change in a flag or a converted copy counts as well as one in a visible
// item.
bool same(const LangId &a, const LangId &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Overrides, RefusedValuesLeaveTheHandleAsItWas) {
    // Code 58 refuses a currency that starts with a sign, an angle bracket or a digit. Code 60
    // needs two different characters, neither of them a digit or a sign, so ".." fails as a repeat
    // and "." as too short. Codes 59 and 62 to 66 refuse names their tables lack. Code 57 can be
    // read as the group separator but is set only as part of the pair under 60.
    const struct {
        uint32_t code;
        const char *value;
    } refused[] = {
        {58, "-"},       {58, "+DM"},     {58, "<"},        {58, "9DM"},
        {60, ".."},      {60, "1,"},      {60, ".-"},       {60, "."},
        {59, "NOWHERE"}, {62, "KLINGON"}, {63, "ATLANTIS"}, {64, "NOSUCHSET"},
        {65, "NOSORT"},  {66, "KLINGON"}, {57, "x"},        {67, "x"},
    };
    for (const auto &c : refused) {
        // Each case starts from a fresh handle, so a value accepted by mistake cannot disturb the
        // cases after it.
        LangId h = handle_for("AMERICAN_AMERICA.WE8ISO8859P1");
        const LangId before = h;
        EXPECT_EQ(set(h, c.code, c.value), 0u) << c.code << " " << c.value;
        EXPECT_TRUE(same(h, before)) << c.code << " " << c.value;
    }
    EXPECT_EQ(lihlmod(nullptr, "DM", 2, 58, 0, 0), 0u);
}

TEST(Overrides, AcceptedValuesAndTheirItems) {
    LangId h = handle_for("AMERICAN_AMERICA.WE8ISO8859P1");
    ASSERT_EQ(set(h, 58, "DM"), 1u);
    EXPECT_EQ(item(h, 58), "DM");
    ASSERT_EQ(set(h, 58, "ABCDEFGHIJKLMNOP"), 1u); // at most 10 bytes are used
    EXPECT_EQ(item(h, 58), "ABCDEFGHIJ");
    // Only the first two characters count: the decimal character, then the group separator. The
    // "x" is ignored.
    ASSERT_EQ(set(h, 60, ".,x"), 1u);
    EXPECT_EQ(item(h, 56), ".");
    EXPECT_EQ(item(h, 57), ",");
    // numeric_converted is a second copy of the pair and has to change together with the items.
    EXPECT_EQ(h.numeric_converted[0], '.');
    ASSERT_EQ(set(h, 61, "YYYY-MM-DD"), 1u);
    EXPECT_EQ(item(h, 61), "YYYY-MM-DD");
    EXPECT_NE(h.flags & LIH_DATE_FORMAT_STORED, 0u);
    ASSERT_EQ(set(h, 59, "GERMANY"), 1u);
    EXPECT_EQ(item(h, 59), "GERMANY");
    // Lower-case names are matched too, and the item comes back in the table's spelling.
    ASSERT_EQ(set(h, 62, "german"), 1u);
    EXPECT_EQ(item(h, 62), "GERMAN");
    // LIH_DATE_AMERICAN mirrors the date language, so each change of code 62 must clear or set it
    // again.
    EXPECT_EQ(h.flags & LIH_DATE_AMERICAN, 0u);
    ASSERT_EQ(set(h, 62, "American"), 1u);
    EXPECT_NE(h.flags & LIH_DATE_AMERICAN, 0u);
    ASSERT_EQ(set(h, 65, "XGERMAN"), 1u);
    EXPECT_EQ(item(h, 65), "XGERMAN");
    ASSERT_EQ(set(h, 64, "US7ASCII"), 1u);
    EXPECT_EQ(item(h, 64), "US7ASCII");
}

TEST(Overrides, EmptyValuesRestoreTheTerritorysWithAcceptDefault) {
    LangId h = handle_for("GERMAN_GERMANY.WE8ISO8859P1");
    // The territory's own values are read before they are overwritten. The pair set through code
    // 60 is checked by its decimal character, code 56.
    const std::string currency = item(h, 58), decimal = item(h, 56), format = item(h, 61);
    ASSERT_EQ(set(h, 58, "XX"), 1u);
    ASSERT_EQ(set(h, 60, ";:"), 1u);
    ASSERT_EQ(set(h, 61, "DD"), 1u);
    EXPECT_EQ(set(h, 60, ""), 0u); // an empty value without accept default is refused
    // With accept set, an empty value brings back what GERMANY supplies, not the text stored
    // before it ("XX") and not a general default.
    ASSERT_EQ(set(h, 58, "", 0, 1), 1u);
    ASSERT_EQ(set(h, 60, "", 0, 1), 1u);
    ASSERT_EQ(set(h, 61, "", 0, 1), 1u);
    EXPECT_EQ(item(h, 58), currency);
    EXPECT_EQ(item(h, 56), decimal);
    EXPECT_EQ(item(h, 61), format);
}

TEST(Overrides, NamesFromLocaleStringsAndDefaults) {
    LangId h = handle_for("AMERICAN_AMERICA.WE8ISO8859P1");
    // The same string serves three codes: 63 takes FRANCE from it, 64 takes WE8DEC and 66 takes
    // FRENCH.
    ASSERT_EQ(set(h, 63, "FRENCH_FRANCE.WE8DEC", 1), 1u);
    EXPECT_EQ(item(h, 63), "FRANCE");
    ASSERT_EQ(set(h, 64, "FRENCH_FRANCE.WE8DEC", 1), 1u);
    EXPECT_EQ(item(h, 64), "WE8DEC");
    ASSERT_EQ(set(h, 66, "FRENCH_FRANCE.WE8DEC", 1), 1u);
    EXPECT_EQ(item(h, 52), "FRENCH");
    ASSERT_EQ(set(h, 62, "nonsense", 0, 1), 1u); // the default language instead
    EXPECT_EQ(item(h, 62), "AMERICAN");
    // lihnmod selects by number rather than by name, and the handle then holds the very pointer
    // that lipuget returns for that number.
    EXPECT_EQ(lihnmod(&h, 1, 64, 0), 1u);
    EXPECT_EQ(h.charset, lipuget(1, nullptr));
    const LangId before = h;
    // Number 798 is refused without accept and succeeds with it below. Code 63 is refused although
    // 1 is a good charset number, because the territory cannot be set this way.
    EXPECT_EQ(lihnmod(&h, 798, 64, 0), 0u);
    EXPECT_EQ(lihnmod(&h, 1, 63, 0), 0u);
    EXPECT_TRUE(same(h, before));
    EXPECT_EQ(lihnmod(&h, 798, 64, 1), 1u);
}

TEST(Overrides, LanguageAndTerritorySideEffectsAndLocks) {
    LangId h = handle_for("AMERICAN_AMERICA.WE8ISO8859P1");
    LangId g = h;
    // A new language brings its date language and sort along but leaves the territory alone.
    ASSERT_EQ(set(g, 66, "GERMAN"), 1u);
    EXPECT_EQ(item(g, 52), "GERMAN");
    EXPECT_EQ(item(g, 62), "GERMAN");
    EXPECT_EQ(item(g, 65), "GERMAN");
    EXPECT_EQ(item(g, 63), "AMERICA");

    // lihlck returns the state asked for, 1 for fixed and 0 for released. The fixed date language
    // then stays AMERICAN while the language itself changes.
    EXPECT_EQ(lihlck(&h, 62, 1), 1u);
    ASSERT_EQ(set(h, 66, "GERMAN"), 1u);
    EXPECT_EQ(item(h, 62), "AMERICAN");

    LangId t = handle_for("AMERICAN_AMERICA.WE8ISO8859P1");
    // Fixing the numeric characters holds back only that part of a territory change: the decimal
    // character stays "." while the currency becomes DM.
    EXPECT_EQ(lihlck(&t, 60, 1), 1u);
    ASSERT_EQ(set(t, 63, "GERMANY"), 1u);
    EXPECT_EQ(item(t, 56), ".");
    EXPECT_EQ(item(t, 58), "DM");

    LangId all = handle_for("AMERICAN_AMERICA.WE8ISO8859P1");
    // Code 82 addresses the six fixable settings at once. The mask 0x1F800 has bits 11 to 16 set,
    // one for each flag in the table further down.
    EXPECT_EQ(lihlck(&all, 82, 1), 1u);
    EXPECT_EQ(all.flags & 0x1F800u, 0x1F800u);
    EXPECT_EQ(lihlck(&all, 82, 0), 0u);
    EXPECT_EQ(all.flags & 0x1F800u, 0u);
    // Codes without a flag of their own, and 83 just past the code for all, must leave the handle
    // untouched. The return value is deliberately left out of the check.
    for (uint32_t code : {63u, 64u, 66u, 70u, 81u, 57u, 83u}) {
        const LangId before = all;
        (void)lihlck(&all, code, 1);
        EXPECT_TRUE(same(all, before)) << code;
    }
    EXPECT_EQ(lihlck(nullptr, 58, 1), 1u);
    // Each fixable setting has a flag of its own.
    const struct {
        uint32_t code, flag;
    } flags[] = {{58, LIH_CURRENCY_FIXED},      {59, LIH_ISO_TERRITORY_FIXED},
                 {60, LIH_NUMERIC_FIXED},       {61, LIH_DATE_FORMAT_FIXED},
                 {62, LIH_DATE_LANGUAGE_FIXED}, {65, LIH_SORT_FIXED}};
    for (const auto &f : flags) {
        LangId one = handle_for("AMERICAN_AMERICA.WE8ISO8859P1");
        // Comparing the whole flag word shows that fixing one setting moves no other bit.
        const uint32_t before = one.flags;
        EXPECT_EQ(lihlck(&one, f.code, 1), 1u);
        EXPECT_EQ(one.flags, before | f.flag) << f.code;
        EXPECT_EQ(lihlck(&one, f.code, 0), 0u);
        EXPECT_EQ(one.flags, before & ~f.flag) << f.code;
    }
}

// ---- Parameter strings ----

struct Parsed {
    // ok is the result of lihcnv. It is kept beside the record because a failed parse can still
    // leave fields filled in.
    uint32_t ok;
    NlsParams p;
};
// The default mask 0x7F admits the seven parameters used in these tests. The record starts zeroed,
// so a field the parser does not reach reads as not given.
Parsed parse(const LangId &h, const std::string &text, uint32_t allowed = 0x7F) {
    Parsed r{};
    r.ok = lihcnv(&h, text.data(), static_cast<uint32_t>(text.size()), allowed, &r.p);
    return r;
}

TEST(ParameterStrings, QuotesDoubledQuotesAndTheAllowedMask) {
    const LangId h = handle_for("AMERICAN_AMERICA.WE8ISO8859P1");
    // Blanks around the equals sign and at both ends are skipped, and the doubled quote inside
    // 'D''M' yields D'M.
    Parsed r = parse(h, " nls_sort = german nls_currency = 'D''M' ");
    ASSERT_EQ(r.ok, 1u);
    EXPECT_EQ(r.p.valid, 1u);
    EXPECT_EQ(r.p.sort_given, 1u);
    EXPECT_STREQ(listab[r.p.sort]->name, "GERMAN");
    EXPECT_STREQ(reinterpret_cast<const char *>(r.p.currency), "D'M");
    EXPECT_EQ(r.p.text_charset, h.charset);
    // The string is the one accepted above, apart from blanks. Only the narrower mask makes it
    // fail.
    EXPECT_EQ(parse(h, "nls_sort = german nls_currency = 'D''M'", 0x02).ok, 0u);

    // Keywords match in either case, and quotes let a value contain a blank.
    r = parse(h, "NLS_CURRENCY='a b' NLS_TERRITORY=germany nls_numeric_characters=',.'");
    ASSERT_EQ(r.ok, 1u);
    EXPECT_STREQ(reinterpret_cast<const char *>(r.p.currency), "a b");
    EXPECT_STREQ(littbn[r.p.territory]->name, "GERMANY");
    EXPECT_EQ(r.p.decimal_character, ',');
    EXPECT_EQ(r.p.group_separator, '.');
    // A missing closing quote is no error: the value runs to the end of the string and is then cut
    // to the ten bytes a currency holds.
    r = parse(h, "nls_currency='open to the end");
    ASSERT_EQ(r.ok, 1u);
    EXPECT_STREQ(reinterpret_cast<const char *>(r.p.currency), "open to th");
}

TEST(ParameterStrings, MalformedStringsFail) {
    const LangId h = handle_for("AMERICAN_AMERICA.WE8ISO8859P1");
    // The strings cover empty input, a repeated parameter, a missing value, keywords that are
    // wrong or too long, unknown names, a bad numeric pair, a stray quote, an empty quoted value
    // and a comma as separator.
    const char *bad[] = {
        "",
        "   ",
        "nls_sort=german nls_sort=binary",
        "nls_sort=",
        "nls_sort =  ",
        "nls_sort",
        "xls_sort=german",
        "nls_sorting=german",
        "nls_sort=nosuchsort",
        "nls_territory=atlantis",
        "nls_language=klingon",
        "nls_date_language=klingon",
        "nls_iso_currency=atlantis",
        "nls_numeric_characters=..",
        "nls_numeric_characters=.",
        "nls_currency=D'M",
        "nls_currency=''",
        "nls_sort=german, nls_currency=DM",
    };
    for (const char *text : bad) {
        const Parsed r = parse(h, text);
        EXPECT_EQ(r.ok, 0u) << text;
        // valid stays 0 on failure, and that is what makes lihlod and lihi2s turn the record down.
        EXPECT_EQ(r.p.valid, 0u) << text;
    }
    // The fields parsed before the failure stay in the record.
    const Parsed r = parse(h, "nls_sort=german nls_territory=atlantis");
    // A given mark alone therefore does not show that the parse succeeded; callers must look at
    // the result or at valid.
    EXPECT_EQ(r.p.sort_given, 1u);
    EXPECT_EQ(lihcnv(nullptr, "nls_sort=german", 15, 0x7F, nullptr), 0u);
}

TEST(ParameterStrings, ValuesOfUpToOneHundredBytes) {
    const LangId h = handle_for("AMERICAN_AMERICA.WE8ISO8859P1");
    // The limit of 100 bytes applies to the value as parsed, before the currency is cut to ten.
    // 100 letters pass and 101 fail, quoted or not.
    const std::string fits(100, 'C'), over(101, 'C');
    const Parsed ok = parse(h, "nls_currency='" + fits + "'");
    ASSERT_EQ(ok.ok, 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(ok.p.currency)), std::string(10, 'C'));
    EXPECT_EQ(parse(h, "nls_currency='" + over + "'").ok, 0u);
    EXPECT_EQ(parse(h, "nls_currency=" + over).ok, 0u);
    // Doubled quotes count once in the work area.
    std::string doubled;
    // This makes 200 quote characters, which reduce to 100 and so just meet the limit.
    for (int i = 0; i < 100; ++i) doubled += "''";
    EXPECT_EQ(parse(h, "nls_currency='" + doubled + "'").ok, 1u);
}

TEST(ParameterStrings, AppliedInOrderWithFixedFlagsWithholdingRefreshes) {
    LangId h = handle_for("AMERICAN_AMERICA.WE8ISO8859P1");
    // German and Germany would bring their own sort, date language, ISO territory and numeric
    // characters. The explicit values must win over them.
    Parsed r = parse(h, "nls_language=german nls_territory=germany nls_sort=binary "
                        "nls_date_language=french nls_iso_currency=france "
                        "nls_numeric_characters=;: nls_currency=EUR");
    ASSERT_EQ(r.ok, 1u);
    (void)lihlck(&h, 58, 1);
    ASSERT_EQ(lihlod(&h, &r.p), 1u);
    EXPECT_EQ(item(h, 52), "GERMAN");
    EXPECT_EQ(item(h, 63), "GERMANY");
    EXPECT_EQ(item(h, 65), "BINARY");
    EXPECT_EQ(item(h, 62), "FRENCH");
    EXPECT_EQ(item(h, 59), "FRANCE");
    EXPECT_EQ(item(h, 56), ";");
    EXPECT_EQ(h.numeric_converted[0], ';');
    EXPECT_EQ(item(h, 58), "EUR");                                   // stored although fixed
    // Four bytes are compared so that the terminating zero counts. With the currency fixed, the
    // item and its converted copy differ, because only the copy is withheld.
    EXPECT_NE(std::memcmp(h.local_currency_converted, "EUR", 4), 0); // not refreshed

    NlsParams invalid{};
    const LangId before = h;
    EXPECT_EQ(lihlod(&h, &invalid), 0u);
    EXPECT_TRUE(same(h, before));
}

TEST(ParameterStrings, PrintedBack) {
    const LangId h = handle_for("AMERICAN_AMERICA.WE8ISO8859P1");
    // The parameters are given in the opposite order to the printed one, which shows that lihi2s
    // follows its own order and not that of the string.
    const Parsed r = parse(h, "nls_numeric_characters=,. nls_sort=german");
    ASSERT_EQ(r.ok, 1u);
    const std::string expected = "nls_sort=GERMAN nls_numeric_characters=,.";
    char out[128];
    NlsStatus st{};
    ASSERT_EQ(lihi2s(out, sizeof out, &r.p, &h, &st), 1u);
    EXPECT_EQ(std::string(out), expected);
    // The count includes the terminating zero: 41 characters give 42.
    EXPECT_EQ(st.count, expected.size() + 1);
    EXPECT_EQ(st.status_code, 0u);

    const Parsed all = parse(h, "nls_territory=germany nls_currency=DM nls_language=french "
                                "nls_iso_currency=japan nls_date_language=german");
    ASSERT_EQ(all.ok, 1u);
    ASSERT_EQ(lihi2s(out, sizeof out, &all.p, &h, &st), 1u);
    EXPECT_STREQ(out, "nls_date_language=GERMAN nls_iso_currency=JAPAN nls_language=FRENCH "
                      "nls_territory=GERMANY nls_currency=DM");

    // Rooms around the exact one: nothing beyond the room, status 6 until it fits.
    // The last value needs one byte to spare beyond its blank.
    for (uint32_t room = 0; room <= expected.size() + 2; ++room) {
        // The area is filled with a marker byte so that a write past the room shows up.
        char area[128];
        std::memset(area, 0x7E, sizeof area);
        NlsStatus s{};
        const uint32_t ok = lihi2s(area, room, &r.p, &h, &s);
        for (uint32_t i = room; i < sizeof area; ++i) ASSERT_EQ(area[i], 0x7E) << room;
        if (ok) {
            EXPECT_EQ(std::string(area), expected) << room;
        } else {
            EXPECT_EQ(s.status_code, 6u) << room;
            EXPECT_LE(s.count, room);
        }
        // For the 41 characters expected, 42 bytes are still too few and 43 are the first that
        // suffice.
        EXPECT_EQ(ok, room == expected.size() + 2 ? 1u : 0u) << room;
    }
    NlsParams invalid{};
    EXPECT_EQ(lihi2s(out, sizeof out, &invalid, &h, &st), 0u);
    // Status 13 marks a record that was never validly parsed, as distinct from 6 for too little
    // room.
    EXPECT_EQ(st.status_code, 13u);
}

} // namespace
