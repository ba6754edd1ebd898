// Representation conversions: the worked examples, armoured round trips of
// random text in every multibyte charset (in place too), no armoured byte a
// single-byte reader could take for a character, and rooms.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "test_support.hpp"
#include "velmnt23/velmnt23.h"

namespace {

// A locale of the form ".JA16SJIS" gives only the character set part. The name check on the result
// keeps a misspelt or unknown charset from letting a test run on some other one unnoticed.
LangId handle_for(const char *charset) {
    const std::string locale = std::string(".") + charset;
    LangId h;
    lihlntoid(locale.data(), static_cast<uint32_t>(locale.size()), &h);
    EXPECT_STREQ(lictbn[h.charset]->name, charset);
    return h;
}

// A room of 0 selects the default of three bytes for each input byte plus slack, which covers the
// highest ratio tested here, 3 for ZHT32SOPS, and the closing zero. A real room of 0 therefore
// cannot be tested through this helper, and Rooms calls lias2a itself.
std::string armour(const LangId &h, const std::string &in, uint32_t room = 0,
                   NlsStatus *status = nullptr) {
    if (room == 0) room = static_cast<uint32_t>(3 * in.size() + 8);
    // The filler is not zero, so a zero found at the end of the result must have been written by
    // the conversion.
    std::string out(room, '\x7e');
    NlsStatus st{};
    const uint32_t n = lias2a(reinterpret_cast<uint8_t *>(out.data()), room,
                              reinterpret_cast<const uint8_t *>(in.data()),
                              static_cast<uint32_t>(in.size()), &h, status ? status : &st);
    EXPECT_GE(n, 1u);
    EXPECT_EQ(out[n - 1], 0);
    // The returned length counts the closing zero, which is dropped here so that results compare
    // with plain strings.
    return out.substr(0, n - 1);
}

// The reverse of armour, with the same meaning of room 0. The default allows for growth: three
// symbols of JA16DBCS can come back as four bytes, 0E 44 5A 0F, because the shift bytes are put
// back.
std::string disarm(const LangId &h, const std::string &in, uint32_t room = 0,
                   NlsStatus *status = nullptr) {
    if (room == 0) room = static_cast<uint32_t>(2 * in.size() + 8);
    std::string out(room, '\x7e');
    NlsStatus st{};
    const uint32_t n = liaa2s(reinterpret_cast<uint8_t *>(out.data()), room,
                              reinterpret_cast<const uint8_t *>(in.data()),
                              static_cast<uint32_t>(in.size()), &h, status ? status : &st);
    EXPECT_GE(n, 1u);
    EXPECT_EQ(out[n - 1], 0);
    return out.substr(0, n - 1);
}

TEST(Armour, WorkedExamples) {
    const LangId sjis = handle_for("JA16SJIS");
    // A double-byte character becomes a group of three symbols. A single byte that itself belongs
    // to the escape set, such as C0, is instead kept behind one prefix byte, and ASCII passes
    // through as it is.
    EXPECT_EQ(armour(sjis, "\x82\xa0"), "\xdf\xe9\xbf");
    EXPECT_EQ(armour(sjis, "\xc0"), "\xbe\xc0");
    EXPECT_EQ(armour(sjis, "A"), "A");
    uint32_t code = 0;
    const uint8_t group[] = {0xDF, 0xE9, 0xBF};
    // The one-character calls handle the character as a number with its lead byte on top, so 82 A0
    // is 0x82A0. Both return the size of the armoured group, here 3.
    EXPECT_EQ(liaa2w(&code, group, &sjis, nullptr), 3u);
    EXPECT_EQ(code, 0x82A0u);
    uint8_t out[LIA_MAX_ARMOURED];
    EXPECT_EQ(liaw2a(out, 0x82A0, &sjis, nullptr), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 3), "\xdf\xe9\xbf");

