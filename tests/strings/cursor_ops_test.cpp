// The cursor string operations: copies, measures, searches, pads, replacing.
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "support.hpp"

using namespace strings_test;

namespace {

// An output buffer with a cursor that is opened over size bytes only. The 8 bytes after them keep
// 0xEE, so a test can see a write past the room. The cursor points into buf, so a copy of an Out
// would still write to the first one's buffer.
struct Out {
    std::vector<uint8_t> buf;
    CharCursor c{};
    Out(const LangId &h, uint32_t size) : buf(size + 8, 0xEE) {
        (void)limopen(buf.data(), size, &c, &h, 1);
    }
    // The length comes from the cursor position, not from a return value. A zero byte appears in
    // the text only if the cursor was moved past it.
    std::string text() const {
        return std::string(reinterpret_cast<const char *>(buf.data()), c.pos - buf.data());
    }
};

// An input cursor over a copy of s that lives to the end of the test run.
CharCursor in(const LangId &h, const std::string &s) {
    // A deque leaves its existing elements in place when it grows at the end, so cursors handed
    // out earlier stay valid. In a vector, growth would move the strings, and the characters of
    // short ones may move with them.
    static std::deque<std::string> kept;
    const std::string &t = kept.emplace_back(s);
    CharCursor c;
    (void)limcpen(t.data(), static_cast<uint32_t>(t.size()), &c, &h);
    return c;
}

} // namespace

TEST(CursorCopy, CopiesAndCountsAZeroByte) {
    const LangId h = handle("WE8ISO8859P1");
    const std::string src("ab\0cd", 5);
    Out o(h, 16);
    CharCursor s = in(h, src);
    NlsStatus st{};
    // liicop stops after the zero byte and counts it, so 3 of the 5 bytes are copied and the
    // cursor stands behind it.
    EXPECT_EQ(liicop(&o.c, 16, &s, 5, &st), 3u);
    EXPECT_EQ(st.count, 3u);
    EXPECT_EQ(o.text(), std::string("ab\0", 3));
    // liiccp writes the zero byte but leaves the cursor on it.
    Out o2(h, 16);
    EXPECT_EQ(liiccp(&o2.c, 16, "xy", 5, &st), 2u);
    EXPECT_EQ(o2.buf[2], 0);
    EXPECT_EQ(o2.text(), "xy");
    // Rooms of 0 and 1.
    Out o3(h, 1);
    s = in(h, src);
    // A room of 0 copies nothing and a room of 1 takes just the first byte. The 0xEE after it
    // shows that no terminator was added beyond the room.
    EXPECT_EQ(liicop(&o3.c, 0, &s, 5, &st), 0u);
    EXPECT_EQ(liicop(&o3.c, 1, &s, 5, &st), 1u);
    EXPECT_EQ(o3.buf[1], 0xEE);
}

TEST(CursorCopy, StatefulWritesShiftBytes) {
    const LangId h = handle("JA16DBCS");
    const std::string src{'a', SO, 0x45, 0x41, SI, 'b'};
    Out o(h, 16);
    CharCursor s = in(h, src);
    NlsStatus st{};
    const uint32_t n = liicop(&o.c, 16, &s, 6, &st);
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(st.count, 6u);
    EXPECT_EQ(o.text(), src);
    EXPECT_EQ(o.c.shifted, 0u);
    // A room that ends inside the double-byte character stops before it.
    Out o2(h, 3);
    s = in(h, src);
    // The a takes one byte, and SO 45 41 needs three more, which makes 4 in a room of 3. The copy
    // ends before the shift-out and returns 1.
    EXPECT_EQ(liicop(&o2.c, 3, &s, 6, &st), 1u);
}

