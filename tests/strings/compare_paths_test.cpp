// The linguistic comparison's shortcuts (shared leading bytes skipped, weights
// taken straight from the tables where no rule can apply) give exactly the
// result of stepping through the weight rules from the start of both texts:
// for every sort with weights, exact and caseless, with texts that end at a
// zero byte and texts that end only at their counts.
#include "support.hpp"

#include <random>
#include <vector>

#include "strings/internal.hpp"

using namespace strings_test;

namespace {

struct Mode {
    bool caseless, zero_ends;
};
constexpr Mode modes[] = {{false, true}, {true, true}, {false, false}, {true, false}};

// The public forms that reach each mode.
int32_t public_compare(const LangId &h, const std::string &a, const std::string &b, Mode m) {
    NlsStatus st{};
    const auto n1 = static_cast<uint32_t>(a.size()), n2 = static_cast<uint32_t>(b.size());
    if (m.zero_ends)
        return m.caseless ? lincml(a.data(), n1, b.data(), n2, &h, &st)
                          : lincmp(a.data(), n1, b.data(), n2, &h, &st);
    return m.caseless ? lircml(a.data(), n1, b.data(), n2, &h, &st)
                      : lircmp(a.data(), n1, b.data(), n2, &h, &st);
}

int32_t stepwise(const LangId &h, const std::string &a, const std::string &b, Mode m) {
    return vel::strings::linguistic_compare_stepwise(
        reinterpret_cast<const uint8_t *>(a.data()), static_cast<uint32_t>(a.size()),
        reinterpret_cast<const uint8_t *>(b.data()), static_cast<uint32_t>(b.size()), &h,
        m.caseless, m.zero_ends);
}

// Stops the test at the first difference.
void check_pairs(const LangId &h, const std::vector<std::pair<std::string, std::string>> &pairs) {
    for (const Mode m : modes) {
        for (const auto &[a, b] : pairs) {
            const int32_t expected = stepwise(h, a, b, m);
            const int32_t got = public_compare(h, a, b, m);
            ASSERT_EQ(got, expected) << "'" << a << "' '" << b << "' caseless " << m.caseless
                                     << " zero ends " << m.zero_ends;
            ASSERT_EQ(public_compare(h, b, a, m), stepwise(h, b, a, m));
        }
    }
}

std::string random_text(std::mt19937 &rng, const std::string &alphabet, int longest) {
    std::uniform_int_distribution<int> length(0, longest);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string s;
    for (int n = length(rng); n > 0; --n) s += alphabet[pick(rng)];
    return s;
}

// Random pairs, and pairs built to meet the shortcuts at their edges: a shared
// prefix followed by different tails, and a text against itself changed in one
// byte, cut short, or with a byte put in (so that the first difference falls
// at every position of the words the shared bytes are read in).
std::vector<std::pair<std::string, std::string>> adversarial_pairs(const std::string &alphabet,
                                                                   unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> kind(0, 4);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < count; ++i) {
        // Short words, and texts long enough to be read a word at a time.
        std::string a = random_text(rng, alphabet, i % 2 ? 10 : 40), b;
        const size_t at = a.empty() ? 0 : std::uniform_int_distribution<size_t>(0, a.size())(rng);
        switch (kind(rng)) {
        case 0:
            b = random_text(rng, alphabet, 10);
            break;
        case 1:
            b = a.substr(0, at) + random_text(rng, alphabet, 4);
            break;
        case 2:
            b = a;
            if (at < b.size()) b[at] = alphabet[pick(rng)];
            break;
        case 3:
            b = a.substr(0, at);
            break;
        default:
            b = a;
            b.insert(at, 1, alphabet[pick(rng)]);
            break;
        }
        pairs.emplace_back(a, b);
    }
    return pairs;
}

// Every pair of texts of up to two characters from the alphabet.
std::vector<std::pair<std::string, std::string>> all_short_pairs(const std::string &alphabet) {
    std::vector<std::string> texts{""};
    for (char c : alphabet) {
        texts.emplace_back(1, c);
        for (char d : alphabet) texts.push_back(std::string{c, d});
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto &a : texts)
        for (const auto &b : texts) pairs.emplace_back(a, b);
    return pairs;
}

std::vector<uint16_t> weighted_sorts() {
    std::vector<uint16_t> sorts;
    for (uint16_t s = 1; listab[s]; ++s)
        if (listab[s]->primary) sorts.push_back(s);
    return sorts;
}

// Characters the sorts treat specially: c h, l l, c s, a a, the sharp s and
// the ligatures, accents, the hyphen and apostrophe of weight 0, capitals, the
// zero byte, and plain letters.
const std::string latin("aAbcChHdglLnsStzZyY-' \0\xdf\xe6\xc6\xe4\xc4\xe0\xc0\xe9\xf1\xe5\xf8\xfc",
                        35);

TEST(ComparePaths, ShortcutsGiveTheStepwiseResultForEverySort) {
    const auto pairs = adversarial_pairs(latin, 2026, 3000);
    for (const uint16_t s : weighted_sorts()) {
        SCOPED_TRACE(listab[s]->name);
        LangId h = handle("WE8ISO8859P1");
        lipsset(s, &h);
        check_pairs(h, pairs);
    }
}

TEST(ComparePaths, EveryShortPairUnderTheSortsWithRules) {
    const auto pairs = all_short_pairs(std::string("acChHlLs\xdf\xe6-\0", 12));
    for (const uint16_t s : weighted_sorts()) {
        if (!(listab[s]->flags & (LIS_HAS_EXPANSIONS | LIS_HAS_CONTRACTIONS))) continue;
        SCOPED_TRACE(listab[s]->name);
        LangId h = handle("WE8ISO8859P1");
        lipsset(s, &h);
        check_pairs(h, pairs);
    }
}

// Any byte in charsets whose universal codes differ from their bytes (EBCDIC,
// a DOS code page, Thai, Greek), where bytes without a universal code and
// lower-case maps that move bytes meet the same tables.
TEST(ComparePaths, AnyByteInOtherCharsets) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    const auto pairs = adversarial_pairs(bytes, 7, 1500);
    for (const char *charset : {"WE8EBCDIC500", "WE8PC850", "TH8TISASCII", "EL8ISO8859P7"}) {
        for (const uint16_t s : weighted_sorts()) {
            SCOPED_TRACE(std::string(charset) + " " + listab[s]->name);
            LangId h = handle(charset);
            lipsset(s, &h);
            check_pairs(h, pairs);
        }
    }
}

} // namespace
