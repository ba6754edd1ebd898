// Counted copies (plain, to and from full-width forms, with case change),
// appending, and the cursor copy workers that do their character work.
#include "strings/internal.hpp"

namespace vel::strings {
namespace {

// One character as it is written: its bytes and whether it is written in a
// double-byte section (shift-based charsets).
struct Piece {
    uint8_t b[4] = {0, 0, 0, 0};
    uint32_t n = 0;
    bool multi = false;
};

enum class Width { keep, to_full, to_single };

// Consumes the run of shift bytes at s + i (before count); the last one sets
// the source mode.
void absorb_shifts(const uint8_t *s, uint32_t &i, uint32_t count, const LangId *lang,
                   bool &in_multi) noexcept {
    while (i < count && (s[i] == lang->shift_out || s[i] == lang->shift_in)) {
        in_multi = s[i] == lang->shift_out;
        ++i;
    }
}

// When a zero byte lies among the len bytes of the character at s + i (within
// count), the text ends at it: the bytes before it are no character, and the
// zero byte is the terminator. Returns true then, with i moved past the zero.
bool ends_in_character(const uint8_t *s, uint32_t &i, uint32_t count, uint32_t len) noexcept {
    const uint32_t z = chars::zero_offset(s + i, len, count - i);
    if (z >= len) return false;
    i += z + 1;
    return true;
}

Piece as_is(const uint8_t *ch, uint32_t len, bool multi) noexcept {
    Piece p;
    p.n = len < 4 ? len : 4;
    for (uint32_t i = 0; i < p.n; ++i) p.b[i] = ch[i];
    p.multi = multi;
    return p;
}

uint32_t code_of(const uint8_t *ch, uint32_t len) noexcept {
    uint32_t code = 0;
    for (uint32_t i = 0; i < len && i < 4; ++i) code = code * 256u + ch[i];
    return code;
}

// The character transformed for the copy at hand.
Piece transform(const LangId *lang, Width width, const uint8_t *ch, uint32_t len,
                bool multi) noexcept {
    if (width == Width::keep) return as_is(ch, len, multi);
    const chars::WideForms w = chars::wide_forms(lang);
    if (width == Width::to_full) {
        if (len != 1 || multi) return as_is(ch, len, multi);
        const uint32_t code = chars::wide_form_of(w, ch[0]);
        if (code == 0) return as_is(ch, len, multi);
        Piece p;
        p.n = chars::put_code(p.b, code);
        p.multi = true;
        return p;
    }
    if (len == 1 || !w.table) return as_is(ch, len, multi);
    const uint32_t code = code_of(ch, len);
    for (uint32_t byte = w.first; byte <= w.last; ++byte) {
        if (w.table[byte] != code) continue;
        Piece p;
        p.b[0] = static_cast<uint8_t>(byte);
        p.n = 1;
        return p;
    }
    return as_is(ch, len, multi);
}

uint32_t single_byte_copy(uint8_t *d, uint32_t room, const uint8_t *s, uint32_t count,
                          uint32_t &consumed) noexcept {
    const uint32_t n = room < count ? room : count;
    uint32_t i = 0;
    while (i < n) {
        const uint8_t b = s[i];
        d[i++] = b;
        if (b == 0) break;
    }
    consumed = i;
    return i;
}

// The copy of a shift-based text: the source opens in single-byte mode (a
// leading shift byte sets it), shift bytes after a character switch it, and
// the output writes a shift byte before each change of mode. Room is kept for
// a closing shift-in whenever a character goes out in a double-byte section.
uint32_t stateful_copy(uint8_t *d, uint32_t room, const uint8_t *s, uint32_t count,
                       const LangId *lang, Width width, uint32_t &consumed) noexcept {
    const uint8_t so = lang->shift_out, si = lang->shift_in;
    const uint32_t max_width = lang->max_width ? lang->max_width : 2;
    uint32_t i = 0, w = 0;
    bool in_multi = false, out_multi = false;
    absorb_shifts(s, i, count, lang, in_multi);
    while (i < count) {
        const uint32_t len = in_multi ? max_width : 1;
        uint32_t at = i;
        if (ends_in_character(s, at, count, len)) {
            // The terminator goes out in single-byte mode.
            if (1u + (out_multi ? 1u : 0u) > room - w) break;
            if (out_multi) d[w++] = si;
            out_multi = false;
            d[w++] = 0;
            i = at;
            break;
        }
        if (len > count - i) break;
        const Piece p = transform(lang, width, s + i, len, in_multi);
        const uint32_t shift = p.multi != out_multi ? 1 : 0;
        const uint32_t need = p.n + (p.multi ? 1 : 0) + shift;
        if (need > room - w) break;
        if (shift) {
            d[w++] = p.multi ? so : si;
            out_multi = p.multi;
        }
        for (uint32_t k = 0; k < p.n; ++k) d[w++] = p.b[k];
        i += len;
        absorb_shifts(s, i, count, lang, in_multi);
    }
    if (out_multi) d[w++] = si;
    consumed = i;
    return w;
}

// The copy of a multibyte text without shift state: whole characters, their
// lengths from the class table.
uint32_t multibyte_copy(uint8_t *d, uint32_t room, const uint8_t *s, uint32_t count,
                        const LangId *lang, Width width, uint32_t &consumed) noexcept {
    const uint16_t *classes = chars::class_table(lang);
    uint32_t i = 0, w = 0;
    while (i < count) {
        const uint32_t len = (classes[s[i]] & 3u) + 1u;
        uint32_t at = i;
        if (ends_in_character(s, at, count, len)) {
            if (w >= room) break;
            d[w++] = 0;
            i = at;
            break;
        }
        if (len > count - i) break;
        const Piece p = transform(lang, width, s + i, len, false);
        if (p.n > room - w) break;
        for (uint32_t k = 0; k < p.n; ++k) d[w++] = p.b[k];
        i += len;
    }
    consumed = i;
    return w;
}

uint32_t counted_copy(char *dest, uint32_t room, const char *source, uint32_t count,
                      const LangId *lang, Width width, NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !lang || (!source && count)) return 0;
    auto *d = reinterpret_cast<uint8_t *>(dest);
    const auto *s = reinterpret_cast<const uint8_t *>(source);
    if (count == 0 || room == 0) {
        if (room == 0) return 0;
        d[0] = 0;
        return 1;
    }
    uint32_t consumed = 0, w;
    if (single_byte(lang)) {
        w = single_byte_copy(d, room, s, count, consumed);
    } else if (stateful(lang)) {
        w = stateful_copy(d, room, s, count, lang, width, consumed);
    } else {
        w = multibyte_copy(d, room, s, count, lang, width, consumed);
    }
    if (w < room && (w == 0 || d[w - 1] != 0)) d[w++] = 0;
    set_count(status, count_following_zero(s, consumed, count));
    return w;
}

} // namespace

