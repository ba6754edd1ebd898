// Division (lnmdiv): long division by an approximate three-digit divisor.
#include <algorithm>

#include "number/internal.hpp"

namespace vel::num {
namespace {

constexpr int dividend_words = 24;

uint32_t div_dec(const Dec &A, const Dec &B, uint8_t *bytes) noexcept {
    const bool positive = A.neg == B.neg;
    // 1. The exponents of the digit-word form: zero -65, an infinity 62.
    const int E = A.e - B.e;
    // 2. Special cases, in this order.
    if (E > max_exp || E < min_exp || A.zero() || B.zero() || A.inf || B.inf) {
        if (E <= max_exp && !A.inf && !B.zero()) return encode_zero(bytes);
        return encode_inf(!positive, bytes);
    }
    // 3. The dividend in 24 words.
    int64_t X[dividend_words] = {};
    for (int i = 0; i < std::min(A.n, dividend_words); ++i) X[i] = A.d[i];
    // 4. The approximate divisor from the first three digits.
    const int nb = std::min(B.n, dividend_words);
    auto Y = [&](int i) -> int64_t { return i < nb ? B.d[i] : 0; };
    const int64_t D = Y(0) * 10000 + Y(1) * 100 + Y(2);
    const int m = std::max(0, nb - 3);
    // 5. Long division with the corrections of the divisor's further digits.
    int64_t q[dividend_words - 2];
    int nq = 0;
    int64_t r = X[0] * 100 + X[1];
    for (int k = 2; k < dividend_words; ++k) {
        r = r * 100 + X[k];
        const int64_t qq = r / D;
        q[k - 2] = qq;
        nq = k - 1;
        r -= qq * D;
        if (qq != 0) {
            // Corrections that would fall beyond X23 are never read: dropped.
            const int jmax = std::min(m, dividend_words - 1 - k);
            for (int j = 0; j < jmax; ++j) X[k + 1 + j] -= qq * B.d[3 + j];
        }
        // 6. Early end.
        if (r == 0) {
            bool rest_zero = true;
            for (int i = k + 1; i < dividend_words && rest_zero; ++i) rest_zero = X[i] == 0;
            if (rest_zero) break;
        }
    }
    // 7. Normalisation from the last word to the second.
    for (int i = nq - 1; i >= 1; --i) {
        if (q[i] > 99) {
            int64_t c = q[i] / 100;
            q[i] -= c * 100;
            q[i - 1] += c;
        } else if (q[i] < 0) {
            int64_t c = (-q[i] + 99) / 100;
            q[i] += c * 100;
            q[i - 1] -= c;
        }
    }
    // 8. Packing (a first word of 100 carries into the spare word there).
    int32_t w[dividend_words - 2];
    for (int i = 0; i < nq; ++i) w[i] = static_cast<int32_t>(q[i]);
    return pack_words(bytes, positive, E, w, w + nq);
}

} // namespace

void div(const Num &a, const Num &b, Num &r) noexcept {
    Dec A, B;
    decode(a.b, a.n, A);
    decode(b.b, b.n, B);
    r.n = div_dec(A, B, r.b);
}

} // namespace vel::num

using namespace vel::num;

extern "C" void lnmdiv(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen,
                       uint8_t *out, uint32_t *outlen) noexcept {
    Dec A, B;
    {
        Operand oa(a, alen), ob(b, blen);
        decode(oa, A);
        decode(ob, B);
    }
    uint8_t bytes[LNM_MAX_LENGTH];
    uint32_t n = div_dec(A, B, bytes);
    put(out, outlen, bytes, n);
}
