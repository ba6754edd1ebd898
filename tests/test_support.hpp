// Helpers shared by the test executables: finding a built-in charset by name,
// splitting output into lines, reading a whole file and quoting for the shell.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "velmnt23/locale.h"

namespace veltest {

// The position in lictbn of the charset called name (exact name), 0xFFFF when none is.
inline uint16_t charset_index(const char *name) {
    for (uint16_t i = 0; lictbn[i]; ++i)
        if (std::strcmp(lictbn[i]->name, name) == 0) return i;
    return 0xFFFF;
}

// The charset called name, null when none is.
inline const CharsetDesc *charset_named(const char *name) {
    const uint16_t i = charset_index(name);
    return i == 0xFFFF ? nullptr : lictbn[i];
}

// The charset called name; a missing one fails the test and gives the first charset,
// so the caller can go on without a null check.
inline const CharsetDesc *expect_charset(const char *name) {
    if (const CharsetDesc *d = charset_named(name)) return d;
    ADD_FAILURE() << "no charset " << name;
    return lictbn[0];
}

// The lines of a text, without their newlines.
inline std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The whole content of a file, empty when it cannot be read.
inline std::string slurp(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// s as one single-quoted shell word.
inline std::string quote(const std::string &s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace veltest
