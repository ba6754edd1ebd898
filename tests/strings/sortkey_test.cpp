// Sort keys: over random texts the byte order of full keys is the comparison's
// order for every sort and for multibyte charsets; the fixed layouts (binary,
// two-part, Thai); rooms from 0 up never written past.
#include "support.hpp"

#include <random>
#include <vector>

#include "velmnt23/sortkeys.h"

using namespace strings_test;

namespace {

std::string key_of(const LangId &h, const std::string &text, bool special) {
    const auto n = static_cast<uint32_t>(text.size());
    std::string key(4 * text.size() + 4, '\x7e');
    auto *k = reinterpret_cast<uint8_t *>(key.data());
    const auto room = static_cast<uint32_t>(key.size());
    uint32_t length, left = 0;
    if (special) {
        NlsStatus st{};
        length = lirmcl(k, room, text.data(), n, &h, &st);
        left = n - st.count;
    } else {
        length = lihmcoll(k, room, text.data(), n, &left, &h);
    }
    EXPECT_EQ(left, 0u) << "a full key takes the whole text '" << text << "'";
    key.resize(length);
    return key;
}

int key_order(const std::string &a, const std::string &b) {
    const int r = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return r != 0 ? sign(r) : a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool has_special_characters(const LangId &h) {
    return (listab[h.sort]->flags & (LIS_HAS_EXPANSIONS | LIS_HAS_CONTRACTIONS)) != 0;
}

bool is_thai(const LangId &h) {
    return std::strncmp(listab[h.sort]->name, "THAI_", 5) == 0;
}

// Every pair of texts orders by its keys as lincmp and lircmp order it.
void check_keys(const LangId &h, const std::vector<std::string> &texts) {
    const bool plain_keys = !has_special_characters(h) && !is_thai(h);
    std::vector<std::string> special, plain;
    for (const std::string &t : texts) {
        special.push_back(key_of(h, t, true));
        plain.push_back(plain_keys ? key_of(h, t, false) : "");
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = 0; j < texts.size(); ++j) {
            const std::string &a = texts[i], &b = texts[j];
            const int expected = sign(compare(h, a, b));
            NlsStatus st{};
            ASSERT_EQ(sign(lircmp(a.data(), static_cast<uint32_t>(a.size()), b.data(),
                                  static_cast<uint32_t>(b.size()), &h, &st)),
                      expected);
            ASSERT_EQ(key_order(special[i], special[j]), expected)
                << "lirmcl '" << a << "' '" << b << "'";
            if (plain_keys)
                ASSERT_EQ(key_order(plain[i], plain[j]), expected)
                    << "lihmcoll '" << a << "' '" << b << "'";
        }
    }
}

std::vector<std::string> random_texts(const std::vector<std::string> &tokens, unsigned seed,
                                      int count = 160) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> length(0, 6);
    std::uniform_int_distribution<size_t> pick(0, tokens.size() - 1);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::string s;
        for (int n = length(rng); n > 0; --n) s += tokens[pick(rng)];
        out.push_back(s);
    }
    return out;
}

std::vector<std::string> single_bytes(const char *alphabet) {
    std::vector<std::string> tokens;
    for (const char *p = alphabet; *p; ++p) tokens.emplace_back(1, *p);
    return tokens;
}

TEST(SortKeys, KeyOrderIsComparisonOrderForEverySort) {
    // Letters the sorts treat specially (c h, l l, c s, a a, the sharp s,
    // accents, hyphen and apostrophe of weight 0, capitals) and plain ones.
    const auto latin =
        single_bytes("aAbcChHdglLnstsSzZyY-' 0\xdf\xe4\xc4\xe0\xc0\xe9\xf1\xe5\xf8\xfc\xe7");
    const auto thai = single_bytes("ab\xa1\xa2\xc1\xcf\xd1\xd4\xe0\xe1\xe4\xe7\xe8\xec\xed");
    for (uint16_t s = 0; listab[s]; ++s) {
        SCOPED_TRACE(listab[s]->name);
        LangId h = handle("WE8ISO8859P1");
        lipsset(s, &h);
        const bool thai_sort = std::strncmp(listab[s]->name, "THAI_", 5) == 0;
        if (thai_sort) {
            h = handle("TH8TISASCII");
            lipsset(s, &h);
        }
        check_keys(h, random_texts(thai_sort ? thai : latin, 100 + s));
    }
}

