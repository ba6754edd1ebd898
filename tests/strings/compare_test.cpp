// The comparison engine: binary, linguistic and character paths, the raw
// counted forms, the weight helpers and lihlncm.
#include "support.hpp"

using namespace strings_test;

namespace {

struct Case {
    const char *charset, *sort;
    std::string a, b;
    int exact, caseless;
};

TEST(Compare, OrdersUnderEachPath) {
    const Case cases[] = {
        // Binary, single-byte: byte differences, a zero byte ends a text.
        {"WE8ISO8859P1", "BINARY", "abc", "abd", -1, -1},
        {"WE8ISO8859P1", "BINARY", "ab", "abc", -1, -1},
        {"WE8ISO8859P1", "BINARY", std::string("ab\0x", 4), std::string("ab\0y", 4), 0, 0},
        {"WE8ISO8859P1", "BINARY", "ABC", "abc", -1, 0},
        {"WE8ISO8859P1", "BINARY", "", "", 0, 0},
        // The hyphen weighs nothing in both West European sorts.
        {"WE8ISO8859P1", "XWEST_EUROPEAN", "co-op", "coop", 0, 0},
        {"WE8ISO8859P1", "WEST_EUROPEAN", "co-op", "coop", 0, 0},
        {"WE8ISO8859P1", "WEST_EUROPEAN", "-", "", 0, 0},
        // A and a share primary 20; secondaries 1 and 2; A grave (5) after a.
        {"WE8ISO8859P1", "XWEST_EUROPEAN", "A", "a", -1, 0},
        {"WE8ISO8859P1", "XWEST_EUROPEAN", "\xC0", "a", 1, 1},
        {"WE8ISO8859P1", "XWEST_EUROPEAN", "Ab", "aa", 1, 1},
        {"WE8ISO8859P1", "WEST_EUROPEAN", "\xE9t\xE9", "ete", 1, 1},
        // The sharp s expands to s s, also next to other letters.
        {"WE8ISO8859P1", "XWEST_EUROPEAN", "\xDF", "ss", 0, 0},
        {"WE8ISO8859P1", "XGERMAN",
         "Stra\xDF"
         "e",
         "Strasse", 0, 0},
        {"WE8ISO8859P1", "XGERMAN",
         "Stra\xDF"
         "e",
         "Strasze", -1, -1},
        {"WE8ISO8859P1", "XGERMAN", "\xDF", "st", -1, -1},
        {"WE8ISO8859P1", "XGERMAN", "\xDF", "s", 1, 1},
        // Spanish ch sorts between c and d in the extended sort only.
        {"WE8ISO8859P1", "XSPANISH", "cha", "cza", 1, 1},
        {"WE8ISO8859P1", "XSPANISH", "chz", "da", -1, -1},
        {"WE8ISO8859P1", "XSPANISH", "Ch", "cz", 1, 1},
        {"WE8ISO8859P1", "XSPANISH", "llama", "luz", 1, 1},
        {"WE8ISO8859P1", "SPANISH", "cha", "cza", -1, -1},
        // A contraction needs both characters: c at the end stays c.
        {"WE8ISO8859P1", "XSPANISH", "c", "ch", -1, -1},
        // Danish aa sorts after z in the extended sort.
        {"WE8ISO8859P1", "XDANISH", "aab", "zz", 1, 1},
        {"WE8ISO8859P1", "XDANISH", "AA", "zz", 1, 1},
        {"WE8ISO8859P1", "XDANISH", "Aa", "zz", 1, 1}, // aa, Aa and AA contract
        {"WE8ISO8859P1", "XDANISH", "ab", "zz", -1, -1},
        // Multibyte: by character length first, then bytes.
        {"JA16SJIS", "BINARY", "z", "\x82\xa0", -1, -1},
        {"JA16SJIS", "BINARY", "\x82\xa0", "\x82\xa1", -1, -1},
        {"JA16SJIS", "BINARY", "A\x82\xa0", "a\x82\xa0", -1, 0},
        {"JA16SJIS", "BINARY", "\x82\xa0", "\x82", 1, 1}, // the cut character ends the text
        // Stateful: a shift-out run against single-byte text.
        {"JA16DBCS", "BINARY", {SO, 0x45, 0x41, SI}, {SO, 0x45, 0x42, SI}, -1, -1},
        {"JA16DBCS", "BINARY", {SO, 0x45, 0x41, SI}, "\xC1", 1, 1},
        {"JA16DBCS", "BINARY", {SO, 0x45, 0x41, SI, '\xC1'}, {SO, 0x45, 0x41, SI, '\xC1'}, 0, 0},
    };
    for (const Case &c : cases) {
        const LangId h = handle(c.charset, c.sort);
        SCOPED_TRACE(std::string(c.charset) + " " + c.sort + " '" + c.a + "' '" + c.b + "'");
        EXPECT_EQ(sign(compare(h, c.a, c.b)), c.exact);
        EXPECT_EQ(sign(compare(h, c.b, c.a)), -c.exact);
        EXPECT_EQ(sign(compare(h, c.a, c.b, true)), c.caseless);
    }
}

TEST(Compare, BinaryDifferencesAreTheBytes) {
    const LangId h = handle("WE8ISO8859P1");
    EXPECT_EQ(compare(h, "abc", "abd"), 'c' - 'd');
    EXPECT_EQ(compare(h, "abz", "ab"), 1);
    EXPECT_EQ(compare(h, "Abz", "abc", true), 'z' - 'c');
}

TEST(Compare, RawFormsTreatZeroBytesAsCharacters) {
    const LangId bin = handle("WE8ISO8859P1");
    NlsStatus st{};
    EXPECT_EQ(lircmp("abc", 3, "abd", 3, &bin, &st), -3);
    EXPECT_EQ(lircmp("ab", 2, "abc", 3, &bin, &st), -3);
    EXPECT_EQ(lircmp("abc", 3, "abc", 3, &bin, &st), 0);
    EXPECT_NE(lircmp("a\0b", 3, "a\0c", 3, &bin, &st), 0);
    EXPECT_EQ(lircml("ABC", 3, "abc", 3, &bin, &st), 0);
    EXPECT_LT(lircml("ab", 2, "abc", 3, &bin, &st), 0);
    // The raw caseless binary form folds ASCII letters only; the others use
    // the charset's lower-case map.
    EXPECT_NE(lircml("\xC4", 1, "\xE4", 1, &bin, &st), 0);
    EXPECT_EQ(lincml("\xC4", 1, "\xE4", 1, &bin, &st), 0);
    const LangId x = handle("WE8ISO8859P1", "XWEST_EUROPEAN");
    EXPECT_LT(lircmp("a\0b", 3, "a\0c", 3, &x, &st), 0);
    EXPECT_EQ(lircmp("\xDF", 1, "ss", 2, &x, &st), 0);
    EXPECT_LT(lircmp("a", 1, "b", 1, &x, &st), 0);
    EXPECT_GT(lircmp("ab", 2, "a", 1, &x, &st), 0);
    const LangId sjis = handle("JA16SJIS");
    EXPECT_LT(lircmp("a\0b", 3, "a\0c", 3, &sjis, &st), 0);
}

TEST(Compare, CursorAndTextForms) {
    const LangId h = handle("WE8ISO8859P1", "XGERMAN");
    CharCursor c{};
    const char text[] = "Masse";
    limcpen(text, 5, &c, &h);
    NlsStatus st{};
    st.status_code = 99;
    EXPECT_EQ(liicms(&c, 5,
                     "Ma\xDF"
                     "e",
                     4, &st),
              0);
    EXPECT_EQ(st.status_code, 0u);
    EXPECT_GT(liicms(&c, 5, "MASSE", 5, &st), 0);
    EXPECT_EQ(liicmi(&c, 5, "MASSE", 5, &st), 0);
    EXPECT_EQ(c.pos, reinterpret_cast<const uint8_t *>(text)); // not advanced
}

TEST(Compare, LihlncmMapsThroughLowerCase) {
    const LangId h = handle("WE8ISO8859P1");
    EXPECT_EQ(lihlncm("ABC", "abd", 3, 3, &h), 'c' - 'd');
    EXPECT_EQ(lihlncm("ab", "abc", 2, 3, &h), -1);
    EXPECT_EQ(lihlncm("abc", "AB", 3, 2, &h), 1);
    EXPECT_EQ(lihlncm("AB\0x", "ab\0y", 4, 4, &h), 0);
}

TEST(Compare, WeightHelpers) {
    const SortDef *xwe = listab[sort_index("XWEST_EUROPEAN")];
    const SortDef *xes = listab[sort_index("XSPANISH")];
    const LangId h = handle("WE8ISO8859P1");
    const uint16_t *u = vel::locale::to_universal_of(&h);
    uint8_t a[2] = {0, 0}, b[2] = {0, 0};
    EXPECT_EQ(liphlc(a, b, u['a'], u['b'], xwe), 0u);
    EXPECT_EQ(a[0], 20);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(liphlc(a, b, u['A'], 0, xwe), 0u);
    EXPECT_EQ(a[0], 20);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(lipsle(a, b, u[0xDF], xwe), 1u);
    EXPECT_EQ(a[0], 105);
    EXPECT_EQ(a[1], 105);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(lipsle(a, b, u['a'], xwe), 0u);
    EXPECT_EQ(liplcv(a, b, u['c'], u['h'], xes), 1u);
    EXPECT_EQ(a[0], 32);
    EXPECT_EQ(liphlc(a, b, u['c'], u['h'], xes), 1u);
    EXPECT_EQ(a[0], 32);
    EXPECT_EQ(liphlc(a, b, u['c'], u['a'], xes), 0u);
    EXPECT_EQ(a[0], 30);
    EXPECT_EQ(liplcv(a, b, u['c'], u['a'], xes), 0u);
    EXPECT_EQ(liphlc(a, b, u['d'], 0, xes), 0u);
    EXPECT_EQ(a[0], 35);
    EXPECT_EQ(liphlc(a, b, u[0xC0], 0, xwe), 0u); // capital A grave
    EXPECT_EQ(a[0], 20);
    EXPECT_EQ(b[0], 5);
}

TEST(Compare, NeverReadsPastTheCounts) {
    // Heap copies of exactly the counted bytes, and of terminated texts given
    // the unlimited count: a sanitizer build reports any read past them.
    const char *names[][2] = {{"WE8ISO8859P1", "BINARY"},  {"WE8ISO8859P1", "XSPANISH"},
                              {"WE8ISO8859P1", "XGERMAN"}, {"JA16SJIS", "BINARY"},
                              {"JA16DBCS", "BINARY"},      {"JA16EUC", "BINARY"}};
    const std::string texts[] = {
        "c",        "\xDF", "\x82",       "\x8F\xA1",     std::string(1, SO),
        {SO, 0x45}, "ch",   "abcdefghij", "abcdefghijkl", "abcdefghjk"};
    for (const auto &n : names) {
        const LangId h = handle(n[0], n[1]);
        for (const auto &a : texts)
            for (const auto &b : texts) {
                const auto n1 = static_cast<uint32_t>(a.size()),
                           n2 = static_cast<uint32_t>(b.size());
                std::unique_ptr<char[]> p1(new char[n1]), p2(new char[n2]);
                std::memcpy(p1.get(), a.data(), n1);
                std::memcpy(p2.get(), b.data(), n2);
                NlsStatus st{};
                (void)lincmp(p1.get(), n1, p2.get(), n2, &h, &st);
                (void)lincml(p1.get(), n1, p2.get(), n2, &h, &st);
                (void)lircmp(p1.get(), n1, p2.get(), n2, &h, &st);
                (void)lircml(p1.get(), n1, p2.get(), n2, &h, &st);
                std::unique_ptr<char[]> t1(new char[n1 + 1]), t2(new char[n2 + 1]);
                std::memcpy(t1.get(), a.c_str(), n1 + 1);
                std::memcpy(t2.get(), b.c_str(), n2 + 1);
                (void)lincmp(t1.get(), LIM_TERM_LIMIT, t2.get(), LIM_TERM_LIMIT, &h, &st);
                (void)lincml(t1.get(), LIM_TERM_LIMIT, t2.get(), LIM_TERM_LIMIT, &h, &st);
            }
    }
}

} // namespace

