// Locale name matching: which day or month name, yes/no, AM/PM or AD/BC item
// a text names, in full or as the beginning of an input, ignoring case.
#include <cstring>

#include "frame/status.hpp"
#include "locale/handle.hpp"
#include "locale/items.hpp"
#include "velmnt23/chars.h"
#include "velmnt23/strings.h"

namespace vel::locale {
namespace {

constexpr uint32_t no_match = 82;

// The item groups a range must keep to, by their first and last codes.
constexpr uint32_t groups[][2] = {{0, 6},   {7, 13},  {14, 25}, {26, 37},
                                  {38, 39}, {40, 41}, {42, 43}};

bool range_in_one_group(uint32_t first, uint32_t last) noexcept {
    if (first > last) return false;
    for (const auto &g : groups)
        if (first >= g[0] && last <= g[1]) return true;
    return false;
}

bool is_yes_no(uint32_t code) noexcept {
    return code == 38 || code == 39;
}

// A candidate item in the handle's charset: the stored text itself when it
// needs no conversion, else its conversion in the buffer.
struct Candidate {
    const char *text;
    uint32_t length;
    char converted[100];
};

bool ascii_based(const CharsetDesc *d) noexcept {
    return (d->flags & LIC_ASCII_BASED) != 0;
}

// True when every byte is below 0x80.
bool plain_ascii(const char *text, uint32_t length) noexcept {
    for (uint32_t i = 0; i < length; ++i)
        if (static_cast<uint8_t>(text[i]) >= 0x80) return false;
    return true;
}

// The stored text of a name item (codes 0 to 43), as the item table gives it:
// the names and indicators of the date language, yes and no of the language,
// in the language's text charset. The bytes run to the zero byte or the end
// of their field; length is left for the caller to measure.
struct StoredName {
    const char *text;
    uint32_t field; // the bytes the text may take
    uint16_t charset;
};

StoredName stored_name(const LangId *handle, uint32_t code) noexcept {
    const LangDef *l = code == 38 || code == 39 ? language_of(handle) : date_language_of(handle);
    StoredName n{"", 1, l->text_charset};
    const auto pick = [&](const char *p, uint32_t field) {
        if (p) n = StoredName{p, field, l->text_charset};
    };
    if (code <= 6) {
        if (l->day_names) pick(l->day_names[code], 21);
    } else if (code <= 13) {
        if (l->abbreviated_day_names) pick(l->abbreviated_day_names[code - 7], 11);
    } else if (code <= 25) {
        if (l->month_names) pick(l->month_names[code - 14], 21);
    } else if (code <= 37) {
        if (l->abbreviated_month_names) pick(l->abbreviated_month_names[code - 26], 11);
    } else {
        const char *const texts[] = {l->yes, l->no, l->am, l->pm, l->ad, l->bc};
        pick(texts[code - 38], 99);
    }
    return n;
}

// The candidate text as lihlinfo delivers it (at most 99 bytes), ended by a
// zero byte. An ASCII text stored in one ASCII-based charset reads the same in
// another, so it is taken as stored, without a conversion. When first_byte is
// given (a byte-wise search over an ASCII-based handle), a candidate whose
// stored ASCII first letter differs from it under the map is passed over
// without being measured or converted: its length is 0.
void fetch(const LangId *handle, uint32_t code, Candidate &c, const uint8_t *lower = nullptr,
           int first_byte = -1) noexcept {
    const StoredName stored = stored_name(handle, code);
    ItemText item;
    item.text = stored.text;
    item.charset = stored.charset;
    item.length = 0;
    if (first_byte >= 0) {
        const uint8_t b = static_cast<uint8_t>(item.text[0]);
        if (b != 0 && b < 0x80 && ascii_based(charset_record(item.charset)) &&
            lower[b] != lower[first_byte]) {
            c.text = item.text;
            c.length = 0;
            return;
        }
    }
    uint32_t n = 0;
    while (n < stored.field && n < sizeof c.converted - 1 && item.text[n] != 0) ++n;
    const bool same = item.charset == handle->charset && is_single_byte(handle);
    if (same || (ascii_based(charset_record(item.charset)) && ascii_based(charset_of(handle)) &&
                 plain_ascii(item.text, n))) {
        std::memcpy(c.converted, item.text, n);
        c.converted[n] = 0;
        c.text = c.converted;
        c.length = n;
        return;
    }
    (void)lihlinfo(handle, code, c.converted, sizeof c.converted);
    c.text = c.converted;
    c.length = 0;
    while (c.length < sizeof c.converted && c.converted[c.length] != 0) ++c.length;
}

// Bytes the cursor may still read, at most length.
uint32_t input_bytes(const CharCursor *c, uint32_t length) noexcept {
    const uint32_t used = static_cast<uint32_t>(c->pos - c->start);
    const uint32_t left = used < c->limit ? c->limit - used : 0;
    return length < left ? length : left;
}

// Byte-wise: the length of the candidate when each of its bytes equals the
// next input byte under the lower-case map, else 0.
uint32_t byte_prefix(const uint8_t *in, uint32_t n, const Candidate &c,
                     const uint8_t *lower) noexcept {
    if (c.length == 0 || c.length > n) return 0;
    for (uint32_t i = 0; i < c.length; ++i)
        if (lower[in[i]] != lower[static_cast<uint8_t>(c.text[i])]) return 0;
    return c.length;
}

// Character-wise: when the candidate is a prefix of the input (characters
// compared in lower case), the input cursor just past it; else false.
bool character_prefix(const CharCursor &input, uint32_t n, const Candidate &c,
                      CharCursor &after) noexcept {
    if (c.length == 0) return false;
    CharCursor in = input, cand;
    limral(&in, input.pos, n, 0);
    in.shifted = input.shifted;
    (void)limcpen(c.text, c.length, &cand, input.lang);
    const auto *cstart = reinterpret_cast<const uint8_t *>(c.text);
    for (;;) {
        const uint32_t cused = static_cast<uint32_t>(cand.pos - cstart);
        if (cused >= c.length) break;
        const uint32_t used = static_cast<uint32_t>(in.pos - in.start);
        if (used >= n || limclen(&in) > n - used) return false;
        if (limclen(&cand) > c.length - cused) return false;
        if (limcml(&in, &cand) != 0) return false;
        limadv(&in);
        limadv(&cand);
    }
    after = input;
    after.pos = in.pos;
    after.shifted = in.shifted;
    return true;
}

uint32_t find_prefix(CharCursor *cursor, uint32_t length, uint32_t first, uint32_t last,
                     NlsStatus *status, bool longest) noexcept {
    if (status) {
        set_status(status, Nls::ok);
        status->count = 0;
    }
    if (!cursor || !cursor->lang || !range_in_one_group(first, last)) return no_match;
    const LangId *handle = cursor->lang;
    const uint32_t n = input_bytes(cursor, length);
    if (n == 0) return no_match;
    uint32_t best = no_match, best_bytes = 0;
    Candidate c;
    if (handle->flags & LIH_BYTEWISE) {
        const uint8_t *lower = lower_map_of(handle);
        const uint8_t *in = cursor->pos;
        const int first_byte = ascii_based(charset_of(handle)) ? in[0] : -1;
        for (uint32_t code = first; code <= last; ++code) {
            fetch(handle, code, c, lower, first_byte);
            if (is_yes_no(code) && c.length > 0 &&
                lower[in[0]] == lower[static_cast<uint8_t>(c.text[0])]) {
                if (!longest) {
                    best = code;
                    best_bytes = 1;
                    break;
                }
                if (best == no_match) {
                    best = code;
                    best_bytes = 1;
                }
                continue;
            }
            const uint32_t m = byte_prefix(in, n, c, lower);
            if (m == 0 || m <= best_bytes) continue;
            best = code;
            best_bytes = m;
            if (!longest) break;
        }
        cursor->pos += best_bytes;
    } else {
        uint32_t best_chars = 0;
        CharCursor best_after = *cursor, after;
        for (uint32_t code = first; code <= last; ++code) {
            fetch(handle, code, c);
            if (!character_prefix(*cursor, n, c, after)) continue;
            NlsStatus scratch{};
            const uint32_t chars = linchar(c.text, c.length, handle, &scratch);
            if (best != no_match && chars <= best_chars) continue;
            best = code;
            best_chars = chars;
            best_after = after;
            if (!longest) break;
        }
        best_bytes = static_cast<uint32_t>(best_after.pos - cursor->pos);
        *cursor = best_after;
    }
    if (status) status->count = best_bytes;
    return best;
}

} // namespace
} // namespace vel::locale

