// The DES building blocks against the standard's published vectors, the fast
// block path against the bit-array path over many random inputs, and the
// verifier's rules: case and charset independence, refused over-long input,
// the key setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "test_support.hpp"
#include "util/des_fast.hpp"
#include "util/verifier.hpp"
#include "velmnt23/cipher.h"

namespace {

// Splits key and block into two words with the high half first, so 0x0123456789ABCDEF becomes
// 0x01234567 and 0x89ABCDEF. The direction lies in the schedule alone: lmfegks gets 1 to encrypt
// and 0 to decrypt, and lmfeecb is called the same way for both. The 32 schedule words are two for
// each of the 16 rounds.
uint64_t des_encrypt(uint64_t key, uint64_t plain, bool decrypt = false) {
    const uint32_t k[2] = {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)};
    const uint32_t in[2] = {static_cast<uint32_t>(plain >> 32), static_cast<uint32_t>(plain)};
    uint32_t schedule[32], out[2];
    lmfegks(k, schedule, decrypt ? 0 : 1);
    lmfeecb(schedule, in, out);
    return static_cast<uint64_t>(out[0]) << 32 | out[1];
}

TEST(Des, PublishedVectors) {
    const struct {
        uint64_t key, plain, cipher;
    } vectors[] = {
        // The worked example of the standard's tutorial literature.
        {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405},
        // "Now is t" under the key of the modes-of-operation examples.
        {0x0123456789ABCDEF, 0x4E6F772069732074, 0x3FA40E8A984D4815},
        // Variable-plaintext and variable-key known-answer tests.
        {0x0101010101010101, 0x8000000000000000, 0x95F8A5E5DD31D900},
        {0x0101010101010101, 0x4000000000000000, 0xDD7F121CA5015619},
        {0x0101010101010101, 0x2000000000000000, 0x2E8653104F3834EA},
        {0x8001010101010101, 0x0000000000000000, 0x95A8D72813DAA94D},
        {0x4001010101010101, 0x0000000000000000, 0x0EEC1487DD8C26D5},
    };
    // Each vector is checked in both directions, so a schedule built in the wrong order for
    // decryption shows up as well.
    for (const auto &v : vectors) {
        EXPECT_EQ(des_encrypt(v.key, v.plain), v.cipher) << std::hex << v.key;
        EXPECT_EQ(des_encrypt(v.key, v.cipher, true), v.plain) << std::hex << v.key;
    }
}

// Checks the single steps of the cipher, mostly by pairs that must cancel out: a permutation and
// its inverse, splitting and joining, two swaps, a full turn of rotations.
TEST(Des, BuildingBlocks) {
    // One S-box: S1 of 011011 is row 1, column 13: 5.
    const uint8_t in[6] = {0, 1, 1, 0, 1, 1};
    uint8_t out[4];
    lmfesbl(1, in, out);
    // The result 5 is 0101, one bit per byte with the highest first. The length 4 is needed
    // because the expected text contains zero bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 4), std::string("\0\1\0\1", 4));
    // Boxes are numbered 1 to 8; a number outside that range gives four zero bits.
    lmfesbl(9, in, out);
    EXPECT_EQ(out[0] | out[1] | out[2] | out[3], 0);

    std::mt19937_64 rng(1);
    for (int i = 0; i < 50; ++i) {
        const uint64_t v = rng();
        const uint32_t block[2] = {static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v)};
        // Bit arrays are numbered from 1 as in the standard, so each has one element more than it
        // has bits. Element 0 carries no bit and stays zero.
        uint8_t bits[65], permuted[65], back[65], l[33], r[33], joined[65];
        lmfeltb(block, bits);
        EXPECT_EQ(bits[0], 0);
        // Bit 1 is the most significant bit of the first word.
        EXPECT_EQ(bits[1], v >> 63);
        lmfedip(bits, permuted);
        lmfeuip(permuted, back);
        EXPECT_EQ(std::memcmp(bits, back, 65), 0);
        lmfedlr(bits, l, r);
        // Two exchanges put the halves back in place, so the block joined and packed below must
        // equal the one unpacked above.
        lmfeswp(l, r);
        lmfeswp(l, r);
        lmfeulr(l, r, joined);
        uint32_t again[2];
        lmfebtl(joined, again);
        EXPECT_EQ(again[0], block[0]);
        EXPECT_EQ(again[1], block[1]);
        // 28 rotations by one bring a half back.
        uint8_t c[29], c0[29];
        lmfec1c(bits, c);
        std::memcpy(c0, c, 29);
        // The half has 28 bits, so 28 steps are one full turn. The comparison takes in element 0,
        // which the rotation must leave alone.
        for (int k = 0; k < 28; ++k) lmferot(c);
        EXPECT_EQ(std::memcmp(c, c0, 29), 0);
        uint8_t x[49];
        uint8_t e[49];
        lmfede(r, e);
        // The expansion wraps around: its first bit is the last of the half, and its last bit is
        // the first of the half.
        EXPECT_EQ(e[1], r[32]);
        EXPECT_EQ(e[48], r[1]);
        // A value combined with itself must vanish. The length 49 includes element 0, which the
        // loop below also reads.
        lmfexor(e, e, x, 49);
        for (uint8_t b : x) EXPECT_EQ(b, 0);
    }
}

