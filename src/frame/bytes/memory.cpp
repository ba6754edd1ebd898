// Counted byte areas: case copies, comparisons, search, replacement and tabs.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "frame/bytes/bytes.hpp"
#include "velmnt23/bytes.h"

namespace vel::bytes {
namespace {

constexpr uint8_t blank = ' ';
constexpr uint8_t tab = '\t';
constexpr uint32_t tab_width = 8;

int32_t position(uint32_t index) noexcept {
    return static_cast<int32_t>(index + 1);
}

// Blank-padded comparison: the shorter area counts as followed by blanks.
int32_t compare_padded(const uint8_t *a, uint32_t length_a, const uint8_t *b,
                       uint32_t length_b) noexcept {
    const uint32_t common = std::min(length_a, length_b);
    for (uint32_t i = 0; i < common; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -position(i) : position(i);
    if (length_a == length_b) return 0;
    const bool a_longer = length_a > length_b;
    const uint8_t *longer = a_longer ? a : b;
    const uint32_t length = a_longer ? length_a : length_b;
    for (uint32_t i = common; i < length; ++i) {
        if (longer[i] == blank) continue;
        const bool longer_greater = longer[i] > blank;
        return longer_greater == a_longer ? position(i) : -position(i);
    }
    return 0;
}

// The offset of the first occurrence of pattern at or after from, or length.
uint32_t find(const uint8_t *area, uint32_t from, uint32_t length, const uint8_t *pattern,
              uint32_t pattern_length) noexcept {
    if (pattern_length == 0) return from;
    if (pattern_length > length || from > length - pattern_length) return length;
    const uint32_t last = length - pattern_length; // the last offset a match can start at
    for (uint32_t i = from; i <= last;) {
        const void *hit = std::memchr(area + i, pattern[0], last - i + 1);
        if (!hit) break;
        i = static_cast<uint32_t>(static_cast<const uint8_t *>(hit) - area);
        if (std::memcmp(area + i + 1, pattern + 1, pattern_length - 1) == 0) return i;
        ++i;
    }
    return length;
}

// The next offset at or after from holding the pattern's first byte from which
// the whole pattern still fits in the input, or the input's length.
uint32_t next_candidate(const uint8_t *in, uint32_t from, uint32_t length, const uint8_t *pattern,
                        uint32_t pattern_length) noexcept {
    if (pattern_length > length || from > length - pattern_length) return length;
    const uint32_t span = length - pattern_length - from + 1;
    const void *hit = std::memchr(in + from, pattern[0], span);
    return hit ? static_cast<uint32_t>(static_cast<const uint8_t *>(hit) - in) : length;
}

struct CopyResult {
    uint32_t written;
    uint32_t consumed;
};

CopyResult copy_replacing(uint8_t *out, uint32_t capacity, const uint8_t *in, uint32_t in_length,
                          const uint8_t *pattern, uint32_t pattern_length,
                          const uint8_t *replacement, uint32_t replacement_length) noexcept {
    if (pattern_length == 0) {
        const uint32_t n = std::min(in_length, capacity);
        if (n) std::memcpy(out, in, n);
        return {n, n};
    }
    uint32_t i = 0, o = 0;
    for (;;) {
        const uint32_t candidate = next_candidate(in, i, in_length, pattern, pattern_length);
        const uint32_t before = std::min(candidate - i, capacity - o);
        if (before) std::memcpy(out + o, in + i, before);
        i += before;
        o += before;
        if (i == in_length || o == capacity) break;
        if (std::memcmp(in + i, pattern, pattern_length) == 0) {
            if (replacement_length > capacity - o) break;
            if (replacement_length) std::memcpy(out + o, replacement, replacement_length);
            o += replacement_length;
            i += pattern_length;
        } else {
            out[o++] = in[i++];
        }
    }
    return {o, i};
}

struct ReplaceResult {
    uint32_t length;
    uint8_t *stop;
};

ReplaceResult replace_in_place(uint8_t *area, uint32_t length, uint32_t capacity,
                               const uint8_t *pattern, uint32_t pattern_length,
                               const uint8_t *replacement, uint32_t replacement_length) noexcept {
    if (pattern_length == 0) return {length, nullptr};
    uint32_t from = 0;
    for (;;) {
        const uint32_t at = find(area, from, length, pattern, pattern_length);
        if (at == length) return {length, nullptr};
        const uint64_t grown = uint64_t{length} - pattern_length + replacement_length;
        if (grown > capacity) return {length, area + at};
        const uint32_t tail = length - at - pattern_length;
        if (tail) std::memmove(area + at + replacement_length, area + at + pattern_length, tail);
        if (replacement_length) std::memcpy(area + at, replacement, replacement_length);
        length = static_cast<uint32_t>(grown);
        from = at + replacement_length;
    }
}

// The length of the expansion of in, or a value above the work area's size as
// soon as it is certain to exceed it.
uint64_t expanded_length(const uint8_t *in, uint32_t n) noexcept {
    uint64_t column = 0;
    for (uint32_t i = 0; i < n && column <= LMEMRTB_WORK_SIZE; ++i)
        column += in[i] == tab ? tab_width - column % tab_width : 1;
    return column;
}

uint32_t expand_tabs(uint8_t *out, const uint8_t *in, uint32_t n) noexcept {
    if (expanded_length(in, n) > LMEMRTB_WORK_SIZE) return 0;
    // Built apart so that an output overlapping the input reads it unchanged.
    uint8_t work[LMEMRTB_WORK_SIZE];
    uint32_t column = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (in[i] == tab) {
            const uint32_t blanks = tab_width - column % tab_width;
            std::memset(work + column, blank, blanks);
            column += blanks;
        } else {
            work[column++] = in[i];
        }
    }
    if (column) std::memmove(out, work, column);
    return column;
}

// Writes never pass reads (a run of blanks is written as at most as many
// bytes), so out may be in.
uint32_t compress_blanks(uint8_t *out, const uint8_t *in, uint32_t n) noexcept {
    while (n > 0 && in[n - 1] == blank) --n;
    uint32_t o = 0, column = 0, run = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t c = in[i];
        if (c == blank) {
            ++run;
            if (++column == tab_width) {
                out[o++] = run >= 2 ? tab : blank;
                run = 0;
                column = 0;
            }
            continue;
        }
        for (; run > 0; --run) out[o++] = blank;
        out[o++] = c;
        if (c == '\n' || c == tab || c == '\r' || ++column == tab_width) column = 0;
    }
    return o;
}

} // namespace
} // namespace vel::bytes

