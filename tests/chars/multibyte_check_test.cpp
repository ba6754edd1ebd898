// Every character of the multibyte charsets with a published mapping: the
// classes and case forms the tables give agree with the Unicode properties of
// the decoded character (tests/data/chars/multibyte_check.tsv, written by
// tools/gen/gen_multibyte.py from Python's unicodedata).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "chars_support.hpp"

namespace {

using chartest::Bytes;
using chartest::handle;

// Reads runs of consecutive codes from a data file and checks each code both as a bare number and
// as bytes under a cursor. A run holds the class letters and case deltas shared by its codes. The
// test opens each charset once, rebuilds the bytes of every code, and compares the liw functions
// (code) and the lim functions (cursor) with the same expectation. Totals per charset at the end
// show that the data covered the main charsets.
struct CheckRun {
    std::string charset, props;
    uint32_t first, last;
    int64_t lower_delta, upper_delta;
};

std::vector<CheckRun> runs() {
    std::ifstream f(VELMNT23_TEST_DATA "/chars/multibyte_check.tsv");
    std::vector<CheckRun> out;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        CheckRun r;
        std::string a, b;
        // The two codes are read as text because they are hexadecimal; the deltas are signed
        // decimal numbers.
        s >> r.charset >> a >> b >> r.props >> r.lower_delta >> r.upper_delta;
        r.first = static_cast<uint32_t>(std::stoul(a, nullptr, 16));
        r.last = static_cast<uint32_t>(std::stoul(b, nullptr, 16));
        out.push_back(r);
    }
    return out;
}

bool has(const std::string &props, char c) {
    return props.find(c) != std::string::npos;
}

TEST(MultibyteCheck, EveryCharacterAgreesWithUnicode) {
    const std::vector<CheckRun> all = runs();
    // A file that cannot be opened yields no runs, so this stops the test from passing on nothing.
    ASSERT_GT(all.size(), 1000u);
    std::map<std::string, uint32_t> checked;
    std::map<std::string, LangId> handles;
    uint32_t failures = 0;
    for (const CheckRun &r : all) {
        if (!handles.count(r.charset)) handles[r.charset] = handle(r.charset.c_str());
        const LangId &h = handles[r.charset];
        const bool stateful = (h.flags & LIH_SHIFT_BASED) != 0;
        // The failure count spans all runs: after 20 failures no further code is tested.
        for (uint32_t code = r.first; code <= r.last && failures < 20; ++code) {
            Bytes b;
            // In a shift-based charset the bytes mean a double-byte character only after a
            // shift-out.
            if (stateful) b.push_back(h.shift_out);
            // Goes from the top byte down and skips leading zeros only: 0x8260 gives 0x82 0x60,
            // and a zero after a nonzero byte would be kept.
            for (int shift = 24; shift >= 0; shift -= 8)
                if ((code >> shift) != 0) b.push_back(static_cast<uint8_t>(code >> shift));
            CharCursor c;
            limcpen(b.data(), static_cast<uint32_t>(b.size()), &c, &h);
            // A negative delta wraps modulo 2^32: 0x8281 with -0x21 adds 0xFFFFFFDF and gives
            // 0x8260.
            const uint32_t lower = code + static_cast<uint32_t>(r.lower_delta);
            const uint32_t upper = code + static_cast<uint32_t>(r.upper_delta);
            // The length excludes the shift-out, so three bytes must report 2. The case forms must
            // also lead back to the code wherever a delta is nonzero; with a zero delta that
            // comparison holds by itself.
            const bool ok = limclen(&c) == b.size() - (stateful ? 1 : 0) && limc2wx(&c) == code &&
                            (liwalpx(code, &h) != 0) == has(r.props, 'a') &&
                            (limalpx(&c) != 0) == has(r.props, 'a') &&
                            (liwdigx(code, &h) != 0) == has(r.props, 'd') &&
                            (limdigx(&c) != 0) == has(r.props, 'd') &&
                            (liwspax(code, &h) != 0) == has(r.props, 's') &&
                            (limspax(&c) != 0) == has(r.props, 's') &&
                            (liwuppx(code, &h) != 0) == has(r.props, 'u') &&
                            (limuppx(&c) != 0) == has(r.props, 'u') &&
                            (liwlowx(code, &h) != 0) == has(r.props, 'l') &&
                            (limlowx(&c) != 0) == has(r.props, 'l') && liwc2lx(code, &h) == lower &&
                            lim2wlx(&c) == lower && liwc2ux(code, &h) == upper &&
                            lim2wux(&c) == upper &&
                            liwc2ux(lower, &h) == (r.lower_delta ? code : liwc2ux(code, &h)) &&
                            liwc2lx(upper, &h) == (r.upper_delta ? code : liwc2lx(code, &h)) &&
                            liwcntx(code, &h) == 0 && limcntx(&c) == 0;
            if (!ok) {
                ++failures;
                ADD_FAILURE() << r.charset << " " << std::hex << code << " expected " << r.props;
            }
            ++checked[r.charset];
        }
    }
    EXPECT_EQ(failures, 0u);
    // A charset absent from the data gets a count of 0 here and fails.
    for (const char *name :
         {"JA16VMS", "JA16EUC", "JA16SJIS", "JA16DBCS", "JA16EBCDIC930", "KO16KSC5601", "KO16DBCS",
          "ZHS16CGB231280", "ZHT32EUC", "ZHT32CNS1164386", "ZHT16BIG5"})
        EXPECT_GT(checked[name], 6000u) << name;
}

} // namespace
