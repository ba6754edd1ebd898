// Normal forms: upper-cased text as charset-independent 16-bit units, so that
// texts compare equal across charsets and letter case.
#include <cstring>

#include "strings/internal.hpp"
#include "velmnt23/convert.h"
#include "velmnt23/sortkeys.h"

namespace vel::strings {
namespace {

// The most bytes of multibyte text lirnorm converts before normalising.
constexpr uint32_t conversion_area = 512;

// Units go out through memcpy because dest is a byte pointer with no promised alignment. They land
// in the machine's own byte order, unlike universal_form, which fixes the high byte first.
inline void put_unit(uint8_t *dest, uint16_t unit) noexcept {
    std::memcpy(dest, &unit, sizeof unit);
}

// The table ends at its first null entry. A null result means no charset has this id, and both
// callers then substitute another charset.
const CharsetDesc *charset_with_id(uint16_t id) noexcept {
    for (uint16_t i = 0; lictbn[i]; ++i)
        if (lictbn[i]->id == id) return lictbn[i];
    return nullptr;
}

// Matches by address, not by id. A descriptor that is not in the table yields 0, the same answer
// as for the first entry.
uint16_t charset_index(const CharsetDesc *cs) noexcept {
    for (uint16_t i = 0; lictbn[i]; ++i)
        if (lictbn[i] == cs) return i;
    return 0;
}

// Upper-cases within the charset's own bytes first and maps to the universal code afterwards.
// Codes from 1000 up become LIC_NO_CHARACTER.
inline uint16_t universal_upper(const CharsetDesc *cs, uint8_t byte) noexcept {
    const uint16_t u = cs->to_universal[cs->upper[byte]];
    return u < 1000 ? u : static_cast<uint16_t>(LIC_NO_CHARACTER);
}

// Each source byte becomes two output bytes, so an odd last byte of room stays unused: room 5 and
// count 4 give two units and a return of 4. The unit 0x0141 is stored as 01 41 on any machine.
uint32_t universal_form(uint8_t *dest, uint32_t room, const uint8_t *text, uint32_t count,
                        const CharsetDesc *cs) noexcept {
    const uint32_t n = room / 2 < count ? room / 2 : count;
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t u = universal_upper(cs, text[i]);
        dest[2 * i] = static_cast<uint8_t>(u >> 8);
        dest[2 * i + 1] = static_cast<uint8_t>(u);
    }
    return 2 * n;
}

// universal_form reads one byte per character, so multibyte text is first converted to a
// single-byte area: charset id 1, or the first table entry when there is none. The area bounds the
// result whatever the room, at 512 units or 1024 bytes.
uint32_t raw_normal(uint8_t *dest, uint32_t room, const uint8_t *text, uint32_t count,
                    const CharsetDesc *cs) noexcept {
    if (cs->flags & LIC_SINGLE_BYTE) return universal_form(dest, room, text, count, cs);
    const CharsetDesc *target = charset_with_id(1);
    if (!target) target = lictbn[0];
    uint8_t area[conversion_area];
    NlsStatus st{};
    const uint32_t n = ligcnv(area, target, sizeof area, text, cs, count, &st);
    return universal_form(dest, room, area, n, target);
}

// The 16-bit code of a character's bytes.
uint16_t fold(const uint8_t *b, uint32_t n) noexcept {
    // Callers pass 1 to 4 bytes. Longer codes are folded by exclusive or, so 8F A2 AF gives A2AF ^
    // 008F = A220, and 01 02 03 04 gives 0304 ^ 0102 = 0206. Different characters of three or four
    // bytes can therefore share a code.
    switch (n) {
    case 1:
        return b[0];
    case 2:
        return static_cast<uint16_t>(b[0] << 8 | b[1]);
    case 3:
        return static_cast<uint16_t>((b[1] << 8 | b[2]) ^ b[0]);
    default:
        return static_cast<uint16_t>((b[2] << 8 | b[3]) ^ (b[0] << 8 | b[1]));
    }
}

// Capacity and the return value count bytes, while stored counts codes. Each character is
// upper-cased on its own, stripped of shift bytes and folded to one code.
uint32_t character_codes(uint8_t *codes, uint32_t capacity, const uint8_t *text, uint32_t length,
                         const LangId *lang) noexcept {
    if (capacity < 2) return 0;
    CharCursor in;
    (void)limcpen(text, length, &in, lang);
    const bool shift_based = stateful(lang);
    const uint32_t most = capacity / 2;
    uint32_t stored = 0;
    while (stored < most) {
        const auto used = static_cast<uint32_t>(in.pos - in.start);
        // The end test comes first so that limclen is not asked about a cursor already past the
        // text. A character cut off by the length is dropped.
        if (used >= length || limclen(&in) > length - used) break;
        uint8_t work[16];
        CharCursor out;
        (void)limopen(work, sizeof work, &out, lang, 1);
        NlsStatus st{};
        const uint32_t written = limcpu(&out, &in, &st);
        // Nothing was consumed, so another round would meet the same character again and never
        // end.
        if (st.count == 0) break;
        uint8_t bytes[4];
        uint32_t n = 0;
        for (uint32_t i = 0; i < written && i < sizeof work; ++i) {
            // A character's code must not depend on whether a mode change happened to precede it,
            // so shift bytes are left out before folding.
            if (shift_based && (work[i] == lang->shift_out || work[i] == lang->shift_in)) continue;
            if (n < 4) bytes[n++] = work[i];
        }
        if (n == 0) continue;
        const uint16_t code = fold(bytes, n);
        std::memcpy(codes + 2 * stored, &code, sizeof code);
        ++stored;
    }
    return 2 * stored;
}

// A single-byte text is expressed in the bytes of its base charset, so charsets with the same
// base_id give equal units for equal letters. Without a usable base the charset's own map serves.
// Multibyte text takes the path of lipmno through a temporary handle in the default language.
uint32_t handle_normal(uint8_t *dest, uint32_t room, const uint8_t *text, uint32_t count,
                       const CharsetDesc *cs) noexcept {
    if (!(cs->flags & LIC_SINGLE_BYTE)) {
        if (room < 2) return 0;
        LangId lang;
        locale::init_handle(lang, locale::default_language, locale::use_language_default,
                            charset_index(cs));
        return character_codes(dest, room, text, count, &lang);
    }
    const CharsetDesc *base = charset_with_id(cs->base_id);
    if (!base || !base->from_universal) base = cs;
    const uint32_t n = room / 2 < count ? room / 2 : count;
    for (uint32_t i = 0; i < n; ++i)
        put_unit(dest + 2 * i, base->from_universal[universal_upper(cs, text[i])]);
    return 2 * n;
}

} // namespace
} // namespace vel::strings

