// the character cursor.
#include <gtest/gtest.h>

#include "chars_support.hpp"
#include "velmnt23/strings.h"

namespace {

using chartest::Bytes;
using chartest::handle;

// Exercises the cursor's life: opening on text, stepping by whole characters, turning from reading
// to writing, and closing the output. The position, the limit and the shift state live in the
// cursor, so a call's result depends on the calls before it. While reading, shift bytes are
// absorbed together with the character they follow; while writing, they are produced when the mode
// has to change. The remaining tests convert between characters, numeric codes and single-byte
// twins.
constexpr uint8_t SO = 0x0E, SI = 0x0F;

TEST(Cursor, OpenAbsorbsALeadingShiftByteForInputOnly) {
    LangId h = handle("JA16DBCS");
    Bytes text{SO, 0x42, 0xC1, SI, 0x41, 0};
    CharCursor c;
    // The return value is the number of shift bytes absorbed, and the final argument selects
    // reading (0) or writing (1).
    EXPECT_EQ(limopen(text.data(), 6, &c, &h, 0), 1u);
    EXPECT_EQ(c.pos, text.data() + 1);
    EXPECT_EQ(c.shifted, 1u);
    EXPECT_NE(c.stateful, 0u);
    EXPECT_EQ(c.single, 0u);
    EXPECT_EQ(c.writing, 0u);
    // For output the old content is not interpreted: the position stays at the start and the mode
    // is single-byte, although the buffer begins with a shift-out.
    EXPECT_EQ(limopen(text.data(), 6, &c, &h, 1), 0u);
    EXPECT_EQ(c.pos, text.data());
    EXPECT_EQ(c.shifted, 0u);
    EXPECT_EQ(c.writing, 1u);
    Bytes si{SI, 0x41};
    EXPECT_EQ(limcpen(si.data(), 2, &c, &h), 1u);
    EXPECT_EQ(c.shifted, 0u);
    EXPECT_EQ(c.pos, si.data() + 1);
    Bytes plain{0x41};
    EXPECT_EQ(limcpen(plain.data(), 1, &c, &h), 0u);
    EXPECT_EQ(limcpen(plain.data(), 0, &c, &h), 0u) << "a zero length is not examined";
}

TEST(Cursor, StatefulStepsAbsorbTheShiftByteAfterACharacter) {
    LangId h = handle("JA16DBCS");
    Bytes text{SO, 0xA1, 0xA2, SI, 0x41, 0};
    CharCursor c;
    ASSERT_EQ(limcpen(text.data(), 6, &c, &h), 1u);
    EXPECT_EQ(limclen(&c), 2u);
    EXPECT_FALSE(limcsb(&c));
    // Two bytes of the character plus the shift-in after it make 3, and the cursor is already in
    // single-byte mode for the next character.
    EXPECT_EQ(limfwdx(&c), 3u);
    EXPECT_EQ(c.shifted, 0u);
    EXPECT_EQ(limclen(&c), 1u);
    EXPECT_TRUE(limcsb(&c));
    EXPECT_EQ(limfwdx(&c), 1u);
    EXPECT_EQ(*c.pos, 0);
    EXPECT_EQ(c.pos, text.data() + 5);
}

TEST(Cursor, StatefulStepDoesNotLookPastTheLimit) {
    LangId h = handle("KO16DBCS");
    Bytes text{SO, 0x42, 0x42, SI};
    CharCursor c;
    limcpen(text.data(), 3, &c, &h); // the shift-in lies beyond the limit
    // The step is 2 and not 3, so the cursor reaches its limit still in double-byte mode.
    EXPECT_EQ(limfwdx(&c), 2u);
    EXPECT_EQ(c.shifted, 1u);
}

TEST(Cursor, StatelessMultibyteSteps) {
    struct Case {
        const char *charset;
        Bytes text;
        std::vector<uint32_t> steps;
    } cases[] = {
        {"JA16SJIS", {0x82, 0x60, 0xB1, 0x41}, {2, 1, 1}},
        {"JA16EUC", {0xA4, 0xA2, 0x8E, 0xB1, 0x41}, {2, 2, 1}},
        {"ZHT32EUC", {0x8E, 0xA2, 0xA1, 0xA1, 0xA4, 0xA1, 0x41}, {4, 2, 1}},
        {"ZHT16BIG5", {0xA4, 0x40, 0x41, 0xA2, 0xCF}, {2, 1, 2}},
        {"US7ASCII", {0x41, 0x82, 0x60}, {1, 1, 1}},
    };
    // The expected steps cover the text exactly. JA16EUC gives 2, 2 and 1, since 0x8E 0xB1 is one
    // two-byte character, while US7ASCII takes 0x82 and 0x60 as two characters.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.charset);
        LangId h = handle(k.charset);
        CharCursor c;
        limcpen(k.text.data(), static_cast<uint32_t>(k.text.size()), &c, &h);
        for (uint32_t s : k.steps) {
            EXPECT_EQ(limclen(&c), s);
            EXPECT_EQ(limcsb(&c) != 0, s == 1);
            EXPECT_EQ(limfwdx(&c), s);
        }
        EXPECT_EQ(c.pos, k.text.data() + k.text.size());
    }
}

