// Division (lnmdiv): long division by an approximate three-digit divisor.
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "number/internal.hpp"
#include "number/wide.hpp"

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

#if defined(__SSE2__)
// The long division of step 5 for a divisor with 1 to 17 further digits,
// with the corrections made when a dividend word is taken in rather than
// when a quotient word is formed: word k is then X(k) less the sum of
// q(k-1-j) Y(3+j) over j, which is the same integer. The part of that sum
// from the quotient word just formed is folded into the running remainder
// (r(k) = 100 r(k-1) - q(k-1) (100 D + Y3) + X(k) - older(k)), and the
// older part, a dot product of the quotient words so far with the further
// digits, is formed beside it with 16-bit multiply-adds. Nothing is lost by
// running all 22 steps: after an early end every further quotient word
// would be zero. Returns false, to leave the division to the word-wise
// steps, when a quotient word leaves the 16-bit range or a remainder the
// 32-bit one.
bool long_division_lanes(const int32_t *X, int64_t D, const int32_t *Yc, int m,
                         int64_t *q) noexcept {
    // Lane i of the history: the quotient word formed i + 1 steps before the
    // previous one; Yv lane i: the further digit Y(4 + i).
    alignas(16) int16_t yv[16] = {};
    for (int j = 1; j < m && j <= 16; ++j) yv[j - 1] = static_cast<int16_t>(Yc[j]);
    const __m128i Y0 = _mm_load_si128(reinterpret_cast<const __m128i *>(yv));
    const __m128i Y1 = _mm_load_si128(reinterpret_cast<const __m128i *>(yv + 8));
    __m128i H0 = _mm_setzero_si128(), H1 = _mm_setzero_si128();
    // l = ceil(log2 D) (D is at least 10^4); M = ceil(2^k / D) from a double
    // estimate (off by at most one, M being below 2^33), made exact by
    // integer checks.
    const int l = 64 - __builtin_clzll(static_cast<uint64_t>(D - 1));
    const int k = 31 + l;
    const uint64_t two_k = uint64_t{1} << k, UD = static_cast<uint64_t>(D);
    uint64_t Mu = static_cast<uint64_t>(static_cast<double>(two_k) / static_cast<double>(D));
    while (Mu * UD < two_k) ++Mu;
    while ((Mu - 1) * UD >= two_k) --Mu;
    const int64_t M = static_cast<int64_t>(Mu);
    const int64_t round_neg = (int64_t{1} << k) - 1;
    const int64_t fold = 100 * D + Yc[0];
    int64_t r = int64_t{X[0]} * 10000 + int64_t{X[1]} * 100 + X[2];
    int64_t prev_q = 0;
    for (int step = 2;; ++step) {
        if (r >= (int64_t{1} << 31) || r <= -(int64_t{1} << 31)) return false;
        const int64_t qq = (r * M + ((r >> 63) & round_neg)) >> k;
        if (qq > 32767 || qq < -32767) return false;
        q[step - 2] = qq;
        if (step == dividend_words - 1) return true;
        // The history for the step after next, and its older part.
        H1 = _mm_or_si128(_mm_slli_si128(H1, 2), _mm_srli_si128(H0, 14));
        H0 = _mm_insert_epi16(_mm_slli_si128(H0, 2), static_cast<int>(prev_q), 0);
        prev_q = qq;
        __m128i s = _mm_add_epi32(_mm_madd_epi16(H0, Y0), _mm_madd_epi16(H1, Y1));
        s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
        s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
        const int64_t next_older = _mm_cvtsi128_si32(s);
        r = 100 * r - qq * fold + X[step + 1] - next_older;
    }
}
#endif

