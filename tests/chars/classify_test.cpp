// classification, display width, case mapping, ligatures, identifiers.
#include <gtest/gtest.h>

#include "chars_support.hpp"

namespace {

using chartest::Bytes;
using chartest::handle;

// Feeds characters of single-byte, multibyte and shift-state charsets to the classification
// functions and compares the exact masks they return. A character reaches them either as a cursor
// over raw bytes, opened by at(), or as a numeric code with a handle; the two family() overloads
// collect the same twelve answers from either route. Later tests cover case mapping, caseless
// comparison, ligature bytes and identifier syntax. SO selects double-byte mode in the shift-state
// charsets and has to precede their multibyte text.
constexpr uint8_t SO = 0x0E;

// The cursor points into b's own storage, so b must outlive it and must not be resized. Opening
// absorbs a leading shift byte, which puts the cursor on the first character itself.
CharCursor at(const Bytes &b, const LangId &h) {
    CharCursor c;
    limcpen(b.data(), static_cast<uint32_t>(b.size()), &c, &h);
    return c;
}

// Every cursor-form member of the family, in the order of the letters adsbpulxgrc-style table.
struct Family {
    // Both family() overloads fill these by position, so the order here must match their
    // initializer lists.
    uint32_t alnum, alpha, blank, cntrl, digit, graph, lower, print, punct, space, upper, xdigit;
};

Family family(const CharCursor &c) {
    return {limalnx(&c), limalpx(&c), limblax(&c), limcntx(&c), limdigx(&c), limgrax(&c),
            limlowx(&c), limprix(&c), limpunx(&c), limspax(&c), limuppx(&c), limxdix(&c)};
}

// Takes a code instead of a position, so the handle has to be passed along with it.
Family family(uint32_t code, const LangId &h) {
    return {liwalnx(code, &h), liwalpx(code, &h), liwblax(code, &h), liwcntx(code, &h),
            liwdigx(code, &h), liwgrax(code, &h), liwlowx(code, &h), liwprix(code, &h),
            liwpunx(code, &h), liwspax(code, &h), liwuppx(code, &h), liwxdix(code, &h)};
}

// The results are masks, not booleans: alnum gives 0x0080 for the letter 0x41 but 0x0010 for the
// digit 0x35, reporting the bit that matched.
TEST(Classify, ShiftJisSingleBytesUseThePerByteMasks) {
    LangId h = handle("JA16SJIS");
    Bytes a{0x41};
    CharCursor c = at(a, h);
    Family f = family(c);
    EXPECT_EQ(f.upper, 0x0004u);
    EXPECT_EQ(f.alpha, 0x0080u);
    EXPECT_EQ(f.xdigit, 0x0100u);
    EXPECT_EQ(f.alnum, 0x0080u);
    EXPECT_EQ(f.lower, 0u);
    EXPECT_EQ(f.digit, 0u);
    EXPECT_NE(f.graph, 0u);
    EXPECT_NE(f.print, 0u);
    Bytes k{0xB1};
    f = family(at(k, h));
    EXPECT_NE(f.alpha, 0u) << "single-byte katakana is a letter";
    EXPECT_EQ(f.upper, 0u);
    EXPECT_EQ(f.lower, 0u);
    Bytes sp{0x20};
    f = family(at(sp, h));
    EXPECT_EQ(f.blank, 0x0200u);
    EXPECT_EQ(f.space, 0x0020u);
    EXPECT_EQ(f.graph, 0u);
    EXPECT_EQ(f.print, 0x0400u);
    // Tab counts as a space but not as a blank here, unlike isblank in the C library, which
    // accepts it.
    Bytes tab{0x09};
    f = family(at(tab, h));
    EXPECT_EQ(f.cntrl, 0x0800u);
    EXPECT_NE(f.space, 0u);
    EXPECT_EQ(f.blank, 0u);
    EXPECT_EQ(f.print, 0u);
    Bytes five{0x35};
    f = family(at(five, h));
    EXPECT_EQ(f.digit, 0x0010u);
    EXPECT_EQ(f.alnum, 0x0010u);
    EXPECT_EQ(f.xdigit, 0x0100u);
    Bytes dot{0x2E};
    EXPECT_EQ(family(at(dot, h)).punct, 0x0040u);
}

// The class word 0x0135 contains the bits tested below: 0x0100 hex digit, 0x0020 letter and 0x0004
// upper case. The case pair 0x8260 and 0x8281 lies 0x21 apart, and mapping a character to the case
// it already has returns it unchanged.
TEST(Classify, ShiftJisFullWidthCapitalsAndTheirClassWords) {
    LangId h = handle("JA16SJIS");
    Bytes a{0x82, 0x60}, g{0x82, 0x66}, sa{0x82, 0x81};
    CharCursor c = at(a, h);
    EXPECT_EQ(limctv(&c), 0x0135u);
    EXPECT_EQ(limdspx(&c), 2u);
    Family f = family(c);
    EXPECT_EQ(f.alpha, 0x0020u);
    EXPECT_EQ(f.alnum, 0x0020u);
    EXPECT_EQ(f.upper, 0x0004u);
    EXPECT_EQ(f.lower, 0u);
    EXPECT_EQ(f.xdigit, 0x0100u);
    EXPECT_EQ(f.graph, 0x0020u);
    EXPECT_EQ(f.cntrl, 0u);
    EXPECT_EQ(lim2wlx(&c), 0x8281u);
    EXPECT_EQ(lim2wux(&c), 0x8260u);
    CharCursor cg = at(g, h);
    // G is no hex digit, so its word is that of A without 0x0100: 0x0135 becomes 0x0035.
    EXPECT_EQ(limctv(&cg), 0x0035u);
    EXPECT_EQ(limxdix(&cg), 0u);
    CharCursor cs = at(sa, h);
    EXPECT_EQ(limctv(&cs) & 0xFu, 9u);
    EXPECT_NE(limlowx(&cs), 0u);
    EXPECT_EQ(liwc2ux(0x8281, &h), 0x8260u);
    EXPECT_EQ(liwc2lx(0x8260, &h), 0x8281u);
    EXPECT_EQ(liwc2lx(0x8281, &h), 0x8281u);
    EXPECT_EQ(liwc2ux(0x8260, &h), 0x8260u);
    EXPECT_EQ(liwc2lx(0x41, &h), 0x61u);
    EXPECT_EQ(liwc2ux(0x61, &h), 0x41u);
    EXPECT_EQ(liwc2ux(0x889F, &h), 0x889Fu) << "a kanji has no case";
}

TEST(Classify, FullWidthDigitsAndTheIdeographicSpace) {
    LangId h = handle("JA16SJIS");
    // A full-width digit answers 0x0040 where the byte 0x35 answers 0x0010, so code that handles
    // both kinds must test for nonzero rather than for a fixed bit.
    for (uint32_t code = 0x824F; code <= 0x8258; ++code) {
        Family f = family(code, h);
        EXPECT_EQ(f.digit, 0x0040u) << std::hex << code;
        EXPECT_EQ(f.xdigit, 0x0100u);
        EXPECT_EQ(f.alnum, 0x0040u);
        EXPECT_EQ(liwdspx(code, &h), 2u);
    }
    // The three nonzero answers are bits of the word 0x0E10 checked below: 0x0800 blank, 0x0400
    // print and 0x0200 space.
    Family s = family(0x8140, h);
    EXPECT_EQ(s.blank, 0x0800u);
    EXPECT_EQ(s.space, 0x0200u);
    EXPECT_EQ(s.print, 0x0400u);
    EXPECT_EQ(s.graph, 0u);
    Bytes sp{0x81, 0x40};
    CharCursor csp = at(sp, h);
    EXPECT_EQ(limctv(&csp), 0x0E10u);
    EXPECT_EQ(liwdigx(0x35, &h), 0x0010u) << "a code below 256 uses the per-byte word";
    EXPECT_EQ(liwdigx(0x8254, &h), 0x0040u) << "a larger code descends the tree";
    EXPECT_EQ(liwcntx(0x8140, &h), 0u);
}

// Bit 0x0800 means control in the per-byte masks, as the tab shows, but blank in a multibyte class
// word. The ideographic space has that bit set, so the control test must not apply the per-byte
// meaning to it.
TEST(Classify, NoMultibyteCharacterIsAControl) {
    struct Case {
        const char *charset;
        Bytes text;
    } cases[] = {
        {"JA16SJIS", {0x81, 0x40}},
        {"JA16EUC", {0x8E, 0xB1}},
        {"ZHT32EUC", {0x8E, 0xA2, 0xA1, 0xA1}},
        {"ZHT16BIG5", {0xA4, 0x40}},
        {"JA16DBCS", {SO, 0x05, 0x05}},
        {"KO16DBCS", {SO, 0x40, 0x40}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.charset);
        LangId h = handle(k.charset);
        CharCursor c = at(k.text, h);
        // Stops the test if the cursor sees a single byte, because the control checks would then
        // exercise the wrong table.
        ASSERT_FALSE(limcsb(&c));
        EXPECT_EQ(limcntx(&c), 0u);
        EXPECT_EQ(liwcntx(limc2wx(&c), &h), 0u);
    }
}

TEST(Classify, OtherCharsets) {
    struct Case {
        const char *charset;
        Bytes text;
        uint32_t word; // expected class word
        // Columns are independent of byte length: 0x8E 0xB1 takes two bytes but one column, and a
        // four-byte ideograph takes two.
        uint32_t width;
    } cases[] = {
        {"JA16EUC", {0xA3, 0xC1}, 0x0134, 2}, // full-width A (delta 0x20 at index 4)
        {"JA16EUC", {0x8E, 0xB1}, 0x0020, 1}, // half-width katakana: a letter of one column
        {"JA16EUC", {0xA1, 0xA1}, 0x0E10, 2}, // ideographic space
        {"JA16EUC", {0xB0, 0xA1}, 0x0030, 2}, // a kanji
        {"ZHT32EUC", {0x8E, 0xA2, 0xA1, 0xA1}, 0x0030, 2}, // plane 2 ideograph, four bytes
        {"ZHT32EUC", {0xA1, 0xA1}, 0x0E10, 2},
        {"ZHT16BIG5", {0xA1, 0x40}, 0x0E10, 2}, // ideographic space
        {"ZHT16BIG5", {0xA2, 0xAF}, 0x0150, 2}, // full-width digit 0
        {"KO16KSC5601", {0xA1, 0xA1}, 0x0E10, 2},
        {"KO16KSC5601", {0xB0, 0xA1}, 0x0030, 2}, // a hangul syllable
        {"ZHS16CGB231280", {0xA3, 0xB0}, 0x0150, 2},
        {"JA16DBCS", {SO, 0x40, 0x40}, 0x0E10, 2}, // the double-byte space
        {"KO16DBCS", {SO, 0x40, 0x40}, 0x0E10, 2},
        {"JA16TSTSET", {SO, 0x23, 0x41}, 0x0134, 2}, // JIS X 0208 full-width A
    };
    for (const Case &k : cases) {
        // The last byte is printed in decimal, so 0xC1 appears as 193; cases of one charset ending
        // in the same byte share a label.
        SCOPED_TRACE(std::string(k.charset) + " " + std::to_string(k.text[k.text.size() - 1]));
        LangId h = handle(k.charset);
        CharCursor c = at(k.text, h);
        EXPECT_EQ(limctv(&c), k.word);
        EXPECT_EQ(limdspx(&c), k.width);
        // limc2wx turns the character under the cursor into its code, so the code route must agree
        // with the cursor route, down to the same letter mask.
        EXPECT_EQ(liwdspx(limc2wx(&c), &h), k.width);
        EXPECT_EQ(liwalpx(limc2wx(&c), &h), limalpx(&c));
    }
}

TEST(Classify, CaseMappingAcrossCharsets) {
    struct Case {
        const char *charset;
        // Codes carry no shift bytes, even for the shift-state charsets. The distance can vary
        // within one script: 0x8440 to 0x8470 is 0x30, but 0x8460 to 0x8491 is 0x31.
        uint32_t upper, lower;
    } cases[] = {
        {"JA16SJIS", 0x839F, 0x83BF}, // Greek alpha
        {"JA16SJIS", 0x8440, 0x8470}, // Cyrillic A
        {"JA16SJIS", 0x8460, 0x8491}, // Cyrillic YA, after the gap at 0x847F
        {"JA16EUC", 0xA3C1, 0xA3E1},
        {"ZHT16BIG5", 0xA2CF, 0xA2E9},
        {"ZHT32EUC", 0xA4C1, 0xA4DB},
        {"KO16KSC5601", 0xA3C1, 0xA3E1},
        {"ZHS16CGB231280", 0xA7A1, 0xA7D1},
        {"JA16DBCS", 0x42C1, 0x4281}, // lower case precedes upper case in EBCDIC
        {"JA16EBCDIC930", 0x42C1, 0x4281},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.charset);
        LangId h = handle(k.charset);
        EXPECT_EQ(liwc2lx(k.upper, &h), k.lower);
        EXPECT_EQ(liwc2ux(k.lower, &h), k.upper);
        EXPECT_NE(liwuppx(k.upper, &h), 0u);
        EXPECT_NE(liwlowx(k.lower, &h), 0u);
        EXPECT_EQ(liwcicx(k.upper, k.lower, &h), 0);
    }
}

