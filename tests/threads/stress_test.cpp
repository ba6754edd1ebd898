// Many threads at once, each with its own handles and status records, over every family
// that keeps state in the caller's records: every result must equal a single-threaded
// run. Built under ThreadSanitizer by the tsan preset (tools/dev/tsan.sh).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "velmnt23/velmnt23.h"

namespace {

// FNV-1a over the bytes of every result a piece of work produces.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void add(const void *p, size_t n) {
        const auto *b = static_cast<const uint8_t *>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void add(uint64_t v) { add(&v, sizeof v); }
};

std::string random_text(std::mt19937 &rng, size_t n) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzAEIOU \xE4\xF6\xFC\xDF\xC4\xD6\xDC\xE9";
    std::string s;
    for (size_t i = 0; i < n; ++i) s += letters[rng() % (sizeof letters - 1)];
    return s;
}

const CharsetDesc *charset(const char *name) {
    return lihchtoid(name, static_cast<uint32_t>(std::strlen(name)));
}

// Conversions of every route kind, each thread keeping routes in its own status record.
void convert_work(std::mt19937 &rng, Digest &d) {
    struct Route {
        const char *from, *to;
    } routes[] = {
        {"WE8ISO8859P1", "WE8ISO8859P1"}, {"WE8ISO8859P1", "WE8EBCDIC37"},
        {"WE8ISO8859P1", "JA16SJIS"},     {"JA16SJIS", "JA16EUC"},
        {"JA16SJIS", "JA16DBCS"},         {"JA16EUC", "JA16EBCDIC930"},
        {"ZHT16BIG5", "ZHT32EUC"},        {"KO16KSC5601", "KO16DBCS"},
    };
    NlsStatus st{};
    std::vector<uint8_t> out(4096);
    for (const Route &r : routes) {
        std::string text = random_text(rng, 200);
        const uint32_t n = ligcnv(out.data(), charset(r.to), static_cast<uint32_t>(out.size()),
                                  text.data(), charset(r.from), static_cast<uint32_t>(text.size()),
                                  &st);
        d.add(out.data(), n);
    }
}

// Linguistic comparison under several sorts, with and without case.
void compare_work(std::mt19937 &rng, Digest &d) {
    static const char *locales[] = {"GERMAN_GERMANY.WE8ISO8859P1", "SPANISH_SPAIN.WE8ISO8859P1",
                                    "DANISH_DENMARK.WE8ISO8859P1", "AMERICAN_AMERICA.WE8DEC"};
    for (const char *l : locales) {
        LangId h;
        lihlntoid(l, static_cast<uint32_t>(std::strlen(l)), &h);
        NlsStatus st{};
        for (int i = 0; i < 20; ++i) {
            const std::string a = random_text(rng, 12), b = random_text(rng, 12);
            d.add(static_cast<uint64_t>(lincmp(a.data(), 12, b.data(), 12, &h, &st)));
            d.add(static_cast<uint64_t>(lincml(a.data(), 12, b.data(), 12, &h, &st)));
        }
    }
}

// Decimal arithmetic and the mathematical functions over literals.
void number_work(std::mt19937 &rng, Digest &d) {
    for (int i = 0; i < 20; ++i) {
        const std::string ta = std::to_string(rng()) + "." + std::to_string(rng() % 1000);
        const std::string tb = std::to_string(rng() % 100000 + 1);
        uint8_t a[22], b[22], r[22];
        uint32_t na = 0, nb = 0, nr = 0, used = 0;
        lnmcpn(ta.data(), static_cast<uint32_t>(ta.size()), a, &na, 0, 0, 0, 0, &used, nullptr);
        lnmcpn(tb.data(), static_cast<uint32_t>(tb.size()), b, &nb, 0, 0, 0, 0, &used, nullptr);
        lnmqaos(a, static_cast<int32_t>(na), b, static_cast<int32_t>(nb), r, &nr, 0);
        d.add(r, nr);
        lnmmul(a, static_cast<int32_t>(na), b, static_cast<int32_t>(nb), r, &nr);
        d.add(r, nr);
        lnmdiv(a, static_cast<int32_t>(na), b, static_cast<int32_t>(nb), r, &nr);
        d.add(r, nr);
        lnmln(a, static_cast<int32_t>(na), r, &nr);
        d.add(r, nr);
    }
}

using Work = void (*)(std::mt19937 &, Digest &);
const Work works[] = {convert_work, compare_work, number_work};

// The digest of every piece of work, in order, from one seed.
uint64_t run_all(uint32_t seed, int rounds) {
    std::mt19937 rng(seed);
    Digest d;
    for (int r = 0; r < rounds; ++r)
        for (Work w : works) w(rng, d);
    return d.h;
}

TEST(Threads, SixteenThreadsAgreeWithOne) {
    constexpr int threads = 16, rounds = 6;
    std::vector<uint64_t> expected(threads), got(threads);
    for (int t = 0; t < threads; ++t) expected[t] = run_all(1000u + static_cast<uint32_t>(t), rounds);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] { got[t] = run_all(1000u + static_cast<uint32_t>(t), rounds); });
    for (std::thread &th : pool) th.join();
    for (int t = 0; t < threads; ++t) EXPECT_EQ(got[t], expected[t]) << "thread " << t;
}

} // namespace
