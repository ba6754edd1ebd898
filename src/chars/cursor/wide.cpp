// Wide codes at a cursor: the character as a code and back, and its
// single-byte and full-width twins.
#include "chars/charset_data.hpp"
#include "frame/status.hpp"

using namespace vel::chars;

// The wide code of the multibyte character at the cursor.
extern "C" VELMNT23_API uint32_t limc2wx(const CharCursor *c) noexcept {
    return cursor_code(c);
}

// Writes the character of a wide code at the cursor, with the shift byte its
// mode needs in a stateful charset.
extern "C" VELMNT23_API uint32_t liwc2mx(uint32_t code, CharCursor *c) noexcept {
    uint32_t n = 0;
    if (c->stateful) {
        if (code <= 0xFFu && c->shifted) {
            *c->pos++ = c->lang->shift_in;
            c->shifted = 0;
            n = 1;
        } else if (code > 0xFFu && !c->shifted) {
            *c->pos++ = c->lang->shift_out;
            c->shifted = 1;
            n = 1;
        }
    }
    const uint32_t k = put_code(c->pos, code);
    c->pos += k;
    return n + k;
}

// The single-byte twin of the character at the cursor.
extern "C" VELMNT23_API uint32_t limtos(const CharCursor *c, NlsStatus *status) noexcept {
    const uint32_t length = exhausted(c) ? 0 : limclen(c);
    if (status) {
        vel::set_status(status, vel::Nls::ok);
        status->count = length;
    }
    if (length == 0) return 0;
    if (limcsb(c)) return *c->pos;
    const WideForms w = wide_forms(c->lang);
    if (!w.table) return 0;
    const uint32_t code = cursor_code(c);
    for (uint32_t b = w.first; b <= w.last; ++b)
        if (w.table[b] == code) return b;
    return 0;
}

// True when the character at the cursor is byte in its full-width form.
extern "C" VELMNT23_API uint32_t limctex(const CharCursor *c, uint8_t byte) noexcept {
    const WideForms w = wide_forms(c->lang);
    const uint32_t want = w.table && byte >= w.first && byte <= w.last ? w.table[byte] : byte;
    if (exhausted(c)) return 0;
    const uint32_t have = limcsb(c) ? *c->pos : cursor_code(c);
    return have == want;
}

// True when code is byte or the full-width form of byte.
extern "C" VELMNT23_API uint32_t liwctex(uint32_t code, uint8_t byte, const LangId *lang) noexcept {
    if (code == byte) return 1;
    const WideForms w = wide_forms(lang);
    const uint32_t want = w.table && byte >= w.first && byte <= w.last ? w.table[byte] : byte;
    return code == want;
}
