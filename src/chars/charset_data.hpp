// What the character operations read through a language handle: the charset
// descriptor, its per-byte class table, case maps, class tree, case deltas and
// full-width table, and the descent of the class tree.
#pragma once

#include <cstdint>

#include "chars/tables/multibyte.hpp"
#include "locale/handle.hpp"
#include "velmnt23/chars.h"

namespace vel::chars {

inline const CharsetDesc *charset_desc(const LangId *lang) noexcept {
    return locale::charset_of(lang);
}

// The per-byte class table of a multibyte charset.
inline const uint16_t *class_table(const LangId *lang) noexcept {
    return locale::table_at<uint16_t>(lang->lead_byte_table_ref);
}

inline const uint8_t *upper_map(const LangId *lang) noexcept {
    return locale::upper_map_of(lang);
}
inline const uint8_t *lower_map(const LangId *lang) noexcept {
    return locale::lower_map_of(lang);
}

inline const MbNode *class_tree(const LangId *lang) noexcept {
    return static_cast<const MbNode *>(charset_desc(lang)->property_tree);
}

inline const uint32_t *upper_deltas(const LangId *lang) noexcept {
    return charset_desc(lang)->multibyte_upper_offsets;
}

inline const uint32_t *lower_deltas(const LangId *lang) noexcept {
    return charset_desc(lang)->multibyte_lower_offsets;
}

// The full-width table and the bytes it covers; table null when the charset has none.
struct WideForms {
    const uint32_t *table = nullptr;
    uint8_t first = 0, last = 0;
};

inline WideForms wide_forms(const LangId *lang) noexcept {
    const CharsetDesc *d = charset_desc(lang);
    WideForms w;
    if (lang->flags & LIH_SINGLE_BYTE) return w;
    w.first = d->first_wide_code;
    w.last = d->last_wide_code;
    w.table = w.last ? d->wide_forms : nullptr;
    return w;
}

// The full-width code of a byte, or 0 when there is none.
inline uint32_t wide_form_of(const WideForms &w, uint8_t byte) noexcept {
    if (!w.table || byte < w.first || byte > w.last) return 0;
    return w.table[byte];
}

inline uint32_t slot(const MbNode *node, uint32_t byte) noexcept {
    return (node->mask | 3u) & byte;
}

// The byte i of the character at the cursor, as the descent and the wide code
// read it: bytes past the character's length, past the buffer's limit or after
// a zero byte read as 0, so that malformed or truncated text is never read
// beyond its buffer.
struct CharBytes {
    uint8_t b[4] = {0, 0, 0, 0};
    uint32_t length = 0;
};

// True when the cursor has reached its limit: there is no character to read.
inline bool exhausted(const CharCursor *c) noexcept {
    return static_cast<uint32_t>(c->pos - c->start) >= c->limit;
}

// The offset of the first zero byte among the first len bytes at s (at most
// avail of them), or len when there is none. A terminated text ends at a zero
// byte wherever it falls, the middle of a character included.
inline uint32_t zero_offset(const uint8_t *s, uint32_t len, uint32_t avail) noexcept {
    const uint32_t n = len < avail ? len : avail;
    for (uint32_t k = 0; k < n; ++k)
        if (s[k] == 0) return k;
    return len;
}

// True when a zero byte lies among the bytes of the character at the cursor
// after its first (within the cursor's limit): the text ends at that zero
// byte, and the bytes before it are no character.
inline bool cut_by_zero(const CharCursor *c) noexcept {
    if (c->single || exhausted(c)) return false;
    const uint32_t len = limclen(c);
    if (len < 2) return false;
    const uint32_t left = c->limit - static_cast<uint32_t>(c->pos - c->start);
    return zero_offset(c->pos + 1, len - 1, left - 1) < len - 1;
}

// True when the terminated text at the cursor ends there, within the
// cursor's limit: a zero byte at pos, or a character that a zero byte cuts.
inline bool at_text_end(const CharCursor *c) noexcept {
    return !exhausted(c) && (*c->pos == 0 || cut_by_zero(c));
}

// The character's bytes; an exhausted cursor gives length 0.
inline CharBytes char_bytes(const CharCursor *c) noexcept {
    CharBytes out;
    if (exhausted(c)) return out;
    out.length = limclen(c);
    const uint32_t used = static_cast<uint32_t>(c->pos - c->start);
    const uint32_t avail = c->limit - used;
    const uint32_t n = out.length < 4 ? out.length : 4;
    for (uint32_t i = 0; i < n && i < avail; ++i) {
        out.b[i] = c->pos[i];
        if (out.b[i] == 0) break;
    }
    return out;
}

// The class word the tree gives the character at the cursor: each inner node
// consumes one byte, the leaf is indexed by the byte reached.
inline uint32_t descend(const MbNode *node, const CharBytes &cb) noexcept {
    if (!node) return 0;
    uint32_t i = 0;
    while (node->inner) {
        const uint32_t byte = i < 4 ? cb.b[i] : 0;
        node = node->children[slot(node, byte)];
        ++i;
    }
    const uint32_t byte = i < 4 ? cb.b[i] : 0;
    return node->classes ? node->classes[slot(node, byte)] : 0;
}

// The class word the tree gives a wide code: its nonzero bytes from the most
// significant move down while the node is inner; the leaf is indexed by the
// lowest byte. A code that ends at an inner node has class 0.
inline uint32_t descend_code(const MbNode *node, uint32_t code) noexcept {
    if (!node) return 0;
    for (int shift = 24; shift >= 0 && node->inner; shift -= 8) {
        const uint32_t byte = (code >> shift) & 0xFFu;
        if (byte == 0) continue;
        node = node->children[slot(node, byte)];
    }
    if (node->inner || !node->classes) return 0;
    return node->classes[slot(node, code & 0xFFu)];
}

// Number of bytes of a wide code: 1 up to 0xFF, 2, 3, else 4.
inline uint32_t code_length(uint32_t code) noexcept {
    return code > 0xFFFFFFu ? 4 : code > 0xFFFFu ? 3 : code > 0xFFu ? 2 : 1;
}

// Writes the code's bytes most significant first; returns how many.
inline uint32_t put_code(uint8_t *out, uint32_t code) noexcept {
    const uint32_t n = code_length(code);
    for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(code >> (8 * (n - 1 - i)));
    return n;
}

// Wide code of the character at the cursor (the byte itself for one byte).
inline uint32_t cursor_code(const CharCursor *c) noexcept {
    const CharBytes cb = char_bytes(c);
    uint32_t code = 0;
    const uint32_t n = cb.length < 4 ? cb.length : 4;
    for (uint32_t i = 0; i < n; ++i) code = code * 256u + cb.b[i];
    return code;
}

} // namespace vel::chars
