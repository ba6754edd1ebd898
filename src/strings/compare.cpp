// The comparison engine: the character path of multibyte charsets, the binary
// path of sort 0 and the two-pass linguistic path over the sort's weights.
#include <cstring>

#include "strings/internal.hpp"
#include "velmnt23/bytes.h"
#include "velmnt23/util.h"

namespace vel::strings {
namespace {

enum class Ends { at_zero, at_count };

// The fast path's steps are inlined into one loop per kind of comparison.
#if defined(__GNUC__)
#define VELMNT23_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define VELMNT23_ALWAYS_INLINE inline
#endif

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

Pass first_pass(const LangId *lang, bool caseless, Ends ends) noexcept {
    const SortDef *sort = locale::sort_of(lang);
    return {caseless ? locale::lower_map_of(lang) : nullptr,
            locale::to_universal_of(lang),
            sort,
            sort->primary,
            sort->rule_flags,
            sort->primary,
            true,
            ends};
}

bool has_special_characters(const SortDef *sort) noexcept {
    return (sort->flags & (LIS_HAS_EXPANSIONS | LIS_HAS_CONTRACTIONS)) != 0;
}

// Whether a text has another byte to offer after its position.
bool has_next(const Side &s, bool zero_ends) noexcept {
    return s.left > 0 && (!zero_ends || *s.p != 0);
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
    const uint16_t next = has_next(s, pass.ends == Ends::at_zero) ? pass.code(*s.p) : 0;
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

// One step of the rules for characters that are not both plain: both weights
// derived again, compared, and an expanding character read again for its
// second weight. Returns the step's result.
int32_t special_step(const Pass &pass, Side &s1, bool f1, uint16_t u1, uint32_t w1, Side &s2,
                     bool f2, uint16_t u2, uint32_t w2) noexcept {
    derive(pass, s1, f1, u1, w1);
    derive(pass, s2, f2, u2, w2);
    if (w1 != w2) return static_cast<int32_t>(w1) - static_cast<int32_t>(w2);
    if (s1.pending) --s1.p, ++s1.left;
    if (s2.pending) --s2.p, ++s2.left;
    return 0;
}

// ---- The general path: every step exactly as the rules are written --------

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

int32_t general_pass(const Texts &t, const Pass &pass) noexcept {
    const bool special = has_special_characters(pass.sort);
    Side s1{t.p1, t.n1}, s2{t.p2, t.n2};
    for (;;) {
        uint32_t w1, w2;
        uint16_t u1, u2;
        const bool f1 = fetch(pass, s1, w1, u1);
        const bool f2 = fetch(pass, s2, w2, u2);
        if (pass.ends == Ends::at_zero ? (w1 == 0 && w2 == 0) : (!f1 && !f2)) return 0;
        if (special && pass.flags && !(pass.flags[u1] & pass.flags[u2] & LIS_PLAIN)) {
            const int32_t r = special_step(pass, s1, f1, u1, w1, s2, f2, u2, w2);
            if (r != 0) return r;
            continue;
        }
        if (w1 != w2) return static_cast<int32_t>(w1) - static_cast<int32_t>(w2);
    }
}

int32_t general_compare(const Texts &t, const LangId *lang, bool caseless, Ends ends) noexcept {
    Pass pass = first_pass(lang, caseless, ends);
    const int32_t r = general_pass(t, pass);
    if (r != 0 || !pass.sort->secondary) return r;
    pass.weights = pass.sort->secondary;
    pass.first = false;
    return general_pass(t, pass);
}

// ---- The fast path ---------------------------------------------------------
//
// The same steps with the choices made once: how texts end, whether bytes go
// through the lower-case map and whether the sort has special characters are
// template arguments. A character whose rules cannot change its weight (a
// plain one, a contraction starter not followed by a possible second half)
// keeps the weight its fetch looked up, so the rules are only consulted for
// expansions, contraction candidates and pending weights; there the step is
// the general one.

template <bool ZeroEnds, bool Caseless> struct Reader {
    const uint8_t *lower;
    const uint16_t *to_universal;
    const uint8_t *primary;

    uint16_t code(uint8_t byte) const noexcept {
        if (Caseless) byte = lower[byte];
        const uint16_t u = to_universal[byte];
        return u < 1000 ? u : static_cast<uint16_t>(LIC_NO_CHARACTER);
    }

    bool has_next(const uint8_t *p, uint32_t left) const noexcept {
        return left > 0 && (!ZeroEnds || *p != 0);
    }

    bool fetch(const uint8_t *weights, const uint8_t *&p, uint32_t &left, uint32_t &w,
               uint16_t &u) const noexcept {
        while (has_next(p, left)) {
            const uint8_t byte = *p++;
            --left;
            u = code(byte);
            if (primary[u] != 0 || (!ZeroEnds && byte == 0)) {
                w = weights[u];
                return true;
            }
        }
        w = 0;
        u = code(0);
        return false;
    }

    // Whether the rules may give a fetched character (u, followed by p) other
    // weights than its fetch did: an expanding character, or a contraction
    // starter followed by a possible second half; neither if it is plain.
    // Worked out without branches from the flag bits.
    bool rules_apply(const uint8_t *flags, const uint8_t *p, uint32_t left,
                     uint16_t u) const noexcept {
        const uint32_t f = flags[u];
        const uint8_t following = left > 0 ? *p : 0;
        const bool more = left > 0 && (!ZeroEnds || following != 0);
        const uint32_t next = flags[more ? code(following) : 0];
        static_assert(LIS_PLAIN == 1 && LIS_EXPANDS == 2 && LIS_STARTS_CONTRACTION == 4 &&
                      LIS_ENDS_CONTRACTION == 8);
        const uint32_t contracts = (f >> 2) & (next >> 3) & 1; // starts, and next ends
        return ((~f & LIS_PLAIN) & ((f >> 1) | contracts)) != 0;
    }
};

// Whether the rules may read a character with these flags together with the
// next one: a contraction starter that is neither plain nor expanding.
constexpr bool may_contract(uint8_t f) noexcept {
    return (f & (LIS_PLAIN | LIS_EXPANDS | LIS_STARTS_CONTRACTION)) == LIS_STARTS_CONTRACTION;
}

// One pass from the given positions. The positions live in registers; the
// rare step under the rules works on copies of both sides.
template <bool ZeroEnds, bool Caseless, bool Special>
VELMNT23_ALWAYS_INLINE int32_t fast_pass(const Reader<ZeroEnds, Caseless> r, const Texts &t,
                                         const Pass &pass) noexcept {
    const uint8_t *const weights = pass.weights, *const flags = pass.flags;
    const uint8_t *p1 = t.p1, *p2 = t.p2;
    uint32_t left1 = t.n1, left2 = t.n2;
    Side held1{nullptr, 0}, held2{nullptr, 0}; // pending weights only
    for (;;) {
        uint32_t w1, w2;
        uint16_t u1, u2;
        const bool f1 = r.fetch(weights, p1, left1, w1, u1);
        const bool f2 = r.fetch(weights, p2, left2, w2, u2);
        if (ZeroEnds ? (w1 == 0 && w2 == 0) : (!f1 && !f2)) return 0;
        if (Special && ((flags[u1] | flags[u2]) & (LIS_EXPANDS | LIS_STARTS_CONTRACTION)) &&
            (held1.pending || held2.pending || (f1 && r.rules_apply(flags, p1, left1, u1)) ||
             (f2 && r.rules_apply(flags, p2, left2, u2)))) {
            Side s1{p1, left1, held1.pending, held1.pending_weight};
            Side s2{p2, left2, held2.pending, held2.pending_weight};
            const int32_t d = special_step(pass, s1, f1, u1, w1, s2, f2, u2, w2);
            if (d != 0) return d;
            p1 = s1.p, left1 = s1.left, held1 = s1;
            p2 = s2.p, left2 = s2.left, held2 = s2;
            continue;
        }
        if (w1 != w2) return static_cast<int32_t>(w1) - static_cast<int32_t>(w2);
    }
}

// Word reads on little-endian machines, where the lowest set bit of a word
// lies in its first byte in memory.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define VELMNT23_WORD_READS 1

// Where the bytes of two words of text first differ: a word with a bit set
// in each differing byte, 0 when there is none.
template <typename Word>
VELMNT23_ALWAYS_INLINE Word differences(const uint8_t *a, const uint8_t *b) noexcept {
    Word x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x ^ y;
}

// The first differing byte of the n bytes (at least one word) from a and b, or
// n: words from the start, then one word that ends at n and overlaps bytes
// already known equal, so that no byte past n is read.
template <typename Word>
VELMNT23_ALWAYS_INLINE uint32_t first_difference(const uint8_t *a, const uint8_t *b,
                                                 uint32_t n) noexcept {
    constexpr uint32_t size = sizeof(Word);
    uint32_t k = 0;
    for (; n - k >= size; k += size) {
        const Word d = differences<Word>(a + k, b + k);
        if (d) return k + static_cast<uint32_t>(__builtin_ctzll(d)) / 8;
    }
    if (k == n) return n;
    const Word d = differences<Word>(a + n - size, b + n - size);
    return d ? n - size + static_cast<uint32_t>(__builtin_ctzll(d)) / 8 : n;
}
#endif

// The length of the leading bytes the two texts share, up to a zero byte
// when a zero byte ends them. Texts that end only at their counts are read a
// word at a time; a text that ends at a zero byte is never read past it, as
// its count may only say that it is terminated.
template <bool ZeroEnds> VELMNT23_ALWAYS_INLINE uint32_t shared_bytes(const Texts &t) noexcept {
    const uint32_t n = t.n1 < t.n2 ? t.n1 : t.n2;
#ifdef VELMNT23_WORD_READS
    if (!ZeroEnds && n >= 8) return first_difference<uint64_t>(t.p1, t.p2, n);
    if (!ZeroEnds && n >= 4) return first_difference<uint32_t>(t.p1, t.p2, n);
#endif
    uint32_t k = 0;
    while (k < n && t.p1[k] == t.p2[k] && (!ZeroEnds || t.p1[k] != 0)) ++k;
    return k;
}

template <bool ZeroEnds, bool Caseless, bool Special>
int32_t fast_compare(const Texts &in, const Pass &first) noexcept {
    const Reader<ZeroEnds, Caseless> r{first.lower, first.to_universal, first.primary};
    // Equal leading bytes weigh the same in both texts and both passes: the
    // texts step through them together, expansions included. The restart point
    // must not split a contraction, so it moves back over characters that may
    // start one.
    uint32_t skip = shared_bytes<ZeroEnds>(in);
    if (Special)
        while (skip > 0 && may_contract(first.flags[r.code(in.p1[skip - 1])])) --skip;
    const Texts t{in.p1 + skip, in.n1 - skip, in.p2 + skip, in.n2 - skip};
    const int32_t d = fast_pass<ZeroEnds, Caseless, Special>(r, t, first);
    if (d != 0 || !first.sort->secondary) return d;
    Pass second = first;
    second.weights = first.sort->secondary;
    second.first = false;
    return fast_pass<ZeroEnds, Caseless, Special>(r, t, second);
}

template <bool ZeroEnds>
int32_t fast_compare(const Texts &t, const Pass &pass, bool caseless, bool special) noexcept {
    if (caseless)
        return special ? fast_compare<ZeroEnds, true, true>(t, pass)
                       : fast_compare<ZeroEnds, true, false>(t, pass);
    return special ? fast_compare<ZeroEnds, false, true>(t, pass)
                   : fast_compare<ZeroEnds, false, false>(t, pass);
}

int32_t weighed_compare(const Texts &t, const LangId *lang, bool caseless, Ends ends) noexcept {
    const Pass pass = first_pass(lang, caseless, ends);
    const bool special = has_special_characters(pass.sort) && pass.flags;
    if ((caseless && !pass.lower) || !pass.to_universal)
        return general_compare(t, lang, caseless, ends);
    return ends == Ends::at_zero ? fast_compare<true>(t, pass, caseless, special)
                                 : fast_compare<false>(t, pass, caseless, special);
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
    return weighed_compare(t, lang, caseless, Ends::at_zero);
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
    return weighed_compare(t, lang, caseless, Ends::at_count);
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
        return weighed_compare(t, lang, caseless, Ends::at_zero);
    }
    CharCursor a, b;
    (void)limcpen(text1, count1, &a, lang);
    (void)limcpen(text2, count2, &b, lang);
    return cursor_compare(&a, count1, &b, count2, caseless, status);
}

} // namespace

int32_t linguistic_compare(const uint8_t *p1, uint32_t n1, const uint8_t *p2, uint32_t n2,
                           const LangId *lang, bool caseless, bool zero_ends) noexcept {
    return weighed_compare({p1, n1, p2, n2}, lang, caseless,
                           zero_ends ? Ends::at_zero : Ends::at_count);
}

int32_t linguistic_compare_stepwise(const uint8_t *p1, uint32_t n1, const uint8_t *p2, uint32_t n2,
                                    const LangId *lang, bool caseless, bool zero_ends) noexcept {
    return general_compare({p1, n1, p2, n2}, lang, caseless,
                           zero_ends ? Ends::at_zero : Ends::at_count);
}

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
