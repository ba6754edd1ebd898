// Single-byte text helpers: case maps of terminated texts and of buffers,
// capitalization of a buffer, and simple linguistic comparisons of
// terminated texts. Plain table loops, no cursors.
#include <cstring>

#include "strings/capitalize.hpp"
#include "strings/internal.hpp"
#include "velmnt23/bytes.h"

namespace vel::strings {
namespace {

void map_terminated(uint8_t *d, const uint8_t *s, const uint8_t *map) noexcept {
    for (;;) {
        const uint8_t b = s[0];
        *d++ = map[b];
        ++s;
        if (b == 0) return;
    }
}

// Moves an overlapping source to the destination first, so that the map can
// then run in place; returns where to read from.
const uint8_t *settle_overlap(uint8_t *d, const uint8_t *s, uint32_t count) noexcept {
    if (d != s && s < d + count && d < s + count) {
        std::memmove(d, s, count);
        return d;
    }
    return s;
}

void map_buffer(uint8_t *d, const uint8_t *s, uint32_t count, const uint8_t *map) noexcept {
    s = settle_overlap(d, s, count);
    for (uint32_t i = 0; i < count; ++i) d[i] = map[s[i]];
}

} // namespace

// The generic class of a byte as the word rule reads it: 1 a letter, 2 a
// digit, 0 anything else. Single-byte charsets ask the universal code's class;
// multibyte charsets their per-byte class word.
int word_class(const LangId *lang, uint8_t byte) noexcept {
    if (single_byte(lang)) {
        const uint16_t *to_u = locale::to_universal_of(lang);
        const uint16_t u = to_u ? to_u[byte] : byte;
        const uint16_t cls = u < 1000 ? liclas[u] : 0;
        if (cls & (LIC_UPPER | LIC_LOWER)) return 1;
        return (cls & LIC_DIGIT) ? 2 : 0;
    }
    const uint16_t cls = chars::class_table(lang)[byte];
    if (cls & (LIM_SB_UPPER | LIM_SB_LOWER)) return 1;
    return (cls & LIM_SB_DIGIT) ? 2 : 0;
}

// Capitalizes count bytes: a letter at a word start through the upper-case
// map, one inside a word through the lower-case map; other bytes unchanged.
void capitalize_buffer(uint8_t *d, const uint8_t *s, uint32_t count, const LangId *lang) noexcept {
    s = settle_overlap(d, s, count);
    const uint8_t *upper = chars::upper_map(lang), *lower = chars::lower_map(lang);
    const uint8_t *map = upper;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t b = s[i];
        const int cls = word_class(lang, b);
        if (cls == 1) {
            d[i] = map[b];
            map = lower;
        } else {
            d[i] = b;
            map = cls == 2 ? lower : upper;
        }
    }
}

namespace {

// One text of a simple linguistic comparison: where it is and how many bytes
// it may still use.
struct Reader {
    const uint8_t *p;
    uint32_t left;
};

// The pass weight of the next character with a primary weight, 0 at the end
// of the text (its zero byte or its count).
uint32_t next_weight(Reader &r, const uint16_t *to_u, const uint8_t *lower, const uint8_t *primary,
                     const uint8_t *weights) noexcept {
    while (r.left > 0 && *r.p != 0) {
        uint8_t b = *r.p++;
        --r.left;
        if (lower) b = lower[b];
        const uint16_t u = to_u ? to_u[b] : b;
        const uint16_t code = u < 1000 ? u : static_cast<uint16_t>(LIC_NO_CHARACTER);
        if (primary[code] != 0) return weights[code];
    }
    return 0;
}

int32_t weight_pass(const uint8_t *a, const uint8_t *b, uint32_t count, const LangId *lang,
                    bool caseless, const uint8_t *weights) noexcept {
    const SortDef *sort = locale::sort_of(lang);
    const uint16_t *to_u = locale::to_universal_of(lang);
    const uint8_t *lower = caseless ? chars::lower_map(lang) : nullptr;
    Reader r1{a, count}, r2{b, count};
    for (;;) {
        const uint32_t w1 = next_weight(r1, to_u, lower, sort->primary, weights);
        const uint32_t w2 = next_weight(r2, to_u, lower, sort->primary, weights);
        if (w1 != w2) return static_cast<int32_t>(w1) - static_cast<int32_t>(w2);
        if (w1 == 0) return 0;
    }
}

// Primary weights first, then secondary weights when the sort has them;
// characters without a primary weight are passed over in both texts.
int32_t weighed_compare(const char *a, const char *b, uint32_t count, const LangId *lang,
                        bool caseless) noexcept {
    const SortDef *sort = locale::sort_of(lang);
    const auto *p1 = reinterpret_cast<const uint8_t *>(a);
    const auto *p2 = reinterpret_cast<const uint8_t *>(b);
    const int32_t r = weight_pass(p1, p2, count, lang, caseless, sort->primary);
    if (r != 0 || !sort->secondary) return r;
    return weight_pass(p1, p2, count, lang, caseless, sort->secondary);
}

// The handle's sort decides only in a single-byte charset under a sort with weights.
bool weighed(const LangId *lang) noexcept {
    return lang && lang->sort != 0 && single_byte(lang) && locale::sort_of(lang)->primary &&
           locale::to_universal_of(lang);
}

int32_t byte_compare(const char *a, const char *b) noexcept {
    const auto *p1 = reinterpret_cast<const uint8_t *>(a);
    const auto *p2 = reinterpret_cast<const uint8_t *>(b);
    for (;; ++p1, ++p2) {
        if (*p1 != *p2) return *p1 < *p2 ? -1 : 1;
        if (*p1 == 0) return 0;
    }
}

} // namespace
} // namespace vel::strings