// The long division of step 5, word by word; X receives the corrections.
// Returns the number of quotient words formed.
int long_division_words(int32_t *X, int64_t D, const int32_t *Yc, int m, int64_t *q) noexcept {
    int nq = 0;
    // |r| stays below 100 D + |Xk| < 2^31: 32-bit words suffice.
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
    return nq;
}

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
    // (Filled by fixed-length loops: no corrections are made beyond X23.)
    // (Fixed-length loops: the digits beyond n are zero up to the 24th, see
    // div_bytes, and no correction is made beyond X23.)
    int32_t X[dividend_words];
    for (int i = 0; i < dividend_words; ++i) X[i] = A.d[i];
    // 4. The approximate divisor from the first three digits.
    const int nb = std::min(B.n, dividend_words);
    const int64_t D = int64_t{B.d[0]} * 10000 + B.d[1] * 100 + B.d[2];
    const int m = std::max(0, nb - 3);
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
#if defined(VEL_NUM_WIDE)
        // Every word a digit: packed from the 192-bit form.
        const wide::Wide digits{
            wide::u64{0} | (wide::u64(w[2]) << 56) | (wide::u64(w[3]) << 48) |
                (wide::u64(w[4]) << 40) | (wide::u64(w[5]) << 32) | (wide::u64(w[6]) << 24) |
                (wide::u64(w[7]) << 16) | (wide::u64(w[8]) << 8) | wide::u64(w[9]),
            (wide::u64(w[10]) << 56) | (wide::u64(w[11]) << 48) | (wide::u64(w[12]) << 40) |
                (wide::u64(w[13]) << 32) | (wide::u64(w[14]) << 24) | (wide::u64(w[15]) << 16) |
                (wide::u64(w[16]) << 8) | wide::u64(w[17]),
            (wide::u64(w[18]) << 56) | (wide::u64(w[19]) << 48) | (wide::u64(w[20]) << 40) |
                (wide::u64(w[21]) << 32) | (wide::u64(w[22]) << 24) | (wide::u64(w[23]) << 16)};
        return wide::pack_wide(positive, E, digits, bytes);
#else
        return pack_words(bytes, positive, E, w + 2, w + dividend_words);
#endif
    }
    // The divisor's further digits Y3, Y4, ..., zero beyond them.
    int32_t Yc[dividend_words];
    for (int j = 0; j < dividend_words - 3; ++j) Yc[j] = B.d[3 + j];
    Yc[21] = Yc[22] = Yc[23] = 0;
    // 5. Long division with the corrections of the divisor's further digits.
    int64_t q[dividend_words - 2];
    int nq = 0;
#if defined(__SSE2__)
    if (m <= 17 && long_division_lanes(X, D, Yc, m, q)) nq = dividend_words - 2;
#endif
    if (nq == 0) nq = long_division_words(X, D, Yc, m, q);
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
#if defined(VEL_NUM_WIDE)
    // All 22 words formed and every one a digit: packed from the 192-bit form.
    if (nq == dividend_words - 2 && q[0] >= 0 && q[0] <= 99) {
        using wide::u64;
        auto word = [&q](int i) {
            return static_cast<u64>(q[i]) << 56 | static_cast<u64>(q[i + 1]) << 48 |
                   static_cast<u64>(q[i + 2]) << 40 | static_cast<u64>(q[i + 3]) << 32 |
                   static_cast<u64>(q[i + 4]) << 24 | static_cast<u64>(q[i + 5]) << 16 |
                   static_cast<u64>(q[i + 6]) << 8 | static_cast<u64>(q[i + 7]);
        };
        const u64 last = static_cast<u64>(q[16]) << 56 | static_cast<u64>(q[17]) << 48 |
                         static_cast<u64>(q[18]) << 40 | static_cast<u64>(q[19]) << 32 |
                         static_cast<u64>(q[20]) << 24 | static_cast<u64>(q[21]) << 16;
        return wide::pack_wide(positive, E, wide::Wide{word(0), word(8), last}, bytes);
    }
#endif
    int32_t w[dividend_words - 2];
    for (int i = 0; i < nq; ++i) w[i] = static_cast<int32_t>(q[i]);
    return pack_words(bytes, positive, E, w, w + nq);
}

// Writes a / b to bytes (which may be an operand's own area); returns the length.
inline uint32_t div_bytes(const uint8_t *a, uint32_t an, const uint8_t *b, uint32_t bn,
                          uint8_t *bytes) noexcept {
    Dec A, B;
#if defined(VEL_NUM_WIDE)
    wide::Raw RA, RB;
    if (wide::raw_operand(a, an, RA) && wide::raw_operand(b, bn, RB)) {
        wide::to_dec(RA, A);
        wide::to_dec(RB, B);
        return div_dec(A, B, bytes);
    }
#endif
    return general::div(a, an, b, bn, bytes);
}