    const LangId dbcs = handle_for("JA16DBCS");
    const std::string text = "\x0e\x44\x5a\x0f\xc1";
    const std::string armoured = armour(dbcs, text);
    // The five bytes shrink to four: the shift-out and shift-in are not kept, 44 5A becomes three
    // symbols, and C1 stays a single byte.
    ASSERT_EQ(armoured.size(), 4u);
    EXPECT_EQ(armoured[3], '\xc1');
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(liamul(static_cast<uint8_t>(armoured[i]), &dbcs, nullptr), 1u);
    // The symbols alone tell where a double-byte section begins and ends, so disarm can restore
    // both shift bytes.
    EXPECT_EQ(disarm(dbcs, armoured), text);

    const LangId latin = handle_for("WE8ISO8859P1");
    EXPECT_EQ(armour(latin, "\xe9t\xe9\\"), "\xe9t\xe9\\");
    // The ratio is the worst growth for one input byte. For JA16SJIS the single byte C0 sets it,
    // growing from 1 to 2, while a double-byte character grows only from 2 to 3. A single-byte
    // charset is copied unchanged and has ratio 1.
    EXPECT_EQ(liaratio(&sjis), 2u);
    EXPECT_EQ(liaratio(&latin), 1u);
    const LangId sops = handle_for("ZHT32SOPS"), euc = handle_for("ZHT32EUC"),
                 ja_euc = handle_for("JA16EUC");
    EXPECT_EQ(liaratio(&sops), 3u);
    EXPECT_EQ(liacmw(&sjis, nullptr), 3u);
    EXPECT_EQ(liacmw(&sops, nullptr), 6u);
    EXPECT_EQ(liacmw(&euc, nullptr), 4u);
    // liawmb asks about a whole character and is 1 when armour must change it, which includes the
    // single byte C0. liamul below asks about one armoured byte, and is 1 when that byte belongs
    // to the escape set of the charset.
    EXPECT_EQ(liawmb(0x82A0, &sjis, nullptr), 1u);
    EXPECT_EQ(liawmb(0xC0, &sjis, nullptr), 1u);
    EXPECT_EQ(liawmb('A', &sjis, nullptr), 0u);
    EXPECT_EQ(liamul(0xA4, &ja_euc, nullptr), 1u);
    EXPECT_EQ(liamul(0xA4, &latin, nullptr), 0u);
}

// Random text of whole characters, in the canonical form a round trip gives
// back: double-byte sections of a shift-based charset are closed and never
// empty.
std::string random_text(const LangId &h, std::mt19937 &rng) {
    const CharsetDesc *cs = lictbn[h.charset];
    // Zero is left out of the byte range because a zero byte ends the text for the conversion, and
    // the rest would be lost.
    std::uniform_int_distribution<int> byte(1, 255), length(0, 40), run(1, 4);
    std::string s;
    if (cs->flags & LIC_SHIFT_BASED) {
        const auto plain = [&] {
            int b;
            // A shift byte drawn by chance would open or close a section in the wrong place, so it
            // is drawn again.
            do b = byte(rng);
            while (b == h.shift_in || b == h.shift_out);
            return static_cast<char>(b);
        };
        // At least one single-byte character between runs: a shift-in followed by a
        // shift-out changes nothing and is not kept through a round trip.
        for (int n = length(rng) / 3; n > 0; --n) {
            for (int k = run(rng); k > 0; --k) s += plain();
            s += static_cast<char>(h.shift_out);
            for (int k = run(rng); k > 0; --k) {
                // The remainder lies in 0 to 0xBC, so lead bytes run from 0x41 to 0xFD and cannot
                // be a shift byte.
                s += static_cast<char>(0x41 + byte(rng) % 0xBD);
                for (uint32_t t = 1; t < h.max_width; ++t) s += plain();
            }
            s += static_cast<char>(h.shift_in);
        }
        return s;
    }
    // The count is of characters, not bytes.
    for (int n = length(rng); n > 0; --n) {
        const auto lead = static_cast<uint8_t>(byte(rng));
        s += static_cast<char>(lead);
        // The low two bits of the table entry give the number of bytes that follow this lead byte.
        // Adding exactly that many keeps the last character whole, as the round trip requires.
        for (uint32_t t = cs->lead_bytes[lead] & 3u; t > 0; --t) s += static_cast<char>(byte(rng));
    }
    return s;
}

