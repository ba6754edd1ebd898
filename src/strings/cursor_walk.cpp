// Measuring, skipping, validating and searching through a cursor.
#include "strings/cursor_ops.hpp"

namespace vel::strings {
namespace {

uint32_t offset_of(const CharCursor &c, const uint8_t *from) noexcept {
    return static_cast<uint32_t>(c.pos - from);
}

// True when the cursor's own limit leaves no byte to read (a cursor over a
// terminated text has no such bound).
bool at_limit(const CharCursor &c) noexcept {
    return c.limit != LIM_TERM_LIMIT && offset_of(c, c.start) >= c.limit;
}

// The bytes of the character at the cursor within its limit.
uint32_t char_length(const CharCursor &c) noexcept {
    return limclen(&c);
}

// Puts a cursor back where a failed search started, running to a terminator.
void restore(CharCursor *c, const CharCursor &saved) noexcept {
    *c = saved;
    c->limit = LIM_TERM_LIMIT;
}

// Compares just the characters the two cursors stand on; neither cursor is moved.
bool first_equal(const CharCursor &text, const CharCursor &pattern) noexcept {
    if (text.single) return *text.pos == *pattern.pos;
    return limbeqx(&text, &pattern) != 0;
}

} // namespace

// Stops before a zero byte, before a character that would cross the byte count and before one that
// would cross the cursor's limit. The cursor and its language are not tested here, which liiskip
// does for outside callers.
uint32_t skip_bytes(CharCursor *c, uint32_t bytes, NlsStatus *status) noexcept {
    clear_status(status);
    const uint8_t *from = c->pos;
    while (offset_of(*c, from) < bytes && *c->pos != 0) {
        const uint32_t len = char_length(*c);
        if (len > bytes - offset_of(*c, from)) break;
        if (c->limit != LIM_TERM_LIMIT && offset_of(*c, c->start) + len > c->limit) break;
        // The step is tried on a copy and kept if it ends within bytes. limadv decides how far it
        // goes, so the length test above is not enough by itself.
        CharCursor next = *c;
        limadv(&next);
        if (offset_of(next, from) > bytes) break;
        *c = next;
    }
    const uint32_t n = offset_of(*c, from);
    set_count(status, n);
    return n;
}

// Returns the offset of the match and leaves the cursor on it, with the status count set to the
// bytes up to the end of the matched character. Without a match the cursor goes back to its start
// and the return is -1.
int32_t search_character(CharCursor *c, uint32_t bytes, const CharCursor *pattern,
                         NlsStatus *status) noexcept {
    clear_status(status);
    const CharCursor saved = *c;
    bytes = bounded_count(c, bytes);
    const uint8_t *from = c->pos;
    uint32_t walked = 0;
    bool at_zero = false;
    while (walked < bytes) {
        if (*c->pos == 0) {
            at_zero = true;
            break;
        }
        const uint32_t len = char_length(*c);
        if (len > bytes - walked) break;
        if (limcmp(c, pattern) == 0) {
            set_count(status, walked + len);
            return static_cast<int32_t>(walked);
        }
        limadv(c);
        walked = offset_of(*c, from);
    }
    // A pattern standing on a zero byte matches the terminator, which the loop never compares
    // because it stops there first.
    if (at_zero && walked < bytes && *pattern->pos == 0) {
        set_count(status, walked + 1);
        return static_cast<int32_t>(walked);
    }
    // Without a match the count tells how much was searched, the terminator included: 4 for "abc"
    // when bytes reaches past it. A last step that went beyond bytes is cut back to bytes.
    uint32_t count = walked + (at_zero ? 1 : 0);
    if (walked > bytes) count = bytes;
    restore(c, saved);
    set_count(status, count);
    return -1;
}

} // namespace vel::strings

using namespace vel::strings;

// Bytes taken by the next characters at the cursor; the cursor does not move.
extern "C" VELMNT23_API uint32_t liibyte(const CharCursor *cursor, uint32_t characters,
                                         NlsStatus *status) noexcept {
    clear_status(status);
    if (!cursor || !cursor->lang) return 0;
    CharCursor c = *cursor;
    for (uint32_t n = 0; n < characters && *c.pos != 0 && !at_limit(c); ++n) limadv(&c);
    uint32_t r = offset_of(c, cursor->pos);
    // The last step may end behind the cursor's limit, so the length is bounded again.
    if (cursor->limit != LIM_TERM_LIMIT) r = bounded_count(cursor, r);
    set_count(status, r);
    return r;
}

// Steps the cursor over whole characters within a number of bytes.
extern "C" VELMNT23_API uint32_t liiskip(CharCursor *cursor, uint32_t bytes,
                                         NlsStatus *status) noexcept {
    if (!cursor || !cursor->lang) {
        clear_status(status);
        return 0;
    }
    return skip_bytes(cursor, bytes, status);
}

