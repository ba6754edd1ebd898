// Copying one character between cursors: sizing, plain copies, the
// copy with a room test, case copies, and the copies to the single-byte and
// full-width forms. The shift state stays right on both sides.
#include <cstring>

#include "chars/charset_data.hpp"
#include "frame/status.hpp"

namespace vel::chars {
namespace {

uint32_t bytes_left(const CharCursor *c) noexcept {
    const uint32_t used = static_cast<uint32_t>(c->pos - c->start);
    return used < c->limit ? c->limit - used : 0;
}

// 1 when a shift byte must precede a copy of the source's character.
uint32_t shift_due(const CharCursor *dest, const CharCursor *source) noexcept {
    return (dest->stateful && dest->shifted != source->shifted) ? 1u : 0u;
}

// Writes the shift byte of the source's mode when the destination's differs.
uint32_t adjust_shift(CharCursor *dest, const CharCursor *source) noexcept {
    if (!shift_due(dest, source)) return 0;
    *dest->pos++ = source->shifted ? dest->lang->shift_out : dest->lang->shift_in;
    dest->shifted = source->shifted;
    return 1;
}

// Steps the source over the run of shift bytes right after its character (the
// last one sets the state); the bytes stepped.
uint32_t absorb_trailing_shift(const CharCursor *dest, CharCursor *source) noexcept {
    if (!dest->stateful) return 0;
    uint32_t n = 0;
    while (bytes_left(source) > 0) {
        const uint8_t b = *source->pos;
        if (b != source->lang->shift_in && b != source->lang->shift_out) break;
        source->shifted = b == source->lang->shift_out ? 1u : 0u;
        source->pos++;
        ++n;
    }
    return n;
}

// The source character's bytes that lie within its buffer and before a zero
// byte inside it (where the text ends: the copy never takes what follows).
uint32_t source_length(const CharCursor *source) noexcept {
    const uint32_t n = limclen(source), left = bytes_left(source);
    const uint32_t m = n < left ? n : left;
    return m > 1 ? 1 + zero_offset(source->pos + 1, m - 1, m - 1) : m;
}

// Writes the source character's bytes (after a shift byte when due).
uint32_t put_source(CharCursor *dest, const CharCursor *source) noexcept {
    const uint32_t shift = adjust_shift(dest, source);
    const uint32_t n = source_length(source);
    std::memmove(dest->pos, source->pos, n);
    dest->pos += n;
    return shift + n;
}

// Writes a wide code at dest: one byte in a single-byte charset, else the
// code's bytes (with any shift byte due). Returns the bytes written.
uint32_t put_code(CharCursor *dest, uint32_t code) noexcept {
    if (!dest->single) return liwc2mx(code, dest);
    *dest->pos++ = static_cast<uint8_t>(code);
    return 1;
}

void report(NlsStatus *status, uint32_t consumed) noexcept {
    if (!status) return;
    set_status(status, Nls::ok);
    status->count = consumed;
}

void refuse(NlsStatus *status, Nls code) noexcept {
    if (!status) return;
    set_status(status, code);
    status->count = 0;
}

uint32_t copy_advance(CharCursor *dest, CharCursor *source, NlsStatus *status) noexcept {
    if (exhausted(source)) {
        report(status, 0);
        return 0;
    }
    const uint32_t written = put_source(dest, source);
    const uint32_t stepped = source_length(source);
    source->pos += stepped;
    report(status, stepped + absorb_trailing_shift(dest, source));
    return written;
}

uint32_t copy_case(CharCursor *dest, CharCursor *source, NlsStatus *status, bool up) noexcept {
    if (exhausted(source)) {
        report(status, 0);
        return 0;
    }
    const uint32_t shift = adjust_shift(dest, source);
    uint32_t code;
    if (source->single) {
        const uint8_t *map = up ? upper_map(source->lang) : lower_map(source->lang);
        code = map ? map[*source->pos] : *source->pos;
    } else {
        code = up ? lim2wux(source) : lim2wlx(source);
    }
    const uint32_t stepped = source_length(source);
    source->pos += stepped;
    const uint32_t written = put_code(dest, code);
    report(status, stepped + absorb_trailing_shift(dest, source));
    return shift + written;
}

} // namespace
} // namespace vel::chars

using namespace vel;
using namespace vel::chars;

// The bytes a copy of the source character into dest would write.
extern "C" VELMNT23_API uint32_t limcpbx(const CharCursor *dest, const CharCursor *source,
                                         NlsStatus *status) noexcept {
    set_status(status, Nls::ok);
    if (exhausted(source)) return 0;
    return limclen(source) + shift_due(dest, source);
}

