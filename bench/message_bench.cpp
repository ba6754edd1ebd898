// Message lookup beside the C library's catgets: the same 20,000 random
// messages compiled by velnls msgc and by gencat in a scratch directory, the
// same 1,000,000 random lookups, with no cache, a small cache and a preloaded
// cache; best of several runs, and the ratios catgets time / ours (above 1
// means we are faster). Usage: bench_messages VELNLS
#include <nl_types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "velmnt23/velmnt23.h"

namespace {

// Must stay at or below 65535, the number of distinct values the fill loop in main can draw, or
// that loop would not end.
constexpr size_t message_count = 20000;
constexpr size_t lookup_count = 1000000;
constexpr uint32_t small_cache = 16 * 1024;

// Calls f runs times and keeps the shortest time, since load on the machine can only lengthen a
// run. check ends up with the sum from the last call; the caller compares it across libraries, and
// using it also keeps the compiler from dropping the lookups.
double best_seconds(int runs, const std::function<size_t()> &f, size_t &check) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        check = f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

// Inside single quotes the shell treats nothing as special except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string &s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_messages VELNLS\n");
        return 2;
    }
    const char *base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/velmsgbenchXXXXXX";
    // mkdtemp writes the final name over the six X in place, so it needs a writable buffer with
    // its own terminating null; dir is read back from that buffer afterwards.
    std::vector<char> dir_name(tmpl.begin(), tmpl.end());
    dir_name.push_back('\0');
    if (!mkdtemp(dir_name.data())) return 1;
    const std::string dir = dir_name.data();

    // The messages: distinct numbers, printable texts of 10 to 100 characters.
    std::mt19937 rng(7);
    // The set drops repeated draws and hands the numbers out in ascending order, which is the
    // order POSIX asks of a message source.
    std::set<uint32_t> numbers;
    while (numbers.size() < message_count) numbers.insert(1 + rng() % 65535);
    std::ofstream ours(dir + "/BENCHUS.msg"), peer(dir + "/bench.msg");
    ours << "charset US7ASCII\n";
    peer << "$set 1\n";
    for (uint32_t n : numbers) {
        std::string text;
        size_t len = 10 + rng() % 91;
        for (size_t i = 0; i < len; ++i) text += static_cast<char>('a' + rng() % 26);
        // The texts are only letters a to z, so neither source format needs escaping and both
        // files carry the same bytes.
        ours << n << "\t0\t" << text << "\n";
        peer << n << " " << text << "\n";
    }
    // Both files must be flushed and closed before the two external compilers read them.
    ours.close();
    peer.close();
    const std::string msb = dir + "/BENCHUS.MSB", cat = dir + "/bench.cat";
    // gencat names its output first and its source second, the reverse of msgc. The || skips
    // gencat if msgc fails.
    if (std::system(
            (quote(argv[1]) + " msgc " + quote(dir + "/BENCHUS.msg") + " " + quote(msb)).c_str()) !=
            0 ||
        std::system(("gencat " + quote(cat) + " " + quote(dir + "/bench.msg")).c_str()) != 0) {
        std::fprintf(stderr, "bench_messages: could not build the files\n");
        return 1;
    }

    std::vector<uint32_t> all(numbers.begin(), numbers.end()), lookups(lookup_count);
    // Drawn with replacement from the numbers that exist, so each lookup has a message to find, on
    // average 50 per message. Both sides walk this same sequence.
    for (uint32_t &n : lookups) n = all[rng() % all.size()];

    nl_catd cd = catopen(cat.c_str(), 0);
    if (cd == reinterpret_cast<nl_catd>(-1)) {
        std::fprintf(stderr, "bench_messages: catopen failed\n");
        return 1;
    }
    size_t peer_check = 0;
    const double peer_time = best_seconds(
        7,
        [&] {
            size_t sum = 0;
            for (uint32_t n : lookups)
                sum += static_cast<unsigned char>(catgets(cd, 1, static_cast<int>(n), "")[0]);
            return sum;
        },
        peer_check);
    catclose(cd);

    LangId lang;
    lihlntoid("AMERICAN_AMERICA.US7ASCII", 25, &lang);
    struct Setup {
        const char *name;
        uint32_t cache; // 0 none, 1 the size lmsritd reports
        bool preload;
        int runs;
    } setups[] = {{"no cache", 0, false, 2},
                  {"small cache (16 KiB)", small_cache, false, 3},
                  {"preloaded cache", 1, true, 7}};
    std::printf("%zu lookups in %zu messages; catgets %.1f ns a lookup\n", lookup_count,
                message_count, peer_time * 1e9 / lookup_count);
    int status = 0;
    for (const Setup &s : setups) {
        // A new handle for each setup, so no cache carries over from the one before. area lives in
        // the same loop body and is freed only after lmsrtrm has run, so the handle never outlasts
        // its cache memory.
        MsgHandle h{};
        uint32_t size = 0;
        lmsritp(&h, "BENCH", "BENCH", nullptr, &lang, &size, msb.c_str());
        std::vector<unsigned char> area;
        if (s.cache) {
            // The value 1 is a marker, replaced by the size that lmsritp stored; 16384 is used as
            // it stands.
            area.resize(s.cache == 1 ? size : s.cache);
            lmsrcin(area.data(), static_cast<uint32_t>(area.size()), 0);
            lmsrcbn(&h, area.data(), s.preload);
        }
        size_t check = 0;
        const double t = best_seconds(
            s.runs,
            [&] {
                size_t sum = 0;
                for (uint32_t n : lookups)
                    sum += static_cast<unsigned char>(lmsrgbf(&h, n, nullptr, 0)[0]);
                return sum;
            },
            check);
        // A differing sum sets the exit status but does not stop the loop, so the remaining setups
        // are still timed and printed.
        if (check != peer_check) {
            std::fprintf(stderr, "bench_messages: %s found other texts than catgets\n", s.name);
            status = 1;
        }
        // Seconds for the whole pass become nanoseconds per lookup: 0.05 s over 1,000,000 lookups
        // is 50 ns.
        std::printf("%-22s %8.1f ns a lookup   catgets/ours %6.3f\n", s.name,
                    t * 1e9 / lookup_count, peer_time / t);
        velbench::report_ratio(std::string("message lookup, ") + s.name, "catgets", peer_time, t);
        lmsrtrm(&h);
    }
    std::system(("rm -rf " + quote(dir)).c_str());
    return status;
}
