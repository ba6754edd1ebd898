// Multiplication (lnmmul): schoolbook product into 23 word positions.
#include <algorithm>

#include "number/internal.hpp"

namespace vel::num {
namespace {

constexpr int positions = 23;

uint32_t mul_dec(const Dec &A, const Dec &B, uint8_t *bytes) noexcept {
    const bool positive = A.neg == B.neg;
    // 2. Zero wins over infinity.
    if (A.zero() || B.zero()) return encode_zero(bytes);
    if (A.inf || B.inf) return encode_inf(!positive, bytes);
    // 3. The exponent of position 0.
    int E = A.e + B.e + 1;
    if (E < min_exp) return encode_zero(bytes);
    if (E > max_exp) return encode_inf(!positive, bytes);
    // 4. Products at position i + j + 1, none at 23 or beyond; carries afterwards.
    // Each position is summed on its own (a dot product of a with b reversed),
    // which is the same sum of the same products.
    int32_t w[1 + positions]; // w[0] is the spare word; position k is w[1 + k]
    int32_t *pos = w + 1;
    const int na = std::min(A.n, positions - 1), nb = std::min(B.n, positions - 1);
    // a padded with zeros to 24 digits; R[t] = b[23 - t] (zero outside b), so
    // that position k = sum over i < 24 of a[i] * R[24 - k + i], fixed-length.
    alignas(16) int16_t a16[24] = {};
    alignas(16) int16_t R[48] = {};
    for (int i = 0; i < na; ++i) a16[i] = A.d[i];
    for (int j = 0; j < nb; ++j) R[23 - j] = B.d[j];
    w[0] = 0;
    pos[0] = 0;
    for (int k = 1; k < positions; ++k) {
        const int16_t *r = R + 24 - k;
        int32_t acc = 0;
        for (int i = 0; i < 24; ++i) acc += static_cast<int32_t>(a16[i]) * r[i];
        pos[k] = acc;
    }
    for (int k = positions - 1; k > 0; --k) {
        pos[k - 1] += pos[k] / 100;
        pos[k] %= 100;
    }
    // 5. An empty position 0 lowers the exponent.
    const int32_t *first = pos;
    if (pos[0] == 0) {
        --E;
        if (E < min_exp) return encode_zero(bytes);
        ++first;
    }
    // 6. Packing.
    return pack_words(bytes, positive, E, first, pos + positions);
}

} // namespace

void mul(const Num &a, const Num &b, Num &r) noexcept {
    Dec A, B;
    decode(a.b, a.n, A);
    decode(b.b, b.n, B);
    r.n = mul_dec(A, B, r.b);
}

} // namespace vel::num

using namespace vel::num;

extern "C" void lnmmul(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen,
                       uint8_t *out, uint32_t *outlen) noexcept {
    Dec A, B;
    {
        Operand oa(a, alen), ob(b, blen);
        decode(oa, A);
        decode(ob, B);
    }
    uint8_t bytes[LNM_MAX_LENGTH];
    uint32_t n = mul_dec(A, B, bytes);
    put(out, outlen, bytes, n);
}
