// Handles by name for the string tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "locale/handle.hpp"
#include "velmnt23/strings.h"

namespace strings_test {

// A negative result means the name was not found. The test is then marked as failed, but index 0
// is returned so that the cast never turns -1 into 65535 and the caller can go on.
inline uint16_t charset_index(const char *name) {
    const int i = vel::locale::find_by_name(lictbn, vel::locale::charset_count, 0, name,
                                            static_cast<uint32_t>(std::strlen(name)));
    EXPECT_GE(i, 0) << name;
    return static_cast<uint16_t>(i < 0 ? 0 : i);
}

// Same rule as charset_index, over the sort table.
inline uint16_t sort_index(const char *name) {
    const int i = vel::locale::find_by_name(listab, vel::locale::sort_count, 0, name,
                                            static_cast<uint32_t>(std::strlen(name)));
    EXPECT_GE(i, 0) << name;
    return static_cast<uint16_t>(i < 0 ? 0 : i);
}

// AMERICAN in the named charset under the named sort.
inline LangId handle(const char *charset, const char *sort = "BINARY") {
    LangId h;
    vel::locale::init_handle(h, vel::locale::default_language, vel::locale::use_language_default,
                             charset_index(charset), sort_index(sort));
    return h;
}

// Reduces a result to -1, 0 or 1, so that two functions can be compared by direction and a result
// can be negated for the swapped pair.
inline int sign(int32_t v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// Returns the raw value, whose size callers should not rely on; they wrap it in sign. The status
// is dropped.
inline int32_t compare(const LangId &h, const std::string &a, const std::string &b,
                       bool caseless = false) {
    NlsStatus st{};
    const auto n1 = static_cast<uint32_t>(a.size()), n2 = static_cast<uint32_t>(b.size());
    return caseless ? lincml(a.data(), n1, b.data(), n2, &h, &st)
                    : lincmp(a.data(), n1, b.data(), n2, &h, &st);
}

// Shift-based charsets write shift-out 0x0E and shift-in 0x0F.
constexpr char SO = 0x0E, SI = 0x0F;

} // namespace strings_test
