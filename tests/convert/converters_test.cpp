// The converters called directly through cursors: the shift state carried in
// the cursors, and the output cursor's limit respected at every room.
#include <gtest/gtest.h>

#include "convert_helpers.hpp"

using namespace convert_test;

namespace {

LangId handle(const char *name) {
    LangId h = {};
    lipcset(lipcget(name, static_cast<uint32_t>(std::strlen(name)), 1, nullptr), &h);
    return h;
}

// What a converter leaves behind: the bytes written and the shift state of both cursors, which the
// next chunk would start from.
struct Result {
    Bytes out;
    uint32_t in_shifted, out_shifted;
};

// Calls one converter without the engine. The limit n counts characters, while room counts output
// bytes.
Result run(LigConverter conv, const char *to, const char *from, Bytes in, uint32_t n, uint32_t room,
           uint32_t in_shifted = 0) {
    LangId src = handle(from), dst = handle(to);
    // The eight bytes behind the room are guards, checked after the call.
    Bytes out(room + 8, 0xEE);
    CharCursor ic, oc;
    limopen(in.data(), static_cast<uint32_t>(in.size()), &ic, &src, 1);
    // limopen was asked for a writing cursor, so the source is turned back into a reading one.
    ic.writing = 0;
    // Set after the cursor is opened, so that a chunk can begin inside a double-byte section.
    ic.shifted = in_shifted;
    limopen(out.data(), room, &oc, &dst, 1);
    NlsStatus st = fresh_status();
    const uint32_t w = conv(&oc, &ic, n, &st);
    for (uint32_t i = room; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << "room " << room;
    // The converter only returns the number of bytes written, and advancing the output position is
    // left to the caller.
    EXPECT_EQ(oc.pos, out.data()) << "the converter moves no position";
    out.resize(w);
    return {out, ic.shifted, oc.shifted};
}

TEST(Converters, ShiftStateTravelsInTheCursors) {
    // A JA16DBCS chunk that starts inside a double-byte run.
    Result r = run(ligri2s, "JA16SJIS", "JA16DBCS", {0x40, 0x40, 0x0F, 0xC1}, 2, 16, 1);
    // The first two bytes are read as one character because the cursor starts shifted. 0F ends the
    // section without counting towards n, so C1 is the second character.
    EXPECT_EQ(hex(r.out), hex({0x81, 0x40, 'A'}));
    EXPECT_EQ(r.in_shifted, 0u);
    // Output left shifted, never closed by the converter.
    r = run(ligrs2i, "JA16DBCS", "JA16SJIS", {'A', 0x81, 0x40}, 2, 16);
    EXPECT_EQ(hex(r.out), hex({0xC1, 0x0E, 0x40, 0x40}));
    EXPECT_EQ(r.out_shifted, 1u);
    // Only n characters are read.
    r = run(ligrs2j, "JA16EUC", "JA16SJIS", {0x88, 0x9F, 0xB1, 'A'}, 2, 16);
    // 88 9F and B1 are the two characters allowed, giving B0 A1 and 8E B1. The final A is not
    // read.
    EXPECT_EQ(hex(r.out), hex({0xB0, 0xA1, 0x8E, 0xB1}));
}

TEST(Converters, NeverWritePastTheOutputLimit) {
    struct C {
        LigConverter conv;
        const char *to, *from;
        Bytes in;
    } cases[] = {
        {ligrs2i, "JA16DBCS", "JA16SJIS", {'A', 0x81, 0x40, 'B', 0x88, 0x9F}},
        {ligrb2c, "ZHT32CNS1164386", "ZHT16BIG5", {'A', 0xC9, 0x40, 0xA4, 0x40}},
        {ligrs2j, "JA16EUC", "JA16SJIS", {0xB1, 0x88, 0x9F, 'x'}},
        {ligr325, "JA16EBCDIC930", "JA16DBCS", {0x81, 0x0E, 0x44, 0x5A, 0x0F, 0x82}},
        {ligrd2t, "JA16TSTSET2", "WE8DEC", {'A', 0xC4, 0xC5}},
        {ligrs2s, "WE8EBCDIC37", "WE8ISO8859P1", {'a', 'b', 0xE9}},
    };
    for (const C &c : cases) {
        // The limit of 100 characters and the room of 64 exceed what these inputs need, so this is
        // the complete result.
        const Result whole = run(c.conv, c.to, c.from, c.in, 100, 64);
        const uint32_t exact = static_cast<uint32_t>(whole.out.size());
        // The rooms just below, at and above the exact size catch an off-by-one in the limit
        // check.
        for (uint32_t room : {0u, 1u, exact - 1, exact, exact + 1}) {
            const Result part = run(c.conv, c.to, c.from, c.in, 100, room);
            ASSERT_LE(part.out.size(), room);
            // A smaller room may only shorten the result, so what was written must be a prefix of
            // the complete one.
            EXPECT_TRUE(std::equal(part.out.begin(), part.out.end(), whole.out.begin()))
                << c.to << " " << room;
        }
    }
}

} // namespace
