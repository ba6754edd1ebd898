// velnls locale, sort and compare: output formats, options, errors and the
// demo section.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

#include "velmnt23/strings.h"
#include "velnls_run.hpp"

namespace {

using veltest::velnls;

TEST(VelnlsLocale, DefaultHandleLines) {
    // An empty argument is not the same as none: it asks for the default handle, and the GERMAN in
    // NLS_LANG has no effect.
    const auto r = velnls({"locale", ""}, "", "NLS_LANG=GERMAN");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "language\tAMERICAN\nterritory\tAMERICA\ncharset\tUS7ASCII\nsort\tBINARY\n"
              "date_language\tAMERICAN\ndecimal\t.\ngroup\t,\ncurrency\t$\niso_currency\tUSD\n"
              "date_format\tDD-MON-YY\nflags\t0x20676\n");
}

TEST(VelnlsLocale, FromNlsLangOrArgument) {
    // Names are accepted in lower case and printed in their own upper-case form.
    const auto env = velnls({"locale"}, "", "NLS_LANG=german_austria.we8iso8859p1");
    EXPECT_EQ(env.status, 0);
    EXPECT_NE(
        env.out.find("language\tGERMAN\nterritory\tAUSTRIA\ncharset\tWE8ISO8859P1\nsort\tGERMAN\n"),
        std::string::npos)
        << env.out;
    EXPECT_NE(env.out.find("decimal\t,\ngroup\t.\n"), std::string::npos) << env.out;
    const auto arg = velnls({"locale", "FRENCH"}, "", "NLS_LANG=GERMAN");
    EXPECT_NE(arg.out.find("language\tFRENCH\n"), std::string::npos);
    // Without --strict an unknown language is no error; the handle falls back to AMERICAN and the
    // status stays 0.
    const auto lenient = velnls({"locale", "KLINGON_MARS"}, "", "");
    EXPECT_EQ(lenient.status, 0);
    EXPECT_NE(lenient.out.find("language\tAMERICAN\n"), std::string::npos);
}

