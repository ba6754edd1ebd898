// The conventions every velnls command keeps: help on standard output, the
// same words for the same faults, "--" ending the options, one way of building
// a locale (a warning, or an error under --strict), and a manual page that
// lists every command.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "velnls_run.hpp"

namespace {

using veltest::velnls;

// The registered commands, one or two words each.
std::vector<std::vector<std::string>> commands() {
    // The list comes from the program itself, so a newly registered command enters the tests that
    // loop over it with no edit here. The line "date print" becomes the two words {"date",
    // "print"}, since they must be passed as separate arguments. Blank lines give no entry.
    std::vector<std::vector<std::string>> list;
    std::istringstream names(velnls({"--commands"}).out);
    for (std::string line; std::getline(names, line);) {
        std::istringstream words(line);
        std::vector<std::string> command;
        for (std::string w; words >> w;) command.push_back(w);
        if (!command.empty()) list.push_back(command);
    }
    return list;
}

// Gives the spelling used in messages and manual headings: {"num", "format"} becomes "num format".
std::string joined(const std::vector<std::string> &words) {
    std::string s;
    for (const std::string &w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

// The command is taken by value, so the caller's entry stays unchanged and can be extended again
// for the next run.
std::vector<std::string> with(std::vector<std::string> command,
                              const std::vector<std::string> &args) {
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

TEST(VelnlsConventions, EveryCommandHelpsRefusesUnknownOptionsAndEndsOptionsAtDashDash) {
    const auto list = commands();
    // Without this floor, a failing --commands would leave the loop nothing to do and the test
    // would pass unnoticed.
    ASSERT_GT(list.size(), 20u);
    for (const auto &command : list) {
        const std::string name = joined(command);
        SCOPED_TRACE(name);
        const auto help = velnls(with(command, {"--help"}));
        EXPECT_EQ(help.status, 0);
        // With a start position of 0, rfind can match only at the beginning, so a result of 0
        // means "starts with".
        EXPECT_EQ(help.out.rfind("usage: velnls " + name, 0), 0u) << help.out;
        EXPECT_EQ(help.err, "");
        const auto h = velnls(with(command, {"-h"}));
        EXPECT_EQ(h.status, 0);
        EXPECT_EQ(h.out, help.out);

        const auto unknown = velnls(with(command, {"--bogus-opt"}));
        EXPECT_EQ(unknown.status, 2);
        EXPECT_EQ(unknown.out, "");
        // Only the start is compared, so a command may add words after the quoted option.
        EXPECT_EQ(unknown.err.rfind("velnls: " + name + ": unknown option '--bogus-opt'", 0), 0u)
            << unknown.err;

        // After "--" a word that looks like an option is an operand.
        if (name == "convert") continue; // its iconv-style options are tested with it
        for (const char *word : {"--bogus-opt", "--help"}) {
            // What a command makes of such an operand differs, so no status is fixed here. The run
            // may fail for another reason, but it must neither call the word an unknown option nor
            // print the help.
            const auto operand = velnls(with(command, {"--", word}));
            EXPECT_EQ(operand.err.find("unknown option"), std::string::npos) << operand.err;
            EXPECT_NE(operand.out.rfind("usage: velnls", 0), 0u) << word;
            // Date errors keep their fixed words, "velnls: date error NNNN".
            if (operand.status != 0 && operand.err.rfind("velnls: date error ", 0) != 0)
                EXPECT_EQ(operand.err.rfind("velnls: " + name + ": ", 0), 0u) << operand.err;
        }
    }
}

TEST(VelnlsConventions, GroupsOfSubcommandsListThemOnRequest) {
    for (const char *group : {"date", "num"}) {
        for (const char *ask : {"--help", "-h"}) {
            const auto r = velnls({group, ask});
            EXPECT_EQ(r.status, 0) << group << ask;
            EXPECT_NE(r.out.find(std::string("velnls ") + group + " "), std::string::npos);
        }
    }
    // A group without an operation is a usage error: the status is 2 and the list goes to standard
    // error, whereas --help puts it on standard output with status 0.
    const auto bare = velnls({"date"});
    EXPECT_EQ(bare.status, 2);
    EXPECT_NE(bare.err.find("velnls date print"), std::string::npos);
}

// Each command that takes a locale, with a locale whose language names nothing.
struct LocaleCase {
    // The locale must be an element of its own, because the strict test swaps whole elements equal
    // to "KLINGON" for a valid name.
    std::vector<std::string> args; // the locale is "KLINGON"
    std::string input;
};
// Each case must succeed and print something once its locale is built, as the lenient run expects
// status 0 and some output. That is why sort and case are given input.
const LocaleCase locale_cases[] = {
    {{"compare", "--locale", "KLINGON", "a", "b"}, ""},
    {{"sortkey", "--locale", "KLINGON", "a"}, ""},
    {{"normal", "--locale", "KLINGON", "a"}, ""},
    {{"sort", "--locale", "KLINGON"}, "b\na\n"},
    {{"locale", "KLINGON"}, ""},
    {{"date", "print", "--locale", "KLINGON", "DD", "1995-01-01"}, ""},
    {{"date", "compile", "--locale", "KLINGON", "DD"}, ""},
    {{"date", "model", "--locale", "KLINGON", "DD"}, ""},
    {{"date", "unit", "--locale", "KLINGON", "DD"}, ""},
    {{"date", "maxsize", "--locale", "KLINGON", "DD"}, ""},
    {{"date", "calc", "--locale", "KLINGON", "julian", "1995", "1", "1"}, ""},
    {{"date", "read", "--locale", "KLINGON", "--model", "DD-MM-YYYY", "01-02-1995"}, ""},
    {{"date", "depends", "--locale", "KLINGON", "--model", "DD"}, ""},
    {{"date", "dayname", "--locale", "KLINGON", "MONDAY"}, ""},
    {{"strftime", "--locale", "KLINGON", "%d", "1995-01-01"}, ""},
    {{"num", "format", "--locale", "KLINGON", "999", "5"}, ""},
    {{"num", "parse", "--locale", "KLINGON", "999", "5"}, ""},
    {{"printf", "--locale", "KLINGON", "%s", "str:a"}, ""},
    {{"msg", "--locale", "KLINGON", "--file", "/nonexistent/file", "VEL", "1"}, ""},
    {{"match", "--locale", "KLINGON", "0", "6", "MONDAY"}, ""},
    {{"case", "--locale", "KLINGON", "upper"}, "a\n"},
};

// The command's name: the words before the first option or operand of a case.
std::string command_of(const LocaleCase &c) {
    // A further group of two-word commands has to be added here. Otherwise the name would be cut
    // to its first word and "--strict" would be inserted before the second.
    const bool two_words = c.args[0] == "date" || c.args[0] == "num";
    return two_words ? c.args[0] + " " + c.args[1] : c.args[0];
}

TEST(VelnlsConventions, ALocalePartThatNamesNothingIsWarnedAboutOrRefusedUnderStrict) {
    for (const LocaleCase &c : locale_cases) {
        const std::string name = command_of(c);
        SCOPED_TRACE(name);
        const auto lenient = velnls(c.args, c.input);
        EXPECT_EQ(lenient.status, 0) << lenient.err;
        // The whole of standard error is compared, so the warning must appear exactly once.
        EXPECT_EQ(lenient.err, "velnls: warning: no language 'KLINGON'; using AMERICAN\n");
        EXPECT_NE(lenient.out, "");

        std::vector<std::string> strict = c.args;
        // The option goes right behind the command words, at index 2 for "date print" and 1 for
        // "sort", ahead of all other options and operands.
        strict.insert(strict.begin() + (name.find(' ') != std::string::npos ? 2 : 1), "--strict");
        const auto refused = velnls(strict, c.input);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, "velnls: " + name + ": no language 'KLINGON'\n");
        // The refusal has to come before any output is written.
        EXPECT_EQ(refused.out, "");

        // A locale that names its parts builds quietly, strict or not.
        std::vector<std::string> good = strict;
        for (std::string &a : good)
            if (a == "KLINGON") a = "GERMAN_GERMANY.WE8ISO8859P1";
        const auto quiet = velnls(good, c.input);
        EXPECT_EQ(quiet.status, 0) << quiet.err;
        EXPECT_EQ(quiet.err, "");
    }
    // NLS_LANG is built the same way when no locale is given.
    const auto env = velnls({"compare", "a", "b"}, "", "NLS_LANG=_ATLANTIS");
    // Nothing stands before the underscore, so the language is not at fault and the message names
    // the territory.
    EXPECT_EQ(env.err, "velnls: warning: no territory 'ATLANTIS'; using AMERICA\n");
    const auto strict_env = velnls({"compare", "--strict", "a", "b"}, "", "NLS_LANG=_ATLANTIS");
    EXPECT_EQ(strict_env.status, 2);
    EXPECT_EQ(strict_env.err, "velnls: compare: no territory 'ATLANTIS'\n");
}

// Keeps locale_cases complete: a command whose help shows a locale fails here until it has a case
// there.
TEST(VelnlsConventions, EveryCommandThatTakesALocaleIsInTheTable) {
    std::set<std::string> tested;
    for (const LocaleCase &c : locale_cases) tested.insert(command_of(c));
    for (const auto &command : commands()) {
        const std::string name = joined(command);
        const auto help = velnls(with(command, {"--help"}));
        // Only the first line of the help decides, so a mention of --locale further down does not
        // count.
        const std::string synopsis = help.out.substr(0, help.out.find('\n'));
        // The second pattern also finds a command that takes its locale as an optional operand
        // instead of through --locale.
        const bool takes_locale = synopsis.find("--locale") != std::string::npos ||
                                  synopsis.find("LOCALE]") != std::string::npos;
        if (!takes_locale) continue;
        EXPECT_TRUE(tested.count(name)) << name << " takes a locale but is not in the table";
        EXPECT_NE(help.out.find("--strict"), std::string::npos) << name;
    }
}

// A file that cannot be opened gives status 1, unlike the 2 of a usage error. For msgc the output
// path is unusable as well, yet the message must name the input.
TEST(VelnlsConventions, AMissingFileIsReportedInTheSameWordsEverywhere) {
    const std::string missing = "/nonexistent/file";
    const std::vector<std::vector<std::string>> cases = {
        {"sort", missing},
        {"chars", "US7ASCII", missing},
        {"armour", "-c", "JA16SJIS", missing},
        {"disarm", "-c", "JA16SJIS", missing},
        {"msgc", missing, "/nonexistent/out"},
        {"msgdump", missing},
        {"case", "upper", missing},
    };
    for (const auto &args : cases) {
        const auto r = velnls(args);
        EXPECT_EQ(r.status, 1) << args[0];
        // The name is taken from args[0] alone, so the cases must be one-word commands.
        EXPECT_EQ(r.err, "velnls: " + args[0] + ": cannot open '" + missing +
                             "': No such file or directory\n");
    }
}

// An unknown character set or table name counts as a usage error too, with status 2. The message
// begins with the command's name, and the text is compared in full.
TEST(VelnlsConventions, UsageErrorsNameTheirCommand) {
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"compare", "a"}, "velnls: compare: takes two texts\n"},
        {{"version", "x"}, "velnls: version: takes no arguments\n"},
        {{"num"}, "velnls: num: needs an operation (try velnls num --help)\n"},
        {{"locales", "planets"},
         "velnls: locales: unknown table 'planets' (languages, territories, charsets, sorts or "
         "all)\n"},
        {{"charset", "NOPE"}, "velnls: charset: unknown character set 'NOPE'\n"},
        {{"chars", "NOPE"}, "velnls: chars: unknown character set 'NOPE'\n"},
        {{"armour", "-c", "NOPE"}, "velnls: armour: unknown character set 'NOPE'\n"},
        {{"verifier", "--charset", "NOPE", "a", "b"},
         "velnls: verifier: unknown character set 'NOPE'\n"},
    };
    for (const auto &c : cases) {
        const auto r = velnls(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(VelnlsConventions, TheManualPageListsEveryCommand) {
    const std::string page = veltest::slurp(VELNLS_MAN_PAGE);
    // Stops at once if the page could not be read or is not the expected one; otherwise every
    // command would be reported as missing.
    ASSERT_EQ(page.rfind(".TH VELNLS 1 ", 0), 0u) << VELNLS_MAN_PAGE;
    // The line breaks on both sides make the heading match as a whole line, so ".SS sortkey" does
    // not pass for "sort".
    for (const auto &command : commands())
        EXPECT_NE(page.find("\n.SS " + joined(command) + "\n"), std::string::npos)
            << joined(command);
}

// Runs the real install step into a scratch prefix and compares the installed page with the source
// page byte for byte.
TEST(VelnlsConventions, TheManualPageIsInstalledInSection1) {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char dir[] = "/tmp/velnlsinstallXXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string prefix = dir;
    // The paths are quoted because the command goes through the shell, where a blank in the build
    // directory would split it.
    const std::string cmd = veltest::quote(VELNLS_CMAKE) + " --install " +
                            veltest::quote(VELNLS_BUILD_DIR) + " --prefix " +
                            veltest::quote(prefix) + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    const std::string installed = veltest::slurp(prefix + "/share/man/man1/velnls.1");
    EXPECT_EQ(installed, veltest::slurp(VELNLS_MAN_PAGE));
    // The checks after mkdtemp are EXPECTs, so a failed one still lets the test reach this
    // removal.
    std::system(("rm -rf " + veltest::quote(prefix)).c_str());
}

} // namespace
