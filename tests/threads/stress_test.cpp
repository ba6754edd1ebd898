// Many threads at once, each with its own handles and status records, over every family
// that keeps state in the caller's records: every result must equal a single-threaded
// run. Built under ThreadSanitizer by the tsan preset (tools/dev/tsan.sh).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "message/message_support.hpp"
#include "velmnt23/velmnt23.h"

namespace {

// FNV-1a over the bytes of every result a piece of work produces.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void add(const void *p, size_t n) {
        const auto *b = static_cast<const uint8_t *>(p);
        // The multiplication wraps modulo 2^64, which unsigned arithmetic defines. Each step works
        // on the previous value, so the order of the results matters as well as their bytes.
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the integer as it lies in memory. Digests are compared only within one run of the
    // program, so byte order does not matter.
    void add(uint64_t v) { add(&v, sizeof v); }
};

// Returns exactly n bytes drawn from letters, with no zero byte among them. The bytes above 0x7F
// are accented letters in ISO 8859-1; callers also pass them as text of multibyte charsets, where
// they need not form whole characters.
std::string random_text(std::mt19937 &rng, size_t n) {
    static const char letters[] =
        "abcdefghijklmnopqrstuvwxyzAEIOU \xE4\xF6\xFC\xDF\xC4\xD6\xDC\xE9";
    std::string s;
    // The 1 taken off keeps the array's terminating zero out of the draw.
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
    // One record serves all the routes in turn, so each conversion meets whatever the one before
    // it left there.
    NlsStatus st{};
    std::vector<uint8_t> out(4096);
    for (const Route &r : routes) {
        std::string text = random_text(rng, 200);
        const uint32_t n =
            ligcnv(out.data(), charset(r.to), static_cast<uint32_t>(out.size()), text.data(),
                   charset(r.from), static_cast<uint32_t>(text.size()), &st);
        // Only the n bytes reported as written are hashed, since the rest of the buffer still
        // holds output of earlier routes.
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
            // The two declarations are evaluated in order, so a takes its letters from the
            // generator before b, and a seed gives the same pair each time.
            const std::string a = random_text(rng, 12), b = random_text(rng, 12);
            // The value itself is hashed, so a result that differs only in size and not in sign
            // would show too.
            d.add(static_cast<uint64_t>(lincmp(a.data(), 12, b.data(), 12, &h, &st)));
            d.add(static_cast<uint64_t>(lincml(a.data(), 12, b.data(), 12, &h, &st)));
        }
    }
}

// Decimal arithmetic and the mathematical functions over literals.
void number_work(std::mt19937 &rng, Digest &d) {
    for (int i = 0; i < 20; ++i) {
        const std::string ta = std::to_string(rng()) + "." + std::to_string(rng() % 1000);
        // Ranges from 1 to 100000. The added 1 keeps the divisor of lnmdiv from being zero.
        const std::string tb = std::to_string(rng() % 100000 + 1);
        uint8_t a[22], b[22], r[22];
        uint32_t na = 0, nb = 0, nr = 0, used = 0;
        lnmcpn(ta.data(), static_cast<uint32_t>(ta.size()), a, &na, 0, 0, 0, 0, &used, nullptr);
        lnmcpn(tb.data(), static_cast<uint32_t>(tb.size()), b, &nb, 0, 0, 0, 0, &used, nullptr);
        lnmqaos(a, static_cast<int32_t>(na), b, static_cast<int32_t>(nb), r, &nr, 0);
        // The result is hashed before the next operation reuses r and nr.
        d.add(r, nr);
        lnmmul(a, static_cast<int32_t>(na), b, static_cast<int32_t>(nb), r, &nr);
        d.add(r, nr);
        lnmdiv(a, static_cast<int32_t>(na), b, static_cast<int32_t>(nb), r, &nr);
        d.add(r, nr);
        lnmln(a, static_cast<int32_t>(na), r, &nr);
        d.add(r, nr);
    }
}

LangId handle(const char *locale) {
    // Zeroed first, so the handle has a known content even if the lookup stores nothing.
    LangId h{};
    lihlntoid(locale, static_cast<uint32_t>(std::strlen(locale)), &h);
    return h;
}

// A date error leaves the routine by exception; its code goes into the digest.
extern "C" void throw_date_error(DateCtx *, int32_t code) {
    // The handlers in date_work catch int, so the thrown type has to be the same one, as int32_t
    // is on the usual platforms.
    throw code;
}