CopyResult cursor_copy(CharCursor *dest, uint32_t room, const uint8_t *s, uint32_t count,
                       NlsStatus *status) noexcept {
    clear_status(status);
    CopyResult r;
    if (count == 0 || room == 0) return r;
    const LangId *lang = dest->lang;
    uint8_t *d = dest->pos;
    uint32_t i = 0, w = 0;
    if (single_byte(lang)) {
        w = single_byte_copy(d, room, s, count, i);
    } else if (stateful(lang)) {
        const uint8_t so = lang->shift_out, si = lang->shift_in;
        const uint32_t max_width = lang->max_width ? lang->max_width : 2;
        bool in_multi = false, out_multi = dest->shifted != 0;
        absorb_shifts(s, i, count, lang, in_multi);
        while (w < room && i < count) {
            const uint32_t len = in_multi ? max_width : 1;
            uint32_t at = i;
            if (ends_in_character(s, at, count, len)) {
                if (1u + (out_multi ? 1u : 0u) > room - w) break;
                if (out_multi) d[w++] = si;
                out_multi = false;
                d[w++] = 0;
                i = at;
                break;
            }
            if (len > count - i) break;
            const uint32_t shift = in_multi != out_multi ? 1 : 0;
            if (len + shift > room - w) break;
            if (shift) {
                d[w++] = in_multi ? so : si;
                out_multi = in_multi;
            }
            for (uint32_t k = 0; k < len; ++k) d[w++] = s[i + k];
            i += len;
            absorb_shifts(s, i, count, lang, in_multi);
        }
        dest->shifted = out_multi ? 1 : 0;
    } else {
        const uint32_t budget = room < count ? room : count;
        w = multibyte_copy(d, budget, s, budget, lang, Width::keep, i);
    }
    set_count(status, count_following_zero(s, i, count));
    r.zero_copied = w > 0 && d[w - 1] == 0;
    r.written = r.zero_copied ? w - 1 : w;
    dest->pos += r.written;
    return r;
}

