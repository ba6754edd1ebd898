// Arbitrary bytes in every multibyte charset and a few single-byte ones: text
// that ends inside a character, stray shift bytes and truncated characters are
// walked, classified, copied and streamed without a read or write outside the
// buffers (each buffer is a heap block of its exact size, for the sanitizers).
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "chars_support.hpp"

namespace {

using chartest::handle;

// Runs random byte strings through the cursor, wide-code and stream functions of each listed
// charset. The first test builds texts of 0 to 11 bytes with no terminator and hands them to walk,
// which copies them character by character between two cursors, then reads them again through a
// callback and writes the codes to a sink. The second test gives zero-terminated text to the
// functions that look for the end themselves. Both generators have fixed seeds, so a failing text
// comes up again on the next run.
const char *const charsets[] = {"JA16VMS",       "JA16EUC",         "JA16SJIS",    "JA16DBCS",
                                "JA16EBCDIC930", "KO16KSC5601",     "KO16DBCS",    "ZHS16CGB231280",
                                "ZHT32EUC",      "ZHT32CNS1164386", "ZHT32SOPS",   "ZHT16DBT",
                                "ZHT32TRIS",     "ZHT16BIG5",       "JA16TSTSET2", "JA16TSTSET",
                                "US7ASCII",      "WE8ISO8859P1",    "WE8EBCDIC37"};

// Returns the full length, so the writer is never told of a short write.
uint32_t sink_all(void *, const uint8_t *, uint32_t n) {
    return n;
}

struct Reader {
    const uint8_t *p;
    size_t n, at;
    // The end is reported as 0xFFFF, outside the byte range, so a real 0xFF in the text is not
    // taken for it.
    static uint32_t read(void *h) {
        Reader *r = static_cast<Reader *>(h);
        return r->at < r->n ? r->p[r->at++] : 0xFFFFu;
    }
};

void walk(const LangId &h, const uint8_t *text, uint32_t n) {
    const bool multibyte = !(h.flags & LIH_SINGLE_BYTE);
    std::unique_ptr<uint8_t[]> out(new uint8_t[n ? n : 1]);
    CharCursor c, o;
    limcpen(text, n, &c, &h);
    // The output has only as many bytes as the input, so a copy that needs an extra shift byte can
    // run out of room.
    limopen(out.get(), n, &o, &h, 1);
    NlsStatus st{};
    uint32_t steps = 0;
    // The step limit (48 for 11 bytes) ends the loop even if a cursor stops advancing.
    while (static_cast<uint32_t>(c.pos - c.start) < n && steps++ < 4 * n + 4) {
        // The volatile sum keeps the results in use, so the calls are not optimised away.
        volatile uint32_t sum = 0;
        if (multibyte) {
            sum = sum + limalnx(&c) + limalpx(&c) + limblax(&c) + limcntx(&c) + limdigx(&c) +
                  limgrax(&c) + limlowx(&c) + limprix(&c) + limpunx(&c) + limspax(&c) +
                  limuppx(&c) + limxdix(&c) + limdspx(&c) + limctv(&c) + lim2wlx(&c) + lim2wux(&c) +
                  limc2wx(&c) + limctex(&c, 0x41);
            const uint32_t code = limc2wx(&c);
            sum =
                sum + liwalpx(code, &h) + liwdspx(code, &h) + liwc2lx(code, &h) + liwc2ux(code, &h);
        }
        sum = sum + limtos(&c, &st) + static_cast<uint32_t>(limcmp(&c, &c)) + limbeqx(&c, &c) +
              static_cast<uint32_t>(limcml(&c, &c));
        // The copy works on its own cursor, so only limadv moves c.
        CharCursor s = c;
        if (limccp(&o, &s, &st) == 0) EXPECT_EQ(st.status_code, 6u);
        EXPECT_LE(o.pos, out.get() + n);
        limadv(&c);
    }
    Reader r{text, n, 0};
    NlsStatus rs{};
    uint32_t end = 0;
    // With at least one byte per character, n bytes give at most n characters, and one more call
    // reports the end.
    for (uint32_t i = 0; i <= n && !end; ++i) {
        const uint32_t code = liwwsg(Reader::read, &r, &h, &rs, &end);
        if (!end) limnsp(code, sink_all, nullptr, &h, &st);
    }
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(r.at, n);
    limnspt(sink_all, nullptr, &h, &st);
}

TEST(Malformed, RandomBytesInEveryCharset) {
    std::mt19937 rng(2026);
    for (const char *name : charsets) {
        SCOPED_TRACE(name);
        const LangId h = handle(name);
        for (int round = 0; round < 400; ++round) {
            const uint32_t n = rng() % 12;
            std::unique_ptr<uint8_t[]> text(new uint8_t[n ? n : 1]);
            for (uint32_t i = 0; i < n; ++i) {
                // Bias towards the bytes that matter: shift bytes, lead bytes, zero.
                const uint32_t k = rng() % 8;
                text[i] = k == 0   ? 0x0E
                          : k == 1 ? 0x0F
                          : k == 2 ? 0x8E
                          : k == 3 ? 0x00
                                   : static_cast<uint8_t>(rng());
            }
            walk(h, text.get(), n);
        }
    }
}

TEST(Malformed, IdentifiersAndCountsOverTerminatedText) {
    std::mt19937 rng(7);
    for (const char *name : charsets) {
        SCOPED_TRACE(name);
        const LangId h = handle(name);
        for (int round = 0; round < 200; ++round) {
            // A zero-terminated text, padded with zeros for the widest character.
            const uint32_t n = rng() % 8;
            std::unique_ptr<char[]> text(new char[n + 4]());
            // The values run from 1 to 255, so the first zero is the terminator at index n.
            for (uint32_t i = 0; i < n; ++i) text[i] = static_cast<char>(rng() % 255 + 1);
            NlsStatus st{};
            const uint32_t v = liovid(text.get(), &h, &st);
            EXPECT_LE(v, 1u);
            CharCursor c;
            limcpen(text.get(), LIM_TERM_LIMIT, &c, &h);
            limnceq(&c, n + 1, 0, &st);
            EXPECT_LE(st.count, n + 4);
        }
    }
}

} // namespace
