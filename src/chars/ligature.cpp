// Charset properties and ligatures: the 7-bit and ligature flags,
// the ligature table look-ups and the companion charset.
#include "chars/charset_data.hpp"

namespace vel::chars {
namespace {

constexpr uint8_t seven_bit_flag = 0x01, ligature_flag = 0x02;

// The first entry of the charset's ligature table for which match holds.
template <typename Match> const uint8_t *find_ligature(const LangId *lang, Match match) noexcept {
    const uint8_t *e = charset_desc(lang)->ligatures;
    if (!e) return nullptr;
    for (; e[0] != 0; e += 3)
        if (match(e)) return e;
    return nullptr;
}

} // namespace
} // namespace vel::chars

using namespace vel::chars;

// 1 when the handle's charset is a 7-bit charset.
extern "C" VELMNT23_API uint32_t lix7bit(const LangId *lang) noexcept {
    return (charset_desc(lang)->ligature_flags & seven_bit_flag) ? 1 : 0;
}

// 1 when the handle's charset has ligatures.
extern "C" VELMNT23_API uint32_t lixliga(const LangId *lang) noexcept {
    return (charset_desc(lang)->ligature_flags & ligature_flag) ? 1 : 0;
}

// The ligature of first then second; 0 when there is none.
extern "C" VELMNT23_API uint8_t lixclig(uint8_t first, uint8_t second,
                                        const LangId *lang) noexcept {
    if (!(charset_desc(lang)->ligature_flags & ligature_flag)) return 0;
    const uint8_t *e =
        find_ligature(lang, [&](const uint8_t *x) { return x[1] == first && x[2] == second; });
    return e ? e[0] : 0;
}

// The first component of a ligature; 0 when there is none.
extern "C" VELMNT23_API uint8_t lixfcm(uint8_t ligature, const LangId *lang) noexcept {
    const uint8_t *e = find_ligature(lang, [&](const uint8_t *x) { return x[0] == ligature; });
    return e ? e[1] : 0;
}

// The second component of a ligature; 0 when there is none.
extern "C" VELMNT23_API uint8_t lixscm(uint8_t ligature, const LangId *lang) noexcept {
    const uint8_t *e = find_ligature(lang, [&](const uint8_t *x) { return x[0] == ligature; });
    return e ? e[2] : 0;
}

// The descriptor of the handle's companion charset.
extern "C" VELMNT23_API const CharsetDesc *lixgsc(const LangId *lang) noexcept {
    return vel::locale::charset_record(charset_desc(lang)->companion);
}
