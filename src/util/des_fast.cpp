// DES on 64-bit blocks: the permutations as byte-indexed tables, the S-boxes
// merged with P, all computed at compile time from the standard's tables.
#include "util/des_fast.hpp"

#include "util/des_tables.hpp"

namespace vel::util::des {
namespace {

// A permutation as one table per input byte: the output bits that each byte
// value sets. Output position k (from 1) lands on bit target[k - 1] of the
// result.
template <uint32_t Bytes> struct ByteTables { uint64_t t[Bytes][256]; };

template <uint32_t Bytes>
constexpr ByteTables<Bytes> byte_tables(const uint8_t *table, uint32_t out_bits,
                                        const uint8_t *target) {
    ByteTables<Bytes> r{};
    // The output position of each input position (0: none).
    uint32_t output[8 * Bytes + 1] = {};
    for (uint32_t k = 1; k <= out_bits; ++k) output[table[k - 1]] = k;
    for (uint32_t j = 0; j < Bytes; ++j) {
        for (uint32_t b = 0; b < 256; ++b) {
            uint64_t v = 0;
            for (uint32_t t = 0; t < 8; ++t) {
                const uint32_t k = output[8 * j + t + 1];
                if (k && (b & (0x80u >> t))) v |= uint64_t{1} << target[k - 1];
            }
            r.t[j][b] = v;
        }
    }
    return r;
}

// Output position k on bit n - k: the positions in order, the first most
// significant.
template <uint32_t N> struct InOrder { uint8_t bit[N]; };
template <uint32_t N> constexpr InOrder<N> in_order() {
    InOrder<N> r{};
    for (uint32_t k = 1; k <= N; ++k) r.bit[k - 1] = static_cast<uint8_t>(N - k);
    return r;
}
constexpr auto order_56 = in_order<56>();

// Subkey bit k (from 1) lands in the word of its group's parity, the even
// groups in the high half: group g at bit 26 - 8 * (g / 2) of its word.
constexpr InOrder<48> subkey_positions() {
    InOrder<48> r{};
    for (uint32_t k = 1; k <= 48; ++k) {
        const uint32_t g = (k - 1) / 6, j = (k - 1) % 6;
        r.bit[k - 1] = static_cast<uint8_t>((g % 2 ? 0 : 32) + 26 - 8 * (g / 2) + (5 - j));
    }
    return r;
}
constexpr auto subkey_order = subkey_positions();

constexpr auto pc1_tables = byte_tables<8>(choice_1, 56, order_56.bit);
constexpr auto pc2_tables = byte_tables<7>(choice_2, 48, subkey_order.bit);

// S-box i followed by P: the 32-bit output for each 6-bit input.
struct SpTables {
    uint32_t t[8][64];
};
constexpr SpTables sp_tables() {
    SpTables r{};
    for (uint32_t i = 0; i < 8; ++i) {
        for (uint32_t v = 0; v < 64; ++v) {
            const uint32_t row = ((v >> 4) & 2u) | (v & 1u), column = (v >> 1) & 15u;
            const uint32_t pre = static_cast<uint32_t>(sboxes[i][row][column]) << (28 - 4 * i);
            uint32_t out = 0;
            for (uint32_t k = 1; k <= 32; ++k)
                if (pre & (1u << (32 - permutation[k - 1]))) out |= 1u << (32 - k);
            r.t[i][v] = out;
        }
    }
    return r;
}
constexpr SpTables sp = sp_tables();

template <uint32_t Bytes>
constexpr uint64_t apply(const ByteTables<Bytes> &tables, uint64_t x) noexcept {
    uint64_t v = 0;
    for (uint32_t j = 0; j < Bytes; ++j) v |= tables.t[j][(x >> (8 * (Bytes - 1 - j))) & 0xFF];
    return v;
}

// Exchanges the bits of a selected by mask, shifted right by n, with the bits
// of b selected by mask.
inline void swap_bits(uint32_t &a, uint32_t &b, uint32_t n, uint32_t mask) noexcept {
    const uint32_t w = ((a >> n) ^ b) & mask;
    b ^= w;
    a ^= w << n;
}

// The initial permutation as five exchanges of bit groups between the halves
// (the same result as its table), and the final one as the same exchanges in
// reverse order.
inline uint64_t initial(uint64_t x) noexcept {
    uint32_t l = static_cast<uint32_t>(x >> 32), r = static_cast<uint32_t>(x);
    swap_bits(l, r, 4, 0x0F0F0F0Fu);
    swap_bits(l, r, 16, 0x0000FFFFu);
    swap_bits(r, l, 2, 0x33333333u);
    swap_bits(r, l, 8, 0x00FF00FFu);
    swap_bits(l, r, 1, 0x55555555u);
    return static_cast<uint64_t>(l) << 32 | r;
}
inline uint64_t final(uint64_t x) noexcept {
    uint32_t l = static_cast<uint32_t>(x >> 32), r = static_cast<uint32_t>(x);
    swap_bits(l, r, 1, 0x55555555u);
    swap_bits(r, l, 8, 0x00FF00FFu);
    swap_bits(r, l, 2, 0x33333333u);
    swap_bits(l, r, 16, 0x0000FFFFu);
    swap_bits(l, r, 4, 0x0F0F0F0Fu);
    return static_cast<uint64_t>(l) << 32 | r;
}

inline uint32_t rotl(uint32_t x, uint32_t n) noexcept {
    return n == 0 ? x : (x << n) | (x >> (32 - n));
}

// The 6-bit group i of E(r) is bits 4i to 4i + 5 of r (bit 0 standing for
// bit 32): r rotated right by one holds the even groups at bits 26, 18, 10
// and 2, r rotated left by three the odd ones.
inline uint32_t round_function(uint32_t r, uint32_t even, uint32_t odd) noexcept {
    const uint32_t u = rotl(r, 31) ^ even, t = rotl(r, 3) ^ odd;
    return sp.t[0][(u >> 26) & 63u] ^ sp.t[2][(u >> 18) & 63u] ^ sp.t[4][(u >> 10) & 63u] ^
           sp.t[6][(u >> 2) & 63u] ^ sp.t[1][(t >> 26) & 63u] ^ sp.t[3][(t >> 18) & 63u] ^
           sp.t[5][(t >> 10) & 63u] ^ sp.t[7][(t >> 2) & 63u];
}

// The sixteen rounds on the halves of a block already through IP; the result
// before the final permutation.
inline uint64_t rounds(const FastSchedule &s, uint64_t x) noexcept {
    uint32_t l = static_cast<uint32_t>(x >> 32), r = static_cast<uint32_t>(x);
    for (uint32_t i = 0; i < 16; i += 2) {
        l ^= round_function(r, s.even[i], s.odd[i]);
        r ^= round_function(l, s.even[i + 1], s.odd[i + 1]);
    }
    return (static_cast<uint64_t>(r) << 32) | l;
}

constexpr FastSchedule schedule_of(uint64_t key) noexcept {
    FastSchedule schedule{};
    const uint64_t cd = apply(pc1_tables, key);
    uint32_t c = static_cast<uint32_t>(cd >> 28) & 0xFFFFFFFu,
             d = static_cast<uint32_t>(cd) & 0xFFFFFFFu;
    for (uint32_t round = 0; round < 16; ++round) {
        const uint32_t n = rotations[round];
        c = ((c << n) | (c >> (28 - n))) & 0xFFFFFFFu;
        d = ((d << n) | (d >> (28 - n))) & 0xFFFFFFFu;
        const uint64_t k = apply(pc2_tables, (static_cast<uint64_t>(c) << 28) | d);
        schedule.even[round] = static_cast<uint32_t>(k >> 32);
        schedule.odd[round] = static_cast<uint32_t>(k);
    }
    return schedule;
}

// The schedule of the verifier's default first key, built at compile time.
constexpr FastSchedule default_schedule = schedule_of(default_first_key);

} // namespace

void fast_schedule(uint64_t key, FastSchedule &schedule) noexcept {
    schedule = key == default_first_key ? default_schedule : schedule_of(key);
}

void schedule_words(const FastSchedule &schedule, uint32_t *words) noexcept {
    for (uint32_t round = 0; round < 16; ++round) {
        uint64_t k = 0;
        for (uint32_t g = 0; g < 8; ++g) {
            const uint32_t word = g % 2 ? schedule.odd[round] : schedule.even[round];
            k = k << 6 | ((word >> (26 - 8 * (g / 2))) & 63u);
        }
        words[2 * round] = static_cast<uint32_t>(k >> 16);
        words[2 * round + 1] = static_cast<uint32_t>(k & 0xFFFFu) << 16;
    }
}

uint64_t fast_encrypt(const FastSchedule &schedule, uint64_t block) noexcept {
    return final(rounds(schedule, initial(block)));
}

// The chain stays in the permuted domain: IP of (FP(x) ^ d) is x ^ IP(d), as
// both are permutations of bits, so only the data goes through IP and the
// final permutation is applied once.
uint64_t fast_mac(const FastSchedule &schedule, const uint64_t *blocks, uint32_t count) noexcept {
    if (count == 0) return 0;
    uint64_t state = 0;
    for (uint32_t i = 0; i < count; ++i) state = rounds(schedule, state ^ initial(blocks[i]));
    return final(state);
}

} // namespace vel::util::des
