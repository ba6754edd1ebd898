// The password verifier beside the same construction built on OpenSSL's DES:
// the same names and passwords, normalised to the same bytes, two key
// schedules and two CBC authentication codes each. Prints the time per
// verifier and the ratio (peer time / our time: above 1 means we are faster).
// The library reads the first key's setting on every call and keeps the
// schedule of the default key ready-made; the peer is timed both building
// that schedule each time and with it prepared beforehand.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "velmnt23/cipher.h"

namespace {

constexpr int pair_count = 20000;

struct Credentials {
    std::vector<std::string> names, passwords;
};

Credentials make_credentials() {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> length(4, 12), pick(0, 61);
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    Credentials c;
    for (int i = 0; i < pair_count; ++i) {
        std::string n, p;
        for (int k = length(rng); k > 0; --k) n += alphabet[pick(rng)];
        for (int k = length(rng); k > 0; --k) p += alphabet[pick(rng)];
        c.names.push_back(n);
        c.passwords.push_back(p);
    }
    return c;
}

// The schedule of the first key, for the peer that prepares it once.
DES_key_schedule first_schedule;

// The peer: ASCII upper-cased into 16-bit units high byte first (the same
// bytes as the library's universal-code form), zero-padded to whole blocks.
// With prepared, the first key's schedule is the one set up before timing.
template <bool prepared>
uint32_t peer_verifier(const std::string &name, const std::string &password, char out[17]) {
    unsigned char buffer[128] = {0};
    size_t n = 0;
    for (const std::string *t : {&name, &password})
        for (unsigned char ch : *t) {
            buffer[n++] = 0;
            buffer[n++] = static_cast<unsigned char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        }
    const long length = static_cast<long>((n + 7) & ~size_t{7});
    DES_cblock first = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    DES_cblock zero = {0}, r1, r2;
    DES_key_schedule ks;
    if (prepared)
        ks = first_schedule;
    else
        DES_set_key_unchecked(&first, &ks);
    DES_cbc_cksum(buffer, &r1, length, &ks, &zero);
    DES_set_key_unchecked(&r1, &ks);
    DES_cbc_cksum(buffer, &r2, length, &ks, &zero);
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 8; ++i) {
        out[2 * i] = digits[r2[i] >> 4];
        out[2 * i + 1] = digits[r2[i] & 15];
    }
    out[16] = 0;
    return 16;
}

uint32_t our_verifier(const std::string &name, const std::string &password, char out[17]) {
    return lmfepw(out, 17, password.data(), static_cast<uint32_t>(password.size()), name.data(),
                  static_cast<uint32_t>(name.size()), nullptr, 1);
}

double time_per_verifier(const Credentials &c,
                         uint32_t (*make)(const std::string &, const std::string &, char *)) {
    double best = 1e30;
    unsigned sink = 0;
    for (int r = 0; r < 7; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < pair_count; ++i) {
            char out[17];
            sink += make(c.names[i], c.passwords[i], out);
            sink += static_cast<unsigned char>(out[3]);
        }
        const auto t1 = std::chrono::steady_clock::now();
        best =
            std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / pair_count);
    }
    if (sink == 42) std::puts("");
    return best;
}

} // namespace

int main() {
    DES_cblock first = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    DES_set_key_unchecked(&first, &first_schedule);
    const Credentials c = make_credentials();
    for (int i = 0; i < pair_count; ++i) {
        char a[17], b[17];
        our_verifier(c.names[i], c.passwords[i], a);
        peer_verifier<false>(c.names[i], c.passwords[i], b);
        if (std::strcmp(a, b) != 0) {
            std::fprintf(stderr, "bench_cipher: verifiers differ for %s %s: %s %s\n",
                         c.names[i].c_str(), c.passwords[i].c_str(), a, b);
            return 1;
        }
    }
    const double ours = time_per_verifier(c, our_verifier);
    const double peer = time_per_verifier(c, peer_verifier<false>);
    const double prepared = time_per_verifier(c, peer_verifier<true>);
    std::printf("password verifiers of %d names and passwords (ns per verifier, best of 7)\n",
                pair_count);
    std::printf("  ours lmfepw                     %8.1f\n", ours);
    std::printf("  OpenSSL DES, same construction  %8.1f   ratio %.2f\n", peer, peer / ours);
    std::printf("  OpenSSL, first schedule prepared%8.1f   ratio %.2f\n", prepared,
                prepared / ours);
    velbench::report_ratio("password verifier", "OpenSSL DES, same construction", peer, ours);
    velbench::report_ratio("password verifier", "OpenSSL DES, first key schedule prepared",
                           prepared, ours);
    return 0;
}
