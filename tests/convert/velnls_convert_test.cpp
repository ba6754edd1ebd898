// velnls convert: errors, listing, incomplete input, and block-wise conversion
// that equals the conversion of the whole text.
#include <gtest/gtest.h>

#include "convert_helpers.hpp"
#include "velnls_run.hpp"

using namespace convert_test;

namespace {

std::string str(const Bytes &b) {
    return std::string(b.begin(), b.end());
}

TEST(VelnlsConvert, UsageAndErrors) {
    auto r = veltest::velnls({"convert", "-f", "NOPE", "-t", "JA16EUC"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "velnls: convert: unknown charset 'NOPE' (try velnls convert -l; nearest: "
                     "NO, DE, SE)\n");
    r = veltest::velnls({"convert", "-f", "JA16EUC"});
    EXPECT_EQ(r.status, 2);
    r = veltest::velnls({"convert", "-l"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 9), "US7ASCII ");
    EXPECT_NE(r.out.find("\nWE8DEC "), std::string::npos);
    EXPECT_NE(r.out.find("\nZHT16BIG5 "), std::string::npos);
}

TEST(VelnlsConvert, IncompleteInputIsConvertedAsFarAsItGoes) {
    auto r = veltest::velnls({"convert", "-f", "JA16SJIS", "-t", "JA16EUC"}, "A\x88\x9F\x88");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "A\xB0\xA1");
    EXPECT_EQ(r.err,
              "velnls: convert: standard input: input ends inside a character (1 byte not converted)\n");
}

TEST(VelnlsConvert, ShiftBytesAloneAreNoIncompleteCharacter) {
    for (const std::string in : {"\x0e\x0f", "\x0e", "\x0f\x0f\x0e", "\xc1\x0e\x0f"}) {
        auto r = veltest::velnls({"convert", "-f", "JA16DBCS", "-t", "JA16SJIS"}, in);
        EXPECT_EQ(r.status, 0) << hex(Bytes(in.begin(), in.end())) << ": " << r.err;
        EXPECT_EQ(r.out, in[0] == '\xc1' ? "A" : "");
    }
}

TEST(VelnlsConvert, BlocksGiveTheWholeTextResult) {
    // Long enough for several blocks, with double-byte runs crossing block ends
    // on both a stateful source and a stateful destination.
    Bytes sjis;
    for (int i = 0; i < 60000; ++i) {
        if (i % 7 == 0) sjis.push_back('A' + i % 26);
        sjis.push_back(0x88 + i % 3);
        sjis.push_back(0x9F + i % 50);
        if (i % 11 == 0) sjis.push_back(0xB1);
    }
    NlsStatus st = fresh_status();
    Bytes dbcs = convert("JA16DBCS", "JA16SJIS", sjis, static_cast<uint32_t>(sjis.size() * 3), st);
    ASSERT_EQ(st.status_code, 0u);
    auto r = veltest::velnls({"convert", "-f", "JA16SJIS", "-t", "JA16DBCS"}, str(sjis));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == str(dbcs)) << "to the stateful charset";
    st = fresh_status();
    Bytes back = convert("JA16SJIS", "JA16DBCS", dbcs, static_cast<uint32_t>(dbcs.size() * 2), st);
    r = veltest::velnls({"convert", "-f", "JA16DBCS", "-t", "JA16SJIS"}, str(dbcs));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == str(back)) << "from the stateful charset";
    // Double-byte runs longer than a block, for every pair of host charsets.
    Bytes kanji;
    for (int i = 0; i < 200000; ++i) kanji.insert(kanji.end(), {0x88, uint8_t(0x9F + i % 90)});
    for (const char *to : {"JA16DBCS", "JA16EBCDIC930"}) {
        st = fresh_status();
        const Bytes want =
            convert(to, "JA16SJIS", kanji, static_cast<uint32_t>(kanji.size() + 8), st);
        r = veltest::velnls({"convert", "-f", "JA16SJIS", "-t", to}, str(kanji));
        EXPECT_TRUE(r.out == str(want)) << to;
        st = fresh_status();
        const Bytes via =
            convert("JA16EBCDIC930", to, want, static_cast<uint32_t>(want.size() + 8), st);
        r = veltest::velnls({"convert", "-f", to, "-t", "JA16EBCDIC930"}, str(want));
        EXPECT_TRUE(r.out == str(via)) << to << " to JA16EBCDIC930";
    }
}

