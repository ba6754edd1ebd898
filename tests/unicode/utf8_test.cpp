// Invalid UTF-8 of every kind, replacements, resumption at every byte and
// the caller's rooms.
#include "unicode_support.hpp"

using namespace unicode_test;

namespace {

// Checks the converters between UTF-8 and the charsets on malformed input, on input cut into
// pieces, on short output rooms and on bad arguments. Tables of small inputs fix the exact bytes
// and the invalid and replaced counters. The later tests instead take one final whole-text
// conversion as the reference and require the same bytes from a split or refilled run. Such a run
// depends on one VelUtf8State handed from call to call, while the NlsStatus is new for each call,
// because its count covers that call alone.
struct InvalidCase {
    const char *what;
    Bytes in;
    Bytes latin1; // WE8ISO8859P1 result (0xBF: its replacement)
    // The two counters are separate: invalid counts malformed sequences, replaced counts
    // well-formed characters the charset lacks. Both kinds write output, so the bytes alone cannot
    // tell them apart; 0xBF appears for either.
    uint32_t invalid, replaced;
};

// A broken sequence counts once for its longest valid beginning. E2 82 41 gives one BF for E2 82,
// and the 41 survives. In E0 80 80 the 80 may not follow E0, so no byte joins another and the
// count is 3.
const InvalidCase invalid_cases[] = {
    {"two-byte overlong", {0xC0, 0x80}, {0xBF, 0xBF}, 2, 0},
    {"two-byte overlong C1", {0xC1, 0xBF}, {0xBF, 0xBF}, 2, 0},
    {"three-byte overlong", {0xE0, 0x80, 0x80}, {0xBF, 0xBF, 0xBF}, 3, 0},
    {"three-byte overlong high", {0xE0, 0x9F, 0xBF}, {0xBF, 0xBF, 0xBF}, 3, 0},
    {"four-byte overlong", {0xF0, 0x8F, 0xBF, 0xBF}, {0xBF, 0xBF, 0xBF, 0xBF}, 4, 0},
    {"surrogate", {0xED, 0xA0, 0x80}, {0xBF, 0xBF, 0xBF}, 3, 0},
    {"low surrogate", {0xED, 0xBF, 0xBF}, {0xBF, 0xBF, 0xBF}, 3, 0},
    {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, {0xBF, 0xBF, 0xBF, 0xBF}, 4, 0},
    {"lead F5", {0xF5, 0x80, 0x80, 0x80}, {0xBF, 0xBF, 0xBF, 0xBF}, 4, 0},
    {"bytes FE FF", {0xFE, 0xFF}, {0xBF, 0xBF}, 2, 0},
    {"stray continuation", {0x41, 0x80, 0x42}, {0x41, 0xBF, 0x42}, 1, 0},
    {"truncated three-byte, then ASCII", {0xE2, 0x82, 0x41}, {0xBF, 0x41}, 1, 0},
    {"truncated four-byte, then ASCII", {0xF0, 0x9F, 0x98, 0x41}, {0xBF, 0x41}, 1, 0},
    {"truncated at the end", {0x41, 0xE2, 0x82}, {0x41, 0xBF}, 1, 0},
    {"lead cut by a lead", {0xC3, 0xC3, 0xA9}, {0xBF, 0xE9}, 1, 0},
    {"valid e acute", {0xC3, 0xA9}, {0xE9}, 0, 0},
    {"euro sign: no equivalent", {0xE2, 0x82, 0xAC}, {0xBF}, 0, 1},
    {"emoji: no equivalent", {0xF0, 0x9F, 0x98, 0x80}, {0xBF}, 0, 1},
    {"L with stroke: base letter", {0xC5, 0x81}, {0x4C}, 0, 1},
    {"zero byte inside", {0x41, 0x00, 0xC3, 0xA9}, {0x41, 0x00, 0xE9}, 0, 0},
};

TEST(Utf8Input, InvalidSequencesAreCountedAndReplaced) {
    for (const InvalidCase &c : invalid_cases) {
        const Result r = from_utf8("WE8ISO8859P1", c.in);
        EXPECT_EQ(r.status, 0u) << c.what;
        // The whole input must be taken even when it ends in the middle of a character, as 41 E2
        // 82 does; the final call turns that rest into a replacement.
        EXPECT_EQ(r.taken, c.in.size()) << c.what;
        EXPECT_EQ(hex(r.out), hex(c.latin1)) << c.what;
        EXPECT_EQ(r.invalid, c.invalid) << c.what;
        EXPECT_EQ(r.replaced, c.replaced) << c.what;
    }
}

// The multibyte charsets write their one-byte replacement for invalid input
// and their double-byte one for characters they lack; a host charset keeps
// its shift bytes balanced around them.
TEST(Utf8Input, ReplacementsOfMultibyteCharsets) {
    struct Case {
        const char *cs;
        Bytes in, out;
        uint32_t invalid, replaced;
    };
    // In the JA16DBCS row the kanji is written as 0E 45 62 0F. The stray 80 then becomes the
    // one-byte 6F, which has to come after the 0F, and C1 is the letter A. A base letter, such as
    // 65 for e acute, still counts as replaced.
    const Case cases[] = {
        {"JA16SJIS", {0x41, 0xFF, 0xE6, 0x97, 0xA5}, {0x41, 0x3F, 0x93, 0xFA}, 1, 0},
        {"JA16SJIS", {0xEA, 0xB0, 0x80}, {0x81, 0x48}, 0, 1}, // a Hangul syllable
        {"JA16SJIS", {0xC3, 0xA9}, {0x65}, 0, 1},             // e acute: base letter
        {"JA16EUC", {0xEA, 0xB0, 0x80}, {0xA1, 0xA9}, 0, 1},
        {"KO16DBCS", {0xEF, 0xBD, 0xB1}, {0x0E, 0x41, 0x48, 0x0F}, 0, 1}, // half-width katakana
        {"JA16DBCS", {0xE6, 0x97, 0xA5, 0x80, 0x41}, {0x0E, 0x45, 0x62, 0x0F, 0x6F, 0xC1}, 1, 0},
        {"ZHT16BIG5", {0xE3, 0x81, 0x82}, {0xA1, 0x48}, 0, 1}, // hiragana a
        {"JA16TSTSET2", {0xE3, 0x81, 0x82}, {0x3F}, 0, 1},
        {"WE8EBCDIC37", {0xE2, 0x82, 0xAC}, {0xAB}, 0, 1},
        {"D7DEC", {0x78, 0x5B, 0x79, 0x7A}, {0x78, 0x3F, 0x79, 0x7A}, 0, 1}, // no "[" in it
    };
    for (const Case &c : cases) {
        const Result r = from_utf8(c.cs, c.in);
        EXPECT_EQ(hex(r.out), hex(c.out)) << c.cs << " " << hex(c.in);
        EXPECT_EQ(r.invalid, c.invalid) << c.cs << " " << hex(c.in);
        EXPECT_EQ(r.replaced, c.replaced) << c.cs << " " << hex(c.in);
    }
}

// Malformed charset text: a lead byte at the end, a shift byte inside a
// double-byte character, bytes that are no character.
TEST(CharsetInput, MalformedTextBecomesReplacementCharacters) {
    struct Case {
        const char *cs;
        Bytes in;
        // The expected text goes through bytes(), which stops at the first zero byte, so a row
        // cannot expect a zero byte in its output.
        const char *utf8;
        uint32_t invalid;
    };
    // In 0E 45 0F C1 the shift byte cuts the character short, which counts once, yet it still
    // takes effect: C1 is read as a single-byte A. Doubled shift bytes count as nothing. The
    // literals are split before "A" because a hex escape would otherwise swallow it as another
    // digit.
    const Case cases[] = {
        {"JA16SJIS", {0x41, 0x93}, "A\xEF\xBF\xBD", 1},
        {"JA16SJIS",
         {0x80, 0x41},
         "\xEF\xBF\xBD"
         "A",
         1},
        {"JA16DBCS",
         {0x0E, 0x45, 0x0F, 0xC1},
         "\xEF\xBF\xBD"
         "A",
         1},
        {"JA16DBCS", {0x0E, 0x0E, 0x45, 0x62, 0x0F, 0x0F}, "\xE6\x97\xA5", 0},
        {"ZHT32EUC", {0x8E, 0xA2, 0xA1}, "\xEF\xBF\xBD", 1},
        {"ZHT32EUC", {0x8E, 0xA3, 0xA1, 0xA1}, "\xEF\xBF\xBD", 1},
        {"WE8ISO8859P1", {0x80, 0xE9}, "\xEF\xBF\xBD\xC3\xA9", 1},
    };
    for (const Case &c : cases) {
        const Result r = to_utf8(c.cs, c.in);
        EXPECT_EQ(hex(r.out), hex(bytes(c.utf8))) << c.cs << " " << hex(c.in);
        EXPECT_EQ(r.invalid, c.invalid) << c.cs << " " << hex(c.in);
    }
}

// A conversion fed in pieces: the input cut at the given offsets, each piece
// converted with plenty of room, the last call final.
Result in_pieces(Dir dir, const CharsetDesc *cs, const Bytes &in, const std::vector<size_t> &cuts) {
    Result r;
    // Shared by all pieces: it carries an unfinished character and the counters over each cut.
    VelUtf8State st = {};
    size_t at = 0;
    // The cuts must ascend and lie within the input, since each piece runs from the previous end
    // to the next. Without cuts there is a single final call.
    std::vector<size_t> ends = cuts;
    ends.push_back(in.size());
    for (size_t k = 0; k < ends.size(); ++k) {
        NlsStatus ns = {};
        const bool last = k + 1 == ends.size();
        // Each piece in a buffer of its own, so that a read past it is caught.
        const Bytes piece(in.begin() + static_cast<long>(at),
                          in.begin() + static_cast<long>(ends[k]));
        // The room of 64 is for each piece, not the whole text; a piece needing more would end
        // with a status other than 0 and fail below.
        call(dir, cs, r.out, 64, piece.data(), static_cast<uint32_t>(piece.size()),
             last ? VEL_UTF8_FINAL : 0, &st, &ns);
        EXPECT_EQ(ns.status_code, 0u);
        // A piece that ends inside a character is still taken in full. Cutting the mixed text at 2
        // leaves C3 at the end of the first piece, and it waits in the state for A9.
        EXPECT_EQ(ns.count, piece.size());
        at = ends[k];
    }
    // Status and taken keep their zeros in this result, so callers can compare only the bytes and
    // the two counters.
    r.replaced = st.replaced;
    r.invalid = st.invalid;
    return r;
}

// Text that mixes one- to four-byte UTF-8, a character the targets lack, and
// an invalid byte.
const Bytes mixed = bytes("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE6\x97\xA5\xE6\x9C\xAC"
                          "b\xCE\xB1\xFF\xE3\x81\x82"
                          "c");

TEST(Resumption, EveryCutAndOneByteAtATime) {
    for (const char *name : {"JA16DBCS", "JA16SJIS", "ZHT32EUC", "KO16DBCS", "WE8ISO8859P1",
                             "JA16TSTSET", "ZHT16BIG5"}) {
        const CharsetDesc *cs = veltest::expect_charset(name);
        const Result whole_to = whole(Dir::from_utf8, cs, mixed);
        // Gathers each offset from 1 to 23 of the 24-byte text while the single cuts run, and then
        // serves as the cut list for the bytewise run.
        std::vector<size_t> every;
        for (size_t i = 1; i < mixed.size(); ++i) {
            every.push_back(i);
            const Result two = in_pieces(Dir::from_utf8, cs, mixed, {i});
            EXPECT_EQ(hex(two.out), hex(whole_to.out)) << name << " cut at " << i;
            EXPECT_EQ(two.invalid, whole_to.invalid) << name << " cut at " << i;
            EXPECT_EQ(two.replaced, whole_to.replaced) << name << " cut at " << i;
        }
        const Result bytewise = in_pieces(Dir::from_utf8, cs, mixed, every);
        EXPECT_EQ(hex(bytewise.out), hex(whole_to.out)) << name;
        // Only the FF is invalid; a higher count would mean that a cut character was taken for a
        // truncated one.
        EXPECT_EQ(bytewise.invalid, 1u) << name;

        // And the charset text back, one byte at a time.
        const Bytes text = whole_to.out;
        // The reference is this conversion and not the mixed text, because characters the charset
        // lacks were already replaced on the way out.
        const Result back = whole(Dir::to_utf8, cs, text);
        std::vector<size_t> each;
        for (size_t i = 1; i < text.size(); ++i) each.push_back(i);
        const Result back_bytewise = in_pieces(Dir::to_utf8, cs, text, each);
        EXPECT_EQ(hex(back_bytewise.out), hex(back.out)) << name;
        EXPECT_EQ(back_bytewise.invalid, back.invalid) << name;
    }
}

// Rooms of 0, 1, exact - 1 and exact; and a small room used again and again
// gives the whole result in pieces of whole characters.
TEST(Rooms, ZeroOneExactAndRefills) {
    for (const char *name : {"JA16DBCS", "JA16SJIS", "ZHT32EUC", "WE8EBCDIC37"}) {
        const CharsetDesc *cs = veltest::expect_charset(name);
        for (Dir dir : {Dir::from_utf8, Dir::to_utf8}) {
            // The way back needs text in the charset itself, so it is made from the same mixed
            // text first.
            const Bytes in = dir == Dir::from_utf8 ? mixed : whole(Dir::from_utf8, cs, mixed).out;
            const Result full = whole(dir, cs, in);
            const uint32_t exact = static_cast<uint32_t>(full.out.size());
            for (uint32_t room : {0u, 1u, exact - 1, exact}) {
                VelUtf8State st = {};
                NlsStatus ns = {};
                Bytes out;
                call(dir, cs, out, room, in.data(), static_cast<uint32_t>(in.size()),
                     VEL_UTF8_FINAL, &st, &ns);
                EXPECT_EQ(ns.status_code, room == exact ? 0u : 6u) << name << " room " << room;
                // Compares only as many bytes as were written, so a short room must yield a
                // beginning of the full result.
                EXPECT_TRUE(std::equal(out.begin(), out.end(), full.out.begin()))
                    << name << " room " << room;
                // With nothing written, nothing may be reported as taken, or a caller resuming at
                // the count would lose characters.
                if (room == 0) EXPECT_EQ(ns.count, 0u) << name;
            }
            for (uint32_t room = 5; room < 9; ++room) {
                VelUtf8State st = {};
                Bytes out;
                uint32_t at = 0;
                // The bound ends the loop if a call makes no progress; the comparison after it
                // then fails instead of the test hanging.
                for (int guard = 0; guard < 1000; ++guard) {
                    NlsStatus ns = {};
                    // Each refill offers all the remaining input, so every call is marked final,
                    // even those that stop for lack of room.
                    call(dir, cs, out, room, in.data() + at, static_cast<uint32_t>(in.size()) - at,
                         VEL_UTF8_FINAL, &st, &ns);
                    at += ns.count;
                    if (ns.status_code == 0) break;
                    ASSERT_EQ(ns.status_code, 6u);
                }
                EXPECT_EQ(hex(out), hex(full.out)) << name << " room " << room;
            }
        }
    }
}

TEST(Arguments, NullAndUnknownCharsets) {
    NlsStatus ns = {};
    uint8_t out[8];
    EXPECT_EQ(velcs2u8(out, 8, "A", nullptr, 1, VEL_UTF8_FINAL, nullptr, &ns), 0u);
    EXPECT_EQ(ns.status_code, 8u);
    // A copy of a real descriptor with only the id changed, so the id alone must cause the
    // refusal.
    CharsetDesc fake = *lictbn[0];
    fake.id = 4321;
    EXPECT_EQ(velu82cs(out, &fake, 8, "A", 1, VEL_UTF8_FINAL, nullptr, &ns), 0u);
    EXPECT_EQ(ns.status_code, 8u);
    // A null state converts the whole text as one final call.
    EXPECT_EQ(velu82cs(out, lictbn[0], 8, "A\xC3", 2, 0, nullptr, &ns), 2u);
    EXPECT_EQ(ns.status_code, 0u);
    // The flags were 0, yet the cut C3 is not held back for a later call: it comes out as the
    // replacement.
    EXPECT_EQ(out[1], '?');
    uint32_t v = 0;
    EXPECT_EQ(velcs2uni(veltest::expect_charset("JA16SJIS"), 0x889F, &v), 1);
    EXPECT_EQ(v, 0x4E9Cu);
    EXPECT_EQ(veluni2cs(veltest::expect_charset("ZHT32EUC"), 0x4E42, &v), 1);
    // A four-byte character is packed with its first byte highest, so the upper half holds the
    // lead 8E and the plane byte A2.
    EXPECT_EQ(v >> 16, 0x8EA2u);
    // v is both the code and the result; the code is passed by value, so overwriting v does no
    // harm.
    EXPECT_EQ(velcs2uni(veltest::expect_charset("ZHT32EUC"), v, &v), 1);
    EXPECT_EQ(v, 0x4E42u);
}

} // namespace
