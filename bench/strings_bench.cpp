// The linguistic comparison beside ICU's collator and the C library's strcoll,
// on the same 100,000 word pairs, and velnls sort beside GNU sort on the same
// 1,000,000 lines; prints each time and the ratio (peer time / our time, so a
// ratio above 1 means we are faster).
//
// Ours compares Latin-1 bytes under XGERMAN and XSPANISH; ICU compares the same
// words pre-converted to UTF-16 (its native form, conversion not timed) with
// the collators "de" and "es@collation=traditional"; strcoll compares the
// Latin-1 bytes under de_DE.ISO-8859-1. Usage: bench_strings VELNLS_PATH
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "velmnt23/locale.h"
#include "velmnt23/strings.h"

namespace {

constexpr int pair_count = 100000;
constexpr int line_count = 1000000;
constexpr int rounds = 3;

// Words over a German and Spanish flavoured alphabet in Latin-1: letters of
// both cases, umlauts, the sharp s, accents, n tilde, and the occasional
// hyphen; pairs often share a prefix so that comparisons walk into the words.
std::string random_word(std::mt19937 &rng) {
    static const char letters[] =
        "aaaabcccdeeeeefghhiiiklllmnnnoooprrssssttuuvwz"
        "ABCDEGHKLMNPRSTZ\xe4\xf6\xfc\xdf\xc4\xd6\xdc\xe9\xe1\xf1\xed\xf3-";
    std::uniform_int_distribution<int> length(3, 12), pick(0, sizeof letters - 2);
    std::string w;
    for (int n = length(rng); n > 0; --n) w += letters[pick(rng)];
    return w;
}

struct Pairs {
    std::vector<std::string> a, b;
    std::vector<std::u16string> ua, ub;
};

std::u16string utf16(const std::string &latin1) {
    std::u16string s;
    for (unsigned char c : latin1) s += static_cast<char16_t>(c);
    return s;
}

Pairs make_pairs() {
    std::mt19937 rng(2026);
    Pairs p;
    std::uniform_int_distribution<int> share(0, 3);
    for (int i = 0; i < pair_count; ++i) {
        std::string x = random_word(rng), y = random_word(rng);
        if (share(rng) != 0) y = x.substr(0, x.size() / 2) + y; // a common prefix
        p.a.push_back(x);
        p.b.push_back(y);
        p.ua.push_back(utf16(x));
        p.ub.push_back(utf16(y));
    }
    return p;
}

// Nanoseconds per comparison: the fastest pass over the pairs, repeated until stable.
double time_per_pair(const std::function<long()> &run) {
    long sink = 0;
    const double best = velbench::stable_seconds([&] { sink += run(); }, 15, 0.5);
    if (sink == 42) std::puts("");
    return best * 1e9 / pair_count;
}

int sign(long v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

LangId handle(const char *sort) {
    LangId h;
    lihlntoid("GERMAN_GERMANY.WE8ISO8859P1", 27, &h);
    uint32_t status = 0;
    lipsset(lipsget(sort, static_cast<uint32_t>(std::strlen(sort)), h.language, &status), &h);
    return h;
}

long with_ours(const Pairs &p, const LangId &h) {
    long s = 0;
    NlsStatus st{};
    for (int i = 0; i < pair_count; ++i)
        s += sign(lincmp(p.a[i].data(), static_cast<uint32_t>(p.a[i].size()), p.b[i].data(),
                         static_cast<uint32_t>(p.b[i].size()), &h, &st));
    return s;
}

long with_icu(const Pairs &p, UCollator *coll) {
    long s = 0;
    for (int i = 0; i < pair_count; ++i)
        s += ucol_strcoll(coll, reinterpret_cast<const UChar *>(p.ua[i].data()),
                          static_cast<int32_t>(p.ua[i].size()),
                          reinterpret_cast<const UChar *>(p.ub[i].data()),
                          static_cast<int32_t>(p.ub[i].size()));
    return s;
}

long with_strcoll(const Pairs &p) {
    long s = 0;
    for (int i = 0; i < pair_count; ++i) s += sign(std::strcoll(p.a[i].c_str(), p.b[i].c_str()));
    return s;
}

UCollator *collator(const char *locale) {
    UErrorCode e = U_ZERO_ERROR;
    UCollator *c = ucol_open(locale, &e);
    if (U_FAILURE(e)) {
        std::fprintf(stderr, "bench_strings: ICU collator %s: %s\n", locale, u_errorName(e));
        std::exit(1);
    }
    return c;
}

double seconds_of(const std::string &command) {
    return velbench::stable_seconds(
        [&] {
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "bench_strings: failed: %s\n", command.c_str());
                std::exit(1);
            }
        },
        5, 1.0, 15);
}

