// Every character of every charset to UTF-8 and back, against the scalar
// look-ups and against the C library's iconv where it has the charset.
#include <iconv.h>

#include <cstdio>
#include <map>

#include "convert/unicode.hpp"
#include "unicode_support.hpp"

using namespace unicode_test;

namespace {

TEST(UnicodeTables, EveryMultibyteCharsetHasItsMapping) {
    for (int i = 0; lictbn[i]; ++i) {
        const auto *m = vel::convert::unicode::mapping_of(i);
        if (lictbn[i]->flags & LIC_SINGLE_BYTE) {
            EXPECT_EQ(m, nullptr) << lictbn[i]->name;
        } else {
            ASSERT_NE(m, nullptr) << lictbn[i]->name;
            EXPECT_STREQ(m->name, lictbn[i]->name);
        }
    }
}

// Each mapped character converts to the UTF-8 of its scalar and, where the
// scalar's first character is this one, back to the same bytes. Characters
// without a scalar become U+FFFD and count as invalid.
TEST(UnicodeRoundTrip, EveryCharacterOfEveryCharset) {
    for (int i = 0; lictbn[i]; ++i) {
        const CharsetDesc *cs = lictbn[i];
        uint32_t mapped = 0, round = 0, shared = 0;
        for (const Char &ch : characters(cs)) {
            uint32_t s = 0;
            const Result r = whole(Dir::to_utf8, cs, ch.bytes);
            ASSERT_EQ(r.status, 0u) << cs->name << " " << hex(ch.bytes);
            if (!velcs2uni(cs, ch.code, &s)) {
                EXPECT_EQ(r.out, utf8_of(0xFFFD)) << cs->name << " " << hex(ch.bytes);
                EXPECT_EQ(r.invalid, 1u) << cs->name << " " << hex(ch.bytes);
                continue;
            }
            ++mapped;
            ASSERT_EQ(r.out, utf8_of(s)) << cs->name << " " << hex(ch.bytes);
            EXPECT_EQ(r.invalid, 0u);
            uint32_t back = 0;
            ASSERT_EQ(veluni2cs(cs, s, &back), 1) << cs->name << " U+" << std::hex << s;
            const Result b = whole(Dir::from_utf8, cs, r.out);
            EXPECT_EQ(b.replaced + b.invalid, 0u) << cs->name << " " << hex(ch.bytes);
            if (back != ch.code) {
                ++shared; // a second character of the same scalar: back to the first
                continue;
            }
            ++round;
            EXPECT_EQ(b.out, ch.bytes) << cs->name << " U+" << std::hex << s;
        }
        std::printf("%-16s %5u characters mapped, %5u round trips, %3u share a scalar\n", cs->name,
                    mapped, round, shared);
        EXPECT_GT(mapped, 0u) << cs->name;
    }
}

// The iconv name of each charset that iconv has under the same table, and why
// some characters differ from it.
struct Peer {
    const char *charset, *iconv_name, *why;
    const char *second = nullptr; // a second table for the codes the first lacks
};
const Peer peers[] = {
    {"US7ASCII", "ASCII", ""},
    {"WE8DEC", "DEC-MCS", ""},
    {"WE8HP", "HP-ROMAN8", ""},
    {"US8PC437", "IBM437", ""},
    {"WE8EBCDIC37", "IBM037", ""},
    {"WE8EBCDIC500", "IBM500", ""},
    {"WE8PC850", "IBM850", ""},
    {"WE8ISO8859P1", "ISO-8859-1", ""},
    {"EE8ISO8859P2", "ISO-8859-2", ""},
    {"SE8ISO8859P3", "ISO-8859-3", ""},
    {"NEE8ISO8859P4", "ISO-8859-4", ""},
    {"CL8ISO8859P5", "ISO-8859-5", ""},
    {"AR8ISO8859P6", "ISO-8859-6", ""},
    {"EL8ISO8859P7", "ISO-8859-7", ""},
    {"IW8ISO8859P8", "ISO-8859-8", ""},
    {"WE8ISO8859P9", "ISO-8859-9", ""},
    {"NE8ISO8859P10", "ISO-8859-10", ""},
    {"TH8TISASCII", "TIS-620", ""},
    {"RU8PC855", "IBM855", ""},
    {"WE8MACROMAN8", "MACINTOSH",
     "the charset follows Python's Mac OS Roman table: 0xC6 is the increment sign, which the C"
     " library's table reads as capital delta; the maker's logo at 0xF0 has no universal code"},
    {"EE8PC852", "IBM852", ""},
    {"RU8PC866", "IBM866", ""},
    {"TR8PC857", "IBM857", ""},
    {"CL8MSWIN1251", "CP1251", ""},
    {"EE8MSWIN1250", "CP1250", ""},
    {"D8EBCDIC273", "IBM273",
     "the charset follows Python's code page 273: 0xBC is the overline, which the C library"
     " reads as the macron; 0x3F is the substitute control, no character here"},
    {"I8EBCDIC280", "IBM280", ""},
    {"DK8EBCDIC277", "IBM277", ""},
    {"S8EBCDIC278", "IBM278", ""},
    {"EE8EBCDIC870", "IBM870", ""},
    {"AR8MSAWIN", "CP1256", ""},
    {"JA16EUC", "EUC-JP", ""},
    {"JA16VMS", "EUC-JP", "JA16VMS has no half-width katakana (0x8E and a byte)"},
    {"JA16SJIS", "SHIFT_JIS",
     "0x5C and 0x7E are ASCII here (SHIFT_JIS: yen sign, overline); 0x815F is CP932's"
     " full-width reverse solidus (SHIFT_JIS: the ASCII one)",
     "CP932"},
    {"JA16DBCS", "IBM939", ""},
    {"JA16EBCDIC930", "IBM930", ""},
    {"KO16KSC5601", "EUC-KR", ""},
    {"KO16DBCS", "IBM933", ""},
    {"ZHS16CGB231280", "EUC-CN", ""},
    {"ZHT32EUC", "EUC-TW", ""},
    {"ZHT32CNS1164386", "EUC-TW", ""},
    {"ZHT16BIG5", "BIG5", ""},
};

// What iconv makes of one character's bytes: its scalars, empty when it refuses them.
std::vector<uint32_t> iconv_scalars(iconv_t cd, const Bytes &in) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char outbuf[64];
    char *ip = const_cast<char *>(reinterpret_cast<const char *>(in.data()));
    char *op = outbuf;
    size_t il = in.size(), ol = sizeof outbuf;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il) return {};
    std::vector<uint32_t> out;
    for (char *q = outbuf; q + 4 <= op; q += 4) {
        const auto *u = reinterpret_cast<const uint8_t *>(q);
        out.push_back(static_cast<uint32_t>(u[0]) << 24 | u[1] << 16 | u[2] << 8 | u[3]);
    }
    return out;
}

