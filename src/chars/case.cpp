// Case mapping: single bytes through the charset's case maps,
// multibyte characters by the delta their class word selects.
#include "chars/charset_data.hpp"

namespace vel::chars {
namespace {

uint32_t map_byte(const uint8_t *map, uint32_t byte) noexcept {
    return map ? map[byte & 0xFFu] : byte;
}

uint32_t add_delta(uint32_t code, uint32_t word, const uint32_t *deltas) noexcept {
    return deltas ? code + deltas[word & LIM_MB_CASE_INDEX] : code;
}

uint32_t cursor_case(const CharCursor *c, bool up) noexcept {
    const LangId *lang = c->lang;
    if (exhausted(c)) return 0;
    if (limcsb(c)) return map_byte(up ? upper_map(lang) : lower_map(lang), *c->pos);
    const uint32_t word = descend(class_tree(lang), char_bytes(c));
    return add_delta(cursor_code(c), word, up ? upper_deltas(lang) : lower_deltas(lang));
}

uint32_t code_case(uint32_t code, const LangId *lang, bool up) noexcept {
    if (code < 256) return map_byte(up ? upper_map(lang) : lower_map(lang), code);
    const uint32_t word = descend_code(class_tree(lang), code);
    return add_delta(code, word, up ? upper_deltas(lang) : lower_deltas(lang));
}

} // namespace
} // namespace vel::chars

using namespace vel::chars;

// The lower-case wide code of the character at the cursor.
extern "C" VELMNT23_API uint32_t lim2wlx(const CharCursor *c) noexcept {
    return cursor_case(c, false);
}

// The upper-case wide code of the character at the cursor.
extern "C" VELMNT23_API uint32_t lim2wux(const CharCursor *c) noexcept {
    return cursor_case(c, true);
}

// The lower-case form of a wide code.
extern "C" VELMNT23_API uint32_t liwc2lx(uint32_t code, const LangId *lang) noexcept {
    return code_case(code, lang, false);
}

// The upper-case form of a wide code.
extern "C" VELMNT23_API uint32_t liwc2ux(uint32_t code, const LangId *lang) noexcept {
    return code_case(code, lang, true);
}

// Compares two wide codes ignoring case.
extern "C" VELMNT23_API int32_t liwcicx(uint32_t code1, uint32_t code2,
                                        const LangId *lang) noexcept {
    uint32_t a, b;
    if (lang->flags & LIH_SINGLE_BYTE) {
        const uint8_t *up = upper_map(lang);
        a = map_byte(up, code1);
        b = map_byte(up, code2);
    } else {
        a = code_case(code1, lang, true);
        b = code_case(code2, lang, true);
    }
    return a == b ? 0 : (b > a ? -1 : 1);
}