// Dates compiled, printed and moved under several locales, each thread with its own context.
void date_work(std::mt19937 &rng, Digest &d) {
    static const char *locales[] = {"AMERICAN_AMERICA.US7ASCII", "GERMAN_GERMANY.WE8ISO8859P1",
                                    "FRENCH_FRANCE.WE8ISO8859P1", "JAPANESE_JAPAN.JA16SJIS",
                                    "JAPANESE_JAPAN.JA16DBCS"};
    static const char *models[] = {"DD-MON-YYYY HH24:MI:SS", "Day, DDth Month YYYY",
                                   "fmDD.MM.RR Q WW IW J", "YEAR DDSP Mon AM", "RM/D/YYYY"};
    for (const char *l : locales) {
        LangId h = handle(l);
        // One context per locale serves every model, also after an error in an earlier model has
        // left a routine by exception.
        DateCtx ctx{};
        ldtini(&ctx, &h, throw_date_error, nullptr);
        // The try block is the body of the loop, so a date error ends the work on one model only
        // and the next model still runs.
        for (const char *m : models) try {
                uint8_t compiled[255];
                const uint32_t n = ldtsto(&ctx, m, static_cast<uint8_t>(std::strlen(m)), compiled,
                                          sizeof compiled);
                // Days stop at 28, so the date exists in whichever month is drawn. Braces evaluate
                // their values from left to right, so the draws reach the fields in a fixed order.
                DateRec date{static_cast<int16_t>(1900 + rng() % 200),
                             static_cast<int8_t>(1 + rng() % 12),
                             static_cast<int8_t>(1 + rng() % 28),
                             static_cast<int8_t>(rng() % 24),
                             static_cast<int8_t>(rng() % 60),
                             static_cast<int8_t>(rng() % 60),
                             0};
                // Moves the date in place by -20 to 19 days. The cast comes before the subtraction
                // because the generator's values are unsigned, and 5 - 20 would otherwise wrap to
                // a huge number. From 1 January 1900 this can reach 12 December 1899.
                ldtadm(&ctx, &date, &date, static_cast<int32_t>(rng() % 40) - 20);
                char out[256];
                // A compiled length of 0 means there is no model to use, and null is passed
                // instead of the buffer.
                const uint32_t len = ldtdts(&ctx, out, sizeof out, &date, n ? compiled : nullptr);
                d.add(out, len);
                if (n) { // read the printed text back with the input form of the same model
                    uint8_t in_form[255];
                    const uint32_t k = ldtsti(&ctx, m, static_cast<uint8_t>(std::strlen(m)),
                                              in_form, sizeof in_form);
                    // Zeroed because the whole record is hashed: a field that ldtstd leaves alone
                    // must not bring in stack contents.
                    DateRec back{};
                    // Has its own handler, so text that cannot be read back adds its code and the
                    // lihsftime step below still runs. The outer handler would skip that step.
                    try {
                        ldtstd(&ctx, &back, &date, out, len, k ? in_form : nullptr);
                        d.add(&back, sizeof back);
                    } catch (int code) {
                        d.add(static_cast<uint64_t>(code));
                    }
                }
                // Changes the date into the form lihsftime takes: months from 0 and years from
                // 1900, so March 1995 becomes 2 and 95. The remainder by 7 turns a weekday of 7
                // into 0.
                TimeRec t{date.second,
                          date.minute,
                          date.hour,
                          date.day,
                          date.month - 1,
                          date.year - 1900,
                          ldtdow(&ctx, ldtctj(&ctx, date.year, date.month, date.day)) % 7,
                          0};
                // The argument out is only an address. The bytes are read inside add, after
                // lihsftime has filled the buffer and returned the length.
                d.add(out, lihsftime(out, sizeof out, "%A %d %B %Y %X", &t, &h));
            } catch (int code) {
                d.add(static_cast<uint64_t>(code));
            }
        char spelled[200];
        // A null result adds nothing; otherwise the returned pointer marks the end of the text and
        // gives its length.
        if (char *end =
                lispln(&h, static_cast<int32_t>(rng() % 1000000), spelled, sizeof spelled, 0))
            d.add(spelled, static_cast<size_t>(end - spelled));
    }
}

// Sort keys under sorts with and without expansions and contractions.
void sortkey_work(std::mt19937 &rng, Digest &d) {
    static const char *locales[] = {"GERMAN_GERMANY.WE8ISO8859P1", "SPANISH_SPAIN.WE8ISO8859P1",
                                    "THAI_THAILAND.TH8TISASCII", "JAPANESE_JAPAN.JA16SJIS"};
    for (const char *l : locales) {
        LangId h = handle(l);
        NlsStatus st{};
        for (int i = 0; i < 10; ++i) {
            const std::string text = random_text(rng, 16);
            uint8_t key[128];
            uint32_t remaining = 0;
            d.add(key, lirmcl(key, sizeof key, text.data(), 16, &h, &st));
            d.add(key, lihmcoll(key, sizeof key, text.data(), 16, &remaining, &h));
            // This routine takes a charset description instead of a handle, so the handle's
            // charset number is looked up in lictbn.
            d.add(key, lirnorm(key, sizeof key, text.data(), 16, lictbn[h.charset]));
        }
    }
}

// One message file on disk, read by every thread through its own handle and cache.
std::string message_file;

