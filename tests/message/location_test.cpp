// Message file names: the directory from each setting present, absent, empty
// or too long, the parts' lengths, the room rules, and the names a handle opens.
#include "message_support.hpp"

namespace {

using msgtest::SettingsTest;

// A setting's state in a case: absent (nullptr), or this value.
const std::string too_long(256, 'x');

// The first four fields follow the order in which the settings are tried; home and dbs together
// form the last step.
struct DirCase {
    const char *product_value, *utility, *home, *dbs;
    const char *expected;
};

// The fixture clears the settings and the registry before each test, so a test sees only what it
// sets itself.
class Location : public SettingsTest {};

// The first usable value wins, and an empty or 256-character one counts as absent. In the last
// step home and dbs default separately, to /VRXNT and DBS: an empty home with "sub/" gives
// /VRXNT/sub. A slash is added only where the value does not end in one.
TEST_F(Location, DirectoryFromTheSettingsInOrder) {
    const DirCase cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "/VRXNT/DBS/SOSDUS.MSB"},
        {"/p/msg", "/u", "/h", "d", "/p/msg/SOSDUS.MSB"},
        {"/p/msg/", nullptr, nullptr, nullptr, "/p/msg/SOSDUS.MSB"},
        {"", "/u", nullptr, nullptr, "/u/SOSDUS.MSB"},
        {too_long.c_str(), "/u/", nullptr, nullptr, "/u/SOSDUS.MSB"},
        {nullptr, "", "/h", nullptr, "/h/DBS/SOSDUS.MSB"},
        {nullptr, too_long.c_str(), "/h/", "d", "/h/d/SOSDUS.MSB"},
        {nullptr, nullptr, "/h", "sub", "/h/sub/SOSDUS.MSB"},
        {nullptr, nullptr, "", "sub/", "/VRXNT/sub/SOSDUS.MSB"},
        {nullptr, nullptr, too_long.c_str(), "", "/VRXNT/DBS/SOSDUS.MSB"},
        {nullptr, nullptr, "/h", too_long.c_str(), "/h/DBS/SOSDUS.MSB"},
        {nullptr, nullptr, "relative", nullptr, "relative/DBS/SOSDUS.MSB"},
    };
    for (const DirCase &c : cases) {
        const char *values[] = {c.product_value, c.utility, c.home, c.dbs};
        const char *names[] = {"PELLAN71", "UTILITY_MSG", "VORNEX_HOME", "VORNEX_DBS"};
        // All four are set or unset for each case, so that nothing carries over from the case
        // before.
        for (int i = 0; i < 4; ++i) {
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
        }
        char out[600];
        // Starts out non-zero, so the zero checked below shows that the call itself clears the
        // error code.
        OsStatus st{1, 1, 1};
        uint32_t n = slerbfn(&st, out, sizeof out, "PELLAN71", "SOSD", "US");
        EXPECT_STREQ(out, c.expected) << c.expected;
        // The returned length counts the closing NUL.
        EXPECT_EQ(n, std::strlen(c.expected) + 1);
        EXPECT_EQ(st.error_code, 0u);
    }
}

TEST_F(Location, RegistryServesWhatTheEnvironmentLacks) {
    velregset("UTILITY_MSG", "/from/registry");
    setenv("UTILITY_MSG", "", 1); // empty counts as absent, the registry value is read
    char out[256];
    slerbfn(nullptr, out, sizeof out, "PELLAN71", "SOSD", "US");
    EXPECT_STREQ(out, "/from/registry/SOSDUS.MSB");
    // The product's setting comes ahead of UTILITY_MSG when both are found in the registry.
    velregset("PELLAN71", "/product");
    slerbfn(nullptr, out, sizeof out, "PELLAN71", "SOSD", "US");
    EXPECT_STREQ(out, "/product/SOSDUS.MSB");
    // No product, or one whose name is too long to be a setting, skips the first step.
    slerbfn(nullptr, out, sizeof out, "", "SOSD", "US");
    EXPECT_STREQ(out, "/from/registry/SOSDUS.MSB");
    slerbfn(nullptr, out, sizeof out, std::string(40, 'P').c_str(), "SOSD", "US");
    EXPECT_STREQ(out, "/from/registry/SOSDUS.MSB");
}

