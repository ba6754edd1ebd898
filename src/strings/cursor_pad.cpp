// Padding through an output cursor: to a width from the cursor's start, by a
// number of bytes, and a text copied and padded to a width.
#include "strings/cursor_ops.hpp"

namespace vel::strings {
namespace {

uint32_t used_of(const CharCursor *c) noexcept {
    return static_cast<uint32_t>(c->pos - c->start);
}

// Gives 0 once the position has reached or passed the limit. With a limit of 10 and 12 bytes used,
// a plain subtraction would wrap to a huge number.
uint32_t left_of(const CharCursor *c) noexcept {
    const uint32_t used = used_of(c);
    return used < c->limit ? c->limit - used : 0;
}

// Has no bound of its own; callers work out n from the room or width first.
void fill(CharCursor *c, uint8_t pad, uint32_t n) noexcept {
    for (uint32_t k = 0; k < n; ++k) *c->pos++ = pad;
}

} // namespace

// Copies or steps over the text, closes an open shift and fills up to the width. When source and
// dest are the same cursor, the text already lies in place and is walked instead of copied. Both
// cursors and the language of dest must be non-null, as they are read without a test. "abc" with a
// width of 10 and enough limit gives 3 bytes of text, 7 of padding and a return of 10.
int32_t pad_to(CharCursor *source, uint32_t count, CharCursor *dest, uint8_t pad, uint32_t width,
               NlsStatus *status) noexcept {
    clear_status(status);
    if (status) status->result = 0;
    const LangId *lang = dest->lang;
    const bool shift_based = dest->stateful != 0;
    const uint32_t left = left_of(dest);
    const uint32_t room = width < left ? width : left;
    uint32_t length;
    if (count == LIM_TERM_LIMIT) {
        const uint32_t bound = bounded_count(source, LIM_TERM_LIMIT);
        length = 0;
        while (length < bound && source->pos[length] != 0) ++length;
        // A final shift-in is left out of the length, since limwclose writes the closing shift
        // further down.
        if (shift_based && length > 0 && source->pos[length - 1] == lang->shift_in) --length;
    } else {
        length = bounded_count(source, count);
    }
    // One more byte is needed when the two states differ, because the copy then begins with a
    // shift byte.
    const uint32_t shift =
        (shift_based && source != dest && source->shifted != dest->shifted) ? 1 : 0;
    // A text that does not fit is refused as a whole, before either cursor has moved.
    if (room == 0 || room < length + shift) {
        set_status(status, Nls::no_room);
        return 0;
    }
    uint8_t *const begin = dest->pos;
    uint32_t consumed = 0;
    if (source == dest) {
        if (single_byte(lang)) {
            dest->pos += length;
        } else {
            dest->writing = 0;
            // A leading shift byte is taken by hand so that the state is right before the walk.
            // With a length of 7, it leaves 6 bytes for skip_bytes.
            if (shift_based && length > 0 &&
                (*dest->pos == lang->shift_out || *dest->pos == lang->shift_in)) {
                dest->shifted = *dest->pos == lang->shift_out;
                dest->pos++;
            }
            const uint32_t absorbed = static_cast<uint32_t>(dest->pos - begin);
            NlsStatus st{};
            (void)skip_bytes(dest, length - absorbed, &st);
            (void)limr2w(dest, &st);
        }
        consumed = length;
    } else if (single_byte(lang)) {
        for (uint32_t k = 0; k < length; ++k) dest->pos[k] = source->pos[k];
        dest->pos += length;
        source->pos += length;
        consumed = length;
    } else {
        NlsStatus st{};
        (void)cursor_copy_chars(dest, room, source, length, &st);
        // Taken from the copy's own count, which can fall short of length when the room runs out
        // or a zero byte ends the text.
        consumed = st.count;
    }
    // A terminator behind a fully consumed text is stepped over and counted, but not written, so
    // the padding directly follows the text.
    if (source != dest && bounded_count(source, 1) == 1 && *source->pos == 0 &&
        consumed == length) {
        source->pos++;
        ++consumed;
    }
    uint32_t written = static_cast<uint32_t>(dest->pos - begin);
    if (shift_based && dest->shifted) {
        // With fewer than 2 bytes left the shift stays open and no padding follows, so the return
        // can be less than the width.
        if (room - written < 2) {
            set_count(status, consumed);
            if (status) status->result = written;
            return static_cast<int32_t>(written);
        }
        written += limwclose(dest);
    }
    if (written < room) {
        fill(dest, pad, room - written);
        written = room;
    }
    set_count(status, consumed);
    if (status) status->result = written;
    return static_cast<int32_t>(written);
}

} // namespace vel::strings

using namespace vel::strings;

// Copies a text into the output cursor and pads it to a width in bytes.
extern "C" VELMNT23_API uint32_t liipad(CharCursor *source, uint32_t count, CharCursor *dest,
                                        uint8_t pad, uint32_t width, NlsStatus *status) noexcept {
    if (!source || !dest || !dest->lang || !source->lang) {
        clear_status(status);
        return 0;
    }
    return static_cast<uint32_t>(pad_to(source, count, dest, pad, width, status));
}

// Pads the output cursor until width bytes lie between its start and position.
extern "C" VELMNT23_API uint32_t liipdc(CharCursor *dest, uint32_t width, uint8_t pad,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (status) status->result = 0;
    if (!dest || !dest->lang) return 0;
    const uint32_t used = used_of(dest);
    // The width is measured from the cursor's start, so text already written counts towards it;
    // more text than the width is an error and nothing is cut off.
    if (used > width || (dest->limit != LIM_TERM_LIMIT && width > dest->limit)) {
        vel::set_status(status, vel::Nls::no_room);
        return 0;
    }
    uint32_t written = 0;
    if (dest->stateful && dest->shifted) {
        if (width - used < 2) return 0;
        written += limwclose(dest);
    }
    // The used bytes are measured again because the closing shift may have moved the cursor. With
    // a width of 10 and 4 bytes used, a one-byte shift-in leaves 5 pad bytes, and written becomes
    // 6.
    const uint32_t n = width - used_of(dest);
    fill(dest, pad, n);
    written += n;
    if (status) status->result = written;
    return written;
}

// Writes n pad bytes at the output cursor when they fit before its limit.
extern "C" VELMNT23_API uint32_t liipdd(CharCursor *dest, uint32_t n, uint8_t pad,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (status) status->result = 0;
    if (!dest || !dest->lang || n == 0) return 0;
    const uint32_t shift = (dest->stateful && dest->shifted) ? 1 : 0;
    // A cursor without a limit gets the largest possible room.
    const uint32_t left = dest->limit == LIM_TERM_LIMIT ? UINT32_MAX : left_of(dest);
    if (n > left || n + shift > left) {
        vel::set_status(status, vel::Nls::no_room);
        return 0;
    }
    // Pad bytes are single bytes, so an open shift is closed first. Its byte is included in the
    // return, which can therefore be greater than n.
    uint32_t written = limwclose(dest);
    fill(dest, pad, n);
    written += n;
    if (status) status->result = written;
    return written;
}