using namespace vel::locale;

// Which item of the range the whole text names, ignoring case; 82 for none.
extern "C" VELMNT23_API uint32_t lihlfind(const LangId *handle, const char *text, uint32_t length,
                                          uint32_t first, uint32_t last) noexcept {
    if (!handle || !text || length == 0 || !range_in_one_group(first, last)) return no_match;
    const uint8_t *lower = lower_map_of(handle);
    const bool single = is_single_byte(handle);
    Candidate c;
    NlsStatus st{};
    for (uint32_t code = first; code <= last; ++code) {
        fetch(handle, code, c);
        if (length == 1 && single && is_yes_no(code) && c.length > 0 &&
            lower[static_cast<uint8_t>(text[0])] == lower[static_cast<uint8_t>(c.text[0])])
            return code;
        if (c.length != length && c.length + 1 != length) continue;
        if (handle->flags & LIH_BYTEWISE) {
            if (lihslncmp(c.text, text, length, handle) == 0) return code;
            continue;
        }
        CharCursor a, b;
        const uint32_t sa = limcpen(text, length, &a, handle);
        const uint32_t sb = limcpen(c.text, c.length, &b, handle);
        if (liicml(&a, length - sa, &b, c.length - sb, &st) == 0) return code;
    }
    return no_match;
}

// The first item of the range that the input at the cursor begins with.
extern "C" VELMNT23_API uint32_t lilfind(CharCursor *cursor, uint32_t length, uint32_t first,
                                         uint32_t last, NlsStatus *status) noexcept {
    return find_prefix(cursor, length, first, last, status, false);
}

// The longest item of the range that the input at the cursor begins with.
extern "C" VELMNT23_API uint32_t lilfndl(CharCursor *cursor, uint32_t length, uint32_t first,
                                         uint32_t last, NlsStatus *status) noexcept {
    return find_prefix(cursor, length, first, last, status, true);
}
