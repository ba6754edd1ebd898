// DES on arrays of one bit per byte: each step of the standard as its own
// operation, the key schedule, the block operation and the CBC
// authentication code built from them.
#include <cstring>

#include "util/des_tables.hpp"
#include "velmnt23/cipher.h"

namespace vel::util::des {
namespace {

// out[k] = in[table[k - 1]] for k from 1 to n; out[0] = 0.
void permute(const uint8_t *in, uint8_t *out, const uint8_t *table, uint32_t n) noexcept {
    out[0] = 0;
    for (uint32_t k = 1; k <= n; ++k) out[k] = in[table[k - 1]];
}

void words_to_bits(const uint32_t block[2], uint8_t bits[65]) noexcept {
    bits[0] = 0;
    for (uint32_t k = 0; k < 64; ++k)
        bits[k + 1] = static_cast<uint8_t>((block[k / 32] >> (31 - k % 32)) & 1u);
}

void bits_to_words(const uint8_t bits[65], uint32_t block[2]) noexcept {
    block[0] = block[1] = 0;
    for (uint32_t k = 0; k < 64; ++k)
        block[k / 32] |= static_cast<uint32_t>(bits[k + 1] & 1u) << (31 - k % 32);
}

void sbox(uint32_t box, const uint8_t in[6], uint8_t out[4]) noexcept {
    if (box < 1 || box > 8) {
        std::memset(out, 0, 4);
        return;
    }
    const uint32_t row = (in[0] & 1u) << 1 | (in[5] & 1u);
    const uint32_t column =
        (in[1] & 1u) << 3 | (in[2] & 1u) << 2 | (in[3] & 1u) << 1 | (in[4] & 1u);
    const uint8_t v = sboxes[box - 1][row][column];
    for (uint32_t i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>((v >> (3 - i)) & 1u);
}

void sbox_layer(const uint8_t in[49], uint8_t out[33]) noexcept {
    out[0] = 0;
    for (uint32_t box = 1; box <= 8; ++box)
        sbox(box, in + 1 + 6 * (box - 1), out + 1 + 4 * (box - 1));
}

void rotate(uint8_t half[29]) noexcept {
    const uint8_t first = half[1];
    std::memmove(half + 1, half + 2, 27);
    half[28] = first;
}

void exclusive_or(const uint8_t *a, const uint8_t *b, uint8_t *out, uint32_t length) noexcept {
    for (uint32_t i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(a[i] ^ b[i]);
}

void key_schedule(const uint32_t key[2], uint32_t *schedule, bool encryption) noexcept {
    uint8_t bits[65], c[29], d[29], first[25], last[25];
    words_to_bits(key, bits);
    permute(bits, c, choice_1, 28);
    permute(bits, d, choice_1 + 28, 28);
    for (uint32_t round = 1; round <= 16; ++round) {
        for (uint32_t r = 0; r < rotations[round - 1]; ++r) {
            rotate(c);
            rotate(d);
        }
        lmfec2c(c, first);
        lmfec2d(d, last);
        uint8_t subkey[65] = {0};
        std::memcpy(subkey + 1, first + 1, 24);
        std::memcpy(subkey + 25, last + 1, 24);
        uint32_t *slot = schedule + 2 * (encryption ? round - 1 : 16 - round);
        bits_to_words(subkey, slot);
    }
}

void block_operation(const uint32_t *schedule, const uint32_t in[2], uint32_t out[2]) noexcept {
    uint8_t bits[65], permuted[65], left[33], right[33];
    words_to_bits(in, bits);
    permute(bits, permuted, initial_permutation, 64);
    std::memcpy(left, permuted, 33);
    left[0] = 0;
    right[0] = 0;
    std::memcpy(right + 1, permuted + 33, 32);
    for (uint32_t i = 0; i < 16; ++i) {
        uint8_t key[65], expanded[49], mixed[49], substituted[33], f[33];
        words_to_bits(schedule + 2 * i, key);
        permute(right, expanded, expansion, 48);
        exclusive_or(expanded, key, mixed, 49);
        sbox_layer(mixed, substituted);
        permute(substituted, f, permutation, 32);
        exclusive_or(left, f, left, 33);
        lmfeswp(left, right);
    }
    uint8_t joined[65];
    lmfeulr(right, left, joined);
    permute(joined, bits, final_permutation, 64);
    bits_to_words(bits, out);
}

} // namespace
} // namespace vel::util::des

using namespace vel::util::des;

// Spreads a block over a 64-bit array.
extern "C" VELMNT23_API void lmfeltb(const uint32_t block[2], uint8_t bits[65]) noexcept {
    if (block && bits) words_to_bits(block, bits);
}

// Packs a 64-bit array into a block.
extern "C" VELMNT23_API void lmfebtl(const uint8_t bits[65], uint32_t block[2]) noexcept {
    if (bits && block) bits_to_words(bits, block);
}

// The initial permutation.
extern "C" VELMNT23_API void lmfedip(const uint8_t in[65], uint8_t out[65]) noexcept {
    if (in && out) permute(in, out, initial_permutation, 64);
}

// The final permutation, the inverse of the initial one.
extern "C" VELMNT23_API void lmfeuip(const uint8_t in[65], uint8_t out[65]) noexcept {
    if (in && out) permute(in, out, final_permutation, 64);
}

// Splits a 64-bit array into its halves.
extern "C" VELMNT23_API void lmfedlr(const uint8_t in[65], uint8_t left[33],
                                     uint8_t right[33]) noexcept {
    if (!in || !left || !right) return;
    left[0] = right[0] = 0;
    std::memcpy(left + 1, in + 1, 32);
    std::memcpy(right + 1, in + 33, 32);
}

// Joins two halves into a 64-bit array.
extern "C" VELMNT23_API void lmfeulr(const uint8_t left[33], const uint8_t right[33],
                                     uint8_t out[65]) noexcept {
    if (!left || !right || !out) return;
    out[0] = 0;
    std::memmove(out + 1, left + 1, 32);
    std::memmove(out + 33, right + 1, 32);
}

// The expansion of a half to 48 bits.
extern "C" VELMNT23_API void lmfede(const uint8_t in[33], uint8_t out[49]) noexcept {
    if (in && out) permute(in, out, expansion, 48);
}

// The S-box layer.
extern "C" VELMNT23_API void lmfedsb(const uint8_t in[49], uint8_t out[33]) noexcept {
    if (in && out) sbox_layer(in, out);
}

// One S-box.
extern "C" VELMNT23_API void lmfesbl(uint32_t box, const uint8_t in[6], uint8_t out[4]) noexcept {
    if (in && out) sbox(box, in, out);
}

// The permutation P.
extern "C" VELMNT23_API void lmfedp(const uint8_t in[33], uint8_t out[33]) noexcept {
    if (in && out) permute(in, out, permutation, 32);
}

// Permuted choice 1, the C half.
extern "C" VELMNT23_API void lmfec1c(const uint8_t key[65], uint8_t c[29]) noexcept {
    if (key && c) permute(key, c, choice_1, 28);
}

// Permuted choice 1, the D half.
extern "C" VELMNT23_API void lmfec1d(const uint8_t key[65], uint8_t d[29]) noexcept {
    if (key && d) permute(key, d, choice_1 + 28, 28);
}

// Permuted choice 2, the subkey's first 24 bits (from C).
extern "C" VELMNT23_API void lmfec2c(const uint8_t c[29], uint8_t out[25]) noexcept {
    if (c && out) permute(c, out, choice_2, 24);
}

// Permuted choice 2, the subkey's last 24 bits (from D, whose bit 1 is bit 29).
extern "C" VELMNT23_API void lmfec2d(const uint8_t d[29], uint8_t out[25]) noexcept {
    if (!d || !out) return;
    out[0] = 0;
    for (uint32_t k = 1; k <= 24; ++k) out[k] = d[choice_2[23 + k] - 28];
}

// Rotates a 28-bit half left by one.
extern "C" VELMNT23_API void lmferot(uint8_t half[29]) noexcept {
    if (half) rotate(half);
}

// Exclusive-or of two arrays.
extern "C" VELMNT23_API void lmfexor(const uint8_t *a, const uint8_t *b, uint8_t *out,
                                     uint32_t length) noexcept {
    if (a && b && out) exclusive_or(a, b, out, length);
}

// Exchanges two halves.
extern "C" VELMNT23_API void lmfeswp(uint8_t a[33], uint8_t b[33]) noexcept {
    if (!a || !b) return;
    uint8_t t[33];
    std::memcpy(t, a, 33);
    std::memmove(a, b, 33);
    std::memcpy(b, t, 33);
}

// Fills a key schedule in encryption or decryption order.
extern "C" VELMNT23_API void lmfegks(const uint32_t key[2], uint32_t *schedule,
                                     uint32_t order) noexcept {
    if (key && schedule) key_schedule(key, schedule, order == 1);
}

// One DES block operation under a schedule.
extern "C" VELMNT23_API void lmfeecb(const uint32_t *schedule, const uint32_t in[2],
                                     uint32_t out[2]) noexcept {
    if (!schedule || !in || !out) return;
    const uint32_t block[2] = {in[0], in[1]};
    block_operation(schedule, block, out);
}

// The CBC authentication code of pairs of words.
extern "C" VELMNT23_API void lmfechk(const uint32_t *schedule, const uint32_t *words,
                                     uint32_t count, const uint32_t initial[2],
                                     uint32_t out[2]) noexcept {
    if (!schedule || !out || (!words && count >= 2)) return;
    uint32_t state[2] = {initial ? initial[0] : 0, initial ? initial[1] : 0};
    for (uint32_t i = 0; i + 1 < count; i += 2) {
        state[0] ^= words[i];
        state[1] ^= words[i + 1];
        block_operation(schedule, state, state);
    }
    out[0] = state[0];
    out[1] = state[1];
}
