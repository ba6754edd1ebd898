// The 93 charset descriptors against the values the boot tables fix.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_support.hpp"
#include "velmnt23/locale.h"

namespace {

using veltest::charset_named;

// The index is the position in lictbn and is separate from the id. Ids neither rise steadily,
// since index 58 has id 113 after 998 at index 57, nor identify one record, since 860 belongs to
// both index 50 and index 51. The tests therefore reach descriptors by index.
struct Entry {
    unsigned index, id;
    const char *name;
};

// "Charsets (index, id, name), in table order".
const Entry entries[] = {
    {0, 1, "US7ASCII"},
    {1, 2, "WE8DEC"},
    {2, 3, "WE8HP"},
    {3, 4, "US8PC437"},
    {4, 5, "WE8EBCDIC37"},
    {5, 6, "WE8EBCDIC500"},
    {6, 10, "WE8PC850"},
    {7, 11, "D7DEC"},
    {8, 12, "F7DEC"},
    {9, 13, "S7DEC"},
    {10, 14, "E7DEC"},
    {11, 15, "SF7ASCII"},
    {12, 16, "NDK7DEC"},
    {13, 17, "I7DEC"},
    {14, 18, "NL7DEC"},
    {15, 19, "CH7DEC"},
    {16, 21, "SF7DEC"},
    {17, 22, "TR7DEC"},
    {18, 31, "WE8ISO8859P1"},
    {19, 32, "EE8ISO8859P2"},
    {20, 33, "SE8ISO8859P3"},
    {21, 34, "NEE8ISO8859P4"},
    {22, 35, "CL8ISO8859P5"},
    {23, 36, "AR8ISO8859P6"},
    {24, 37, "EL8ISO8859P7"},
    {25, 38, "IW8ISO8859P8"},
    {26, 39, "WE8ISO8859P9"},
    {27, 40, "NE8ISO8859P10"},
    {28, 41, "TH8TISASCII"},
    {29, 42, "TH8TISEBCDIC"},
    {30, 61, "AR8ASMO708PLUS"},
    {31, 62, "AR7ASMO449PLUS"},
    {32, 70, "AR8EBCDICX"},
    {33, 81, "EL8DEC"},
    {34, 82, "TR8DEC"},
    {35, 90, "WE8EBCDIC37C"},
    {36, 91, "WE8EBCDIC500C"},
    {37, 155, "RU8PC855"},
    {38, 351, "WE8MACROMAN8"},
    {39, 352, "WE8MACROMAN8S"},
    {40, 370, "TR8ISO8859P9"},
    {41, 500, "AR8ASMO8X"},
    {42, 829, "JA16VMS"},
    {43, 830, "JA16EUC"},
    {44, 832, "JA16SJIS"},
    {45, 833, "JA16DBCS"},
    {46, 835, "JA16EBCDIC930"},
    {47, 840, "KO16KSC5601"},
    {48, 842, "KO16DBCS"},
    {49, 850, "ZHS16CGB231280"},
    {50, 860, "ZHT32EUC"},
    {51, 860, "ZHT32CNS1164386"},
    {52, 861, "ZHT32SOPS"},
    {53, 862, "ZHT16DBT"},
    {54, 863, "ZHT32TRIS"},
    {55, 865, "ZHT16BIG5"},
    {56, 997, "JA16TSTSET2"},
    {57, 998, "JA16TSTSET"},
    {58, 113, "EEC8EUROPA3"},
    {59, 150, "EE8PC852"},
    {60, 152, "RU8PC866"},
    {61, 153, "RU8BESTA"},
    {62, 156, "TR8PC857"},
    {63, 157, "CL8MSWINDOW31"},
    {64, 160, "WE8PC860"},
    {65, 161, "IS8PC861"},
    {66, 170, "EE8MSWIN1250"},
    {67, 171, "CL8MSWIN1251"},
    {68, 180, "D8EBCDIC273"},
    {69, 181, "I8EBCDIC280"},
    {70, 182, "DK8EBCDIC277"},
    {71, 183, "S8EBCDIC278"},
    {72, 184, "EE8EBCDIC870"},
    {73, 190, "N8PC865"},
    {74, 368, "HU8CWI2"},
    {75, 380, "EL8PC437S"},
    {76, 381, "EL8EBCDIC875"},
    {77, 383, "LT8PC772"},
    {78, 384, "LT8PC774"},
    {79, 390, "CDN8PC863"},
    {80, 507, "AR8ADOS710T"},
    {81, 508, "AR8ADOS720T"},
    {82, 554, "AR8NAFITHA711"},
    {83, 555, "AR8SAKHR707"},
    {84, 556, "AR8MUSSAD768"},
    {85, 557, "AR8ADOS710"},
    {86, 558, "AR8ADOS720"},
    {87, 559, "AR8APTEC715"},
    {88, 560, "AR8MSAWIN"},
    {89, 561, "AR8NAFITHA721"},
    {90, 563, "AR8SAKHR706"},
    {91, 565, "AR8ARABICMAC"},
    {92, 566, "AR8ARABICMACS"},
};

TEST(CharsetTable, NinetyThreeRecordsThenNull) {
    unsigned n = 0;
    while (lictbn[n]) ++n;
    EXPECT_EQ(n, 93u);
    // The other tests loop over entries, so its length must match the table for them to cover
    // every descriptor.
    EXPECT_EQ(sizeof entries / sizeof entries[0], 93u);
}

TEST(CharsetTable, IdsNamesAndOrder) {
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.name);
        // The next lines dereference this pointer, and a table that is too short would end in
        // null.
        ASSERT_NE(lictbn[e.index], nullptr);
        EXPECT_EQ(lictbn[e.index]->id, e.id);
        EXPECT_STREQ(lictbn[e.index]->name, e.name);
    }
}

