// Our multibyte conversions against the C library's iconv, character by
// character over every code of each charset pair that has a converter (the
// expected data in tests/convert/data/ come from tools/gen/gen_convert.py);
// round trips where the mapping is one-to-one; the replacement code wherever
// a mapping is missing. Single-byte pairs against the published byte maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "convert_helpers.hpp"

using namespace convert_test;

namespace {

// Compares the converters with reference files, one code at a time and as whole texts. load
// expands a file into a map from source code to expected code; encode and decode turn codes into
// bytes and back, and ours runs one code through ligcnv between them. The pairs table gives the
// direction, the replacement code and the codes a converter refuses, and drives both the
// per-character test and the joined-text test. Round trips, single-byte pairs and the EBCDIC
// substitute control have tests of their own.
constexpr uint32_t undefined = 0xFFFFFFFFu;

// source code -> iconv's target code (undefined where iconv has no character).
std::map<uint32_t, uint32_t> load(const std::string &name) {
    std::ifstream f(std::string(VELMNT23_TEST_DATA) + "/../convert/data/" + name + ".txt");
    // A missing file is reported but does not stop the caller, which gets an empty map.
    EXPECT_TRUE(f.good()) << name;
    std::map<uint32_t, uint32_t> m;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string src, dst;
        uint32_t n;
        s >> src >> dst >> n;
        const uint32_t a = static_cast<uint32_t>(std::stoul(src, nullptr, 16));
        const uint32_t b =
            dst == "-" ? undefined : static_cast<uint32_t>(std::stoul(dst, nullptr, 16));
        // A line stands for n consecutive codes: source 8140, target 4040 and count 3 map
        // 0x8140-0x8142 to 0x4040-0x4042. A dash marks the whole run as undefined.
        for (uint32_t i = 0; i < n; ++i) m[a + i] = b == undefined ? undefined : b + i;
    }
    return m;
}

// Writes the code's bytes from the highest down without leading zeros. For a host charset a
// two-byte code gets its own shift pair: 0x4242 becomes 0x0E 0x42 0x42 0x0F, while 0x41 stays one
// byte. Host codes must not exceed two bytes, because the shift-out goes in just before the last
// two.
Bytes encode(uint32_t code, bool host) {
    Bytes b;
    if (code > 0xFFFFFF) b.push_back(static_cast<uint8_t>(code >> 24));
    if (code > 0xFFFF) b.push_back(static_cast<uint8_t>(code >> 16));
    if (code > 0xFF) {
        if (host) b.push_back(0x0E);
        b.push_back(static_cast<uint8_t>(code >> 8));
    }
    b.push_back(static_cast<uint8_t>(code));
    if (host && code > 0xFF) b.push_back(0x0F);
    return b;
}

// Undoes encode: shift bytes are dropped wherever they stand and the others are joined with the
// highest first, so 0x0E 0x42 0x42 0x0F gives 0x4242. Empty input gives 0.
uint32_t decode(const Bytes &b) {
    uint32_t v = 0;
    for (uint8_t x : b)
        if (x != 0x0E && x != 0x0F) v = v << 8 | x;
    return v;
}

// host_in describes the source side only. Shift bytes in the output are handled by the tests,
// either dropped by decode or rebuilt when single results are joined.
struct Pair {
    const char *data, *from, *to;
    bool host_in;
    std::function<bool(uint32_t)> excepted; // iconv has a mapping that our fixed ranges exclude
    uint32_t replacement; // what a missing mapping gives (0: no table, not checked)
    const char *why;
    // Reverse tables built from the forward ones: where the published table
    // lists a character twice, ours gives the code the forward table maps
    // from, which may differ from iconv's choice.
    bool inverse_of_forward = false;
};

