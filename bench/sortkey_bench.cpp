// Sort keys beside the C library's strxfrm and ICU's ucol_getSortKey, on the
// same 100,000 German words, and velnls sort --keys beside GNU sort on the
// same 1,000,000 lines; prints each time and the ratio (peer time / our time,
// so a ratio above 1 means we are faster).
//
// Ours builds keys of Latin-1 bytes under GERMAN (lihmcoll) and XGERMAN with
// its expansions (lirmcl); strxfrm builds keys of the same bytes under
// de_DE.ISO-8859-1; ICU builds keys of the same words pre-converted to UTF-16
// (its native form, conversion not timed) with the collator "de". Every key
// goes into a buffer allocated beforehand. The locale de_DE.ISO-8859-1 is
// looked up through LOCPATH (bench/run.sh builds it into a private directory).
// Usage: bench_sortkey VELNLS_PATH
#include <unicode/ucol.h>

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
#include "velmnt23/velmnt23.h"

namespace {

constexpr int word_count = 100000;
constexpr int line_count = 1000000;
// Far more than the words need, which have at most 14 letters; every library is given this same
// capacity.
constexpr size_t key_room = 512;

// Repeated letters act as weights: a stands four times in the table and b once, so a is drawn four
// times as often.
std::string random_word(std::mt19937 &rng) {
    static const char letters[] =
        "aaaabcccdeeeeefghhiiiklllmnnnoooprrssssttuuvwz"
        "ABCDEGHKLMNPRSTZ\xe4\xf6\xfc\xdf\xc4\xd6\xdc\xe9-";
    // sizeof counts the terminating null, so the last usable index is sizeof letters - 2. Both
    // bounds of the distribution are included.
    std::uniform_int_distribution<int> length(3, 14), pick(0, sizeof letters - 2);
    std::string w;
    for (int n = length(rng); n > 0; --n) w += letters[pick(rng)];
    return w;
}

// Parallel vectors: index i is the same word in both encodings.
struct Words {
    std::vector<std::string> latin1;
    std::vector<std::u16string> utf16;
};

Words make_words() {
    std::mt19937 rng(4711);
    Words w;
    for (int i = 0; i < word_count; ++i) {
        w.latin1.push_back(random_word(rng));
        std::u16string u;
        // Latin-1 codes equal the first 256 Unicode code points, so widening each byte is the
        // whole conversion. Reading it as unsigned char matters: 0xE4 becomes U+00E4, where a
        // signed char would be sign-extended to 0xFFE4.
        for (unsigned char c : w.latin1.back()) u += static_cast<char16_t>(c);
        w.utf16.push_back(u);
    }
    return w;
}

// Best of five runs of five rounds over the words, in nanoseconds per key.
double time_per_key(const std::function<size_t()> &run) {
    // Each of the five timed runs covers 5 * 100,000 keys, so 0.05 s is 100 ns per key. The
    // shortest run is kept as the one least disturbed by other load.
    double best = 1e30;
    size_t sink = 0;
    for (int r = 0; r < 5; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < 5; ++k) sink += run();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() /
                                  (5.0 * word_count));
    }
    // Makes the summed lengths matter to the output, so the compiler cannot drop the key building;
    // at worst it prints an empty line.
    if (sink == 42) std::puts("");
    return best;
}

// Fills the handle from the locale first, because lipsget is then given the language found there;
// lipsset puts the named sort into the same handle. The length 27 is that of the locale string and
// must change with it.
LangId handle(const char *sort) {
    LangId h;
    lihlntoid("GERMAN_GERMANY.WE8ISO8859P1", 27, &h);
    uint32_t status = 0;
    lipsset(lipsget(sort, static_cast<uint32_t>(std::strlen(sort)), h.language, &status), &h);
    return h;
}

// The shortest of three runs, each including the start of the shell and the program. A failing
// command ends the process, since the time of a failed sort would mean nothing.
double seconds_of(const std::string &command) {
    double best = 1e30;
    for (int r = 0; r < 3; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "bench_sortkey: failed: %s\n", command.c_str());
            std::exit(1);
        }
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