TEST(CharsetTable, OneArrayBehindLicbas) {
    EXPECT_EQ(licbas, lictbn[0]);
    // The pointers must address consecutive elements of a single array, so that a descriptor's
    // index can be had by subtracting licbas from its address.
    for (unsigned i = 0; i < 93; ++i) EXPECT_EQ(lictbn[i], licbas + i) << i;
}

// The names are separated by single spaces, which in_list relies on. A list split over several
// literals needs a space at the join, or the two names around it would merge into one.
struct Group {
    unsigned flags, width;
    const char *names;
};

// "Charset flags and widths by group" (the first group is everything else).
const Group groups[] = {
    {0x05, 1,
     "WE8EBCDIC37 WE8EBCDIC500 TH8TISEBCDIC AR8EBCDICX WE8EBCDIC37C WE8EBCDIC500C "
     "D8EBCDIC273 I8EBCDIC280 DK8EBCDIC277 S8EBCDIC278 EE8EBCDIC870 EL8EBCDIC875"},
    {0x1D, 1, "AR8ASMO708PLUS AR7ASMO449PLUS AR8ADOS710T AR8ADOS720T"},
    {0x0C, 2, "JA16VMS JA16EUC KO16KSC5601 ZHS16CGB231280"},
    {0x0C, 4, "ZHT32EUC ZHT32CNS1164386 ZHT32TRIS"},
    {0x08, 2, "JA16SJIS ZHT16DBT ZHT16BIG5 JA16TSTSET2"},
    {0x08, 4, "ZHT32SOPS"},
    {0x02, 2, "JA16DBCS JA16EBCDIC930 KO16DBCS"},
    {0x0A, 2, "JA16TSTSET"},
};

bool in_list(const char *names, const char *name) {
    // Spaces around both strings make this a whole-word search. Without them AR8ADOS710 would be
    // found inside AR8ADOS710T and get the wrong flags and companion.
    std::string list = std::string(" ") + names + " ";
    return list.find(std::string(" ") + name + " ") != std::string::npos;
}

