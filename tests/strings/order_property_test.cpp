// Over many random texts per sort: the comparison is a total order (reflexive,
// antisymmetric, transitive), the same through liicmp, liicms, lincmp and
// lircmp, and the caseless form is the exact form over lower-cased texts.
#include "support.hpp"

#include <random>
#include <vector>

using namespace strings_test;

namespace {

// Letters that the sorts treat specially (c h, l l, a a, the sharp s, accents,
// the hyphen of weight 0, capitals), and plain ones.
const char alphabet[] = "aAbcChHlLszZ-' 0\xdf\xe4\xc4\xe0\xc0\xe9\xf1\xe5\xf8\xfc\xe7";

// Texts run from 0 to 7 letters, so empty ones turn up too. The array's size counts its closing
// zero byte, which is why pick stops at sizeof alphabet - 2: a zero byte never gets into a text.
std::string random_text(std::mt19937 &rng) {
    std::uniform_int_distribution<int> length(0, 7), pick(0, sizeof alphabet - 2);
    std::string s;
    for (int n = length(rng); n > 0; --n) s += alphabet[pick(rng)];
    return s;
}

// The loop reads unsigned char because a plain char may be signed; a byte such as 0xdf would then
// be negative and never reach 0x80.
bool ascii(const std::string &s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Lower-cases through lincpl into a buffer one byte larger than the text, then cuts the string to
// what was written. One closing zero byte is dropped if present; the texts hold no zero bytes
// themselves, so no letter is lost. The test of n keeps out[n - 1] in range when nothing was
// written.
std::string lowered(const LangId &h, const std::string &s) {
    std::string out(s.size() + 1, '\0');
    NlsStatus st{};
    const uint32_t n = lincpl(out.data(), static_cast<uint32_t>(out.size()), s.data(),
                              static_cast<uint32_t>(s.size()), &h, &st);
    out.resize(n && out[n - 1] == 0 ? n - 1 : n);
    return out;
}

// Compares the same pair twice, cursor against cursor and cursor against plain bytes, and reports
// a pair where the signs differ. The result is the sign of the cursor-to-cursor form.
int through_cursors(const LangId &h, const std::string &a, const std::string &b, bool caseless) {
    CharCursor c1, c2;
    limcpen(a.data(), static_cast<uint32_t>(a.size()), &c1, &h);
    limcpen(b.data(), static_cast<uint32_t>(b.size()), &c2, &h);
    NlsStatus st{};
    const auto n1 = static_cast<uint32_t>(a.size()), n2 = static_cast<uint32_t>(b.size());
    const int r = sign(caseless ? liicml(&c1, n1, &c2, n2, &st) : liicmp(&c1, n1, &c2, n2, &st));
    // c1 is passed on without being opened again, so the two results agree only if the first
    // comparison leaves it ready to read a from its start.
    const int s =
        sign(caseless ? liicmi(&c1, n1, b.data(), n2, &st) : liicms(&c1, n1, b.data(), n2, &st));
    EXPECT_EQ(r, s) << "liicms disagrees on '" << a << "' '" << b << "'";
    return r;
}

void check_sort(const char *sort_name) {
    SCOPED_TRACE(sort_name);
    const LangId h = handle("WE8ISO8859P1", sort_name);
    // The seed is fixed, so every sort sees the same 150 texts and a failure can be repeated.
    std::mt19937 rng(12345);
    std::vector<std::string> texts;
    for (int i = 0; i < 150; ++i) texts.push_back(random_text(rng));
    for (bool caseless : {false, true}) {
        const auto cmp = [&](const std::string &a, const std::string &b) {
            return sign(compare(h, a, b, caseless));
        };
        // Each result is kept as -1, 0 or 1, so the pass over triples below looks signs up instead
        // of comparing 150 * 150 * 150 = 3,375,000 times per mode.
        std::vector<std::vector<int>> m(texts.size(), std::vector<int>(texts.size()));
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = 0; j < texts.size(); ++j) {
                const std::string &a = texts[i], &b = texts[j];
                m[i][j] = cmp(a, b);
                if (i == j) EXPECT_EQ(m[i][j], 0) << "'" << a << "'";
                EXPECT_EQ(m[i][j], through_cursors(h, a, b, caseless))
                    << "'" << a << "' '" << b << "'";
                NlsStatus st{};
                const auto n1 = static_cast<uint32_t>(a.size()),
                           n2 = static_cast<uint32_t>(b.size());
                const int raw = sign(caseless ? lircml(a.data(), n1, b.data(), n2, &h, &st)
                                              : lircmp(a.data(), n1, b.data(), n2, &h, &st));
                // Under sort 0 the raw caseless form folds ASCII letters only.
                if (!(caseless && h.sort == 0 && !(ascii(a) && ascii(b))))
                    EXPECT_EQ(m[i][j], raw) << "lircmp disagrees on '" << a << "' '" << b << "'";
                if (caseless) {
                    // Lower-casing both texts first and comparing exactly must give the caseless
                    // sign.
                    EXPECT_EQ(m[i][j], sign(compare(h, lowered(h, a), lowered(h, b))))
                        << "'" << a << "' '" << b << "'";
                } else if (m[i][j] == 0) {
                    // Texts equal in the exact form must be equal in both directions, and must
                    // stay equal when case is ignored.
                    EXPECT_EQ(cmp(b, a), 0);
                    EXPECT_EQ(sign(compare(h, a, b, true)), 0) << "equal texts differ without case";
                }
            }
        // This needs the whole matrix, since m[j][i] and m[j][k] may lie in rows after i. A failed
        // ASSERT leaves check_sort, and the caller goes on with the next sort.
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = 0; j < texts.size(); ++j) {
                ASSERT_EQ(m[i][j], -m[j][i]) << "'" << texts[i] << "' '" << texts[j] << "'";
                for (size_t k = 0; k < texts.size(); ++k) {
                    // From a <= b and b <= c must follow a <= c; equal signs count as well, so
                    // texts that tie must also rank alike against a third.
                    if (m[i][j] <= 0 && m[j][k] <= 0)
                        ASSERT_LE(m[i][k], 0)
                            << "'" << texts[i] << "' '" << texts[j] << "' '" << texts[k] << "'";
                }
            }
    }
}

