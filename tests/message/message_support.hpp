// Message files for the tests, written by a small writer of the tests' own
// (independent of velnls msgc), a scratch directory, settings that are put
// back after each test, and the count of block reads.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "test_support.hpp"
#include "velmnt23/velmnt23.h"

namespace msgtest {

struct Msg {
    uint32_t number;
    uint32_t attribute;
    std::string text;
};

struct Layout {
    std::string charset = "WE8ISO8859P1";
    bool alphabet = false; // the name in the 40-entry alphabet
    uint32_t kind = 1;
    uint32_t per_block = 0; // most messages a block takes; 0 as many as fit
};

inline void le16(std::string &b, size_t at, uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
inline void le32(std::string &b, size_t at, uint32_t v) {
    le16(b, at, v & 0xFFFF);
    le16(b, at + 2, v >> 16);
}
inline uint32_t rd16(const std::string &b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1]))
                                             << 8;
}

// The name field: plain bytes, or the alphabet (letters 1-26, digits 27-36, $ 37, _ 38).
inline std::string charset_field(const Layout &l) {
    std::string f(50, '\0');
    for (size_t i = 0; i < l.charset.size(); ++i) {
        char c = l.charset[i];
        if (!l.alphabet) {
            f[i] = c;
            continue;
        }
        char low = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (low >= 'a' && low <= 'z')
            f[i] = static_cast<char>(low - 'a' + 1);
        else if (c >= '0' && c <= '9')
            f[i] = static_cast<char>(c - '0' + 27);
        else if (c == '$')
            f[i] = 37;
        else if (c == '_')
            f[i] = 38;
        else
            f[i] = c;
    }
    return f;
}

// A message file of the messages (ascending by number).
inline std::string write_file(const std::vector<Msg> &msgs, const Layout &l = {}) {
    std::vector<std::vector<Msg>> blocks;
    for (const Msg &m : msgs) {
        size_t used = 0;
        if (!blocks.empty()) {
            used = 2 + 6 * (blocks.back().size() + 2);
            for (const Msg &x : blocks.back()) used += x.text.size();
        }
        bool fits = !blocks.empty() && used + m.text.size() <= 512 &&
                    (l.per_block == 0 || blocks.back().size() < l.per_block);
        if (!fits) blocks.emplace_back();
        blocks.back().push_back(m);
    }
    const uint32_t m = static_cast<uint32_t>(blocks.size()), n = (m + 255) / 256;
    std::string f(static_cast<size_t>(n + m + 2) * 512, '\0');
    f.replace(0, 50, charset_field(l));
    le32(f, 50, l.kind);
    le32(f, 62, n);
    le32(f, 66, m);
    for (uint32_t b = 0; b < m; ++b) {
        const std::vector<Msg> &blk = blocks[b];
        const uint32_t last = blk.back().number;
        le16(f, (2 + b / 256) * 512 + 2 * (b % 256), last);
        if (b % 256 == 255 || b + 1 == m) le16(f, 512 + 2 * (b / 256), last);
        size_t at = static_cast<size_t>(n + 2 + b) * 512;
        le16(f, at, static_cast<uint32_t>(blk.size()));
        uint32_t off = static_cast<uint32_t>(2 + 6 * (blk.size() + 1));
        for (size_t k = 0; k < blk.size(); ++k) {
            le16(f, at + 2 + 6 * k, blk[k].number);
            le16(f, at + 4 + 6 * k, blk[k].attribute);
            le16(f, at + 6 + 6 * k, off);
            f.replace(at + off, blk[k].text.size(), blk[k].text);
            off += static_cast<uint32_t>(blk[k].text.size());
        }
        le16(f, at + 6 + 6 * blk.size(), off);
    }
    return f;
}

// Messages numbered from first in steps, each text naming its number.
inline std::vector<Msg> numbered(uint32_t count, uint32_t first = 1, uint32_t step = 1) {
    std::vector<Msg> v;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t no = first + i * step;
        v.push_back({no, no % 7, "text of message " + std::to_string(no)});
    }
    return v;
}

// A scratch directory, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        const char *base = std::getenv("TMPDIR");
        std::string t = std::string(base && *base ? base : "/tmp") + "/velmsgXXXXXX";
        std::vector<char> name(t.begin(), t.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) path_ = name.data();
    }
    ~TempDir() {
        if (!path_.empty()) std::system(("rm -rf " + veltest::quote(path_)).c_str());
    }
    const std::string &path() const { return path_; }
    std::string put(const std::string &name, const std::string &bytes) const {
        std::string p = path_ + "/" + name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

  private:
    std::string path_;
};

inline uint64_t reads() {
    return vel::platform::file_read_count();
}

// A language handle from a locale string.
inline LangId language(const char *locale) {
    LangId h;
    lihlntoid(locale, static_cast<uint32_t>(std::strlen(locale)), &h);
    return h;
}

// The settings the location rules read, cleared for the test and put back after it.
class SettingsTest : public ::testing::Test {
  protected:
    static constexpr const char *names[] = {"PELLAN71", "UTILITY_MSG", "VORNEX_HOME", "VORNEX_DBS",
                                            "NLS_LANG"};
    void SetUp() override {
        for (const char *n : names) {
            const char *v = std::getenv(n);
            saved_.push_back(v ? std::string(v) : std::string("\x01"));
            unsetenv(n);
        }
        velregclear();
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i] == "\x01")
                unsetenv(names[i]);
            else
                setenv(names[i], saved_[i].c_str(), 1);
        }
        velregclear();
    }

  private:
    std::vector<std::string> saved_;
};

} // namespace msgtest
