// Raw counted copies: plain, lower-case, upper-case and capitalized copies of
// a byte count in which a zero byte is ordinary data. Nothing is written past
// the room and no terminator is ever written.
#include "strings/capitalize.hpp"
#include "strings/internal.hpp"

namespace vel::strings {
namespace {

enum class Case { keep, lower, upper };

const uint8_t *case_map(const LangId *lang, Case c) noexcept {
    if (c == Case::upper) return chars::upper_map(lang);
    if (c == Case::lower) return chars::lower_map(lang);
    return nullptr;
}

// The casing rules of a single-byte handle's sort for one direction, null
// when the sort has none (sort flag 0x04 upper-casing, 0x08 lower-casing).
const SortRule *sort_rules(const LangId *lang, bool up) noexcept {
    const SortDef *sort = locale::sort_of(lang);
    if (!sort->rule_flags) return nullptr;
    if (up) return (sort->flags & LIS_HAS_RULES_3) ? sort->rule_table_3 : nullptr;
    return (sort->flags & LIS_HAS_RULES_4) ? sort->rule_table_4 : nullptr;
}

uint16_t universal(const LangId *lang, uint8_t b) noexcept {
    const uint16_t *to_u = locale::to_universal_of(lang);
    const uint16_t u = to_u ? to_u[b] : b;
    return u < 1000 ? u : static_cast<uint16_t>(LIC_NO_CHARACTER);
}

uint8_t byte_of(const LangId *lang, uint16_t u) noexcept {
    const uint8_t *from_u = locale::from_universal_of(lang);
    return from_u && u < 1000 ? from_u[u] : static_cast<uint8_t>('?');
}

// The rule of the sort's list for the character u, given the universal code
// of the following source byte (0 when there is none); null when no rule
// applies. Only the first rule listed for u is considered.
const SortRule *rule_for(const SortRule *rules, uint16_t u, uint16_t next) noexcept {
    for (const SortRule *r = rules; r && r->kind != 0; ++r) {
        if (r->code != u) continue;
        if (r->kind != 1 && r->next != next) return nullptr;
        return r;
    }
    return nullptr;
}

// Single-byte case copy under the sort's casing rules. A rule whose outputs do
// not all fit ends the copy before its character.
uint32_t special_copy(uint8_t *d, uint32_t room, const uint8_t *s, uint32_t count,
                      const LangId *lang, const uint8_t *map, const SortRule *rules, bool up,
                      uint32_t &consumed) noexcept {
    const SortDef *sort = locale::sort_of(lang);
    const uint8_t bit = up ? LIS_SPECIAL_UPPER : LIS_SPECIAL_LOWER;
    uint32_t i = 0, w = 0;
    while (i < count && w < room) {
        const uint8_t mapped = map[s[i]];
        const uint16_t u = universal(lang, mapped);
        const SortRule *r = nullptr;
        if (sort->rule_flags[u] & bit) {
            const uint16_t next = i + 1 < count ? universal(lang, map[s[i + 1]]) : 0;
            r = rule_for(rules, u, next);
        }
        if (!r) {
            d[w++] = mapped;
            ++i;
            continue;
        }
        const uint32_t outputs = r->outputs == 2 ? 2 : 1;
        if (outputs > room - w) break;
        d[w++] = byte_of(lang, r->output_1);
        if (outputs == 2) d[w++] = byte_of(lang, r->output_2);
        i += r->kind != 1 ? 2 : 1;
    }
    consumed = i;
    return w;
}

// The bytes of one multibyte character in the case asked for; len bytes.
void cased_character(const CharCursor &at, uint32_t len, bool single, Case c,
                     uint8_t *out) noexcept {
    if (c == Case::keep || len > 4) {
        for (uint32_t k = 0; k < len; ++k) out[k] = at.pos[k];
        return;
    }
    if (single) {
        out[0] = case_map(at.lang, c)[*at.pos];
        return;
    }
    const uint32_t code = c == Case::upper ? lim2wux(&at) : lim2wlx(&at);
    for (uint32_t k = 0; k < len; ++k) out[k] = static_cast<uint8_t>(code >> (8 * (len - 1 - k)));
}

// A shift-based copy: shift bytes of the source switch its mode wherever they
// stand; the output writes a shift byte before each change of mode. A
// character written in a double-byte section is taken only when the room
// also keeps one byte for the closing shift-in, which ends the copy in
// multibyte mode.
uint32_t stateful_raw(uint8_t *d, uint32_t room, const uint8_t *s, uint32_t count,
                      const LangId *lang, Case c, uint32_t &consumed) noexcept {
    const uint8_t so = lang->shift_out, si = lang->shift_in;
    const uint32_t width = lang->max_width ? lang->max_width : 2;
    CharCursor at;
    (void)limcpen(s, count, &at, lang);
    bool in_multi = false, out_multi = false;
    uint32_t i = 0, w = 0;
    while (i < count) {
        if (s[i] == so || s[i] == si) {
            in_multi = s[i] == so;
            ++i;
            continue;
        }
        const uint32_t len = in_multi ? width : 1;
        if (len > count - i || len > 4) break;
        const uint32_t shift = in_multi != out_multi ? 1 : 0;
        const uint32_t need = len + shift + (in_multi ? 1 : 0);
        if (need > room - w) break;
        if (shift) {
            d[w++] = in_multi ? so : si;
            out_multi = in_multi;
        }
        limral(&at, s + i, len, 0);
        at.shifted = in_multi ? 1 : 0;
        cased_character(at, len, !in_multi, c, d + w);
        w += len;
        i += len;
    }
    if (out_multi) d[w++] = si;
    consumed = i;
    return w;
}

// A multibyte copy without shift state: whole characters within the smaller
// of the room and the count.
uint32_t multibyte_raw(uint8_t *d, uint32_t room, const uint8_t *s, uint32_t count,
                       const LangId *lang, Case c, uint32_t &consumed) noexcept {
    const uint16_t *classes = chars::class_table(lang);
    const uint32_t budget = room < count ? room : count;
    CharCursor at;
    (void)limcpen(s, count, &at, lang);
    uint32_t i = 0;
    while (i < budget) {
        const uint32_t len = (classes[s[i]] & 3u) + 1u;
        if (len > budget - i) break;
        limral(&at, s + i, len, 0);
        cased_character(at, len, len == 1, c, d + i);
        i += len;
    }
    consumed = i;
    return i;
}

uint32_t raw_copy(char *dest, uint32_t room, const char *source, uint32_t count, const LangId *lang,
                  Case c, NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !lang || (!source && count) || room == 0 || count == 0) return 0;
    auto *d = reinterpret_cast<uint8_t *>(dest);
    const auto *s = reinterpret_cast<const uint8_t *>(source);
    uint32_t consumed = 0, w = 0;
    if (single_byte(lang)) {
        const SortRule *rules = c == Case::keep ? nullptr : sort_rules(lang, c == Case::upper);
        const uint8_t *map = case_map(lang, c);
        if (rules) {
            w = special_copy(d, room, s, count, lang, map, rules, c == Case::upper, consumed);
        } else {
            const uint32_t n = room < count ? room : count;
            for (uint32_t i = 0; i < n; ++i) d[i] = map ? map[s[i]] : s[i];
            w = consumed = n;
        }
    } else if (stateful(lang)) {
        w = stateful_raw(d, room, s, count, lang, c, consumed);
    } else {
        w = multibyte_raw(d, room, s, count, lang, c, consumed);
    }
    set_count(status, count_following_zero(s, consumed, count));
    return w;
}

// Capitalization of a single-byte text under the sort's casing rules: a letter
// that begins a word through the upper-case map and the upper-casing rules,
// one inside a word through the lower-case map and the lower-casing rules.
uint32_t special_capitalize(uint8_t *d, uint32_t room, const uint8_t *s, uint32_t count,
                            const LangId *lang, uint32_t &consumed) noexcept {
    const SortDef *sort = locale::sort_of(lang);
    const uint8_t *upper = chars::upper_map(lang), *lower = chars::lower_map(lang);
    const SortRule *up_rules = sort_rules(lang, true), *low_rules = sort_rules(lang, false);
    bool word_start = true;
    uint32_t i = 0, w = 0;
    while (i < count && w < room) {
        const uint8_t b = s[i];
        const int cls = word_class(lang, b);
        if (cls != 1) {
            d[w++] = b;
            ++i;
            word_start = cls != 2;
            continue;
        }
        const uint8_t mapped = word_start ? upper[b] : lower[b];
        const uint16_t u = universal(lang, mapped);
        const uint8_t bit = word_start ? LIS_SPECIAL_UPPER : LIS_SPECIAL_LOWER;
        const SortRule *rules = word_start ? up_rules : low_rules;
        const SortRule *r = nullptr;
        if (rules && sort->rule_flags && (sort->rule_flags[u] & bit)) {
            const uint16_t next = i + 1 < count ? universal(lang, lower[s[i + 1]]) : 0;
            r = rule_for(rules, u, next);
        }
        word_start = false;
        if (!r) {
            d[w++] = mapped;
            ++i;
            continue;
        }
        const uint32_t outputs = r->outputs == 2 ? 2 : r->outputs == 0 ? 0 : 1;
        if (outputs > room - w) break;
        if (outputs >= 1) d[w++] = byte_of(lang, r->output_1);
        if (outputs == 2) d[w++] = byte_of(lang, r->output_2);
        i += r->kind != 1 ? 2 : 1;
    }
    consumed = i;
    return w;
}

// Capitalization through cursors in a multibyte charset; in a shift-based one
// room is kept for the closing shift-in.
uint32_t multibyte_capitalize(char *dest, uint32_t room, const char *source, uint32_t count,
                              const LangId *lang, uint32_t &consumed) noexcept {
    CharCursor s, d;
    (void)limcpen(source, count, &s, lang);
    (void)limopen(dest, room, &d, lang, 1);
    const auto *start = reinterpret_cast<const uint8_t *>(source);
    auto *out = reinterpret_cast<uint8_t *>(dest);
    const bool shifts = d.stateful != 0;
    bool word_start = true;
    NlsStatus scratch{};
    for (;;) {
        const uint32_t used = static_cast<uint32_t>(s.pos - start);
        if (used >= count) break;
        const uint32_t len = limclen(&s);
        if (len > count - used) break;
        const bool single = limcsb(&s) != 0;
        uint32_t need = len;
        if (shifts) need += (single ? 0u : 1u) + (d.shifted != s.shifted ? 1u : 0u);
        if (need > room - static_cast<uint32_t>(d.pos - out)) break;
        const uint32_t cls = single ? chars::class_table(lang)[*s.pos] : limctv(&s);
        if (cls & (LIM_SB_UPPER | LIM_SB_LOWER)) {
            (void)(word_start ? limcpu(&d, &s, &scratch) : limcpl(&d, &s, &scratch));
            word_start = false;
        } else {
            const bool digit = single ? (cls & LIM_SB_DIGIT) != 0 : limdigx(&s) != 0;
            (void)limcpcx(&d, &s, &scratch);
            word_start = !digit;
        }
    }
    (void)limwclose(&d);
    uint32_t n = static_cast<uint32_t>(s.pos - start);
    if (n > count) n = count;
    consumed = n;
    return static_cast<uint32_t>(d.pos - out);
}

} // namespace
} // namespace vel::strings