// Reads random messages three times over, once for each way of caching, with a new handle each
// time. The order of calls matters: the handle is opened first, since that reports the size used
// for the largest area, then the area is set up, then bound to the handle.
void message_work(std::mt19937 &rng, Digest &d) {
    for (uint32_t mode : {0u, 1u, 2u}) { // no cache, one-message slots, whole blocks preloaded
        MsgHandle m{};
        uint32_t size = 0;
        lmsritp(&m, "P", "F", nullptr, nullptr, &size, message_file.c_str());
        // The handle works in this memory once it is bound, so the vector has to live until
        // lmsrtrm at the end of the loop body.
        std::vector<uint8_t> area(mode == 0 ? 0 : mode == 1 ? 32 + 4 * 148 : size);
        if (mode) {
            lmsrcin(area.data(), static_cast<uint32_t>(area.size()), mode == 1 ? 1 : 0);
            lmsrcbn(&m, area.data(), mode == 2);
        }
        for (int i = 0; i < 30; ++i) {
            char out[64];
            const char *text = lmsrgbf(&m, 1 + rng() % 700, out, sizeof out);
            // The returned text, the caller's buffer and the result code all go in, so a right
            // text with a wrong code still changes the digest.
            d.add(text, std::strlen(text));
            d.add(out, std::strlen(out));
            d.add(m.result);
        }
        lmsrtrm(&m);
    }
}

// Number format models and the formatted printer, each thread with its own context.
void format_work(std::mt19937 &rng, Digest &d) {
    static const char *models[] = {"999G999D99", "S0000.00",   "$9,999.99MI", "9.999EEEE",
                                   "RN",         "FML999D9PR", "XXXX"};
    static const char *locales[] = {"AMERICAN_AMERICA.US7ASCII", "GERMAN_GERMANY.WE8ISO8859P1",
                                    "JAPANESE_JAPAN.JA16SJIS"};
    for (const char *l : locales) {
        LangId h = handle(l);
        // Made once per locale, used by all the models, and released by lsfcln after the last.
        LsfContext *ctx = lsfini(&h);
        for (const char *m : models) {
            const std::string literal =
                std::to_string(rng() % 100000) + "." + std::to_string(rng() % 100);
            uint8_t num[22];
            uint32_t nl = 0, used = 0;
            lnmcpn(literal.data(), static_cast<uint32_t>(literal.size()), num, &nl, 0, 0, 0, 0,
                   &used, nullptr);
            NumFormat fmt{};
            lnmpfl(m, static_cast<uint32_t>(std::strlen(m)), &fmt, &h);
            char out[256];
            const uint32_t w = lnmnft(num, static_cast<int32_t>(nl), &fmt, out, &h);
            d.add(out, w);
            uint8_t back[22];
            uint32_t bl = 0;
            // Reads the printed text back under the same model, so both directions of the
            // conversion enter the digest.
            lnmfcn(out, w, &fmt, back, &bl, &h);
            d.add(back, bl);
            // Each value follows a tag that names its type, and a 0 ends the list. Variable
            // arguments are not converted to the type expected, so the casts must match the tags:
            // a plain rng() result can be wider than the 32 bits of an LSF_INT.
            const int32_t p =
                lsfp(ctx, out, sizeof out, "%s=%08.3f %d %x [%-6s]", LSF_STRING, m, LSF_DOUBLE,
                     static_cast<double>(rng() % 10000) / 7.0, LSF_INT, static_cast<int32_t>(rng()),
                     LSF_INT, static_cast<int32_t>(rng()), LSF_STRING, l, 0);
            // A result of zero or less adds nothing. Cast to size_t, a negative one would become
            // an enormous length.
            if (p > 0) d.add(out, static_cast<size_t>(p));
        }
        lsfcln(ctx);
    }
}

using Work = void (*)(std::mt19937 &, Digest &);
// All of these draw from one generator, so the place in this list decides which random input each
// receives.
const Work works[] = {convert_work, compare_work, number_work, date_work,
                      sortkey_work, message_work, format_work};

// The digest of every piece of work, in order, from one seed.
uint64_t run_all(uint32_t seed, int rounds) {
    std::mt19937 rng(seed);
    Digest d;
    for (int r = 0; r < rounds; ++r)
        for (Work w : works) w(rng, d);
    return d.h;
}

TEST(Threads, SixteenThreadsAgreeWithOne) {
    // Sixteen seeds, each run for six rounds, first one after another and then all at once.
    constexpr int threads = 16, rounds = 6;
    msgtest::TempDir dir;
    // Set before the first run and not changed afterwards, so the threads can read the name
    // without a lock. The directory object stays in scope until they have been joined.
    message_file = dir.put("F.MSB", msgtest::write_file(msgtest::numbered(300, 1, 2)));
    ASSERT_EQ(chmod(message_file.c_str(), 0444), 0); // shared and read-only
    // Sized in advance, so each thread writes an element of its own and the vector does not move
    // while they run.
    std::vector<uint64_t> expected(threads), got(threads);
    for (int t = 0; t < threads; ++t)
        expected[t] = run_all(1000u + static_cast<uint32_t>(t), rounds);
    std::vector<std::thread> pool;
    // The index is captured by value because the loop changes t while the threads are running.
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] { got[t] = run_all(1000u + static_cast<uint32_t>(t), rounds); });
    // Joining comes before the comparison: it waits for the results and makes each thread's write
    // visible here.
    for (std::thread &th : pool) th.join();
    for (int t = 0; t < threads; ++t) EXPECT_EQ(got[t], expected[t]) << "thread " << t;
}

} // namespace