// The limit is 3 display columns, with the double-byte characters two columns wide. One a and one
// such character fill it exactly; two of them would need 4, so the third case ends at column 2
// with one column unused.
TEST(CursorCopy, ColumnsNeverSplitTwoDoubleWidthCharacters) {
    const LangId h = handle("JA16SJIS");
    struct Case {
        std::string src, want;
    } cases[] = {
        {"a\x82\xa0z", "a\x82\xa0"},
        {"\x82\xa0z\x82\xa1", "\x82\xa0z"},
        {"\x82\xa0\x82\xa1", "\x82\xa0"},
    };
    for (const auto &k : cases) {
        Out o(h, 16);
        CharCursor s = in(h, k.src);
        NlsStatus st{};
        (void)liicdp(&o.c, 16, &s, static_cast<uint32_t>(k.src.size()), 3, &st);
        EXPECT_EQ(o.text(), k.want) << k.src;
    }
}

// Letters after the start of a word are lower-cased, so "HELLO" becomes "Hello". A digit starts a
// word and the n of "2nd" stays small, while a space or hyphen ends the word and the next letter
// is a capital.
TEST(CursorCopy, Capitalizes) {
    const LangId h = handle("WE8ISO8859P1");
    for (auto [src, want] : {std::pair<std::string, std::string>{"hello world", "Hello World"},
                             {"2nd", "2nd"},
                             {"HELLO-wORLD", "Hello-World"}}) {
        Out o(h, 32);
        CharCursor s = in(h, src);
        NlsStatus st{};
        const uint32_t n = liicpc(&o.c, 32, &s, static_cast<uint32_t>(src.size()), &st);
        EXPECT_EQ(o.text(), want);
        EXPECT_EQ(st.result, n);
    }
    const LangId sj = handle("JA16SJIS");
    const std::string small_a = "\x82\x81", cap_a = "\x82\x60";
    Out o(sj, 8);
    // The same two-byte letter twice shows that multibyte letters form words too: only the first
    // is raised.
    CharCursor s = in(sj, small_a + small_a);
    NlsStatus st{};
    (void)liicpc(&o.c, 8, &s, 4, &st);
    EXPECT_EQ(o.text(), cap_a + small_a);
}

TEST(CursorCopy, BaseLetters) {
    const LangId plain = handle("WE8ISO8859P1");
    Out o(plain, 8);
    CharCursor s = in(plain, "AbC");
    NlsStatus st{};
    EXPECT_EQ(liibas(&o.c, 8, &s, 3, &st), 3u);
    EXPECT_EQ(o.text(), "abc");
    Out small(plain, 2);
    s = in(plain, "AbC");
    // Two of the three letters fit. The copy keeps them and reports the cut with status 6, rather
    // than refusing the whole text.
    EXPECT_EQ(liibas(&small.c, 2, &s, 3, &st), 2u);
    EXPECT_EQ(st.status_code, 6u);
    const LangId german = handle("WE8ISO8859P1", "GERMAN");
    Out g(german, 8);
    // Under GERMAN the u-umlaut gives its base letter u and the hyphen gives nothing, so 3 input
    // bytes become 2.
    s = in(german, "\xFC-x");
    (void)liibas(&g.c, 8, &s, 3, &st);
    EXPECT_EQ(g.text(), "ux");
}

TEST(CursorWalk, SkipsMeasuresAndRefusesShortCounts) {
    const LangId h = handle("WE8ISO8859P1");
    const std::string t = "abc";
    CharCursor c = in(h, t);
    const uint8_t *start = c.pos;
    NlsStatus st{};
    // A skip beyond the stated 3 bytes is refused as a whole: the result is 0, status 14 is set
    // and the cursor does not move, so the calls below start from the first letter.
    EXPECT_EQ(liiskcx(&c, 5, &st), 0u);
    EXPECT_EQ(st.status_code, 14u);
    EXPECT_EQ(c.pos, start);
    // liibyte measures without moving the cursor. The skip of 2 after it still finds two bytes,
    // and one is left for liiskcx.
    EXPECT_EQ(liibyte(&c, 2, &st), 2u);
    EXPECT_EQ(liiskip(&c, 2, &st), 2u);
    EXPECT_EQ(liiskcx(&c, 1, &st), 1u);
    const LangId sj = handle("JA16SJIS");
    const std::string m = "\x82\xa0z";
    CharCursor d = in(sj, m);
    EXPECT_EQ(liiskip(&d, 1, &st), 0u); // a two-byte character does not fit in one byte
    // The argument is a number of characters here, and bytes in liiskip above, so 1 gives 2 for
    // the double-byte character. The failed skip left the cursor in front of it.
    EXPECT_EQ(liibyte(&d, 1, &st), 2u);
    EXPECT_EQ(liivalid(&d, 3, &st), 3u);
}

