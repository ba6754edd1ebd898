/*
 * Runs whole velnls commands and checks the exit status together with what they print, covering
 * the version banners, environment lookup, help and the demo. Status 1 stands for a lookup that
 * failed and status 2 for a command line that is wrong or empty.
 */
#include <gtest/gtest.h>

#include "velnls_run.hpp"

namespace {

using veltest::velnls;

TEST(VelnlsFrame, VersionPrintsBothBanners) {
    auto r = velnls({"version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "VELMNT23 Locale Runtime, Version 23.1\n"
                     "VELMNT23 Numeric and Format Utilities, Rel 23.1\n");
}

// The value is trimmed and its inner runs of blanks shrink to one. With --indirect the value is
// itself used as a variable name, so VT_X leads through VT_Y to z. A name of 32 characters fails
// with a lookup status instead of being reported as not set.
TEST(VelnlsFrame, Env) {
    struct Case {
        std::vector<std::string> args;
        std::string env;
        int status;
        std::string out, err;
    } cases[] = {
        {{"env", "VT_X"}, "VT_X='  a   b '", 0, "a b\n", ""},
        {{"env", "VT_X"}, "VT_X=VT_Y VT_Y=z", 0, "VT_Y\n", ""},
        {{"env", "VT_X", "--indirect"}, "VT_X=VT_Y VT_Y=z", 0, "z\n", ""},
        {{"env", "VT_NOT_SET_ANYWHERE"},
         "",
         1,
         "",
         "velnls: env: VT_NOT_SET_ANYWHERE is not set\n"},
        {{"env", std::string(32, 'N')},
         "",
         1,
         "",
         "velnls: env: lookup of " + std::string(32, 'N') + " failed: status 21101\n"},
        {{"env"}, "", 2, "", "velnls: env: missing NAME\n"},
        {{"env", "A", "B"}, "", 2, "", "velnls: env: takes one NAME\n"},
        {{"nonsense"}, "", 2, "", "velnls: unknown command 'nonsense' (try velnls --help)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.back());
        auto r = velnls(c.args, "", c.env);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(VelnlsFrame, HelpAndDemo) {
    auto r = velnls({"env", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: velnls env NAME [--indirect]"), std::string::npos);
    r = velnls({"demo"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("== version banners"), std::string::npos);
    r = velnls({});
    EXPECT_EQ(r.status, 2);
}

} // namespace
