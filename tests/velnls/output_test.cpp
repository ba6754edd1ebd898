/*
 * Checks that velnls reports a standard output it cannot write, and that its version and command
 * list have the expected form. A helper runs the program through the shell with output sent to
 * /dev/full, where writes fail for lack of space, and returns the exit status with the text of
 * standard error. One test passes a series of command lines through that helper; the other uses
 * the ordinary runner, which captures the output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "velnls_run.hpp"

namespace {

using veltest::quote;
using veltest::slurp;

// Runs velnls with standard output on a full device and returns the exit status and
// what it said on standard error.
std::pair<int, std::string> run_into_full_device(const std::vector<std::string> &args) {
    char dir[] = "/tmp/velnlsfullXXXXXX";
    if (!mkdtemp(dir)) return {-1, ""};
    std::string d = dir;
    // The two piped lines give commands that read standard input something to write; with empty
    // input there might be no write to fail.
    std::string cmd = "printf 'b\\na\\n' | " + quote(VELNLS_PATH);
    for (const std::string &a : args) cmd += " " + quote(a);
    cmd += " >/dev/full 2>" + d + "/err";
    int rc = std::system(cmd.c_str());
    // Read before the directory is removed below, since the file goes with it.
    std::string err = slurp(d + "/err");
    std::system(("rm -rf " + quote(d)).c_str());
    // The shell reports the status of the last command in the pipeline, which is velnls and not
    // printf. A run ended by a signal gives -1.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, err};
}

TEST(VelnlsOutput, EveryFailedWriteIsReported) {
    struct Case {
        std::vector<std::string> args;
        // The name expected in the message, kept apart from args because it can be longer than the
        // first word, as in date print.
        std::string command;
    } cases[] = {
        {{"locales", "charsets"}, "locales"},
        {{"version"}, "version"},
        {{"--version"}, "--version"},
        {{"--help"}, "--help"},
        {{"num", "add", "1", "2"}, "num"},
        {{"convert", "-f", "WE8ISO8859P1", "-t", "WE8EBCDIC37"}, "convert"},
        {{"chars", "JA16SJIS"}, "chars"},
        {{"demo"}, "demo"},
        {{"armour", "-c", "JA16SJIS"}, "armour"},
        {{"disarm", "-c", "JA16SJIS"}, "disarm"},
        {{"case", "upper"}, "case"},
        {{"locale", "--items"}, "locale"},
        {{"locales", "all"}, "locales"},
        {{"date", "print", "DD", "1995-01-01"}, "date print"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[0]);
        auto [status, err] = run_into_full_device(c.args);
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find("velnls: " + c.command +
                           ": cannot write standard output: No space left on device"),
                  std::string::npos)
            << err;
    }
}

TEST(VelnlsOutput, VersionAndCommandList) {
    auto v = veltest::velnls({"-V"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("velnls ", 0), 0u);
    EXPECT_NE(v.out.find("VELMNT23 Locale Runtime"), std::string::npos);
    auto c = veltest::velnls({"--commands"});
    EXPECT_EQ(c.status, 0);
    EXPECT_NE(c.out.find("\nconvert\n"), std::string::npos);
}

} // namespace