void compare_sorts(const char *velnls) {
    const char *dir = std::getenv("TMPDIR");
    std::string file = std::string(dir && *dir ? dir : "/tmp") + "/bench_sortkey_XXXXXX";
    // mkstemp replaces the X characters inside file itself, so file holds the real name from here
    // on. It also returns the file already open, and fdopen takes over that descriptor, so fclose
    // closes both.
    const int fd = mkstemp(file.data());
    if (fd < 0) {
        std::perror("bench_sortkey: mkstemp");
        std::exit(1);
    }
    {
        // The fixed seed gives the same lines on each run. The block ends with fclose, which must
        // come before the sorts so that they read a complete file.
        std::mt19937 rng(1000000);
        std::FILE *f = fdopen(fd, "wb");
        for (int i = 0; i < line_count; ++i) std::fprintf(f, "%s\n", random_word(rng).c_str());
        std::fclose(f);
    }
    // Ends in a space so that further options and the file name can simply be appended.
    const std::string ours = std::string(velnls) +
                             " sort --locale GERMAN_GERMANY.WE8ISO8859P1 --sort XGERMAN ";
    const double k = seconds_of(ours + "--keys " + file + " >/dev/null");
    const double v = seconds_of(ours + file + " >/dev/null");
    // LC_ALL is set for this one command only; LOCPATH reaches it through the inherited
    // environment. Output goes to /dev/null so that writing it to a terminal or disk does not
    // count.
    const double g = seconds_of("LC_ALL=de_DE.ISO-8859-1 sort " + file + " >/dev/null");
    const double g1 =
        seconds_of("LC_ALL=de_DE.ISO-8859-1 sort --parallel=1 " + file + " >/dev/null");
    std::printf("\nsorting %d lines (wall clock, best of 3)\n", line_count);
    std::printf("  velnls sort --keys XGERMAN      %8.3f s\n", k);
    // The --keys time k is the divisor in every ratio here, also for our own sort without keys: 3
    // s against 2 s prints 1.50.
    std::printf("  velnls sort XGERMAN             %8.3f s   ratio %.2f\n", v, v / k);
    std::printf("  GNU sort de_DE.ISO-8859-1       %8.3f s   ratio %.2f\n", g, g / k);
    std::printf("  GNU sort --parallel=1           %8.3f s   ratio %.2f\n", g1, g1 / k);
    velbench::report_ratio("velnls sort --keys", "velnls sort", v, k, "default threads each");
    velbench::report_ratio("velnls sort --keys", "GNU sort de_DE", g, k, "default threads each");
    std::remove(file.c_str());
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sortkey VELNLS_PATH\n");
        return 2;
    }
    // strxfrm follows the current LC_COLLATE, so this must come before its timing. Only collation
    // is switched, so the printed numbers keep the decimal point of the C locale.
    if (!std::setlocale(LC_COLLATE, "de_DE.ISO-8859-1")) {
        std::fprintf(stderr, "bench_sortkey: the locale de_DE.ISO-8859-1 is missing "
                             "(bench/run.sh builds it into a private LOCPATH)\n");
        return 1;
    }
    const Words w = make_words();
    // One buffer serves all four timings, each key overwriting the last, so no allocation for the
    // output is timed.
    std::vector<uint8_t> key(key_room);
    const LangId german = handle("GERMAN"), xgerman = handle("XGERMAN");
    const double ours = time_per_key([&] {
        // Adding up the returned lengths gives time_per_key a value that depends on every call;
        // the other three bodies do the same.
        size_t s = 0;
        uint32_t left = 0;
        for (const std::string &t : w.latin1)
            s += lihmcoll(key.data(), key_room, t.data(), static_cast<uint32_t>(t.size()), &left,
                          &german);
        return s;
    });
    const double ours_x = time_per_key([&] {
        size_t s = 0;
        NlsStatus st{};
        for (const std::string &t : w.latin1)
            s += lirmcl(key.data(), key_room, t.data(), static_cast<uint32_t>(t.size()), &xgerman,
                        &st);
        return s;
    });
    const double libc = time_per_key([&] {
        size_t s = 0;
        for (const std::string &t : w.latin1)
            s += std::strxfrm(reinterpret_cast<char *>(key.data()), t.c_str(), key_room);
        return s;
    });
    // Must start as U_ZERO_ERROR: ICU functions return at once when handed a code that already
    // reports a failure.
    UErrorCode e = U_ZERO_ERROR;
    UCollator *de = ucol_open("de", &e);
    if (U_FAILURE(e)) {
        std::fprintf(stderr, "bench_sortkey: ICU collator de: %s\n", u_errorName(e));
        return 1;
    }
    const double icu = time_per_key([&] {
        size_t s = 0;
        for (const std::u16string &t : w.utf16)
            s += static_cast<size_t>(ucol_getSortKey(de, reinterpret_cast<const UChar *>(t.data()),
                                                     static_cast<int32_t>(t.size()), key.data(),
                                                     static_cast<int32_t>(key_room)));
        return s;
    });
    ucol_close(de);
    std::printf("sort keys of %d words (ns per key, best of 5 runs of 5 rounds)\n", word_count);
    std::printf("  ours lihmcoll GERMAN            %8.1f\n", ours);
    // The strxfrm and ICU times are measured once and set against both of our sorts, so each
    // appears twice with a different divisor: 300 ns against 150 ns prints 2.00.
    std::printf("  strxfrm de_DE.ISO-8859-1        %8.1f   ratio %.2f\n", libc, libc / ours);
    std::printf("  ICU ucol_getSortKey de          %8.1f   ratio %.2f\n", icu, icu / ours);
    std::printf("  ours lirmcl XGERMAN             %8.1f\n", ours_x);
    std::printf("  strxfrm de_DE.ISO-8859-1        %8.1f   ratio %.2f\n", libc, libc / ours_x);
    std::printf("  ICU ucol_getSortKey de          %8.1f   ratio %.2f\n", icu, icu / ours_x);
    velbench::report_ratio("sort keys lihmcoll GERMAN", "strxfrm de_DE", libc, ours);
    velbench::report_ratio("sort keys lihmcoll GERMAN", "ICU ucol_getSortKey de", icu, ours);
    velbench::report_ratio("sort keys lirmcl XGERMAN", "strxfrm de_DE", libc, ours_x);
    velbench::report_ratio("sort keys lirmcl XGERMAN", "ICU ucol_getSortKey de", icu, ours_x);
    // Comes last because a failure inside it exits the process; by then the sort key results have
    // been printed and reported.
    compare_sorts(argv[1]);
    return 0;
}
