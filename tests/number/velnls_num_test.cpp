// The output format of `velnls num`, run through the built tool.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// The tool sits beside the tests folder of the build tree.
std::string velnls_path() {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // A failed lookup gives an empty path, which SetUp's access check then turns into a skip.
    if (n <= 0) return "";
    // readlink does not terminate what it writes; the size passed above keeps one byte free for
    // this zero.
    self[n] = 0;
    std::string p(self);
    // Cuts twice, first the program's name and then its folder: /b/tests/t becomes /b/tests, then
    // /b, and the result is /b/velnls.
    p = p.substr(0, p.rfind('/'));
    p = p.substr(0, p.rfind('/'));
    return p + "/velnls";
}

struct Outcome {
    std::string out;
    // The tool's exit code, or -1 if it could not be started or did not exit normally.
    int status;
};

Outcome run_num(const std::string &args) {
    // The shell splits args, so a case that needs blanks inside one argument carries its own
    // quotes. Error text is discarded, which is why the rows with status 2 expect empty output.
    std::string cmd = velnls_path() + " num " + args + " 2>/dev/null";
    FILE *f = popen(cmd.c_str(), "r");
    Outcome r{"", -1};
    if (!f) return r;
    char buf[512];
    size_t k;
    while ((k = fread(buf, 1, sizeof buf, f)) > 0) r.out.append(buf, k);
    // Called only after the output is read to its end; closing the pipe earlier could stop a tool
    // that is still writing and change its status.
    int st = pclose(f);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class VelnlsNum : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running at all.
        if (access(velnls_path().c_str(), X_OK) != 0) GTEST_SKIP() << "velnls not built";
    }
};

TEST_F(VelnlsNum, OutputFormat) {
    struct Case {
        const char *args, *out;
        // The rows expect 0 for a printed result, 1 where the tool prints a status line instead,
        // and 2 for a bad command line.
        int status;
    } cases[] = {
        {"add 1 -1", "80\t0\n", 0},
        {"add 99 1", "C2 02\t100\n", 0},
        {"sub xc102 -0.5", "C1 02 33\t1.5\n", 0},
        {"mul -123.45 1", "3D 64 4E 38 66\t-123.45\n", 0},
        {"div 1 3",
         "C0 22 22 22 22 22 22 22 22 22 22 22 22 22 22 22 22 22 22 22 "
         "22\t.3333333333333333333333333333333333333333\n",
         0},
        {"neg xFF02", "00 64 66\t-1.000000000000000000000000000000000000E+124\n", 0},
        {"div 5 0", "FF 65\t~\n", 0},
        {"div -5 0", "00\t-~\n", 0},
        {"round 2.5 0", "C1 04\t3\n", 0},
        {"scale 999.5 3 0", "C2 0B\t1000\t1\n", 0},
        {"sign -1e-130", "-1\n", 0},
        {"int 1.5", "2\n", 0},
        {"fromint 4 2 -2147483648", "3A 50 36 35 41 35 66\t-2147483648\n", 0},
        {"fromint 1 1 255", "3E 64 66\t-1\n", 0},
        {"fromint 3 2 1", "status 3\n", 1},
        {"toint 4 2 -1e10", "-2147483648\t1\n", 0},
        {"toint 2 0 65537 wrap", "1\t1\n", 0},
        {"toint 4 2 -0.5", "0\t2\n", 0},
        {"fromdouble 0.5", "C0 33\t.5\n", 0},
        {"fromfloat 1e-35", "AF 0B\t.00000000000000000000000000000000001\n", 0},
        {"todouble 1.5", "1.5\n", 0},
        {"todouble xFF65", "1.7976931348623157e+308\n", 0},
        {"tofloat x00", "-3.40282347e+38\n", 0},
        {"show 5 0.5", "|   .5|\n", 0},
        {"show -8 123456", "|1.23E+05|\n", 0},
        {"show 5 123456", "|#####|\n", 0},
        {"read '  -12.5E2 '", "3D 59 33 66\t-1250\t10\n", 0},
        {"read abc", "80\t0\t0\n", 0},
        {"sqrt 4", "C1 03\t2\n", 0},
        {"ipow 2 -2", "C0 1A\t.25\n", 0},
        {"add 1 x", "", 2},
        {"add 1 1x", "", 2},
        {"add 1", "", 2},
        {"frobnicate 1", "", 2},
        {"ipow 2 1.5", "", 2},
    };
    for (const Case &c : cases) {
        Outcome r = run_num(c.args);
        EXPECT_EQ(r.out, c.out) << c.args;
        EXPECT_EQ(r.status, c.status) << c.args;
    }
}

TEST_F(VelnlsNum, Help) {
    Outcome r = run_num("--help");
    EXPECT_EQ(r.status, 0);
    // Looks for the names anywhere in the help, so its wording and order can change freely.
    for (const char *op :
         {"add", "sqrt", "ipow", "scale", "fromint", "toint", "show", "read", "tofloat"})
        EXPECT_NE(r.out.find(op), std::string::npos) << op;
}

} // namespace
