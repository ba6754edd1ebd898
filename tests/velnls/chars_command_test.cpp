/*
 * Runs velnls chars on bytes in several character sets and compares exit status, standard output
 * and standard error exactly. The last test reads a named file and looks for the same kind of
 * lines in the output of velnls demo.
 */
#include <gtest/gtest.h>

#include "velnls_run.hpp"

namespace {

using veltest::velnls;

// A line holds the byte offset, the character's bytes in hexadecimal, its class, a number, and its
// lower-case and upper-case forms. Shift bytes get no line but count in the offset: in KO16DBCS 0E
// 42 C1 0F C1 the characters stand at 1 and 4. A cut-off last character is still printed, with
// class "-", and the status is 1; a wrong or missing character set gives 2.
TEST(VelnlsChars, PrintsOneLinePerCharacter) {
    struct Case {
        std::vector<std::string> args;
        std::string in;
        int status;
        std::string out, err;
    } cases[] = {
        {{"chars", "JA16SJIS"},
         std::string("\x82\x60"
                     "a"
                     "\x82\x50"
                     "\xB1"
                     "\x81\x40"
                     "\x8A\xBF"),
         0,
         "0\t8260\taxugr\t2\t8281\t8260\n"
         "2\t61\taxlgr\t1\t61\t41\n"
         "3\t8250\tdxgr\t2\t8250\t8250\n"
         "5\tB1\tagr\t1\tB1\tB1\n"
         "6\t8140\tsbr\t2\t8140\t8140\n"
         "8\t8ABF\tagr\t2\t8ABF\t8ABF\n",
         ""},
        {{"chars", "we8iso8859p1"},
         "Az 9\t\xE9.",
         0,
         "0\t41\taxugr\t1\t61\t41\n"
         "1\t7A\talgr\t1\t7A\t5A\n"
         "2\t20\tsbr\t1\t20\t20\n"
         "3\t39\tdxgr\t1\t39\t39\n"
         "4\t09\tsc\t1\t09\t09\n"
         "5\tE9\talgr\t1\tE9\tC9\n"
         "6\t2E\tpgr\t1\t2E\t2E\n",
         ""},
        {{"chars", "KO16DBCS"},
         "\x0E\x42\xC1\x0F\xC1",
         0,
         "1\t42C1\taxugr\t2\t4281\t42C1\n"
         "4\tC1\taxugr\t1\t81\tC1\n",
         ""},
        {{"chars", "ZHT32EUC"},
         "\x8E\xA2\xA1\xA1"
         "A",
         0,
         "0\t8EA2A1A1\tagr\t2\t8EA2A1A1\t8EA2A1A1\n4\t41\taxugr\t1\t61\t41\n",
         ""},
        {{"chars", "JA16SJIS"},
         "a\x82",
         1,
         "0\t61\taxlgr\t1\t61\t41\n1\t82\t-\t1\t82\t82\n",
         "velnls: chars: the input ends inside a character\n"},
        {{"chars", "JA16SJIS"}, "", 0, "", ""},
        {{"chars", "NOSUCH"}, "", 2, "", "velnls: chars: unknown character set 'NOSUCH'\n"},
        {{"chars"}, "", 2, "", "velnls: chars: missing CHARSET\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.back());
        auto r = velnls(c.args, c.in);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(VelnlsChars, ReadsAFileAndHasADemoSection) {
    auto r = velnls({"chars", "US7ASCII", VELMNT23_TEST_DATA "/chars/multibyte_check.tsv"});
    EXPECT_EQ(r.status, 0);
    // The first line is 17 characters long, so the rest of the file's output is not compared.
    EXPECT_EQ(r.out.substr(0, 17), "0\t23\tpgr\t1\t23\t23\n");
    auto d = velnls({"demo"});
    // The demo output covers other sections too, so the heading and one sample line are searched
    // for anywhere in it.
    EXPECT_NE(d.out.find("== characters (velnls chars)\n"), std::string::npos);
    EXPECT_NE(d.out.find("0\t8260\taxugr\t2\t8281\t8260\n"), std::string::npos);
    auto missing = velnls({"chars", "US7ASCII", "/nonexistent/file"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "velnls: chars: cannot open '/nonexistent/file': No such file or directory\n");
}

} // namespace
