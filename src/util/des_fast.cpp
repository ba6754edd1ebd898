// DES on 64-bit blocks: the permutations as byte-indexed tables, the S-boxes
// merged with P, all computed at compile time from the standard's tables.
#include "util/des_fast.hpp"

#include "util/des_tables.hpp"

namespace vel::util::des {
namespace {

// A permutation of `in_bits` input positions to `out_bits` outputs as one
// table per input byte: the output bits that each byte value sets.
template <uint32_t Bytes> struct ByteTables { uint64_t t[Bytes][256]; };

template <uint32_t Bytes>
constexpr ByteTables<Bytes> byte_tables(const uint8_t *table, uint32_t out_bits) {
    ByteTables<Bytes> r{};
    // Where each input position goes (0: nowhere).
    uint32_t target[8 * Bytes + 1] = {};
    for (uint32_t k = 1; k <= out_bits; ++k) target[table[k - 1]] = k;
    for (uint32_t j = 0; j < Bytes; ++j) {
        for (uint32_t b = 0; b < 256; ++b) {
            uint64_t v = 0;
            for (uint32_t t = 0; t < 8; ++t) {
                const uint32_t k = target[8 * j + t + 1];
                if (k && (b & (0x80u >> t))) v |= uint64_t{1} << (out_bits - k);
            }
            r.t[j][b] = v;
        }
    }
    return r;
}

constexpr auto ip_tables = byte_tables<8>(initial_permutation, 64);
constexpr auto fp_tables = byte_tables<8>(final_permutation, 64);
constexpr auto pc1_tables = byte_tables<8>(choice_1, 56);
constexpr auto pc2_tables = byte_tables<7>(choice_2, 48);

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
inline uint64_t apply(const ByteTables<Bytes> &tables, uint64_t x) noexcept {
    uint64_t v = 0;
    for (uint32_t j = 0; j < Bytes; ++j) v |= tables.t[j][(x >> (8 * (Bytes - 1 - j))) & 0xFF];
    return v;
}

inline uint32_t rotl(uint32_t x, uint32_t n) noexcept {
    return n == 0 ? x : (x << n) | (x >> (32 - n));
}

// The 6-bit group i of E(r): bits 4i to 4i + 5 of r, bit 0 standing for bit 32.
inline uint32_t expanded_group(uint32_t r, uint32_t i) noexcept {
    return (rotl(r, (4 * i + 31) % 32) >> 26) & 63u;
}

inline uint32_t round_function(uint32_t r, const uint8_t *k) noexcept {
    return sp.t[0][expanded_group(r, 0) ^ k[0]] ^ sp.t[1][expanded_group(r, 1) ^ k[1]] ^
           sp.t[2][expanded_group(r, 2) ^ k[2]] ^ sp.t[3][expanded_group(r, 3) ^ k[3]] ^
           sp.t[4][expanded_group(r, 4) ^ k[4]] ^ sp.t[5][expanded_group(r, 5) ^ k[5]] ^
           sp.t[6][expanded_group(r, 6) ^ k[6]] ^ sp.t[7][expanded_group(r, 7) ^ k[7]];
}

} // namespace

void fast_schedule(uint64_t key, FastSchedule &schedule) noexcept {
    const uint64_t cd = apply(pc1_tables, key);
    uint32_t c = static_cast<uint32_t>(cd >> 28) & 0xFFFFFFFu,
             d = static_cast<uint32_t>(cd) & 0xFFFFFFFu;
    for (uint32_t round = 0; round < 16; ++round) {
        const uint32_t n = rotations[round];
        c = ((c << n) | (c >> (28 - n))) & 0xFFFFFFFu;
        d = ((d << n) | (d >> (28 - n))) & 0xFFFFFFFu;
        const uint64_t k = apply(pc2_tables, (static_cast<uint64_t>(c) << 28) | d);
        for (uint32_t i = 0; i < 8; ++i)
            schedule.groups[round][i] = static_cast<uint8_t>((k >> (42 - 6 * i)) & 63u);
        schedule.words[2 * round] = static_cast<uint32_t>(k >> 16);
        schedule.words[2 * round + 1] = static_cast<uint32_t>(k & 0xFFFFu) << 16;
    }
}

uint64_t fast_encrypt(const FastSchedule &schedule, uint64_t block) noexcept {
    const uint64_t x = apply(ip_tables, block);
    uint32_t l = static_cast<uint32_t>(x >> 32), r = static_cast<uint32_t>(x);
    for (uint32_t i = 0; i < 16; i += 2) {
        l ^= round_function(r, schedule.groups[i]);
        r ^= round_function(l, schedule.groups[i + 1]);
    }
    return apply(fp_tables, (static_cast<uint64_t>(r) << 32) | l);
}

uint64_t fast_mac(const FastSchedule &schedule, const uint64_t *blocks, uint32_t count) noexcept {
    uint64_t state = 0;
    for (uint32_t i = 0; i < count; ++i) state = fast_encrypt(schedule, state ^ blocks[i]);
    return state;
}

} // namespace vel::util::des
