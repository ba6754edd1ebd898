// velnls match and velnls case: output formats, options, errors, and case
// conversion of long lines, zero bytes and text cut inside a character.
#include <gtest/gtest.h>

#include <string>

#include "velnls_run.hpp"

namespace {

using veltest::velnls;

TEST(VelnlsMatch, OutputFormats) {
    // The two numbers are the first and last item code to try. Day names start at 0 with Sunday,
    // so MONDAY gives 1 and Mon, among the abbreviations from 7, gives 8. With --prefix or
    // --longest the matched length follows: MARCH is item 16 with 5 bytes, and its abbreviation is
    // item 28 with 3. No match prints 82, one past the last item code.
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"match", "0", "6", "MONDAY"}, "1\n"},
        {{"match", "7", "13", "Mon"}, "8\n"},
        {{"match", "5", "8", "Mon"}, "82\n"},
        {{"match", "--prefix", "14", "25", "MARCH 5"}, "16\t5\n"},
        {{"match", "--longest", "26", "37", "MARCH 5"}, "28\t3\n"},
        {{"match", "--longest", "14", "25", "xyz"}, "82\t0\n"},
        {{"match", "--locale", "GERMAN_GERMANY.WE8ISO8859P1", "14", "25", "m\xE4rz"}, "16\n"},
        {{"match", "--", "40", "41", "-pm"}, "82\n"},
    };
    for (const auto &c : cases) {
        // NLS_LANG is fixed so that the English names match whatever the caller's environment
        // holds; the case with --locale shows the option winning over it.
        const auto r = velnls(c.args, "", "NLS_LANG=AMERICAN_AMERICA.WE8ISO8859P1");
        EXPECT_EQ(r.status, 0) << c.args.back();
        EXPECT_EQ(r.out, c.out) << c.args.back();
    }
}

TEST(VelnlsMatch, UsageErrors) {
    // In order: too few operands, a code that is not a number, two options that exclude each
    // other, an unknown option, and an option without its value.
    for (const auto &args : std::vector<std::vector<std::string>>{
             {"match", "0", "6"},
             {"match", "x", "6", "MONDAY"},
             {"match", "--prefix", "--longest", "0", "6", "MONDAY"},
             {"match", "--bogus", "0", "6", "MONDAY"},
             {"match", "--locale"}}) {
        const auto r = velnls(args);
        EXPECT_EQ(r.status, 2) << args.back();
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(r.err.rfind("velnls: ", 0), 0u) << r.err;
    }
}

TEST(VelnlsCase, Conversions) {
    const std::string latin1 = "NLS_LANG=GERMAN_GERMANY.WE8ISO8859P1";
    // The empty line survives, and the last line, which came without a newline, goes out without
    // one.
    EXPECT_EQ(velnls({"case", "upper"}, "abc \xE4\n\nx", latin1).out, "ABC \xC4\n\nX");
    EXPECT_EQ(velnls({"case", "lower"}, "ABC \xC4\n", latin1).out, "abc \xE4\n");
    // A digit counts as the start of a word, so the s of 1st stays small, while the O inside wOrld
    // is lowered.
    EXPECT_EQ(velnls({"case", "initcap"}, "hello wOrld 1st\n", latin1).out, "Hello World 1st\n");
    // Casing rules of the handle's sort: the sharp s becomes two letters.
    EXPECT_EQ(velnls({"case", "--locale", "GERMAN_GERMANY.WE8ISO8859P1", "upper"},
                     "stra\xDF"
                     "e\n",
                     "NLS_LANG=GERMAN_GERMANY.WE8ISO8859P1")
                  .out,
              "STRA\xDF"
              "E\n");
    // The literal is split after \xDF because the e that follows would otherwise be read as one
    // more hex digit.
    const auto x = velnls({"case", "upper"},
                          "stra\xDF"
                          "e\n",
                          "NLS_LANG=GERMAN_GERMANY.WE8ISO8859P1");
    EXPECT_EQ(x.status, 0);
}

TEST(VelnlsCase, NothingLost) {
    // A line far longer than any buffer, zero bytes kept, and a double-byte
    // character cut by the end of the input written as it came.
    std::string long_line(100000, 'a');
    // The length is passed because a string built from the bare literal would end at its zero
    // byte.
    long_line += std::string("\0b", 2);
    // In JA16SJIS the byte 82 opens a two-byte character, and here the input ends before its
    // second byte. It must come out unchanged, with no newline added.
    const auto r =
        velnls({"case", "upper"}, long_line + "\nq\x82", "NLS_LANG=AMERICAN_AMERICA.JA16SJIS");
    EXPECT_EQ(r.status, 0);
    std::string want(100000, 'A');
    want += std::string("\0B", 2);
    // Compared inside EXPECT_TRUE so that a failure prints the size and the last 8 bytes, not two
    // strings of 100000 characters.
    EXPECT_TRUE(r.out == want + "\nQ\x82") << r.out.size() << " bytes, ending "
                                           << r.out.substr(r.out.size() > 8 ? r.out.size() - 8 : 0);
    // 0E and 0F shift into and out of double-byte text. The pair 45 41 between them is one
    // character and must not change, while the single-byte letters C1 and C2 around it become 81
    // and 82.
    const auto dbcs = velnls({"case", "lower"}, std::string("\xC1\x0E\x45\x41\x0F\xC2\n"),
                             "NLS_LANG=AMERICAN_AMERICA.JA16DBCS");
    EXPECT_EQ(dbcs.out, std::string("\x81\x0E\x45\x41\x0F\x82\n"));
}

TEST(VelnlsCase, Errors) {
    EXPECT_EQ(velnls({"case"}).status, 2);
    EXPECT_EQ(velnls({"case", "title"}).status, 2);
    // A file that cannot be opened gives status 1, which keeps it apart from the usage errors
    // above with their status 2.
    const auto missing = velnls({"case", "upper", "/nonexistent/file"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("velnls: case: cannot open", 0), 0u) << missing.err;
}

} // namespace
