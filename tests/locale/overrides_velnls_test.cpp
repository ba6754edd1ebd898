// velnls locale with --set, --lock, --params and --print-params.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velnls_run.hpp"

namespace {

// The value of the line NAME<TAB>VALUE of velnls locale output.
std::string field(const std::string &out, const std::string &name) {
    for (const std::string &line : veltest::lines(out))
        if (line.rfind(name + "\t", 0) == 0) return line.substr(name.size() + 1);
    return "<none>";
}

TEST(VelnlsLocaleOverrides, ChangesApplyInOrder) {
    // A setting can be named by word or by code, as with 60 for the numeric characters. The lock
    // has to precede language=GERMAN, which would otherwise change the date language as it changes
    // the sort.
    auto r =
        veltest::velnls({"locale", "AMERICAN_AMERICA.WE8ISO8859P1", "--set", "currency=DM", "--set",
                         "60=,.", "--lock", "date_language", "--set", "language=GERMAN"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(field(r.out, "currency"), "DM");
    EXPECT_EQ(field(r.out, "decimal"), ",");
    EXPECT_EQ(field(r.out, "language"), "GERMAN");
    EXPECT_EQ(field(r.out, "sort"), "GERMAN");
    EXPECT_EQ(field(r.out, "date_language"), "AMERICAN");

    r = veltest::velnls(
        {"locale", "AMERICAN_AMERICA", "--params", "nls_territory=germany nls_sort='binary'"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(field(r.out, "territory"), "GERMANY");
    EXPECT_EQ(field(r.out, "sort"), "BINARY");
}

TEST(VelnlsLocaleOverrides, PrintParams) {
    auto r = veltest::velnls(
        {"locale", "--params", "nls_numeric_characters = ',.' nls_sort=german", "--print-params"});
    ASSERT_EQ(r.status, 0) << r.err;
    // With --print-params the output is the parameter string alone, without the NAME and VALUE
    // lines.
    EXPECT_EQ(r.out, "nls_sort=GERMAN nls_numeric_characters=,.\n");
}

TEST(VelnlsLocaleOverrides, RefusalsAndUsage) {
    // Refused values and usage errors both end with status 2 and nothing on standard output.
    // Messages repeat the setting as it was typed, so 60 stays 60. The territory can be set but
    // not fixed, hence its own message for --lock.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"locale", "--set", "currency=-X"}, "velnls: refused -X for currency\n"},
        {{"locale", "--set", "60=.."}, "velnls: refused .. for 60\n"},
        {{"locale", "--set", "sort=NOSORT"}, "velnls: refused NOSORT for sort\n"},
        {{"locale", "--params", "nls_sort=x"}, "velnls: refused nls_sort=x for params\n"},
        {{"locale", "--set", "colour=red"}, "velnls: locale: no such setting 'colour'\n"},
        {{"locale", "--lock", "territory"}, "velnls: locale: no fixable setting 'territory'\n"},
        {{"locale", "--print-params"}, "velnls: locale: --print-params needs --params\n"},
        {{"locale", "--set"}, "velnls: locale: --set needs a value\n"},
    };
    for (const auto &c : cases) {
        const auto r = veltest::velnls(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