TEST(OrderProperty, EverySortIsATotalOrder) {
    // position is kept between the calls of lihdata so that each call can continue the listing;
    // the loop ends at the first null name.
    uint32_t position = 0, error = 0;
    while (const char *name = lihdata(LIH_DATA_SORTS, &position, &error)) check_sort(name);
}

TEST(OrderProperty, MultibyteCharacterOrder) {
    const LangId h = handle("JA16SJIS");
    std::mt19937 rng(7);
    // Pieces are appended whole, so a double-byte character is never cut. The upper bound 7 of
    // pick must follow the number of pieces, which is eight.
    const std::string pieces[] = {"a",        "A",        "z",        "\x82\xa0",
                                  "\x82\x60", "\x82\x81", "\x81\x40", "\xb1"};
    std::uniform_int_distribution<int> length(0, 4), pick(0, 7);
    std::vector<std::string> texts;
    for (int i = 0; i < 120; ++i) {
        std::string s;
        for (int n = length(rng); n > 0; --n) s += pieces[pick(rng)];
        texts.push_back(s);
    }
    for (bool caseless : {false, true})
        for (const auto &a : texts)
            for (const auto &b : texts) {
                const int ab = sign(compare(h, a, b, caseless));
                ASSERT_EQ(ab, -sign(compare(h, b, a, caseless)));
                ASSERT_EQ(ab, through_cursors(h, a, b, caseless));
                // No matrix here: b and c are compared anew for each triple, but only when a <= b
                // already holds.
                for (const auto &c : texts)
                    if (ab <= 0 && sign(compare(h, b, c, caseless)) <= 0)
                        ASSERT_LE(sign(compare(h, a, c, caseless)), 0);
            }
}

} // namespace
