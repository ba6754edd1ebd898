// Cursor-to-cursor copies: plain, by a number of characters, by display
// columns, capitalized and in base-letter form. Both cursors advance; no
// closing shift-in is written (the caller closes the output).
#include "strings/cursor_ops.hpp"

namespace vel::strings {
namespace {

// After a character that ended at i: a shift byte that follows it is taken into
// the input state and stepped over (a shift-in only after a character other than
// the zero byte).
inline void take_following_shift(const uint8_t *s, uint32_t count, uint8_t so, uint8_t si,
                                 uint8_t last, uint32_t &i, bool &in) noexcept {
    // The shift byte counts as consumed input but is not written here. The copy loops write a
    // shift byte of their own when the next character needs it, so with 'A' followed by the
    // shift-out, i ends past both bytes and in is true while the output state stays as it was.
    if (i < count && (s[i] == so || (s[i] == si && last != 0))) {
        in = s[i] == so;
        ++i;
    }
}

// Classification goes through universal codes: the language's table maps the byte, and without a
// table the byte is its own code. Codes of 1000 and up are not looked up in liclas and count as no
// letter.
bool is_letter_byte(const LangId *lang, uint8_t b) noexcept {
    const uint16_t *to_u = locale::to_universal_of(lang);
    const uint16_t u = to_u ? to_u[b] : b;
    return u < 1000 && (liclas[u] & (LIC_UPPER | LIC_LOWER)) != 0;
}
bool is_digit_byte(const LangId *lang, uint8_t b) noexcept {
    const uint16_t *to_u = locale::to_universal_of(lang);
    const uint16_t u = to_u ? to_u[b] : b;
    return u < 1000 && (liclas[u] & LIC_DIGIT) != 0;
}

// Callers use the result as an index into the sort's per-code tables without testing it, so codes
// of 1000 and up are folded into LIC_NO_CHARACTER here.
uint16_t universal_of(const LangId *lang, uint8_t b) noexcept {
    const uint16_t *to_u = locale::to_universal_of(lang);
    const uint16_t u = to_u ? to_u[b] : b;
    return u < 1000 ? u : static_cast<uint16_t>(LIC_NO_CHARACTER);
}
// The way back from a universal code to a byte of the language; a missing table or a code of 1000
// and up gives a question mark instead of an out-of-range read.
uint8_t byte_of_universal(const LangId *lang, uint16_t u) noexcept {
    const uint8_t *from_u = locale::from_universal_of(lang);
    return from_u && u < 1000 ? from_u[u] : static_cast<uint8_t>('?');
}

// The first rule of a list for u that applies given the next source byte;
// null when none does. A pair rule sets takes_next.
const SortRule *find_rule(const SortRule *rules, uint16_t u, int32_t next_u,
                          bool &takes_next) noexcept {
    // Cleared before the null test, so the caller can read it whatever is returned.
    takes_next = false;
    if (!rules) return nullptr;
    // An entry of kind 0 ends the list, so a rule table must carry one.
    for (const SortRule *r = rules; r->kind != 0; ++r) {
        if (r->code != u) continue;
        if (r->kind == 1) return r;
        // A next_u of -1 stands for no following character and matches no pair rule, so a pair is
        // not completed across the end of the text.
        if (next_u >= 0 && r->next == static_cast<uint16_t>(next_u)) {
            takes_next = true;
            return r;
        }
        return nullptr;
    }
    return nullptr;
}

} // namespace

// Chooses one of three loops by the output's language: single byte, lengths from a class table, or
// shift states. Returns the bytes written, while the status count gets the bytes consumed; the two
// differ when shift bytes are absorbed or inserted. A character is copied whole or not at all, and
// a zero byte is copied and then ends the copy.
uint32_t cursor_copy_chars(CharCursor *dest, uint32_t room, CharCursor *src, uint32_t count,
                           NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !src || !dest->lang || room == 0 || count == 0) return 0;
    count = bounded_count(src, count);
    room = room_left(dest, room);
    const LangId *lang = dest->lang;
    const uint8_t *s = src->pos;
    uint8_t *d = dest->pos;
    uint32_t i = 0, w = 0;
    if (single_byte(lang)) {
        const uint32_t n = room < count ? room : count;
        while (i < n) {
            const uint8_t b = s[i];
            d[w++] = b;
            ++i;
            if (b == 0) break;
        }
    } else if (!stateful(lang)) {
        const uint16_t *classes = chars::class_table(lang);
        // Each input byte gives one output byte in this mode, so a single bound covers both the
        // reads and the writes.
        const uint32_t budget = room < count ? room : count;
        while (i < budget) {
            // The low two bits of the class hold the length minus one: a value of 1 means a
            // two-byte character. With a budget of 5 and two-byte characters, two are copied and
            // the loop stops at 4, since the third would need bytes 4 and 5.
            const uint32_t len = (classes[s[i]] & 3u) + 1u;
            if (len > budget - i) break;
            for (uint32_t k = 0; k < len; ++k) d[w++] = s[i + k];
            i += len;
            if (s[i - 1] == 0) break;
        }
    } else {
        const uint8_t so = lang->shift_out, si = lang->shift_in;
        const uint32_t max_width = lang->max_width ? lang->max_width : 2;
        // Input and output states are tracked apart, because the two cursors may start in
        // different states and input shift bytes are not copied as they come.
        bool in = src->shifted != 0, out = dest->shifted != 0;
        while (i < count && w < room) {
            const uint32_t width = in ? max_width : 1;
            if (width > count - i) break;
            const uint32_t shift = in != out ? 1 : 0;
            // Shift byte and character must fit together. With a width of 2, a shifted input and
            // an unshifted output, 3 bytes are needed; with 2 left the loop ends before writing,
            // so no shift byte is left without its character.
            if (width + shift > room - w) break;
            if (shift) {
                d[w++] = in ? so : si;
                out = in;
            }
            for (uint32_t k = 0; k < width; ++k) d[w++] = s[i + k];
            i += width;
            // Read before the following shift is taken, since that moves i and s[i - 1] would then
            // be the shift byte.
            const uint8_t last = s[i - 1];
            take_following_shift(s, count, so, si, last, i, in);
            if (last == 0) break;
        }
        // The states are stored with the cursors so that a later call can go on from the middle of
        // a shifted run.
        src->shifted = in ? 1 : 0;
        dest->shifted = out ? 1 : 0;
    }
    src->pos += i;
    dest->pos += w;
    set_count(status, i);
    return w;
}

