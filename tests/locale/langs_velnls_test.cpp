// velnls locales: the names in lihdata order, the usage errors and the demo section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmnt23/locale.h"
#include "velnls_run.hpp"

namespace {

using veltest::lines;

// Reads a whole table by calling lihdata until it returns null. The same position variable goes
// into every call, because lihdata advances it. An error also ends the loop, so an unknown code
// would give an empty list.
std::vector<std::string> lihdata_names(uint32_t code) {
    std::vector<std::string> names;
    uint32_t position = 0, error = 0;
    while (const char *name = lihdata(code, &position, &error)) names.push_back(name);
    return names;
}

TEST(VelnlsLocales, EachTableInLihdataOrder) {
    const struct {
        const char *word;
        uint32_t code;
        size_t count;
    } tables[] = {
        {"languages", 52, 29}, {"territories", 63, 32}, {"charsets", 64, 93}, {"sorts", 65, 38}};
    for (const auto &t : tables) {
        SCOPED_TRACE(t.word);
        auto r = veltest::velnls({"locales", t.word});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const auto got = lines(r.out);
        // The fixed count matters besides the comparison below: if both the program and lihdata
        // produced nothing, two empty lists would compare equal.
        EXPECT_EQ(got.size(), t.count);
        EXPECT_EQ(got, lihdata_names(t.code));
    }
    auto r = veltest::velnls({"locales", "languages"});
    EXPECT_EQ(lines(r.out).front(), "AMERICAN");
    EXPECT_EQ(lines(r.out).back(), "TRADITIONAL CHINESE");
}

TEST(VelnlsLocales, BadOrMissingArgumentIsAUsageError) {
    // The three cases are no table word, an unknown one, and a valid one followed by an extra
    // argument.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"locales"}, std::vector<std::string>{"locales", "dialects"},
          std::vector<std::string>{"locales", "sorts", "extra"}}) {
        auto r = veltest::velnls(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the prefix.
        EXPECT_EQ(r.err.rfind("velnls: ", 0), 0u) << r.err;
    }
}

TEST(VelnlsLocales, HelpAndDemoSection) {
    auto help = veltest::velnls({"locales", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("locales [--] languages|territories|charsets|sorts|all"), std::string::npos);
    auto demo = veltest::velnls({"demo"});
    EXPECT_EQ(demo.status, 0);
    // Searched as one piece, so line order and column padding count: each number starts after 13
    // characters.
    const std::string section =
        "languages    29\nterritories  32\ncharsets     93\nsorts        38\n"
        "default handle: AMERICAN_AMERICA.US7ASCII\n";
    EXPECT_NE(demo.out.find(section), std::string::npos) << demo.out;
}

} // namespace