TEST(Classify, CaseInsensitiveCompare) {
    LangId a = handle("US7ASCII"), s = handle("JA16SJIS");
    // Case is folded before ordering. The raw bytes 0x61 and 0x42 would put 'a' after 'B', yet the
    // answer is -1.
    EXPECT_EQ(liwcicx('a', 'B', &a), -1);
    EXPECT_EQ(liwcicx('b', 'A', &a), 1);
    EXPECT_EQ(liwcicx('a', 'A', &a), 0);
    EXPECT_EQ(liwcicx(0x8260, 0x8281, &s), 0);
    EXPECT_EQ(liwcicx(0x8281, 0x8282, &s), -1);
    EXPECT_EQ(liwcicx(0x8282, 0x8260, &s), 1);
}

TEST(Classify, Ligatures) {
    LangId ascii = handle("US7ASCII"), dos = handle("AR8ADOS710T"), plus = handle("AR8ASMO708PLUS"),
           p449 = handle("AR7ASMO449PLUS"), t720 = handle("AR8ADOS720T");
    EXPECT_EQ(lix7bit(&p449), 1u);
    EXPECT_EQ(lix7bit(&dos), 0u);
    // This flag does not promise that a pair composes: AR8ASMO708PLUS also answers 1 here, but
    // lixclig gives 0 for its lam and alef.
    EXPECT_EQ(lixliga(&dos), 1u);
    EXPECT_EQ(lixliga(&plus), 1u);
    EXPECT_EQ(lixliga(&ascii), 0u);
    EXPECT_EQ(lixliga(&t720), 0u);
    // Code page 864 positions: lam 0xFB, alef 0xC7, lam-alef 0x9D.
    EXPECT_EQ(lixclig(0xFB, 0xC7, &dos), 0x9D);
    EXPECT_EQ(lixclig(0xC7, 0xFB, &dos), 0) << "the reversed pair";
    EXPECT_EQ(lixclig(0xFB, 0xC2, &dos), 0xF9);
    // Splitting and composing are not exact inverses: 0x9E splits into 0xFB and 0xC7, but
    // composing those two gives 0x9D.
    EXPECT_EQ(lixfcm(0x9E, &dos), 0xFB);
    EXPECT_EQ(lixscm(0x9E, &dos), 0xC7);
    EXPECT_EQ(lixfcm(0x41, &dos), 0);
    EXPECT_EQ(lixscm(0x41, &dos), 0);
    EXPECT_EQ(lixclig(0xFB, 0xC7, &plus), 0) << "ASMO 708 has no ligature bytes";
    EXPECT_EQ(lixclig(0xFB, 0xC7, &ascii), 0);
    EXPECT_EQ(lixgsc(&dos), lictbn[41]);
    EXPECT_EQ(lixgsc(&p449), lictbn[23]);
}

