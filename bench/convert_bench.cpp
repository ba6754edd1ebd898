// Character set conversion beside the C library's iconv and ICU: the same
// 1 MiB texts converted in one process, the fastest of passes repeated until
// stable, and the time ratios (peer / ours; above 1 means we are faster).
// Every text is one that all sides convert without loss. Single-byte pairs are
// also compared with a plain 256-byte table loop.
#include <iconv.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "velmnt23/velmnt23.h"

namespace {

using Bytes = std::vector<uint8_t>;
// A lower bound: make_text stops at the first whole batch that reaches it.
constexpr size_t text_size = 1 << 20;

// f returns the bytes it produced, and each pass overwrites *out_bytes, so after timing it holds
// the size from the last pass. With the defaults of stable_seconds a call takes at least 9 passes
// and 0.3 seconds, unless 400 passes come first.
double best_seconds(const std::function<size_t()> &f, size_t *out_bytes) {
    return velbench::stable_seconds([&] { *out_bytes = f(); });
}

// Text in `charset` (an iconv name) made of random characters from `pool`
// (UTF-8 code points), cut to whole characters near text_size bytes.
Bytes make_text(const char *charset, const std::vector<uint32_t> &pool, uint32_t seed) {
    // The fixed seed gives the same text on every run for the same pool, so results can be
    // compared between runs.
    std::mt19937 rng(seed);
    std::string utf8;
    Bytes out;
    iconv_t cd = iconv_open(charset, "UTF-8");
    // Text grows by batches of 4096 characters. With one byte per character, 256 batches give
    // exactly 1,048,576 bytes; wider characters overshoot by less than one batch.
    while (out.size() < text_size) {
        utf8.clear();
        for (int i = 0; i < 4096; ++i) velbench::put_utf8(utf8, pool[rng() % pool.size()]);
        Bytes chunk(utf8.size() * 4 + 16);
        char *in = utf8.data(), *o = reinterpret_cast<char *>(chunk.data());
        size_t il = utf8.size(), ol = chunk.size();
        // The result is not examined, so the pool must be non-empty and hold characters that
        // charset can encode; iconv would stop at the first one it cannot, and the rest of the
        // batch would be missing.
        iconv(cd, &in, &il, &o, &ol);
        iconv(cd, nullptr, nullptr, &o, &ol); // close a shifted run
        // ol is the room left over, so the difference is what both calls wrote.
        chunk.resize(chunk.size() - ol);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    iconv_close(cd);
    return out;
}

using velbench::join;
using velbench::range;

// Keeps the code points that every listed iconv charset can encode.
std::vector<uint32_t> encodable(std::vector<uint32_t> pool,
                                std::initializer_list<const char *> charsets) {
    std::vector<uint32_t> keep;
    for (uint32_t c : pool) {
        bool ok = true;
        for (const char *cs : charsets) {
            // A fresh descriptor per character and charset keeps a shift state or an error from
            // touching the next test.
            iconv_t cd = iconv_open(cs, "UTF-32LE");
            char in[4], outb[16];
            // The bytes are copied in host order, which matches UTF-32LE on a little-endian
            // machine.
            std::memcpy(in, &c, 4);
            char *ip = in, *op = outb;
            size_t il = 4, ol = sizeof outb;
            ok = ok && iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
            iconv_close(cd);
        }
        if (ok) keep.push_back(c);
    }
    return keep;
}

// One conversion to time, with the charsets spelled as each library wants them. single_byte may be
// set only when both charsets use one byte per character, because run then builds a table indexed
// by the input byte.
struct Pair {
    const char *title;
    const char *ours_from, *ours_to;   // our charset names
    const char *iconv_from, *iconv_to; // iconv names
    const char *icu_from, *icu_to;     // ICU names, null where ICU is not compared
    bool single_byte;
    std::vector<uint32_t> pool;
};

// Builds the text, wraps each side in a callable that converts all of it and returns the output
// size, times them in turn and prints the results. Setup stays outside the callables so that
// lookups and opens are not timed.
void run(const Pair &p) {
    const Bytes text = make_text(p.iconv_from, p.pool, 7);
    // Every side writes from the start of this one buffer, so a later pass overwrites the earlier
    // output.
    Bytes out(text.size() * 4 + 64);
    size_t n_ours = 0, n_iconv = 0, n_icu = 0, n_table = 0;

    const CharsetDesc *from =
        lihchtoid(p.ours_from, static_cast<uint32_t>(std::strlen(p.ours_from)));
    const CharsetDesc *to = lihchtoid(p.ours_to, static_cast<uint32_t>(std::strlen(p.ours_to)));
    NlsStatus st;
    std::memset(&st, 0, sizeof st);
    const auto ours = [&] {
        return static_cast<size_t>(ligcnv(out.data(), to, static_cast<uint32_t>(out.size()),
                                          text.data(), from, static_cast<uint32_t>(text.size()),
                                          &st));
    };

    iconv_t cd = iconv_open(p.iconv_to, p.iconv_from);
    const auto with_iconv = [&] {
        // Returns the descriptor to its initial state, since it is reused for every pass.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char *in = reinterpret_cast<char *>(const_cast<uint8_t *>(text.data()));
        char *o = reinterpret_cast<char *>(out.data());
        size_t il = text.size(), ol = out.size();
        // An error leaves in and il at the offending input, so stepping over one byte lets the
        // conversion resume, and il shrinks each time, which ends the loop.
        while (il > 0) {
            if (iconv(cd, &in, &il, &o, &ol) == static_cast<size_t>(-1)) {
                ++in; // skip what iconv cannot convert, as -c does
                --il;
            }
        }
        // Writes any closing shift sequence a stateful target such as IBM939 needs, so it counts
        // in the output size.
        iconv(cd, nullptr, nullptr, &o, &ol);
        return out.size() - ol;
    };

    UConverter *src = nullptr, *dst = nullptr;
    if (p.icu_from) {
        // ICU calls do nothing once err holds a failure, so one check covers both opens. After a
        // failure src is null, and the code below takes that as the sign to leave ICU out.
        UErrorCode err = U_ZERO_ERROR;
        src = ucnv_open(p.icu_from, &err);
        dst = ucnv_open(p.icu_to, &err);
        if (U_FAILURE(err)) std::printf("  ICU converter unavailable (%s)\n", u_errorName(err));
        if (U_FAILURE(err)) ucnv_close(src), ucnv_close(dst), src = dst = nullptr;
    }
    UChar pivot[1024];
    const auto with_icu = [&] {
        UErrorCode e = U_ZERO_ERROR;
        char *o = reinterpret_cast<char *>(out.data());
        const char *in = reinterpret_cast<const char *>(text.data());
        // Equal pointers mark the UTF-16 pivot as empty. The two true arguments reset the
        // converters and flush at the end, making each pass a complete conversion.
        UChar *ps = pivot, *pt = pivot;
        ucnv_convertEx(dst, src, &o, reinterpret_cast<char *>(out.data() + out.size()), &in,
                       in + text.size(), pivot, &ps, &pt, pivot + 1024, true, true, &e);
        return static_cast<size_t>(o - reinterpret_cast<char *>(out.data()));
    };

    uint8_t table[256] = {};
    // Composes both mappings into one lookup; the loop body does not run for multi-byte pairs. A
    // universal code of 65 takes from_universal[65], while one of 1000 or more takes entry 128.
    for (int b = 0; p.single_byte && b < 256; ++b) {
        const uint16_t u = from->to_universal[b];
        table[b] = to->from_universal[u < 1000 ? u : 128];
    }
    const auto with_table = [&] {
        const uint8_t *s = text.data();
        uint8_t *d = out.data();
        for (size_t i = 0, n = text.size(); i < n; ++i) d[i] = table[s[i]];
        return text.size();
    };

    // Three rounds, every side in turn, each keeping its fastest: a change of the
    // machine's load then meets every side alike.
    double t_ours = 1e9, t_iconv = 1e9, t_icu = src ? 1e9 : 0, t_table = p.single_byte ? 1e9 : 0;
    for (int round = 0; round < 3; ++round) {
        t_ours = std::min(t_ours, best_seconds(ours, &n_ours));
        t_iconv = std::min(t_iconv, best_seconds(with_iconv, &n_iconv));
        // A side that is skipped keeps its time of 0, which the printing below tests, as src is
        // closed by then.
        if (src) t_icu = std::min(t_icu, best_seconds(with_icu, &n_icu));
        if (p.single_byte) t_table = std::min(t_table, best_seconds(with_table, &n_table));
    }
    iconv_close(cd);
    if (src) ucnv_close(src), ucnv_close(dst);

    // Rates count input bytes, so sides are comparable even if their output sizes differ. Reading
    // 1 MiB in 0.5 ms shows as 2000 MiB/s.
    const double mib = static_cast<double>(text.size()) / (1 << 20);
    std::printf("%s (%zu bytes in)\n", p.title, text.size());
    std::printf("  ours   %8.3f ms  %7.0f MiB/s  %zu bytes out\n", t_ours * 1e3, mib / t_ours,
                n_ours);
    std::printf("  iconv  %8.3f ms  %7.0f MiB/s  %zu bytes out   iconv/ours %.2f\n", t_iconv * 1e3,
                mib / t_iconv, n_iconv, t_iconv / t_ours);
    if (t_icu > 0)
        std::printf("  ICU    %8.3f ms  %7.0f MiB/s  %zu bytes out   ICU/ours   %.2f\n",
                    t_icu * 1e3, mib / t_icu, n_icu, t_icu / t_ours);
    if (t_table > 0)
        std::printf("  table  %8.3f ms  %7.0f MiB/s                    table/ours %.2f\n",
                    t_table * 1e3, mib / t_table, t_table / t_ours);
    velbench::report_ratio(std::string("convert ") + p.title, "iconv", t_iconv, t_ours);
    if (t_icu > 0) velbench::report_ratio(std::string("convert ") + p.title, "ICU", t_icu, t_ours);
}

} // namespace

int main() {
    const auto latin1 = join({range(0x20, 0x7E), range(0xA0, 0xFF)});
    // Listing the ASCII range twice weights the random picks: 190 of 254 entries, about 75%, are
    // ASCII.
    const auto western = join({range(0x20, 0x7E), range(0x20, 0x7E), range(0xC0, 0xFF)});
    // Kana, kanji and half-width katakana candidates; encodable drops those a charset lacks before
    // any text is made.
    const auto japanese =
        join({range(0x20, 0x7E), range(0x3041, 0x3093), range(0x30A1, 0x30F6),
              range(0x4E00, 0x4FFF), range(0x6F22, 0x6FFF), range(0xFF66, 0xFF9D)});
    const auto chinese = join({range(0x20, 0x7E), range(0x4E00, 0x5FFF), range(0x3000, 0x3003)});
    const Pair pairs[] = {
        {"ISO 8859-1 to US7ASCII (ASCII text)", "WE8ISO8859P1", "US7ASCII", "ISO-8859-1", "ASCII",
         "ISO-8859-1", "US-ASCII", true, range(0x20, 0x7E)},
        {"IBM850 to ISO 8859-1", "WE8PC850", "WE8ISO8859P1", "IBM850", "ISO-8859-1", "ibm-850",
         "ISO-8859-1", true, encodable(latin1, {"IBM850"})},
        {"ISO 8859-1 to EBCDIC 037", "WE8ISO8859P1", "WE8EBCDIC37", "ISO-8859-1", "IBM037",
         "ISO-8859-1", "ibm-37", true, western},
        {"Shift-JIS to EUC-JP", "JA16SJIS", "JA16EUC", "SHIFT_JIS", "EUC-JP", "ibm-943_P15A-2003",
         "EUC-JP", false, encodable(japanese, {"SHIFT_JIS", "EUC-JP"})},
        {"EUC-JP to the host double-byte charset", "JA16EUC", "JA16DBCS", "EUC-JP", "IBM939",
         "EUC-JP", "ibm-939", false, encodable(japanese, {"EUC-JP", "IBM939", "SHIFT_JIS"})},
        {"Big5 to EUC-TW", "ZHT16BIG5", "ZHT32EUC", "BIG5", "EUC-TW", "windows-950", "ibm-964",
         false, encodable(chinese, {"BIG5", "EUC-TW"})},
    };
    for (const Pair &p : pairs) run(p);
    return 0;
}