namespace {

// A sort's casing rules for one direction, when the sort has them.
const SortRule *casing_rules(const LangId *lang, bool up) noexcept {
    const SortDef *sort = locale::sort_of(lang);
    if (!sort->rule_flags) return nullptr;
    if (up) return (sort->flags & LIS_HAS_RULES_3) ? sort->rule_table_3 : nullptr;
    return (sort->flags & LIS_HAS_RULES_4) ? sort->rule_table_4 : nullptr;
}

// Single-byte case copy under the sort's casing rules: a character with a rule
// may become another, or two (when room remains), and a pair rule takes the
// following source byte with it.
uint32_t special_case_copy(uint8_t *d, uint32_t room, const uint8_t *s, uint32_t count,
                           const LangId *lang, const uint8_t *map, const SortRule *rules, bool up,
                           uint32_t &consumed) noexcept {
    const SortDef *sort = locale::sort_of(lang);
    const uint16_t *to_u = locale::to_universal_of(lang);
    const uint8_t *from_u = locale::from_universal_of(lang);
    const uint8_t bit = up ? LIS_SPECIAL_UPPER : LIS_SPECIAL_LOWER;
    const auto universal = [&](uint8_t b) -> uint16_t {
        const uint16_t u = to_u ? to_u[b] : b;
        return u < 1000 ? u : static_cast<uint16_t>(LIC_NO_CHARACTER);
    };
    const auto byte_of = [&](uint16_t u) -> uint8_t {
        return from_u && u < 1000 ? from_u[u] : '?';
    };
    if (s[0] == 0) {
        d[0] = 0;
        consumed = 1;
        return 1;
    }
    uint32_t i = 0, w = 0;
    while (i < count && w < room && s[i] != 0) {
        const uint8_t mapped = map[s[i++]];
        d[w++] = mapped;
        const uint16_t u = universal(mapped);
        if (!(sort->rule_flags[u] & bit)) continue;
        for (const SortRule *r = rules; r->kind != 0; ++r) {
            if (r->code != u) continue;
            if (r->kind != 1) {
                const uint16_t next = (i < count && s[i] != 0) ? universal(map[s[i]]) : 0;
                if (r->next != next) break;
                ++i;
            }
            d[w - 1] = byte_of(r->output_1);
            if (r->outputs == 2 && w < room) d[w++] = byte_of(r->output_2);
            break;
        }
    }
    if (i < count && w < room && s[i] == 0) {
        d[w++] = 0;
        ++i;
    }
    consumed = i;
    return w;
}

// The case of one character of a multibyte charset: single bytes through the
// case map, others by their class word's delta, in the character's own length.
void case_character(const CharCursor &at, uint32_t len, bool single, const uint8_t *map, bool up,
                    uint8_t *out) noexcept {
    if (single) {
        out[0] = map ? map[*at.pos] : *at.pos;
        return;
    }
    const uint32_t code = up ? lim2wux(&at) : lim2wlx(&at);
    for (uint32_t k = 0; k < len; ++k) out[k] = static_cast<uint8_t>(code >> (8 * (len - 1 - k)));
}

uint32_t case_copy(CharCursor *dest, uint32_t room, CharCursor *source, uint32_t count, bool up,
                   NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !source || !dest->lang || room == 0 || count == 0) return 0;
    const LangId *lang = dest->lang;
    count = bounded_count(source, count);
    if (count == 0) return 0;
    const uint8_t *map = up ? chars::upper_map(lang) : chars::lower_map(lang);
    const uint8_t *s = source->pos;
    uint8_t *d = dest->pos;
    uint32_t i = 0, w = 0;
    if (single_byte(lang)) {
        const SortRule *rules = casing_rules(lang, up);
        if (rules) {
            w = special_case_copy(d, room, s, count, lang, map, rules, up, i);
        } else {
            const uint32_t n = room < count ? room : count;
            while (i < n) {
                const uint8_t b = s[i++];
                d[w++] = map ? map[b] : b;
                if (b == 0) break;
            }
        }
    } else if (stateful(lang)) {
        const uint8_t so = lang->shift_out, si = lang->shift_in;
        const uint32_t max_width = lang->max_width ? lang->max_width : 2;
        bool in_multi = source->shifted != 0, out_multi = dest->shifted != 0;
        CharCursor at = *source;
        absorb_shifts(s, i, count, lang, in_multi);
        while (w < room && i < count) {
            const uint32_t len = in_multi ? max_width : 1;
            if (len > 4) break;
            uint32_t end = i;
            if (ends_in_character(s, end, count, len)) {
                if (1u + (out_multi ? 1u : 0u) > room - w) break;
                if (out_multi) d[w++] = si;
                out_multi = false;
                in_multi = false;
                d[w++] = 0;
                i = end;
                break;
            }
            if (len > count - i) break;
            const uint32_t shift = in_multi != out_multi ? 1 : 0;
            if (len + shift > room - w) break;
            if (shift) {
                d[w++] = in_multi ? so : si;
                out_multi = in_multi;
            }
            limral(&at, s + i, len, 0);
            at.shifted = in_multi ? 1 : 0;
            case_character(at, len, !in_multi, map, up, d + w);
            w += len;
            i += len;
            absorb_shifts(s, i, count, lang, in_multi);
        }
        source->shifted = in_multi ? 1 : 0;
        dest->shifted = out_multi ? 1 : 0;
    } else {
        const uint16_t *classes = chars::class_table(lang);
        const uint32_t budget = room < count ? room : count;
        CharCursor at = *source;
        while (i < budget) {
            const uint32_t len = (classes[s[i]] & 3u) + 1u;
            uint32_t end = i;
            if (ends_in_character(s, end, budget, len)) {
                d[w++] = 0;
                i = end;
                break;
            }
            if (len > budget - i) break;
            limral(&at, s + i, len, 0);
            case_character(at, len, len == 1, map, up, d + w);
            w += len;
            i += len;
        }
    }
    source->pos += i;
    dest->pos += w;
    set_count(status, i);
    return w;
}