TEST(Classify, Identifiers) {
    struct Case {
        const char *charset;
        // Hex escapes take as many hex digits as follow, so one case splits its literal to keep
        // the letter a out of the escape before it.
        std::string text;
        uint32_t valid;
    } cases[] = {
        {"US7ASCII", "a1_$#", 1},
        {"US7ASCII", "A", 1},
        {"US7ASCII", "1a", 0},
        {"US7ASCII", "", 0},
        {"US7ASCII", "_a", 0},
        {"US7ASCII", "ab-c", 0},
        {"WE8ISO8859P1", "\xE9t\xE9", 1},
        {"JA16SJIS", "a\x82\x51", 1},         // full-width digit 2
        {"JA16SJIS", "a\x81\x51", 1},         // full-width low line
        {"JA16SJIS", "\x88\x9F\x81\x90x", 1}, // kanji, full-width dollar sign
        {"JA16SJIS",
         "\x82\x51"
         "a",
         0},                                     // a digit first
        {"JA16SJIS", "a\x81\x40", 0},            // ideographic space
        {"JA16SJIS", "\xB1\xB2", 1},             // single-byte katakana
        {"JA16DBCS", "\x0E\x42\xC1\x0F\xC1", 1}, // full-width A, then EBCDIC A
        {"JA16DBCS", "\x0E\x42\xC1\x42\xF1\x0F", 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.charset) + " '" + k.text + "'");
        LangId h = handle(k.charset);
        NlsStatus st{};
        // Starts from a nonzero status to prove that liovid clears it, also for rejected names: an
        // invalid identifier is an answer of 0, not an error status.
        st.status_code = 5;
        EXPECT_EQ(liovid(k.text.c_str(), &h, &st), k.valid);
        EXPECT_EQ(st.status_code, 0u);
    }
}

} // namespace
