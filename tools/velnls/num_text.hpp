// The number texts of velnls: an ARG read as a literal or as x and hex bytes,
// and a number shown as its bytes and its value.
#pragma once

#include <cstdint>
#include <string>

#include "velmnt23/number.h"

namespace velnls {

struct Num {
    uint8_t b[LNM_PREFIXED_SIZE];
    uint32_t n = 0;
    const uint8_t *p() const { return b; }
    int32_t len() const { return static_cast<int32_t>(n); }
};

struct Usage {
    std::string message;
};

inline int hexval(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An ARG: "x" and the bytes in hex, or a literal as lnmcpn reads it.
inline Num parse_number(const std::string &arg) {
    Num x;
    if (!arg.empty() && (arg[0] == 'x' || arg[0] == 'X')) {
        const size_t digits = arg.size() - 1;
        if (digits == 0 || digits % 2 || digits / 2 > LNM_MAX_LENGTH)
            throw Usage{"bad number bytes '" + arg + "' (x and 1 to 21 bytes in hex)"};
        for (size_t i = 0; i < digits / 2; ++i) {
            int hi = hexval(arg[1 + 2 * i]), lo = hexval(arg[2 + 2 * i]);
            if (hi < 0 || lo < 0) throw Usage{"bad number bytes '" + arg + "'"};
            x.b[i] = static_cast<uint8_t>(hi * 16 + lo);
        }
        x.n = static_cast<uint32_t>(digits / 2);
        return x;
    }
    uint32_t consumed = 0;
    if (!arg.empty() && arg.size() < 4096)
        lnmcpn(arg.data(), static_cast<uint32_t>(arg.size()), x.b, &x.n, 0, 0, 0, 0, &consumed,
               nullptr);
    if (arg.empty() || consumed != arg.size()) throw Usage{"bad number '" + arg + "'"};
    return x;
}

// "C1 02<TAB>1": the bytes and the value as lnmnuc shows it in 44 positions.
inline std::string format(const Num &x) {
    static const char hex[] = "0123456789ABCDEF";
    std::string s;
    for (uint32_t i = 0; i < x.n; ++i) {
        if (i) s += ' ';
        s += hex[x.b[i] >> 4];
        s += hex[x.b[i] & 15];
    }
    char field[44];
    lnmnuc(x.p(), x.len(), field, 44, nullptr);
    size_t k = 0;
    while (k < sizeof field && field[k] == ' ') ++k;
    s += '\t';
    s.append(field + k, sizeof field - k);
    return s;
}

} // namespace velnls