// The facility is cut to five characters and the language to three: FACILITY and GERM give
// FACILGER. The pattern is compared before the cut and only as a whole, so "<languag" is an
// ordinary language and becomes "<la".
TEST_F(Location, PartsAreCutAndTheLanguagePatternIsAStar) {
    struct {
        const char *directory, *facility, *language, *expected;
    } cases[] = {
        {"", "SOSD", "US", "SOSDUS.MSB"},
        {nullptr, "SOSD", "US", "SOSDUS.MSB"},
        {"/d", "FACILITY", "GERM", "/d/FACILGER.MSB"},
        {"/d/", "SOSD", "<language>", "/d/SOSD*.MSB"},
        {"/d", "SOSD", "<languag", "/d/SOSD<la.MSB"},
        {"/d", "", "", "/d/.MSB"},
        {"/", "X", "D", "/XD.MSB"},
    };
    for (auto &c : cases) {
        char out[64];
        EXPECT_EQ(slerbdf(nullptr, out, sizeof out, c.directory, c.facility, c.language),
                  std::strlen(c.expected) + 1);
        EXPECT_STREQ(out, c.expected);
    }
}

// The name's 13 characters need 14 bytes with the NUL. One byte less is an error that returns 0
// and leaves the out area alone, for slerbdf and slertr alike.
TEST_F(Location, OutLengthEqualToTheNameFails) {
    const char *name = "/d/SOSDUS.MSB"; // 13 characters
    char out[32];
    std::memset(out, '#', sizeof out);
    OsStatus st{};
    EXPECT_EQ(slerbdf(&st, out, 13, "/d", "SOSD", "US"), 0u);
    EXPECT_EQ(st.error_code, 9299u);
    EXPECT_EQ(st.message_number, 999u);
    EXPECT_EQ(st.os_error, 0u);
    EXPECT_EQ(out[0], '#');
    // The same status is used again after the failure, so this also shows that success resets the
    // error code.
    EXPECT_EQ(slerbdf(&st, out, 14, "/d", "SOSD", "US"), 14u);
    EXPECT_EQ(st.error_code, 0u);
    EXPECT_STREQ(out, name);

    std::memset(out, '#', sizeof out);
    EXPECT_EQ(slertr(&st, name, out, 13), 0u);
    EXPECT_EQ(st.error_code, 9299u);
    EXPECT_EQ(out[0], '#');
    EXPECT_EQ(slertr(&st, name, out, 14), 14u);
    EXPECT_STREQ(out, name);
    EXPECT_EQ(slerbdf(&st, nullptr, 0, "/d", "SOSD", "US"), 0u);
    EXPECT_EQ(st.error_code, 9299u);
}

TEST_F(Location, FirstFileNameOfAHandle) {
    LangId german = msgtest::language("GERMAN_GERMANY.WE8ISO8859P1");
    char out[64];
    std::memset(out, '#', sizeof out);
    // Unlike slerbdf, lmsrtd and lmsrtp return the length without the NUL: /d/SOSDD.MSB is 12.
    // lmsrtd is given the directory, lmsrtp finds it through the product's setting.
    EXPECT_EQ(lmsrtd("/d", "PELLAN71", "SOSD", &german, out, sizeof out), 12u);
    EXPECT_STREQ(out, "/d/SOSDD.MSB");
    setenv("PELLAN71", "/p", 1);
    EXPECT_EQ(lmsrtp("PELLAN71", "SOSD", nullptr, out, sizeof out), 13u);
    EXPECT_STREQ(out, "/p/SOSDUS.MSB");
    // Too small an out area: the length still comes back, nothing is written.
    std::memset(out, '#', sizeof out);
    // /p/SOSDD.MSB has 12 characters, so 12 bytes leave no room for the NUL.
    EXPECT_EQ(lmsrtp("PELLAN71", "SOSD", &german, out, 12), 12u);
    EXPECT_EQ(out[0], '#');
    // A name of 256 characters or more cannot be built.
    std::string dir(245, 'd'); // 245 + "/" + "SOSDUS.MSB" = 256
    // Here 0 means that there is no name at all, as opposed to the length returned when only the
    // out area is too small.
    EXPECT_EQ(lmsrtd(dir.c_str(), "", "SOSD", nullptr, out, sizeof out), 0u);
    dir.pop_back();
    // Large enough that the limit on the name is tested and not the room: 244 + 1 + 10 is 255, the
    // longest that can be built.
    char big[300];
    EXPECT_EQ(lmsrtd(dir.c_str(), "", "SOSD", nullptr, big, sizeof big), 255u);
}

} // namespace
