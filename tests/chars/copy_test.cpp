// character comparison, sizing and the eight copies.
#include <gtest/gtest.h>

#include "chars_support.hpp"

namespace {

using chartest::Bytes;
using chartest::handle;

// Checks character comparison and the copies that move one character between a source and an
// output cursor. A copy returns the bytes it wrote and puts the source bytes it took into
// st.count; the two differ when shift bytes are added or absorbed, or when the character changes
// width. The output cursor remembers its shift state between calls, so most sequences here depend
// on their order. Refusals return 0, and the room tests also pin the status code and the unmoved
// positions.
constexpr uint8_t SO = 0x0E, SI = 0x0F;

// For shift-state text the returned position may already be one past b.data(), because opening
// absorbs the leading shift byte.
CharCursor in(const Bytes &b, const LangId &h) {
    CharCursor c;
    limcpen(b.data(), static_cast<uint32_t>(b.size()), &c, &h);
    return c;
}

// The last argument opens for writing. The size of b becomes the limit and writing does not grow
// the vector, so callers must size it beforehand.
CharCursor out(Bytes &b, const LangId &h) {
    CharCursor c;
    limopen(b.data(), static_cast<uint32_t>(b.size()), &c, &h, 1);
    return c;
}

// Takes the bytes from the start of b up to the cursor, which leaves out the filler the copies did
// not reach.
Bytes written(const Bytes &b, const CharCursor &c) {
    return Bytes(b.data(), static_cast<const uint8_t *>(c.pos));
}

TEST(Compare, LengthFirstThenBytes) {
    LangId s = handle("JA16SJIS");
    Bytes a{0x41}, k1{0x82, 0x60}, k2{0x82, 0x61}, f{0xA0};
    CharCursor ca = in(a, s), c1 = in(k1, s), c2 = in(k2, s), cf = in(f, s);
    EXPECT_EQ(limcmp(&ca, &c1), -1);
    EXPECT_EQ(limcmp(&c1, &ca), 1);
    // The leading byte 0xA0 is larger than 0x82, yet the one-byte character sorts first because
    // length is compared before content.
    EXPECT_EQ(limcmp(&cf, &c1), -1) << "0xA0 is a single byte of Shift-JIS";
    EXPECT_EQ(limcmp(&c1, &c2), -1);
    EXPECT_EQ(limcmp(&c2, &c1), 1);
    EXPECT_EQ(limcmp(&c1, &c1), 0);
    EXPECT_EQ(limbeqx(&c1, &c1), 1u);
    EXPECT_EQ(limbeqx(&c1, &c2), 0u);
    EXPECT_EQ(limbeqx(&ca, &c1), 0u);
    Bytes fa{0x82, 0x81};
    CharCursor cfa = in(fa, s);
    EXPECT_EQ(limcml(&c1, &cfa), 0) << "full-width A and a";
    EXPECT_EQ(limcml(&c2, &c1), 1);
    EXPECT_EQ(limcml(&c1, &c2), -1);
    LangId a7 = handle("US7ASCII");
    Bytes A{'A'}, sa{'a'}, B{'B'};
    CharCursor cA = in(A, a7), csa = in(sa, a7), cB = in(B, a7);
    EXPECT_EQ(limcml(&cA, &csa), 0);
    // Folding decides the order: raw 0x61 is above 0x42, but a comes before B.
    EXPECT_EQ(limcml(&csa, &cB), -1);
    EXPECT_EQ(limcml(&cB, &csa), 1);
    // The difference is itself -1, so this value fits both a byte difference and a plain sign;
    // callers should rely on the sign.
    EXPECT_EQ(limcmp(&cA, &cB), 'A' - 'B');
    // These characters differ in their fourth byte alone, so a comparison that stopped after two
    // bytes would call them equal.
    Bytes e4{0x8E, 0xA2, 0xA1, 0xA1}, e4b{0x8E, 0xA2, 0xA1, 0xA2};
    LangId t = handle("ZHT32EUC");
    CharCursor x = in(e4, t), y = in(e4b, t);
    EXPECT_EQ(limbeqx(&x, &x), 1u);
    EXPECT_EQ(limbeqx(&x, &y), 0u);
    EXPECT_EQ(limcmp(&x, &y), -1);
}

TEST(Compare, CharacterNCharactersOn) {
    LangId a = handle("US7ASCII"), s = handle("JA16SJIS");
    const char *ab = "AB";
    CharCursor c;
    limcpen(ab, 2, &c, &a);
    NlsStatus st{};
    // Skipping two characters lands on the limit, where the byte expected is 0; st.count holds the
    // bytes skipped.
    EXPECT_EQ(limnceq(&c, 2, 0, &st), 1u);
    EXPECT_EQ(st.count, 2u);
    // One character more than the text holds fails, and the count still grows to 3.
    EXPECT_EQ(limnceq(&c, 3, 0, &st), 0u);
    EXPECT_EQ(st.count, 3u);
    EXPECT_EQ(limnceq(&c, 1, 'B', &st), 1u);
    EXPECT_EQ(limnceq(&c, 1, 'A', &st), 0u);
    EXPECT_EQ(limnceq(&c, 0, 'A', &st), 1u);
    EXPECT_EQ(c.pos, reinterpret_cast<const uint8_t *>(ab)) << "the cursor is not moved";
    const char *mixed = "\x82\x60"
                        "B";
    limcpen(mixed, 3, &c, &s);
    // One character is skipped, not one byte: the full-width A takes two bytes, so B is found at
    // offset 2.
    EXPECT_EQ(limnceq(&c, 1, 'B', &st), 1u);
    EXPECT_EQ(st.count, 2u);
    EXPECT_EQ(limnceq(&c, 0, 0x82, &st), 0u) << "a multibyte character is never the byte";
}

TEST(Copy, SizingAndPlainCopiesKeepTheShiftState) {
    LangId d = handle("JA16DBCS");
    Bytes src{SO, 0x42, 0xC1, SI, 0xC1};
    Bytes dst(8, 0xEE);
    CharCursor s = in(src, d), o = out(dst, d);
    NlsStatus st{};
    // limcpbx measures without writing, so the limcpnx after it still has to produce the shift-out
    // and gives the same 3.
    EXPECT_EQ(limcpbx(&o, &s, &st), 3u) << "width 2 and a shift-out";
    EXPECT_EQ(limcpnx(&o, &s, &st), 3u);
    EXPECT_EQ(s.pos, src.data() + 1) << "limcpnx leaves the source";
    // limcpnx left the output in double-byte mode, so the same character now costs 2 bytes instead
    // of 3.
    EXPECT_EQ(limcpcx(&o, &s, &st), 2u) << "the destination is in double-byte mode now";
    EXPECT_EQ(st.count, 3u) << "the character and the trailing shift-in";
    EXPECT_EQ(s.shifted, 0u);
    // The source is back in single-byte mode while the output is not, so one byte needs a shift-in
    // before it: 1 + 1 = 2.
    EXPECT_EQ(limcpbx(&o, &s, &st), 2u);
    EXPECT_EQ(limcpcx(&o, &s, &st), 2u);
    EXPECT_EQ(st.count, 1u);
    EXPECT_EQ(limwclose(&o), 0u);
    // The double-byte character appears twice because limcpnx and limcpcx both copied it, and one
    // shift-out covers the pair.
    EXPECT_EQ(written(dst, o), (Bytes{SO, 0x42, 0xC1, 0x42, 0xC1, SI, 0xC1}));
}

TEST(Copy, RoomTest) {
    LangId s = handle("JA16SJIS"), a = handle("US7ASCII"), d = handle("KO16DBCS");
    Bytes src{0x82, 0x60, 0x41};
    Bytes dst(3, 0xEE);
    CharCursor i = in(src, s), o;
    // The limit is 1 although dst has 3 bytes, so the refusal comes from the cursor's limit and
    // not from the vector's size.
    limopen(dst.data(), 1, &o, &s, 1);
    NlsStatus st{};
    EXPECT_EQ(limccp(&o, &i, &st), 0u);
    EXPECT_EQ(st.status_code, 6u);
    EXPECT_EQ(st.count, 0u);
    EXPECT_EQ(i.pos, src.data());
    EXPECT_EQ(o.pos, dst.data());
    // Moving the position by hand is possible here because Shift-JIS has no shift state to keep in
    // step.
    i.pos += 2;
    EXPECT_EQ(limccp(&o, &i, &st), 1u);
    // Success resets the status left at 6 by the refusal before it.
    EXPECT_EQ(st.status_code, 0u);
    EXPECT_EQ(st.count, 1u);
    EXPECT_EQ(limccp(&o, &i, &st), 0u) << "full";
    EXPECT_EQ(st.status_code, 6u);
    // Single-byte destination: one byte while within the limit.
    Bytes t{'x', 'y'};
    CharCursor ia = in(t, a), oa;
    limopen(dst.data(), 1, &oa, &a, 1);
    EXPECT_EQ(limccp(&oa, &ia, &st), 1u);
    EXPECT_EQ(limccp(&oa, &ia, &st), 0u);
    EXPECT_EQ(st.status_code, 6u);
    // Zero room.
    limopen(dst.data(), 0, &oa, &a, 1);
    ia = in(t, a);
    EXPECT_EQ(limccp(&oa, &ia, &st), 0u);
    EXPECT_EQ(st.status_code, 6u);
    // A stateful copy needs room for its shift byte too.
    Bytes k{SO, 0x42, 0x42, SI};
    CharCursor ik = in(k, d), ok;
    limopen(dst.data(), 2, &ok, &d, 1);
    EXPECT_EQ(limccp(&ok, &ik, &st), 0u);
    EXPECT_EQ(st.status_code, 6u);
    limopen(dst.data(), 3, &ok, &d, 1);
    // The two threes count different bytes: the output gets a shift-out and two code bytes, the
    // source gives two code bytes and its trailing shift-in. Room for the output's own closing
    // shift-in is not part of the test.
    EXPECT_EQ(limccp(&ok, &ik, &st), 3u);
    EXPECT_EQ(st.count, 3u);
    EXPECT_EQ(dst, (Bytes{SO, 0x42, 0x42}));
}

TEST(Copy, CaseCopies) {
    LangId s = handle("JA16SJIS"), a = handle("WE8ISO8859P1"), d = handle("KO16DBCS");
    Bytes src{0x82, 0x60, 0x61, 0x82, 0x81};
    Bytes dst(8, 0);
    CharCursor i = in(src, s), o = out(dst, s);
    NlsStatus st{};
    // Lower case of 0x8260 is 0x8281. The calls below raise 0x61 to 0x41 and 0x8281 back to
    // 0x8260, so full-width and single-byte letters mix in one output.
    EXPECT_EQ(limcpl(&o, &i, &st), 2u);
    EXPECT_EQ(st.count, 2u);
    EXPECT_EQ(limcpu(&o, &i, &st), 1u);
    EXPECT_EQ(limcpu(&o, &i, &st), 2u);
    EXPECT_EQ(written(dst, o), (Bytes{0x82, 0x81, 0x41, 0x82, 0x60}));
    Bytes l1{0xE9, 'a'};
    Bytes d1(4, 0);
    CharCursor il = in(l1, a), ol = out(d1, a);
    EXPECT_EQ(limcpu(&ol, &il, &st), 1u);
    EXPECT_EQ(limcpl(&ol, &il, &st), 1u);
    EXPECT_EQ(written(d1, ol), (Bytes{0xC9, 'a'}));
    // Stateful: the mode of the source, then the case-mapped code.
    Bytes ds{SO, 0x42, 0x81, SI, 0x81};
    Bytes dd(8, 0);
    CharCursor id = in(ds, d), od = out(dd, d);
    // Gives a shift-out plus 0x42C1 for the source code 0x4281. The next call writes a shift-in
    // before mapping EBCDIC 0x81 to 0xC1.
    EXPECT_EQ(limcpu(&od, &id, &st), 3u);
    EXPECT_EQ(st.count, 3u);
    EXPECT_EQ(limcpu(&od, &id, &st), 2u);
    EXPECT_EQ(written(dd, od), (Bytes{SO, 0x42, 0xC1, SI, 0xC1}));
}

TEST(Copy, ToSingleByte) {
    LangId s = handle("JA16SJIS"), d = handle("JA16DBCS");
    Bytes src{0x82, 0x60, 0x88, 0x9F, 0x41};
    Bytes dst(8, 0);
    CharCursor i = in(src, s), o = out(dst, s);
    NlsStatus st{};
    // The second argument is the room in the output and the fourth is the number of source bytes
    // that may be taken. This character needs two of them.
    EXPECT_EQ(limcps(&o, 8, &i, 1, &st), 0u) << "the character does not fit in count";
    EXPECT_EQ(st.count, 0u);
    EXPECT_EQ(limcps(&o, 0, &i, 2, &st), 0u) << "no room";
    // The full-width A shrinks to its single-byte twin, so two source bytes become one.
    EXPECT_EQ(limcps(&o, 8, &i, 2, &st), 1u);
    EXPECT_EQ(st.count, 2u);
    EXPECT_EQ(dst[0], 0x41);
    // A kanji has no single-byte twin and is copied as it stands, so it needs room for both bytes.
    EXPECT_EQ(limcps(&o, 1, &i, 2, &st), 0u) << "a kanji needs two bytes";
    EXPECT_EQ(limcps(&o, 2, &i, 2, &st), 2u);
    EXPECT_EQ(limcps(&o, 1, &i, 1, &st), 1u);
    EXPECT_EQ(written(dst, o), (Bytes{0x41, 0x88, 0x9F, 0x41}));
    // Stateful: a shift-in before the twin; refused when room < 2.
    Bytes ds{SO, 0x42, 0xC1, 0x45, 0x41, SI};
    Bytes dd(8, 0);
    CharCursor id = in(ds, d), od = out(dd, d);
    // Puts the output in double-byte mode by hand, so that the first single byte must be preceded
    // by a shift-in.
    od.shifted = 1;
    EXPECT_EQ(limcps(&od, 1, &id, 2, &st), 0u);
    EXPECT_EQ(limcps(&od, 2, &id, 2, &st), 2u);
    EXPECT_EQ(dd[0], SI);
    EXPECT_EQ(dd[1], 0xC1);
    EXPECT_EQ(limcps(&od, 2, &id, 2, &st), 0u) << "a multibyte output needs a shift-out";
    // The source allowance of 2 covers the character itself; the shift-in after it is absorbed on
    // top, which makes the count 3.
    EXPECT_EQ(limcps(&od, 3, &id, 2, &st), 3u);
    EXPECT_EQ(st.count, 3u) << "with the trailing shift-in";
    EXPECT_EQ(written(dd, od), (Bytes{SI, 0xC1, SO, 0x45, 0x41}));
}

TEST(Copy, ToFullWidth) {
    LangId s = handle("JA16SJIS"), a = handle("US7ASCII"), d = handle("JA16DBCS");
    Bytes src{0x41, 0x88, 0x9F, 0xB1};
    Bytes dst(8, 0);
    CharCursor i = in(src, s), o = out(dst, s);
    NlsStatus st{};
    EXPECT_EQ(limcpm(&o, 1, &i, 1, &st), 0u) << "room 1 for two bytes";
    EXPECT_EQ(limcpm(&o, 2, &i, 1, &st), 2u);
    EXPECT_EQ(st.count, 1u);
    // The room would do, but the kanji needs two source bytes and one is allowed.
    EXPECT_EQ(limcpm(&o, 2, &i, 1, &st), 0u) << "count 1 for a kanji";
    EXPECT_EQ(limcpm(&o, 2, &i, 2, &st), 2u);
    EXPECT_EQ(limcpm(&o, 2, &i, 2, &st), 1u) << "half-width katakana: outside the wide-form range";
    EXPECT_EQ(written(dst, o), (Bytes{0x82, 0x60, 0x88, 0x9F, 0xB1}));
    Bytes as{0x41};
    Bytes ad(2, 0);
    CharCursor ia = in(as, a), oa = out(ad, a);
    // US7ASCII yields no full-width form here, so the byte is copied unchanged and one byte is
    // written despite room for two.
    EXPECT_EQ(limcpm(&oa, 2, &ia, 1, &st), 1u);
    EXPECT_EQ(ad[0], 0x41);
    Bytes ds{0xC1, 0x40};
    Bytes dd(8, 0);
    CharCursor id = in(ds, d), od = out(dd, d);
    EXPECT_EQ(limcpm(&od, 2, &id, 1, &st), 0u) << "no room for the shift-out";
    // EBCDIC A becomes 0x42C1 behind a shift-out, 3 bytes. The space that follows needs 2, since
    // the output is already in double-byte mode.
    EXPECT_EQ(limcpm(&od, 3, &id, 1, &st), 3u);
    EXPECT_EQ(limcpm(&od, 2, &id, 1, &st), 2u);
    EXPECT_EQ(limwclose(&od), 1u);
    EXPECT_EQ(written(dd, od), (Bytes{SO, 0x42, 0xC1, 0x40, 0x40, SI}));
}

TEST(Copy, TruncatedSourceIsNotReadPastItsBuffer) {
    LangId t = handle("ZHT32EUC");
    Bytes src{0x8E, 0xA2}; // a four-byte lead, two bytes
    Bytes dst(8, 0);
    CharCursor i = in(src, t), o = out(dst, t);
    NlsStatus st{};
    EXPECT_EQ(limcpcx(&o, &i, &st), 2u);
    EXPECT_EQ(st.count, 2u);
    EXPECT_EQ(i.pos, src.data() + 2);
    CharCursor j = in(src, t);
    // The code keeps its four-byte shape, with zeros in place of the two bytes beyond the limit.
    EXPECT_EQ(limc2wx(&j), 0x8EA20000u);
    EXPECT_EQ(limctv(&j), 0u);
}

} // namespace