bool sjis_in_ranges(uint32_t c) {
    return (c >= 0x8140 && c <= 0x859F) || (c >= 0x8890 && c <= 0x9FFF) ||
           (c >= 0xE040 && c <= 0xEAAF) || (c >= 0xF040 && c <= 0xFC46);
}
// The lead byte alone decides. Besides rows 0xA4-0xAF, rows 0xC9 and 0xFE are left out too.
bool ksc_in_rows(uint32_t c) {
    const uint32_t l = c >> 8;
    return (l >= 0xA1 && l <= 0xA3) || (l >= 0xB0 && l <= 0xC8) || (l >= 0xCA && l <= 0xFD);
}
// Serves both as the list of accepted sources for kdbcs_to_ksc and as the reverse coverage for the
// ksc_to_kdbcs round trip, so a change here affects both tests. In the range from 0x5041 the trail
// byte is tested as well: 0x5141 passes and 0x5140 does not.
bool kdbcs_in_tables(uint32_t c) {
    return c == 0x4040 || (c >= 0x4141 && c <= 0x41F9) || (c >= 0x4241 && c <= 0x42F9) ||
           (c >= 0x5041 && c <= 0x67C2 && (c & 0xFF) >= 0x41) || (c >= 0x8861 && c <= 0xD3B7);
}
// Codes above two bytes pass only with the prefix 0x8EA2, and in row 0xF2 only up to 0x8EA2F2C4.
// Two-byte codes pass unless they fall in a refused row or past a row's end: 0xA5F0 passes, 0xA5F1
// does not.
bool cns_accepted(uint32_t c) {
    if (c > 0xFFFF) return (c >> 16) == 0x8EA2 && !((c >> 8 & 0xFF) == 0xF2 && (c & 0xFF) >= 0xC5);
    const uint32_t r = c >> 8, k = c & 0xFF;
    return !((r >= 0xA6 && r <= 0xC3) || (r == 0xA5 && k > 0xF0) || (r == 0xA3 && k > 0xCE) ||
             (r == 0xFD && k > 0xCB));
}
// Lists refusals, so any other code counts as accepted: 0xA3BF and 0xC6A0 pass, 0xA3C0 and 0xC6A1
// do not.
bool big5_accepted(uint32_t c) {
    const uint32_t l = c >> 8, t = c & 0xFF;
    return !(l == 0xC7 || l == 0xC8 || (l == 0xA3 && t > 0xBF) || (l == 0xC6 && t >= 0xA1) ||
             (l == 0xF9 && t > 0xD5));
}

// ascii_to_dbcs and katakana_to_dbcs use the same two charsets as sjis_to_dbcs, but stand apart
// because their replacement is the single byte 0x6F and not 0x426F.
const Pair pairs[] = {
    {"sjis_to_euc", "JA16SJIS", "JA16EUC", false, [](uint32_t c) { return c >= 0xEAA3; }, 0,
     "codes from 0xEAA3 (the two JIS X 0208:1990 additions, user-defined rows) become 0xA1A9"},
    {"euc_to_sjis", "JA16EUC", "JA16SJIS", false, [](uint32_t) { return false; }, 0, ""},
    {"sjis_to_dbcs", "JA16SJIS", "JA16DBCS", false, [](uint32_t c) { return !sjis_in_ranges(c); },
     0x426F,
     "the NEC rows 0x87xx, the NEC-selected rows 0xED/0xEE and 0xFC47-0xFC4B lie outside the four "
     "range tables"},
    {"dbcs_to_sjis", "JA16DBCS", "JA16SJIS", true,
     [](uint32_t c) { return c != 0x4040 && (c < 0x4140 || c > 0x6883); }, 0x8148,
     "host codes outside 0x4140-0x6883 (the IBM extension rows 0x69xx-0x7Fxx) have no table", true},
    {"dbcs_to_930", "JA16DBCS", "JA16EBCDIC930", true, [](uint32_t) { return false; }, 0x6F, ""},
    {"930_to_dbcs", "JA16EBCDIC930", "JA16DBCS", true, [](uint32_t) { return false; }, 0x6F, ""},
    {"ascii_to_dbcs", "JA16SJIS", "JA16DBCS", false, [](uint32_t) { return false; }, 0x6F, ""},
    {"katakana_to_dbcs", "JA16SJIS", "JA16DBCS", false, [](uint32_t) { return false; }, 0x6F, ""},
    {"ksc_to_kdbcs", "KO16KSC5601", "KO16DBCS", false, [](uint32_t c) { return !ksc_in_rows(c); },
     0x4148,
     "KS X 1001 rows 0xA4-0xAF (jamo, Greek, box drawing, kana, Cyrillic) are outside the three "
     "row tables"},
    {"kdbcs_to_ksc", "KO16DBCS", "KO16KSC5601", true,
     [](uint32_t c) { return !kdbcs_in_tables(c); }, 0xA1A9,
     "host symbol rows 0x43xx-0x4Fxx and the jamo below 0x8861 have no table", true},
    {"ascii_to_kdbcs", "US7ASCII", "KO16DBCS", false, [](uint32_t) { return false; }, 0x6F, ""},
    {"cns_to_big5", "ZHT32CNS1164386", "ZHT16BIG5", false,
     [](uint32_t c) { return !cns_accepted(c); }, 0xA148,
     "plane 1 rows 0xA6-0xC3 and the row ends the converter refuses"},
    {"big5_to_cns", "ZHT16BIG5", "ZHT32CNS1164386", false,
     [](uint32_t c) { return !big5_accepted(c); }, 0xA1A9,
     "Big5 rows 0xC7-0xC8, 0xA3C0 up, 0xC6A1 up and 0xF9D6 up are refused; level 1 characters that "
     "EUC-TW puts outside plane 1 have no place in the two-byte table"},
};