TEST(CursorWalk, Searches) {
    const LangId h = handle("WE8ISO8859P1");
    const std::string text = "hello";
    NlsStatus st{};
    CharCursor c = in(h, text);
    CharCursor lo = in(h, "lo");
    // The match starts at offset 3 and the cursor is left there. st.count runs to the end of the
    // match, 3 + 2 = 5.
    EXPECT_EQ(liifnd(&c, 5, &lo, 2, &st), 3);
    EXPECT_EQ(*c.pos, 'l');
    EXPECT_EQ(st.count, 5u);
    c = in(h, text);
    const uint8_t *start = c.pos;
    CharCursor xyz = in(h, "xyz");
    // After a failed search both the position and the limit of the cursor are as they were, so it
    // can be used again without being reopened.
    EXPECT_EQ(liifnd(&c, 5, &xyz, 3, &st), -1);
    EXPECT_EQ(c.pos, start);
    EXPECT_EQ(c.limit, LIM_TERM_LIMIT);
    // The zero byte as pattern finds the terminator.
    const std::string term("ab\0", 3);
    CharCursor t = in(h, term);
    CharCursor zero = in(h, std::string("\0", 1));
    EXPECT_EQ(liisch(&t, 3, &zero, &st), 2);
    EXPECT_EQ(st.count, 3u);
    c = in(h, text);
    CharCursor l = in(h, "l");
    EXPECT_EQ(liisch(&c, 5, &l, &st), 2);
    EXPECT_EQ(st.count, 3u);
}

TEST(CursorPad, PadsToWidths) {
    const LangId h = handle("WE8ISO8859P1");
    NlsStatus st{};
    Out o(h, 16);
    (void)liicps(&o.c, 16, "abcd", 4, &st);
    // The width covers the text already written through the cursor: 4 letters are in place, so 6
    // dots bring it to 10. Below, 12 letters already exceed 10, which gives 0 and status 6.
    EXPECT_EQ(liipdc(&o.c, 10, '.', &st), 6u);
    EXPECT_EQ(o.text(), "abcd......");
    Out full(h, 16);
    (void)liicps(&full.c, 16, "abcdefghijkl", 12, &st);
    EXPECT_EQ(liipdc(&full.c, 10, '.', &st), 0u);
    EXPECT_EQ(st.status_code, 6u);
    Out p(h, 16);
    CharCursor s = in(h, "abc");
    EXPECT_EQ(liipad(&s, 3, &p.c, ' ', 6, &st), 6u);
    EXPECT_EQ(p.text(), "abc   ");
    Out narrow(h, 2);
    s = in(h, "abc");
    // Padding to 6 cannot fit in 2 bytes, and the call then writes nothing at all, not even the
    // part of the text that would fit.
    EXPECT_EQ(liipad(&s, 3, &narrow.c, ' ', 6, &st), 0u);
    EXPECT_EQ(st.status_code, 6u);
    EXPECT_EQ(narrow.buf[0], 0xEE);
    Out d(h, 3);
    EXPECT_EQ(liipdd(&d.c, 4, '*', &st), 0u);
    EXPECT_EQ(st.status_code, 6u);
    // The refused call before this one left the cursor at the start, which is why all 3 bytes are
    // still free. They are filled without touching the byte behind them.
    EXPECT_EQ(liipdd(&d.c, 3, '*', &st), 3u);
    EXPECT_EQ(d.buf[3], 0xEE);
}

