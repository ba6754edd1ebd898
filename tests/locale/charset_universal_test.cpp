// The universal code: its fixed layout and the class flags behind liclas.
#include <gtest/gtest.h>

#include "locale/tables/universal.hpp"
#include "velmnt23/locale.h"

namespace {

using vel::locale::universal_from_scalar;
using vel::locale::universal_no_scalar;
using vel::locale::universal_scalar;

// Code 128 stands for no character, so it has no scalar and no class flags. Code 1000 is one past
// the last code these tests walk and must also answer with no scalar.
TEST(UniversalCode, AsciiBelow128And128IsNoCharacter) {
    // Codes 0 to 127 equal their scalars, which is why ClassFlags can index liclas with plain
    // character literals such as 'A'.
    for (uint16_t c = 0; c < 128; ++c) EXPECT_EQ(universal_scalar(c), c);
    EXPECT_EQ(universal_scalar(128), universal_no_scalar);
    EXPECT_EQ(liclas[128], 0u);
    EXPECT_EQ(universal_scalar(1000), universal_no_scalar);
}

// Both ends are part of the range, so in(0x03FF, 0x0370, 0x03FF) holds.
bool in(uint32_t s, uint32_t lo, uint32_t hi) {
    return s >= lo && s <= hi;
}

// Ties each block of codes to the Unicode range its scalars must come from. Gaps in the layout are
// allowed: a code without a scalar is skipped before any range is checked.
TEST(UniversalCode, Ranges) {
    unsigned used = 0;
    for (uint16_t c = 129; c < 1000; ++c) {
        uint32_t s = universal_scalar(c);
        if (s == universal_no_scalar) continue;
        ++used;
        SCOPED_TRACE(c);
        if (c >= 300 && c < 500) {
            // Latin letters: capitals below 400, small letters above.
            EXPECT_TRUE(liclas[c] & (c < 400 ? LIC_UPPER : LIC_LOWER));
            // The wrong case flag must be absent as well. Code 399, if used, needs LIC_UPPER and
            // no LIC_LOWER, and code 400 the reverse.
            EXPECT_FALSE(liclas[c] & (c < 400 ? LIC_LOWER : LIC_UPPER));
        } else if (c >= 500 && c < 580) {
            EXPECT_TRUE(in(s, 0x0370, 0x03FF));
        } else if (c >= 580 && c < 610) {
            EXPECT_TRUE(in(s, 0x0590, 0x05FF));
        } else if (c >= 610 && c < 700) {
            // These are Arabic presentation forms, kept apart from the basic Arabic letters at 800
            // to 899, whose scalars lie in 0x0600 to 0x06FF.
            EXPECT_TRUE(in(s, 0xFB50, 0xFEFF));
        } else if (c >= 700 && c < 800) {
            EXPECT_TRUE(in(s, 0x0400, 0x04FF));
        } else if (c >= 800 && c < 900) {
            EXPECT_TRUE(in(s, 0x0600, 0x06FF));
        } else if (c >= 900) {
            EXPECT_TRUE(in(s, 0x0E00, 0x0E7F));
        } else {
            // Symbols (129-299), with the few letters the Part puts there (micro sign,
            // ordinal indicators, superscript n).
            EXPECT_TRUE(!(liclas[c] & LIC_UPPER));
        }
    }
    // Without this count a table full of gaps would pass, because the loop would skip every code.
    EXPECT_GT(used, 700u);
}

// The distance of 100 is a rule of the layout: A grave is 300 and a grave is 400. A code whose
// partner is a gap takes no part in the pair checks.
TEST(UniversalCode, SmallLettersAreTheirCapitalPlus100) {
    unsigned pairs = 0;
    for (uint16_t c = 300; c < 400; ++c) {
        uint32_t cap = universal_scalar(c), small = universal_scalar(c + 100);
        if (cap == universal_no_scalar || small == universal_no_scalar) continue;
        ++pairs;
        // U+0130 and U+0131 share a pair of places in the layout but are not each other's case
        // partners in Unicode, so this pair leaves the loop before the general checks.
        if (cap == 0x0130) {
            EXPECT_EQ(small, 0x0131u); // dotted capital I with dotless small i
            continue;
        }
        // The reverse look-up must land exactly 100 above the capital, so the small letter cannot
        // also be found under some other code.
        EXPECT_EQ(universal_from_scalar(small), c + 100);
        // The small letter's Unicode capital is the code 100 lower.
        EXPECT_EQ(liclas[c] & LIC_UPPER, LIC_UPPER);
        EXPECT_EQ(liclas[c + 100] & LIC_LOWER, LIC_LOWER);
    }
    EXPECT_GE(pairs, 80u);
    // The pair is split in Unicode: the small letter is U+00FF, inside Latin-1, while its capital
    // is U+0178. Adding 0x20 to the scalar would therefore not find the partner; the code distance
    // does.
    EXPECT_EQ(universal_scalar(386), 0x0178u); // Y diaeresis beside y diaeresis (486)
    EXPECT_EQ(universal_scalar(492), 0x00DFu); // sharp s, without a capital
    // The place 100 below sharp s stays empty, so the loop above skips 392 and 492.
    EXPECT_EQ(universal_scalar(392), universal_no_scalar);
}

// The comparisons are for equality, so a surplus flag fails just as a missing one does. 'G' is the
// first capital without LIC_XDIGIT.
TEST(UniversalCode, ClassFlags) {
    EXPECT_EQ(liclas['A'], LIC_UPPER | LIC_XDIGIT);
    EXPECT_EQ(liclas['G'], LIC_UPPER);
    EXPECT_EQ(liclas['f'], LIC_LOWER | LIC_XDIGIT);
    EXPECT_EQ(liclas['z'], LIC_LOWER);
    EXPECT_EQ(liclas['7'], LIC_DIGIT | LIC_XDIGIT);
    EXPECT_EQ(liclas[' '], LIC_SPACE | LIC_BLANK);
    // Tab gets no LIC_BLANK here, unlike isblank in the C library; among the characters checked,
    // the space alone carries that flag.
    for (char c : {'\t', '\n', '\v', '\f', '\r'})
        EXPECT_EQ(liclas[uint8_t(c)], LIC_SPACE | LIC_CNTRL);
    EXPECT_EQ(liclas[0], LIC_CNTRL);
    EXPECT_EQ(liclas[127], LIC_CNTRL);
    for (char c : {'!', '$', ',', '.', '@', '[', '_', '~'})
        EXPECT_EQ(liclas[uint8_t(c)], LIC_PUNCT) << c;
    EXPECT_EQ(liclas[300], LIC_UPPER);                           // A grave
    EXPECT_EQ(liclas[400], LIC_LOWER);                           // a grave
    EXPECT_EQ(liclas[492], LIC_LOWER);                           // sharp s
    EXPECT_EQ(liclas[129], LIC_PUNCT);                           // inverted question mark
    EXPECT_EQ(liclas[226], LIC_PUNCT);                           // multiplication sign
    EXPECT_EQ(liclas[universal_from_scalar(0x0410)], LIC_UPPER); // Cyrillic A
    EXPECT_EQ(liclas[universal_from_scalar(0x0430)], LIC_LOWER);
    // Letters of scripts without case are classed as small letters, so LIC_LOWER does not promise
    // that a capital exists.
    EXPECT_EQ(liclas[universal_from_scalar(0x0627)], LIC_LOWER); // Arabic alef: no case
    EXPECT_EQ(liclas[universal_from_scalar(0x0E01)], LIC_LOWER); // Thai ko kai
    EXPECT_EQ(liclas[universal_from_scalar(0x05D0)], LIC_LOWER); // Hebrew alef
    // A digit outside ASCII has LIC_DIGIT but not LIC_XDIGIT, unlike '7' above.
    EXPECT_EQ(liclas[universal_from_scalar(0x0663)], LIC_DIGIT); // Arabic-Indic three
    for (uint16_t c = 0; c < 1000; ++c) {
        // A gap in the layout must have no class at all, which lets a class test alone reject it.
        if (universal_scalar(c) == universal_no_scalar) EXPECT_EQ(liclas[c], 0u) << c;
        EXPECT_FALSE((liclas[c] & LIC_UPPER) && (liclas[c] & LIC_LOWER)) << c;
    }
}

TEST(UniversalCode, ReverseLookUp) {
    EXPECT_EQ(universal_from_scalar(0x41), 0x41u);
    EXPECT_EQ(universal_from_scalar(0xC0), 300u);
    EXPECT_EQ(universal_from_scalar(0xBF), 129u);
    // A scalar that has no code gives 128, the code for no character, rather than an error value
    // outside the layout.
    EXPECT_EQ(universal_from_scalar(0xFFFD), 128u);
    EXPECT_EQ(universal_from_scalar(0x80), 128u);
    // The round trip also proves that no scalar sits at two codes: the reverse look-up could
    // return just one of them, and the other would fail.
    for (uint16_t c = 0; c < 1000; ++c) {
        uint32_t s = universal_scalar(c);
        if (s != universal_no_scalar) EXPECT_EQ(universal_from_scalar(s), c);
    }
}

} // namespace