TEST(Cursor, AdvanceAtTheLimitMovesOneByte) {
    LangId h = handle("ZHT32EUC");
    Bytes text{0x41, 0x8E, 0xA2, 0xA1, 0xA1};
    CharCursor c;
    // The limit is 2 although the vector holds 5 bytes, so the second advance starts inside the
    // limit and ends beyond it. limadv does not clip its step, and a caller must check the
    // position itself.
    limcpen(text.data(), 2, &c, &h);
    limadv(&c);
    EXPECT_EQ(c.pos, text.data() + 1);
    limadv(&c); // within the limit: a whole four-byte step
    EXPECT_EQ(c.pos, text.data() + 5);
    limcpen(text.data(), 1, &c, &h);
    c.pos = text.data() + 1; // at the limit
    // At the limit the byte is not used to choose a length: 0x8E would lead a four-byte character,
    // but the cursor moves by one.
    limadv(&c);
    EXPECT_EQ(c.pos, text.data() + 2);
    LangId a = handle("US7ASCII");
    limcpen(text.data(), 5, &c, &a);
    limadv(&c);
    limadv(&c);
    EXPECT_EQ(c.pos, text.data() + 2);
}

TEST(Cursor, ReAim) {
    LangId h = handle("JA16DBCS");
    Bytes a{SO, 0x42, 0xC1}, b{0x41, 0x42, 0x43};
    CharCursor c;
    limcpen(a.data(), 3, &c, &h);
    // The arguments are the new buffer, its length and the offset of the position. A caller that
    // changes to text in another mode has to set the shift state itself.
    limral(&c, b.data(), 3, 2);
    EXPECT_EQ(c.start, b.data());
    EXPECT_EQ(c.pos, b.data() + 2);
    EXPECT_EQ(c.limit, 3u);
    EXPECT_EQ(c.shifted, 1u) << "the shift state is left as it was";
}

TEST(Cursor, TurnToOutputBacksOverATrailingShiftByte) {
    LangId h = handle("JA16DBCS");
    Bytes text{SO, 0x42, 0xC1, SI, 0, 0, 0, 0};
    CharCursor c;
    NlsStatus st{};
    // Nonzero values show that limr2w clears both the status and the count.
    st.status_code = 99;
    st.count = 7;
    limcpen(text.data(), LIM_TERM_LIMIT, &c, &h);
    while (*c.pos) limadv(&c);
    EXPECT_EQ(c.pos, text.data() + 4);
    // The result is the distance moved. The last step had absorbed the shift-in, so the cursor
    // goes back one byte and returns to double-byte mode, ready to append to the double-byte run.
    EXPECT_EQ(limr2w(&c, &st), -1);
    EXPECT_EQ(st.status_code, 0u);
    EXPECT_EQ(st.count, 0u);
    EXPECT_EQ(c.pos, text.data() + 3);
    EXPECT_EQ(c.shifted, 1u);
    EXPECT_EQ(c.writing, 1u);
    // A double-byte code now overwrites the shift-in without a new shift-out.
    EXPECT_EQ(liwc2mx(0x42C2, &c), 2u);
    // The output is still in double-byte mode, so terminating writes a shift-in and then the zero,
    // 2 bytes.
    EXPECT_EQ(limwterm(&c), 2u);
    EXPECT_EQ(text, (Bytes{SO, 0x42, 0xC1, 0x42, 0xC2, SI, 0, 0}));

    // The opposite case: a shift-out follows a single byte. Backing over it restores single-byte
    // mode, so later output can overwrite it.
    Bytes so{0x41, SO, 0};
    limcpen(so.data(), LIM_TERM_LIMIT, &c, &h);
    while (*c.pos) limadv(&c);
    EXPECT_EQ(c.shifted, 1u);
    EXPECT_EQ(limr2w(&c, &st), -1);
    EXPECT_EQ(c.shifted, 0u);
    EXPECT_EQ(c.pos, so.data() + 1);

    Bytes plain{0x41, 0};
    limcpen(plain.data(), LIM_TERM_LIMIT, &c, &h);
    limadv(&c);
    EXPECT_EQ(limr2w(&c, &st), 0);
    EXPECT_EQ(c.pos, plain.data() + 1);
    // At the start no byte precedes the cursor, so there is nothing to back over.
    limcpen(plain.data(), LIM_TERM_LIMIT, &c, &h);
    EXPECT_EQ(limr2w(&c, &st), 0) << "pos at start";
    // Shift-JIS has no shift bytes, so turning to output changes the direction without moving the
    // position.
    LangId s = handle("JA16SJIS");
    limcpen(plain.data(), LIM_TERM_LIMIT, &c, &s);
    limadv(&c);
    EXPECT_EQ(limr2w(&c, &st), 0);
    EXPECT_EQ(c.writing, 1u);
}