TEST(Replace, ReplacesEveryOccurrence) {
    struct Case {
        const char *charset, *sort;
        // Matches are taken from left to right without overlap. An empty replacement deletes them,
        // so "banana" without its two "an" is "ba", and an empty search text leaves the source
        // unchanged.
        std::string src, search, rep, want;
    } cases[] = {
        {"JA16SJIS", "BINARY", "banana", "an", "AN", "bANANa"},
        {"JA16SJIS", "BINARY", "banana", "an", "", "ba"},
        {"JA16SJIS", "BINARY", "banana", "", "AN", "banana"},
        {"WE8ISO8859P1", "BINARY", "banana", "an", "AN", "bANANa"},
        {"WE8ISO8859P1", "GERMAN", "banana", "an", "AN", "bANANa"},
        {"JA16SJIS", "BINARY", "x\x82\xa0y\x82\xa0", "\x82\xa0", "-", "x-y-"},
    };
    for (const auto &k : cases) {
        const LangId h = handle(k.charset, k.sort);
        char out[32] = {};
        NlsStatus st{};
        const uint32_t n =
            lirrep(out, sizeof out, k.src.data(), static_cast<uint32_t>(k.src.size()),
                   k.search.data(), static_cast<uint32_t>(k.search.size()), k.rep.data(),
                   static_cast<uint32_t>(k.rep.size()), &h, &st);
        EXPECT_EQ(std::string(out, n), k.want) << k.charset << " " << k.src << " " << k.search;
        // The count is the whole source length, also when the output is shorter or longer than the
        // source.
        EXPECT_EQ(st.count, k.src.size());
    }
    const LangId h = handle("JA16SJIS");
    char out[4];
    NlsStatus st{};
    // The full result would be 6 bytes, so the room of 3 cuts it. Only the bound is checked, not
    // which bytes are kept.
    const uint32_t n = lirrep(out, 3, "banana", 6, "an", 2, "AN", 2, &h, &st);
    EXPECT_LE(n, 3u);
}

TEST(CursorCopy, CapitalsUnderASortsCasingRules) {
    // XGERMAN upper-cases a sharp s at a word start to SS; inside a word the
    // letter is lower-cased without a rule.
    const LangId h = handle("WE8ISO8859P1", "XGERMAN");
    // Eight source bytes give ten, as two of the three sharp s are at a word start and grow by one
    // byte each.
    const std::string src = "\xDFx \xDFY a\xDF";
    Out o(h, 32);
    CharCursor s = in(h, src);
    NlsStatus st{};
    (void)liicpc(&o.c, 32, &s, static_cast<uint32_t>(src.size()), &st);
    EXPECT_EQ(o.text(), "SSx SSy A\xDF");
    EXPECT_EQ(st.count, src.size());
}

TEST(CursorPad, PadsTextAlreadyInPlace) {
    // Source and destination the same cursor: the text is stepped over, then padded.
    const LangId h = handle("WE8ISO8859P1");
    Out o(h, 16);
    // The text goes straight into the buffer and the cursor stays at its start, so liipad finds
    // the 3 bytes ahead of it. It steps over them and adds 3 dots to reach 6.
    std::memcpy(o.buf.data(), "abc", 3);
    NlsStatus st{};
    EXPECT_EQ(liipad(&o.c, 3, &o.c, '.', 6, &st), 6u);
    EXPECT_EQ(o.text(), "abc...");
    const LangId sj = handle("JA16SJIS");
    Out m(sj, 16);
    std::memcpy(m.buf.data(), "\x82\xa0z", 3);
    EXPECT_EQ(liipad(&m.c, 3, &m.c, ' ', 5, &st), 5u);
    EXPECT_EQ(m.text(), "\x82\xa0z  ");
}
