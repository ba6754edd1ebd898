// Helpers of the Unicode conversion tests: one-shot and piecewise conversions,
// the characters of a charset with their bytes, UTF-8 of a scalar.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_support.hpp"
#include "velmnt23/velmnt23.h"

namespace unicode_test {

using Bytes = std::vector<uint8_t>;

inline Bytes bytes(const char *s) {
    return Bytes(s, s + std::strlen(s));
}

inline std::string hex(const Bytes &b) {
    std::string s;
    char buf[4];
    for (uint8_t x : b) {
        std::snprintf(buf, sizeof buf, "%02X ", x);
        s += buf;
    }
    return s;
}

inline Bytes utf8_of(uint32_t s) {
    if (s < 0x80) return {static_cast<uint8_t>(s)};
    if (s < 0x800)
        return {static_cast<uint8_t>(0xC0 | s >> 6), static_cast<uint8_t>(0x80 | (s & 63))};
    if (s < 0x10000)
        return {static_cast<uint8_t>(0xE0 | s >> 12), static_cast<uint8_t>(0x80 | (s >> 6 & 63)),
                static_cast<uint8_t>(0x80 | (s & 63))};
    return {static_cast<uint8_t>(0xF0 | s >> 18), static_cast<uint8_t>(0x80 | (s >> 12 & 63)),
            static_cast<uint8_t>(0x80 | (s >> 6 & 63)), static_cast<uint8_t>(0x80 | (s & 63))};
}

// The result of a whole conversion in one final call.
struct Result {
    Bytes out;
    uint32_t status = 0, taken = 0, replaced = 0, invalid = 0;
};

enum class Dir { to_utf8, from_utf8 };

// One call with the given room; the state goes on from call to call. Checks
// that nothing is written past the room.
inline uint32_t call(Dir dir, const CharsetDesc *cs, Bytes &out, uint32_t room, const uint8_t *in,
                     uint32_t length, uint32_t flags, VelUtf8State *st, NlsStatus *ns) {
    const size_t at = out.size();
    out.resize(at + room + 8, 0xEE);
    const uint32_t n = dir == Dir::to_utf8
                           ? velcs2u8(out.data() + at, room, in, cs, length, flags, st, ns)
                           : velu82cs(out.data() + at, cs, room, in, length, flags, st, ns);
    EXPECT_LE(n, room);
    for (size_t i = at + room; i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xEE) << "wrote past the room";
    out.resize(at + n);
    return n;
}

inline Result whole(Dir dir, const CharsetDesc *cs, const Bytes &in) {
    Result r;
    VelUtf8State st = {};
    NlsStatus ns = {};
    call(dir, cs, r.out, static_cast<uint32_t>(in.size() * 4 + 8), in.data(),
         static_cast<uint32_t>(in.size()), VEL_UTF8_FINAL, &st, &ns);
    r.status = ns.status_code;
    r.taken = ns.count;
    r.replaced = st.replaced;
    r.invalid = st.invalid;
    return r;
}

inline Result to_utf8(const char *cs, const Bytes &in) {
    return whole(Dir::to_utf8, veltest::expect_charset(cs), in);
}
inline Result from_utf8(const char *cs, const Bytes &in) {
    return whole(Dir::from_utf8, veltest::expect_charset(cs), in);
}

// A character of a charset: its wide code and the bytes that stand for it in
// a text of its own (shift bytes around a double-byte character).
struct Char {
    uint32_t code;
    Bytes bytes;
};

// Every code of a charset that is one character by its lead-byte tables.
inline std::vector<Char> characters(const CharsetDesc *cs) {
    std::vector<Char> out;
    if (cs->flags & LIC_SINGLE_BYTE) {
        for (uint32_t b = 0; b < 256; ++b) out.push_back({b, {static_cast<uint8_t>(b)}});
        return out;
    }
    const bool stateful = (cs->flags & 0x02) != 0;
    for (uint32_t b = 0; b < 256; ++b) {
        if (stateful && (b == cs->shift_in || b == cs->shift_out)) continue;
        const uint32_t trail = stateful ? 0 : (cs->lead_bytes[b] & 3u);
        if (trail == 0) out.push_back({b, {static_cast<uint8_t>(b)}});
        if (trail == 1)
            for (uint32_t t = 0; t < 256; ++t)
                out.push_back({b << 8 | t, {static_cast<uint8_t>(b), static_cast<uint8_t>(t)}});
        if (trail == 3)
            for (uint32_t plane : {0xA1u, 0xA2u})
                for (uint32_t r = 0xA1; r < 0xFF; ++r)
                    for (uint32_t c = 0xA1; c < 0xFF; ++c)
                        out.push_back({b << 24 | plane << 16 | r << 8 | c,
                                       {static_cast<uint8_t>(b), static_cast<uint8_t>(plane),
                                        static_cast<uint8_t>(r), static_cast<uint8_t>(c)}});
    }
    if (stateful)
        for (uint32_t l = 0x21; l < 0xFF; ++l)
            for (uint32_t t = 0x21; t < 0xFF; ++t)
                out.push_back({l << 8 | t,
                               {cs->shift_out, static_cast<uint8_t>(l), static_cast<uint8_t>(t),
                                cs->shift_in}});
    return out;
}

} // namespace unicode_test