// The bytes of a text that a single-byte reader takes for characters: in
// armoured text those outside the escape set.
std::string plain_bytes(const LangId &h, const std::string &armoured) {
    std::string out;
    for (char c : armoured)
        if (liamul(static_cast<uint8_t>(c), &h, nullptr) == 0) out += c;
    return out;
}

// The single-byte characters of a text outside the escape set, in order.
std::string plain_characters(const LangId &h, const std::string &text) {
    CharCursor c;
    limcpen(text.data(), static_cast<uint32_t>(text.size()), &c, &h);
    std::string out;
    // The cursor moves by characters, so the end is found from the byte offset rather than by
    // counting steps.
    while (static_cast<size_t>(c.pos - c.start) < text.size()) {
        // Characters for which liawmb is 1 are left out, since armour turns them into escape
        // bytes, which plain_bytes leaves out on its side.
        if (limcsb(&c) && liawmb(*c.pos, &h, nullptr) == 0) out += static_cast<char>(*c.pos);
        limadv(&c);
    }
    return out;
}

TEST(Armour, RoundTripsInEveryMultibyteCharset) {
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 rng(99);
    int charsets = 0;
    for (uint16_t i = 0; lictbn[i]; ++i) {
        if (lictbn[i]->flags & LIC_SINGLE_BYTE) continue;
        ++charsets;
        const LangId h = handle_for(lictbn[i]->name);
        SCOPED_TRACE(lictbn[i]->name);
        // For charsets with this flag armour must return the text unchanged, so the escape set and
        // in-place checks below do not apply.
        const bool safe = (lictbn[i]->flags & LIC_NO_SIXBIT) != 0;
        for (int k = 0; k < 200; ++k) {
            const std::string text = random_text(h, rng);
            NlsStatus st{};
            const std::string a = armour(h, text, 0, &st);
            // The status count equals the input size only when the whole text was consumed, which
            // rules out a silent stop for lack of room.
            ASSERT_EQ(st.count, text.size());
            ASSERT_EQ(disarm(h, a), text);
            if (safe) {
                ASSERT_EQ(a, text);
                continue;
            }
            // Filtering the armoured bytes must give the same characters in the same order as
            // walking the original text. An armoured byte outside the escape set would show up
            // here as an extra character.
            ASSERT_EQ(plain_bytes(h, a), plain_characters(h, text));
            // In place, in a buffer just large enough for the result.
            std::string area = text;
            area.resize(a.size() + 1, '\0');
            const uint32_t n =
                lias2a(reinterpret_cast<uint8_t *>(area.data()), static_cast<uint32_t>(area.size()),
                       reinterpret_cast<const uint8_t *>(area.data()),
                       static_cast<uint32_t>(text.size()), &h, &st);
            // The comparison includes the closing zero, which is part of the returned length.
            ASSERT_EQ(area.substr(0, n), a + '\0');
            // The length passed is n - 1, so the closing zero is not read as input.
            const uint32_t m =
                liaa2s(reinterpret_cast<uint8_t *>(area.data()), static_cast<uint32_t>(area.size()),
                       reinterpret_cast<const uint8_t *>(area.data()), n - 1, &h, &st);
            // The area is sized for the armoured form, which can be shorter than the text. For 0E
            // 44 5A 0F C1 it has 4 + 1 bytes while the text and its zero need 6, so the full
            // comparison is made only where the text fits.
            if (text.size() + 1 <= area.size()) ASSERT_EQ(area.substr(0, m), text + '\0');
        }
    }
    // This fails when the table gains or loses a multibyte charset, and also guards against a loop
    // that skipped them.
    EXPECT_EQ(charsets, 16);
}

