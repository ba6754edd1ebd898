// The comparison engine: the character path of multibyte charsets, the binary
// path of sort 0 and the two-pass linguistic path over the sort's weights.
#include "strings/internal.hpp"
#include "velmnt23/bytes.h"
#include "velmnt23/util.h"

namespace vel::strings {
namespace {

enum class Ends { at_zero, at_count };

// The two texts of a comparison as byte ranges.
struct Texts {
    const uint8_t *p1;
    uint32_t n1;
    const uint8_t *p2;
    uint32_t n2;
};

int32_t binary_compare(const Texts &t, const uint8_t *lower) noexcept {
    for (uint32_t i = 0;; ++i) {
        const bool end1 = i >= t.n1 || t.p1[i] == 0;
        const bool end2 = i >= t.n2 || t.p2[i] == 0;
        if (end1) return end2 ? 0 : -1;
        if (end2) return 1;
        uint32_t a = t.p1[i], b = t.p2[i];
        if (a == b) continue;
        if (lower) {
            a = lower[a];
            b = lower[b];
            if (a == b) continue;
        }
        return static_cast<int32_t>(a) - static_cast<int32_t>(b);
    }
}

// One text under a linguistic pass: its position, what is left of its count
// and the second weight of an expansion waiting to be used.
struct Side {
    const uint8_t *p;
    uint32_t left;
    bool pending = false;
    uint8_t pending_weight = 0;
};

// What a pass reads: the byte to universal code mapping (through the lower-case
// map for the caseless forms), the primary table, the pass's weight table.
struct Pass {
    const uint8_t *lower;
    const uint16_t *to_universal;
    const SortDef *sort;
    const uint8_t *primary;
    const uint8_t *flags; // the sort's character flags; null when it has none
    const uint8_t *weights;
    bool first;
    Ends ends;

