// Test support for the number family: hex text of numbers, an exact
// reference arithmetic on base-100 digit strings, and guarded buffers.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "velmnt23/number.h"

namespace numtest {

// "C1 02" for the bytes of a number.
inline std::string hex(const uint8_t *p, uint32_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (uint32_t i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// A number held by the tests: its bytes.
struct N {
    std::vector<uint8_t> b;
    N() = default;
    explicit N(std::vector<uint8_t> bytes) : b(std::move(bytes)) {}
    const uint8_t *p() const { return b.data(); }
    int32_t len() const { return static_cast<int32_t>(b.size()); }
    std::string h() const { return hex(b.data(), static_cast<uint32_t>(b.size())); }
};

inline N from_hex(const std::string &s) {
    std::vector<uint8_t> b;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        b.push_back(static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return N(b);
}

// Exact reference: value = sign * (digits as base-100 integer, most
// significant first) * 100^scale.
struct Exact {
    bool neg = false;
    std::vector<int> d; // base-100 digits, most significant first, no leading zeros
    int scale = 0;      // exponent of the last digit

    bool zero() const { return d.empty(); }
    // Base-100 exponent of the first digit.
    int e() const { return scale + static_cast<int>(d.size()) - 1; }
    void trim() {
        size_t s = 0;
        while (s < d.size() && d[s] == 0) ++s;
        d.erase(d.begin(), d.begin() + static_cast<long>(s));
        while (!d.empty() && d.back() == 0) {
            d.pop_back();
            ++scale;
        }
        if (d.empty()) {
            neg = false;
            scale = 0;
        }
    }
};

// Parses a decimal literal "-123.45e6" exactly.
inline Exact exact(const std::string &text) {
    Exact x;
    size_t i = 0;
    if (text[i] == '-' || text[i] == '+') x.neg = text[i++] == '-';
    std::string digits;
    int point = -1;
    for (; i < text.size() && (isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        if (text[i] == '.') point = static_cast<int>(digits.size());
        else digits += text[i];
    }
    int exp10 = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) exp10 = std::stoi(text.substr(i + 1));
    if (point < 0) point = static_cast<int>(digits.size());
    // value = digits * 10^(exp10 - (len - point))
    int scale10 = exp10 - (static_cast<int>(digits.size()) - point);
    if (scale10 % 2 != 0) {
        digits += '0';
        --scale10;
    }
    if (digits.size() % 2) digits = "0" + digits;
    for (size_t k = 0; k < digits.size(); k += 2) x.d.push_back((digits[k] - '0') * 10 + digits[k + 1] - '0');
    x.scale = scale10 / 2;
    x.trim();
    return x;
}

inline int cmp_mag(const Exact &a, const Exact &b) {
    if (a.zero() || b.zero()) return a.zero() ? (b.zero() ? 0 : -1) : 1;
    if (a.e() != b.e()) return a.e() < b.e() ? -1 : 1;
    for (size_t i = 0; i < std::max(a.d.size(), b.d.size()); ++i) {
        int x = i < a.d.size() ? a.d[i] : 0, y = i < b.d.size() ? b.d[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Magnitudes aligned to a common scale, little-endian digit vectors.
inline void align(const Exact &a, const Exact &b, std::vector<int> &la, std::vector<int> &lb, int &scale) {
    scale = std::min(a.scale, b.scale);
    la.assign(a.d.rbegin(), a.d.rend());
    lb.assign(b.d.rbegin(), b.d.rend());
    la.insert(la.begin(), static_cast<size_t>(a.scale - scale), 0);
    lb.insert(lb.begin(), static_cast<size_t>(b.scale - scale), 0);
    size_t n = std::max(la.size(), lb.size()) + 1;
    la.resize(n, 0);
    lb.resize(n, 0);
}

inline Exact from_le(bool neg, std::vector<int> le, int scale) {
    Exact r;
    r.neg = neg;
    r.d.assign(le.rbegin(), le.rend());
    r.scale = scale;
    r.trim();
    return r;
}

inline Exact add(const Exact &a, Exact b, bool subtract) {
    if (subtract) b.neg = !b.neg;
    if (a.zero()) return b.zero() ? Exact() : b;
    if (b.zero()) return a;
    std::vector<int> la, lb;
    int scale;
    align(a, b, la, lb, scale);
    std::vector<int> r(la.size(), 0);
    if (a.neg == b.neg) {
        int c = 0;
        for (size_t i = 0; i < la.size(); ++i) {
            int v = la[i] + lb[i] + c;
            c = v / 100;
            r[i] = v % 100;
        }
        return from_le(a.neg, r, scale);
    }
    int c = cmp_mag(a, b);
    if (c == 0) return Exact();
    const std::vector<int> &big = c > 0 ? la : lb, &small = c > 0 ? lb : la;
    int borrow = 0;
    for (size_t i = 0; i < la.size(); ++i) {
        int v = big[i] - small[i] - borrow;
        borrow = v < 0;
        r[i] = borrow ? v + 100 : v;
    }
    return from_le(c > 0 ? a.neg : b.neg, r, scale);
}

inline Exact mul(const Exact &a, const Exact &b) {
    if (a.zero() || b.zero()) return Exact();
    std::vector<long> r(a.d.size() + b.d.size() + 1, 0);
    for (size_t i = 0; i < a.d.size(); ++i)
        for (size_t j = 0; j < b.d.size(); ++j)
            r[a.d.size() - 1 - i + b.d.size() - 1 - j] += static_cast<long>(a.d[i]) * b.d[j];
    std::vector<int> le(r.size());
    long c = 0;
    for (size_t k = 0; k < r.size(); ++k) {
        long v = r[k] + c;
        le[k] = static_cast<int>(v % 100);
        c = v / 100;
    }
    return from_le(a.neg != b.neg, le, a.scale + b.scale);
}

// The DecNum bytes of an exact value that fits (at most 20 digits).
inline N encode(const Exact &x) {
    if (x.zero()) return N({0x80});
    std::vector<uint8_t> b;
    int e = x.e();
    if (!x.neg) {
        b.push_back(static_cast<uint8_t>(193 + e));
        for (int v : x.d) b.push_back(static_cast<uint8_t>(v + 1));
    } else {
        b.push_back(static_cast<uint8_t>(62 - e));
        for (int v : x.d) b.push_back(static_cast<uint8_t>(101 - v));
        if (x.d.size() < 20) b.push_back(0x66);
    }
    return N(b);
}

// Rounds an exact value to 20 digits by a rule on the 21st digit alone:
// up when it is at least `threshold`.
inline Exact round21(Exact x, int threshold) {
    if (x.d.size() <= 20) return x;
    bool up = x.d[20] >= threshold;
    x.scale += static_cast<int>(x.d.size()) - 20;
    x.d.resize(20);
    if (up) {
        int i = 19;
        ++x.d[i];
        while (i > 0 && x.d[i] == 100) {
            x.d[i] = 0;
            ++x.d[--i];
        }
        if (x.d[0] == 100) {
            x.d[0] = 0;
            x.d.insert(x.d.begin(), 1);
            x.d.pop_back();
            ++x.scale;
        }
    }
    x.trim();
    return x;
}

// A random exact value with n base-100 digits and first-digit exponent e.
inline Exact random_exact(std::mt19937_64 &rng, int n, int e, bool neg) {
    Exact x;
    x.neg = neg;
    for (int i = 0; i < n; ++i) x.d.push_back(static_cast<int>(rng() % 100));
    if (x.d[0] == 0) x.d[0] = 1 + static_cast<int>(rng() % 99);
    if (x.d.back() == 0) x.d.back() = 1 + static_cast<int>(rng() % 99);
    x.scale = e - n + 1;
    return x;
}

// A buffer whose last byte lies just before an inaccessible page: reading
// past it faults.
struct Guarded {
    uint8_t *page = nullptr;
    size_t size = 0;
    explicit Guarded(const std::vector<uint8_t> &bytes) {
        long ps = sysconf(_SC_PAGESIZE);
        size = static_cast<size_t>(ps) * 2;
        void *m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        page = static_cast<uint8_t *>(m);
        mprotect(page + ps, static_cast<size_t>(ps), PROT_NONE);
        std::memcpy(page + ps - bytes.size(), bytes.data(), bytes.size());
        data = page + ps - bytes.size();
    }
    ~Guarded() { munmap(page, size); }
    uint8_t *data = nullptr;
};

} // namespace numtest
