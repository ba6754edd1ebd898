// velnls sort against GNU sort under a German locale, where their rules agree: words of
// lower-case letters and digits (the two differ on the weight of punctuation and on
// which case comes first), GNU sort stable (-s) as ours always is.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "velnls_run.hpp"

namespace {

using veltest::quote;
using veltest::slurp;
using veltest::velnls;

constexpr const char *german = "GERMAN_GERMANY.WE8ISO8859P1";

// Holds what the tests share: one temporary directory with two generated input files and a private
// German locale for GNU sort. It is made once before the first test and removed after the last, so
// files that the tests add to it need unique names.
class SortOptions : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char d[] = "/tmp/velnlssortXXXXXX";
        ASSERT_NE(mkdtemp(d), nullptr);
        dir = d;
        locales = dir + "/locales";
        // Compiles the locale into the temporary directory, so nothing has to be installed on the
        // system. If localedef or its sources are absent, have_gnu stays false and only the
        // comparison with GNU sort is skipped.
        const std::string make = "mkdir -p " + quote(locales) + " && localedef -c -i de_DE -f ISO-8859-1 " +
                                 quote(locales + "/de_DE.ISO-8859-1") + " >/dev/null 2>&1";
        have_gnu = std::system(make.c_str()) == 0;
        std::mt19937 rng(5);
        std::ofstream f(dir + "/fields.txt"), w(dir + "/words.txt");
        for (int i = 0; i < 500; ++i) {
            // A line looks like bad:7:xz, with 1 to 4 letters, 1 or 2 digits and 2 letters. The
            // small alphabets make many keys equal among the 500 lines, which is what puts
            // stability and -u to work.
            std::string word, number, tail;
            for (int k = 0, n = 1 + static_cast<int>(rng() % 4); k < n; ++k) word += "abcde"[rng() % 5];
            for (int k = 0, n = 1 + static_cast<int>(rng() % 2); k < n; ++k) number += "0123456789"[rng() % 10];
            for (int k = 0; k < 2; ++k) tail += "xyz"[rng() % 3];
            f << word << ':' << number << ':' << tail << '\n';
            w << word << '\n';
        }
    }
    static void TearDownTestSuite() { std::system(("rm -rf " + quote(dir)).c_str()); }

    // GNU sort's output for the options over file.
    static std::string gnu(const std::vector<std::string> &options, const std::string &file) {
        // LOCPATH points the C library at the private locale and LC_ALL overrides other locale
        // settings. With -s GNU sort leaves lines with equal keys in input order; without it, it
        // would compare the whole lines as a last resort.
        std::string cmd = "LOCPATH=" + quote(locales) + " LC_ALL=de_DE.ISO-8859-1 sort -s";
        for (const std::string &o : options) cmd += " " + quote(o);
        cmd += " " + quote(file) + " >" + quote(dir + "/gnu.out");
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return slurp(dir + "/gnu.out");
    }

    static std::string dir, locales;
    static bool have_gnu;
};
std::string SortOptions::dir, SortOptions::locales;
bool SortOptions::have_gnu = false;

TEST_F(SortOptions, AgreeWithGnuSort) {
    if (!have_gnu) GTEST_SKIP() << "no de_DE locale sources for GNU sort";
    // Whole lines are single words; fields are compared as keys, never across a separator
    // (the two sorts weigh punctuation differently).
    const std::string fields = dir + "/fields.txt", words = dir + "/words.txt";
    // by_fields picks the input file. Among the keys, -k1.2,1.3 with -t: takes the second and
    // third character of the first field, so abcd gives bc and a one-letter word gives an empty
    // key. In -k3,3 -k1,1 the second key decides only between lines whose third fields are equal.
    const struct {
        std::vector<std::string> options;
        bool by_fields;
    } cases[] = {
        {{}, false},
        {{"-r"}, false},
        {{"-u"}, false},
        {{"-f", "-u"}, false},
        {{"-r", "-u"}, false},
        {{"-t:", "-k2,2"}, true},
        {{"-t", ":", "-k3,3", "-k1,1"}, true},
        {{"--field-separator=:", "--key=2,2r", "-k1,1"}, true},
        {{"-t:", "-k1.2,1.3"}, true},
        {{"-u", "-t:", "-k3,3"}, true},
        {{"-r", "-t:", "-k1,1"}, true},
        {{"-ru", "-t:", "-k3,3f"}, true},
        {{"-k1.2b,1.3"}, true},
    };
    for (const auto &c : cases) {
        std::string label;
        for (const std::string &o : c.options) label += o + " ";
        SCOPED_TRACE(label);
        const std::string &input = c.by_fields ? fields : words;
        std::vector<std::string> args = {"sort", "--locale", german};
        // The same option words go to both programs, so each case also checks that velnls accepts
        // the GNU spelling.
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(input);
        const auto ours = velnls(args);
        EXPECT_EQ(ours.status, 0) << ours.err;
        const std::string theirs = gnu(c.options, input);
        EXPECT_TRUE(ours.out == theirs) << "ours begins " << ours.out.substr(0, 80)
                                        << "\ntheirs begins " << theirs.substr(0, 80);
    }
}

