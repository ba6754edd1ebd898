// The verifier's worker, with the choice of block cipher path for tests.
#pragma once

#include <cstdint>

#include "velmnt23/cipher.h"

namespace vel::util {

enum class CipherPath { fast, bit_arrays };

uint32_t make_verifier(char *out, uint32_t out_size, const char *trailing, uint32_t trailing_length,
                       const char *leading, uint32_t leading_length, const CharsetDesc *charset,
                       uint32_t mode, CipherPath path) noexcept;

} // namespace vel::util