TEST(CharsetTable, FlagsAndWidthsByGroup) {
    unsigned plain = 0;
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.name);
        const CharsetDesc *d = lictbn[e.index];
        const Group *g = nullptr;
        for (const Group &gr : groups)
            if (in_list(gr.names, e.name)) g = &gr;
        if (g) {
            EXPECT_EQ(d->flags, g->flags);
            EXPECT_EQ(d->max_width, g->width);
        } else {
            // The named groups hold 12, 4, 4, 3, 4, 1, 3 and 1 charsets, 32 in all, which leaves
            // 93 - 32 = 61 here. A misspelt name in a group would also land in this branch and
            // upset the count.
            ++plain;
            EXPECT_EQ(d->flags, 0x0Du);
            EXPECT_EQ(d->max_width, 1u);
        }
    }
    EXPECT_EQ(plain, 61u);
}

TEST(CharsetTable, BaseCharsetIds) {
    const struct {
        unsigned base;
        const char *names;
    } bases[] = {
        {39, "TR7DEC WE8ISO8859P9 TR8DEC TR8ISO8859P9 TR8PC857"},
        {32, "EE8ISO8859P2 EE8PC852 EE8MSWIN1250 HU8CWI2"},
        {33, "SE8ISO8859P3"},
        {34, "NEE8ISO8859P4 LT8PC772 LT8PC774"},
        {35, "CL8ISO8859P5 RU8PC855 RU8PC866 RU8BESTA CL8MSWINDOW31 CL8MSWIN1251"},
        {37, "EL8ISO8859P7 EL8DEC EL8PC437S EL8EBCDIC875"},
        {38, "IW8ISO8859P8"},
        {41, "TH8TISASCII TH8TISEBCDIC"},
    };
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.name);
        const CharsetDesc *d = lictbn[e.index];
        // The expected base is narrowed in steps, and a later step overrides an earlier one: 31 by
        // default, 36 for names that start with AR, then the lists above, and last 0 for multibyte
        // charsets. Bases are charset ids, not table positions: TR8PC857 has 39, the id of
        // WE8ISO8859P9.
        unsigned expected = 31;
        if (std::strncmp(e.name, "AR", 2) == 0) expected = 36;
        for (const auto &b : bases)
            if (in_list(b.names, e.name)) expected = b.base;
        if (!(d->flags & LIC_SINGLE_BYTE)) expected = 0;
        EXPECT_EQ(d->base_id, expected);
    }
    // The name prefix does not settle the base. EE8PC852 has 32, but this EBCDIC charset keeps the
    // default.
    EXPECT_EQ(charset_named("EE8EBCDIC870")->base_id, 31u);
    // The default applies here too, although the other ISO 8859 charsets from part 2 to part 9
    // name their own id or, for TR8ISO8859P9, that of its twin.
    EXPECT_EQ(charset_named("NE8ISO8859P10")->base_id, 31u);
}

TEST(CharsetTable, ShiftBytesAndWideFormCodes) {
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.name);
        const CharsetDesc *d = lictbn[e.index];
        if (d->flags & LIC_SINGLE_BYTE) {
            EXPECT_EQ(d->first_wide_code, 0u);
            EXPECT_EQ(d->last_wide_code, 0u);
            EXPECT_EQ(d->shift_in, 0u);
            EXPECT_EQ(d->shift_out, 0u);
            continue;
        }
        bool shift = d->flags & LIC_SHIFT_BASED;
        // A charset without shifts has zero in both fields, so zero means that there is no shift
        // byte to look for.
        EXPECT_EQ(d->shift_in, shift ? 0x0Fu : 0u);
        EXPECT_EQ(d->shift_out, shift ? 0x0Eu : 0u);
        unsigned first = 0x20, last = 0x7F;
        // The range follows the single-byte encoding: 0x20 to 0x7F for ASCII-based charsets, 0x40
        // to 0xFF for EBCDIC. JA16TSTSET is shift-based as well as ASCII-based and takes the ASCII
        // range. The two exceptions below must come after this line, since they overwrite its
        // result.
        if (!(d->flags & LIC_ASCII_BASED)) first = 0x40, last = 0xFF;
        if (std::strcmp(e.name, "JA16TSTSET2") == 0) last = 0x7E;
        if (std::strcmp(e.name, "ZHT16DBT") == 0) first = last = 0;
        EXPECT_EQ(d->first_wide_code, first);
        EXPECT_EQ(d->last_wide_code, last);
    }
}

