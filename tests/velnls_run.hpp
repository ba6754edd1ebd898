// Runs the built velnls with arguments and standard input, for command tests.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace veltest {

struct Run {
    int status = -1;
    std::string out, err;
};

// env is a prefix of NAME=value words for the command's environment.
inline Run velnls(const std::vector<std::string> &args, const std::string &input = "",
                  const std::string &env = "") {
    char dir[] = "/tmp/velnlsXXXXXX";
    if (!mkdtemp(dir)) return {};
    std::string d = dir;
    { std::ofstream(d + "/in", std::ios::binary) << input; }
    std::string cmd = env + " " + quote(VELNLS_PATH);
    for (const std::string &a : args) cmd += " " + quote(a);
    cmd += " <" + d + "/in >" + d + "/out 2>" + d + "/err";
    Run r;
    int rc = std::system(cmd.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = slurp(d + "/out");
    r.err = slurp(d + "/err");
    std::system(("rm -rf " + quote(d)).c_str());
    return r;
}

} // namespace veltest