// The permutation P and the D half of permuted choice 1 as the standard tabulates them
// (output position i takes input bit table[i - 1]), and the S-box layer as its eight boxes.
TEST(Des, PermutationTablesAndTheSBoxLayer) {
    static const uint8_t p[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                  2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
    static const uint8_t pc1_d[28] = {63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                      14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
    // Sets one input bit at a time, so a wrong table entry is pinned to its position. For bit 16
    // only out[1] may be set, because p[0] is 16.
    for (int bit = 1; bit <= 32; ++bit) {
        uint8_t in[33] = {}, out[33];
        in[bit] = 1;
        lmfedp(in, out);
        for (int i = 1; i <= 32; ++i) ASSERT_EQ(out[i], p[i - 1] == bit ? 1 : 0) << bit << " " << i;
        EXPECT_EQ(out[0], 0);
    }
    // Only 28 of the 64 key bits reach the D half. Bit 63 must set d[1], while a bit missing from
    // the table, such as bit 1, must leave d[1] to d[28] zero.
    for (int bit = 1; bit <= 64; ++bit) {
        uint8_t key[65] = {}, d[29];
        key[bit] = 1;
        lmfec1d(key, d);
        for (int i = 1; i <= 28; ++i)
            ASSERT_EQ(d[i], pc1_d[i - 1] == bit ? 1 : 0) << bit << " " << i;
    }
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        uint8_t in[49] = {}, out[33], want[33] = {};
        for (int i = 1; i <= 48; ++i) in[i] = rng() & 1;
        lmfedsb(in, out);
        // Box n takes the next six bits and gives four. Box 2, for example, reads in[7] to in[12]
        // and writes want[5] to want[8].
        for (uint32_t box = 1; box <= 8; ++box)
            lmfesbl(box, in + 1 + 6 * (box - 1), want + 1 + 4 * (box - 1));
        // The comparison starts at element 1 because out is not initialised and element 0 holds no
        // bit.
        EXPECT_EQ(std::memcmp(out + 1, want + 1, 32), 0) << round;
    }
}

TEST(Des, FastPathEqualsTheBuildingBlocks) {
    std::mt19937_64 rng(2024);
    for (int i = 0; i < 2000; ++i) {
        // The first round uses the default first key, whose schedule is ready-made.
        const uint64_t key = i == 0 ? vel::util::des::default_first_key : rng(), block = rng();
        const uint32_t k[2] = {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)};
        uint32_t schedule[32];
        lmfegks(k, schedule, 1);
        vel::util::des::FastSchedule fast;
        vel::util::des::fast_schedule(key, fast);
        uint32_t fast_words[32];
        // The fast schedule has its own layout. schedule_words turns it into the 32 words of
        // lmfegks so that the two can be compared directly.
        vel::util::des::schedule_words(fast, fast_words);
        ASSERT_EQ(std::memcmp(schedule, fast_words, sizeof schedule), 0) << std::hex << key;
        ASSERT_EQ(vel::util::des::fast_encrypt(fast, block), des_encrypt(key, block))
            << std::hex << key << " " << block;
        // The authentication code of up to four blocks.
        uint64_t blocks[4];
        uint32_t words[8];
        // The count runs through 0 to 4, so the code over no blocks at all is compared too.
        const uint32_t count = static_cast<uint32_t>(i % 5);
        for (uint32_t b = 0; b < count; ++b) {
            blocks[b] = rng();
            words[2 * b] = static_cast<uint32_t>(blocks[b] >> 32);
            words[2 * b + 1] = static_cast<uint32_t>(blocks[b]);
        }
        const uint32_t zero[2] = {0, 0};
        uint32_t mac[2];
        // lmfechk counts in words and takes a starting value, while fast_mac counts in blocks and
        // takes none. Hence 2 * count and a zero start on this side.
        lmfechk(schedule, words, 2 * count, zero, mac);
        ASSERT_EQ(vel::util::des::fast_mac(fast, blocks, count),
                  static_cast<uint64_t>(mac[0]) << 32 | mac[1]);
    }
}