// Copy bytes, making upper-case letters lower case.
extern "C" uint8_t *lmemlo(uint8_t *out, const uint8_t *in, uint32_t n) noexcept {
    vel::bytes::map_bytes(out, in, n,
                          [](uint8_t c) { return static_cast<uint8_t>(std::tolower(c)); });
    return out;
}

// Copy bytes, making lower-case letters upper case.
extern "C" uint8_t *lmemup(uint8_t *out, const uint8_t *in, uint32_t n) noexcept {
    vel::bytes::map_bytes(out, in, n,
                          [](uint8_t c) { return static_cast<uint8_t>(std::toupper(c)); });
    return out;
}

// Compare bytes ignoring case.
extern "C" int32_t lmemlcomp(const uint8_t *a, const uint8_t *b, uint32_t n) noexcept {
    for (uint32_t i = 0; i < n; ++i) {
        const int fa = vel::bytes::fold_lower(a[i]), fb = vel::bytes::fold_lower(b[i]);
        if (fa != fb) return fa - fb;
    }
    return 0;
}

// Compare two areas as if the shorter were padded with blanks.
extern "C" int32_t lmemcpp(const uint8_t *a, uint32_t length_a, const uint8_t *b,
                           uint32_t length_b) noexcept {
    return vel::bytes::compare_padded(a, length_a, b, length_b);
}

// Find the first occurrence of a pattern in an area.
extern "C" uint32_t lmemsub(const uint8_t *area, uint32_t length, const uint8_t *pattern,
                            uint32_t pattern_length) noexcept {
    if (pattern_length == 0) return 0;
    return vel::bytes::find(area, 0, length, pattern, pattern_length);
}

// Copy an area, replacing each occurrence of a pattern, within a capacity.
extern "C" uint32_t lmemcpr(uint8_t *out, uint32_t capacity, const uint8_t *in, uint32_t in_length,
                            const uint8_t *pattern, uint32_t pattern_length,
                            const uint8_t *replacement, uint32_t replacement_length,
                            uint32_t *rest) noexcept {
    const auto r = vel::bytes::copy_replacing(out, capacity, in, in_length, pattern, pattern_length,
                                              replacement, replacement_length);
    if (rest) *rest = in_length - r.consumed;
    return r.written;
}

// Replace the occurrences of a pattern in place.
extern "C" uint32_t lmemrep(uint8_t *area, uint32_t length, uint32_t capacity,
                            const uint8_t *pattern, uint32_t pattern_length,
                            const uint8_t *replacement, uint32_t replacement_length,
                            uint8_t **stop) noexcept {
    const auto r = vel::bytes::replace_in_place(area, length, capacity, pattern, pattern_length,
                                                replacement, replacement_length);
    if (stop) *stop = r.stop;
    return r.length;
}

// Copy an area, expanding tabs to blanks.
extern "C" uint32_t lmemrtb(uint8_t *out, const uint8_t *in, uint32_t n) noexcept {
    return vel::bytes::expand_tabs(out, in, n);
}

// Copy an area without trailing blanks, compressing blanks into tabs.
extern "C" uint32_t lmemcps(uint8_t *out, const uint8_t *in, uint32_t n) noexcept {
    return vel::bytes::compress_blanks(out, in, n);
}