    uint16_t code(uint8_t byte) const noexcept {
        if (lower) byte = lower[byte];
        const uint16_t u = to_universal ? to_universal[byte] : byte;
        return u < 1000 ? u : static_cast<uint16_t>(LIC_NO_CHARACTER);
    }
};

// Takes bytes until one with a primary weight (or, for texts that end only at
// their counts, a zero byte); false when the text is exhausted.
bool fetch(const Pass &pass, Side &s, uint32_t &w, uint16_t &u) noexcept {
    while (s.left > 0 && (pass.ends == Ends::at_count || *s.p != 0)) {
        const uint8_t byte = *s.p++;
        --s.left;
        u = pass.code(byte);
        if (pass.primary[u] != 0 || (pass.ends == Ends::at_count && byte == 0)) {
            w = pass.weights[u];
            return true;
        }
    }
    w = 0;
    u = pass.code(0);
    return false;
}

bool is_plain(const SortDef *sort, uint16_t u) noexcept {
    return !sort->rule_flags || (sort->rule_flags[u] & LIS_PLAIN) != 0;
}

// Replaces the fetched weight of a special character by the one its rules
// give: a pending second weight first, else the character's own pair, taking
// the next byte when it completes a contraction and holding back the second
// weight of an expansion.
void derive(const Pass &pass, Side &s, bool found, uint16_t u, uint32_t &w) noexcept {
    if (!found) return;
    if (s.pending) {
        w = s.pending_weight;
        s.pending = false;
        return;
    }
    const bool has_next = s.left > 0 && (pass.ends == Ends::at_count || *s.p != 0);
    const uint16_t next = has_next ? pass.code(*s.p) : 0;
    uint8_t a[2] = {static_cast<uint8_t>(w), 0}, b[2] = {static_cast<uint8_t>(w), 0};
    const uint8_t flags = pass.sort->rule_flags ? pass.sort->rule_flags[u] : LIS_PLAIN;
    bool expanded = false;
    uint32_t took = 0;
    if (!(flags & LIS_PLAIN) && (flags & LIS_EXPANDS))
        expanded = expansion_weights(a, b, u, pass.sort) != 0;
    else
        took = character_weights(a, b, u, next, pass.sort);
    w = pass.first ? a[0] : b[0];
    if (expanded) {
        s.pending = true;
        s.pending_weight = pass.first ? a[1] : b[1];
    }
    if (took) {
        ++s.p;
        --s.left;
    }
}

int32_t linguistic_pass(const Texts &t, const Pass &pass) noexcept {
    const SortDef *sort = pass.sort;
    const bool special = (sort->flags & (LIS_HAS_EXPANSIONS | LIS_HAS_CONTRACTIONS)) != 0;
    Side s1{t.p1, t.n1}, s2{t.p2, t.n2};
    for (;;) {
        uint32_t w1, w2;
        uint16_t u1, u2;
        const bool f1 = fetch(pass, s1, w1, u1);
        const bool f2 = fetch(pass, s2, w2, u2);
        if (pass.ends == Ends::at_zero ? (w1 == 0 && w2 == 0) : (!f1 && !f2)) return 0;
        if (special && pass.flags && !(pass.flags[u1] & pass.flags[u2] & LIS_PLAIN)) {
            derive(pass, s1, f1, u1, w1);
            derive(pass, s2, f2, u2, w2);
            if (w1 != w2) return static_cast<int32_t>(w1) - static_cast<int32_t>(w2);
            // The expanding character is read again and gives its second weight.
            if (s1.pending) --s1.p, ++s1.left;
            if (s2.pending) --s2.p, ++s2.left;
            continue;
        }
        if (w1 != w2) return static_cast<int32_t>(w1) - static_cast<int32_t>(w2);
    }
}

// The length of the common leading bytes that both passes may step over: equal
// bytes weigh the same in both texts, as long as the restart point follows a
// plain character, which never combines with what follows it.
uint32_t common_prefix(const Texts &t, const Pass &pass) noexcept {
    const uint32_t n = t.n1 < t.n2 ? t.n1 : t.n2;
    uint32_t k = 0;
    if (pass.ends == Ends::at_zero) {
        while (k < n && t.p1[k] == t.p2[k] && t.p1[k] != 0) ++k;
    } else {
        while (k < n && t.p1[k] == t.p2[k]) ++k;
    }
    if (!(pass.sort->flags & (LIS_HAS_EXPANSIONS | LIS_HAS_CONTRACTIONS))) return k;
    while (k > 0 && !is_plain(pass.sort, pass.code(t.p1[k - 1]))) --k;
    return k;
}

int32_t linguistic_compare(const Texts &in, const LangId *lang, bool caseless, Ends ends) noexcept {
    const SortDef *sort = locale::sort_of(lang);
    Pass pass{caseless ? locale::lower_map_of(lang) : nullptr,
              locale::to_universal_of(lang),
              sort,
              sort->primary,
              sort->rule_flags,
              sort->primary,
              true,
              ends};
    const uint32_t skip = common_prefix(in, pass);
    const Texts t{in.p1 + skip, in.n1 - skip, in.p2 + skip, in.n2 - skip};
    const int32_t r = linguistic_pass(t, pass);
    if (r != 0 || !sort->secondary) return r;
    pass.weights = sort->secondary;
    pass.first = false;
    return linguistic_pass(t, pass);
}

// Multibyte charsets: a character at a time, by length and then bytes (or
// lower-case wide codes). The cursors are copies bounded by their counts.
int32_t character_compare(CharCursor a, uint32_t n1, CharCursor b, uint32_t n2, bool caseless,
                          Ends ends) noexcept {
    limral(&a, a.pos, n1, 0);
    limral(&b, b.pos, n2, 0);
    const auto ended = [ends](const CharCursor &c, uint32_t n) {
        const uint32_t used = static_cast<uint32_t>(c.pos - c.start);
        if (used >= n) return true;
        if (ends == Ends::at_zero && chars::at_text_end(&c)) return true;
        return limclen(&c) > n - used;
    };
    for (;;) {
        const bool e1 = ended(a, n1), e2 = ended(b, n2);
        if (e1 || e2) return e1 && e2 ? 0 : e2 ? 1 : -1;
        const int32_t r = caseless ? limcml(&a, &b) : limcmp(&a, &b);
        if (r != 0) return r;
        limadv(&a);
        limadv(&b);
    }
}

bool has_weights(const LangId *lang) noexcept {
    return lang->sort != 0 && locale::sort_of(lang)->primary;
}

int32_t cursor_compare(const CharCursor *c1, uint32_t count1, const CharCursor *c2, uint32_t count2,
                       bool caseless, NlsStatus *status) noexcept {
    if (status) status->status_code = 0;
    if (!c1 || !c2 || !c1->lang || !c2->lang) return 0;
    const uint32_t n1 = bounded_count(c1, count1), n2 = bounded_count(c2, count2);
    const LangId *lang = c1->lang;
    if (!single_byte(lang)) return character_compare(*c1, n1, *c2, n2, caseless, Ends::at_zero);
    const Texts t{c1->pos, n1, c2->pos, n2};
    if (!has_weights(lang))
        return binary_compare(t, caseless ? locale::lower_map_of(lang) : nullptr);
    return linguistic_compare(t, lang, caseless, Ends::at_zero);
}

int32_t text_cursor_compare(const CharCursor *c1, uint32_t count1, const char *text2,
                            uint32_t count2, bool caseless, NlsStatus *status) noexcept {
    if (status) status->status_code = 0;
    if (!c1 || !c1->lang || (!text2 && count2)) return 0;
    CharCursor c2;
    const uint32_t absorbed = limcpen(text2, count2, &c2, c1->lang);
    return cursor_compare(c1, count1, &c2, count2 - absorbed, caseless, status);
}

int32_t raw_compare(const char *text1, uint32_t count1, const char *text2, uint32_t count2,
                    const LangId *lang, bool caseless, NlsStatus *status) noexcept {
    if (status) status->status_code = 0;
    if (!lang || (!text1 && count1) || (!text2 && count2)) return 0;
    const auto *p1 = reinterpret_cast<const uint8_t *>(text1);
    const auto *p2 = reinterpret_cast<const uint8_t *>(text2);
    if (!single_byte(lang)) {
        CharCursor a, b;
        const uint32_t s1 = limcpen(p1, count1, &a, lang), s2 = limcpen(p2, count2, &b, lang);
        return character_compare(a, count1 - s1, b, count2 - s2, caseless, Ends::at_count);
    }
    if (!has_weights(lang)) {
        if (!caseless) return lmfcmp(p1, count1, p2, count2);
        const int32_t r = lmemlcomp(p1, p2, count1 < count2 ? count1 : count2);
        return r != 0 ? r : static_cast<int32_t>(count1) - static_cast<int32_t>(count2);
    }
    const Texts t{p1, count1, p2, count2};
    return linguistic_compare(t, lang, caseless, Ends::at_count);
}

// The counted forms: input cursors over each text and its count, then the
// cursor comparison. A single-byte cursor is its start address, so that path
// reads the bytes directly.
int32_t counted_compare(const char *text1, uint32_t count1, const char *text2, uint32_t count2,
                        const LangId *lang, bool caseless, NlsStatus *status) noexcept {
    if (status) status->status_code = 0;
    if (!lang || (!text1 && count1) || (!text2 && count2)) return 0;
    if (single_byte(lang)) {
        const Texts t{reinterpret_cast<const uint8_t *>(text1), count1,
                      reinterpret_cast<const uint8_t *>(text2), count2};
        if (!has_weights(lang))
            return binary_compare(t, caseless ? locale::lower_map_of(lang) : nullptr);
        return linguistic_compare(t, lang, caseless, Ends::at_zero);
    }
    CharCursor a, b;
    (void)limcpen(text1, count1, &a, lang);
    (void)limcpen(text2, count2, &b, lang);
    return cursor_compare(&a, count1, &b, count2, caseless, status);
}

} // namespace
} // namespace vel::strings

