// The character cursor: opening, stepping with shift absorption (a run of
// shift bytes at a time, the last one setting the state; a zero byte inside a
// character ends the step on it),
// re-aiming, turning to output, and the writes that keep the shift state right.
#include "chars/charset_data.hpp"
#include "frame/status.hpp"

namespace vel::chars {
namespace {

bool is_shift(const CharCursor *c, uint8_t byte) noexcept {
    return byte == c->lang->shift_out || byte == c->lang->shift_in;
}

// The bytes left before the cursor's limit.
uint32_t bytes_left(const CharCursor *c) noexcept {
    const uint32_t used = static_cast<uint32_t>(c->pos - c->start);
    return used < c->limit ? c->limit - used : 0;
}

// The offset of a zero byte among the first len bytes at the cursor (within
// its limit) after the first one; len when there is none. A zero byte inside
// a character ends the text there, so a step never passes it.
uint32_t before_zero(const CharCursor *c, uint32_t len) noexcept {
    const uint32_t left = bytes_left(c);
    for (uint32_t k = 1; k < len && k < left; ++k)
        if (c->pos[k] == 0) return k;
    return len;
}

// One step of a stateful cursor: the character (1 byte, or the maximum width in
// a double-byte section) and the run of shift bytes right after it, if any; the
// last shift byte of the run sets the state.
uint32_t step_stateful(CharCursor *c) noexcept {
    const uint32_t width = (c->shifted && !c->single) ? c->lang->max_width : 1u;
    const uint32_t left = bytes_left(c);
    const uint32_t body = before_zero(c, width);
    if (body < width) {
        c->pos += body;
        return body;
    }
    uint32_t k = width;
    while (k < left && is_shift(c, c->pos[k])) {
        c->shifted = c->pos[k] == c->lang->shift_out ? 1u : 0u;
        ++k;
    }
    c->pos += k;
    return k;
}

} // namespace

static uint32_t open_cursor(const void *buffer, uint32_t length, CharCursor *c, const LangId *lang,
                            uint32_t for_output) noexcept {
    uint8_t *b = static_cast<uint8_t *>(const_cast<void *>(buffer));
    c->single = (lang->flags & LIH_SINGLE_BYTE) ? 1u : 0u;
    c->stateful = (charset_desc(lang)->flags & LIC_SHIFT_BASED) ? 1u : 0u;
    c->pos = c->start = b;
    c->lang = lang;
    c->shifted = 0;
    c->limit = length;
    c->writing = for_output;
    if (!c->stateful || for_output) return 0;
    uint32_t k = 0;
    while (k < length && is_shift(c, b[k])) {
        c->shifted = b[k] == lang->shift_out ? 1u : 0u;
        ++k;
    }
    c->pos += k;
    return k;
}

} // namespace vel::chars

using namespace vel::chars;

// Opens a cursor over a buffer; returns the leading shift bytes absorbed (a run of them).
extern "C" VELMNT23_API uint32_t limopen(const void *buffer, uint32_t length, CharCursor *cursor,
                                         const LangId *lang, uint32_t for_output) noexcept {
    return open_cursor(buffer, length, cursor, lang, for_output);
}

// Opens a cursor over a source text.
extern "C" VELMNT23_API uint32_t limcpen(const void *buffer, uint32_t length, CharCursor *cursor,
                                         const LangId *lang) noexcept {
    return open_cursor(buffer, length, cursor, lang, 0);
}

// Steps to the next character; returns the bytes stepped, shift bytes included.
extern "C" VELMNT23_API uint32_t limfwdx(CharCursor *c) noexcept {
    if (c->stateful) return step_stateful(c);
    if (c->single) {
        c->pos++;
        return 1;
    }
    const uint32_t n = before_zero(c, (class_table(c->lang)[*c->pos] & 3u) + 1u);
    c->pos += n;
    return n;
}

// Re-aims an open cursor at a new buffer.
extern "C" VELMNT23_API void limral(CharCursor *c, const void *start, uint32_t limit,
                                    uint32_t offset) noexcept {
    c->start = static_cast<uint8_t *>(const_cast<void *>(start));
    c->limit = limit;
    c->pos = c->start + offset;
}

// Prepares a cursor at the end of its text for appending there.
extern "C" VELMNT23_API int32_t limr2w(CharCursor *c, NlsStatus *status) noexcept {
    if (status) {
        vel::set_status(status, vel::Nls::ok);
        status->count = 0;
    }
    c->writing = 1;
    if (c->single || !c->stateful || c->pos == c->start) return 0;
    const uint8_t before = c->pos[-1];
    if (before == c->lang->shift_out) {
        c->pos--;
        c->shifted = 0;
        return -1;
    }
    if (before == c->lang->shift_in) {
        c->pos--;
        c->shifted = 1;
        return -1;
    }
    return 0;
}

// Ends output in a stateful charset with a shift-in when one is due.
extern "C" VELMNT23_API uint32_t limwclose(CharCursor *c) noexcept {
    if (!c->stateful || !c->shifted) return 0;
    *c->pos++ = c->lang->shift_in;
    c->shifted = 0;
    return 1;
}

// Terminates output: a shift-in when due, then a zero byte.
extern "C" VELMNT23_API uint32_t limwterm(CharCursor *c) noexcept {
    const uint32_t n = limwclose(c);
    *c->pos++ = 0;
    return n + 1;
}

// Writes one single-byte character.
extern "C" VELMNT23_API uint32_t limpuc(CharCursor *c, uint8_t byte) noexcept {
    const uint32_t n = limwclose(c);
    *c->pos++ = byte;
    return n + 1;
}