// Rooms from 0 up: nothing past the room, whole characters, and the status
// count telling how much input was used.
TEST(Armour, Rooms) {
    const struct {
        const char *charset;
        std::string text;
    } cases[] = {
        {"JA16SJIS", "a\x82\xa0\xc0z"},
        {"JA16DBCS", "\x0e\x44\x5a\x45\x41\x0f\xc1"},
        {"ZHT32SOPS", "a\x8e\xa2\xa1\xa1"},
        {"JA16EUC", "a\xa4\xa2z"},
        {"WE8ISO8859P1", "abc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.charset);
        const LangId h = handle_for(c.charset);
        const std::string full = armour(h, c.text);
        // The reverse direction is measured against a disarm with ample room.
        const std::string back = disarm(h, full);
        for (bool forward : {true, false}) {
            const std::string &in = forward ? c.text : full;
            const std::string &whole = forward ? full : back;
            // The result with its closing zero first fits at size + 1. For "abc" rooms 0 to 5 are
            // tried, and 4 is the first to hold everything.
            for (uint32_t room = 0; room <= whole.size() + 2; ++room) {
                // The buffer is larger than any room tried, so the filler behind the room shows a
                // write past it.
                std::string out(whole.size() + 8, '\x7e');
                NlsStatus st{};
                const auto fn = forward ? lias2a : liaa2s;
                const uint32_t n = fn(reinterpret_cast<uint8_t *>(out.data()), room,
                                      reinterpret_cast<const uint8_t *>(in.data()),
                                      static_cast<uint32_t>(in.size()), &h, &st);
                for (size_t i = room; i < out.size(); ++i) ASSERT_EQ(out[i], '\x7e') << room;
                // With no room there is not even space for the closing zero, so 0 is returned.
                // From room 1 on the result is terminated.
                if (room == 0) {
                    EXPECT_EQ(n, 0u);
                    continue;
                }
                ASSERT_GE(n, 1u);
                EXPECT_EQ(out[n - 1], 0);
                if (room >= whole.size() + 1) {
                    EXPECT_EQ(out.substr(0, n - 1), whole) << room;
                    EXPECT_EQ(st.count, in.size());
                } else {
                    // A cut result must report less input than was given, so that a caller can go
                    // on from the count.
                    EXPECT_LT(st.count, in.size()) << room;
                }
            }
        }
    }
    // A zero byte ends the text and counts as consumed.
    const LangId sjis = handle_for("JA16SJIS");
    NlsStatus st{};
    // The explicit length 5 keeps the embedded zero in the string. The count of 3 covers a, b and
    // the zero itself.
    EXPECT_EQ(armour(sjis, std::string("ab\0cd", 5), 0, &st), "ab");
    EXPECT_EQ(st.count, 3u);
}

// One character at a time, with the room and remaining length given by the caller. A call that
// returns 0 must leave the cursors and pointers where they were, since the next call retries the
// same character with more room.
TEST(Armour, CharacterSteps) {
    const LangId dbcs = handle_for("JA16DBCS");
    const std::string text = "\xc1\x0e\x44\x5a\x0f";
    CharCursor in;
    limcpen(text.data(), static_cast<uint32_t>(text.size()), &in, &dbcs);
    uint8_t area[16];
    uint8_t *out = area;
    NlsStatus st{};
    const uint32_t n = liacmw(&dbcs, &st);
    EXPECT_EQ(liac2a(&out, 1, &in, &st, n), 1u);
    EXPECT_EQ(st.count, 2u);                     // the character and the shift-out after it
    EXPECT_EQ(liac2a(&out, 2, &in, &st, n), 0u); // three symbols need three bytes
    EXPECT_EQ(liac2a(&out, 3, &in, &st, n), 3u);
    // One byte for C1 and three symbols for 44 5A.
    EXPECT_EQ(out - area, 4);

    uint8_t back[16];
    CharCursor w;
    limopen(back, sizeof back, &w, &dbcs, 1);
    const uint8_t *p = area;
    EXPECT_EQ(liaa2c(&w, 4, &p, 4, &st, n), 1u);
    EXPECT_EQ(liaa2c(&w, 2, &p, 3, &st, n), 0u); // shift-out and two bytes need three
    EXPECT_EQ(liaa2c(&w, 3, &p, 2, &st, n), 0u); // a symbol group cut by the length
    EXPECT_EQ(liaa2c(&w, 3, &p, 3, &st, n), 3u);
    // The closing shift-in is not written by the step. Only C1 0E 44 5A is there, and the cursor
    // stays shifted, which leaves closing the section to the caller.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(back), 4), text.substr(0, 4));
    EXPECT_EQ(w.shifted, 1u);
}

} // namespace