// Copies the source character without advancing the source.
extern "C" VELMNT23_API uint32_t limcpnx(CharCursor *dest, const CharCursor *source,
                                         NlsStatus *status) noexcept {
    set_status(status, Nls::ok);
    if (exhausted(source)) return 0;
    return put_source(dest, source);
}

// Copies the source character and advances the source over it.
extern "C" VELMNT23_API uint32_t limcpcx(CharCursor *dest, CharCursor *source,
                                         NlsStatus *status) noexcept {
    return copy_advance(dest, source, status);
}

// Copies the source character when the destination's limit has room for it.
extern "C" VELMNT23_API uint32_t limccp(CharCursor *dest, CharCursor *source,
                                        NlsStatus *status) noexcept {
    report(status, 0);
    if (bytes_left(dest) == 0) {
        refuse(status, Nls::no_room);
        return 0;
    }
    if (exhausted(source)) return 0;
    if (dest->single) {
        *dest->pos++ = *source->pos++;
        report(status, 1);
        return 1;
    }
    const uint32_t need = limclen(source) + shift_due(dest, source);
    if (need > bytes_left(dest)) {
        refuse(status, Nls::no_room);
        return 0;
    }
    return copy_advance(dest, source, status);
}

// Copies the lower-case form of the source character.
extern "C" VELMNT23_API uint32_t limcpl(CharCursor *dest, CharCursor *source,
                                        NlsStatus *status) noexcept {
    return copy_case(dest, source, status, false);
}

// Copies the upper-case form of the source character.
extern "C" VELMNT23_API uint32_t limcpu(CharCursor *dest, CharCursor *source,
                                        NlsStatus *status) noexcept {
    return copy_case(dest, source, status, true);
}

// Copies the single-byte twin of a full-width source character, else the
// character itself, within room bytes and count source bytes.
extern "C" VELMNT23_API uint32_t limcps(CharCursor *dest, uint32_t room, CharCursor *source,
                                        uint32_t count, NlsStatus *status) noexcept {
    report(status, 0);
    if (exhausted(source)) return 0;
    NlsStatus scratch{};
    const uint32_t length = limclen(source);
    const uint32_t twin = limtos(source, &scratch);
    const bool single_out = limcsb(source) || twin != 0;
    const uint32_t out_length = single_out ? 1 : length;
    if (length > count || room == 0) return 0;
    const bool stateful = dest->stateful != 0;
    const bool need_si = stateful && single_out && dest->shifted;
    const bool need_so = stateful && !single_out && !dest->shifted;
    if (room <= dest->lang->max_width) {
        if (!single_out && out_length > room) return 0;
        if (need_si && room < 2) return 0;
        if (need_so) return 0;
    }
    uint32_t written = 0;
    if (need_so) {
        *dest->pos++ = dest->lang->shift_out;
        dest->shifted = 1;
        ++written;
    } else if (need_si) {
        *dest->pos++ = dest->lang->shift_in;
        dest->shifted = 0;
        ++written;
    }
    if (single_out) {
        *dest->pos++ = static_cast<uint8_t>(limcsb(source) ? *source->pos : twin);
        ++written;
    } else {
        const uint32_t n = source_length(source);
        std::memmove(dest->pos, source->pos, n);
        dest->pos += n;
        written += n;
    }
    const uint32_t stepped = source_length(source);
    source->pos += stepped;
    report(status, stepped + absorb_trailing_shift(dest, source));
    return written;
}

// Copies the full-width form of a single-byte source character, else the
// character itself, within room bytes and count source bytes.
extern "C" VELMNT23_API uint32_t limcpm(CharCursor *dest, uint32_t room, CharCursor *source,
                                        uint32_t count, NlsStatus *status) noexcept {
    report(status, 0);
    if (exhausted(source)) return 0;
    const uint32_t length = limclen(source);
    if (length > count) return 0;
    uint32_t code;
    if (source->single) {
        code = *source->pos;
    } else if (limcsb(source)) {
        const uint32_t wide = wide_form_of(wide_forms(source->lang), *source->pos);
        code = wide ? wide : *source->pos;
    } else {
        code = cursor_code(source);
    }
    const uint32_t n = code_length(code);
    if (room == 0 || n > room) return 0;
    const bool shift = dest->stateful && ((code > 0xFFu) != (dest->shifted != 0));
    if (shift && n + 1 > room) return 0;
    const uint32_t written = put_code(dest, code);
    const uint32_t stepped = source_length(source);
    source->pos += stepped;
    report(status, stepped + absorb_trailing_shift(dest, source));
    return written;
}