TEST(CharsetTable, CompanionsAndLigatureFlags) {
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.name);
        const CharsetDesc *d = lictbn[e.index];
        // The companion is a position in lictbn, not an id: 41 means AR8ASMO8X, whose id is 500,
        // while the charset with id 41 is TH8TISASCII. The two name checks after the loop pin
        // those positions, so reordering the table means changing these numbers too.
        unsigned companion = 0, lig = 0;
        if (in_list("AR8ASMO708PLUS AR8ADOS710T AR8ADOS720T", e.name)) companion = 41;
        if (std::strcmp(e.name, "AR7ASMO449PLUS") == 0) companion = 23, lig = 0x01;
        // A companion does not imply ligatures: AR8ADOS720T has the companion 41 but no ligature
        // flag.
        if (in_list("AR8ASMO708PLUS AR8ADOS710T", e.name)) lig = 0x02;
        EXPECT_EQ(d->companion, companion);
        EXPECT_EQ(d->ligature_flags, lig);
    }
    EXPECT_STREQ(lictbn[41]->name, "AR8ASMO8X");
    EXPECT_STREQ(lictbn[23]->name, "AR8ISO8859P6");
}

TEST(CharsetTable, SingleAndMultibyteFields) {
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.name);
        const CharsetDesc *d = lictbn[e.index];
        if (d->flags & LIC_SINGLE_BYTE) {
            // The value 800 divides the ids: the highest single-byte id is 566 and the lowest
            // multibyte id is 829.
            EXPECT_LT(d->id, 800u);
            EXPECT_EQ(d->lead_bytes, nullptr);
            EXPECT_EQ(d->shifted_lead_bytes, nullptr);
            ASSERT_NE(d->upper, nullptr);
            // One contiguous CharsetDef block per charset.
            EXPECT_EQ(d->lower, d->upper + 256);
            EXPECT_EQ(reinterpret_cast<const uint8_t *>(d->to_universal), d->upper + 512);
            // The offsets are in bytes: two case maps of 256 each, then 256 two-byte codes, so 512
            // + 512 = 1024.
            EXPECT_EQ(d->from_universal, d->upper + 1024);
        } else {
            EXPECT_GE(d->id, 800u);
            ASSERT_NE(d->lead_bytes, nullptr);
            ASSERT_NE(d->shifted_lead_bytes, nullptr);
            // Without shifts both pointers name the same table, so shifted_lead_bytes can be
            // indexed for any multibyte charset.
            EXPECT_EQ(d->shifted_lead_bytes != d->lead_bytes, bool(d->flags & LIC_SHIFT_BASED));
            // Multibyte charsets have no byte map in either direction, so code has to check
            // LIC_SINGLE_BYTE or the pointer before using one.
            EXPECT_EQ(d->to_universal, nullptr);
            EXPECT_EQ(d->from_universal, nullptr);
            // Single-byte characters of a multibyte charset still case-map by byte.
            EXPECT_NE(d->upper, nullptr);
            EXPECT_NE(d->lower, nullptr);
        }
    }
}

TEST(CharsetTable, TablesLieAfterLicbasWithin32Bits) {
    const auto *base = reinterpret_cast<const uint8_t *>(licbas);
    for (unsigned i = 0; lictbn[i]; ++i) {
        const CharsetDesc *d = lictbn[i];
        // The tables a LangId refers to by 32-bit offsets from licbas.
        const void *tables[] = {d->upper, d->lower, d->to_universal, d->lead_bytes, d};
        for (const void *t : tables) {
            // One of these is null for each kind of charset: lead_bytes for single-byte ones,
            // to_universal for multibyte ones.
            if (!t) continue;
            const auto *p = static_cast<const uint8_t *>(t);
            // Offsets are unsigned, so nothing may lie before licbas. Equality is allowed because
            // the first descriptor is licbas itself, at offset 0.
            EXPECT_GE(p, base) << d->name;
            EXPECT_LT(static_cast<size_t>(p - base), size_t{1} << 32) << d->name;
        }
    }
}

} // namespace
