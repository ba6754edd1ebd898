// The block cipher as the verifier runs it: 64-bit blocks and precomputed
// tables, giving exactly the results of the bit-array building blocks.
#pragma once

#include <cstdint>

namespace vel::util::des {

// A key schedule in encryption order: each subkey as two words that line up
// with the expanded right half (groups 0, 2, 4, 6 and groups 1, 3, 5, 7, each
// at bits 26, 18, 10 and 2).
struct FastSchedule {
    uint32_t even[16];
    uint32_t odd[16];
};

// The verifier's default first key as a block; its schedule is precomputed.
constexpr uint64_t default_first_key = 0x0123456789ABCDEFull;

void fast_schedule(uint64_t key, FastSchedule &schedule) noexcept;
// The schedule as the 32 words of lmfegks.
void schedule_words(const FastSchedule &schedule, uint32_t *words) noexcept;
uint64_t fast_encrypt(const FastSchedule &schedule, uint64_t block) noexcept;
// The CBC authentication code of whole blocks from a zero initial block.
uint64_t fast_mac(const FastSchedule &schedule, const uint64_t *blocks, uint32_t count) noexcept;

} // namespace vel::util::des
