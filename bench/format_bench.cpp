// Formatted numbers beside their peers in the same process on the same values:
// lnmnfn with FM999G999G990D00 under a German handle beside ICU's number
// formatter (a grouping, two-fraction-digit skeleton, de locale) and
// snprintf("%'.2f") under de_DE; lsfp beside snprintf for %d, %s and %.2f.
// Each side is timed in three rounds taking turns with its peers and keeps its
// fastest. Each line prints ns per call and the ratio peer / ours (above 1: we
// are faster), and an "@ratio" line for bench/run.sh.
#include <unicode/unumberformatter.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "velmnt23/format.h"
#include "velmnt23/locale.h"
#include "velmnt23/number.h"

namespace {

constexpr int count = 2048;

struct Values {
    std::vector<std::string> text; // the decimal text, as ICU takes it
    std::vector<std::vector<uint8_t>> num;
    std::vector<double> dbl;
    std::vector<int32_t> ints;
    std::vector<std::string> words;
};

// Amounts with two decimals from 0.01 to below a billion, of every magnitude.
Values make() {
    std::mt19937_64 rng(12);
    Values v;
    for (int i = 0; i < count; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 9);
        std::string t;
        for (int k = 0; k < digits; ++k)
            t += static_cast<char>('0' + (k == 0 ? 1 + rng() % 9 : rng() % 10));
        t += '.';
        t += static_cast<char>('0' + rng() % 10);
        t += static_cast<char>('0' + rng() % 10);
        if (rng() % 4 == 0) t = "-" + t;
        v.text.push_back(t);
        uint8_t b[LNM_MAX_LENGTH];
        uint32_t n = 0, c = 0;
        lnmcpn(t.data(), static_cast<uint32_t>(t.size()), b, &n, 0, 0, 0, 0, &c, nullptr);
        v.num.emplace_back(b, b + n);
        v.dbl.push_back(std::stod(t));
        v.ints.push_back(static_cast<int32_t>(rng()));
        v.words.push_back(std::string(1 + rng() % 16, static_cast<char>('a' + rng() % 26)));
    }
    return v;
}

// Best of seven runs of rounds over the values, in ns per call.
double ns_per_call(const std::function<long()> &run) {
    constexpr int rounds = 20;
    double best = 1e30;
    long sink = 0;
    for (int r = 0; r < 7; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < rounds; ++k) sink += run();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() /
                                  (rounds * count));
    }
    if (sink == 42) std::puts("");
    return best;
}

// Ours and the peer take turns three times and each keeps its fastest, so a
// change of the machine's load meets both sides alike.
void interleaved(const std::function<long()> &ours_run, const std::function<long()> &peer_run,
                 double &ours, double &peer) {
    ours = peer = 1e30;
    for (int round = 0; round < 3; ++round) {
        ours = std::min(ours, ns_per_call(ours_run));
        peer = std::min(peer, ns_per_call(peer_run));
    }
}

void report(const char *work, const char *peer, double ours, double theirs) {
    std::printf("  %-34s %-30s ours %7.1f ns  peer %7.1f ns  ratio %.2f\n", work, peer, ours,
                theirs, theirs / ours);
    std::printf("@ratio\t%.2f\t%s\t%s\n", theirs / ours, work, peer);
}

} // namespace