TEST(Cursor, CloseTerminateAndPut) {
    LangId h = handle("JA16DBCS");
    Bytes out(8, 0xEE);
    CharCursor c;
    limopen(out.data(), 8, &c, &h, 1);
    // Nothing has been written and the mode is single-byte, so closing adds no byte.
    EXPECT_EQ(limwclose(&c), 0u);
    EXPECT_EQ(liwc2mx(0x4281, &c), 3u);
    // The first single byte after a double-byte code costs a shift-in as well; the next one costs
    // just itself.
    EXPECT_EQ(limpuc(&c, 0x41), 2u);
    EXPECT_EQ(limpuc(&c, 0x42), 1u);
    // Already in single-byte mode, so the terminator is one byte. The 0xEE left in the last place
    // shows that nothing was written after it.
    EXPECT_EQ(limwterm(&c), 1u);
    EXPECT_EQ(out, (Bytes{SO, 0x42, 0x81, SI, 0x41, 0x42, 0, 0xEE}));
    limopen(out.data(), 8, &c, &h, 1);
    liwc2mx(0x4281, &c);
    EXPECT_EQ(limwclose(&c), 1u);
    EXPECT_EQ(c.shifted, 0u);
    EXPECT_EQ(out[3], SI);
}

TEST(Cursor, WideCodesBothWays) {
    LangId d = handle("JA16DBCS"), s = handle("JA16SJIS"), t = handle("ZHT32EUC");
    Bytes out(8, 0);
    CharCursor c;
    limopen(out.data(), 8, &c, &d, 1);
    // Set by hand so that writing a code below 256 has to begin with a shift-in.
    c.shifted = 1;
    EXPECT_EQ(liwc2mx(0x41, &c), 2u);
    EXPECT_EQ(out[0], SI);
    EXPECT_EQ(out[1], 0x41);
    EXPECT_EQ(liwc2mx(0x8260, &c), 3u);
    EXPECT_EQ((Bytes{out[2], out[3], out[4]}), (Bytes{SO, 0x82, 0x60}));
    out.assign(9, 0);
    limopen(out.data(), 9, &c, &s, 1);
    EXPECT_EQ(liwc2mx(0x8260, &c), 2u);
    // The size of the code decides how many bytes are written, not the charset: a Shift-JIS cursor
    // accepts a four-byte code, and 0x123456 becomes three bytes, highest first.
    EXPECT_EQ(liwc2mx(0x8EA2A1A1u, &c), 4u);
    EXPECT_EQ(liwc2mx(0x123456, &c), 3u);
    EXPECT_EQ(out, (Bytes{0x82, 0x60, 0x8E, 0xA2, 0xA1, 0xA1, 0x12, 0x34, 0x56}));
    Bytes four{0x8E, 0xA2, 0xA1, 0xA1};
    limcpen(four.data(), 4, &c, &t);
    EXPECT_EQ(limc2wx(&c), 0x8EA2A1A1u);
    Bytes two{0x82, 0x60};
    limcpen(two.data(), 2, &c, &s);
    EXPECT_EQ(limc2wx(&c), 0x8260u);
    limcpen(two.data(), 1, &c, &s);
    EXPECT_EQ(limc2wx(&c), 0x8200u) << "bytes beyond the limit are not read";
}