uint32_t ours(const char *to, const char *from, uint32_t code, bool host_in, NlsStatus &st) {
    const Bytes in = encode(code, host_in);
    Bytes out(16);
    const uint32_t n =
        ligcnv(out.data(), cs(to), 16, in.data(), cs(from), static_cast<uint32_t>(in.size()), &st);
    // The buffer has to be cut to the converted length before decoding, or its unused zero bytes
    // would be shifted into the value and push the code out.
    out.resize(n);
    return decode(out);
}

TEST(Agreement, EveryCharacterAgreesWithIconv) {
    for (const Pair &p : pairs) {
        const auto expected = load(p.data);
        ASSERT_FALSE(expected.empty()) << p.data;
        NlsStatus st = fresh_status();
        uint32_t agreed = 0, excepted = 0, replaced = 0, duplicates = 0;
        NlsStatus fwd = fresh_status();
        for (const auto &[src, want] : expected) {
            const uint32_t got = ours(p.to, p.from, src, p.host_in, st);
            ASSERT_EQ(st.status_code, 0u) << p.data << " " << std::hex << src;
            // The order of these branches matters. For an inverse table, a result that is neither
            // iconv's nor the replacement is judged first, whether or not iconv has a mapping, and
            // must lead back to the source through the forward converter.
            if (p.inverse_of_forward && got != want && got != p.replacement) {
                // Runs the pair backwards. Both inverse rows go from a host charset to one without
                // shift bytes, so negating host_in describes the input of the opposite direction.
                EXPECT_EQ(ours(p.from, p.to, got, !p.host_in, fwd), src)
                    << p.data << " 0x" << std::hex << src << " gives 0x" << got << ", iconv 0x"
                    << want;
                ++duplicates;
            } else if (want != undefined && !p.excepted(src) &&
                       !(std::string(p.data) == "big5_to_cns" && src < 0xC700 && want > 0xFFFF)) {
                // In big5_to_cns a source below 0xC700 whose iconv target is longer than two bytes
                // does not come here; it is expected to give the replacement in the next branch.
                EXPECT_EQ(got, want) << p.data << " source 0x" << std::hex << src;
                ++agreed;
            } else if (want != undefined) {
                // A character iconv maps but the converter's fixed ranges refuse.
                const uint32_t r = p.replacement ? p.replacement : 0xA1A9;
                EXPECT_EQ(got, r) << p.data << " excepted source 0x" << std::hex << src << ": "
                                  << p.why;
                ++excepted;
            } else if (p.replacement) {
                // Reached only with a nonzero replacement, so for sjis_to_euc and euc_to_sjis the
                // codes unknown to iconv are converted but their result is not compared.
                EXPECT_EQ(got, p.replacement) << p.data << " unmapped source 0x" << std::hex << src;
                ++replaced;
            }
        }
        // Fails if every code of the file was excepted or replaced, which would leave no real
        // mapping tested.
        EXPECT_GT(agreed, 0u) << p.data;
        std::printf("%-16s %6u agree with iconv, %5u excepted, %5u replaced, %4u listed twice\n",
                    p.data, agreed, excepted, replaced, duplicates);
    }
}