// Our characters beside iconv's reading of the same bytes. Single-byte
// charsets differ in the C1 controls (no character here); everything else
// that differs is printed with the peer's reason and must stay rare.
TEST(UnicodePeers, AgreeWithIconv) {
    for (const Peer &p : peers) {
        const CharsetDesc *cs = veltest::expect_charset(p.charset);
        iconv_t cd = iconv_open("UTF-32BE", p.iconv_name);
        iconv_t cd2 = p.second ? iconv_open("UTF-32BE", p.second) : reinterpret_cast<iconv_t>(-1);
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            std::printf("%-16s iconv has no %s\n", p.charset, p.iconv_name);
            continue;
        }
        uint32_t ours = 0, agree = 0, theirs_only = 0;
        std::vector<std::string> shown;
        for (const Char &ch : characters(cs)) {
            uint32_t s = 0;
            const bool mapped = velcs2uni(cs, ch.code, &s) == 1;
            std::vector<uint32_t> t = iconv_scalars(cd, ch.bytes);
            if (t.empty() && cd2 != reinterpret_cast<iconv_t>(-1)) t = iconv_scalars(cd2, ch.bytes);
            const bool c1 = t.size() == 1 && t[0] >= 0x80 && t[0] <= 0x9F;
            if (!mapped) {
                if (t.size() == 1 && !c1 && theirs_only++ < 2) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "%X: none, iconv U+%04X", ch.code, t[0]);
                    shown.push_back(buf);
                }
                continue;
            }
            ++ours;
            if (t.size() == 1 && t[0] == s) {
                ++agree;
            } else if (shown.size() < 4) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "%X: U+%04X, iconv %s%04X", ch.code, s,
                              t.empty() ? "none " : "U+", t.empty() ? 0u : t[0]);
                shown.push_back(buf);
            }
        }
        iconv_close(cd);
        if (cd2 != reinterpret_cast<iconv_t>(-1)) iconv_close(cd2);
        std::printf("%-16s %-10s %5u of %5u characters agree (%.2f%%), %u more in iconv\n",
                    p.charset, p.iconv_name, agree, ours, ours ? 100.0 * agree / ours : 0.0,
                    theirs_only);
        for (const std::string &s : shown) std::printf("    %s\n", s.c_str());
        if (*p.why) std::printf("    why: %s\n", p.why);
        EXPECT_GE(agree * 1000.0, ours * 995.0) << p.charset;
    }
}

} // namespace