// Returns the 16 hex digits, or "refused" for any other length, so tests can compare both outcomes
// as strings. The name comes first here, but lmfepw takes the password first. The buffer is read
// only after success.
std::string verifier(const std::string &name, const std::string &password,
                     const CharsetDesc *cs = nullptr, uint32_t mode = 1) {
    char out[LMFE_VERIFIER_SIZE];
    const uint32_t n =
        lmfepw(out, sizeof out, password.data(), static_cast<uint32_t>(password.size()),
               name.data(), static_cast<uint32_t>(name.size()), cs, mode);
    return n == 16 ? std::string(out) : "refused";
}

TEST(Verifier, FastPathEqualsTheBitArrayPath) {
    std::mt19937 rng(7);
    // Lengths from 0 to 30 include empty names and passwords. Byte values start at 1, so zero
    // bytes do not occur, but bytes that are not valid in the charset do.
    std::uniform_int_distribution<int> length(0, 30), byte(1, 255);
    const CharsetDesc *charsets[] = {nullptr, veltest::expect_charset("WE8ISO8859P1"),
                                     veltest::expect_charset("JA16SJIS")};
    for (int i = 0; i < 1000; ++i) {
        std::string name, password;
        for (int n = length(rng); n > 0; --n) name += static_cast<char>(byte(rng));
        for (int n = length(rng); n > 0; --n) password += static_cast<char>(byte(rng));
        const CharsetDesc *cs = charsets[i % 3];
        for (uint32_t mode : {0u, 1u}) {
            char fast[17], bits[17];
            // Both calls get identical arguments except for the path, so a difference can come
            // only from the cipher code.
            const auto args = [&](char *out, vel::util::CipherPath path) {
                return vel::util::make_verifier(out, 17, password.data(),
                                                static_cast<uint32_t>(password.size()), name.data(),
                                                static_cast<uint32_t>(name.size()), cs, mode, path);
            };
            const uint32_t a = args(fast, vel::util::CipherPath::fast);
            const uint32_t b = args(bits, vel::util::CipherPath::bit_arrays);
            ASSERT_EQ(a, b);
            // A refusal must be shared by both paths, but then there is no text to compare.
            if (a) ASSERT_STREQ(fast, bits) << i;
        }
    }
}

TEST(Verifier, CaseAndCharsetIndependence) {
    // Empty input is accepted, not refused, and gives sixteen zeros.
    EXPECT_EQ(verifier("", ""), "0000000000000000");
    const std::string v = verifier("Hans", "Secret1");
    EXPECT_EQ(v.size(), 16u);
    EXPECT_EQ(verifier("HANS", "secret1"), v);
    EXPECT_EQ(verifier("hans", "SECRET1", veltest::expect_charset("WE8ISO8859P1")), v);
    EXPECT_EQ(verifier("hans", "SECRET1", veltest::expect_charset("JA16SJIS")), v);
    // These bytes spell hans and Secret1 in EBCDIC. They share no values with the ASCII forms, so
    // equal verifiers show that mode 1 works on the characters and not on the raw bytes.
    EXPECT_EQ(verifier("\x88\x81\x95\xa2", "\xe2\x85\x83\x99\x85\xa3\xf1",
                       veltest::expect_charset("WE8EBCDIC37")),
              v);
    EXPECT_NE(verifier("Hans", "Secret2"), v);
    // Mode 0 is case independent too, and the same for ASCII-based charsets.
    const std::string v0 = verifier("Hans", "Secret1", nullptr, 0);
    EXPECT_EQ(verifier("hANS", "sECRET1", veltest::expect_charset("WE8ISO8859P1"), 0), v0);
    EXPECT_EQ(verifier("hANS", "sECRET1", veltest::expect_charset("WE8DEC"), 0), v0);

    char a[17], b[17];
    // lmfepwe has no mode argument and must match lmfepw with mode 1. The size 17 is 16 digits and
    // the terminator.
    ASSERT_EQ(lmfepwe(a, 17, "pw", 2, "user", 4, nullptr), 16u);
    ASSERT_EQ(lmfepw(b, 17, "pw", 2, "user", 4, nullptr, 1), 16u);
    EXPECT_STREQ(a, b);
}

