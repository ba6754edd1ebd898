// Known answers from a peer converter: the C library's iconv encodes the characters of
// our byte maps back into the same bytes. One iconv run per charset, at test time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "locale/tables/universal.hpp"
#include "test_support.hpp"
#include "velmnt23/locale.h"

namespace {

using veltest::charset_named;

void put_utf8(std::string &out, uint32_t s) {
    if (s < 0x80) {
        out += char(s);
    } else if (s < 0x800) {
        out += char(0xC0 | (s >> 6));
        out += char(0x80 | (s & 0x3F));
    } else {
        out += char(0xE0 | (s >> 12));
        out += char(0x80 | ((s >> 6) & 0x3F));
        out += char(0x80 | (s & 0x3F));
    }
}

bool run_iconv(const std::string &to, const std::string &input, std::string &output) {
    char dir[] = "/tmp/velpeerXXXXXX";
    if (!mkdtemp(dir)) return false;
    std::string d = dir;
    { std::ofstream(d + "/in", std::ios::binary) << input; }
    std::string cmd = "iconv -f UTF-8 -t " + to + " <" + d + "/in >" + d + "/out 2>/dev/null";
    int rc = std::system(cmd.c_str());
    output = veltest::slurp(d + "/out");
    std::system(("rm -rf " + d).c_str());
    return rc == 0;
}

// Our charset and the name of the C library's converter for the same published table.
const struct {
    const char *charset, *iconv;
} peers[] = {
    {"WE8DEC", "DEC-MCS"},
    {"WE8HP", "HP-ROMAN8"},
    {"US8PC437", "IBM437"},
    {"WE8EBCDIC37", "IBM037"},
    {"WE8EBCDIC500", "IBM500"},
    {"WE8PC850", "IBM850"},
    {"D7DEC", "DIN_66003"},
    {"F7DEC", "NF_Z_62-010"},
    {"S7DEC", "SEN_850200_C"},
    {"E7DEC", "ES"},
    {"SF7ASCII", "SEN_850200_B"},
    {"NDK7DEC", "NS_4551-1"},
    {"I7DEC", "IT"},
    {"WE8ISO8859P1", "ISO-8859-1"},
    {"EE8ISO8859P2", "ISO-8859-2"},
    {"SE8ISO8859P3", "ISO-8859-3"},
    {"NEE8ISO8859P4", "ISO-8859-4"},
    {"CL8ISO8859P5", "ISO-8859-5"},
    {"AR8ISO8859P6", "ISO-8859-6"},
    {"EL8ISO8859P7", "ISO-8859-7"},
    {"IW8ISO8859P8", "ISO-8859-8"},
    {"WE8ISO8859P9", "ISO-8859-9"},
    {"NE8ISO8859P10", "ISO-8859-10"},
    {"TH8TISASCII", "TIS-620"},
    {"AR7ASMO449PLUS", "ASMO_449"},
    {"AR8EBCDICX", "IBM420"},
    {"RU8PC855", "IBM855"},
    {"WE8MACROMAN8", "MACINTOSH"},
    {"EE8PC852", "IBM852"},
    {"RU8PC866", "IBM866"},
    {"TR8PC857", "IBM857"},
    {"WE8PC860", "IBM860"},
    {"IS8PC861", "IBM861"},
    {"EE8MSWIN1250", "CP1250"},
    {"CL8MSWIN1251", "CP1251"},
    {"D8EBCDIC273", "IBM273"},
    {"I8EBCDIC280", "IBM280"},
    {"DK8EBCDIC277", "IBM277"},
    {"S8EBCDIC278", "IBM278"},
    {"EE8EBCDIC870", "IBM870"},
    {"N8PC865", "IBM865"},
    {"HU8CWI2", "CWI"},
    {"EL8EBCDIC875", "IBM875"},
    {"LT8PC772", "CP772"},
    {"LT8PC774", "CP774"},
    {"CDN8PC863", "IBM863"},
    {"AR8MSAWIN", "CP1256"},
};

// Bytes where the C library's converter follows another edition of the published table
// than the one our charset follows (named in tools/gen/charmaps.py).
bool peer_exception(const char *charset, unsigned b) {
    // glibc's MACINTOSH keeps the older 0xC6 = U+0394 GREEK CAPITAL LETTER DELTA; Apple's
    // current table (Python's mac_roman, which WE8MACROMAN8 follows) has U+2206 INCREMENT.
    if (std::strcmp(charset, "WE8MACROMAN8") == 0) return b == 0xC6;
    // Code page 273, 0xBC: Python's cp273 has U+203E OVERLINE, glibc U+00AF MACRON.
    if (std::strcmp(charset, "D8EBCDIC273") == 0) return b == 0xBC;
    // Code page 875: Python's cp875 gives 0x6A a second vertical line (glibc: no
    // character), 0x74 U+00A0 NO-BREAK SPACE (glibc: U+2207 NABLA) and 0xDD U+0387 GREEK
    // ANO TELEIA, whose canonical equivalent U+00B7 MIDDLE DOT glibc gives.
    if (std::strcmp(charset, "EL8EBCDIC875") == 0) return b == 0x6A || b == 0x74 || b == 0xDD;
    return false;
}

TEST(CharsetPeer, IconvEncodesOurCharactersIntoOurBytes) {
    if (std::system("iconv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no iconv";
    for (const auto &p : peers) {
        SCOPED_TRACE(p.charset);
        const CharsetDesc *d = charset_named(p.charset);
        ASSERT_NE(d, nullptr);
        // The graphic characters (code 32 and up, DEL excluded) in byte order.
        std::string text, expected;
        for (unsigned b = 0; b < 256; ++b) {
            uint16_t code = d->to_universal[b];
            if (code < 32 || code == 127 || code == 128 || peer_exception(p.charset, b)) continue;
            put_utf8(text, vel::locale::universal_scalar(code));
            expected += char(b);
        }
        std::string got;
        if (!run_iconv(p.iconv, text, got)) {
            ADD_FAILURE() << p.iconv << " cannot encode our characters";
            continue;
        }
        if (got.size() != expected.size()) {
            ADD_FAILURE() << p.iconv << " wrote " << got.size() << " bytes for " << expected.size();
            continue;
        }
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(uint8_t(got[i]), uint8_t(expected[i]))
                << "byte " << std::hex << unsigned(uint8_t(expected[i]));
    }
}

} // namespace
