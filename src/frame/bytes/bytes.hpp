// Helpers shared by the byte, string and table utilities: case folding by the C
// library's classification and byte mapping that tolerates overlapping areas.
#pragma once

#include <cctype>
#include <cstdint>

namespace vel::bytes {

// A byte the C library classifies as upper case gains 32 (the folding of the
// caseless comparisons and of lstrlo).
inline int fold_lower(unsigned char c) noexcept {
    return std::isupper(c) ? c + 32 : c;
}

// A byte classified as lower case loses 32 (lstrup, the capitals of lstrcp).
inline int fold_upper(unsigned char c) noexcept {
    return std::islower(c) ? c - 32 : c;
}

// Writes out[i] = map(in[i]) for n bytes. When out lies inside the input past
// its start, a forward pass would read bytes it has already rewritten, so that
// case runs backwards.
template <class Map>
inline void map_bytes(uint8_t *out, const uint8_t *in, uint32_t n, Map map) noexcept {
    const auto o = reinterpret_cast<uintptr_t>(out);
    const auto i = reinterpret_cast<uintptr_t>(in);
    if (o > i && o - i < n) {
        for (uint32_t k = n; k-- > 0;) out[k] = map(in[k]);
    } else {
        for (uint32_t k = 0; k < n; ++k) out[k] = map(in[k]);
    }
}

} // namespace vel::bytes
