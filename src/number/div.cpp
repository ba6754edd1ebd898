// Division (lnmdiv): long division by an approximate three-digit divisor.
#include <algorithm>

#include "number/internal.hpp"

namespace vel::num {
namespace {

constexpr int dividend_words = 24;

// r / D truncated toward zero for |r| < 2^31 and 0 < D < 2^20, by a
// multiplication with a rounded-up reciprocal: with k = 31 + ceil(log2 D) and
// M = ceil(2^k / D), floor(n M / 2^k) = floor(n / D) for every n < 2^31
// (Granlund and Montgomery), and n M stays below 2^64.
struct Reciprocal {
    uint64_t M;
    int k;
    explicit Reciprocal(uint32_t D) noexcept {
        int l = 0;
        while ((1u << l) < D) ++l;
        k = 31 + l;
        M = ((uint64_t{1} << k) + D - 1) / D;
    }
    int32_t quotient(int32_t r) const noexcept {
        const uint32_t n = r < 0 ? 0u - static_cast<uint32_t>(r) : static_cast<uint32_t>(r);
        const int32_t q = static_cast<int32_t>((n * M) >> k);
        return r < 0 ? -q : q;
    }
};

uint32_t div_dec(const Dec &A, const Dec &B, uint8_t *bytes) noexcept {
    const bool positive = A.neg == B.neg;
    // 1. The exponents of the digit-word form: zero -65, an infinity 62.
    const int E = A.e - B.e;
    // 2. Special cases, in this order.
    if (E > max_exp || E < min_exp || A.zero() || B.zero() || A.inf || B.inf) {
        if (E <= max_exp && !A.inf && !B.zero()) return encode_zero(bytes);
        return encode_inf(!positive, bytes);
    }
    // 3. The dividend in 24 words (padded: corrections that would fall
    // beyond X23 land in the padding, where nothing reads them).
    int32_t X[dividend_words + dividend_words] = {};
    for (int i = 0; i < std::min(A.n, dividend_words); ++i) X[i] = A.d[i];
    // 4. The approximate divisor from the first three digits.
    const int nb = std::min(B.n, dividend_words);
    auto Y = [&](int i) -> int64_t { return i < nb ? B.d[i] : 0; };
    const int64_t D = Y(0) * 10000 + Y(1) * 100 + Y(2);
    const int m = std::max(0, nb - 3);
    // The divisor's further digits Y3, Y4, ..., zero beyond them.
    int32_t Yc[dividend_words] = {};
    for (int j = 0; j < m && j < dividend_words; ++j) Yc[j] = B.d[3 + j];
    if (m == 0) {
        // A divisor of at most three digits makes no corrections: every r
        // stays in [0, D), every quotient word in [0, 99], and the words are
        // the base-100 digits of the 24-word dividend divided by D (the early
        // end only leaves out zero words). Six words at a time: r * 10^12 +
        // the next six words stays below 2^63.
        const uint64_t D64 = static_cast<uint64_t>(D);
        uint64_t rest = 0;
        int32_t w[dividend_words];
        for (int c = 0; c < 4; ++c) {
            const int32_t *x = X + 6 * c;
            const uint64_t chunk =
                ((((static_cast<uint64_t>(x[0]) * 100 + x[1]) * 100 + x[2]) * 100 + x[3]) * 100 +
                 x[4]) *
                    100 +
                x[5];
            const uint64_t t = rest * 1000000000000ull + chunk;
            uint64_t q6 = t / D64;
            rest = t - q6 * D64;
            for (int j = 5; j >= 0; --j) {
                w[6 * c + j] = static_cast<int32_t>(q6 % 100);
                q6 /= 100;
            }
        }
        // Quotient word j is the coefficient of 100^(21 - j): dividend words 2 on.
        return pack_words(bytes, positive, E, w + 2, w + dividend_words);
    }
    // 5. Long division with the corrections of the divisor's further digits.
    int64_t q[dividend_words - 2];
    int nq = 0;
    // |r| stays below 100 D + |Xk| < 2^31: 32-bit words suffice, as in the Part.
    const int32_t D32 = static_cast<int32_t>(D);
    const Reciprocal recip(static_cast<uint32_t>(D));
    int32_t r = X[0] * 100 + X[1];
    for (int k = 2; k < dividend_words; ++k) {
        r = r * 100 + X[k];
        const int32_t qq = recip.quotient(r);
        q[k - 2] = qq;
        nq = k - 1;
        r -= qq * D32;
        // q times Y3, Y4, ... from X(k+1), X(k+2), ...; corrections that would
        // fall beyond X23 are never read and are not made.
        const int jmax = std::min(m, dividend_words - 1 - k);
        int32_t *t = X + k + 1;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC unroll 4
#endif
        for (int j = 0; j < jmax; ++j) t[j] -= qq * Yc[j];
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

extern "C" void lnmdiv(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen, uint8_t *out,
                       uint32_t *outlen) noexcept {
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