#if defined(VEL_NUM_WIDE)
// a / n for a canonical a and 0 < n < 10^6, straight from a's bytes. The
// divisor's digits are those of n, at most three, so the long division makes
// no corrections and its quotient words are the base-100 digits of
// floor(X / D), X the 24-word dividend and D = n 100^(3 - digits of n): here
// formed as six quotient blocks of 10^8, block j from the dividend's block j
// and the remainder of the blocks before it. Those remainders come each on
// its own, from the sum of the blocks times 10^(8k) mod D (below 2^50),
// rather than one from the other, so that the six steps do not wait for one
// another. With M = ceil(2^70 / D), M D - 2^70 < D < 2^20 gives
// floor(t M / 2^70) = floor(t / D) for every t below 2^50 (Granlund and
// Montgomery).
inline uint32_t div_small_core(bool neg, int ea, const wide::Wide &a, const ShortDivisor &s,
                               uint8_t *bytes) noexcept {
    using namespace wide;
    const bool positive = !neg;
    const int E = ea - s.e;
    if (E < min_exp) return encode_zero(bytes);
    if (E > max_exp) return encode_inf(!positive, bytes);
    uint64_t B[5];
    blocks_of(a, B);
    auto quotient = [&s](uint64_t t) {
        return static_cast<uint64_t>((static_cast<unsigned __int128>(t) * s.M) >> 64) >> 6;
    };
    auto remainder = [&s, &quotient](uint64_t t) { return t - quotient(t) * s.D; };
    const uint64_t *P = s.P;
    const uint64_t r1 = remainder(B[0]);
    const uint64_t r2 = remainder(B[0] * P[1] + B[1]);
    const uint64_t r3 = remainder(B[0] * P[2] + B[1] * P[1] + B[2]);
    const uint64_t r4 = remainder(B[0] * P[3] + B[1] * P[2] + B[2] * P[1] + B[3]);
    const uint64_t r5 = remainder(B[0] * P[4] + B[1] * P[3] + B[2] * P[2] + B[3] * P[1] + B[4]);
    const uint64_t e8 = 100000000u;
    u64 g[6];
    g[0] = four_digits(static_cast<uint32_t>(quotient(B[0])));
    g[1] = four_digits(static_cast<uint32_t>(quotient(r1 * e8 + B[1])));
    g[2] = four_digits(static_cast<uint32_t>(quotient(r2 * e8 + B[2])));
    g[3] = four_digits(static_cast<uint32_t>(quotient(r3 * e8 + B[3])));
    g[4] = four_digits(static_cast<uint32_t>(quotient(r4 * e8 + B[4])));
    g[5] = four_digits(static_cast<uint32_t>(quotient(r5 * e8)));
    // Quotient words 0 and 1 are zero (D is at least 100^2); words 2 to 23
    // go to positions 0 to 21.
    const u64 h = g[0] << 32 | g[1], m = g[2] << 32 | g[3], l = g[4] << 32 | g[5];
    return pack_wide<true>(positive, E, Wide{h << 16 | m >> 48, m << 16 | l >> 48, l << 16}, bytes);
}

uint32_t div_small_wide(const wide::Raw &A, const ShortDivisor &s, uint8_t *bytes) noexcept {
    if (A.nd == 0) return encode_zero(bytes);
    return div_small_core(A.neg, A.e, wide::operand_values(A), s, bytes);
}
#endif

} // namespace

uint32_t general::div(const uint8_t *a, uint32_t an, const uint8_t *b, uint32_t bn,
                      uint8_t *bytes) noexcept {
    Dec A, B;
    decode(a, an, A);
    decode(b, bn, B);
    // Digits beyond n read as zero up to the 24th.
    if (A.n < dividend_words) std::memset(A.d + A.n, 0, static_cast<size_t>(dividend_words - A.n));
    if (B.n < dividend_words) std::memset(B.d + B.n, 0, static_cast<size_t>(dividend_words - B.n));
    return div_dec(A, B, bytes);
}

void div(const Num &a, const Num &b, Num &r) noexcept {
    r.n = div_bytes(a.b, a.n, b.b, b.n, r.b);
}

void div_small(const Num &a, const ShortDivisor &s, Num &r) noexcept {
#if defined(VEL_NUM_WIDE)
    wide::Raw A;
    if (s.M && wide::raw_operand(a.b, a.n, A)) {
        r.n = div_small_wide(A, s, r.b);
        return;
    }
#endif
    div(a, make_int(static_cast<int32_t>(s.n)), r);
}

#if defined(VEL_NUM_WIDE)
uint32_t wide::div_small_values(bool neg, int e, u64 h, u64 m, u64 l, const ShortDivisor &s,
                                uint8_t *bytes) noexcept {
    return div_small_core(neg, e, Wide{h, m, l}, s, bytes);
}
#endif

void div_small(const Num &a, uint32_t n, Num &r) noexcept {
    div_small(a, ShortDivisor(n), r);
}

} // namespace vel::num

using namespace vel::num;

extern "C" void lnmdiv(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen, uint8_t *out,
                       uint32_t *outlen) noexcept {
    Operand oa(a, alen), ob(b, blen);
    set_result_length(out, outlen, div_bytes(oa.p, oa.n, ob.p, ob.n, result_bytes(out, outlen)));
}
