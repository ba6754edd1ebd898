/*
 * Checks how sltbev finds a setting and how sltbes stores one in the environment. A lookup tries
 * the environment, then the registry, tidies the white space and, if asked, treats the value found
 * as the next name. It returns the value's length, -1 when nothing usable is found, or -2 for bad
 * arguments, lack of room or an endless chain. The environment belongs to the whole process, so
 * tests must clean up the variables they set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "velmnt23/frame.h"

namespace {

// Each test starts with no registry key and none of its variables set.
class Settings : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        velregclear();
        // Only these names are cleared here; tests that set other variables remove them
        // themselves.
        for (const char *n : {"VT_A", "VT_B", "VT_C", "VT_LONG", "VT_EMPTY", "VT_SET"}) unsetenv(n);
    }

    // Looks a name up into a 256-byte buffer, as the library's own callers do.
    std::string get(const std::string &name, uint32_t flags = 0, int32_t *result = nullptr,
                    uint32_t out_length = 255) {
        // Larger than the 255 characters offered by default, and zeroed, so that on a negative
        // result the text can still be read up to its first zero.
        char out[300];
        std::memset(out, 0, sizeof out);
        int32_t r = sltbev(&status, name.data(), static_cast<uint32_t>(name.size()), out,
                           out_length, flags);
        if (result) *result = r;
        return r >= 0 ? std::string(out, static_cast<size_t>(r)) : std::string(out);
    }

    OsStatus status{};
};

TEST_F(Settings, EnvironmentFirstThenRegistry) {
    velregset("VT_A", "from registry");
    int32_t r;
    EXPECT_EQ(get("VT_A", 0, &r), "from registry");
    // The result is the length of the value: "from registry" has 13 characters.
    EXPECT_EQ(r, 13);
    EXPECT_EQ(status.error_code, 0u);
    setenv("VT_A", "from environment", 1);
    EXPECT_EQ(get("VT_A"), "from environment");
    setenv("VT_A", "", 1);
    EXPECT_EQ(get("VT_A"), "from registry") << "an empty environment value falls through";
    EXPECT_EQ(get("vt_a"), "from registry") << "registry value names ignore case";
    // A null value deletes that one value; the key and its other values stay.
    velregset("VT_B", "kept");
    unsetenv("VT_A");
    EXPECT_EQ(velregset("VT_A", nullptr), 1);
    get("VT_A", 0, &r);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(get("VT_B"), "kept");
    // Deleting a value that was never set also counts as success.
    EXPECT_EQ(velregset("VT_NEVER_SET", nullptr), 1);
}

TEST_F(Settings, NotFound) {
    int32_t r;
    get("VT_A", 0, &r);
    EXPECT_EQ(r, -1);
    // The plain "not found" code. No system call is to blame, so os_error stays 0.
    EXPECT_EQ(status.error_code, 21000u);
    EXPECT_EQ(status.message_number, 9999u);
    EXPECT_EQ(status.os_error, 0u);

    // A missing key keeps the environment step's code; a value too long there is 21001.
    setenv("VT_LONG", std::string(256, 'x').c_str(), 1);
    get("VT_LONG", 0, &r);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(status.error_code, 21001u);

    // With the key present, the registry's own failure is reported.
    velregset("VT_OTHER", "x");
    get("VT_LONG", 0, &r);
    EXPECT_EQ(status.error_code, 21000u);
    // The limit is 255 characters in the registry as well: 256 are refused with 21001.
    velregset("VT_LONG", std::string(256, 'y').c_str());
    get("VT_LONG", 0, &r);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(status.error_code, 21001u);
    // The environment still holds its value of 256 characters, which is passed over, so these 255
    // come from the registry.
    velregset("VT_LONG", std::string(255, 'y').c_str());
    EXPECT_EQ(get("VT_LONG", 0, &r), std::string(255, 'y'));
    velregset("VT_EMPTY", "");
    EXPECT_EQ(get("VT_EMPTY", 0, &r), "") << "an empty registry value is found";
    EXPECT_EQ(r, 0);
}

TEST_F(Settings, WhiteSpaceIsNormalized) {
    // Blanks and tabs at both ends are dropped and each inner run becomes one blank, in the name
    // as well as in the value.
    setenv("VT_A", "  two   words \t ", 1);
    EXPECT_EQ(get("  VT_A\t"), "two words");
    int32_t r;
    get("   ", 0, &r);
    // A name of blanks only is reported as not found (-1), not as a bad argument (-2).
    EXPECT_EQ(r, -1);
    // The name is read only up to its length.
    char name[] = "VT_AXYZ";
    char out[16];
    // Only the first 4 characters, "VT_A", are used; 9 is the length of "two words".
    EXPECT_EQ(sltbev(nullptr, name, 4, out, sizeof out, 0), 9);
}

TEST_F(Settings, Indirection) {
    setenv("VT_A", "VT_B", 1);
    // The chain may cross sources: VT_A comes from the environment and VT_B from the registry. The
    // value is trimmed to "VT_C" before it is used as a name, and since VT_C is not set yet, that
    // text is the result.
    velregset("VT_B", " VT_C ");
    EXPECT_EQ(get("VT_A", SLTBEV_INDIRECT), "VT_C") << "the chain stops at the last value found";
    EXPECT_EQ(get("VT_A"), "VT_B") << "without the flag the value is not followed";
    setenv("VT_C", "end of chain", 1);
    EXPECT_EQ(get("VT_A", SLTBEV_INDIRECT), "end of chain");

    // A name has at most 31 characters, so this value ends the chain even though a variable of
    // that name exists.
    std::string long_value(32, 'Q');
    setenv("VT_C", long_value.c_str(), 1);
    setenv(long_value.c_str(), "never read", 1);
    EXPECT_EQ(get("VT_A", SLTBEV_INDIRECT), long_value) << "32 characters are not a name";
    unsetenv(long_value.c_str());

    // Closes a circle, VT_A to VT_B to VT_C and back; the lookup must give up instead of looping
    // for ever.
    setenv("VT_C", "VT_A", 1);
    int32_t r;
    get("VT_A", SLTBEV_INDIRECT, &r);
    EXPECT_EQ(r, -2);
    EXPECT_EQ(status.error_code, 21100u);
}

TEST_F(Settings, IndirectionStopsAfter255Steps) {
    // A chain of exactly 255 indirections resolves; one more fails.
    for (int i = 0; i < 256; ++i) {
        std::string name = "VT_CHAIN" + std::to_string(i);
        std::string next = "VT_CHAIN" + std::to_string(i + 1);
        setenv(name.c_str(), next.c_str(), 1);
    }
    // The last variable set, VT_CHAIN255, names this one, so it has to be absent for the chain to
    // end there.
    unsetenv("VT_CHAIN256");
    int32_t r;
    get("VT_CHAIN1", SLTBEV_INDIRECT, &r);
    // 11 is the length of "VT_CHAIN256".
    EXPECT_EQ(r, 11)
        << "VT_CHAIN1 .. VT_CHAIN255 give 255 values; VT_CHAIN256 is absent and stands";
    get("VT_CHAIN0", SLTBEV_INDIRECT, &r);
    // Starting one name earlier needs 256 values, one more than allowed.
    EXPECT_EQ(r, -2);
    EXPECT_EQ(status.error_code, 21100u);
    for (int i = 0; i < 256; ++i) unsetenv(("VT_CHAIN" + std::to_string(i)).c_str());
}

TEST_F(Settings, ArgumentsAndCapacity) {
    setenv("VT_A", "abcdef", 1);
    char out[8];
    // Missing or empty arguments give 21100, and anything too long gives 21101. The six characters
    // of the value fit an out length of 6 exactly, so no room is needed for a closing zero; with 5
    // the call fails.
    struct Case {
        const char *name;
        uint32_t name_length;
        char *out;
        uint32_t out_length;
        int32_t result;
        uint32_t code;
    } cases[] = {
        {nullptr, 4, out, 8, -2, 21100},
        {"VT_A", 0, out, 8, -2, 21100},
        {"VT_A", 4, nullptr, 8, -2, 21100},
        {"VT_A", 4, out, 0, -2, 21100},
        {"VT_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 32, out, 8, -2, 21101},
        {"VT_A", 4, out, 6, 6, 0},
        {"VT_A", 4, out, 5, -2, 21101},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        std::memset(out, '#', sizeof out);
        OsStatus st{};
        // A stale code, so that the successful case has to reset it to 0.
        st.error_code = 77;
        EXPECT_EQ(sltbev(&st, c.name, c.name_length, c.out, c.out_length, 0), c.result);
        EXPECT_EQ(st.error_code, c.code);
        EXPECT_EQ(sltbev(nullptr, c.name, c.name_length, c.out, c.out_length, 0), c.result)
            << "no status record changes only the reporting";
    }
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(sltbev(nullptr, "VT_A", 4, out, 5, 0), -2);
    // The call fails, yet the first 5 characters have been stored.
    EXPECT_EQ(std::string(out, 6), "abcde#") << "the cut value, and nothing past the out length";
}

TEST_F(Settings, SetVariable) {
    // 6 + 25 = 31 characters, the longest name accepted; 255 is the longest value.
    std::string name31 = "VT_SET" + std::string(25, 'N');
    std::string value255(255, 'v');
    EXPECT_EQ(sltbes(&status, name31.data(), 31, value255.data(), 255), 1);
    EXPECT_EQ(status.error_code, 0u);
    EXPECT_EQ(get(name31), value255);
    // Removal takes a null value together with length 0. The table below shows that a null value
    // with length 1, or a value with length 0, is refused instead.
    EXPECT_EQ(sltbes(&status, name31.data(), 31, nullptr, 0), 1) << "no value removes";
    EXPECT_EQ(getenv(name31.c_str()), nullptr);

    std::string value256(256, 'v');
    struct Case {
        const char *name;
        uint32_t name_length;
        const char *value;
        uint32_t value_length;
        uint32_t code;
    } cases[] = {
        {nullptr, 6, "x", 1, 21100},
        {"VT_SET", 0, "x", 1, 21100},
        {"", 6, "x", 1, 21100},
        {"VT_SET", 6, nullptr, 1, 21100},
        {"VT_SET", 6, "", 1, 21100},
        {"VT_SET", 6, "x", 0, 21100},
        {name31.c_str(), 32, "x", 1, 21101},
        {"VT_SET", 6, value256.c_str(), 256, 21101},
    };
    for (const Case &c : cases) {
        OsStatus st{};
        // sltbes returns 1 for success and 0 for failure, unlike sltbev with its lengths and
        // negative results.
        EXPECT_EQ(sltbes(&st, c.name, c.name_length, c.value, c.value_length), 0);
        EXPECT_EQ(st.error_code, c.code);
        EXPECT_EQ(st.message_number, 9999u);
    }
    // Name and value are taken up to their lengths or their first zero.
    EXPECT_EQ(sltbes(nullptr, "VT_SETTLE", 6, "hello world", 5), 1);
    EXPECT_STREQ(getenv("VT_SET"), "hello");
    EXPECT_EQ(get("VT_SET"), "hello") << "seen by later lookups";
}

} // namespace
