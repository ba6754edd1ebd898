// reading and writing characters through byte callbacks.
#include <gtest/gtest.h>

#include "chars_support.hpp"

namespace {

using chartest::Bytes;
using chartest::handle;
using chartest::Sink;
using chartest::Source;

// Checks the functions that read and write one character at a time through byte callbacks. limnsg
// stores the bytes it reads through an output cursor as well as returning the code, while liwwsg
// returns only the code; limnsp writes one code and limnspt closes an open double-byte section.
// The shift state lives in the NlsStatus passed from call to call, so a sequence of calls on one
// stream must keep using the same one. The tests go from plain reads through truncated input,
// missing room and short writes to a full round trip.
constexpr uint8_t SO = 0x0E, SI = 0x0F;

TEST(Stream, ReadsStatefulCharactersOneByteAtATime) {
    LangId d = handle("JA16DBCS");
    Source src{{SO, 0x42, 0x42, SI, 0x41}};
    Bytes buf(16, 0);
    CharCursor o;
    limopen(buf.data(), 16, &o, &d, 1);
    NlsStatus st{};
    // Starts at a value that is neither 0 nor 1, to show that a successful read sets the flag
    // itself.
    uint32_t end = 7;
    EXPECT_EQ(limnsg(Source::read, &src, &o, 16, &st, &end), 0x4242u);
    EXPECT_EQ(end, 0u);
    EXPECT_EQ(st.status_code, 0u);
    // The shift-out counts as a byte read: 0x0E 0x42 0x42 makes 3.
    EXPECT_EQ(st.count, 3u);
    EXPECT_EQ(st.result, 3u);
    EXPECT_EQ(st.read_state, 1u);
    EXPECT_EQ(o.shifted, 1u);
    // The shift-in is consumed together with the character after it, which gives 2 bytes and puts
    // the read state back to 0.
    EXPECT_EQ(limnsg(Source::read, &src, &o, 16, &st, &end), 0x41u);
    EXPECT_EQ(st.count, 2u);
    EXPECT_EQ(st.read_state, 0u);
    EXPECT_EQ(Bytes(buf.data(), o.pos), (Bytes{SO, 0x42, 0x42, SI, 0x41}));
    EXPECT_EQ(limnsg(Source::read, &src, &o, 16, &st, &end), 0u);
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(st.status_code, 0u);
}

TEST(Stream, ReadsStatelessCharacters) {
    struct Case {
        const char *charset;
        Bytes in;
        std::vector<uint32_t> codes;
    } cases[] = {
        {"JA16SJIS", {0x82, 0x60, 0x41, 0xB1}, {0x8260, 0x41, 0xB1}},
        {"JA16EUC", {0xA4, 0xA2, 0x8E, 0xB1}, {0xA4A2, 0x8EB1}},
        {"ZHT32EUC", {0x8E, 0xA2, 0xA1, 0xA1, 0x41}, {0x8EA2A1A1u, 0x41}},
        {"ZHT16BIG5", {0xA4, 0x40}, {0xA440}},
        {"US7ASCII", {0x41, 0x82}, {0x41, 0x82}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.charset);
        LangId h = handle(k.charset);
        // Each reader has its own source over the same bytes, so the two can be compared step by
        // step.
        Source a{k.in}, b{k.in};
        Bytes buf(16, 0);
        CharCursor o;
        limopen(buf.data(), 16, &o, &h, 1);
        NlsStatus s1{}, s2{};
        uint32_t e1 = 0, e2 = 0;
        for (uint32_t code : k.codes) {
            EXPECT_EQ(limnsg(Source::read, &a, &o, 16, &s1, &e1), code);
            EXPECT_EQ(liwwsg(Source::read, &b, &h, &s2, &e2), code);
            EXPECT_EQ(s1.count, s2.count);
            // No shift bytes occur in these charsets, so both counters agree, for example 4 and 4
            // for 0x8EA2A1A1.
            EXPECT_EQ(s2.result, s2.count);
        }
        EXPECT_EQ(Bytes(buf.data(), o.pos), k.in);
        EXPECT_EQ(limnsg(Source::read, &a, &o, 16, &s1, &e1), 0u);
        EXPECT_EQ(e1, 1u);
        EXPECT_EQ(liwwsg(Source::read, &b, &h, &s2, &e2), 0u);
        EXPECT_EQ(e2, 1u);
    }
}

TEST(Stream, InputEndingInsideACharacter) {
    LangId s = handle("JA16SJIS"), d = handle("JA16DBCS"), t = handle("ZHT32EUC");
    Bytes buf(16, 0);
    CharCursor o;
    NlsStatus st{};
    uint32_t end = 0;
    Source a{{0x82}};
    limopen(buf.data(), 16, &o, &s, 1);
    // 0x82 is a lead byte with nothing after it: the code is 0, the end flag is set, status 17
    // marks the cut, and the count still includes the byte consumed.
    EXPECT_EQ(limnsg(Source::read, &a, &o, 16, &st, &end), 0u);
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(st.status_code, 17u);
    EXPECT_EQ(st.count, 1u);
    Source e{{0x8E, 0xA2, 0xA1}};
    NlsStatus sw{};
    EXPECT_EQ(liwwsg(Source::read, &e, &t, &sw, &end), 0u);
    EXPECT_EQ(sw.status_code, 17u);
    EXPECT_EQ(sw.count, 3u);
    // Stateful: ending after a shift-out is an error, after a shift-in it is not.
    Source so{{SO}};
    NlsStatus s1{};
    // s1 and o are deliberately kept through the next three reads. The shift-out from the first
    // source still applies when 0x42 arrives, so that byte is half a character; the shift-in then
    // closes the section and the input ends without an error.
    limopen(buf.data(), 16, &o, &d, 1);
    EXPECT_EQ(limnsg(Source::read, &so, &o, 16, &s1, &end), 0u);
    EXPECT_EQ(s1.status_code, 17u);
    EXPECT_EQ(end, 1u);
    Source half{{0x42}};
    EXPECT_EQ(limnsg(Source::read, &half, &o, 16, &s1, &end), 0u) << "inside a double-byte section";
    EXPECT_EQ(s1.status_code, 17u);
    Source si{{SI}};
    EXPECT_EQ(limnsg(Source::read, &si, &o, 16, &s1, &end), 0u);
    EXPECT_EQ(s1.status_code, 0u);
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(s1.read_state, 0u);
    NlsStatus s2{};
    Source wso{{SO, 0x42, 0x42, SI}};
    EXPECT_EQ(liwwsg(Source::read, &wso, &d, &s2, &end), 0x4242u);
    EXPECT_EQ(s2.count, 3u);
    // limnsg gives 3 in this word for the same character, because it also stores the shift byte;
    // liwwsg stores nothing and gives 2.
    EXPECT_EQ(s2.result, 2u) << "shift bytes are not counted in the result word";
    EXPECT_EQ(s2.wide_read_state, 1u);
    EXPECT_EQ(liwwsg(Source::read, &wso, &d, &s2, &end), 0u);
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(s2.status_code, 0u) << "ended just after a shift-in";
}

TEST(Stream, ReadRoom) {
    LangId s = handle("JA16SJIS"), d = handle("JA16DBCS"), a = handle("US7ASCII");
    // The 0xEE fill shows whether a byte beyond the permitted room was written.
    Bytes buf(4, 0xEE);
    CharCursor o;
    NlsStatus st{};
    uint32_t end = 0;
    // One source serves every call below. The refused reads take nothing from it, so its single
    // 0x41 is still there for the last call.
    Source src{{0x41}};
    limopen(buf.data(), 4, &o, &s, 1);
    // Room is checked against the widest character before reading, so one byte is refused even
    // though the next character is the single byte 0x41.
    EXPECT_EQ(limnsg(Source::read, &src, &o, 1, &st, &end), 0u);
    EXPECT_EQ(st.status_code, 6u);
    EXPECT_EQ(src.at, 0u) << "nothing is read without room";
    limopen(buf.data(), 1, &o, &s, 1);
    EXPECT_EQ(limnsg(Source::read, &src, &o, 4, &st, &end), 0u) << "the cursor's limit counts too";
    EXPECT_EQ(st.status_code, 6u);
    limopen(buf.data(), 2, &o, &d, 1);
    EXPECT_EQ(limnsg(Source::read, &src, &o, 4, &st, &end), 0u) << "width 2 plus a shift byte";
    EXPECT_EQ(st.status_code, 6u);
    limopen(buf.data(), 0, &o, &a, 1);
    EXPECT_EQ(limnsg(Source::read, &src, &o, 4, &st, &end), 0u);
    EXPECT_EQ(st.status_code, 6u);
    // The single-byte charset needs just one byte, so the exact fit succeeds and the byte after it
    // stays 0xEE.
    limopen(buf.data(), 1, &o, &a, 1);
    EXPECT_EQ(limnsg(Source::read, &src, &o, 1, &st, &end), 0x41u);
    EXPECT_EQ(buf[0], 0x41);
    EXPECT_EQ(buf[1], 0xEE);
}

TEST(Stream, WritesWithShiftBytesAndEnds) {
    LangId d = handle("JA16DBCS"), s = handle("JA16SJIS");
    Sink out;
    NlsStatus st{};
    // The return value counts every byte written, 3 with the shift-out, while st.count holds the
    // character's own 2 bytes.
    EXPECT_EQ(limnsp(0x4242, Sink::write, &out, &d, &st), 3u);
    EXPECT_EQ(st.count, 2u);
    EXPECT_EQ(st.write_state, 1u);
    EXPECT_EQ(limnsp(0x41, Sink::write, &out, &d, &st), 2u);
    EXPECT_EQ(st.count, 1u);
    EXPECT_EQ(st.write_state, 0u);
    EXPECT_EQ(limnspt(Sink::write, &out, &d, &st), 0u) << "nothing is due";
    // A shift byte travels in the same callback call as its character, so two characters make two
    // calls.
    ASSERT_EQ(out.calls.size(), 2u);
    EXPECT_EQ(out.calls[0], (Bytes{SO, 0x42, 0x42}));
    EXPECT_EQ(out.calls[1], (Bytes{SI, 0x41}));
    EXPECT_EQ(limnsp(0x4343, Sink::write, &out, &d, &st), 3u);
    // The section is already open, so the second double-byte character needs no shift byte and
    // writes 2 bytes.
    EXPECT_EQ(limnsp(0x4344, Sink::write, &out, &d, &st), 2u);
    EXPECT_EQ(limnspt(Sink::write, &out, &d, &st), 1u);
    EXPECT_EQ(st.write_state, 0u);
    EXPECT_EQ(out.calls.back(), (Bytes{SI}));
    Sink plain;
    // A four-byte code is written as four bytes even through the JA16SJIS handle.
    EXPECT_EQ(limnsp(0x8EA2A1A1u, Sink::write, &plain, &s, &st), 4u);
    EXPECT_EQ(limnsp(0x8260, Sink::write, &plain, &s, &st), 2u);
    EXPECT_EQ(limnspt(Sink::write, &plain, &s, &st), 0u);
    EXPECT_EQ(plain.data, (Bytes{0x8E, 0xA2, 0xA1, 0xA1, 0x82, 0x60}));
}

TEST(Stream, ShortWrites) {
    LangId d = handle("KO16DBCS");
    Sink out;
    out.accept = 1;
    NlsStatus st{};
    // The character needs three bytes (shift-out, 0x42, 0x42); taking one gives a return of 1 and
    // status 21.
    EXPECT_EQ(limnsp(0x4242, Sink::write, &out, &d, &st), 1u);
    EXPECT_EQ(st.status_code, 21u);
    EXPECT_EQ(st.write_state, 1u) << "the state is updated anyway";
    EXPECT_EQ(limnsp(0x41, Sink::write, &out, &d, &st), 1u);
    EXPECT_EQ(st.status_code, 21u);
    EXPECT_EQ(limnsp(0x4242, Sink::write, &out, &d, &st), 1u);
    out.accept = 0;
    EXPECT_EQ(limnspt(Sink::write, &out, &d, &st), 0u);
    EXPECT_EQ(st.status_code, 21u);
    EXPECT_EQ(st.write_state, 0u);
    out.accept = 1;
    // The failed limnspt above still reset the state to 0, so 0x41 needs no shift-in and its one
    // byte fits what the sink accepts.
    EXPECT_EQ(limnsp(0x41, Sink::write, &out, &d, &st), 1u);
    EXPECT_EQ(st.status_code, 0u);
}

// A whole text read and written back through the streams is unchanged.
TEST(Stream, RoundTrip) {
    struct Case {
        const char *charset;
        Bytes text;
    } cases[] = {
        {"JA16DBCS", {0x41, SO, 0x42, 0xC1, 0x44, 0x81, SI, 0xC1, SO, 0x40, 0x40, SI}},
        {"JA16SJIS", {0x82, 0x60, 0x41, 0xB1, 0x88, 0x9F}},
        {"ZHT32EUC", {0x8E, 0xA2, 0xA1, 0xA1, 0xA4, 0xA1, 0x41}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.charset);
        LangId h = handle(k.charset);
        Source in{k.text};
        Sink out;
        // Reading and writing keep separate statuses, so the shift state of one side does not
        // disturb the other.
        NlsStatus rs{}, ws{};
        uint32_t end = 0;
        for (;;) {
            uint32_t code = liwwsg(Source::read, &in, &h, &rs, &end);
            // The end has to be tested before the code, since the code is also 0 at the end.
            if (end) break;
            if (code == 0) continue; // a shift byte of its own
            limnsp(code, Sink::write, &out, &h, &ws);
            EXPECT_EQ(ws.status_code, 0u);
        }
        // Supplies the final shift-in of the JA16DBCS text, which no later character would
        // trigger; the other two texts need nothing here.
        limnspt(Sink::write, &out, &h, &ws);
        EXPECT_EQ(out.data, k.text);
    }
}

} // namespace
