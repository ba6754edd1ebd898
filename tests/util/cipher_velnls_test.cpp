// velnls verifier and velnls des.
#include <gtest/gtest.h>

#include <string>

#include "velmnt23/cipher.h"
#include "velnls_run.hpp"

namespace {

TEST(VelnlsCipher, DesVectors) {
    auto r = veltest::velnls({"des", "--key", "133457799BBCDFF1", "0123456789abcdef"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "85E813540F0AB405\n");
    r = veltest::velnls({"des", "--key", "133457799BBCDFF1", "--decrypt", "85E813540F0AB405"});
    EXPECT_EQ(r.out, "0123456789ABCDEF\n");
    // The first list spells out its type so that the bare lists after it can be converted to the
    // same one. The cases are a key that is too short, a block with a digit that is not hex, and a
    // missing key.
    for (const auto &args : {std::vector<std::string>{"des", "--key", "12", "0123456789abcdef"},
                             {"des", "--key", "133457799BBCDFF1", "0123456789abcdeg"},
                             {"des", "0123456789abcdef"}}) {
        r = veltest::velnls(args);
        EXPECT_EQ(r.status, 2);
        // Searching back from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(r.err.rfind("velnls: ", 0), 0u);
    }
}

TEST(VelnlsCipher, Verifier) {
    char expected[17];
    // The library takes the password first and the command takes the name first. The letter case
    // differs on purpose, since it must not matter.
    ASSERT_EQ(lmfepw(expected, 17, "Secret", 6, "hans", 4, nullptr, 1), 16u);
    auto r = veltest::velnls({"verifier", "HANS", "secret"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(expected) + "\n");
    r = veltest::velnls(
        {"verifier", "--charset", "WE8EBCDIC37", "\x88\x81\x95\xa2", "\xa2\x85\x83\x99\x85\xa3"});
    EXPECT_EQ(r.out, std::string(expected) + "\n");
    r = veltest::velnls({"verifier", "--mode", "0", "hans", "secret"});
    ASSERT_EQ(lmfepw(expected, 17, "Secret", 6, "hans", 4, nullptr, 0), 16u);
    EXPECT_EQ(r.out, std::string(expected) + "\n");

    // The key has five digits where sixteen are needed, so the command fails and prints no
    // verifier.
    r = veltest::velnls({"verifier", "hans", "secret"}, "", "VRX_VERIFIER_KEY=12345");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Together these are 80 characters, over the shared limit of 64.
    r = veltest::velnls({"verifier", std::string(40, 'n'), std::string(40, 'p')});
    EXPECT_EQ(r.status, 2);
    r = veltest::velnls({"verifier", "one"});
    EXPECT_EQ(r.status, 2);
}

} // namespace
