// The block cipher as the verifier runs it: 64-bit blocks and precomputed
// tables, giving exactly the results of the bit-array building blocks.
#pragma once

#include <cstdint>

namespace vel::util::des {

// A key schedule in encryption order: each subkey as its eight 6-bit groups,
// and as the two words of the exported schedule.
struct FastSchedule {
    uint8_t groups[16][8];
    uint32_t words[32];
};

void fast_schedule(uint64_t key, FastSchedule &schedule) noexcept;
uint64_t fast_encrypt(const FastSchedule &schedule, uint64_t block) noexcept;
// The CBC authentication code of whole blocks from a zero initial block.
uint64_t fast_mac(const FastSchedule &schedule, const uint64_t *blocks, uint32_t count) noexcept;

} // namespace vel::util::des
