// velnls with UTF-8: convert on either side with its report, --strict and -c,
// --encoding on sort, compare and chars, and charset --map and --all.
#include "velnls_run.hpp"

using veltest::velnls;

namespace {

// The literals break off after \xBC and \x9F because a hex escape takes in all hex digits that
// follow: the b of "ber" or the e after the sharp s would become part of the byte.
const std::string german_utf8 = "Zebra\n\xC3\x84pfel\nApfel\n\xC3\xBC"
                                "ber\nuber\nMa\xC3\x9F"
                                "e\n"
                                "Masse\n\xC3\x96l\nOel\nzahm\n";

TEST(VelnlsUtf8, ConvertEitherSideAnyCase) {
    // The break before B keeps it out of the \x7B escape. The kanji are the codes 93FA and 967B.
    const std::string sjis_text = "A\x93\xFA\x96\x7B"
                                  "B"; // A, two kanji, B
    for (const char *name : {"UTF-8", "utf8", "Utf-8", "UTF8"}) {
        const auto to = velnls({"convert", "-f", "JA16SJIS", "-t", name}, sjis_text);
        EXPECT_EQ(to.status, 0) << name << to.err;
        EXPECT_EQ(to.out, "A\xE6\x97\xA5\xE6\x9C\xAC"
                          "B")
            << name;
        // Feeding the output back must restore the original bytes, and the empty error stream
        // shows that nothing was replaced on the way.
        const auto back = velnls({"convert", "-f", name, "-t", "JA16SJIS"}, to.out);
        EXPECT_EQ(back.out, sjis_text) << name;
        EXPECT_EQ(back.err, "") << name;
    }
    const auto list = velnls({"convert", "-l"});
    // The newlines on both sides make this match a whole line, so the name and its alias must
    // stand alone on it.
    EXPECT_NE(list.out.find("\nUTF-8 UTF8\n"), std::string::npos);
}

TEST(VelnlsUtf8, ReplacementsAreReported) {
    // e acute becomes e, the kanji and the invalid byte the replacement.
    const std::string in = "ab\xC3\xA9\xE6\x97\xA5"
                           "c\xFF"
                           "d";
    const auto r = velnls({"convert", "-f", "UTF-8", "-t", "US7ASCII"}, in);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "abe?c?d");
    // The e written for e acute counts as a replacement although it is not a question mark, so e
    // acute, the kanji and 0xFF make 3. Offsets are bytes of the input from zero: a and b take 0
    // and 1, so e acute is at 2.
    EXPECT_EQ(r.err, "velnls: convert: 3 characters replaced, the first at byte 2\n");

    const auto strict = velnls({"convert", "--strict", "-f", "UTF-8", "-t", "US7ASCII"}, in);
    EXPECT_EQ(strict.status, 1);
    // With --strict the text before the failing character is still written, and the status changes
    // from 0 to 1.
    EXPECT_EQ(strict.out, "ab");
    EXPECT_EQ(strict.err, "velnls: convert: standard input: no equivalent or invalid input at "
                          "byte 2\n");

    // JA16DBCS has the kanji, so here two characters lack an exact equivalent, not three. With -c
    // the e acute is dropped and no longer turned into a plain e.
    const auto omit = velnls({"convert", "-c", "-f", "UTF-8", "-t", "JA16DBCS"}, in);
    EXPECT_EQ(omit.status, 0);
    // a b (EBCDIC), the kanji in a double-byte section, c d; e acute and 0xFF left out.
    EXPECT_EQ(omit.out, "\x81\x82\x0E\x45\x62\x0F\x83\x84");
    EXPECT_EQ(omit.err, "velnls: convert: 2 characters left out, the first at byte 2\n");

    // The report's offset is right across block ends too.
    const std::string big = std::string(70000, 'x') + "\xE2\x82\xAC";
    // The euro sign has no place in this charset and follows 70000 one-byte characters, so its
    // offset is 70000. It is replaced by one byte, which makes the output 70001 bytes long.
    const auto far = velnls({"convert", "-f", "UTF-8", "-t", "WE8ISO8859P1"}, big);
    EXPECT_EQ(far.err, "velnls: convert: 1 character replaced, the first at byte 70000\n");
    EXPECT_EQ(far.out.size(), 70001u);
}

TEST(VelnlsUtf8, SortsUtf8AsItsLatin1Form) {
    const char *locale = "GERMAN_GERMANY.WE8ISO8859P1";
    const auto latin1 = velnls({"convert", "-f", "UTF-8", "-t", "WE8ISO8859P1"}, german_utf8);
    ASSERT_EQ(latin1.status, 0);
    const auto sorted_latin1 = velnls({"sort", "--locale", locale}, latin1.out);
    // The reference order comes from the tool itself: convert to Latin-1, sort there, convert
    // back. Sorting the UTF-8 text directly must give the same bytes.
    const auto expected =
        velnls({"convert", "-f", "WE8ISO8859P1", "-t", "UTF-8"}, sorted_latin1.out);
    const auto sorted = velnls({"sort", "--encoding", "UTF-8", "--locale", locale}, german_utf8);
    EXPECT_EQ(sorted.status, 0) << sorted.err;
    EXPECT_EQ(sorted.out, expected.out);
    EXPECT_EQ(sorted.err, "");
    // Without --encoding the UTF-8 bytes would sort as Latin-1 characters.
    EXPECT_NE(velnls({"sort", "--locale", locale}, german_utf8).out, expected.out);
}