namespace {

// The Nordic sorts: aa, Aa and AA as å in the extended Danish sort (the case
// forms agreeing at the primary level), and ü with y.
TEST(NordicSorts, AaContractionAndUdiaeresisAsY) {
    using strings_test::compare;
    using strings_test::handle;
    using strings_test::sign;
    const LangId xd = handle("WE8ISO8859P1", "XDANISH");
    const struct {
        const char *a, *b;
        int order;
    } cases[] = {
        {"Aarhus", "Abe", 1},        {"aarhus", "abe", 1},        {"AARHUS", "ABE", 1},
        {"\xC5lborg", "Aarhus", -1}, {"\xE5lborg", "aarhus", -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sign(compare(xd, c.a, c.b)), c.order) << c.a << " " << c.b;
        EXPECT_EQ(sign(compare(xd, c.a, c.b, true)), c.order) << c.a << " " << c.b << " caseless";
    }
    // A small a before a capital is two letters (caseless, the pair is aa).
    EXPECT_LT(sign(compare(xd, "aArhus", "abe")), 0);
    for (const char *sort : {"DANISH", "XDANISH", "NORWEGIAN", "SWEDISH", "FINNISH"}) {
        const LangId h = handle("WE8ISO8859P1", sort);
        EXPECT_GT(sign(compare(h, "M\xFCller", "Mx")), 0) << sort;
        EXPECT_LT(sign(compare(h, "M\xFCller", "Mz")), 0) << sort;
        EXPECT_GT(sign(compare(h, "M\xFCller", "Myller")), 0) << sort << ": after y itself";
    }
}

} // namespace
