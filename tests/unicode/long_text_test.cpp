// Long texts into the multibyte charsets: the fast loops over whole texts
// against the same characters converted one call each, and the bytes a
// conversion leaves alone after its output.
#include <random>

#include "unicode_support.hpp"

using namespace unicode_test;

namespace {

// A shuffled UTF-8 text of the pieces that matter to the loops: ASCII (a zero
// byte too), half-width katakana (one byte in Shift-JIS), kana, kanji, Hangul,
// characters some charsets lack, two- and four-byte characters and invalid
// sequences (a truncated one always before ASCII, so that it stays truncated).
std::vector<Bytes> pieces(uint32_t seed, size_t count) {
    const std::vector<Bytes> special = {
        bytes("\xE0\x80\x80"), // overlong
        bytes("\xE0\x81\x81"), // overlong "A"
        bytes("\xE0\x9F\xBF"), // overlong U+07FF
        bytes("\xED\xA0\x80"), // surrogate
        bytes("\x80"),         // stray continuation
        bytes("\xE3\x81Z"),    // truncated, then ASCII
        bytes("\xFF"),         {0x00},
        utf8_of(0xE9),    // two bytes
        utf8_of(0x1F600), // four bytes
        utf8_of(0x20AC),  // a character some charsets lack
        utf8_of(0xFFFF),
    };
    std::mt19937 rng(seed);
    std::vector<Bytes> out;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t k = rng() % 100;
        uint32_t s;
        if (k < 20)
            s = 0x20 + rng() % 0x5F;
        else if (k < 32)
            s = 0xFF61 + rng() % 0x3F;
        else if (k < 50)
            s = 0x3041 + rng() % 0xB6;
        else if (k < 75)
            s = 0x4E00 + rng() % 0x1200;
        else if (k < 95)
            s = 0xAC00 + rng() % 0x2BA4;
        else {
            out.push_back(special[rng() % special.size()]);
            continue;
        }
        out.push_back(utf8_of(s));
    }
    return out;
}

const char *const charsets[] = {"JA16SJIS", "JA16EUC", "KO16KSC5601", "ZHT16BIG5", "ZHT32EUC"};

TEST(LongText, WholeTextAgreesWithCharacterByCharacter) {
    const std::vector<Bytes> parts = pieces(7, 6000);
    Bytes text;
    for (const Bytes &p : parts) text.insert(text.end(), p.begin(), p.end());
    for (const char *name : charsets) {
        const CharsetDesc *cs = veltest::expect_charset(name);
        const Result all = whole(Dir::from_utf8, cs, text);
        EXPECT_EQ(all.status, 0u) << name;
        EXPECT_EQ(all.taken, text.size()) << name;
        Bytes one_by_one;
        uint32_t replaced = 0, invalid = 0;
        for (const Bytes &p : parts) {
            const Result r = whole(Dir::from_utf8, cs, p);
            one_by_one.insert(one_by_one.end(), r.out.begin(), r.out.end());
            replaced += r.replaced;
            invalid += r.invalid;
        }
        ASSERT_EQ(all.out.size(), one_by_one.size()) << name;
        EXPECT_TRUE(all.out == one_by_one) << name;
        EXPECT_EQ(all.replaced, replaced) << name;
        EXPECT_EQ(all.invalid, invalid) << name;
        EXPECT_GT(replaced, 0u) << name;
        EXPECT_GT(invalid, 0u) << name;
    }
}

// Rooms cut anywhere: the output is the start of the whole one, and every
// byte of the room after it is as it was. Half-width katakana before kanji
// in Shift-JIS: a one-byte code, then a double-byte one that does not fit.
TEST(LongText, RoomsKeepTheBytesAfterTheOutput) {
    const std::vector<Bytes> parts = pieces(11, 400);
    Bytes text;
    for (const Bytes &p : parts) text.insert(text.end(), p.begin(), p.end());
    Bytes kana_kanji;
    for (int i = 0; i < 8; ++i)
        for (uint32_t s : {0xFF71u, 0x65E5u}) {
            const Bytes u = utf8_of(s);
            kana_kanji.insert(kana_kanji.end(), u.begin(), u.end());
        }
    struct Case {
        const char *name;
        const Bytes &text;
    };
    std::vector<Case> cases = {{"JA16SJIS", kana_kanji}};
    for (const char *name : charsets) cases.push_back({name, text});
    for (const Case &c : cases) {
        const char *name = c.name;
        const Bytes &text = c.text;
        const CharsetDesc *cs = veltest::expect_charset(name);
        const Bytes full = whole(Dir::from_utf8, cs, text).out;
        const uint32_t size = static_cast<uint32_t>(full.size());
        for (uint32_t room = 0; room <= size + 8; room += room < 64 || room + 64 > size ? 1 : 13) {
            Bytes out(room + 8, 0xA5);
            NlsStatus ns = {};
            VelUtf8State st = {};
            const uint32_t n =
                velu82cs(out.data(), cs, room, text.data(), static_cast<uint32_t>(text.size()),
                         VEL_UTF8_FINAL, &st, &ns);
            ASSERT_LE(n, room) << name << " room " << room;
            EXPECT_EQ(ns.status_code, room >= size ? 0u : 6u) << name << " room " << room;
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + n, full.begin()))
                << name << " room " << room;
            for (size_t i = n; i < out.size(); ++i)
                ASSERT_EQ(out[i], 0xA5) << name << " room " << room << " byte " << i;
        }
    }
}

} // namespace