// A long text of every code in a shuffled order, with single bytes among them,
// converts as its characters one by one: what a converter makes of a
// character never depends on its neighbours, whichever of its paths (a
// character near the end of a chunk, or one inside a long run) takes it.
TEST(Agreement, ATextConvertsAsItsCharactersOneByOne) {
    for (const Pair &p : pairs) {
        const auto expected = load(p.data);
        std::vector<uint32_t> codes;
        for (const auto &entry : expected) codes.push_back(entry.first);
        // Adds 94 single bytes 40 times each, 3760 in all, so that single bytes and double-byte
        // characters alternate often after the shuffle.
        for (uint32_t b = 0x21; b <= 0x7E; ++b) codes.insert(codes.end(), 40, b);
        std::shuffle(codes.begin(), codes.end(), std::mt19937(11));
        const bool host_out = std::strstr(p.to, "DBCS") || std::strstr(p.to, "930");

        Bytes text, joined;
        bool shifted = false;
        NlsStatus st = fresh_status();
        for (const uint32_t code : codes) {
            // On the host side each double-byte character keeps its own shift pair, so neighbours
            // in the text look like 0x0E 0x42 0x42 0x0F 0x0E 0x43 0x43 0x0F.
            const Bytes in = encode(code, p.host_in);
            text.insert(text.end(), in.begin(), in.end());
            Bytes one = convert(p.to, p.from, in, 16, st);
            if (host_out) {
                // The width is read from the presence of a shift-out, so this has to happen before
                // the shift bytes are erased.
                const bool two = std::find(one.begin(), one.end(), 0x0E) != one.end();
                one.erase(std::remove_if(one.begin(), one.end(),
                                         [](uint8_t x) { return x == 0x0E || x == 0x0F; }),
                          one.end());
                // Writes a shift byte only where the width changes. Results 0x4242, 0x4343 and
                // 0x41 join as 0x0E 0x42 0x42 0x43 0x43 0x0F 0x41, the form expected of the whole
                // text.
                if (two != shifted) joined.push_back(two ? 0x0E : 0x0F);
                shifted = two;
            }
            joined.insert(joined.end(), one.begin(), one.end());
        }
        // A text that ends on a double-byte character must still be closed with a shift-in.
        if (shifted) joined.push_back(0x0F);
        const Bytes whole = convert(p.to, p.from, text);
        // Equal sizes are required first, because the comparison below runs to the end of whole
        // and would otherwise read past joined.
        ASSERT_EQ(whole.size(), joined.size()) << p.data;
        const auto at = std::mismatch(whole.begin(), whole.end(), joined.begin());
        EXPECT_TRUE(at.first == whole.end())
            << p.data << ": the whole text differs at byte " << (at.first - whole.begin());
    }
}

TEST(Agreement, RoundTripsWhereTheMappingIsOneToOne) {
    struct Trip {
        const char *data, *a, *b;
        bool host_a, host_b;
        uint32_t replacement;
        bool (*reverse_covers)(uint32_t); // the reverse converter's tables hold the code
    } trips[] = {
        {"sjis_to_euc", "JA16SJIS", "JA16EUC", false, false, 0xA1A9, [](uint32_t) { return true; }},
        {"sjis_to_dbcs", "JA16SJIS", "JA16DBCS", false, true, 0x426F,
         [](uint32_t c) { return c == 0x4040 || (c >= 0x4140 && c <= 0x6883); }},
        {"ksc_to_kdbcs", "KO16KSC5601", "KO16DBCS", false, true, 0x4148, kdbcs_in_tables},
        {"cns_to_big5", "ZHT32CNS1164386", "ZHT16BIG5", false, false, 0xA148, big5_accepted},
        {"big5_to_cns", "ZHT16BIG5", "ZHT32CNS1164386", false, false, 0xA1A9, cns_accepted},
    };
    for (const Trip &t : trips) {
        const auto expected = load(t.data);
        NlsStatus st = fresh_status(), back = fresh_status();
        // Groups the sources by the code they convert to, which shows whether a target has a
        // single origin.
        std::map<uint32_t, std::vector<uint32_t>> sources;
        for (const auto &[src, want] : expected) {
            if (want == undefined) continue;
            const uint32_t got = ours(t.b, t.a, src, t.host_a, st);
            // A result equal to the replacement cannot be told from a missing mapping, so it is
            // left out even if the source really maps to that character.
            if (got != t.replacement) sources[got].push_back(src);
        }
        uint32_t checked = 0, shared = 0;
        for (const auto &[target, from] : sources) {
            if (!t.reverse_covers(target)) continue;
            // With several sources the way back can return only one of them, so such targets are
            // counted but not converted back.
            if (from.size() != 1) {
                ++shared;
                continue;
            }
            EXPECT_EQ(ours(t.a, t.b, target, t.host_b, back), from[0])
                << t.data << " 0x" << std::hex << from[0] << " -> 0x" << target;
            ++checked;
        }
        EXPECT_GT(checked, 100u) << t.data;
        std::printf("%-16s %6u round trips, %u targets shared by several sources\n", t.data,
                    checked, shared);
    }
}