TEST(SortKeys, MultibyteKeysOrderCharactersAsTheComparison) {
    const struct {
        const char *charset;
        std::vector<std::string> tokens;
    } cases[] = {
        {"JA16SJIS", {"a", "B", "\xc0", "\xb1", "\x82\xa0", "\x82\xa2", "\x88\x9f", "\x81\x5c"}},
        {"JA16EUC", {"a", "B", "\xa4\xa2", "\xa4\xa4", "\x8e\xb1", "\x8f\xb0", "\xb0\xa1"}},
        {"ZHT32EUC", {"a", "z", "\xa4\xa1", "\xa4\xa2", "\x8e\xa2\xa1\xa1", "\x8e\xa2\xa1\xa2"}},
        {"KO16KSC5601", {"a", "Z", "\xb0\xa1", "\xb0\xa2", "\xa1\xa1"}},
        {"JA16DBCS",
         {"\xc1", "\xc2", "\x0e\x44\x5a\x0f", "\x0e\x45\x41\x0f", "\x0e\x44\x5a\x45\x41\x0f"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.charset);
        const LangId h = handle(c.charset);
        const auto texts = random_texts(c.tokens, 7, 120);
        check_keys(h, texts);
        for (const std::string &t : texts) EXPECT_EQ(key_of(h, t, false), key_of(h, t, true));
    }
    // Each character as its length and bytes: the single-byte katakana sorts
    // before the double-byte character although its byte is greater.
    const LangId sjis = handle("JA16SJIS");
    EXPECT_EQ(key_of(sjis, "\xc0\x82\xa0", false), std::string("\x01\xc0\x02\x82\xa0\x00", 6));
}

TEST(SortKeys, BinaryAndTwoPartLayouts) {
    const LangId binary = handle("WE8ISO8859P1");
    uint8_t key[64];
    uint32_t left = 0;
    EXPECT_EQ(lihmcoll(key, 4, "abcdefghij", 10, &left, &binary), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(key), 4), std::string("abc\0", 4));
    EXPECT_EQ(left, 7u);
    NlsStatus st{};
    EXPECT_EQ(lirmcl(key, 4, "abcdefghij", 10, &binary, &st), 4u);
    EXPECT_EQ(st.count, 3u);

    // A character of primary weight 0 (the hyphen) leaves no gap: the
    // secondary part follows the primary part's zero byte directly.
    const LangId german = handle("WE8ISO8859P1", "GERMAN");
    const SortDef *sort = listab[german.sort];
    const uint32_t n = lihmcoll(key, sizeof key, "a-b", 3, &left, &german);
    const std::string expected{
        static_cast<char>(sort->primary['a']),   static_cast<char>(sort->primary['b']),   '\0',
        static_cast<char>(sort->secondary['a']), static_cast<char>(sort->secondary['b']), '\0'};
    EXPECT_EQ(std::string(reinterpret_cast<char *>(key), n), expected);
    EXPECT_EQ(left, 0u);
}