uint32_t counted_case_copy(char *dest, uint32_t room, const char *source, uint32_t count,
                           const LangId *lang, bool up, NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !lang || (!source && count)) return 0;
    CharCursor s, d;
    const uint32_t absorbed = limcpen(source, count, &s, lang);
    (void)limopen(dest, room, &d, lang, 1);
    const uint32_t n = case_copy(&d, room, &s, count - absorbed, up, status);
    const uint32_t consumed = (status ? status->count : 0) + absorbed;
    auto *out = reinterpret_cast<uint8_t *>(dest);
    uint32_t written = n;
    if (stateful(lang)) {
        if (n == room && d.shifted && n > 0) {
            const uint32_t back = lang->max_width < n ? lang->max_width : n;
            d.pos -= back;
            if (d.pos > out && d.pos[-1] == lang->shift_out) {
                --d.pos;
                d.shifted = 0;
            }
        }
        written = static_cast<uint32_t>(d.pos - out);
        if (room != 0 && !(written > 0 && out[written - 1] == 0)) {
            if (written + (d.shifted ? 1u : 0u) + 1u <= room)
                written += limwterm(&d);
            else
                written += limwclose(&d);
        }
    } else if (room > written && (written == 0 || out[written - 1] != 0)) {
        out[written++] = 0;
    }
    set_count(status, consumed);
    return written;
}

} // namespace
} // namespace vel::strings

using namespace vel::strings;

// Copies whole characters of a counted text.
extern "C" VELMNT23_API uint32_t lincop(char *dest, uint32_t room, const char *source,
                                        uint32_t count, const LangId *lang,
                                        NlsStatus *status) noexcept {
    return counted_copy(dest, room, source, count, lang, Width::keep, status);
}