using namespace vel::strings;

// Writes the lower-case form of a terminated text.
extern "C" VELMNT23_API char *lihslwr(char *dest, const char *source, const LangId *lang) noexcept {
    if (!dest || !source || !lang) return dest;
    map_terminated(reinterpret_cast<uint8_t *>(dest), reinterpret_cast<const uint8_t *>(source),
                   vel::chars::lower_map(lang));
    return dest;
}

// Writes the upper-case form of a terminated text.
extern "C" VELMNT23_API char *lihsupr(char *dest, const char *source, const LangId *lang) noexcept {
    if (!dest || !source || !lang) return dest;
    map_terminated(reinterpret_cast<uint8_t *>(dest), reinterpret_cast<const uint8_t *>(source),
                   vel::chars::upper_map(lang));
    return dest;
}

// Writes the lower-case form of count bytes; the areas may overlap.
extern "C" VELMNT23_API char *lihmlwr(char *dest, const char *source, uint32_t count,
                                      const LangId *lang) noexcept {
    if (!dest || !source || !lang || count == 0) return dest;
    map_buffer(reinterpret_cast<uint8_t *>(dest), reinterpret_cast<const uint8_t *>(source), count,
               vel::chars::lower_map(lang));
    return dest;
}

// Writes the upper-case form of count bytes; the areas may overlap.
extern "C" VELMNT23_API char *lihmupr(char *dest, const char *source, uint32_t count,
                                      const LangId *lang) noexcept {
    if (!dest || !source || !lang || count == 0) return dest;
    map_buffer(reinterpret_cast<uint8_t *>(dest), reinterpret_cast<const uint8_t *>(source), count,
               vel::chars::upper_map(lang));
    return dest;
}

// Writes the capitalized form of count bytes; the areas may overlap.
extern "C" VELMNT23_API char *lihmcap(char *dest, const char *source, uint32_t count,
                                      const LangId *lang) noexcept {
    if (!dest || !source || !lang || count == 0) return dest;
    capitalize_buffer(reinterpret_cast<uint8_t *>(dest), reinterpret_cast<const uint8_t *>(source),
                      count, lang);
    return dest;
}

// Compares two terminated texts under the handle's sort.
extern "C" VELMNT23_API int32_t lihscmp(const char *text1, const char *text2,
                                        const LangId *lang) noexcept {
    if (!text1 || !text2) return 0;
    if (!weighed(lang)) return byte_compare(text1, text2);
    return weighed_compare(text1, text2, 0xFFFFFFFFu, lang, false);
}

// Compares at most count bytes of two terminated texts under the handle's sort.
extern "C" VELMNT23_API int32_t lihsncmp(const char *text1, const char *text2, uint32_t count,
                                         const LangId *lang) noexcept {
    if (!text1 || !text2) return 0;
    if (!weighed(lang)) return std::strncmp(text1, text2, count);
    return weighed_compare(text1, text2, count, lang, false);
}

// Compares two terminated texts under the handle's sort, ignoring case.
extern "C" VELMNT23_API int32_t lihslcmp(const char *text1, const char *text2,
                                         const LangId *lang) noexcept {
    if (!text1 || !text2) return 0;
    if (!weighed(lang)) return lstrlcomp(text1, text2);
    return weighed_compare(text1, text2, 0xFFFFFFFFu, lang, true);
}

// Compares at most count bytes of two terminated texts, ignoring case.
extern "C" VELMNT23_API int32_t lihslncmp(const char *text1, const char *text2, uint32_t count,
                                          const LangId *lang) noexcept {
    if (!text1 || !text2) return 0;
    if (!weighed(lang)) return lihlncm(text1, text2, count, count, lang);
    return weighed_compare(text1, text2, count, lang, true);
}