TEST(SortKeys, ThaiLayout) {
    LangId h = handle("TH8TISASCII", "THAI_DICTIONARY");
    const struct {
        std::string text, key;
    } cases[] = {
        // A leading vowel after its consonant; the vowel is the base.
        {"\xe0\xa1", std::string("\xa1\xe0\x00\x00\x00", 5)},
        // A tone mark in the secondary slot of its consonant.
        {"\xa1\xe8", std::string("\xa1\x00\xe8\x00", 4)},
        {"\xa1\xe8\xa2", std::string("\xa1\xa2\x00\xe8\x00\x00", 6)},
        // Silencer, repetition mark, an above-vowel, a leading vowel at the end.
        {"\xa1\xec\xcf\xd4\xe1", std::string("\xa1\x1f\x7f\xd4\xe1\x00\x00\x00\x00\x00\x00", 11)},
        {"", std::string("\x00\x00", 2)},
    };
    for (const char *sort : {"THAI_DICTIONARY", "THAI_TELEPHONE"}) {
        h = handle("TH8TISASCII", sort);
        for (const auto &c : cases) {
            uint8_t key[32];
            std::memset(key, 0x55, sizeof key);
            uint32_t left = 99;
            const uint32_t n = lihmcoll(key, sizeof key, c.text.data(),
                                        static_cast<uint32_t>(c.text.size()), &left, &h);
            EXPECT_EQ(std::string(reinterpret_cast<char *>(key), n), c.key) << sort;
            EXPECT_EQ(left, 0u);
        }
    }
    // Too little room: an empty key and nothing consumed.
    uint8_t key[8] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
    uint32_t left = 0;
    EXPECT_EQ(lihmcoll(key, 4, "\xa1\xa2", 2, &left, &h), 1u);
    EXPECT_EQ(key[0], 0u);
    EXPECT_EQ(key[1], 0x55u);
    EXPECT_EQ(left, 2u);
    EXPECT_EQ(lihmcoll(key, 0, "\xa1\xa2", 2, &left, &h), 0u);
    EXPECT_EQ(left, 2u);
}

// Every room from 0 to past the full key: nothing beyond the room is written,
// a lone zero byte at room 1, and from the exact room on (the smallest that
// takes the whole text) the full key; a smaller room consumes less.
TEST(SortKeys, Rooms) {
    const struct {
        const char *charset, *sort, *text;
    } cases[] = {
        {"WE8ISO8859P1", "BINARY", "Hello"},
        {"WE8ISO8859P1", "GERMAN",
         "Stra\xdf"
         "e-a"},
        {"WE8ISO8859P1", "XGERMAN", "\xe4\xdf\xe4\xdf"},
        {"WE8ISO8859P1", "XSPANISH", "chacha"},
        {"WE8ISO8859P1", "XHUNGARIAN", "ccsdzs"},
        {"TH8TISASCII", "THAI_DICTIONARY", "\xe0\xa1\xe8"},
        {"JA16SJIS", "BINARY", "a\x82\xa0\xc0"},
        {"JA16DBCS", "BINARY", "\x0e\x44\x5a\x0f\xc1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " " + c.sort);
        const LangId h = handle(c.charset, c.sort);
        const auto count = static_cast<uint32_t>(std::strlen(c.text));
        for (bool special : {false, true}) {
            const std::string full = key_of(h, c.text, special);
            bool whole = false;
            for (uint32_t room = 0; room <= 4 * count + 6; ++room) {
                uint8_t key[64];
                std::memset(key, 0x7e, sizeof key);
                uint32_t left = 0, n;
                NlsStatus st{};
                if (special) {
                    n = lirmcl(key, room, c.text, count, &h, &st);
                    left = count - st.count;
                } else {
                    n = lihmcoll(key, room, c.text, count, &left, &h);
                }
                for (uint32_t i = room; i < sizeof key; ++i) ASSERT_EQ(key[i], 0x7e) << room;
                ASSERT_LE(n, room);
                if (room == 0) EXPECT_EQ(left, count);
                if (room == 1) EXPECT_EQ(n, 1u);
                if (whole) EXPECT_EQ(left, 0u) << "a larger room consumes less: " << room;
                whole = whole || left == 0;
                if (whole) EXPECT_EQ(std::string(reinterpret_cast<char *>(key), n), full) << room;
            }
        }
    }
}

} // namespace
