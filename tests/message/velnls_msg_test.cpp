// velnls msgc, msgdump, msg and oserr: the compiler's output read back through
// the library, dumps that compile to the same bytes, errors naming the line
// with nothing written, and the output formats of the lookups.
#include <random>
#include <set>

#include "message_support.hpp"
#include "velnls_run.hpp"

namespace {

using msgtest::TempDir;
using veltest::velnls;

// A text as a source line writes it.
std::string escaped(const std::string &t) {
    std::string out;
    // The bytes must be unsigned: a signed 0xE9 would be negative, pass the test for values below
    // 0x20 and be written as an escape instead of as itself.
    for (unsigned char c : t) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

TEST(Msgc, TwentyThousandRandomMessagesReadBack) {
    // The fixed seed makes each run build the same messages, so a failure can be repeated.
    std::mt19937 rng(2023);
    // The set removes duplicate numbers, which msgc refuses, and hands them out in ascending order
    // for the source file.
    std::set<uint32_t> numbers;
    while (numbers.size() < 20000) numbers.insert(1 + rng() % 65535);
    std::vector<msgtest::Msg> msgs;
    std::string source = "# random messages\ncharset WE8ISO8859P1\n\n";
    for (uint32_t n : numbers) {
        msgtest::Msg m{n, static_cast<uint32_t>(rng() % 65536), {}};
        // About a quarter of the texts have 122 to 321 bytes, beyond the 121 that a lookup
        // returns; the others have 0 to 121.
        size_t len = rng() % 4 == 0 ? 122 + rng() % 200 : rng() % 122;
        // Any byte value may occur, zero included, which is why the texts are compared with memcmp
        // further down and not as C strings.
        for (size_t i = 0; i < len; ++i) m.text += static_cast<char>(rng() % 256);
        source +=
            std::to_string(n) + "\t" + std::to_string(m.attribute) + "\t" + escaped(m.text) + "\n";
        msgs.push_back(std::move(m));
    }
    std::shuffle(msgs.begin(), msgs.end(), rng); // lookups in no particular order
    TempDir dir;
    std::string src = dir.put("R.msg", source), out = dir.path() + "/R.MSB";
    veltest::Run r = velnls({"msgc", src, out});
    ASSERT_EQ(r.status, 0) << r.err;
    // The handle uses the same charset as the source, so the bytes must come back without
    // conversion.
    LangId lang = msgtest::language("AMERICAN_AMERICA.WE8ISO8859P1");
    // The same lookups run twice, first reading from the file and then from a preloaded cache.
    for (bool preload : {false, true}) {
        MsgHandle h{};
        uint32_t size = 0;
        lmsritp(&h, "P", "R", nullptr, &lang, &size, out.c_str());
        ASSERT_EQ(h.state, LMSR_STATE_OPEN);
        // The size reported by lmsritp is the room that a cache of the whole file needs.
        std::vector<uint8_t> area(size);
        if (preload) {
            // The area has to be initialised before it is bound to the handle. The last argument
            // of lmsrcbn asks for the blocks to be loaded at once, which the read count below
            // relies on.
            lmsrcin(area.data(), size, 0);
            lmsrcbn(&h, area.data(), 1);
            ASSERT_EQ(h.state, LMSR_STATE_CACHED);
        }
        // Taken after the preload, so the reads that fill the cache are not counted.
        uint64_t before = msgtest::reads();
        for (const msgtest::Msg &m : msgs) {
            const char *text = lmsrgbf(&h, m.number, nullptr, 0);
            size_t n = std::min<size_t>(m.text.size(), 121);
            ASSERT_EQ(h.result, 0u) << m.number;
            ASSERT_EQ(h.attribute, m.attribute) << m.number;
            ASSERT_EQ(std::memcmp(text, m.text.data(), n), 0) << m.number;
            ASSERT_EQ(text[n], '\0') << m.number;
        }
        // Samples every 97th number and looks up those that are no message, so absent numbers are
        // tested between and inside the blocks too.
        for (uint32_t n = 1; n <= 65535; n += 97)
            if (!numbers.count(n)) {
                lmsrgbf(&h, n, nullptr, 0);
                ASSERT_EQ(h.result, 2u) << n;
            }
        // With everything preloaded, neither the hits nor the misses may touch the file.
        if (preload) EXPECT_EQ(msgtest::reads() - before, 0u);
        lmsrtrm(&h);
    }
    // The dump compiles back to the same bytes.
    r = velnls({"msgdump", out});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string again = dir.path() + "/again.MSB";
    ASSERT_EQ(velnls({"msgc", dir.put("again.msg", r.out), again}).status, 0);
    EXPECT_TRUE(veltest::slurp(again) == veltest::slurp(out));
}

TEST(Msgc, LayoutAndKindMatchTheFormat) {
    TempDir dir;
    // The messages stand in descending order with a comment between them, and one text spells its
    // last letter as \x41. The compiler has to sort them, skip the comment and decode the escape
    // to "A".
    std::string src =
        dir.put("S.msg", "charset us7ascii\n7\t1\tseven\n# comment\n3\t2\tthree\\tand\\x41\n");
    std::string out = dir.path() + "/S.MSB";
    ASSERT_EQ(velnls({"msgc", "--kind", "2", src, out}).status, 0);
    std::vector<msgtest::Msg> msgs = {{3, 2, "three\tandA"}, {7, 1, "seven"}};
    msgtest::Layout l;
    l.charset = "us7ascii";
    l.kind = 2;
    // Compares with the tests' own writer byte for byte, so block layout and index are checked,
    // not just the texts.
    EXPECT_TRUE(veltest::slurp(out) == msgtest::write_file(msgs, l));
    veltest::Run r = velnls({"msgdump", out});
    // The dump keeps the charset name in the case of the source but writes the decoded "A"
    // plainly. Only characters that need an escape, such as the tab, get one.
    EXPECT_EQ(
        r.out,
        "charset us7ascii\n# kind 2, 1 index blocks, 1 message blocks (compile with --kind 2)\n"
        "3\t2\tthree\\tandA\n7\t1\tseven\n");
    EXPECT_EQ(r.err, "");
    // A file laid out otherwise (its charset name in the alphabet) is dumped with a note.
    l.alphabet = true;
    std::string other = dir.put("O.MSB", msgtest::write_file(msgs, l));
    r = velnls({"msgdump", other});
    // The different layout is only noted on the error output; the dump itself is complete and the
    // exit status stays 0.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("3\t2\tthree\\tandA\n"), std::string::npos);
    EXPECT_NE(r.err.find("laid out differently"), std::string::npos);
    // A source with no messages gives a file without blocks to look in.
    ASSERT_EQ(velnls({"msgc", dir.put("E.msg", "charset US7ASCII\n"), out}).status, 0);
    // Two blocks of 512 bytes remain when there are no messages. The file still opens, and a
    // lookup in it reports result 2 like any absent number.
    EXPECT_EQ(veltest::slurp(out).size(), 1024u);
    MsgHandle h{};
    lmsritp(&h, "P", "E", nullptr, nullptr, nullptr, out.c_str());
    EXPECT_EQ(h.state, LMSR_STATE_OPEN);
    lmsrgbf(&h, 1, nullptr, 0);
    EXPECT_EQ(h.result, 2u);
    lmsrtrm(&h);
}

TEST(Msgc, ErrorsNameTheLineAndWriteNothing) {
    struct {
        const char *source, *error;
    } cases[] = {
        {"charset US7ASCII\n1\t0\ta\n1\t0\tb\n",
         "S.msg:3: duplicate message number 1 (first on line 2)"},
        {"charset US7ASCII\n0\t0\tzero\n", "S.msg:2: message number '0' is not in 1-65535"},
        {"charset US7ASCII\n\n65536\t0\tbig\n",
         "S.msg:3: message number '65536' is not in 1-65535"},
        {"charset US7ASCII\n5\t65536\tx\n", "S.msg:2: attribute '65536' is not in 0-65535"},
        {"charset US7ASCII\n5 0 x\n", "S.msg:2: expected NUMBER<TAB>ATTRIBUTE<TAB>TEXT"},
        {"charset NOSUCH\n1\t0\tx\n", "S.msg:1: unknown charset 'NOSUCH'"},
        {"1\t0\tx\n", "S.msg:1: the first line must be 'charset NAME'"},
        {"charset US7ASCII\n1\t0\tbad \\q\n", "S.msg:2: unknown escape \\q"},
        {"charset US7ASCII\n1\t0\t\\x4\n", "S.msg:2: \\x needs two hexadecimal digits"},
        {"charset US7ASCII\n2\t0\tok\n1\t0\tx\\\n", "S.msg:3: a backslash ends the text"},
    };
    for (auto &c : cases) {
        TempDir dir;
        std::string src = dir.put("S.msg", c.source), out = dir.path() + "/S.MSB";
        veltest::Run r = velnls({"msgc", src, out});
        EXPECT_EQ(r.status, 2) << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // The output path did not exist before, so it must not exist after a failed compile
        // either.
        EXPECT_NE(access(out.c_str(), F_OK), 0) << c.error;
    }
    // A text too long for a block (499 bytes), over an existing output left as it was.
    TempDir dir;
    std::string out = dir.put("S.MSB", "old contents");
    // A block has 512 bytes. One message costs 2 bytes and two 6-byte entries, 14 in all, which
    // leaves 498 for its text. Thus 499 bytes fail here and 498 compile below.
    std::string src = dir.put("S.msg", "charset US7ASCII\n9\t0\t" + std::string(499, 'x') + "\n");
    veltest::Run r = velnls({"msgc", src, out});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("S.msg:2: the text of message 9 (499 bytes) does not fit a block"),
              std::string::npos);
    EXPECT_EQ(veltest::slurp(out), "old contents");
    src = dir.put("S.msg", "charset US7ASCII\n9\t0\t" + std::string(498, 'x') + "\n");
    EXPECT_EQ(velnls({"msgc", src, out}).status, 0);
    // Status 2 also covers a missing output name, a kind other than 1 or 2 and a dump of something
    // that is not a message file.
    EXPECT_EQ(velnls({"msgc", src}).status, 2);
    EXPECT_EQ(velnls({"msgc", "--kind", "3", src, out}).status, 2);
    EXPECT_EQ(velnls({"msgdump", src}).status, 2);
}

TEST(VelnlsMsg, LooksUpAndEscapesLikeTheLibrary) {
    TempDir dir;
    dir.put("TESTUS.MSB",
            msgtest::write_file({{1, 9, "tab\there\\ and\nnew\x01\x7f\xe9"}, {2, 0, "two"}}));
    dir.put("TESTD.MSB", msgtest::write_file({{1, 0, "eins"}}));
    // The output columns are number, result, attribute and text. Message 3 does not exist, yet the
    // command ends with 0, because a missing message shows only as result 2 in its line.
    veltest::Run r = velnls({"msg", "--dir", dir.path(), "--locale",
                             "AMERICAN_AMERICA.WE8ISO8859P1", "--product", "PX", "TEST", "1", "3"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\t0\t9\ttab\\there\\\\ and\\nnew\\x01\\x7F\xe9\n"
                     "3\t2\t0\tMessage 3 not found;  product=PX; facility=TEST\\n\n");
    r = velnls({"msg", "--dir", dir.path(), "--locale", "GERMAN", "TEST", "1"});
    EXPECT_EQ(r.out, "1\t0\t0\teins\n");
    // With --file the path is given outright, so the facility name X plays no part in finding the
    // message.
    r = velnls(
        {"msg", "--file", dir.path() + "/TESTUS.MSB", "--cache", "2000", "--preload", "X", "2"});
    EXPECT_EQ(r.out, "2\t0\t0\ttwo\n");
    // The cache of 10 bytes is smaller than a single block, and the lookup must still succeed.
    // Here the directory comes from UTILITY_MSG.
    r = velnls({"msg", "--cache", "10", "TEST", "2"}, "",
               "UTILITY_MSG=" + veltest::quote(dir.path()) + " NLS_LANG=");
    EXPECT_EQ(r.out, "2\t0\t0\ttwo\n");
    // Without --product the name in the fallback text is empty.
    r = velnls({"msg", "--dir", dir.path() + "/none", "TEST", "5"}, "", "NLS_LANG=");
    EXPECT_EQ(r.out, "5\t2\t0\tMessage 5 not found; No message file for product=, facility=TEST\n");
    EXPECT_EQ(velnls({"msg", "TEST"}).status, 2);
    EXPECT_EQ(velnls({"msg", "TEST", "x1"}).status, 2);
    // Preloading needs a cache to load into, so --preload without --cache is refused, as are --dir
    // and --file together.
    EXPECT_EQ(velnls({"msg", "--preload", "TEST", "1"}).status, 2);
    EXPECT_EQ(velnls({"msg", "--dir", "a", "--file", "b", "TEST", "1"}).status, 2);
}

TEST(VelnlsOserr, PrintsTheLineAndWithARoomTheLength) {
    std::string env =
        std::string("NLS_LANG= PELLAN71= UTILITY_MSG= VORNEX_HOME=") + VELMNT23_MESSAGE_HOME;
    veltest::Run r = velnls({"oserr", "9204", "2", "201"}, "", env);
    EXPECT_EQ(r.out, "OSD-00201: unable to open file (OS 2)\n");
    r = velnls({"oserr", "--room", "12", "9204", "2", "201"}, "", env);
    // With --room the length comes first, then a tab. Room 12 holds 11 characters, exactly the
    // prefix with its trailing space.
    EXPECT_EQ(r.out, "11\tOSD-00201: \n");
    r = velnls({"oserr", "--room", "0", "9204", "2", "201"}, "", env);
    EXPECT_EQ(r.out, "0\t\n");
    // The setting appended here must win over the empty NLS_LANG at the front of env.
    r = velnls({"oserr", "9204", "2", "201"}, "", env + " NLS_LANG=GERMAN_GERMANY.WE8ISO8859P1");
    EXPECT_EQ(r.out, "OSD-00201: Datei kann nicht ge\xF6"
                     "ffnet werden (OS 2)\n");
    // With no setting naming a directory, velnls finds the files it was built with.
    r = velnls({"oserr", "9207", "0", "210"}, "",
               "env -u VORNEX_HOME -u VORNEX_DBS -u UTILITY_MSG -u PELLAN71 NLS_LANG=");
    EXPECT_EQ(r.out, "OSD-00210: end of file reached before all bytes were read\n");
    EXPECT_EQ(velnls({"oserr", "9204", "2"}).status, 2);
    EXPECT_EQ(velnls({"oserr", "--room", "x", "1", "2", "3"}).status, 2);
}

} // namespace