TEST(VelnlsUtf8, CompareAndCharsTakeAnEncoding) {
    const char *locale = "GERMAN_GERMANY.WE8ISO8859P1";
    // The same word is given once as C3 84 in UTF-8 and once as C4 in the locale's own charset;
    // both calls must print the same result.
    EXPECT_EQ(
        velnls({"compare", "--encoding", "utf8", "--locale", locale, "\xC3\x84pfel", "Apfel"}).out,
        velnls({"compare", "--locale", locale, "\xC4pfel", "Apfel"}).out);
    // The input holds the kanji as E6 97 A5, but the listing must show 93FA, its code in the
    // JA16SJIS charset named on the command line.
    const auto chars = velnls({"chars", "--encoding", "UTF-8", "JA16SJIS"}, "A\xE6\x97\xA5");
    EXPECT_EQ(chars.status, 0);
    EXPECT_NE(chars.out.find("1\t93FA\t"), std::string::npos) << chars.out;
    // An unknown encoding name is refused with status 2, not the 1 that --strict gives for bad
    // data.
    const auto bad = velnls({"sort", "--encoding", "KLINGON"}, "a\n");
    EXPECT_EQ(bad.status, 2);
}

TEST(VelnlsUtf8, CharsetMapShowsMultibyteScalars) {
    const auto map = velnls({"charset", "JA16SJIS", "--map"});
    EXPECT_NE(map.out.find("\nB1\t0\tU+FF71\n"), std::string::npos);
    // 81 begins a two-byte code and is no character by itself, so its row ends without a scalar,
    // unlike the row of B1 above.
    EXPECT_NE(map.out.find("\n81\t1\n"), std::string::npos);
    const auto all = velnls({"charset", "JA16DBCS", "--all"});
    EXPECT_NE(all.out.find("\n4040\tU+3000\n"), std::string::npos);
    EXPECT_NE(all.out.find("\n4562\tU+65E5\n"), std::string::npos);
    const auto cns = velnls({"charset", "ZHT32EUC", "--all"});
    // Codes of four bytes must be listed as well, here as a single run of eight hex digits.
    EXPECT_NE(cns.out.find("\n8EA2A1A1\tU+4E42\n"), std::string::npos);
}

} // namespace

namespace {

// Blocks of every size from 1 byte up: the same output and the same report.
TEST(VelnlsUtf8, EveryBlockSizeGivesTheSameResult) {
    // These 16 bytes hold sequences of two, three and four bytes and an unfinished E2 82 before
    // the c. Small blocks therefore cut characters in the middle, and the broken sequence must be
    // reported the same way wherever the cut falls.
    const std::string in = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"
                           "b\xE2\x82"
                           "c\xCE\xB1";
    for (const char *to : {"JA16DBCS", "WE8ISO8859P1"}) {
        // These three runs use the default block size and serve as the reference for the loop
        // below.
        const auto whole = velnls({"convert", "-f", "UTF-8", "-t", to}, in);
        const auto back = velnls({"convert", "-f", to, "-t", "UTF-8"}, whole.out);
        const auto strict = velnls({"convert", "--strict", "-f", "UTF-8", "-t", to}, in);
        // The last size, 16, takes in the whole input at once.
        for (size_t block = 1; block <= in.size(); ++block) {
            const std::string env = "VELNLS_CONVERT_BLOCK=" + std::to_string(block);
            const auto r = velnls({"convert", "-f", "UTF-8", "-t", to}, in, env);
            EXPECT_EQ(r.out, whole.out) << to << " block " << block;
            EXPECT_EQ(r.err, whole.err) << to << " block " << block;
            const auto c = velnls({"convert", "-c", "-f", "UTF-8", "-t", to}, in, env);
            const auto c1 = velnls({"convert", "-c", "-f", "UTF-8", "-t", to}, in);
            EXPECT_EQ(c.out, c1.out) << to << " block " << block;
            const auto s = velnls({"convert", "--strict", "-f", "UTF-8", "-t", to}, in, env);
            // Joining both streams compares the partial output and the message with its offset in
            // one step.
            EXPECT_EQ(s.out + s.err, strict.out + strict.err) << to << " block " << block;
            // The way back reads the converted bytes in small blocks too. For JA16DBCS a block can
            // end inside a double-byte section, so the shift state has to last from one block to
            // the next.
            const auto b = velnls({"convert", "-f", to, "-t", "UTF-8"}, whole.out, env);
            EXPECT_EQ(b.out, back.out) << to << " block " << block;
        }
    }
}

} // namespace