namespace {

// A source cursor at its limit has no character: every operation gives 0 and
// reads nothing (the sanitizer build checks the reads).
TEST(Copy, SourceAtItsLimit) {
    for (const char *name : {"JA16SJIS", "JA16DBCS", "ZHT32EUC", "US7ASCII"}) {
        SCOPED_TRACE(name);
        LangId h = handle(name);
        // A heap block of one byte lets a memory checker catch a read just past it, which a larger
        // buffer would hide.
        std::vector<uint8_t> *src = new std::vector<uint8_t>{0x82};
        CharCursor s = in(*src, h);
        s.pos = src->data() + src->size(); // at the limit, one past the heap block
        Bytes dst(8, 0xEE);
        CharCursor o = out(dst, h);
        NlsStatus st{};
        EXPECT_EQ(limcpbx(&o, &s, &st), 0u);
        EXPECT_EQ(limcpnx(&o, &s, &st), 0u);
        EXPECT_EQ(limcpcx(&o, &s, &st), 0u);
        EXPECT_EQ(st.count, 0u);
        EXPECT_EQ(limccp(&o, &s, &st), 0u);
        EXPECT_EQ(limcpl(&o, &s, &st), 0u);
        EXPECT_EQ(limcpu(&o, &s, &st), 0u);
        EXPECT_EQ(limcps(&o, 8, &s, 8, &st), 0u);
        EXPECT_EQ(limcpm(&o, 8, &s, 8, &st), 0u);
        EXPECT_EQ(o.pos, dst.data());
        EXPECT_EQ(limtos(&s, &st), 0u);
        EXPECT_EQ(st.count, 0u);
        EXPECT_EQ(limcmp(&s, &s), 0);
        EXPECT_EQ(limcml(&s, &s), 0);
        // Byte equality needs a character on both sides, so it is 0 here although limcmp gives 0
        // for the same pair.
        EXPECT_EQ(limbeqx(&s, &s), 0u);
        if (!(h.flags & LIH_SINGLE_BYTE)) {
            EXPECT_EQ(limalpx(&s), 0u);
            EXPECT_EQ(limctv(&s), 0u);
            // The width is 1 even without a character, while the class word and the code are 0.
            EXPECT_EQ(limdspx(&s), 1u);
            EXPECT_EQ(lim2wlx(&s), 0u);
            EXPECT_EQ(limc2wx(&s), 0u);
            EXPECT_FALSE(limctex(&s, 0x41));
        }
        // The EXPECT checks above do not leave the function when they fail, so this delete is
        // still reached.
        delete src;
    }
}

// A zero-length output cursor: the copies that test room refuse, nothing is written.
TEST(Copy, ZeroRooms) {
    LangId h = handle("JA16DBCS");
    Bytes src{0x0E, 0x42, 0xC1, 0x0F};
    CharCursor s = in(src, h), o;
    uint8_t *nothing = new uint8_t[1];
    limopen(nothing, 0, &o, &h, 1);
    NlsStatus st{};
    // limccp takes its room from the cursor's limit and reports status 6. The two copies after it
    // receive the room as an argument and are judged by their return value.
    EXPECT_EQ(limccp(&o, &s, &st), 0u);
    EXPECT_EQ(st.status_code, 6u);
    EXPECT_EQ(limcps(&o, 0, &s, 4, &st), 0u);
    EXPECT_EQ(limcpm(&o, 0, &s, 4, &st), 0u);
    EXPECT_EQ(st.count, 0u);
    // The offset of 1 is the shift-out absorbed by opening; the refused copies did not move the
    // source.
    EXPECT_EQ(s.pos, src.data() + 1);
    EXPECT_EQ(o.pos, nothing);
    delete[] nothing;
}

} // namespace