TEST(Cursor, SingleByteTwinsAndFullWidthTests) {
    LangId s = handle("JA16SJIS"), e = handle("JA16EUC"), d = handle("JA16DBCS"),
           t = handle("ZHT16DBT");
    NlsStatus st{};
    CharCursor c;
    Bytes fa{0x82, 0x60};
    limcpen(fa.data(), 2, &c, &s);
    // limtos looks up the twin without moving the cursor, so limctex below can test the same
    // character.
    EXPECT_EQ(limtos(&c, &st), 0x41u);
    EXPECT_EQ(st.count, 2u);
    EXPECT_TRUE(limctex(&c, 0x41));
    EXPECT_FALSE(limctex(&c, 0x42));
    Bytes kanji{0x88, 0x9F};
    limcpen(kanji.data(), 2, &c, &s);
    // The result 0 means the character has no twin; the count still gives its length.
    EXPECT_EQ(limtos(&c, &st), 0u);
    EXPECT_EQ(st.count, 2u);
    Bytes a{0x41};
    limcpen(a.data(), 1, &c, &s);
    EXPECT_EQ(limtos(&c, &st), 0x41u);
    EXPECT_EQ(st.count, 1u);
    Bytes fs{0xA1, 0xA1}; // the ideographic space of JA16EUC
    limcpen(fs.data(), 2, &c, &e);
    EXPECT_EQ(limtos(&c, &st), 0x20u);
    Bytes dfa{SO, 0x42, 0xC1};
    limcpen(dfa.data(), 3, &c, &d);
    EXPECT_EQ(limtos(&c, &st), 0xC1u) << "EBCDIC A";
    EXPECT_TRUE(liwctex(0x8260, 0x41, &s));
    // A single byte matches itself, so callers need not treat the two widths separately. This
    // holds for ZHT16DBT too, which has no full-width table.
    EXPECT_TRUE(liwctex(0x41, 0x41, &s));
    EXPECT_FALSE(liwctex(0x8261, 0x41, &s));
    EXPECT_TRUE(liwctex(0x815F, 0x5C, &s)) << "full-width reverse solidus";
    EXPECT_TRUE(liwctex(0x41, 0x41, &t));
    Bytes big{0xA2, 0xCF};
    limcpen(big.data(), 2, &c, &t);
    EXPECT_EQ(limtos(&c, &st), 0u) << "ZHT16DBT has no full-width table";
    EXPECT_FALSE(limctex(&c, 0x41));
}

} // namespace

namespace {

// Runs of shift bytes, any mix, are absorbed whole: by the open at the start
// and by the step after a character; the last byte of a run sets the state.
TEST(Cursor, RunsOfShiftBytesAreAbsorbedWhole) {
    const LangId h = handle("JA16DBCS");
    // The opened bytes and the steps add up to the whole text. In the fourth case, 1 is absorbed
    // by the open, then 2 + 2 and 2 + 1 by the steps, 8 in all. The first step leaves double-byte
    // mode set because its run ends in a shift-out.
    const struct {
        Bytes text;
        uint32_t opened;              // bytes the open absorbs
        std::vector<uint32_t> steps;  // bytes of each step to the end
        std::vector<uint32_t> states; // shifted after each step
    } cases[] = {
        {{SO, SI, 0xC1}, 2, {1}, {0}},
        {{SI, SO, 0x45, 0x41}, 2, {2}, {1}},
        {{0xC1, SO, SI, 0xC2}, 0, {3, 1}, {0, 0}},
        {{SO, 0x45, 0x41, SI, SO, 0x45, 0x41, SI}, 1, {4, 3}, {1, 0}},
        {{0xC1, SI, SI, SO, SO, 0x45, 0x41, SO, SI}, 0, {5, 4}, {1, 0}},
    };
    for (const auto &k : cases) {
        CharCursor c;
        const auto n = static_cast<uint32_t>(k.text.size());
        EXPECT_EQ(limcpen(k.text.data(), n, &c, &h), k.opened);
        for (size_t i = 0; i < k.steps.size(); ++i) {
            EXPECT_EQ(limfwdx(&c), k.steps[i]) << "step " << i;
            EXPECT_EQ(c.shifted, k.states[i]) << "step " << i;
        }
        EXPECT_EQ(c.pos, k.text.data() + n);
    }
    // The counted copy writes one shift byte at each change of state.
    char out[16];
    NlsStatus st{};
    // The casts are needed because 0xC1 and 0xC2 do not fit a signed char, and braces reject a
    // narrowing constant.
    const char runs[] = {char(0xC1), SO, SI, char(0xC2), SO, SI, SO, 0x45, 0x41, SI, SI};
    // The 11 source bytes shrink to 7 including the terminating zero. The run between 0xC1 and
    // 0xC2 ends in the mode it began in and leaves no trace, while the later runs reduce to one
    // shift-out and one shift-in.
    ASSERT_EQ(lincop(out, 16, runs, sizeof runs, &h, &st), 7u);
    EXPECT_EQ(Bytes(out, out + 7), Bytes({0xC1, 0xC2, SO, 0x45, 0x41, SI, 0}));
    EXPECT_EQ(st.count, sizeof runs);
}

} // namespace