// velnls sort beside GNU sort on the same file, with one thread each and with each
// side's default (every processor the process may use).
void compare_sorts(const char *velnls) {
    char dir[] = "/tmp/bench_stringsXXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("bench_strings: mkdtemp");
        std::exit(1);
    }
    const std::string file = std::string(dir) + "/lines.txt";
    {
        std::mt19937 rng(1000000);
        std::FILE *f = std::fopen(file.c_str(), "wb");
        for (int i = 0; i < line_count; ++i) std::fprintf(f, "%s\n", random_word(rng).c_str());
        std::fclose(f);
    }
    const std::string ours =
        std::string(velnls) + " sort --locale GERMAN_GERMANY.WE8ISO8859P1 --sort XGERMAN ";
    const std::string gnu = "LC_ALL=de_DE.ISO-8859-1 sort ";
    const double v1 = seconds_of(ours + "--parallel=1 " + file + " >/dev/null");
    const double g1 = seconds_of(gnu + "--parallel=1 " + file + " >/dev/null");
    const double v = seconds_of(ours + file + " >/dev/null");
    const double g = seconds_of(gnu + file + " >/dev/null");
    std::printf("\nsorting %d lines (wall clock, fastest run)\n", line_count);
    std::printf("  velnls sort XGERMAN, 1 thread   %8.3f s\n", v1);
    std::printf("  GNU sort, 1 thread              %8.3f s   ratio %.2f\n", g1, g1 / v1);
    std::printf("  velnls sort XGERMAN, default    %8.3f s\n", v);
    std::printf("  GNU sort, default threads       %8.3f s   ratio %.2f\n", g, g / v);
    velbench::report_ratio("velnls sort 1M lines", "GNU sort de_DE", g1, v1);
    velbench::report_ratio("velnls sort 1M lines", "GNU sort de_DE", g, v, "default threads each");
    std::remove(file.c_str());
    rmdir(dir);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_strings VELNLS_PATH\n");
        return 2;
    }
    if (!std::setlocale(LC_COLLATE, "de_DE.ISO-8859-1")) {
        std::fprintf(stderr, "bench_strings: the locale de_DE.ISO-8859-1 is missing\n");
        return 1;
    }
    const Pairs p = make_pairs();
    const LangId german = handle("XGERMAN"), spanish = handle("XSPANISH");
    UCollator *de = collator("de"), *es = collator("es@collation=traditional");
    // Each side is timed in every round, next to its peers, and keeps its
    // fastest round: a change of load on a shared machine between the timings
    // of two sides then weighs on both.
    double our_de = 1e300, our_es = 1e300, icu_de = 1e300, icu_es = 1e300, c_de = 1e300;
    for (int round = 0; round < rounds; ++round) {
        our_de = std::min(our_de, time_per_pair([&] { return with_ours(p, german); }));
        icu_de = std::min(icu_de, time_per_pair([&] { return with_icu(p, de); }));
        c_de = std::min(c_de, time_per_pair([&] { return with_strcoll(p); }));
        our_es = std::min(our_es, time_per_pair([&] { return with_ours(p, spanish); }));
        icu_es = std::min(icu_es, time_per_pair([&] { return with_icu(p, es); }));
    }
    std::printf("comparing %d word pairs (ns per comparison, fastest pass of %d interleaved "
                "rounds, each repeated until stable)\n",
                pair_count, rounds);
    std::printf("  ours XGERMAN                    %8.1f\n", our_de);
    std::printf("  ICU de                          %8.1f   ratio %.2f\n", icu_de, icu_de / our_de);
    std::printf("  strcoll de_DE.ISO-8859-1        %8.1f   ratio %.2f\n", c_de, c_de / our_de);
    std::printf("  ours XSPANISH                   %8.1f\n", our_es);
    std::printf("  ICU es@collation=traditional    %8.1f   ratio %.2f\n", icu_es, icu_es / our_es);
    velbench::report_ratio("comparison XGERMAN", "ICU collator de", icu_de, our_de);
    velbench::report_ratio("comparison XGERMAN", "strcoll de_DE", c_de, our_de);
    velbench::report_ratio("comparison XSPANISH", "ICU collator es traditional", icu_es, our_es);
    ucol_close(de);
    ucol_close(es);
    compare_sorts(argv[1]);
    return 0;
}