// Works in two passes: a cursor over the text turns the number of characters into a number of
// bytes, then cursor_copy does the copying and applies the room.
uint32_t copy_characters(CharCursor *dest, uint32_t room, const uint8_t *text, uint32_t characters,
                         NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !dest->lang || !text || room == 0 || characters == 0) return 0;
    CharCursor c;
    (void)limcpen(text, LIM_TERM_LIMIT, &c, dest->lang);
    uint32_t n = 0;
    while (n < characters && *c.pos != 0) {
        const uint32_t len = limclen(&c);
        bool cut = false;
        // Looks for a terminator inside a multibyte character. Stepping over such a character
        // would carry the cursor past the end of the text, so the walk stops in front of it.
        for (uint32_t k = 1; k < len && !c.single && !c.stateful; ++k)
            if (c.pos[k] == 0) cut = true;
        if (cut) break;
        limadv(&c);
        ++n;
    }
    uint32_t bytes = static_cast<uint32_t>(c.pos - text);
    // The terminator is included when the text ends before the requested number of characters. For
    // "ab", asking for 5 gives 3 bytes with the zero, and asking for 2 gives 2 bytes without it.
    if (n < characters && *c.pos == 0) ++bytes;
    return cursor_copy(dest, room, text, bytes, status).written;
}

