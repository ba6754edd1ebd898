// The identifier test: a letter, then letters, digits, low lines,
// dollar and number signs (their full-width forms too in multibyte charsets).
#include "chars/charset_data.hpp"
#include "frame/status.hpp"

namespace vel::chars {
namespace {

// The generic class word (liclas) of the byte at a single-byte cursor.
uint16_t generic_class(const CharCursor *c) noexcept {
    const uint16_t *to_universal = locale::to_universal_of(c->lang);
    const uint16_t code = to_universal ? to_universal[*c->pos] : *c->pos;
    return liclas[code < 1000 ? code : LIC_NO_CHARACTER];
}

bool is_alpha(const CharCursor *c) noexcept {
    return c->single ? (generic_class(c) & (LIC_UPPER | LIC_LOWER)) != 0 : limalpx(c) != 0;
}

bool is_digit(const CharCursor *c) noexcept {
    return c->single ? (generic_class(c) & LIC_DIGIT) != 0 : limdigx(c) != 0;
}

bool is_sign(const CharCursor *c, uint8_t sign) noexcept {
    return limcsb(c) ? *c->pos == sign : limctex(c, sign) != 0;
}

bool at_end(const CharCursor *c) noexcept {
    return *c->pos == 0;
}

} // namespace
} // namespace vel::chars

using namespace vel::chars;

// 1 when the zero-terminated text is a valid identifier in the handle's charset.
extern "C" VELMNT23_API uint32_t liovid(const char *text, const LangId *lang,
                                        NlsStatus *status) noexcept {
    vel::set_status(status, vel::Nls::ok);
    if (!text) return 0;
    CharCursor c;
    limcpen(text, LIM_TERM_LIMIT, &c, lang);
    if (at_end(&c) || !is_alpha(&c)) return 0;
    for (limadv(&c); !at_end(&c); limadv(&c))
        if (!is_alpha(&c) && !is_digit(&c) && !is_sign(&c, 0x5F) && !is_sign(&c, 0x24) &&
            !is_sign(&c, 0x23))
            return 0;
    return 1;
}
