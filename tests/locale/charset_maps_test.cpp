// The single-byte maps: the WE8ISO8859P1 row, the replacement bytes, case
// maps, round trips, and agreement with the published mappings the charsets follow.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "locale/tables/charsets.hpp"
#include "locale/tables/universal.hpp"
#include "test_support.hpp"
#include "velmnt23/locale.h"

namespace {

using veltest::expect_charset;

TEST(CharsetMaps, Latin1Row) {
    const CharsetDesc *d = expect_charset("WE8ISO8859P1");
    const uint16_t upper_half[96] = {
        155, 130, 212, 213, 211, 214, 157, 136, 195, 138, 141, 131, 222, 156, 139, 154,
        151, 221, 172, 173, 192, 148, 137, 150, 202, 171, 142, 132, 179, 176, 180, 129,
        300, 301, 302, 303, 304, 306, 309, 314, 318, 319, 320, 321, 332, 333, 334, 336,
        316, 349, 353, 354, 355, 356, 357, 226, 361, 373, 374, 375, 377, 384, 372, 492,
        400, 401, 402, 403, 404, 406, 409, 414, 418, 419, 420, 421, 432, 433, 434, 436,
        416, 449, 453, 454, 455, 456, 457, 227, 461, 473, 474, 475, 477, 484, 472, 486,
    };
    for (unsigned b = 0; b < 0x80; ++b) EXPECT_EQ(d->to_universal[b], b) << b;
    for (unsigned b = 0x80; b < 0xA0; ++b) EXPECT_EQ(d->to_universal[b], 128u) << b;
    for (unsigned b = 0xA0; b < 0x100; ++b) {
        EXPECT_EQ(d->to_universal[b], upper_half[b - 0xA0]) << std::hex << b;
        // The row's codes are the Latin-1 characters themselves.
        EXPECT_EQ(vel::locale::universal_scalar(upper_half[b - 0xA0]), b) << std::hex << b;
    }
}

// The flag the date printer relies on to capitalise ASCII names without
// classifying each byte: set exactly where the tables give it, recomputed
// here from the maps and the classes themselves.
TEST(CharsetMaps, PlainAsciiLettersFlagMatchesTheTables) {
    for (size_t i = 0; i < vel::locale::charset_count; ++i) {
        const CharsetDesc &d = vel::locale::charset_block.descs[i];
        bool plain = (d.flags & LIC_SINGLE_BYTE) && d.upper && d.lower && d.to_universal;
        for (unsigned b = 0x41; plain && b <= 0x5A; ++b) {
            const unsigned small = b + 0x20;
            const auto letter = [&](unsigned byte) {
                const uint16_t u = d.to_universal[byte];
                return u < 1000 && (liclas[u] & (LIC_UPPER | LIC_LOWER)) != 0;
            };
            plain = letter(b) && letter(small) && d.upper[b] == b && d.lower[b] == small &&
                    d.upper[small] == b && d.lower[small] == small;
        }
        EXPECT_EQ(vel::locale::plain_ascii_letters[i] != 0, plain) << d.name;
    }
    // US7ASCII and the Latin charsets have it; the EBCDIC ones cannot.
    EXPECT_TRUE(vel::locale::plain_ascii_letters[expect_charset("US7ASCII") -
                                                 vel::locale::charset_block.descs]);
    EXPECT_FALSE(vel::locale::plain_ascii_letters[expect_charset("WE8EBCDIC500") -
                                                  vel::locale::charset_block.descs]);
}

TEST(CharsetMaps, AsciiBelow128InEveryAsciiCharset) {
    for (const char *name : {"US7ASCII", "WE8DEC", "WE8ISO8859P1", "EE8ISO8859P2", "CL8ISO8859P5",
                             "WE8PC850", "US8PC437", "CL8MSWIN1251", "TH8TISASCII"}) {
        const CharsetDesc *d = expect_charset(name);
        for (unsigned b = 0; b < 0x80; ++b) EXPECT_EQ(d->to_universal[b], b) << name << " " << b;
    }
}

TEST(CharsetMaps, ReplacementBytesOfSevenAndEightBitCharsets) {
    const uint16_t greek_alpha = vel::locale::universal_from_scalar(0x03B1);
    const uint16_t box = vel::locale::universal_from_scalar(0x2500);
    ASSERT_NE(greek_alpha, 128u);
    ASSERT_NE(box, 128u);
    EXPECT_EQ(expect_charset("US7ASCII")->from_universal[greek_alpha], 0x3F);
    EXPECT_EQ(expect_charset("WE8ISO8859P1")->from_universal[greek_alpha], 0xBF);
    EXPECT_EQ(expect_charset("WE8EBCDIC37")->from_universal[greek_alpha], 0xAB);
    EXPECT_EQ(expect_charset("US7ASCII")->from_universal[box], 0x3F);
    EXPECT_EQ(expect_charset("WE8ISO8859P1")->from_universal[box], 0xBF);
    EXPECT_EQ(expect_charset("WE8EBCDIC37")->from_universal[box], 0xAB);
    // Code 128 (no character) and codes that number nothing give the replacement too.
    EXPECT_EQ(expect_charset("US7ASCII")->from_universal[128], 0x3F);
    EXPECT_EQ(expect_charset("WE8ISO8859P1")->from_universal[128], 0xBF);
    EXPECT_EQ(expect_charset("WE8EBCDIC37")->from_universal[999], 0xAB);
}

TEST(CharsetMaps, NearestBaseLetterReplacesAnAccentedLetter) {
    const CharsetDesc *ascii = expect_charset("US7ASCII");
    EXPECT_EQ(ascii->from_universal[301], 'A'); // A acute
    EXPECT_EQ(ascii->from_universal[401], 'a');
    EXPECT_EQ(ascii->from_universal[419], 'e'); // e acute
    EXPECT_EQ(ascii->from_universal[349], 'N'); // N tilde
    EXPECT_EQ(ascii->from_universal[486], 'y'); // y diaeresis
    const uint16_t c_caron = vel::locale::universal_from_scalar(0x010D);
    EXPECT_EQ(ascii->from_universal[c_caron], 'c');
    EXPECT_EQ(expect_charset("WE8ISO8859P1")->from_universal[c_caron], 'c');
    const uint16_t z_caron_cap = vel::locale::universal_from_scalar(0x017D);
    EXPECT_EQ(expect_charset("WE8EBCDIC37")->from_universal[z_caron_cap], 0xE9); // EBCDIC Z
    // The inverted question mark and the ASCII question mark map to themselves.
    EXPECT_EQ(expect_charset("WE8ISO8859P1")->from_universal[129], 0xBF);
    EXPECT_EQ(ascii->from_universal['?'], 0x3F);
}

TEST(CharsetMaps, CaseMaps) {
    const CharsetDesc *l1 = expect_charset("WE8ISO8859P1");
    EXPECT_EQ(l1->upper['a'], 'A');
    EXPECT_EQ(l1->lower['Z'], 'z');
    EXPECT_EQ(l1->upper[0xE9], 0xC9);
    EXPECT_EQ(l1->lower[0xC0], 0xE0);
    EXPECT_EQ(l1->upper[0xDF], 0xDF); // sharp s has no one-character capital
    EXPECT_EQ(l1->upper[0xFF], 0xFF); // no Y diaeresis capital in ISO 8859-1
    EXPECT_EQ(l1->upper[0xF7], 0xF7);
    EXPECT_EQ(l1->upper['1'], '1');
    const CharsetDesc *e = expect_charset("WE8EBCDIC37");
    EXPECT_EQ(e->upper[0x81], 0xC1); // a -> A
    EXPECT_EQ(e->lower[0xC1], 0x81);
    const CharsetDesc *cyr = expect_charset("CL8ISO8859P5");
    EXPECT_EQ(cyr->upper[0xD0], 0xB0); // a -> A (Cyrillic)
    const CharsetDesc *dec = expect_charset("WE8DEC");
    EXPECT_EQ(dec->upper[0xFD], 0xDD); // y diaeresis -> Y diaeresis in the DEC MCS
}

TEST(CharsetMaps, CaseMapsAgreeWithTheClassFlags) {
    for (unsigned i = 0; lictbn[i]; ++i) {
        const CharsetDesc *d = lictbn[i];
        if (!(d->flags & LIC_SINGLE_BYTE)) continue;
        for (unsigned b = 0; b < 256; ++b) {
            if (d->upper[b] != b) {
                EXPECT_TRUE(liclas[d->to_universal[b]] & LIC_LOWER) << d->name << " " << b;
                EXPECT_TRUE(liclas[d->to_universal[d->upper[b]]] & LIC_UPPER)
                    << d->name << " " << b;
            }
            if (d->lower[b] != b) {
                EXPECT_TRUE(liclas[d->to_universal[b]] & LIC_UPPER) << d->name << " " << b;
                EXPECT_TRUE(liclas[d->to_universal[d->lower[b]]] & LIC_LOWER)
                    << d->name << " " << b;
            }
        }
    }
}

// Charsets whose published mapping gives one character to two bytes; the from-universal
// map can hold one byte per code, so the later byte comes back as the earlier one.
// TH8TISEBCDIC (IBM 838 repeats five Thai characters at 0xED-0xEF, 0xFD, 0xFE) and
// AR8ARABICMAC(S) (Mac OS Arabic repeats ASCII punctuation in the upper half for
// right-to-left use).
bool has_documented_duplicates(const char *name) {
    return std::strcmp(name, "TH8TISEBCDIC") == 0 || std::strcmp(name, "AR8ARABICMAC") == 0 ||
           std::strcmp(name, "AR8ARABICMACS") == 0;
}

TEST(CharsetMaps, RoundTripThroughTheUniversalCode) {
    unsigned singles = 0;
    for (unsigned i = 0; lictbn[i]; ++i) {
        const CharsetDesc *d = lictbn[i];
        if (!(d->flags & LIC_SINGLE_BYTE)) continue;
        ++singles;
        for (unsigned b = 0; b < 256; ++b) {
            uint16_t code = d->to_universal[b];
            ASSERT_LT(code, 1000u);
            if (code == 128) continue;
            uint8_t back = d->from_universal[code];
            if (back == b) continue;
            EXPECT_TRUE(has_documented_duplicates(d->name)) << d->name << " byte " << b;
            EXPECT_LT(back, b) << d->name;
            EXPECT_EQ(d->to_universal[back], code) << d->name << " byte " << b;
        }
        // Every code maps to a byte whose own code is either the same code or another
        // character (a base letter or the replacement), never a byte that is no character.
        for (unsigned code = 0; code < 1000; ++code)
            EXPECT_NE(d->to_universal[d->from_universal[code]], 128u)
                << d->name << " code " << code;
    }
    EXPECT_EQ(singles, 77u);
}

// The published table of each charset that follows one exactly, as the generator read
// it (tests/data/charset_published.txt): NAME and 256 scalars or "-".
std::map<std::string, std::vector<long>> read_published() {
    std::map<std::string, std::vector<long>> out;
    std::ifstream in(std::string(VELMNT23_TEST_DATA) + "/charset_published.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, f;
        fields >> name;
        std::vector<long> scalars;
        while (fields >> f) scalars.push_back(f == "-" ? -1 : std::stol(f, nullptr, 16));
        out[name] = scalars;
    }
    return out;
}

// Bytes whose published character is a private-use code, which the universal code does
// not number (the universal code has no room for vendor glyphs): Apple's logo in Mac OS Roman
// and a vendor code of CWI-2. They are no character here.
bool private_use_exception(const std::string &name, unsigned b) {
    return ((name == "WE8MACROMAN8" || name == "WE8MACROMAN8S") && b == 0xF0) ||
           (name == "HU8CWI2" && b == 0x9F);
}

TEST(CharsetMaps, EveryPublishedCharacterSurvivesTheUniversalCode) {
    auto published = read_published();
    ASSERT_GE(published.size(), 60u);
    for (const auto &[name, scalars] : published) {
        SCOPED_TRACE(name);
        const CharsetDesc *d = expect_charset(name.c_str());
        ASSERT_EQ(scalars.size(), 256u);
        for (unsigned b = 0; b < 256; ++b) {
            uint16_t code = d->to_universal[b];
            if (scalars[b] < 0 || private_use_exception(name, b)) {
                EXPECT_EQ(code, 128u) << "byte " << b;
                continue;
            }
            EXPECT_EQ(vel::locale::universal_scalar(code), static_cast<uint32_t>(scalars[b]))
                << "byte " << std::hex << b;
        }
    }
}

TEST(CharsetMaps, TableBlocksAreContiguous) {
    for (unsigned i = 0; lictbn[i]; ++i) {
        const CharsetDesc *d = lictbn[i];
        if (!(d->flags & LIC_SINGLE_BYTE)) continue;
        const auto *def = reinterpret_cast<const CharsetDef *>(d->upper);
        EXPECT_EQ(def->lower, d->lower);
        EXPECT_EQ(def->to_universal, d->to_universal);
        EXPECT_EQ(def->from_universal, d->from_universal);
    }
}

} // namespace
