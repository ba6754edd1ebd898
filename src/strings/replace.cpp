// Replacing every occurrence of a search text in a counted source.
#include "strings/cursor_ops.hpp"
#include "velmnt23/bytes.h"

namespace vel::strings {
namespace {

uint32_t offset_of(const CharCursor &c, const uint8_t *from) noexcept {
    return static_cast<uint32_t>(c.pos - from);
}

// Walks the source with one cursor and the output with another. At each position it either
// replaces a match or copies one character, and it stops early when the next piece does not fit.
// Replacement text is not searched again: replacing a by aa in aba gives aabaa.
uint32_t replace_all(uint8_t *dest, uint32_t room, const uint8_t *source, uint32_t count,
                     const uint8_t *search, uint32_t search_count, const uint8_t *replace,
                     uint32_t replace_count, const LangId *lang, NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !lang || (!source && count) || (!search && search_count) ||
        (!replace && replace_count))
        return 0;
    // Bytes can be compared directly under such a handle, so no cursor is needed. The rest that
    // lmemcpr reports is turned into the consumed count.
    if (single_byte(lang) && (lang->flags & LIH_BYTEWISE)) {
        uint32_t rest = 0;
        const uint32_t n =
            lmemcpr(dest, room, source, count, search, search_count, replace, replace_count, &rest);
        set_count(status, count - rest);
        return n;
    }
    CharCursor out, src;
    (void)limopen(dest, room, &out, lang, 1);
    const uint32_t absorbed = limcpen(source, count, &src, lang);
    (void)absorbed;
    uint32_t search_bytes = search_count, search_chars = search_count;
    // A match is compared by bytes but stepped over by characters, so both lengths are needed. An
    // incomplete last character of the search text is left out, and so is a closing shift-in,
    // which belongs to no character.
    if (!single_byte(lang) && search_count) {
        NlsStatus st{};
        search_chars = linchar(reinterpret_cast<const char *>(search), search_count, lang, &st);
        search_bytes = st.count;
        if (stateful(lang) && search_bytes > 0 && search[search_bytes - 1] == lang->shift_in)
            --search_bytes;
    }
    // The source only stands in for a null search text. search_chars is then 0, which keeps the
    // pattern from being read.
    CharCursor pattern;
    (void)limcpen(search ? search : source, search_count, &pattern, lang);
    NlsStatus st{};
    for (;;) {
        const uint32_t consumed = offset_of(src, source);
        const uint32_t remaining = consumed < count ? count - consumed : 0;
        if (remaining == 0) break;
        // The search works on a copy because src must stay on the first byte not yet output.
        CharCursor look = src;
        const int32_t at = search_chars == 0 || *pattern.pos == 0
                               ? -1
                               : search_character(&look, remaining, &pattern, &st);
        // Only the sign of the position matters. With no further candidate, or too few bytes left
        // for a match, the remainder is copied at once: replacing aa by b in aaa gives ba. An
        // empty search text also ends here, leaving the source unchanged.
        if (at < 0 || search_bytes > remaining) {
            (void)cursor_copy_chars(&out, room - offset_of(out, dest), &src, remaining, &st);
            break;
        }
        const uint32_t room_now = room - offset_of(out, dest);
        if (room_now == 0) break;
        if (liicmp(&src, search_bytes, &pattern, search_bytes, &st) == 0) {
            // A replacement is written whole or not at all. Stopping before src moves leaves the
            // match out of the consumed count.
            if (replace_count > room_now) break;
            CharCursor rep;
            (void)limcpen(replace ? replace : source, replace_count, &rep, lang);
            if (replace_count) (void)cursor_copy_chars(&out, room_now, &rep, replace_count, &st);
            // Stepping by characters lets limadv keep the shift state of src in order, which
            // adding search_bytes to the position would not.
            for (uint32_t k = 0; k < search_chars; ++k) {
                if (offset_of(src, source) >= count) break;
                limadv(&src);
            }
            if (offset_of(src, source) > count) src.pos = const_cast<uint8_t *>(source) + count;
            continue;
        }
        if (single_byte(lang)) {
            *out.pos++ = *src.pos++;
            continue;
        }
        // Inside a double-byte section one byte is held back for the closing shift-in: with a
        // width of 2, at least 3 bytes must remain.
        if (out.stateful && out.shifted && static_cast<uint32_t>(lang->max_width) + 1 > room_now)
            break;
        NlsStatus one{};
        // The size is asked for before copying, as a change of mode can make a character take more
        // room than its own bytes.
        if (limcpbx(&out, &src, &one) > room_now) break;
        (void)limcpcx(&out, &src, &one);
    }
    if (out.stateful && out.shifted && offset_of(out, dest) < room) (void)limwclose(&out);
    // The last step may carry the cursor beyond the source, so the reported count is capped.
    uint32_t consumed = offset_of(src, source);
    if (consumed > count) consumed = count;
    set_count(status, consumed);
    return offset_of(out, dest);
}

} // namespace
} // namespace vel::strings

using namespace vel::strings;

// Copies a counted source replacing every occurrence of the search text.
extern "C" VELMNT23_API uint32_t lirrep(char *dest, uint32_t room, const char *source,
                                        uint32_t count, const char *search, uint32_t search_count,
                                        const char *replace, uint32_t replace_count,
                                        const LangId *lang, NlsStatus *status) noexcept {
    // Returns the bytes written. A status count below the source count tells the caller that the
    // copy stopped early.
    return replace_all(reinterpret_cast<uint8_t *>(dest), room,
                       reinterpret_cast<const uint8_t *>(source), count,
                       reinterpret_cast<const uint8_t *>(search), search_count,
                       reinterpret_cast<const uint8_t *>(replace), replace_count, lang, status);
}