// Single-byte pairs: every byte whose character (by the charsets' published
// tables) both charsets hold converts to a byte of that character.
TEST(Agreement, SingleBytePairsFollowThePublishedMaps) {
    std::ifstream f(std::string(VELMNT23_TEST_DATA) + "/../convert/data/single_byte_published.txt");
    ASSERT_TRUE(f.good());
    std::map<std::string, std::vector<int64_t>> published; // byte -> Unicode scalar, -1 none
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string name, v;
        s >> name;
        while (s >> v) published[name].push_back(v == "-" ? -1 : std::stoll(v, nullptr, 16));
        // Exactly 256 entries are required, since the vectors are later indexed with arbitrary
        // byte values.
        ASSERT_EQ(published[name].size(), 256u) << name;
    }
    ASSERT_GE(published.size(), 10u);
    uint32_t checked = 0;
    for (const auto &[from, src] : published) {
        // Takes every ordered pair, so both directions are tested, as is each charset against
        // itself.
        for (const auto &[to, dst] : published) {
            Bytes all(256);
            for (int b = 0; b < 256; ++b) all[b] = static_cast<uint8_t>(b);
            NlsStatus st = fresh_status();
            const Bytes got = convert(to.c_str(), from.c_str(), all, 256, st);
            // One output byte per input byte means that got[b] is the conversion of byte b.
            ASSERT_EQ(got.size(), 256u);
            for (int b = 0; b < 256; ++b) {
                if (src[b] < 0 || std::find(dst.begin(), dst.end(), src[b]) == dst.end()) continue;
                // Compares characters and not bytes: if the target table holds a character at two
                // positions, either one passes.
                EXPECT_EQ(dst[got[b]], src[b]) << from << " to " << to << " byte " << b;
                ++checked;
            }
        }
    }
    std::printf("single-byte pairs: %u bytes agree with the published tables\n", checked);
}

} // namespace

namespace {

// The SUB control of every EBCDIC charset is 0x3F, as the published tables
// (and the peers' converters) have it, in both directions.
TEST(Agreement, EbcdicSubstituteControl) {
    int seen = 0;
    for (int i = 0; lictbn[i]; ++i) {
        const CharsetDesc *d = lictbn[i];
        if (!(d->flags & LIC_SINGLE_BYTE) || !std::strstr(d->name, "EBCDIC")) continue;
        ++seen;
        // The letter A, 0xC1 in EBCDIC, goes along with the control to show that ordinary bytes
        // are converted too.
        EXPECT_EQ(convert_test::hex(convert_test::convert(d->name, "WE8ISO8859P1", {0x1A, 'A'})),
                  convert_test::hex({0x3F, 0xC1}))
            << d->name;
        EXPECT_EQ(convert_test::hex(convert_test::convert("WE8ISO8859P1", d->name, {0x3F})),
                  convert_test::hex({0x1A}))
            << d->name;
    }
    // Keeps the test from passing when the flag and name filter selects too few charsets.
    EXPECT_GE(seen, 10);
}

} // namespace