TEST(Verifier, OverLongInputAndSmallOutputsAreRefused) {
    // 64 characters in all fill the 128-byte work space exactly.
    EXPECT_NE(verifier(std::string(30, 'u'), std::string(34, 'p')), "refused");
    // Name and password share the limit: 30 and 34 make 64 and fit, one more makes 65 and does
    // not.
    EXPECT_EQ(verifier(std::string(30, 'u'), std::string(35, 'p')), "refused");
    EXPECT_EQ(verifier(std::string(65, 'u'), ""), "refused");
    EXPECT_EQ(verifier(std::string(5000, 'u'), std::string(5000, 'p')), "refused");
    std::string wide;
    // Each of the 65 characters takes two bytes, so the name is 130 bytes long and too long in
    // both modes. Its first 128 bytes are 64 characters, which just fit.
    for (int i = 0; i < 65; ++i) wide += "\x82\xa0";
    EXPECT_EQ(verifier(wide, "", veltest::expect_charset("JA16SJIS"), 0), "refused");
    EXPECT_EQ(verifier(wide, "", veltest::expect_charset("JA16SJIS"), 1), "refused");
    EXPECT_NE(verifier(wide.substr(0, 128), "", veltest::expect_charset("JA16SJIS"), 0), "refused");
    // Each of these sizes is too small for 16 digits and a terminator, 16 by a single byte.
    for (uint32_t size : {0u, 1u, 16u}) {
        char out[32];
        std::memset(out, 0x7e, sizeof out);
        EXPECT_EQ(lmfepw(out, size, "p", 1, "u", 1, nullptr, 1), 0u);
        // A refused call may write a terminator into out[0] and nothing else. With size 0 not even
        // that is allowed, so the check then starts at element 0.
        for (uint32_t i = size ? 1 : 0; i < sizeof out; ++i) ASSERT_EQ(out[i], 0x7e) << size;
        if (size) EXPECT_EQ(out[0], 0);
    }
}

TEST(Verifier, FirstKeySetting) {
    // Taken before the setting is changed, as the reference for the default key. This relies on
    // the setting being absent when the test starts.
    const std::string standard = verifier("u", "p");
    const struct {
        const char *value;
        const char *expect; // "same", "other" or "refused"
    } cases[] = {
        {"0123456789ABCDEF", "same"},
        {"0123456789abcdef", "same"},
        {"FEDCBA9876543210", "other"},
        {"0123456789ABCDE", "refused"},
        {"0123456789ABCDEF0", "refused"},
        {"0123456789ABCDEG", "refused"},
        {"", "same"}, // an empty setting counts as absent
    };
    // The result has to change from case to case within one process, so the setting must be read
    // again for each verifier and not kept from the first use. A malformed key leads to a refusal,
    // never to a silent return to the default key.
    for (const auto &c : cases) {
        ASSERT_EQ(setenv(LMFE_KEY_SETTING, c.value, 1), 0);
        const std::string v = verifier("u", "p");
        if (std::strcmp(c.expect, "same") == 0) EXPECT_EQ(v, standard) << c.value;
        if (std::strcmp(c.expect, "other") == 0) {
            EXPECT_NE(v, standard) << c.value;
            EXPECT_NE(v, "refused") << c.value;
        }
        if (std::strcmp(c.expect, "refused") == 0) EXPECT_EQ(v, "refused") << c.value;
    }
    // The environment goes before the registry, so the variable must be removed or it would hide
    // the values set below.
    unsetenv(LMFE_KEY_SETTING);
    EXPECT_EQ(verifier("u", "p"), standard);
    // The registry is read when the environment does not have the setting.
    ASSERT_EQ(velregset(LMFE_KEY_SETTING, "FEDCBA9876543210"), 1);
    EXPECT_NE(verifier("u", "p"), standard);
    ASSERT_EQ(velregset(LMFE_KEY_SETTING, "FEDCBA98"), 1);
    EXPECT_EQ(verifier("u", "p"), "refused");
    // The registry value outlasts this test unless it is cleared, and it would make verifiers
    // refuse in later tests of the same process.
    velregclear();
    EXPECT_EQ(verifier("u", "p"), standard);
}

// Reading accepts both cases of hex digits, writing gives capitals, and anything but 16 valid
// digits returns 0.
TEST(Verifier, HexText) {
    uint32_t block[2] = {1, 2};
    EXPECT_EQ(lmfehtl("0123456789abcDEF", block), 1u);
    EXPECT_EQ(block[0], 0x01234567u);
    EXPECT_EQ(block[1], 0x89ABCDEFu);
    char out[17];
    lmfelth(block, out);
    EXPECT_STREQ(out, "0123456789ABCDEF");
    EXPECT_EQ(lmfehtl("0123456789abcdeX", block), 0u);
    EXPECT_EQ(lmfehtl("0123", block), 0u);
    // After the two refused texts the first word still has its value from the successful call.
    EXPECT_EQ(block[0], 0x01234567u);
}

} // namespace
