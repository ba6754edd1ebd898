// What every benchmark shares: a timing that repeats until it is stable, and the one way
// a comparison is stated. A ratio is always the peer's time divided by ours, so above 1
// means we are faster; each is printed as a line "@ratio<TAB>R<TAB>WORK<TAB>PEER" that
// bench/run.sh gathers into its closing table.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace velbench {

// Seconds of one call of pass(): the fastest of many passes. Passes go on until at least
// min_passes ran for at least min_seconds in all, and the fastest pass of the later half
// is within 1% of the fastest overall (a minimum that no longer moves), or until
// max_passes.
template <class Pass>
double stable_seconds(Pass &&pass, int min_passes = 9, double min_seconds = 0.3,
                      int max_passes = 400) {
    std::vector<double> times;
    double total = 0;
    for (;;) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        const auto t1 = std::chrono::steady_clock::now();
        const double t = std::chrono::duration<double>(t1 - t0).count();
        times.push_back(t);
        total += t;
        const int n = static_cast<int>(times.size());
        if (n >= max_passes) break;
        if (n < min_passes || total < min_seconds) continue;
        const double best = *std::min_element(times.begin(), times.end());
        const double late = *std::min_element(times.begin() + n / 2, times.end());
        if (late <= best * 1.01) break;
    }
    return *std::min_element(times.begin(), times.end());
}

// Prints a ratio line for the closing table; threads says how many each side used.
inline void report_ratio(const std::string &work, const std::string &peer, double peer_seconds,
                         double our_seconds, const char *threads = "1 thread each") {
    std::printf("@ratio\t%.2f\t%s (%s)\t%s\n", peer_seconds / our_seconds, work.c_str(), threads,
                peer.c_str());
}

// Character pools for generated texts: the code points lo to hi, and pools joined.
inline std::vector<uint32_t> range(uint32_t lo, uint32_t hi) {
    std::vector<uint32_t> v;
    for (uint32_t c = lo; c <= hi; ++c) v.push_back(c);
    return v;
}

inline std::vector<uint32_t> join(std::initializer_list<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> v;
    for (const auto &p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Appends the UTF-8 form of a code point below U+10000.
inline void put_utf8(std::string &s, uint32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 63));
    } else {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 63));
        s += static_cast<char>(0x80 | (c & 63));
    }
}

} // namespace velbench
