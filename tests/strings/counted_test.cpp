// Counted-string operations: copies, case copies with the sorts' casing rules,
// appending, truncating, measuring and wide codes, in single-byte, multibyte
// and shift-based handles.
#include "support.hpp"

#include <vector>

using namespace strings_test;

namespace {

using CopyFn = uint32_t (*)(char *, uint32_t, const char *, uint32_t, const LangId *, NlsStatus *);

// consumed is the st.count the copy left, while result is its return value. The two differ
// whenever casing or shift bytes change the length, as when one sharp s becomes SS.
struct Copied {
    std::string out;
    uint32_t result, consumed;
};

// Runs a copy into a buffer of exactly `room` bytes from a source of exactly
// `count` bytes, so that a sanitizer build sees any access past either.
Copied run(CopyFn fn, const LangId &h, const std::string &src, uint32_t count, uint32_t room) {
    // Both allocations have one byte more than is asked for. In the destination the extra byte,
    // d[room], is a guard: it holds 0x7E like the rest and must still hold it after the copy. The
    // count may be larger than the source, and then the copy has to stop at a zero byte inside the
    // source.
    std::unique_ptr<char[]> s(new char[src.size() + 1]), d(new char[room + 1]);
    std::memcpy(s.get(), src.data(), src.size());
    std::memset(d.get(), 0x7E, room + 1);
    NlsStatus st{};
    const uint32_t r = fn(d.get(), room, s.get(), count, &h, &st);
    EXPECT_EQ(d[room], 0x7E) << "wrote past the room";
    EXPECT_EQ(st.status_code, 0u);
    // The string is built from the bytes and a length, so copied zero bytes stay in it. The length
    // is capped at the room, so a result that is too large fails the caller's comparison and does
    // not read beyond the buffer.
    return {std::string(d.get(), r <= room ? r : room), r, st.count};
}

// out holds the exact bytes expected, including the closing zero byte when there was room for one,
// and its size doubles as the expected return value. A zero byte meant to be compared must
// therefore be written into out with an explicit length.
struct CopyCase {
    const char *what, *charset, *sort;
    CopyFn fn;
    std::string source;
    uint32_t count, room;
    std::string out;
    uint32_t consumed;
};

// A terminator is added when the source or the count ends and a byte of room is left; a full room
// gets none. With "ABC\0" and a room of 3 the result is "ABC", yet 4 bytes are consumed, because
// the zero byte met next in the source counts as read.
TEST(CountedCopy, Table) {
    using std::string;
    // A character is not split at the end of the room, and a shifted section needs room for its
    // shift-in too. SO 45 41 takes 4 bytes with SI, so a room of 4 holds it unterminated, while a
    // room of 3 gets only the zero byte with just the SO consumed. The two letters made from a
    // sharp s may be split: a room of 1 receives a single S and still consumes the letter.
    const CopyCase cases[] = {
        {"with its zero byte", "WE8ISO8859P1", "BINARY", lincop, string("ABC\0", 4), 10, 10,
         string("ABC\0", 4), 4},
        {"count ends first", "WE8ISO8859P1", "BINARY", lincop, string("ABC\0", 4), 3, 10,
         string("ABC\0", 4), 3},
        {"room ends first", "WE8ISO8859P1", "BINARY", lincop, string("ABC\0", 4), 10, 3, "ABC", 4},
        {"room 0", "WE8ISO8859P1", "BINARY", lincop, "ABC", 3, 0, "", 0},
        {"count 0", "WE8ISO8859P1", "BINARY", lincop, "ABC", 0, 5, string("\0", 1), 0},
        {"room 1", "WE8ISO8859P1", "BINARY", lincop, "ABC", 3, 1, "A", 1},
        {"no split double byte", "JA16SJIS", "BINARY", lincop, "a\x82\xa0", 3, 2, string("a\0", 2),
         1},
        {"whole double byte", "JA16SJIS", "BINARY", lincop, "a\x82\xa0", 3, 3, "a\x82\xa0", 3},
        {"count cuts a character", "JA16SJIS", "BINARY", lincop, "a\x82\xa0", 2, 5,
         string("a\0", 2), 1},
        {"shifted into 4",
         "JA16DBCS",
         "BINARY",
         lincop,
         {SO, 0x45, 0x41},
         3,
         4,
         {SO, 0x45, 0x41, SI},
         3},
        {"shifted into 3",
         "JA16DBCS",
         "BINARY",
         lincop,
         {SO, 0x45, 0x41},
         3,
         3,
         string("\0", 1),
         1},
        {"mixed with room",
         "JA16DBCS",
         "BINARY",
         lincop,
         {'\xC1', SO, 0x45, 0x41, SI, '\xC2', 0},
         7,
         9,
         {'\xC1', SO, 0x45, 0x41, SI, '\xC2', 0},
         7},
        {"to full width", "JA16SJIS", "BINARY", lincpm, "A1", 2, 10,
         string("\x82\x60\x82\x50\0", 5), 2},
        {"full width cut", "JA16SJIS", "BINARY", lincpm, "AB", 2, 3, string("\x82\x60\0", 3), 1},
        {"to single", "JA16SJIS", "BINARY", lincps, "\x82\x60\x82\xa0", 4, 10,
         string("A\x82\xa0\0", 4), 4},
        {"upper", "WE8ISO8859P1", "BINARY", lincpu, "abc\xe9", 4, 10, string("ABC\xc9\0", 5), 4},
        {"lower", "WE8ISO8859P1", "BINARY", lincpl, "ABC\xc9", 4, 10, string("abc\xe9\0", 5), 4},
        {"sharp s, room 3", "WE8ISO8859P1", "XWEST_EUROPEAN", lincpu, "\xdf", 1, 3,
         string("SS\0", 3), 1},
        {"sharp s, room 1", "WE8ISO8859P1", "XWEST_EUROPEAN", lincpu, "\xdf", 1, 1, "S", 1},
        {"sharp s in a word", "WE8ISO8859P1", "XGERMAN", lincpu,
         "stra\xdf"
         "e",
         6, 8, string("STRASSE\0", 8), 6},
        {"sharp s, binary", "WE8ISO8859P1", "BINARY", lincpu, "\xdf", 1, 3, string("\xdf\0", 2), 1},
        {"sharp s, Swiss", "WE8ISO8859P1", "XSWISS", lincpu, "\xdf", 1, 3, string("SZ\0", 3), 1},
        {"sharp s, Danish", "WE8ISO8859P1", "XDANISH", lincpu, "a\xdf", 2, 3, "ASS", 2},
        {"sharp s, Hungarian", "WE8ISO8859P1", "XHUNGARIAN", lincpu, "\xdf", 1, 2, "SS", 1},
        {"sharp s, German DIN", "WE8ISO8859P1", "XGERMAN_DIN", lincpu, "\xdf", 1, 3,
         string("SS\0", 3), 1},
        {"sharp s, plain German", "WE8ISO8859P1", "GERMAN", lincpu, "\xdf", 1, 3,
         string("\xdf\0", 2), 1},
        {"Dutch ij", "WE8ISO8859P1", "XDUTCH", lincpu, "ijs", 3, 4, string("IJS\0", 4), 3},
        {"lower keeps sharp s", "WE8ISO8859P1", "XGERMAN", lincpl,
         "STRA\xdf"
         "E",
         6, 8,
         string("stra\xdf"
                "e\0",
                7),
         6},
        {"zero first", "WE8ISO8859P1", "XGERMAN", lincpu, string("\0a", 2), 2, 4, string("\0", 1),
         1},
        {"case in sjis", "JA16SJIS", "BINARY", lincpu, "a\x82\x81", 3, 4, string("A\x82\x60\0", 4),
         3},
        {"case in dbcs",
         "JA16DBCS",
         "BINARY",
         lincpl,
         {'\xC1', SO, 0x42, '\xC1', SI},
         5,
         8,
         {'\x81', SO, 0x42, '\x81', SI, 0},
         5},
    };
    for (const CopyCase &c : cases) {
        SCOPED_TRACE(c.what);
        const LangId h = handle(c.charset, c.sort);
        const Copied r = run(c.fn, h, c.source, c.count, c.room);
        EXPECT_EQ(r.out, c.out);
        // The return value includes the terminator when one is written: count 3 of "ABC" in a room
        // of 10 returns 4 but consumes 3.
        EXPECT_EQ(r.result, c.out.size());
        EXPECT_EQ(r.consumed, c.consumed);
    }
}

// Every copy, in every kind of charset, with rooms from 0 to past the source.
TEST(CountedCopy, NeverPastRoomOrCount) {
    // The five copies share one signature, so a new copy of that form joins the sweep by being
    // added here. The results are only bounded, not compared, since the exact bytes are checked in
    // the table test.
    const CopyFn fns[] = {lincop, lincpm, lincps, lincpl, lincpu};
    // Several texts end badly on purpose: a lone lead byte in JA16SJIS and JA16EUC, and a shifted
    // section left open after half a character in the DBCS charsets. The sharp s and ij texts
    // bring in the sorts' casing rules, where the output can be longer than the input.
    const struct {
        const char *charset, *sort;
        std::string text;
    } inputs[] = {
        {"WE8ISO8859P1", "XGERMAN",
         "a\xdf\xdf"
         "b"},
        {"WE8ISO8859P1", "XDUTCH", "ij"},
        {"JA16SJIS", "BINARY", "A\x82\xa0z\x82"},
        {"JA16EUC", "BINARY",
         "\x8f\xa1\xa1"
         "a\xa4"},
        {"JA16DBCS", "BINARY", {'\xC1', SO, 0x45, 0x41, SI, '\xC2', SO, 0x45}},
        {"KO16DBCS", "BINARY", {SO, 0x45}},
    };
    for (const auto &in : inputs) {
        const LangId h = handle(in.charset, in.sort);
        const auto n = static_cast<uint32_t>(in.text.size());
        // Rooms run to 2n + 2, so the sweep goes past the grown text as well. For the four bytes
        // of the XGERMAN text n is 4 and rooms go to 10, while its upper-cased form with two SS
        // pairs takes 6 bytes plus a terminator.
        for (CopyFn fn : fns)
            for (uint32_t count = 0; count <= n; ++count)
                for (uint32_t room = 0; room <= 2 * n + 2; ++room) {
                    const Copied r = run(fn, h, in.text, count, room);
                    EXPECT_LE(r.result, room);
                    EXPECT_LE(r.consumed, count);
                }
    }
}

// The measures, truncation, appending and wide codes over texts cut inside a
// character or without a terminator, in buffers of exactly the stated size.
TEST(CountedBadInput, NeverPastTheStatedLengths) {
    const struct {
        const char *charset;
        std::string text;
    } inputs[] = {
        {"WE8ISO8859P1", "ab  c"},
        {"JA16SJIS", "a\x82\xa0\x81\x40\x82"},
        {"JA16EUC", "\x8f\xa1\xa1\xa4"},
        {"JA16DBCS", {'\xC1', SO, 0x45, 0x41, SI, '\x40', SO, 0x45}},
    };
    for (const auto &in : inputs) {
        const LangId h = handle(in.charset);
        const auto n = static_cast<uint32_t>(in.text.size());
        for (uint32_t count = 0; count <= n; ++count) {
            // The prefix gets an allocation of count bytes with no terminator after it, so reading
            // one byte too many leaves the allocation and a sanitizer can report it. A count of 0
            // still allocates one byte.
            std::unique_ptr<char[]> t(new char[count ? count : 1]);
            std::memcpy(t.get(), in.text.data(), count);
            NlsStatus st{};
            // The return value counts characters and st.count counts bytes. Both are bounded by
            // the byte count, since a character takes at least one byte.
            EXPECT_LE(linchar(t.get(), count, &h, &st), count);
            EXPECT_LE(st.count, count);
            (void)lindisp(t.get(), count, &h, &st);
            EXPECT_LE(linvalid(t.get(), count, &h, &st), count);
            EXPECT_LE(linrsp(t.get(), count, &h, &st), count);
            EXPECT_LE(st.count, count);
            // Sizes are in bytes and grow by one 4-byte code. The largest, 4 * (count + 1), has
            // space for one code per input byte and a closing zero code.
            for (uint32_t size = 0; size <= 4 * (count + 1); size += 4) {
                std::unique_ptr<uint32_t[]> codes(new uint32_t[size / 4 + 1]);
                EXPECT_LE(linm2w(codes.get(), size, t.get(), count, &h, &st), size);
                EXPECT_LE(st.count, count);
                // The byte length of the codes made here is the input length for linw2m below, so
                // the way back is tried both with complete code arrays and with ones cut short by
                // size.
                const uint32_t made = linm2w(codes.get(), size, t.get(), count, &h, &st);
                for (uint32_t room = 0; room <= count + 2; ++room) {
                    std::unique_ptr<char[]> out(new char[room ? room : 1]);
                    EXPECT_LE(linw2m(out.get(), room, codes.get(), made, &h, &st), room);
                }
            }
            // A terminated copy for the operations on terminated texts.
            std::string z = in.text.substr(0, count);
            // The buffer holds count + 1 bytes, the prefix and its zero byte, and is rebuilt for
            // each room because lintrn changes the text in place.
            for (uint32_t room = 0; room <= count + 2; ++room) {
                std::unique_ptr<char[]> buf(new char[count + 1]);
                std::memcpy(buf.get(), z.c_str(), count + 1);
                // The room is clamped to the buffer's real size, as the loop goes one further.
                // With count 3 the buffer has 4 bytes, so a room of 5 is passed as 4, and the
                // result must still not exceed 5.
                EXPECT_LE(lintrn(buf.get(), room < count + 1 ? room : count + 1, &h, &st), room);
                std::unique_ptr<char[]> cat(new char[room ? room : 1]);
                // The destination starts as an empty terminated text. With a room of 0 that byte
                // is left unset, so lincat has to return without relying on it.
                if (room) cat[0] = 0;
                (void)lincat(cat.get(), z.c_str(), room, &h, &st);
                EXPECT_LE(st.result, room);
            }
        }
    }
}

// Unlike the counted copies, these workers do not count the zero byte in their result, and they
// take their state from a cursor that they move. A cursor must be opened again before it is used
// for another run from the start.
TEST(CountedCopy, CursorWorkers) {
    const LangId h = handle("JA16DBCS");
    char out[8];
    CharCursor d;
    limopen(out, sizeof out, &d, &h, 1);
    NlsStatus st{};
    // The source opens shifted; no closing shift-in is written.
    const char src[] = {SO, 0x45, 0x41, SI, '\xC1', 0};
    // Six source bytes are consumed but 5 are reported, because the copied zero byte is left out
    // of the result. The cursor rests on that zero byte, so a later write would replace it.
    EXPECT_EQ(liicps(&d, 8, src, 6, &st), 5u);
    EXPECT_EQ(std::string(out, 5), std::string({SO, 0x45, 0x41, SI, '\xC1'}));
    EXPECT_EQ(d.pos, reinterpret_cast<uint8_t *>(out) + 5); // left on the copied zero byte
    EXPECT_EQ(out[5], 0);
    EXPECT_EQ(st.count, 6u);
    // Stopped in a double-byte section: the cursor stays shifted.
    limopen(out, sizeof out, &d, &h, 1);
    // The worker keeps no space for a shift-in, so SO 45 41 fits a room of 3, where lincop needs
    // 4. The caller must close the section itself, and d.shifted tells it that one is open.
    EXPECT_EQ(liicps(&d, 3, src, 6, &st), 3u);
    EXPECT_EQ(d.shifted, 1u);
    EXPECT_EQ(st.count, 4u); // the shift-in after the last character is consumed

    const LangId we = handle("WE8ISO8859P1", "XGERMAN");
    CharCursor s;
    const char word[] = "ma\xdf";
    limcpen(word, 3, &s, &we);
    limopen(out, sizeof out, &d, &we, 1);
    // The sharp s grows to SS, so 3 source bytes make 4 output bytes. The source cursor moves by
    // what was read, 3, and not by what was written.
    EXPECT_EQ(liicpu(&d, 8, &s, 3, &st), 4u);
    EXPECT_EQ(std::string(out, 4), "MASS");
    EXPECT_EQ(s.pos, reinterpret_cast<const uint8_t *>(word) + 3);
    limcpen(word, 3, &s, &we);
    limopen(out, sizeof out, &d, &we, 1);
    // Here the room ends the copy: "ma" fills 2 bytes, and the count shows that the sharp s was
    // not consumed.
    EXPECT_EQ(liicpl(&d, 2, &s, 3, &st), 2u);
    EXPECT_EQ(st.count, 2u);
}

// The room is that of the whole destination, text already there included. The return value counts
// the bytes written by the call with the terminator, and st.result is the total length afterwards.
TEST(CountedAppend, Lincat) {
    const LangId h = handle("WE8ISO8859P1");
    NlsStatus st{};
    char buf[8] = "ab";
    // "ab" and "cd" with a zero byte take 5 of the 6 bytes. The call writes 3 of them, beginning
    // on the old terminator.
    EXPECT_EQ(lincat(buf, "cd", 6, &h, &st), 3u);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(st.result, 5u);
    char cut[4] = {'a', 'b', 0, 0x7E};
    EXPECT_EQ(lincat(cut, "cd", 3, &h, &st), 1u);
    EXPECT_EQ(std::string(cut, 4), std::string("abc\x7E", 4)); // cut short: no terminator
    EXPECT_EQ(st.result, 3u);
    EXPECT_EQ(st.status_code, 6u) << "the truncation is reported";
    EXPECT_EQ(lincat(buf, "e", 8, &h, &st), 2u);
    EXPECT_EQ(st.status_code, 0u);
    char none[3] = {'a', 'b', 'c'};
    EXPECT_EQ(lincat(none, "d", 3, &h, &st), 0u); // no terminator within the room: nothing appended
    EXPECT_EQ(lincat(buf, "x", 0, &h, &st), 0u);

    const LangId dbcs = handle("JA16DBCS");
    char mixed[10] = {SO, 0x45, 0x41, SI, 0};
    const char more[] = {SO, 0x45, 0x42, SI, 0};
    // When both texts meet in a double-byte section, the old shift-in and the new shift-out are
    // dropped. Writing starts on the SI at offset 3 and puts 45 42 SI 0 there, which is 4 bytes
    // written and 3 + 4 = 7 in total.
    EXPECT_EQ(lincat(mixed, more, 10, &dbcs, &st), 4u);
    EXPECT_EQ(std::string(mixed, 7), std::string({SO, 0x45, 0x41, 0x45, 0x42, SI, 0}));
    EXPECT_EQ(st.result, 7u);
}

// The text is shortened in place, and a closing shift-in can overwrite part of a character that no
// longer fits. The result counts the terminator if it lies within the room, while st.count for
// "ab" is 2, without it.
TEST(CountedTruncate, Lintrn) {
    const LangId h = handle("WE8ISO8859P1");
    NlsStatus st{};
    char a[] = "abcdef";
    EXPECT_EQ(lintrn(a, 4, &h, &st), 4u);
    EXPECT_EQ(std::string(a, 5), "abcde"); // cut at the room, no terminator in it
    char b[] = "ab";
    EXPECT_EQ(lintrn(b, 4, &h, &st), 3u);
    EXPECT_EQ(st.count, 2u);
    const LangId dbcs = handle("JA16DBCS");
    char s[] = {SO, 0x45, 0x41, 0x45, 0x42, SI, 0};
    // Keeping both characters would take 6 bytes with the shift-in. One character needs SO 45 41
    // SI, 4 bytes, and the fifth byte of the room takes the terminator.
    EXPECT_EQ(lintrn(s, 5, &dbcs, &st), 5u);
    EXPECT_EQ(std::string(s, 5), std::string({SO, 0x45, 0x41, SI, 0}));
    char t[] = {SO, 0x45, 0x41, 0x45, 0x42, SI, 0};
    EXPECT_EQ(lintrn(t, 4, &dbcs, &st), 4u); // the shift-in fits, the zero byte does not
    EXPECT_EQ(std::string(t, 4), std::string({SO, 0x45, 0x41, SI}));
}

TEST(CountedMeasure, Lengths) {
    const LangId we = handle("WE8ISO8859P1"), sjis = handle("JA16SJIS"), dbcs = handle("JA16DBCS");
    NlsStatus st{};
    // linbyte takes a number of characters and returns bytes: the first two characters are a and
    // one double byte, 1 + 2 = 3. The measures below take a number of bytes.
    EXPECT_EQ(linbyte("a\x82\xa0"
                      "b",
                      2, &sjis, &st),
              3u);
    EXPECT_EQ(linbyte("ab", 5, &we, &st), 2u);
    EXPECT_EQ(linbyte("\x82", 3, &sjis, &st), 0u); // a lead byte before the terminator
    // Two bytes hold the a and half of the next character. The half is neither counted nor
    // consumed, so both values are 1.
    EXPECT_EQ(linchar("a\x82\xa0", 2, &sjis, &st), 1u);
    EXPECT_EQ(st.count, 1u);
    EXPECT_EQ(linchar("a\x82\xa0", 3, &sjis, &st), 2u);
    EXPECT_EQ(st.count, 3u);
    EXPECT_EQ(lindisp("a\x82\xa0", 3, &sjis, &st), 3u);
    EXPECT_EQ(lindisp("ab", 5, &we, &st), 2u);
    EXPECT_EQ(st.count, 3u); // the terminator follows within the bytes
    EXPECT_EQ(linrsp("ab  ", 4, &we, &st), 2u);
    EXPECT_EQ(linrsp("ab", 2, &we, &st), 2u);
    EXPECT_EQ(linrsp("ab\x81\x40", 4, &sjis, &st), 4u); // an ideographic space is kept
    // Only the trailing space goes; the one between the letters stays, leaving 4 of 5 bytes.
    EXPECT_EQ(linrsp("a \x82\xa0 ", 5, &sjis, &st), 4u);
    const char s[] = {'\xC1', SO, 0x45, 0x41, 0x45};
    // The valid length stops before the shift-out of a section that is not closed, so the whole
    // double-byte character 45 41 is given up too and only the first byte remains.
    EXPECT_EQ(linvalid(s, 5, &dbcs, &st), 1u); // ends inside a double-byte section
    const char u[] = {'\xC1', SO, 0x45, 0x41, SI, '\xC2'};
    EXPECT_EQ(linvalid(u, 6, &dbcs, &st), 6u);
    const char r[] = {SI, SO, 0x45, 0x41, 0x45};
    EXPECT_EQ(linvalid(r, 5, &dbcs, &st), 0u); // its leading run leaves it shifted
    EXPECT_EQ(linvalid("a\x82\xa0", 2, &sjis, &st), 1u);
}

TEST(CountedWide, RoundTrip) {
    const LangId we = handle("WE8ISO8859P1"), sjis = handle("JA16SJIS"), dbcs = handle("JA16DBCS");
    NlsStatus st{};
    uint32_t codes[8];
    // The size is in bytes: 16 bytes hold 4 codes, a to d, and no zero code. The 24 bytes below
    // hold the 5 codes and the closing zero.
    EXPECT_EQ(linm2w(codes, 16, "abcde", 5, &we, &st), 16u);
    EXPECT_EQ(codes[3], uint32_t('d'));
    EXPECT_EQ(linm2w(codes, 24, "abcde", 5, &we, &st), 24u);
    EXPECT_EQ(codes[5], 0u);
    // With LIM_TERM_LIMIT as the count the text is read up to its zero byte. That gives 3 codes,
    // 12 bytes, from 4 text bytes, the zero included on both sides.
    EXPECT_EQ(linm2w(codes, 32, "a\x82\xa0", LIM_TERM_LIMIT, &sjis, &st), 12u);
    EXPECT_EQ(codes[1], 0x82a0u);
    EXPECT_EQ(st.count, 4u);
    EXPECT_EQ(linm2w(codes, 32, "a\x82\xa0", 2, &sjis, &st), 8u); // the cut character is left out
    EXPECT_EQ(linm2w(codes, 0, "a", 1, &we, &st), 0u);
    EXPECT_EQ(linm2w(codes, 4, "a", 0, &we, &st), 4u);

    const uint32_t in[] = {'a', 0x82a0, 0};
    char out[8];
    // The input length is in bytes, so 12 means three codes. They become 1 + 2 + 1 = 4 bytes of
    // text.
    EXPECT_EQ(linw2m(out, 8, in, 12, &sjis, &st), 4u);
    EXPECT_EQ(std::string(out, 4), std::string("a\x82\xa0\0", 4));
    EXPECT_EQ(st.count, 12u);
    EXPECT_EQ(linw2m(out, 2, in, 12, &sjis, &st), 1u); // the double byte does not fit
    EXPECT_EQ(linw2m(out, 8, in, 8, &sjis, &st), 4u);  // codes used up: terminated
    const uint32_t shifted[] = {0xC1, 0x4541, 0};
    // The shift bytes come from the switch in width: C1 is single, 4541 needs SO before it and SI
    // after it, and the zero closes the text, 1 + 4 + 1 = 6.
    EXPECT_EQ(linw2m(out, 8, shifted, 12, &dbcs, &st), 6u);
    EXPECT_EQ(std::string(out, 6), std::string({'\xC1', SO, 0x45, 0x41, SI, 0}));
}

} // namespace