TEST(VelnlsLocale, StrictNamesTheRefusedPart) {
    // Each case has one unknown part, after parts that are known, and the message must name that
    // part and its kind.
    const struct {
        const char *locale, *message;
    } cases[] = {
        {"KLINGON", "velnls: locale: no language 'KLINGON'\n"},
        {"GERMAN_MARS.WE8DEC", "velnls: locale: no territory 'MARS'\n"},
        {"GERMAN_GERMANY.NOSUCH", "velnls: locale: no charset 'NOSUCH'\n"},
    };
    for (const auto &c : cases) {
        const auto r = velnls({"locale", "--strict", c.locale});
        EXPECT_EQ(r.status, 2) << c.locale;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
    // A leading underscore leaves the language out, so the first name is a territory. Strict mode
    // refuses unknown names, not omitted ones, which is why _GERMANY passes below.
    const auto env = velnls({"locale", "--strict"}, "", "NLS_LANG=_ATLANTIS");
    EXPECT_EQ(env.status, 2);
    EXPECT_EQ(env.err, "velnls: locale: no territory 'ATLANTIS'\n");
    EXPECT_EQ(velnls({"locale", "--strict", "_GERMANY"}).status, 0);
    EXPECT_EQ(velnls({"locale", "a", "b"}).status, 2);
    EXPECT_EQ(velnls({"locale", "--bogus"}).status, 2);
}

TEST(VelnlsSort, LinguisticAndStable) {
    const std::string words = "chico\ncuna\nZebra\nco-op\ncoop\ndama\n";
    // The locale gives only a charset. XSPANISH treats ch as a letter after c, so chico follows
    // cuna, and the hyphen does not part co-op from coop.
    const auto spanish = velnls({"sort", "--locale", ".WE8ISO8859P1", "--sort", "XSPANISH"}, words);
    EXPECT_EQ(spanish.status, 0);
    EXPECT_EQ(spanish.out, "co-op\ncoop\ncuna\nchico\ndama\nZebra\n");
    // Byte order puts Zebra first, as capitals come before small letters, and chico before cuna,
    // as h comes before u.
    const auto binary = velnls({"sort"}, words, "NLS_LANG=.WE8ISO8859P1");
    EXPECT_EQ(binary.out, "Zebra\nchico\nco-op\ncoop\ncuna\ndama\n");
    // Equal lines keep their input order.
    const auto caseless = velnls({"sort", "--ignore-case"}, "b\nA\na\nB\nlast");
    EXPECT_EQ(caseless.out, "A\na\nb\nB\nlast\n");
    // Latin-1 text under the extended German sort: the sharp s sorts as s s.
    const auto german =
        velnls({"sort", "--locale", "GERMAN_GERMANY.WE8ISO8859P1", "--sort", "XGERMAN"},
               "Strasze\nStra\xdf"
               "e\nStrasse\nStrase\n");
    EXPECT_EQ(german.out, "Strase\nStra\xdf"
                          "e\nStrasse\nStrasze\n");
    // Empty input must not turn into a single empty line.
    EXPECT_EQ(velnls({"sort"}, "").out, "");
}

TEST(VelnlsSort, FilesAndErrors) {
    char dir[] = "/tmp/velsortXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string a = std::string(dir) + "/a", b = std::string(dir) + "/b";
    // This file ends without a newline, so the test also shows that its last line is not joined to
    // the first line of the next file. The temporary stream closes at the end of the statement,
    // before velnls reads the file.
    std::ofstream(a) << "pear\napple";
    std::ofstream(b) << "fig\n";
    const auto r = velnls({"sort", a, b});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "apple\nfig\npear\n");
    const auto missing = velnls({"sort", std::string(dir) + "/none"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("velnls: sort: cannot open", 0), 0u) << missing.err;
    std::remove(a.c_str());
    std::remove(b.c_str());
    // rmdir removes only an empty directory, so both files have to go first.
    rmdir(dir);
    // A sort name that does not exist counts as a usage error with status 2, unlike the file that
    // could not be opened.
    const auto bad = velnls({"sort", "--sort", "NOSUCH"}, "x\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "velnls: sort: no such sort 'NOSUCH'\n");
    EXPECT_EQ(velnls({"sort", "--locale"}).status, 2);
    EXPECT_EQ(velnls({"sort", "--bogus"}).status, 2);
    // Key fields are numbered from 1, so 0 is refused.
    EXPECT_EQ(velnls({"sort", "-k", "0"}).status, 2);
    EXPECT_EQ(velnls({"sort", "-S", "lots"}).status, 2);
}

// Inputs large enough to be sorted in runs side by side come out as one
// stable sort gives them: lines equal without case (Ab, aB, AB) keep their
// input order.
TEST(VelnlsSort, LargeInputStaysStable) {
    // Words of 1 to 4 characters from an alphabet of 6 allow 6 + 36 + 216 + 1296 = 1554 different
    // lines. Among 90000 lines each word therefore repeats many times, and ignoring case adds
    // further ties.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> letter(0, 5), length(1, 4);
    std::vector<std::string> lines;
    std::string input;
    for (int i = 0; i < 90000; ++i) {
        std::string w;
        for (int n = length(rng); n > 0; --n) w += "aAbBc-"[letter(rng)];
        lines.push_back(w);
        input += w + "\n";
    }
    LangId h;
    // Builds in this process the handle that the command builds from --locale and --sort. 13 is
    // the length of the charset name with its leading dot, and 7 below that of XGERMAN.
    lihlntoid(".WE8ISO8859P1", 13, &h);
    uint32_t status = 0;
    lipsset(lipsget("XGERMAN", 7, h.language, &status), &h);
    std::vector<std::string> want = lines;
    // lincml returns a negative, zero or positive result. Only negative counts as less, so lines
    // that tie are equivalent and std::stable_sort leaves them in input order.
    std::stable_sort(want.begin(), want.end(), [&](const std::string &x, const std::string &y) {
        NlsStatus st{};
        return lincml(x.data(), static_cast<uint32_t>(x.size()), y.data(),
                      static_cast<uint32_t>(y.size()), &h, &st) < 0;
    });
    std::string expected;
    for (const std::string &w : want) expected += w + "\n";
    const auto r =
        velnls({"sort", "--locale", ".WE8ISO8859P1", "--sort", "XGERMAN", "--ignore-case"}, input);
    ASSERT_EQ(r.status, 0);
    // Tested as a plain condition, since printing two strings of 90000 lines on failure would help
    // nobody.
    EXPECT_TRUE(r.out == expected) << "the output differs from one stable sort";
}

TEST(VelnlsCompare, Sign) {
    // By default A sorts before a, and --ignore-case makes them equal. XDANISH places aa after z,
    // while DANISH compares it as two letters and puts it before. A result of 0 means equal under
    // that sort, not the same bytes, as with the sharp s and ss.
    const struct {
        std::vector<std::string> args;
        const char *out;
    } cases[] = {
        {{"compare", "abc", "abd"}, "-1\n"},
        {{"compare", "abd", "abc"}, "1\n"},
        {{"compare", "A", "a"}, "-1\n"},
        {{"compare", "--ignore-case", "A", "a"}, "0\n"},
        {{"compare", "--locale", ".WE8ISO8859P1", "--sort", "XWEST_EUROPEAN", "co-op", "coop"},
         "0\n"},
        {{"compare", "--locale", ".WE8ISO8859P1", "--sort", "XDANISH", "aa", "z"}, "1\n"},
        {{"compare", "--locale", ".WE8ISO8859P1", "--sort", "DANISH", "aa", "z"}, "-1\n"},
        {{"compare", "--locale", ".WE8ISO8859P1", "--sort", "XGERMAN", "Ma\xdf", "Mass"}, "0\n"},
    };
    for (const auto &c : cases) {
        const auto r = velnls(c.args);
        EXPECT_EQ(r.status, 0);
        // The label is the last two arguments, which are the strings compared.
        EXPECT_EQ(r.out, c.out) << c.args[c.args.size() - 2] << " " << c.args.back();
    }
    EXPECT_EQ(velnls({"compare", "a"}).status, 2);
    EXPECT_EQ(velnls({"compare", "--sort", "NOSUCH", "a", "b"}).status, 2);
}

TEST(VelnlsStringsDemo, Section) {
    const auto r = velnls({"demo"}, "", "NLS_LANG=GERMAN_GERMANY.WE8ISO8859P1");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("NLS_LANG handle: GERMAN_GERMANY.WE8ISO8859P1 (sort GERMAN"),
              std::string::npos)
        << r.out;
    // The list has cuna before chico, as in the XSPANISH sort test above, and the newline in the
    // pattern makes Zebra the last word.
    EXPECT_NE(r.out.find("XSPANISH  Apple apple co-op coop cuna chico dama Zebra\n"),
              std::string::npos);
}

} // namespace