// Samples of each charset the host double-byte charsets meet, with runs of
// shift bytes in the stateful ones.
Bytes sample(const char *name) {
    Bytes sjis, ksc;
    for (int i = 0; i < 12; ++i) {
        sjis.insert(sjis.end(),
                    {uint8_t('a' + i), 0x88, uint8_t(0x9F + i), 0x89, uint8_t(0x40 + i)});
        if (i % 4 == 0) sjis.push_back(0xB1);
        ksc.insert(ksc.end(), {uint8_t('a' + i), 0xB0, uint8_t(0xA1 + i), 0xC7, uint8_t(0xA1 + i)});
    }
    const std::string n = name;
    if (n == "JA16SJIS") return sjis;
    if (n == "KO16KSC5601") return ksc;
    Bytes t =
        n.rfind("KO", 0) == 0 ? convert(name, "KO16KSC5601", ksc) : convert(name, "JA16SJIS", sjis);
    if (!(cs(name)->flags & LIC_SHIFT_BASED)) return t;
    // Runs of every mix at the start, inside runs and between single bytes, and at the end.
    Bytes r = {0x0E, 0x0F};
    bool shifted = false;
    int pairs = 0;
    for (size_t i = 0; i < t.size();) {
        if (t[i] == 0x0E || t[i] == 0x0F) {
            shifted = t[i] == 0x0E;
            r.push_back(t[i++]);
            if (shifted) r.insert(r.end(), {0x0F, 0x0E});
            continue;
        }
        const size_t len = shifted ? 2 : 1;
        r.insert(r.end(), t.begin() + i, t.begin() + i + len);
        i += len;
        if (shifted && ++pairs % 3 == 0) r.insert(r.end(), {0x0F, 0x0F, 0x0E});
        if (!shifted && i % 5 == 0) r.insert(r.end(), {0x0E, 0x0F});
    }
    r.insert(r.end(), {0x0E, 0x0F, 0x0E});
    return r;
}

// Every pair with a host double-byte end, cut into blocks of 1 to 7 bytes
// (every block boundary falls at every place of the text): the output is that
// of one whole conversion.
TEST(VelnlsConvert, EveryBlockSizeGivesTheWholeTextResult) {
    const char *names[] = {"JA16SJIS",    "JA16EUC",  "JA16DBCS",  "JA16EBCDIC930",
                           "KO16KSC5601", "KO16DBCS", "JA16TSTSET"};
    for (const char *from : names)
        for (const char *to : names) {
            const bool stateful = (cs(from)->flags | cs(to)->flags) & LIC_SHIFT_BASED;
            if (!stateful) continue;
            const Bytes in = sample(from);
            NlsStatus st = fresh_status();
            const Bytes whole = convert(to, from, in, static_cast<uint32_t>(in.size() * 4 + 8), st);
            if (st.status_code != 0) continue; // no route between them
            for (int block = 1; block <= 7; ++block) {
                auto r = veltest::velnls({"convert", "-f", from, "-t", to}, str(in),
                                         "VELNLS_CONVERT_BLOCK=" + std::to_string(block));
                EXPECT_EQ(r.status, 0) << from << " to " << to << ": " << r.err;
                EXPECT_EQ(hex(Bytes(r.out.begin(), r.out.end())), hex(whole))
                    << from << " to " << to << " in blocks of " << block;
            }
        }
}

