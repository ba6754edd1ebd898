// Lead-byte tables of the multibyte charsets, the EBCDIC text bytes and the conversion edges.
#include <gtest/gtest.h>

#include "test_support.hpp"
#include "velmnt23/locale.h"

namespace {

using veltest::expect_charset;

// The low two bits of a lead_bytes entry count the bytes that follow that byte, and the bits above
// them are class bits that must be masked off. The JA16SJIS entry for 0x41 is 0x0184, so the
// result is 0. The charset must be a multibyte one, because single-byte descriptors have a null
// lead_bytes.
unsigned trail(const char *name, unsigned byte) {
    return expect_charset(name)->lead_bytes[byte] & 3u;
}

TEST(LeadBytes, TrailCountsOfTheLeadBytes) {
    // Three trail bytes make a four-byte character, the widest that two bits can express.
    EXPECT_EQ(trail("ZHT32EUC", 0x8E), 3u);
    EXPECT_EQ(trail("ZHT32CNS1164386", 0x8E), 3u);
    EXPECT_EQ(trail("JA16EUC", 0xA4), 1u);
    EXPECT_EQ(trail("JA16EUC", 0x8E), 1u);
    EXPECT_EQ(trail("JA16EUC", 0x8F), 1u); // every byte from 0x80 up: no three-byte characters
    EXPECT_EQ(trail("JA16EUC", 0x80), 1u);
    EXPECT_EQ(trail("JA16SJIS", 0xFF), 1u);
    EXPECT_EQ(trail("ZHT16BIG5", 0xFE), 1u);
    EXPECT_EQ(trail("ZHT32CNS1164386", 0x80), 1u);
    EXPECT_EQ(trail("JA16TSTSET2", 0xC1), 1u);
    EXPECT_EQ(trail("JA16TSTSET2", 0x81), 0u);
    EXPECT_EQ(trail("JA16SJIS", 0x82), 1u);
    EXPECT_EQ(trail("JA16SJIS", 0xE0), 1u);
    EXPECT_EQ(trail("JA16SJIS", 0xB1), 0u);
    EXPECT_EQ(trail("JA16SJIS", 0x41), 0u);
    EXPECT_EQ(trail("KO16KSC5601", 0xB0), 1u);
    EXPECT_EQ(trail("ZHS16CGB231280", 0xB0), 1u);
    EXPECT_EQ(trail("ZHT16BIG5", 0xA4), 1u);
    for (unsigned b = 0; b < 0x80; ++b)
        for (const char *n : {"JA16EUC", "JA16SJIS", "ZHT32EUC", "KO16KSC5601", "ZHT16BIG5"})
            EXPECT_EQ(trail(n, b), 0u) << n << " " << b;
}

TEST(LeadBytes, EveryMultibyteCharsetHasTrailCountsWithinItsWidth) {
    unsigned multibyte = 0;
    for (unsigned i = 0; lictbn[i]; ++i) {
        const CharsetDesc *d = lictbn[i];
        // Single-byte charsets have no lead_bytes table, so they have to be skipped before the
        // loop below indexes it.
        if (d->flags & LIC_SINGLE_BYTE) continue;
        ++multibyte;
        unsigned max_trail = 0;
        for (unsigned b = 0; b < 256; ++b) {
            unsigned t = d->lead_bytes[b] & 3u;
            if (t > max_trail) max_trail = t;
            // The lead byte itself counts towards the width: a trail count of 3 is allowed only
            // where max_width is 4.
            EXPECT_LE(t + 1, d->max_width) << d->name << " " << b;
        }
        // The width must also be reached, so a charset of width 4 needs at least one byte with
        // three trail bytes. Shift-based charsets are exempt because their two-byte characters are
        // looked up in shifted_lead_bytes, while this loop reads only lead_bytes.
        if (!(d->flags & LIC_SHIFT_BASED)) EXPECT_EQ(max_trail + 1, d->max_width) << d->name;
    }
    EXPECT_EQ(multibyte, 16u);
}

TEST(LeadBytes, ShiftedTablesOfTheShiftBasedCharsets) {
    for (const char *n : {"JA16DBCS", "JA16EBCDIC930", "KO16DBCS"}) {
        const CharsetDesc *d = expect_charset(n);
        EXPECT_EQ(d->lead_bytes[0xC1] & 3u, 0u) << n; // EBCDIC A outside a section
        EXPECT_EQ(d->shifted_lead_bytes[0x44] & 3u, 1u) << n;
        // 0x0E and 0x0F are the shift codes themselves. If 0x0F counted as a lead byte inside a
        // section, it would swallow the next byte and the section could not be ended.
        EXPECT_EQ(d->shifted_lead_bytes[0x0E] & 3u, 0u) << n;
        EXPECT_EQ(d->shifted_lead_bytes[0x0F] & 3u, 0u) << n;
    }
    // This charset is both shift-based and ASCII-based, so 0x41 stands alone outside a section,
    // while inside one even the ASCII digit 0x30 starts a two-byte character.
    const CharsetDesc *t = expect_charset("JA16TSTSET");
    EXPECT_EQ(t->lead_bytes[0x41] & 3u, 0u);
    EXPECT_EQ(t->shifted_lead_bytes[0x30] & 3u, 1u);
}

TEST(LeadBytes, ClassBitsOfSingleByteCharacters) {
    const CharsetDesc *sjis = expect_charset("JA16SJIS");
    // 0x41 is upper case, a letter and a hexadecimal digit; 0xB1 a katakana letter.
    EXPECT_EQ(sjis->lead_bytes[0x41], 0x0004 | 0x0080 | 0x0100);
    EXPECT_EQ(sjis->lead_bytes[0x61], 0x0008 | 0x0080 | 0x0100);
    EXPECT_EQ(sjis->lead_bytes[0xB1], 0x0080);
    // The entries are compared whole, so a stray class bit fails as well as a missing one. The
    // digit 5 carries the digit and hexadecimal bits but not the letter bit 0x0080.
    EXPECT_EQ(sjis->lead_bytes[0x35], 0x0010 | 0x0100);
    EXPECT_EQ(sjis->lead_bytes[0x20], 0x0020 | 0x0200 | 0x0400);
    EXPECT_EQ(sjis->lead_bytes[0x09], 0x0020 | 0x0800);
    EXPECT_EQ(sjis->lead_bytes[0x00], 0x0800);
    EXPECT_EQ(sjis->lead_bytes[0x21], 0x0040);
    // A lead byte has only its trail count and no class bits, since the byte alone is not a
    // character.
    EXPECT_EQ(sjis->lead_bytes[0x81], 0x0001);
    const CharsetDesc *dbcs = expect_charset("JA16DBCS");
    EXPECT_EQ(dbcs->lead_bytes[0x40], 0x0020 | 0x0200 | 0x0400); // EBCDIC space
    // Only the digit bit is compared here; the other bits of this entry are left open.
    EXPECT_EQ(dbcs->lead_bytes[0xF1] & 0x0010, 0x0010);          // EBCDIC digit 1
}

TEST(MultibyteCaseMaps, SingleByteCharactersOfMultibyteCharsets) {
    for (unsigned i = 0; lictbn[i]; ++i) {
        const CharsetDesc *d = lictbn[i];
        if (d->flags & LIC_SINGLE_BYTE) continue;
        SCOPED_TRACE(d->name);
        // The loop below indexes both maps, so a null pointer has to end the test here.
        ASSERT_NE(d->upper, nullptr);
        ASSERT_NE(d->lower, nullptr);
        for (unsigned b = 0; b < 256; ++b) {
            // Lead bytes map to themselves; a byte with a case partner is a letter.
            if (d->lead_bytes[b] & 3u) {
                // A byte-wise case change would otherwise alter the first byte of a multibyte
                // character and turn it into another character.
                EXPECT_EQ(d->upper[b], b);
                EXPECT_EQ(d->lower[b], b);
            }
            // The class bits must agree with the map: a byte that upper changes is marked lower
            // case, and the byte it becomes is marked upper case.
            if (d->upper[b] != b) {
                EXPECT_TRUE(d->lead_bytes[b] & 0x0008) << b;
                EXPECT_TRUE(d->lead_bytes[d->upper[b]] & 0x0004) << b;
            }
        }
        // The distance of 32 holds only for ASCII letters. In EBCDIC small a is 0x81 and capital A
        // is 0xC1, 64 apart.
        if (d->flags & LIC_ASCII_BASED) {
            for (unsigned b = 'a'; b <= 'z'; ++b) EXPECT_EQ(d->upper[b], b - 32);
            for (unsigned b = 'A'; b <= 'Z'; ++b) EXPECT_EQ(d->lower[b], b + 32);
        }
    }
    const CharsetDesc *sjis = expect_charset("JA16SJIS");
    EXPECT_EQ(sjis->upper[0xB1], 0xB1); // katakana has no case
    EXPECT_EQ(sjis->upper[0x82], 0x82);
    const CharsetDesc *dbcs = expect_charset("JA16DBCS");
    EXPECT_EQ(dbcs->upper[dbcs->lower[0xC1]], 0xC1); // the IBM930 single bytes: A and its small a
    const CharsetDesc *kdbcs = expect_charset("KO16DBCS");
    EXPECT_EQ(kdbcs->upper[0x81], 0xC1); // Korean EBCDIC (code page 833): a -> A
}

TEST(Ligatures, TablesOfTheCharsetsWithLigatures) {
    for (unsigned i = 0; lictbn[i]; ++i) {
        const CharsetDesc *d = lictbn[i];
        // The pointer and flag bit 0x02 must agree in both directions, so code may test either one
        // before reading the table.
        EXPECT_EQ(d->ligatures != nullptr, bool(d->ligature_flags & 0x02)) << d->name;
        EXPECT_EQ(d->shaping_classes, nullptr) << d->name;
    }
    // AR8ADOS710T (code page 864): lam-alef at 0x9D is lam (isolated, 0xFB) then alef (0xC7).
    const CharsetDesc *dos = expect_charset("AR8ADOS710T");
    const uint8_t *t = dos->ligatures;
    unsigned n = 0;
    bool lam_alef = false;
    // The table is a run of three-byte records, the ligature byte and then its two components, and
    // a zero ligature byte ends it.
    for (; t[3 * n]; ++n) {
        if (t[3 * n] == 0x9D) lam_alef = t[3 * n + 1] == 0xFB && t[3 * n + 2] == 0xC7;
        // The components are letters of the charset (Arabic letters are caseless).
        EXPECT_TRUE(liclas[dos->to_universal[t[3 * n + 1]]] & LIC_LOWER);
        EXPECT_TRUE(liclas[dos->to_universal[t[3 * n + 2]]] & LIC_LOWER);
    }
    EXPECT_EQ(n, 6u);
    EXPECT_TRUE(lam_alef);
    // The flag is set for this charset, so the pointer is not null, but the terminator comes first
    // and a walk finds no records.
    EXPECT_EQ(expect_charset("AR8ASMO708PLUS")->ligatures[0], 0); // ASMO 708 has no ligature bytes
}

TEST(Liaebc, HundredFiftyOneEbcdicTextBytes) {
    // Both ends are inclusive: 0x0A to 0x22 gives 25 bytes, and a single byte has lo equal to hi.
    const struct {
        unsigned lo, hi;
    } ranges[] = {{0x00, 0x07}, {0x0A, 0x22}, {0x24, 0x27}, {0x2A, 0x2A}, {0x2B, 0x2B},
                  {0x2D, 0x2F}, {0x32, 0x32}, {0x34, 0x37}, {0x3B, 0x3D}, {0x3F, 0x3F},
                  {0x40, 0x40}, {0x4A, 0x50}, {0x5A, 0x61}, {0x6A, 0x6F}, {0x79, 0x7F},
                  {0x81, 0x89}, {0x8B, 0x8B}, {0x91, 0x99}, {0x9B, 0x9B}, {0xA1, 0xA9},
                  {0xAD, 0xAD}, {0xBD, 0xBD}, {0xC0, 0xC9}, {0xD0, 0xD9}, {0xE0, 0xE0},
                  {0xE2, 0xE9}, {0xF0, 0xFA}};
    unsigned count = 0;
    for (unsigned b = 0; b < 256; ++b) {
        bool expected = false;
        for (auto r : ranges) expected |= b >= r.lo && b <= r.hi;
        EXPECT_EQ(liaebc[b], expected ? 1u : 0u) << std::hex << b;
        count += liaebc[b];
    }
    EXPECT_EQ(count, 151u);
}

TEST(Ligraw, BuiltInEdges) {
    // Each row is source id, target id, converter number and cost. The order matters, as row i is
    // compared with ligraw[i]. Cost depends on direction: 1 to 830 costs 1, while 830 to 1 costs
    // 10.
    const int edges[][4] = {
        {999, 999, 0, 99}, {1, 829, 1, 1},    {1, 830, 2, 1},    {1, 832, 3, 1},
        {1, 840, 4, 1},    {1, 850, 5, 1},    {1, 860, 6, 1},    {829, 1, 7, 10},
        {830, 1, 8, 10},   {830, 832, 9, 1},  {832, 1, 10, 10},  {832, 830, 11, 1},
        {832, 833, 12, 2}, {833, 832, 13, 5}, {840, 1, 14, 10},  {840, 842, 15, 2},
        {842, 840, 16, 5}, {850, 1, 17, 10},  {860, 1, 18, 10},  {832, 998, 19, 2},
        {998, 832, 20, 5}, {2, 997, 21, 5},   {997, 2, 22, 10},  {865, 1, 23, 10},
        {1, 865, 24, 1},   {829, 830, 25, 1}, {830, 829, 26, 2}, {833, 835, 27, 1},
        {835, 833, 28, 1}, {860, 865, 29, 7}, {865, 860, 30, 2},
    };
    static_assert(sizeof(NlsRouteEdge) == 8, "an edge is 8 bytes");
    unsigned n = 0;
    while (ligraw[n].source != 0) ++n;
    // This must stop the test on a mismatch, because n also bounds the index into the 31 rows of
    // edges.
    ASSERT_EQ(n, 31u);
    for (unsigned i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ligraw[i].source, edges[i][0]);
        EXPECT_EQ(ligraw[i].target, edges[i][1]);
        EXPECT_EQ(ligraw[i].converter, edges[i][2]);
        EXPECT_EQ(ligraw[i].cost, edges[i][3]);
        EXPECT_EQ(ligraw[i].spare, 0);
    }
}

TEST(Ligraw, EveryEdgeJoinsKnownCharsetIds) {
    // Edge 0 is left out because it joins 999 to itself, and no charset has that id.
    for (unsigned i = 1; ligraw[i].source != 0; ++i) {
        bool source = false, target = false;
        for (unsigned k = 0; lictbn[k]; ++k) {
            // Ids are not unique, as two charsets share 860, so the search asks only whether some
            // descriptor matches.
            source |= lictbn[k]->id == ligraw[i].source;
            target |= lictbn[k]->id == ligraw[i].target;
        }
        EXPECT_TRUE(source && target) << i;
    }
}

} // namespace