using namespace vel::strings;

// Copies a byte count whole characters at a time; zero bytes are data.
extern "C" VELMNT23_API uint32_t lircop(char *dest, uint32_t room, const char *source,
                                        uint32_t count, const LangId *lang,
                                        NlsStatus *status) noexcept {
    return raw_copy(dest, room, source, count, lang, Case::keep, status);
}

// Copies a byte count in lower case; zero bytes are data.
extern "C" VELMNT23_API uint32_t lircpl(char *dest, uint32_t room, const char *source,
                                        uint32_t count, const LangId *lang,
                                        NlsStatus *status) noexcept {
    return raw_copy(dest, room, source, count, lang, Case::lower, status);
}

// Copies a byte count in upper case; zero bytes are data.
extern "C" VELMNT23_API uint32_t lircpu(char *dest, uint32_t room, const char *source,
                                        uint32_t count, const LangId *lang,
                                        NlsStatus *status) noexcept {
    return raw_copy(dest, room, source, count, lang, Case::upper, status);
}

// Copies a byte count with every word capitalized; zero bytes are data. The
// status result word receives the bytes written.
extern "C" VELMNT23_API uint32_t lirmcp(char *dest, uint32_t room, const char *source,
                                        uint32_t count, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (status) status->result = 0;
    const uint32_t budget = room < count ? room : count;
    if (!dest || !lang || !source || budget == 0) return 0;
    auto *d = reinterpret_cast<uint8_t *>(dest);
    const auto *s = reinterpret_cast<const uint8_t *>(source);
    uint32_t consumed = 0, w = 0;
    if (single_byte(lang)) {
        const SortDef *sort = vel::locale::sort_of(lang);
        if (sort->rule_flags && (sort->flags & (LIS_HAS_RULES_3 | LIS_HAS_RULES_4))) {
            w = special_capitalize(d, room, s, count, lang, consumed);
        } else {
            capitalize_buffer(d, s, budget, lang);
            w = consumed = budget;
        }
    } else {
        w = multibyte_capitalize(dest, room, source, count, lang, consumed);
    }
    set_count(status, consumed);
    if (status) status->result = w;
    return w;
}