// Copies a counted text, writing single-byte characters in full width.
extern "C" VELMNT23_API uint32_t lincpm(char *dest, uint32_t room, const char *source,
                                        uint32_t count, const LangId *lang,
                                        NlsStatus *status) noexcept {
    return counted_copy(dest, room, source, count, lang, Width::to_full, status);
}

// Copies a counted text, writing full-width characters as single bytes.
extern "C" VELMNT23_API uint32_t lincps(char *dest, uint32_t room, const char *source,
                                        uint32_t count, const LangId *lang,
                                        NlsStatus *status) noexcept {
    return counted_copy(dest, room, source, count, lang, Width::to_single, status);
}

// Copies a counted text in lower case.
extern "C" VELMNT23_API uint32_t lincpl(char *dest, uint32_t room, const char *source,
                                        uint32_t count, const LangId *lang,
                                        NlsStatus *status) noexcept {
    return counted_case_copy(dest, room, source, count, lang, false, status);
}

// Copies a counted text in upper case.
extern "C" VELMNT23_API uint32_t lincpu(char *dest, uint32_t room, const char *source,
                                        uint32_t count, const LangId *lang,
                                        NlsStatus *status) noexcept {
    return counted_case_copy(dest, room, source, count, lang, true, status);
}

// Copies a counted text into an output cursor.
extern "C" VELMNT23_API uint32_t liicps(CharCursor *dest, uint32_t room, const char *source,
                                        uint32_t count, NlsStatus *status) noexcept {
    if (!dest || !dest->lang || (!source && count)) {
        clear_status(status);
        return 0;
    }
    return cursor_copy(dest, room, reinterpret_cast<const uint8_t *>(source), count, status)
        .written;
}

// Copies from an input cursor into an output cursor in lower case.
extern "C" VELMNT23_API uint32_t liicpl(CharCursor *dest, uint32_t room, CharCursor *source,
                                        uint32_t count, NlsStatus *status) noexcept {
    return case_copy(dest, room, source, count, false, status);
}

// Copies from an input cursor into an output cursor in upper case.
extern "C" VELMNT23_API uint32_t liicpu(CharCursor *dest, uint32_t room, CharCursor *source,
                                        uint32_t count, NlsStatus *status) noexcept {
    return case_copy(dest, room, source, count, true, status);
}

// Appends a terminated text to the terminated text in dest.
extern "C" VELMNT23_API uint32_t lincat(char *dest, const char *source, uint32_t room,
                                        const LangId *lang, NlsStatus *status) noexcept {
    clear_status(status);
    if (status) status->result = 0;
    if (!dest || !source || !lang || room == 0) return 0;
    auto *out = reinterpret_cast<uint8_t *>(dest);
    CharCursor d;
    (void)limopen(dest, room, &d, lang, 0);
    // The destination's own text must end within the room; the walk never
    // leaves it.
    for (;;) {
        const uint32_t used = static_cast<uint32_t>(d.pos - out);
        if (used >= room) {
            if (status) status->result = room;
            return 0;
        }
        if (vel::chars::at_text_end(&d)) break;
        if (limclen(&d) > room - used) {
            if (status) status->result = used;
            return 0;
        }
        limadv(&d);
    }
    (void)limr2w(&d, nullptr);
    const uint32_t left = room - static_cast<uint32_t>(d.pos - out);
    const CopyResult r =
        cursor_copy(&d, left, reinterpret_cast<const uint8_t *>(source), LIM_TERM_LIMIT, status);
    uint32_t result = r.written;
    if (r.written == 0) {
        (void)limwterm(&d);
    } else if (r.zero_copied && r.written + 1 + (d.shifted ? 1u : 0u) <= left) {
        result += limwterm(&d);
    }
    // A source that did not fit whole is reported as every truncating copy
    // reports it; the bytes written stay.
    if (!r.zero_copied) vel::set_status(status, vel::Nls::no_room);
    if (status) status->result = static_cast<uint32_t>(d.pos - out);
    return result;
}