// Follows the loops of cursor_copy_chars with a third bound, the display columns. The copy ends at
// the first character that is too wide for the columns left; later, narrower ones are not tried.
uint32_t copy_columns(CharCursor *dest, uint32_t room, CharCursor *src, uint32_t count,
                      uint32_t columns, NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !src || !dest->lang || room == 0 || count == 0 || columns == 0) return 0;
    count = bounded_count(src, count);
    room = room_left(dest, room);
    const LangId *lang = dest->lang;
    const uint8_t *s = src->pos;
    uint8_t *d = dest->pos;
    uint32_t i = 0, w = 0, used = 0;
    bool stopped_at_zero = false;
    if (single_byte(lang)) {
        uint32_t n = room < count ? room : count;
        // A byte takes one column here, so the column limit is simply another limit on bytes.
        if (columns < n) n = columns;
        while (i < n) {
            const uint8_t b = s[i];
            d[w++] = b;
            ++i;
            if (b == 0) {
                stopped_at_zero = true;
                break;
            }
        }
    } else {
        const bool shift_based = stateful(lang);
        const uint8_t so = lang->shift_out, si = lang->shift_in;
        const uint32_t max_width = lang->max_width ? lang->max_width : 2;
        const uint16_t *classes = shift_based ? nullptr : chars::class_table(lang);
        bool in = src->shifted != 0, out = dest->shifted != 0;
        // A scratch cursor that is set on each character in turn so that its width can be
        // measured; src itself moves after the loop.
        CharCursor at = *src;
        while (i < count && w < room) {
            const uint32_t len = shift_based ? (in ? max_width : 1) : (classes[s[i]] & 3u) + 1u;
            if (len > count - i) break;
            limral(&at, s + i, len, 0);
            at.shifted = in ? 1 : 0;
            // One-byte characters count as one column without being measured, and that includes
            // the zero byte.
            const uint32_t cols = (len == 1) ? 1 : limdspx(&at);
            // used never exceeds columns, so the subtraction cannot wrap. With 3 columns and
            // characters two columns wide, the first leaves 1 and the second is refused.
            if (cols > columns - used) break;
            const uint32_t shift = (shift_based && in != out) ? 1 : 0;
            if (len + shift > room - w) break;
            if (shift) {
                d[w++] = in ? so : si;
                out = in;
            }
            for (uint32_t k = 0; k < len; ++k) d[w++] = s[i + k];
            i += len;
            used += cols;
            const uint8_t last = s[i - 1];
            if (shift_based) take_following_shift(s, count, so, si, last, i, in);
            if (last == 0) {
                stopped_at_zero = true;
                break;
            }
            if (i >= count) break;
        }
        src->shifted = in ? 1 : 0;
        dest->shifted = out ? 1 : 0;
    }
    // A terminator right behind the last copied character is taken along even if the columns are
    // used up. "ab" with 2 columns and enough room and count writes 3 bytes, the zero included.
    if (!stopped_at_zero && i < count && w < room && s[i] == 0) {
        d[w++] = 0;
        ++i;
    }
    src->pos += i;
    dest->pos += w;
    set_count(status, i);
    return w;
}

