// Terminated texts, the single-byte helpers and the raw counted copies: copies
// and joins, case copies in single-byte, multibyte and shift-based handles,
// base letters under the extended sorts, wide codes, capitalization, the
// simple comparisons and the capacity rules of the raw copies.
#include "support.hpp"

#include <vector>

using namespace strings_test;

namespace {

using std::string;

// A destination for a room of 0: any byte written to it is a fault.
char *one_byte() {
    // Static, so every call gives the same byte and a later call can check that the Q is still
    // there.
    static char guard[1] = {'Q'};
    return guard;
}

// A heap copy of exactly the bytes given, so that a sanitizer build sees any
// read past them.
std::vector<char> exact(const string &s) {
    // The size is that of the string alone, with no zero byte added. Terminated sources must
    // therefore carry their own, as in string("abc\0", 4).
    return std::vector<char>(s.begin(), s.end());
}

// consumed is the st.count expected, in source bytes including the zero. It need not match the
// length of out: the source a, b, 0x82, zero takes 4 bytes and writes 3.
struct CaseCopyCase {
    const char *what, *charset;
    bool up;
    string source; // with its zero byte
    string out;    // with its zero byte
    uint32_t consumed;
};

TEST(TerminatedCaseCopy, Table) {
    const CaseCopyCase cases[] = {
        {"single-byte lower", "WE8ISO8859P1", false, string("AbC\xC9\0", 5), string("abc\xE9\0", 5),
         5},
        {"single-byte upper", "WE8ISO8859P1", true, string("abc\0", 4), string("ABC\0", 4), 4},
        {"empty", "WE8ISO8859P1", true, string("\0", 1), string("\0", 1), 1},
        {"double byte kept", "JA16SJIS", true, string("a\x82\xA0z\0", 5), string("A\x82\xA0Z\0", 5),
         5},
        {"zero inside a double byte ends the text", "JA16SJIS", true, string("ab\x82\0", 4),
         string("AB\0", 3), 4},
        {"zero inside an EUC character", "JA16EUC", true, string("a\xA4\0", 3), string("A\0", 2),
         3},
        {"shift-in closes before the zero", "JA16DBCS", true, string("\x81\x0E\x45\x41\0", 5),
         string("\xC1\x0E\x45\x41\x0F\0", 6), 5},
        {"zero inside a shifted character", "JA16DBCS", false, string("\xC1\x0E\x45\0", 4),
         string("\x81\0", 2), 4},
    };
    for (const auto &c : cases) {
        const LangId h = handle(c.charset);
        // The destination is sized by the expected output, not by the source, because a copy may
        // grow: closing an open shifted run turns 5 source bytes into 6.
        std::vector<char> src = exact(c.source), dst(c.out.size());
        NlsStatus st{};
        const uint32_t n = (c.up ? liscpu : liscpl)(dst.data(), src.data(), &h, &st);
        // The first n bytes are compared, so the zero byte must be written and counted in n.
        EXPECT_EQ(string(dst.data(), n), c.out) << c.what;
        EXPECT_EQ(st.count, c.consumed) << c.what;
        EXPECT_EQ(st.status_code, 0u) << c.what;
    }
}

TEST(TerminatedCaseCopy, TextsLongerThanOneCursorPass) {
    for (const char *charset : {"WE8ISO8859P1", "JA16SJIS", "JA16DBCS"}) {
        const LangId h = handle(charset);
        // The shift-based charset has its own codes for letters: 0x81 is the small letter and 0xC1
        // its capital, as in the table above.
        const char letter = std::string(charset) == "JA16DBCS" ? '\x81' : 'a';
        const char capital = std::string(charset) == "JA16DBCS" ? '\xC1' : 'A';
        // 70000 letters and the closing zero.
        std::vector<char> src(70001, letter), dst(70001);
        src.back() = 0;
        NlsStatus st{};
        EXPECT_EQ(liscpu(dst.data(), src.data(), &h, &st), 70001u) << charset;
        EXPECT_EQ(st.count, 70001u) << charset;
        // The last letter before the zero. The buffer starts out as zeros, so a copy that stopped
        // early would show here.
        EXPECT_EQ(dst[69999], capital) << charset;
        EXPECT_EQ(dst[70000], 0) << charset;
    }
}

TEST(TerminatedCopy, CopyAndAppend) {
    const LangId h = handle("WE8ISO8859P1");
    NlsStatus st{};
    char one[1];
    // An empty text still copies its zero byte, so one byte is written and one consumed.
    EXPECT_EQ(liscop(one, "", &h, &st), 1u);
    EXPECT_EQ(one[0], 0);
    EXPECT_EQ(st.count, 1u);

    char buf[16] = "abc";
    // The return value counts only what was appended, d, e and the zero, while st.result is the
    // length of the whole text: 3 + 2 + 1 = 6.
    EXPECT_EQ(liscat(buf, "de", &h, &st), 3u);
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(st.count, 3u);
    EXPECT_EQ(st.result, 6u);
}

TEST(TerminatedCopy, AppendJoinsShiftedRuns) {
    const LangId h = handle("JA16DBCS");
    char buf[16] = {'\xC1', SO, 0x45, 0x41, SI, 0};
    NlsStatus st{};
    const char src[] = {SO, 0x45, 0x42, SI, 0};
    // The first text ends with a shift-in and the second begins with a shift-out; both vanish at
    // the seam. What is new from there on is 45 42 0F 00, hence 4, while all 5 source bytes are
    // consumed and the joined text takes 8.
    EXPECT_EQ(liscat(buf, src, &h, &st), 4u);
    EXPECT_EQ(string(buf, 8), string("\xC1\x0E\x45\x41\x45\x42\x0F\0", 8));
    EXPECT_EQ(st.count, 5u);
    EXPECT_EQ(st.result, 8u);
}

TEST(TerminatedCopy, Compare) {
    const LangId h = handle("WE8ISO8859P1", "GERMAN");
    NlsStatus st{};
    EXPECT_LT(liscmp("abc", "abd", &h, &st), 0);
    EXPECT_NE(liscmp("ABC", "abc", &h, &st), 0);
    // The same pair that the exact comparison above tells apart is equal here.
    EXPECT_EQ(liscml("ABC", "abc", &h, &st), 0);
}

// One source under several sorts: the u with two dots becomes ue, becomes u, or under BINARY stays
// as it is and only the capital is lowered. The hyphen is kept throughout.
TEST(TerminatedCopy, BaseLetters) {
    struct {
        const char *sort;
        string source, out;
    } cases[] = {
        {"XGERMAN_DIN", "M\xFC-ll", "muell"},
        {"GERMAN", "M\xFC-ll", "mull"},
        {"XGERMAN",
         "Stra\xDF"
         "e",
         "strasse"},
        {"BINARY", "M\xFC-ll", "m\xFC-ll"},
    };
    for (const auto &c : cases) {
        const LangId h = handle("WE8ISO8859P1", c.sort);
        char out[32];
        NlsStatus st{};
        const uint32_t n = lisbas(out, c.source.c_str(), &h, &st);
        EXPECT_EQ(string(out), c.out) << c.sort;
        // Lengths include the zero byte and may differ between input and output: under XGERMAN 6
        // letters become 7, so 7 bytes are consumed and 8 written.
        EXPECT_EQ(n, c.out.size() + 1) << c.sort;
        EXPECT_EQ(st.result, n) << c.sort;
        EXPECT_EQ(st.count, c.source.size() + 1) << c.sort;
    }
}

TEST(TerminatedCopy, WideCodesRoundTrip) {
    NlsStatus st{};
    const LangId ascii = handle("WE8ISO8859P1");
    uint32_t codes[8];
    // The return value is in bytes, not codes: the closing zero code alone takes 4.
    EXPECT_EQ(lism2w(codes, "", &ascii, &st), 4u);
    EXPECT_EQ(codes[0], 0u);
    EXPECT_EQ(st.count, 1u);

    const LangId h = handle("JA16DBCS");
    const char text[] = {'\xC1', SO, 0x45, 0x41, SI, '\xC2', 0};
    // Three characters and the zero make 4 codes, or 16 bytes. The shift bytes are consumed, as
    // st.count of 7 shows, but get no code of their own.
    EXPECT_EQ(lism2w(codes, text, &h, &st), 16u);
    EXPECT_EQ(codes[0], 0xC1u);
    // A double-byte character is one code with its first byte in the higher position.
    EXPECT_EQ(codes[1], 0x4541u);
    EXPECT_EQ(codes[2], 0xC2u);
    EXPECT_EQ(codes[3], 0u);
    EXPECT_EQ(st.count, 7u);
    char back[8];
    // The way back puts the shift bytes in again, so the 7 bytes match the original. Here st.count
    // is in bytes of codes, 4 * 4 = 16.
    EXPECT_EQ(lisw2m(back, codes, &h, &st), 7u);
    EXPECT_EQ(string(back, 7), string(text, 7));
    EXPECT_EQ(st.count, 16u);

    // The codes end while a double-byte run is open; the shift-in must still come before the zero
    // byte.
    const uint32_t open_run[] = {0x4541, 0};
    EXPECT_EQ(lisw2m(back, open_run, &h, &st), 5u);
    EXPECT_EQ(string(back, 5), string("\x0E\x45\x41\x0F\0", 5));
}

TEST(SingleByteHelpers, CaseAndCapitals) {
    const LangId h = handle("WE8ISO8859P1");
    char out[16];
    EXPECT_STREQ(lihsupr(out, "ab\xE9", &h), "AB\xC9");
    EXPECT_STREQ(lihslwr(out, "AB\xC9", &h), "ab\xE9");
    // The counted form writes no zero byte that the test could rely on, so exactly 9 bytes are
    // compared.
    lihmcap(out, "hello wor", 9, &h);
    EXPECT_EQ(string(out, 9), "Hello Wor");
    // A digit belongs to the word, so the letters after 1 and 2 stay small; a hyphen ends it, so
    // the r of ray becomes a capital.
    lihmcap(out, "1st 2ND x-ray", 13, &h);
    EXPECT_EQ(string(out, 13), "1st 2nd X-Ray");

    char overlap[8] = "ABCDE";
    // The destination starts one byte after the source. Writing front to back would replace B
    // before it was read, so the copy has to cope with the overlap.
    lihmlwr(overlap + 1, overlap, 5, &h);
    EXPECT_EQ(string(overlap + 1, 5), "abcde");
    char back[8] = "xABCDE";
    // The opposite overlap, with the destination one byte before the source; here writing back to
    // front would destroy unread bytes.
    lihmupr(back, back + 1, 5, &h);
    EXPECT_EQ(string(back, 5), "ABCDE");
    char untouched[2] = {'q', 0};
    // Length 0 returns the destination and leaves its first byte alone.
    EXPECT_EQ(lihmcap(untouched, "z", 0, &h), untouched);
    EXPECT_EQ(untouched[0], 'q');
}

TEST(SingleByteHelpers, Comparisons) {
    const LangId bin = handle("WE8ISO8859P1");
    EXPECT_EQ(lihscmp("ab", "abc", &bin), -1);
    EXPECT_EQ(lihscmp("b", "a", &bin), 1);
    EXPECT_EQ(lihscmp("ab", "ab", &bin), 0);
    // The count of 2 ends the comparison before X and Y, which differ.
    EXPECT_EQ(lihsncmp("abX", "abY", 2, &bin), 0);
    EXPECT_EQ(lihslcmp("ABC", "abc", &bin), 0);
    EXPECT_EQ(lihslncmp("ABCx", "abcy", 3, &bin), 0);
    EXPECT_LT(lihslncmp("ABCx", "abcy", 4, &bin), 0);

    // Under a sort: accents weigh in the second pass only, hyphens not at all.
    const LangId ger = handle("WE8ISO8859P1", "GERMAN");
    // The first pass sees a and b against a and c, so b before c decides and the accent is not
    // reached. The literal is split because b is a hexadecimal digit and would otherwise become
    // part of the escape.
    EXPECT_LT(lihscmp("\xE4"
                      "b",
                      "ac", &ger),
              0);
    EXPECT_EQ(lihscmp("a-b", "ab", &ger), 0);
    // With nothing else to tell the texts apart, the accent decides.
    EXPECT_NE(lihscmp("\xE4", "a", &ger), 0);
    EXPECT_EQ(lihslcmp("AB", "ab", &ger), 0);
    EXPECT_EQ(lihsncmp("abz", "aby", 2, &ger), 0);
    // The second text ends before the count of 3 is reached, and the longer one is greater.
    EXPECT_GT(lihsncmp("abz", "ab", 3, &ger), 0);
}

// fn has the type of lircop, so the functions in the table must share its signature. count is the
// source length offered, room the destination's capacity; consumed may be less than count when the
// room runs out.
struct RawCase {
    const char *what, *charset, *sort;
    decltype(&lircop) fn;
    string source;
    uint32_t count, room;
    string out;
    uint32_t consumed;
};

TEST(RawCopy, Table) {
    // The shifted case with room 5 shows the rule: shift-out, one character and shift-in take 4
    // bytes, a second character would need 6, so the copy stops after 3 source bytes and closes
    // the run. With room 1 nothing is written, yet the shift-out counts as consumed.
    const RawCase cases[] = {
        {"zero bytes are data", "WE8ISO8859P1", "BINARY", lircop, string("A\0B", 3), 3, 3,
         string("A\0B", 3), 3},
        {"room 0", "WE8ISO8859P1", "BINARY", lircop, "AB", 2, 0, "", 0},
        {"room 1", "WE8ISO8859P1", "BINARY", lircpu, "ab", 2, 1, "A", 1},
        {"count ends first", "WE8ISO8859P1", "BINARY", lircpl, "ABC", 2, 5, "ab", 2},
        {"zero after the copy counts", "WE8ISO8859P1", "BINARY", lircop, string("AB\0", 3), 3, 2,
         "AB", 3},
        {"room 1 keeps a double byte out", "JA16SJIS", "BINARY", lircop, "\x82\xA0", 2, 1, "", 0},
        {"whole characters only", "JA16SJIS", "BINARY", lircpu, "a\x82\xA0", 3, 2, "A", 1},
        {"room 1 in a shifted run", "JA16DBCS", "BINARY", lircop, string("\x0E\x45\x41\x0F", 4), 4,
         1, "", 1},
        {"shift-in always fits", "JA16DBCS", "BINARY", lircop, string("\x0E\x45\x41\x45\x42", 5), 5,
         5, string("\x0E\x45\x41\x0F", 4), 3},
        {"sharp s grows when it fits", "WE8ISO8859P1", "XGERMAN", lircpu, "a\xDF", 2, 3, "ASS", 2},
        {"sharp s that does not fit ends the copy", "WE8ISO8859P1", "XGERMAN", lircpu, "a\xDF", 2,
         2, "A", 1},
    };
    for (const auto &c : cases) {
        const LangId h = handle(c.charset, c.sort);
        // The destination is exactly the room, with no spare byte for a zero; the raw copies do
        // not terminate their output.
        std::vector<char> src = exact(c.source), dst(c.room);
        NlsStatus st{};
        const uint32_t n = c.fn(dst.data(), c.room, src.data(), c.count, &h, &st);
        EXPECT_EQ(string(dst.data(), n), c.out) << c.what;
        EXPECT_EQ(st.count, c.consumed) << c.what;
    }
}

TEST(RawCopy, Capitalize) {
    struct {
        const char *what, *charset, *sort;
        string source;
        uint32_t room;
        string out;
    } cases[] = {
        {"words", "WE8ISO8859P1", "BINARY", string("hello WOR\0ld", 12), 12,
         string("Hello Wor\0Ld", 12)},
        {"room 1", "WE8ISO8859P1", "BINARY", "ab", 1, "A"},
        {"sharp s inside a word is only lower-cased", "WE8ISO8859P1", "XWEST_EUROPEAN",
         "STRA\xDF"
         "E",
         6,
         "Stra\xDF"
         "e"},
        {"sharp s at a word start", "WE8ISO8859P1", "XWEST_EUROPEAN",
         "\xDF"
         "a",
         6, "SSa"},
        {"multibyte", "JA16SJIS", "BINARY", "ab \x82\xA0x", 6, "Ab \x82\xA0X"},
        {"shift-based without room for the shift-in", "JA16DBCS", "BINARY",
         string("\x81\x40\x0E\x45\x41\x0F", 6), 5, string("\xC1\x40", 2)},
        {"shift-based with room for the shift-in", "JA16DBCS", "BINARY",
         string("\x81\x40\x0E\x45\x41\x0F", 6), 6, string("\xC1\x40\x0E\x45\x41\x0F", 6)},
    };
    for (const auto &c : cases) {
        const LangId h = handle(c.charset, c.sort);
        std::vector<char> src = exact(c.source), dst(c.room ? c.room : 1);
        NlsStatus st{};
        const uint32_t n =
            lirmcp(dst.data(), c.room, src.data(), static_cast<uint32_t>(c.source.size()), &h, &st);
        EXPECT_EQ(string(dst.data(), n), c.out) << c.what;
        EXPECT_EQ(st.result, n) << c.what;
    }
    const LangId h = handle("WE8ISO8859P1");
    NlsStatus st{};
    // Set beforehand so that the check below proves the call itself stores 0, even when there is
    // no room.
    st.result = 9;
    char d[1];
    EXPECT_EQ(lirmcp(d, 0, "a", 1, &h, &st), 0u);
    EXPECT_EQ(st.count, 0u);
    EXPECT_EQ(st.result, 0u);
}

TEST(RawCopy, EveryRoomAndCount) {
    // Each raw copy over every count and room up to twice the input: nothing
    // written past the room (the buffers are exact), nothing read past the
    // count, and a copy that fits is whole.
    const struct {
        const char *charset, *sort;
        string text;
    } inputs[] = {
        {"WE8ISO8859P1", "XGERMAN",
         string("a\xDF\0\xDF"
                "b",
                5)},
        {"WE8ISO8859P1", "XWEST_EUROPEAN", "\xDFx \xDF"},
        {"JA16SJIS", "BINARY", string("A\x82\xA0\0z\x82", 6)},
        {"JA16EUC", "BINARY",
         "\x8F\xA1\xA1"
         "a\xA4"},
        {"JA16DBCS", "BINARY", string("\xC1\x0E\x45\x41\0\x0F\x81\x0E\x45", 9)},
    };
    for (const auto &in : inputs) {
        const LangId h = handle(in.charset, in.sort);
        const auto n = static_cast<uint32_t>(in.text.size());
        // The four functions must have one common type for this list to compile.
        for (auto fn : {lircop, lircpl, lircpu, lirmcp})
            for (uint32_t count = 0; count <= n; ++count) {
                // Only the first count bytes are kept, so some counts cut a multibyte character or
                // a shifted run in the middle.
                std::vector<char> src(in.text.begin(), in.text.begin() + count);
                for (uint32_t room = 0; room <= 2 * n + 2; ++room) {
                    std::vector<char> dst(room);
                    NlsStatus st{};
                    // An empty vector may have a null data(), so room 0 gets the guard byte and
                    // count 0 an empty literal; the functions are always handed real addresses.
                    const uint32_t w = fn(room ? dst.data() : one_byte(), room,
                                          count ? src.data() : "", count, &h, &st);
                    EXPECT_LE(w, room) << in.charset << " " << count << " " << room;
                    EXPECT_EQ(*one_byte(), 'Q') << in.charset << " room 0 was written";
                    EXPECT_LE(st.count, count) << in.charset << " " << count << " " << room;
                    // Only the plain copy is held to this. One source byte may remain: with count
                    // 5 and room 7, at least 4 must be consumed.
                    if (fn == lircop && room >= count + 2)
                        EXPECT_GE(st.count + 1, count) << in.charset << " " << count;
                }
            }
    }
}

} // namespace
