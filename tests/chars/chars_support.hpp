// Handles and helpers shared by the character tests.
#pragma once

#include <string>
#include <vector>

#include "locale/handle.hpp"
#include "test_support.hpp"
#include "velmnt23/chars.h"

namespace chartest {

using veltest::charset_index;

// A handle for AMERICAN with the named charset.
inline LangId handle(const char *charset) {
    LangId h;
    vel::locale::init_handle(h, 1, vel::locale::use_language_default, charset_index(charset));
    return h;
}

using Bytes = std::vector<uint8_t>;

// A reader over a byte vector, one byte per call, that may end early.
struct Source {
    Bytes data;
    size_t at = 0;
    size_t stop = static_cast<size_t>(-1); // the input ends here
    static uint32_t read(void *h) {
        Source *s = static_cast<Source *>(h);
        if (s->at >= s->data.size() || s->at >= s->stop) return 0xFFFFFFFFu;
        return s->data[s->at++];
    }
};

// A writer into a byte vector that accepts at most `accept` bytes per call.
struct Sink {
    Bytes data;
    std::vector<Bytes> calls;
    uint32_t accept = 0xFFFFFFFFu;
    static uint32_t write(void *h, const uint8_t *p, uint32_t n) {
        Sink *s = static_cast<Sink *>(h);
        const uint32_t k = n < s->accept ? n : s->accept;
        s->calls.emplace_back(p, p + n);
        s->data.insert(s->data.end(), p, p + k);
        return k;
    }
};

} // namespace chartest