// One flag, up, drives the capitals: it starts true, a letter or a digit clears it, and any other
// character sets it. So "3rd o'neil" becomes "3rd O'Neil": the digit keeps the r small, and the
// apostrophe starts a new word. The bytes written are returned and also stored in the status
// result.
uint32_t copy_capitalized(CharCursor *dest, uint32_t room, CharCursor *src, uint32_t count,
                          NlsStatus *status) noexcept {
    clear_status(status);
    if (status) status->result = 0;
    if (!dest || !src || !dest->lang || room == 0 || count == 0) return 0;
    count = bounded_count(src, count);
    room = room_left(dest, room);
    const LangId *lang = dest->lang;
    const uint8_t *upper = chars::upper_map(lang), *lower = chars::lower_map(lang);
    const uint8_t *s = src->pos;
    uint8_t *d = dest->pos;
    uint32_t i = 0, w = 0;
    bool up = true;
    if (single_byte(lang)) {
        const SortDef *sort = locale::sort_of(lang);
        // Special casing rules are consulted when the sort has per-code flags and at least one of
        // the two rule tables. Table 3 serves upper case and table 4 lower case; the one that is
        // absent stays null, and find_rule then finds nothing.
        const bool special =
            sort->rule_flags && (sort->flags & (LIS_HAS_RULES_3 | LIS_HAS_RULES_4)) != 0;
        const SortRule *up_rules = (sort->flags & LIS_HAS_RULES_3) ? sort->rule_table_3 : nullptr;
        const SortRule *low_rules = (sort->flags & LIS_HAS_RULES_4) ? sort->rule_table_4 : nullptr;
        const uint32_t n = room < count ? room : count;
        // The room is tested apart from n, because a rule with two outputs can make the output
        // longer than the input read so far.
        while (i < n && w < room) {
            const uint8_t b = s[i++];
            if (!is_letter_byte(lang, b)) {
                d[w++] = b;
                up = !is_digit_byte(lang, b);
                if (b == 0) break;
                continue;
            }
            const uint8_t *map = up ? upper : lower;
            const uint8_t mapped = map ? map[b] : b;
            d[w++] = mapped;
            if (special) {
                const uint16_t u = universal_of(lang, mapped);
                const uint8_t bit = up ? LIS_SPECIAL_UPPER : LIS_SPECIAL_LOWER;
                // The flag is looked up for the byte after case mapping, so the rules are keyed by
                // the upper or lower form and not by the source byte.
                if (sort->rule_flags[u] & bit) {
                    // The following byte is lowered first, so a pair rule matches whatever the
                    // case of its second letter. i already points past the current byte, and the
                    // end of the range or a zero byte gives -1.
                    const int32_t next =
                        (i < n && s[i] != 0) ? universal_of(lang, lower ? lower[s[i]] : s[i]) : -1;
                    bool takes_next = false;
                    const SortRule *r = find_rule(up ? up_rules : low_rules, u, next, takes_next);
                    if (r) {
                        // A pair rule uses up the second source byte too, so that byte is not
                        // cased on its own.
                        if (takes_next) ++i;
                        // Takes back the plainly mapped byte, which the rule's outputs replace.
                        // With w at 5 after that byte, two outputs lead to 4 and then 6; a first
                        // output of zero writes nothing in its place.
                        --w;
                        if (r->outputs >= 1 && r->output_1 != 0)
                            d[w++] = byte_of_universal(lang, r->output_1);
                        if (r->outputs == 2 && w < room)
                            d[w++] = byte_of_universal(lang, r->output_2);
                    }
                }
            }
            up = false;
        }
    } else {
        const bool shift_based = stateful(lang);
        const uint8_t so = lang->shift_out, si = lang->shift_in;
        const uint32_t max_width = lang->max_width ? lang->max_width : 2;
        const uint16_t *classes = chars::class_table(lang);
        const uint32_t budget = room < count ? room : count;
        bool in = src->shifted != 0, out = dest->shifted != 0;
        CharCursor at = *src;
        while (i < count && w < budget) {
            const uint32_t len = shift_based ? (in ? max_width : 1) : (classes[s[i]] & 3u) + 1u;
            // The case-mapped character is handled as a 32-bit code below, which holds no more
            // than 4 bytes.
            if (len > count - i || len > 4) break;
            const uint32_t shift = (shift_based && in != out) ? 1 : 0;
            if (len + shift > room - w || (!shift_based && len > budget - w)) break;
            if (shift) {
                d[w++] = in ? so : si;
                out = in;
            }
            limral(&at, s + i, len, 0);
            // In shift-based text the scratch cursor must carry the current input state, as the
            // bytes alone do not tell how they are to be read.
            at.shifted = in ? 1 : 0;
            const bool single_char = len == 1;
            bool letter, digit;
            if (single_char) {
                // There is no class lookup in shift-based text; one-byte characters are classified
                // through their universal codes instead.
                const uint16_t cls = shift_based ? 0 : classes[s[i]];
                const uint8_t b = s[i];
                letter = shift_based ? is_letter_byte(lang, b)
                                     : (cls & (LIM_SB_UPPER | LIM_SB_LOWER)) != 0;
                digit = shift_based ? is_digit_byte(lang, b) : (cls & LIM_SB_DIGIT) != 0;
                if (letter) {
                    const uint8_t *map = up ? upper : lower;
                    d[w] = map ? map[b] : b;
                } else {
                    d[w] = b;
                }
            } else {
                const uint32_t cls = limctv(&at);
                letter = (cls & (LIM_MB_UPPER | LIM_MB_LOWER)) != 0;
                digit = (cls & LIM_MB_DIGIT) != 0;
                const uint32_t code =
                    letter ? (up ? lim2wux(&at) : lim2wlx(&at)) : chars::cursor_code(&at);
                // Stores the code with its highest byte first. For a length of 2, the code 0x8341
                // gives 0x83 and then 0x41.
                for (uint32_t k = 0; k < len; ++k)
                    d[w + k] = static_cast<uint8_t>(code >> (8 * (len - 1 - k)));
            }
            w += len;
            i += len;
            // The same rule as in the single-byte loop: only a character that is neither letter
            // nor digit starts a new word.
            up = letter ? false : !digit;
            const uint8_t last = s[i - 1];
            if (shift_based) take_following_shift(s, count, so, si, last, i, in);
            if (last == 0) break;
        }
        src->shifted = in ? 1 : 0;
        dest->shifted = out ? 1 : 0;
    }
    src->pos += i;
    dest->pos += w;
    set_count(status, i);
    if (status) status->result = w;
    return w;
}

