// Shared helpers of the conversion tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "velmnt23/velmnt23.h"

namespace convert_test {

using Bytes = std::vector<uint8_t>;

inline const CharsetDesc *cs(const char *name) {
    return lihchtoid(name, static_cast<uint32_t>(std::strlen(name)));
}

// A zeroed record also has an empty route cache, so the first conversion made with it has to
// search for its route.
inline NlsStatus fresh_status() {
    NlsStatus s;
    std::memset(&s, 0, sizeof s);
    return s;
}

// ligcnv of the whole text with the given room.
inline Bytes convert(const char *to, const char *from, const Bytes &in, uint32_t room,
                     NlsStatus &st) {
    // One byte beyond the room is a guard that must keep its value.
    Bytes out(room + 1, 0xEE);
    const uint32_t n = ligcnv(out.data(), cs(to), room, in.data(), cs(from),
                              static_cast<uint32_t>(in.size()), &st);
    EXPECT_EQ(out[room], 0xEE) << "wrote past the room";
    out.resize(n);
    return out;
}

inline Bytes convert(const char *to, const char *from, const Bytes &in) {
    NlsStatus st = fresh_status();
    // Four output bytes for each input byte plus slack is ample, so a nonzero status here means
    // the conversion itself failed.
    Bytes r = convert(to, from, in, static_cast<uint32_t>(in.size() * 4 + 8), st);
    EXPECT_EQ(st.status_code, 0u) << from << " to " << to;
    return r;
}

// Each byte gives two digits and a space, so the text ends with a space: a lone C1 is "C1 ".
inline std::string hex(const Bytes &b) {
    std::string s;
    char buf[4];
    for (uint8_t x : b) {
        std::snprintf(buf, sizeof buf, "%02X ", x);
        s += buf;
    }
    return s;
}

} // namespace convert_test
