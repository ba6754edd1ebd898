// Classification of multibyte text: the cursor family lim*x and the
// wide-code family liw*x, display width and the class word of a character.
#include "chars/charset_data.hpp"

namespace vel::chars {
namespace {

// A class member: its mask on the per-byte class word and on the multibyte one.
struct Masks {
    uint32_t single, multi;
};

constexpr Masks alnum{0x0090, 0x0060}, alpha{0x0080, 0x0020}, blank{0x0200, 0x0800},
    control{0x0800, 0}, digit{0x0010, 0x0040}, graph{0x00D0, 0x00E0}, lower{0x0008, 0x0008},
    print{0x04D0, 0x04E0}, punct{0x0040, 0x0080}, space{0x0020, 0x0200}, upper{0x0004, 0x0004},
    xdigit{0x0100, 0x0100};

uint32_t classify(const CharCursor *c, Masks m) noexcept {
    if (exhausted(c)) return 0;
    if (limcsb(c)) {
        const uint16_t *t = class_table(c->lang);
        return t ? t[*c->pos] & m.single : 0;
    }
    if (m.multi == 0) return 0;
    return descend(class_tree(c->lang), char_bytes(c)) & m.multi;
}

uint32_t classify_code(uint32_t code, const LangId *lang, Masks m) noexcept {
    if (code < 256) {
        const uint16_t *t = class_table(lang);
        return t ? t[code] & m.single : 0;
    }
    if (m.multi == 0) return 0;
    return descend_code(class_tree(lang), code) & m.multi;
}

} // namespace
} // namespace vel::chars

using namespace vel::chars;

#define VEL_CLASS_PAIR(cursor_name, code_name, masks)                                              \
    extern "C" VELMNT23_API uint32_t cursor_name(const CharCursor *c) noexcept {                   \
        return classify(c, masks);                                                                 \
    }                                                                                              \
    extern "C" VELMNT23_API uint32_t code_name(uint32_t code, const LangId *lang) noexcept {       \
        return classify_code(code, lang, masks);                                                   \
    }

// Alphanumeric, alphabetic, blank, control, digit, graphic, lower case,
// printable, punctuation, space, upper case, hexadecimal digit.
VEL_CLASS_PAIR(limalnx, liwalnx, alnum)
VEL_CLASS_PAIR(limalpx, liwalpx, alpha)
VEL_CLASS_PAIR(limblax, liwblax, blank)
VEL_CLASS_PAIR(limcntx, liwcntx, control)
VEL_CLASS_PAIR(limdigx, liwdigx, digit)
VEL_CLASS_PAIR(limgrax, liwgrax, graph)
VEL_CLASS_PAIR(limlowx, liwlowx, lower)
VEL_CLASS_PAIR(limprix, liwprix, print)
VEL_CLASS_PAIR(limpunx, liwpunx, punct)
VEL_CLASS_PAIR(limspax, liwspax, space)
VEL_CLASS_PAIR(limuppx, liwuppx, upper)
VEL_CLASS_PAIR(limxdix, liwxdix, xdigit)

// Display columns of the character at the cursor, by its class word.
extern "C" VELMNT23_API uint32_t limdspx(const CharCursor *c) noexcept {
    return (descend(class_tree(c->lang), char_bytes(c)) & LIM_MB_DOUBLE) ? 2 : 1;
}

// Display columns of a wide code.
extern "C" VELMNT23_API uint32_t liwdspx(uint32_t code, const LangId *lang) noexcept {
    return (descend_code(class_tree(lang), code) & LIM_MB_DOUBLE) ? 2 : 1;
}

// The multibyte class word of the character at the cursor.
extern "C" VELMNT23_API uint32_t limctv(const CharCursor *c) noexcept {
    return descend(class_tree(c->lang), char_bytes(c));
}