// Steps the cursor over exactly a number of characters, or not at all.
extern "C" VELMNT23_API uint32_t liiskcx(CharCursor *cursor, uint32_t characters,
                                         NlsStatus *status) noexcept {
    clear_status(status);
    if (!cursor || !cursor->lang || characters == 0) return 0;
    // The steps are taken on a copy, which replaces the cursor after the last one. Running short
    // on the way sets too_few and leaves the caller's cursor where it was.
    CharCursor c = *cursor;
    for (uint32_t n = 0; n < characters; ++n) {
        const uint32_t used = offset_of(c, c.start);
        // The limit alone ends the text here: a zero byte is stepped over as a character like the
        // others.
        const uint32_t left = used < c.limit ? c.limit - used : 0;
        if (left == 0 || char_length(c) > left) {
            vel::set_status(status, vel::Nls::too_few);
            return 0;
        }
        (void)limfwdx(&c);
    }
    const uint32_t r = offset_of(c, cursor->pos);
    *cursor = c;
    set_count(status, r);
    return r;
}

// The length of the valid text at the cursor within a number of bytes.
extern "C" VELMNT23_API uint32_t liivalid(const CharCursor *cursor, uint32_t bytes,
                                          NlsStatus *status) noexcept {
    clear_status(status);
    if (!cursor || !cursor->lang || bytes == 0) return 0;
    // linvalid gets the bytes and the language but no shift state, so a text that begins inside a
    // shifted run cannot be described to it and is given length 0.
    if (cursor->stateful && cursor->shifted) return 0;
    bytes = bounded_count(cursor, bytes);
    return linvalid(reinterpret_cast<const char *>(cursor->pos), bytes, cursor->lang, status);
}

// Finds the first character at the cursor equal to the pattern's character.
extern "C" VELMNT23_API int32_t liisch(CharCursor *cursor, uint32_t bytes,
                                       const CharCursor *pattern, NlsStatus *status) noexcept {
    if (!cursor || !cursor->lang || !pattern || !pattern->lang) {
        clear_status(status);
        return -1;
    }
    return search_character(cursor, bytes, pattern, status);
}

// Finds the first occurrence of the pattern's text at the cursor.
extern "C" VELMNT23_API int32_t liifnd(CharCursor *cursor, uint32_t bytes,
                                       const CharCursor *pattern, uint32_t count,
                                       NlsStatus *status) noexcept {
    clear_status(status);
    if (!cursor || !cursor->lang || !pattern || !pattern->lang || bytes == 0 || count == 0)
        return -1;
    count = bounded_count(pattern, count);
    // The pattern must hold at least one whole character within its count, or there is nothing to
    // compare.
    if (count == 0 || limclen(pattern) > count) return -1;
    const CharCursor saved = *cursor;
    bytes = bounded_count(cursor, bytes);
    const uint8_t *from = cursor->pos;
    // An empty pattern matches no character; it can match the terminator, which is handled after
    // the loop.
    const bool empty = *pattern->pos == 0;
    uint32_t walked = 0;
    bool at_zero = false;
    while (walked < bytes) {
        if (*cursor->pos == 0) {
            at_zero = true;
            break;
        }
        const uint32_t len = char_length(*cursor);
        if (len > bytes - walked) break;
        if (!empty && first_equal(*cursor, *pattern)) {
            // The comparison runs on copies, so a failed candidate leaves both cursors where they
            // were and the search goes on one character later. That way "aab" is found in "aaab"
            // at offset 1, although the attempt at 0 had already matched two characters.
            CharCursor t = *cursor, p = *pattern;
            const uint8_t *pfrom = pattern->pos;
            bool found = false;
            for (;;) {
                // The first characters are known to be equal, so both copies step before comparing
                // again.
                limadv(&t);
                limadv(&p);
                const uint32_t pused = offset_of(p, pfrom);
                // The pattern is used up at its count, at a zero byte or at a last character that
                // its count cuts short; everything before that has matched.
                if (pused >= count || *p.pos == 0 || limclen(&p) > count - pused) {
                    found = true;
                    break;
                }
                const uint32_t tused = offset_of(t, from);
                // The text ran out while the pattern still has characters, so this candidate
                // fails.
                if (tused >= bytes || *t.pos == 0 || limclen(&t) > bytes - tused) break;
                if (!first_equal(t, p)) break;
            }
            if (found) {
                uint32_t end = offset_of(t, from);
                if (end > bytes) end = bytes;
                // A terminator directly behind the match is counted with it. Finding "abc" in
                // "xabc" with bytes at 10 and no nearer limit returns 1 and sets the count to 5.
                if (end < bytes && *t.pos == 0) ++end;
                set_count(status, end);
                return static_cast<int32_t>(walked);
            }
        }
        limadv(cursor);
        walked = offset_of(*cursor, from);
    }
    if (empty && at_zero && walked < bytes) {
        set_count(status, walked + 1);
        return static_cast<int32_t>(walked);
    }
    // The count without a match follows search_character: the bytes walked plus the terminator,
    // held within bytes.
    uint32_t n = walked + (at_zero ? 1 : 0);
    if (walked > bytes) n = bytes;
    restore(cursor, saved);
    set_count(status, n);
    return -1;
}