using namespace vel::strings;

// Compares two cursor texts that end at their counts or a zero byte.
extern "C" VELMNT23_API int32_t liicmp(const CharCursor *cursor1, uint32_t count1,
                                       const CharCursor *cursor2, uint32_t count2,
                                       NlsStatus *status) noexcept {
    return cursor_compare(cursor1, count1, cursor2, count2, false, status);
}

// Compares two cursor texts ignoring case.
extern "C" VELMNT23_API int32_t liicml(const CharCursor *cursor1, uint32_t count1,
                                       const CharCursor *cursor2, uint32_t count2,
                                       NlsStatus *status) noexcept {
    return cursor_compare(cursor1, count1, cursor2, count2, true, status);
}

// Compares a cursor text with a plain text in the cursor's handle.
extern "C" VELMNT23_API int32_t liicms(const CharCursor *cursor1, uint32_t count1,
                                       const char *text2, uint32_t count2,
                                       NlsStatus *status) noexcept {
    return text_cursor_compare(cursor1, count1, text2, count2, false, status);
}

// Compares a cursor text with a plain text ignoring case.
extern "C" VELMNT23_API int32_t liicmi(const CharCursor *cursor1, uint32_t count1,
                                       const char *text2, uint32_t count2,
                                       NlsStatus *status) noexcept {
    return text_cursor_compare(cursor1, count1, text2, count2, true, status);
}

// Compares two counted texts in which zero bytes are characters.
extern "C" VELMNT23_API int32_t lircmp(const char *text1, uint32_t count1, const char *text2,
                                       uint32_t count2, const LangId *lang,
                                       NlsStatus *status) noexcept {
    return raw_compare(text1, count1, text2, count2, lang, false, status);
}

// Compares two counted texts in which zero bytes are characters, ignoring case.
extern "C" VELMNT23_API int32_t lircml(const char *text1, uint32_t count1, const char *text2,
                                       uint32_t count2, const LangId *lang,
                                       NlsStatus *status) noexcept {
    return raw_compare(text1, count1, text2, count2, lang, true, status);
}

// Compares two byte texts through the handle's lower-case map.
extern "C" VELMNT23_API int32_t lihlncm(const char *a, const char *b, uint32_t length_a,
                                        uint32_t length_b, const LangId *handle) noexcept {
    if ((!a && length_a) || (!b && length_b)) return 0;
    const Texts t{reinterpret_cast<const uint8_t *>(a), length_a,
                  reinterpret_cast<const uint8_t *>(b), length_b};
    return binary_compare(t, handle ? vel::locale::lower_map_of(handle) : nullptr);
}

// Compares two counted texts under the handle's sort.
extern "C" VELMNT23_API int32_t lincmp(const char *text1, uint32_t count1, const char *text2,
                                       uint32_t count2, const LangId *lang,
                                       NlsStatus *status) noexcept {
    return counted_compare(text1, count1, text2, count2, lang, false, status);
}

// Compares two counted texts under the handle's sort, ignoring case.
extern "C" VELMNT23_API int32_t lincml(const char *text1, uint32_t count1, const char *text2,
                                       uint32_t count2, const LangId *lang,
                                       NlsStatus *status) noexcept {
    return counted_compare(text1, count1, text2, count2, lang, true, status);
}