TEST_F(SortOptions, CheckOutputFileAndZeroTerminatedLines) {
    const std::string fields = dir + "/fields.txt";
    const auto unsorted = velnls({"sort", "--locale", german, "-c", fields});
    EXPECT_EQ(unsorted.status, 1);
    EXPECT_EQ(unsorted.err.rfind("velnls: sort: " + fields + ":2: disorder: ", 0), 0u) << unsorted.err;
    // -C makes the same check as -c but reports through the status alone.
    const auto quiet = velnls({"sort", "-C", fields});
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.err, "");
    // Equal neighbours are in order for -c, but adding -u demands that each line be greater than
    // the one before, so the second b fails.
    EXPECT_EQ(velnls({"sort", "-c"}, "a\nb\nb\n").status, 0);
    EXPECT_EQ(velnls({"sort", "-cu"}, "a\nb\nb\n").status, 1);

    // -o may name an input: it is replaced only once everything is read and written.
    const std::string copy = dir + "/copy.txt";
    { std::ofstream(copy) << "pear\napple\nfig\n"; }
    const auto in_place = velnls({"sort", "-o", copy, copy});
    EXPECT_EQ(in_place.status, 0) << in_place.err;
    EXPECT_EQ(in_place.out, "");
    EXPECT_EQ(slurp(copy), "apple\nfig\npear\n");
    // The directory for the output does not exist, so the sort itself can succeed and the command
    // must still fail.
    const auto nowhere = velnls({"sort", "-o", dir + "/no/such/dir/out"}, "b\na\n");
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err.rfind("velnls: sort: cannot write '", 0), 0u) << nowhere.err;

    // A device is written, never replaced by a file.
    const auto full = velnls({"sort", "-o", "/dev/full"}, "b\na\n");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "velnls: sort: cannot write '/dev/full': No space left on device\n");
    EXPECT_EQ(velnls({"sort", "-o", "/dev/null"}, "b\na\n").status, 0);
    // Had the output been put in place by renaming a file over the device, stat would now find a
    // regular file.
    struct stat null_device {};
    ASSERT_EQ(stat("/dev/null", &null_device), 0);
    EXPECT_TRUE(S_ISCHR(null_device.st_mode));

    // With -z a zero byte ends a record and a newline is ordinary data, so b, newline, x is one
    // record. The last record, c, arrives without its terminator and gets one, which turns 7 bytes
    // into 8.
    const auto zero = velnls({"sort", "-z"}, std::string("b\nx\0a\0c", 7));
    EXPECT_EQ(zero.out, std::string("a\0b\nx\0c\0", 8));
    EXPECT_EQ(velnls({"sort", "-", "--", "-r"}, "b\na\n").status, 1); // -r is a file after --
}

// Runs velnls with args (no shell) and returns its exit status; *peak_kib receives its
// peak resident memory.
int run_measured(const std::vector<std::string> &args, long *peak_kib) {
    // The pointers refer to path and copy, which must stay alive and unchanged until execv. All of
    // it is built before fork, leaving the child nothing to do but start the program.
    std::vector<char *> argv;
    std::string path = VELNLS_PATH;
    argv.push_back(path.data());
    std::vector<std::string> copy = args;
    for (std::string &a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit ends the child without running the test program's
        // exit handlers or flushing its copied output buffers a second time.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, so earlier runs do not affect the figure, which
    // Linux counts in KiB. On failure *peak_kib is left as it was.
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    *peak_kib = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SortOptions, InputLargerThanTheBufferIsMergedInBoundedMemory) {
    // 12 MiB of lines through a 2 MiB buffer: a dozen runs merged, and the result is
    // the one in-memory sort gives.
    const std::string big = dir + "/big.txt";
    {
        std::mt19937 rng(11);
        std::ofstream f(big);
        std::string line;
        // 12u << 20 is 12582912 bytes. Each line counts its 4 to 23 letters plus the newline.
        for (size_t written = 0; written < (12u << 20);) {
            line.clear();
            // a, b and c occur in both cases, so under -f different lines can compare equal, and
            // their order shows whether the merge is stable.
            for (int k = 0, n = 4 + static_cast<int>(rng() % 20); k < n; ++k) line += "abcdefgABC"[rng() % 10];
            f << line << '\n';
            written += line.size() + 1;
        }
    }
    const std::string merged = dir + "/merged.txt", whole = dir + "/whole.txt";
    long bounded_kib = 0, whole_kib = 0;
    ASSERT_EQ(run_measured({"sort", "--locale", german, "-f", "-S", "2M", "--parallel=2", "-o", merged, big},
                           &bounded_kib),
              0);
    ASSERT_EQ(run_measured({"sort", "--locale", german, "-f", "-o", whole, big}, &whole_kib), 0);
    // Equality needs more than sorted output: lines that tie across two runs must come out in
    // input order, as they do when no buffer size is given.
    EXPECT_TRUE(slurp(merged) == slurp(whole));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Sanitizers need memory of their own, so the limit is checked only without them. It is 16
    // MiB, against the 2 MiB buffer asked for.
    EXPECT_LT(bounded_kib, 16 * 1024) << "peak KiB of the bounded sort; the whole sort took " << whole_kib;
#endif
    // Equal lines can fall into different runs, so -u has to drop duplicates during the merge as
    // well as within a run.
    const auto unique = velnls({"sort", "-u", "-S", "1M", big});
    const auto unique_whole = velnls({"sort", "-u", big});
    EXPECT_TRUE(unique.out == unique_whole.out);
    std::remove(big.c_str());
}

} // namespace
