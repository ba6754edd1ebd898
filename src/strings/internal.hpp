// What the counted-string and comparison families share: the handle's maps and
// sort, the clearing of the status record and the source-count convention.
#pragma once

#include <cstdint>

#include "chars/charset_data.hpp"
#include "frame/status.hpp"
#include "velmnt23/strings.h"

namespace vel::strings {

inline void clear_status(NlsStatus *status) noexcept {
    if (!status) return;
    status->status_code = 0;
    status->count = 0;
}

inline void set_count(NlsStatus *status, uint32_t count) noexcept {
    if (status) status->count = count;
}

inline bool single_byte(const LangId *lang) noexcept {
    return (lang->flags & LIH_SINGLE_BYTE) != 0;
}
inline bool stateful(const LangId *lang) noexcept {
    return (chars::charset_desc(lang)->flags & LIC_SHIFT_BASED) != 0;
}

// The copies share one convention: when the copy stopped before the end of the
// source count, the last byte consumed was not zero and the next source byte
// is a zero byte, that zero byte counts as consumed, so that a caller can step
// over a terminated source.
inline uint32_t count_following_zero(const uint8_t *source, uint32_t consumed,
                                     uint32_t count) noexcept {
    if (consumed > 0 && consumed < count && source[consumed - 1] != 0 && source[consumed] == 0)
        return consumed + 1;
    return consumed;
}

// A cursor's bytes from pos on, bounded by count and, unless the cursor runs to
// a terminator, by the cursor's own limit.
inline uint32_t bounded_count(const CharCursor *c, uint32_t count) noexcept {
    if (c->limit == LIM_TERM_LIMIT) return count;
    const uint32_t used = static_cast<uint32_t>(c->pos - c->start);
    const uint32_t left = used < c->limit ? c->limit - used : 0;
    return count < left ? count : left;
}

} // namespace vel::strings

namespace vel::strings {

// The weight helpers' workers (a: primary weights, b: secondary weights).
uint32_t expansion_weights(uint8_t *a, uint8_t *b, uint16_t u, const SortDef *sort) noexcept;
uint32_t contraction_weights(uint8_t *a, uint8_t *b, uint16_t u, uint16_t next,
                             const SortDef *sort) noexcept;
uint32_t character_weights(uint8_t *a, uint8_t *b, uint16_t u, uint16_t next,
                           const SortDef *sort) noexcept;

// The linguistic comparison of two single-byte texts under the handle's sort
// (a sort with weights); zero_ends: a zero byte ends a text, else only its
// count does. The result is that of the comparison functions.
int32_t linguistic_compare(const uint8_t *p1, uint32_t n1, const uint8_t *p2, uint32_t n2,
                           const LangId *lang, bool caseless, bool zero_ends) noexcept;
// The same result, reached one step of the weight rules at a time from the
// start of both texts, without the shortcuts of the comparison functions.
int32_t linguistic_compare_stepwise(const uint8_t *p1, uint32_t n1, const uint8_t *p2, uint32_t n2,
                                    const LangId *lang, bool caseless, bool zero_ends) noexcept;

} // namespace vel::strings

namespace vel::strings {

// What the cursor copy did: the bytes written (a copied zero byte not counted;
// the cursor is left on it) and whether the source's zero byte was copied.
struct CopyResult {
    uint32_t written = 0;
    bool zero_copied = false;
};

// The worker of liicps; the status count receives the source bytes consumed.
CopyResult cursor_copy(CharCursor *dest, uint32_t room, const uint8_t *source, uint32_t count,
                       NlsStatus *status) noexcept;

} // namespace vel::strings
