// UTF-8 to and from six charsets beside the C library's iconv and ICU's
// ucnv_convertEx: the same 1 MiB texts converted in one process, peers set up
// outside the timing, repeated until stable; prints peer time / ours (above 1
// means we are faster).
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
// A lower bound, not an exact size: make_utf8 stops at the first character that reaches 1048576
// bytes, so a text may run a byte or two over.
constexpr size_t text_size = 1 << 20;

// The best time of f, which stores its output size in *out_bytes.
double best_seconds(const std::function<size_t()> &f, size_t *out_bytes) {
    // Each repeat overwrites *out_bytes, so the size kept is that of the last run.
    return velbench::stable_seconds([&] { *out_bytes = f(); });
}

using velbench::join;
using velbench::put_utf8;
using velbench::range;

// The code points of pool that iconv's charset and ours both hold.
std::vector<uint32_t> encodable(const std::vector<uint32_t> &pool, const char *iconv_name,
                                const CharsetDesc *ours) {
    std::vector<uint32_t> keep;
    // The source charset is little-endian because the code point's bytes are copied as they lie in
    // memory, which presumes a little-endian host.
    iconv_t cd = iconv_open(iconv_name, "UTF-32LE");
    for (uint32_t c : pool) {
        char in[4], outb[16];
        std::memcpy(in, &c, 4);
        char *ip = in, *op = outb;
        size_t il = 4, ol = sizeof outb;
        // Returns the descriptor to its initial state, so that a rejected character or a leftover
        // shift can't affect the verdict on the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        uint32_t code;
        // Success may return a nonzero count of irreversible conversions, so only (size_t)-1
        // counts as failure. The code from veluni2cs is dropped; just its verdict matters.
        if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && veluni2cs(ours, c, &code))
            keep.push_back(c);
    }
    iconv_close(cd);
    return keep;
}

// UTF-8 text of random characters from pool, near text_size bytes.
Bytes make_utf8(const std::vector<uint32_t> &pool, uint32_t seed) {
    // The standard fixes the mt19937 sequence, so one seed and pool give the same text in every
    // run. The pool must not be empty, since its size is the divisor below.
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < text_size) put_utf8(s, pool[rng() % pool.size()]);
    return Bytes(s.begin(), s.end());
}

// One charset under the name each library knows it by, with the candidate characters before
// encodable narrows them.
struct Charset {
    const char *ours, *iconv_name, *icu_name;
    std::vector<uint32_t> pool;
};

// The descriptor is opened once and reused by all repeats. out must hold the whole result: the
// loop doesn't look at errno, so a full buffer would be treated like a bad byte and input would be
// skipped.
double time_iconv(const char *to, const char *from, const Bytes &in, Bytes &out, size_t *n) {
    iconv_t cd = iconv_open(to, from);
    const double t = best_seconds(
        [&] {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char *ip = reinterpret_cast<char *>(const_cast<uint8_t *>(in.data()));
            char *op = reinterpret_cast<char *>(out.data());
            size_t il = in.size(), ol = out.size();
            // iconv moves ip, op and both remaining counts itself, so after an error the loop
            // resumes where it stopped.
            while (il > 0)
                if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
                    // Skipping one byte guarantees progress; without it the same bad byte would
                    // fail forever.
                    ++ip;
                    --il;
                }
            // With no input but an output pointer, iconv writes whatever returns a stateful
            // charset to its initial state, and those bytes count in the size.
            iconv(cd, nullptr, nullptr, &op, &ol);
            return out.size() - ol;
        },
        n);
    iconv_close(cd);
    return t;
}

// Returns 0 when either converter can't be opened, which report takes as having no ICU figure.
double time_icu(const char *to, const char *from, const Bytes &in, Bytes &out, size_t *n) {
    UErrorCode err = U_ZERO_ERROR;
    UConverter *src = ucnv_open(from, &err);
    // ICU calls do nothing once err holds a failure, so the single check below covers both opens.
    UConverter *dst = ucnv_open(to, &err);
    double t = 0;
    if (U_FAILURE(err)) {
        std::printf("  ICU converter unavailable (%s)\n", u_errorName(err));
    } else {
        static UChar pivot[1024];
        t = best_seconds(
            [&] {
                // Must start fresh in every repeat, because a failure left from an earlier one
                // would turn the call into a no-op.
                UErrorCode e = U_ZERO_ERROR;
                char *o = reinterpret_cast<char *>(out.data());
                const char *ip = reinterpret_cast<const char *>(in.data());
                // Equal read and write pointers mark the UTF-16 pivot as empty.
                UChar *ps = pivot, *pt = pivot;
                // The two true arguments reset both converters and flush them, so each repeat
                // treats the input as one complete text.
                ucnv_convertEx(dst, src, &o, reinterpret_cast<char *>(out.data() + out.size()), &ip,
                               ip + in.size(), pivot, &ps, &pt, pivot + 1024, true, true, &e);
                return static_cast<size_t>(o - reinterpret_cast<char *>(out.data()));
            },
            n);
    }
    // ucnv_close accepts null, so this also holds after a failed open.
    ucnv_close(src);
    ucnv_close(dst);
    return t;
}