// Stops before the terminator, which is stepped over but not written. If the output fills up, the
// status says no_room and the source stays at the first character not written, while what was
// written before it is kept.
uint32_t copy_base_letters(CharCursor *dest, uint32_t room, CharCursor *src, uint32_t count,
                           NlsStatus *status) noexcept {
    clear_status(status);
    if (status) status->result = 0;
    if (!dest || !src || !dest->lang || room == 0 || count == 0) return 0;
    count = bounded_count(src, count);
    room = room_left(dest, room);
    const LangId *lang = dest->lang;
    const SortDef *sort = locale::sort_of(lang);
    const uint8_t *s = src->pos;
    uint8_t *d = dest->pos;
    uint32_t i = 0, w = 0;
    bool no_room = false;
    // Without a usable base-letter table the text is lowered instead, byte by byte for single-byte
    // languages and through the cursor functions for the others.
    if (lang->sort == 0 || !single_byte(lang) || !sort->base_letters) {
        if (single_byte(lang)) {
            const uint8_t *lower = chars::lower_map(lang);
            while (i < count && s[i] != 0) {
                if (w >= room) {
                    no_room = true;
                    break;
                }
                d[w++] = lower ? lower[s[i]] : s[i];
                ++i;
            }
        } else {
            // The walk runs on copies, so that the real cursors change in one place, after the
            // loop.
            CharCursor in = *src;
            CharCursor out = *dest;
            while (static_cast<uint32_t>(in.pos - s) < count && *in.pos != 0) {
                const uint32_t len = limclen(&in);
                const uint32_t at = static_cast<uint32_t>(in.pos - s);
                if (len > count - at) break;
                NlsStatus st{};
                const uint32_t need = limcpbx(&out, &in, &st);
                // The size is asked for before anything is written, so a character that does not
                // fit leaves the output cursor untouched.
                if (need > room - static_cast<uint32_t>(out.pos - d)) {
                    no_room = true;
                    break;
                }
                (void)limcpl(&out, &in, &st);
            }
            // Turned back into offsets so that the shared ending can move the cursors; that ending
            // does not handle shift states, so they are copied here.
            i = static_cast<uint32_t>(in.pos - s);
            w = static_cast<uint32_t>(out.pos - d);
            src->shifted = in.shifted;
            dest->shifted = out.shifted;
        }
    } else {
        while (i < count && s[i] != 0) {
            const uint16_t u = universal_of(lang, s[i]);
            const SortRule *rule = nullptr;
            bool takes_next = false;
            // A rule, where one applies, wins over the base-letter table. It can join two source
            // bytes or give two output bytes, which a table with one entry per code cannot.
            if (sort->rule_flags && (sort->flags & LIS_HAS_CASE_TABLE) && sort->base_rules &&
                (sort->rule_flags[u] & LIS_BASE_RULE)) {
                const int32_t next =
                    (i + 1 < count && s[i + 1] != 0) ? universal_of(lang, s[i + 1]) : -1;
                rule = find_rule(sort->base_rules, u, next, takes_next);
            }
            if (rule) {
                const uint32_t need = rule->outputs == 2 ? 2 : 1;
                // Both outputs must fit before either is written; with one byte left, a rule of
                // two outputs ends the copy and its source byte stays unread.
                if (need > room - w) {
                    no_room = true;
                    break;
                }
                d[w++] = byte_of_universal(lang, rule->output_1);
                if (rule->outputs == 2) d[w++] = byte_of_universal(lang, rule->output_2);
                i += takes_next ? 2 : 1;
                continue;
            }
            const uint16_t base = sort->base_letters[u];
            // A base of zero means the character has no base form: it is consumed and leaves
            // nothing in the output.
            if (base != 0) {
                if (w >= room) {
                    no_room = true;
                    break;
                }
                d[w++] = byte_of_universal(lang, base);
            }
            ++i;
        }
    }
    // The terminator is counted as consumed but not as written: "abc" with enough count gives a
    // status count of 4 and a result of 3.
    if (!no_room && i < count && s[i] == 0) ++i;
    if (no_room) set_status(status, Nls::no_room);
    src->pos += i;
    dest->pos += w;
    set_count(status, i);
    if (status) status->result = w;
    return w;
}

} // namespace vel::strings

