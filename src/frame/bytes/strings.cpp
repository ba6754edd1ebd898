// Zero-terminated strings: case copies, caseless comparison, padding, justification
// and concatenation.
#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstring>

#include "frame/bytes/bytes.hpp"
#include "velmnt23/bytes.h"

namespace vel::bytes {
namespace {

inline unsigned char byte(char c) noexcept {
    return static_cast<unsigned char>(c);
}

inline bool is_letter(unsigned char c) noexcept {
    return std::isupper(c) || std::islower(c) || std::isalpha(c);
}

template <class Map> char *map_string(char *out, const char *in, Map map) noexcept {
    size_t i = 0;
    for (; in[i]; ++i) out[i] = static_cast<char>(map(byte(in[i])));
    out[i] = '\0';
    return out;
}

char *capitalize(char *out, const char *in) noexcept {
    bool in_word = false;
    size_t i = 0;
    for (; in[i]; ++i) {
        const unsigned char c = byte(in[i]);
        const bool letter = is_letter(c);
        out[i] = static_cast<char>(letter && !in_word ? fold_upper(c) : c);
        in_word = letter;
    }
    out[i] = '\0';
    return out;
}

int32_t compare_caseless(const char *a, const char *b) noexcept {
    for (size_t i = 0;; ++i) {
        const int fa = fold_lower(byte(a[i])), fb = fold_lower(byte(b[i]));
        if (fa != fb) return fa - fb;
        if (fa == 0) return 0;
    }
}

char *pad_right(char *out, const char *in, uint32_t width, char pad) noexcept {
    const size_t length = std::strlen(in);
    std::memmove(out, in, length + 1);
    if (length < width) {
        std::memset(out + length, pad, width - length);
        out[width] = '\0';
    }
    return out;
}

char *justify_right(char *out, const char *in, uint32_t width, char pad) noexcept {
    size_t taken = 0;
    while (taken < width && in[taken]) ++taken;
    std::memmove(out + (width - taken), in, taken);
    std::memset(out, pad, width - taken);
    out[width] = '\0';
    return out;
}

// Appends strings one by one, never writing at or beyond end; a text that does
// not fit is cut to leave room for its zero. A null end means no bound.
class Appender {
  public:
    Appender(char *at, const char *end) noexcept : at_(at), end_(end) {
        if (fits()) *at_ = '\0';
    }

    void add(const char *s) noexcept {
        if (!fits()) return;
        size_t length = std::strlen(s);
        if (end_) length = std::min(length, static_cast<size_t>(end_ - at_) - 1);
        std::memcpy(at_, s, length);
        at_ += length;
        *at_ = '\0';
    }

    char *position() const noexcept { return at_; }

  private:
    bool fits() const noexcept { return !end_ || at_ < end_; }

    char *at_;
    const char *end_;
};

} // namespace
} // namespace vel::bytes

// Copy a string, capitalizing the first letter of each run of letters.
extern "C" char *lstrcp(char *out, const char *in) noexcept {
    return vel::bytes::capitalize(out, in);
}

// Copy a string in lower case.
extern "C" char *lstrlo(char *out, const char *in) noexcept {
    return vel::bytes::map_string(out, in, vel::bytes::fold_lower);
}

// Copy a string in upper case.
extern "C" char *lstrup(char *out, const char *in) noexcept {
    return vel::bytes::map_string(out, in, vel::bytes::fold_upper);
}

// Compare two strings ignoring case.
extern "C" int32_t lstrlcomp(const char *a, const char *b) noexcept {
    return vel::bytes::compare_caseless(a, b);
}

// Copy a string padded on the right to a width.
extern "C" char *lstrpd(char *out, const char *in, uint32_t width, char pad) noexcept {
    return vel::bytes::pad_right(out, in, width, pad);
}

// Right-justify a string in a field of a width.
extern "C" char *lstrrj(char *out, const char *in, uint32_t width, char pad) noexcept {
    return vel::bytes::justify_right(out, in, width, pad);
}

// Concatenate strings, ended by a null pointer, into the output.
extern "C" char *lstrcpn(char *out, ...) noexcept {
    vel::bytes::Appender appender(out, nullptr);
    va_list strings;
    va_start(strings, out);
    while (const char *s = va_arg(strings, const char *)) appender.add(s);
    va_end(strings);
    return appender.position();
}

// Append strings, ended by a null pointer, at a position before an end.
extern "C" char *lstrap(char **position, const char *end, ...) noexcept {
    vel::bytes::Appender appender(*position, end);
    va_list strings;
    va_start(strings, end);
    while (const char *s = va_arg(strings, const char *)) appender.add(s);
    va_end(strings);
    return *position = appender.position();
}