using namespace vel::strings;

// Writes the upper-cased universal codes of a text, high byte first.
extern "C" VELMNT23_API uint32_t lirnorm(uint8_t *dest, uint32_t room, const char *text,
                                         uint32_t count, const CharsetDesc *charset) noexcept {
    if (!dest || (!text && count)) return 0;
    return raw_normal(dest, room, reinterpret_cast<const uint8_t *>(text), count,
                      charset ? charset : lictbn[0]);
}

// Writes the upper-cased, charset-independent 16-bit units of a text.
extern "C" VELMNT23_API uint32_t lihmnorm(uint8_t *dest, uint32_t room, const char *text,
                                          uint32_t count, const CharsetDesc *charset) noexcept {
    // Differs from lirnorm in its units: base charset bytes or folded character codes in machine
    // byte order, not universal codes with the high byte first.
    if (!dest || (!text && count)) return 0;
    return handle_normal(dest, room, reinterpret_cast<const uint8_t *>(text), count,
                         charset ? charset : lictbn[0]);
}

// Converts multibyte text into 16-bit character codes.
extern "C" VELMNT23_API uint32_t lipmno(void *codes, uint32_t codes_length, const char *text,
                                        uint32_t text_length, const LangId *handle) noexcept {
    // There is no default handle here, unlike the charset of the two functions above. A null text
    // is accepted only with a length of zero.
    if (!codes || !handle || (!text && text_length)) return 0;
    return character_codes(static_cast<uint8_t *>(codes), codes_length,
                           reinterpret_cast<const uint8_t *>(text), text_length, handle);
}