using namespace vel::strings;

// Copies characters from an input cursor to an output cursor.
extern "C" VELMNT23_API uint32_t liicop(CharCursor *dest, uint32_t room, CharCursor *source,
                                        uint32_t count, NlsStatus *status) noexcept {
    // Null cursors are passed on as they are, since the worker tests them before reading through
    // them.
    return cursor_copy_chars(dest, room, source, count, status);
}

// Copies at most a number of characters of a terminated text into a cursor.
extern "C" VELMNT23_API uint32_t liiccp(CharCursor *dest, uint32_t room, const char *text,
                                        uint32_t characters, NlsStatus *status) noexcept {
    return copy_characters(dest, room, reinterpret_cast<const uint8_t *>(text), characters, status);
}

// Copies characters while they fit in a number of display columns.
extern "C" VELMNT23_API uint32_t liicdp(CharCursor *dest, uint32_t room, CharCursor *source,
                                        uint32_t count, uint32_t columns,
                                        NlsStatus *status) noexcept {
    return copy_columns(dest, room, source, count, columns, status);
}

// Copies with initial capitals: the first letter of each word upper case.
extern "C" VELMNT23_API uint32_t liicpc(CharCursor *dest, uint32_t room, CharCursor *source,
                                        uint32_t count, NlsStatus *status) noexcept {
    return copy_capitalized(dest, room, source, count, status);
}

// Copies the base-letter form of a text under the handle's sort.
extern "C" VELMNT23_API uint32_t liibas(CharCursor *dest, uint32_t room, CharCursor *source,
                                        uint32_t count, NlsStatus *status) noexcept {
    return copy_base_letters(dest, room, source, count, status);
}
