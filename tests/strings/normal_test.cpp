// Normal forms: independent of letter case and charset, the two byte orders,
// the multibyte fold of lipmno, and rooms from 0 up never written past.
#include "support.hpp"

#include "velmnt23/sortkeys.h"

using namespace strings_test;

namespace {

using Form = uint32_t (*)(uint8_t *, uint32_t, const char *, uint32_t, const CharsetDesc *);

// The room must not exceed the 1100 bytes of the local buffer. A null charset name passes a null
// descriptor, which the forms accept, as the tests with nullptr show.
std::string form(Form f, const std::string &text, const char *charset, uint32_t room = 256) {
    uint8_t out[1100];
    const uint32_t n = f(out, room, text.data(), static_cast<uint32_t>(text.size()),
                         charset ? lictbn[charset_index(charset)] : nullptr);
    return std::string(reinterpret_cast<char *>(out), n);
}

// Each value is appended as its two bytes in memory order, so the expected strings follow the
// machine's own byte order, as the output of lihmnorm does.
std::string units(std::initializer_list<uint16_t> values) {
    std::string s;
    for (uint16_t v : values) s.append(reinterpret_cast<const char *>(&v), 2);
    return s;
}

TEST(NormalForms, UniversalCodesHighByteFirst) {
    // Each letter is upper-cased and becomes two bytes, the high one first. The explicit length
    // keeps the zero bytes in the expected string.
    EXPECT_EQ(form(lirnorm, "ab", nullptr), std::string("\0A\0B", 4));
    EXPECT_EQ(form(lirnorm, "aB", "US7ASCII"), form(lirnorm, "Ab", "US7ASCII"));
    // The same letters in ASCII, EBCDIC and a multibyte charset.
    EXPECT_EQ(form(lirnorm, "\xc1\x82\xf1", "WE8EBCDIC37"), std::string("\0A\0B\0"
                                                                        "1",
                                                                        6));
    EXPECT_EQ(form(lirnorm, "aB1", "JA16SJIS"), std::string("\0A\0B\0"
                                                            "1",
                                                            6));
    // An accented letter upper-cased: the universal code of its capital.
    const CharsetDesc *latin1 = lictbn[charset_index("WE8ISO8859P1")];
    const uint16_t u = latin1->to_universal[0xC9];
    const std::string capital{static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
    EXPECT_EQ(form(lirnorm, "\xe9", "WE8ISO8859P1"), capital);
    // A code above 0xFF cannot be the Latin-1 byte 0xC9 itself, so the comparison above shows that
    // the table was used. It also makes the high byte nonzero.
    EXPECT_GT(u, 0xFFu);
}

TEST(NormalForms, BaseCharsetBytesInNativeUnits) {
    EXPECT_EQ(form(lihmnorm, "abc", nullptr), units({'A', 'B', 'C'}));
    EXPECT_EQ(form(lihmnorm, "\xe9t\xe9", "WE8ISO8859P1"), units({0xC9, 'T', 0xC9}));
    // WE8DEC's base charset is WE8ISO8859P1; EBCDIC text comes out in it too.
    EXPECT_EQ(form(lihmnorm, "\xc1\x82", "WE8EBCDIC37"), units({'A', 'B'}));
    EXPECT_EQ(form(lihmnorm, "Ab", "WE8DEC"), form(lihmnorm, "aB", "WE8ISO8859P1"));
    // Multibyte text through lipmno: one unit per character, upper-cased.
    EXPECT_EQ(form(lihmnorm, "a\xb0\xa1", "KO16KSC5601"), units({'A', 0xB0A1}));
    // The shift bytes leave no unit of their own: five bytes give one double-byte unit and one
    // single-byte unit.
    EXPECT_EQ(form(lihmnorm, "\x0e\x44\x5a\x0f\xc1", "JA16DBCS"), units({0x445A, 0xC1}));
    // A four-byte character is folded into one unit by combining its two halves with exclusive or:
    // 0xA1A1 ^ 0x8EA2 is 0x2F03.
    EXPECT_EQ(form(lihmnorm, "\x8e\xa2\xa1\xa1", "ZHT32EUC"), units({0xA1A1 ^ 0x8EA2}));
}

TEST(NormalForms, CharacterCodes) {
    const LangId h = handle("ZHS16CGB231280");
    uint8_t codes[8];
    EXPECT_EQ(lipmno(codes, sizeof codes, "\xb0\xa1", 2, &h), 2u);
    EXPECT_EQ(units({0xB0A1}), std::string(reinterpret_cast<char *>(codes), 2));
    // A code is written whole or not at all, so a room of 1 yields 0 bytes.
    EXPECT_EQ(lipmno(codes, 1, "\xb0\xa1", 2, &h), 0u);
    // A character cut by the text's length gives no code.
    EXPECT_EQ(lipmno(codes, sizeof codes, "a\xb0", 2, &h), 2u);
    const LangId euc = handle("ZHT32EUC");
    EXPECT_EQ(lipmno(codes, sizeof codes, "\x8e\xa2\xa1\xa1", 4, &euc), 2u);
    const uint16_t four = 0xA1A1 ^ 0x8EA2;
    EXPECT_EQ(std::memcmp(codes, &four, 2), 0);
}

TEST(NormalForms, Rooms) {
    const struct {
        Form f;
        const char *charset, *text;
    } cases[] = {
        {lirnorm, "WE8ISO8859P1", "Hello"},
        {lirnorm, "JA16SJIS", "ab\x82\xa0"},
        {lihmnorm, "WE8DEC", "Hello"},
        {lihmnorm, "JA16SJIS",
         "a\x82\xa0"
         "b"},
        {lihmnorm, "JA16DBCS", "\x0e\x44\x5a\x0f\xc1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " " + c.text);
        const std::string full = form(c.f, c.text, c.charset);
        // The loop goes two bytes past the full form, so exact and spare rooms are tried too. The
        // longest form here is 10 bytes, from "Hello", well inside the 64-byte buffer.
        for (uint32_t room = 0; room <= full.size() + 2; ++room) {
            uint8_t out[64];
            std::memset(out, 0x7e, sizeof out);
            const uint32_t n = c.f(out, room, c.text, static_cast<uint32_t>(std::strlen(c.text)),
                                   lictbn[charset_index(c.charset)]);
            for (uint32_t i = room; i < sizeof out; ++i) ASSERT_EQ(out[i], 0x7e) << room;
            // Only whole two-byte units are written, so an odd room is rounded down: room 5 gives
            // 4 bytes. Below the full length, the result is a prefix of the full form.
            EXPECT_EQ(n, std::min<size_t>(full.size(), room & ~1u)) << room;
            EXPECT_EQ(std::string(reinterpret_cast<char *>(out), n), full.substr(0, n));
        }
    }
}

} // namespace