namespace {

// A terminated source whose zero byte cuts a character: the copies take only
// the bytes before it and leave the source on it; a run of shift bytes after a
// character is absorbed whole.
TEST(Copy, StopsAtAZeroInsideACharacterAndAbsorbsShiftRuns) {
    const struct {
        const char *charset;
        Bytes text;     // a character, then what follows
        Bytes copied;   // what limcpcx writes
        // Counts absorbed shift bytes as well: 0xC1 and the three shift bytes after it make 4,
        // though one byte is written.
        uint32_t count; // the source bytes it reports
    } cases[] = {
        {"JA16SJIS", {0x81, 0x00, 'S', 'E'}, {0x81}, 1},
        {"ZHT32EUC", {0x8E, 0xA2, 0x00, 'S'}, {0x8E, 0xA2}, 2},
        {"JA16DBCS", {0xC1, SO, SI, SO, 0x45, 0x41}, {0xC1}, 4},
        {"JA16DBCS", {0xC1, SI, SI, 0xC2}, {0xC1}, 3},
    };
    for (const auto &k : cases) {
        const LangId h = handle(k.charset);
        CharCursor s;
        // No length is given, so the zero byte ends the text. The two cases without one are usable
        // because a single character is copied and the step stops at the next byte that is no
        // shift byte.
        limcpen(k.text.data(), LIM_TERM_LIMIT, &s, &h);
        Bytes o(8, 0xAA);
        CharCursor d = out(o, h);
        NlsStatus st{};
        const uint32_t n = limcpcx(&d, &s, &st);
        EXPECT_EQ(Bytes(o.begin(), o.begin() + n), k.copied) << k.charset;
        EXPECT_EQ(st.count, k.count) << k.charset;
        EXPECT_EQ(s.pos, k.text.data() + k.count) << k.charset;
    }
}

} // namespace