// A malformed character in a route of several steps is replaced alone: the
// valid characters after it survive, whatever the chunking.
TEST(VelnlsConvert, MalformedCharactersKeepTheirNeighbours) {
    const struct {
        const char *from, *to;
        Bytes in;
        std::string survivors; // in the target's bytes, in order
    } cases[] = {
        {"JA16EUC", "JA16DBCS", {0x80, 0x41, 0x42, 0x43}, "\xC2\xC3"},
        {"JA16EUC", "JA16DBCS", {0x98, 0xA1, 0x41, 0x42, 0x43}, "\xC1\xC2\xC3"},
        {"JA16EUC", "JA16SJIS", {0x8E, 0x81, 0x41, 0x42}, "AB"},
        {"JA16SJIS", "JA16EUC", {0x80, 0x41, 0x42}, "AB"},
        {"JA16SJIS", "JA16EBCDIC930", {0x80, 0x41, 0x42}, ""},
    };
    for (const auto &c : cases) {
        const Bytes whole = convert(c.to, c.from, c.in);
        const std::string w = str(whole);
        EXPECT_NE(w.find(c.survivors), std::string::npos)
            << c.from << " " << hex(c.in) << ": " << hex(whole);
        for (int block = 1; block <= 3; ++block) {
            auto r = veltest::velnls({"convert", "-f", c.from, "-t", c.to}, str(c.in),
                                     "VELNLS_CONVERT_BLOCK=" + std::to_string(block));
            EXPECT_EQ(hex(Bytes(r.out.begin(), r.out.end())), hex(whole))
                << c.from << " " << hex(c.in);
        }
    }
    // Random bytes through every route between these charsets.
    const char *names[] = {"JA16SJIS",    "JA16EUC",  "JA16DBCS",  "JA16EBCDIC930", "JA16TSTSET",
                           "KO16KSC5601", "KO16DBCS", "ZHT16BIG5", "ZHT32EUC"};
    uint32_t seed = 7;
    auto rnd = [&] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (const char *from : names)
        for (const char *to : names) {
            if (std::string(from) == to) continue;
            Bytes in(40);
            for (uint8_t &x : in)
                x = static_cast<uint8_t>(rnd() % 3 == 0 ? 0x41 + rnd() % 26 : rnd());
            NlsStatus st = fresh_status();
            const Bytes whole = convert(to, from, in, 400, st);
            if (st.status_code != 0) continue;
            auto r = veltest::velnls({"convert", "-f", from, "-t", to}, str(in),
                                     "VELNLS_CONVERT_BLOCK=" + std::to_string(1 + rnd() % 5));
            // Every letter that is a character of the input in its own
            // charset's counting comes out, in order.
            LangId h;
            const std::string loc = std::string("AMERICAN_AMERICA.") + from;
            lihlntoid(loc.c_str(), static_cast<uint32_t>(loc.size()), &h);
            CharCursor c;
            limcpen(in.data(), static_cast<uint32_t>(in.size()), &c, &h);
            size_t at = 0;
            while (static_cast<size_t>(c.pos - c.start) < in.size()) {
                const size_t left = in.size() - static_cast<size_t>(c.pos - c.start);
                if (limcsb(&c) && limclen(&c) <= left && limalpx(&c) &&
                    (*c.pos < 0x80) == (lihasc(&h) != 0)) {
                    const Bytes one = convert(to, from, {*c.pos});
                    if (one.size() == 1) {
                        at = std::find(whole.begin() +
                                           static_cast<std::ptrdiff_t>(std::min(at, whole.size())),
                                       whole.end(), one[0]) -
                             whole.begin();
                        EXPECT_LT(at, whole.size())
                            << from << " to " << to << ": letter " << hex({*c.pos}) << " lost from "
                            << hex(in) << " -> " << hex(whole);
                        ++at;
                    }
                }
                limadv(&c);
            }
            // Input cut inside a character at its end is reported; what was
            // converted equals the whole conversion as far as it goes.
            EXPECT_EQ(
                hex(Bytes(r.out.begin(), r.out.end())),
                hex(Bytes(whole.begin(), whole.begin() + std::min(whole.size(), r.out.size()))))
                << from << " to " << to << ": " << hex(in);
        }
}

} // namespace