void report(const char *title, size_t in_bytes, double ours, size_t n_ours, double t_iconv,
            size_t n_iconv, double t_icu, size_t n_icu) {
    // Rates are based on input bytes for all converters: 2097152 bytes are 2 MiB, and 4 ms for
    // them gives 500 MiB/s.
    const double mib = static_cast<double>(in_bytes) / (1 << 20);
    std::printf("%s (%zu bytes in)\n", title, in_bytes);
    std::printf("  ours   %8.3f ms  %7.0f MiB/s  %zu bytes out\n", ours * 1e3, mib / ours, n_ours);
    std::printf("  iconv  %8.3f ms  %7.0f MiB/s  %zu bytes out   iconv/ours %.2f\n", t_iconv * 1e3,
                mib / t_iconv, n_iconv, t_iconv / ours);
    if (t_icu > 0)
        std::printf("  ICU    %8.3f ms  %7.0f MiB/s  %zu bytes out   ICU/ours   %.2f\n",
                    t_icu * 1e3, mib / t_icu, n_icu, t_icu / ours);
    // Without ICU, iconv's time fills both places, so the 0 can't win the minimum. With ours at 2
    // ms, iconv at 6 and ICU at 5, the line prints 2.50.
    const double peer = std::min(t_iconv, t_icu > 0 ? t_icu : t_iconv);
    std::printf("  faster peer / ours: %.2f\n", peer / ours);
    velbench::report_ratio(title, "iconv", t_iconv, ours);
    if (t_icu > 0) velbench::report_ratio(title, "ICU ucnv_convertEx", t_icu, ours);
}

// Measures both directions for one charset. The UTF-8 text is built first, and our own converter
// derives from it the charset text that all converters read on the way back.
void run(const Charset &c) {
    const CharsetDesc *cs = lihchtoid(c.ours, static_cast<uint32_t>(std::strlen(c.ours)));
    const Bytes utf8 = make_utf8(encodable(c.pool, c.iconv_name, cs), 11);
    // Allocated with room to spare, then cut to the length velu82cs returns, so no padding gets
    // into the second measurement.
    Bytes text(utf8.size() * 2 + 64);
    NlsStatus st = {};
    text.resize(velu82cs(text.data(), cs, static_cast<uint32_t>(text.size()), utf8.data(),
                         static_cast<uint32_t>(utf8.size()), VEL_UTF8_FINAL, nullptr, &st));
    // Shared by every converter in both directions, hence sized for the larger need; only the
    // sizes are kept, not the contents.
    Bytes out(utf8.size() * 4 + 64);
    size_t n_ours = 0, n_iconv = 0, n_icu = 0;

    std::string title = std::string("UTF-8 to ") + c.ours;
    double t = best_seconds(
        [&] {
            NlsStatus s = {};
            return static_cast<size_t>(velu82cs(out.data(), cs, static_cast<uint32_t>(out.size()),
                                                utf8.data(), static_cast<uint32_t>(utf8.size()),
                                                VEL_UTF8_FINAL, nullptr, &s));
        },
        &n_ours);
    double ti = time_iconv(c.iconv_name, "UTF-8", utf8, out, &n_iconv);
    double tu = time_icu(c.icu_name, "UTF-8", utf8, out, &n_icu);
    report(title.c_str(), utf8.size(), t, n_ours, ti, n_iconv, tu, n_icu);

    title = std::string(c.ours) + " to UTF-8";
    t = best_seconds(
        [&] {
            NlsStatus s = {};
            return static_cast<size_t>(velcs2u8(out.data(), static_cast<uint32_t>(out.size()),
                                                text.data(), cs, static_cast<uint32_t>(text.size()),
                                                VEL_UTF8_FINAL, nullptr, &s));
        },
        &n_ours);
    ti = time_iconv("UTF-8", c.iconv_name, text, out, &n_iconv);
    tu = time_icu("UTF-8", c.icu_name, text, out, &n_icu);
    // The input is now the charset text, so the rates refer to its size and not to that of the
    // UTF-8.
    report(title.c_str(), text.size(), t, n_ours, ti, n_iconv, tu, n_icu);
}

} // namespace

int main() {
    // Leaves out the control characters 0x7F to 0x9F.
    const auto latin1 = join({range(0x20, 0x7E), range(0xA0, 0xFF)});
    // ASCII, hiragana, katakana, two stretches of Han and halfwidth katakana; encodable drops what
    // either Japanese charset lacks.
    const auto japanese =
        join({range(0x20, 0x7E), range(0x3041, 0x3093), range(0x30A1, 0x30F6),
              range(0x4E00, 0x4FFF), range(0x6F22, 0x6FFF), range(0xFF66, 0xFF9D)});
    const auto korean = join({range(0x20, 0x7E), range(0xAC00, 0xD7A3), range(0x3131, 0x318E)});
    const auto chinese = join({range(0x20, 0x7E), range(0x4E00, 0x5FFF), range(0x3000, 0x3003)});
    const Charset charsets[] = {
        {"JA16SJIS", "SHIFT_JIS", "ibm-943_P15A-2003", japanese},
        {"JA16EUC", "EUC-JP", "EUC-JP", japanese},
        {"KO16KSC5601", "EUC-KR", "EUC-KR", korean},
        {"ZHT16BIG5", "BIG5", "windows-950", chinese},
        {"WE8ISO8859P1", "ISO-8859-1", "ISO-8859-1", latin1},
        {"WE8EBCDIC37", "IBM037", "ibm-37", latin1},
    };
    for (const Charset &c : charsets) run(c);
    return 0;
}