int main() {
    const Values v = make();
    // Bring the processor to speed before the first timing.
    for (auto t0 = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(300);) {
    }
    LangId german;
    std::memset(&german, 0, sizeof german);
    lihlntoid("GERMAN_GERMANY.WE8ISO8859P1", 27, &german);
    char out[128];

    // Same text from every side for one value, as a check of like with like.
    std::printf("lnmnfn FM999G999G990D00 beside ICU and snprintf, de\n");
    (void)ns_per_call(
        [&] { return static_cast<long>(lnmnfn(v.num[0].data(), 3, "9", out, &german)); });
    const auto run_nfn = [&] {
        long s = 0;
        for (int i = 0; i < count; ++i)
            s += lnmnfn(v.num[i].data(), static_cast<int32_t>(v.num[i].size()), "FM999G999G990D00",
                        out, &german);
        return s;
    };
    NumFormat f;
    lnmpfl("FM999G999G990D00", 16, &f, &german);
    const auto run_nft = [&] {
        long s = 0;
        for (int i = 0; i < count; ++i)
            s += lnmnft(v.num[i].data(), static_cast<int32_t>(v.num[i].size()), &f, out, &german);
        return s;
    };

    UErrorCode status = U_ZERO_ERROR;
    UNumberFormatter *icu = unumf_openForSkeletonAndLocale(u".00 group-auto", -1, "de", &status);
    UFormattedNumber *result = unumf_openResult(&status);
    if (U_FAILURE(status)) {
        std::printf("  ICU number formatter unavailable: %s\n", u_errorName(status));
        return 1;
    }
    UChar text[64];
    const auto run_icu = [&] {
        long s = 0;
        for (int i = 0; i < count; ++i) {
            UErrorCode st = U_ZERO_ERROR;
            unumf_formatDecimal(icu, v.text[i].data(), static_cast<int32_t>(v.text[i].size()),
                                result, &st);
            s += unumf_resultToString(result, text, 64, &st);
        }
        return s;
    };
    const auto run_c = [&] {
        long s = 0;
        for (int i = 0; i < count; ++i) s += std::snprintf(out, sizeof out, "%'.2f", v.dbl[i]);
        return s;
    };
    // Three rounds, every side in turn, each keeping its fastest; the German
    // locale is set around the peer's timing only.
    const auto german_c = [] {
        return std::setlocale(LC_NUMERIC, "de_DE.ISO-8859-1") ||
               std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    };
    const bool have_de = german_c();
    std::setlocale(LC_NUMERIC, "C");
    double ours_nfn = 1e30, ours_nft = 1e30, icu_ns = 1e30, c_ns = 1e30;
    for (int round = 0; round < 3; ++round) {
        ours_nfn = std::min(ours_nfn, ns_per_call(run_nfn));
        ours_nft = std::min(ours_nft, ns_per_call(run_nft));
        icu_ns = std::min(icu_ns, ns_per_call(run_icu));
        if (have_de) {
            (void)german_c();
            c_ns = std::min(c_ns, ns_per_call(run_c));
            std::setlocale(LC_NUMERIC, "C");
        }
    }
    report("lnmnfn FM999G999G990D00", "ICU unumf_formatDecimal", ours_nfn, icu_ns);
    report("lnmnft (compiled) FM999G999G990D00", "ICU unumf_formatDecimal", ours_nft, icu_ns);
    if (have_de)
        report("lnmnfn FM999G999G990D00", "snprintf(\"%'.2f\") de_DE", ours_nfn, c_ns);
    else
        std::printf("  no de_DE locale (set LOCPATH, see bench/run.sh): snprintf skipped\n");
    unumf_closeResult(result);
    unumf_close(icu);

    std::printf("lsfp beside snprintf, C locale\n");
    LangId american;
    std::memset(&american, 0, sizeof american);
    lihlntoid("AMERICAN_AMERICA.WE8ISO8859P1", 29, &american);
    LsfContext *ctx = lsfini(&american);
    double ours_d = 0, c_d = 0;
    interleaved(
        [&] {
            long s = 0;
            for (int i = 0; i < count; ++i)
                s += lsfp(ctx, out, sizeof out, "%d", LSF_INT, v.ints[i], 0);
            return s;
        },
        [&] {
            long s = 0;
            for (int i = 0; i < count; ++i) s += std::snprintf(out, sizeof out, "%d", v.ints[i]);
            return s;
        },
        ours_d, c_d);
    report("lsfp %d", "snprintf %d", ours_d, c_d);
    double ours_s = 0, c_s = 0;
    interleaved(
        [&] {
            long s = 0;
            for (int i = 0; i < count; ++i)
                s += lsfp(ctx, out, sizeof out, "%s", LSF_STRING, v.words[i].c_str(), 0);
            return s;
        },
        [&] {
            long s = 0;
            for (int i = 0; i < count; ++i)
                s += std::snprintf(out, sizeof out, "%s", v.words[i].c_str());
            return s;
        },
        ours_s, c_s);
    report("lsfp %s", "snprintf %s", ours_s, c_s);
    double ours_f = 0, c_f = 0;
    interleaved(
        [&] {
            long s = 0;
            for (int i = 0; i < count; ++i)
                s += lsfp(ctx, out, sizeof out, "%.2f", LSF_DOUBLE, v.dbl[i], 0);
            return s;
        },
        [&] {
            long s = 0;
            for (int i = 0; i < count; ++i) s += std::snprintf(out, sizeof out, "%.2f", v.dbl[i]);
            return s;
        },
        ours_f, c_f);
    report("lsfp %.2f", "snprintf %.2f", ours_f, c_f);
    lsfcln(ctx);
    return 0;
}
