// Every command given a directory or a missing file where it reads one (or as
// any argument): it answers with a status, never with an uncaught exception.
#include <gtest/gtest.h>

#include <sstream>

#include "velnls_run.hpp"

namespace {

// The commands the overview lists, with the arguments that come before a file.
std::vector<std::vector<std::string>> command_lines() {
    std::vector<std::vector<std::string>> out;
    const veltest::Run help = veltest::velnls({"--help"});
    std::istringstream in(help.out);
    bool listed = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "commands:") {
            listed = true;
            continue;
        }
        if (!listed || line.size() < 3) continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        out.push_back({name});
    }
    return out;
}

TEST(VelnlsHostile, DirectoriesAndMissingFilesGiveAStatus) {
    const std::vector<std::vector<std::string>> prefixes = {
        {"chars", "JA16SJIS"},
        {"chars", "WE8ISO8859P1"},
        {"convert", "-f", "JA16SJIS", "-t", "JA16EUC"},
        {"sort"},
        {"sort", "--locale", "GERMAN_GERMANY.WE8ISO8859P1"},
        {"charset"},
        {"locales"},
        {"compare", "a"},
        {"num", "add", "1"}};
    auto lines = command_lines();
    ASSERT_GE(lines.size(), 10u);
    lines.insert(lines.end(), prefixes.begin(), prefixes.end());
    for (const auto &prefix : lines)
        for (const std::string &arg : {std::string("/"), std::string("/no/such/file")}) {
            std::vector<std::string> args = prefix;
            args.push_back(arg);
            const veltest::Run r = veltest::velnls(args);
            std::string shown;
            for (const auto &a : args) shown += a + " ";
            EXPECT_TRUE(r.status == 0 || r.status == 1 || r.status == 2)
                << shown << "exit " << r.status << ": " << r.err;
            EXPECT_EQ(r.err.find("terminate"), std::string::npos) << shown << r.err;
        }
}

} // namespace
