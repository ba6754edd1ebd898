// The ASCII/EBCDIC tables, for tests and other subsystems.
#pragma once

#include <array>
#include <cstdint>

namespace vel::bytes {

// The fixed table, indexed by ASCII byte.
const std::array<uint8_t, 256> &ascii_to_ebcdic_table() noexcept;
// Its inverse, derived at compile time, indexed by EBCDIC byte.
const std::array<uint8_t, 256> &ebcdic_to_ascii_table() noexcept;

} // namespace vel::bytes
