// Measuring counted texts (bytes of characters, characters, display columns,
// valid prefix, trailing spaces) and truncating a terminated text in place.
#include "strings/internal.hpp"

namespace vel::strings {
namespace {

uint32_t offset(const CharCursor &c, const uint8_t *start) noexcept {
    return static_cast<uint32_t>(c.pos - start);
}

// The walk the measures share: whole characters within `bytes`, stopping at
// the zero byte. The cursor's limit is `bytes`, so a shift byte after the last
// character is never read beyond it.
template <typename Visit>
uint32_t walk(const uint8_t *text, uint32_t bytes, const LangId *lang, CharCursor &c, bool &at_zero,
              Visit visit) noexcept {
    const uint32_t absorbed = limcpen(text, bytes, &c, lang);
    at_zero = false;
    uint32_t total = absorbed;
    while (total < bytes) {
        if (chars::at_text_end(&c)) {
            at_zero = true;
            break;
        }
        const uint32_t len = limclen(&c);
        if (len > bytes - total) break;
        visit(c, total);
        limadv(&c);
        total = offset(c, text);
    }
    return total;
}

bool is_space(const CharCursor &c) noexcept {
    if (c.single) {
        const uint16_t *to_u = locale::to_universal_of(c.lang);
        const uint16_t u = to_u ? to_u[*c.pos] : *c.pos;
        return u < 1000 && (liclas[u] & LIC_SPACE) != 0;
    }
    return limcsb(&c) && limspax(&c) != 0;
}

} // namespace
} // namespace vel::strings

using namespace vel::strings;

// Bytes taken by the first characters of a terminated text.
extern "C" VELMNT23_API uint32_t linbyte(const char *text, uint32_t characters, const LangId *lang,
                                         NlsStatus *status) noexcept {
    clear_status(status);
    if (!text || !lang) return 0;
    const auto *t = reinterpret_cast<const uint8_t *>(text);
    CharCursor c;
    (void)limcpen(text, LIM_TERM_LIMIT, &c, lang);
    for (uint32_t n = 0; n < characters && !vel::chars::at_text_end(&c); ++n) limadv(&c);
    const uint32_t r = static_cast<uint32_t>(c.pos - t);
    set_count(status, r);
    return r;
}

// Number of whole characters within a byte count.
extern "C" VELMNT23_API uint32_t linchar(const char *text, uint32_t bytes, const LangId *lang,
                                         NlsStatus *status) noexcept {
    clear_status(status);
    if (!text || !lang || bytes == 0) return 0;
    CharCursor c;
    bool at_zero;
    uint32_t n = 0;
    const uint32_t total = walk(reinterpret_cast<const uint8_t *>(text), bytes, lang, c, at_zero,
                                [&](const CharCursor &, uint32_t) { ++n; });
    set_count(status, n ? total : 0);
    return n;
}

// Display columns of the whole characters within a byte count.
extern "C" VELMNT23_API uint32_t lindisp(const char *text, uint32_t bytes, const LangId *lang,
                                         NlsStatus *status) noexcept {
    clear_status(status);
    if (!text || !lang || bytes == 0) return 0;
    CharCursor c;
    bool at_zero;
    uint32_t columns = 0;
    const uint32_t total =
        walk(reinterpret_cast<const uint8_t *>(text), bytes, lang, c, at_zero,
             [&](const CharCursor &at, uint32_t) { columns += limcsb(&at) ? 1 : limdspx(&at); });
    set_count(status, total + (at_zero ? 1 : 0));
    return columns;
}

// Length of a counted text without its trailing single-byte spaces.
extern "C" VELMNT23_API uint32_t linrsp(const char *text, uint32_t bytes, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (!text || !lang || bytes == 0) return 0;
    CharCursor c;
    bool at_zero, in_run = false;
    uint32_t run_start = 0;
    const uint32_t total = walk(reinterpret_cast<const uint8_t *>(text), bytes, lang, c, at_zero,
                                [&](const CharCursor &at, uint32_t where) {
                                    if (!is_space(at)) {
                                        in_run = false;
                                    } else if (!in_run) {
                                        in_run = true;
                                        run_start = where;
                                    }
                                });
    const uint32_t walked = total + (at_zero ? 1 : 0);
    set_count(status, walked < bytes ? walked : bytes);
    if (in_run) return run_start;
    return total < bytes ? total : bytes;
}

// Length of the longest prefix of whole characters; in a shift-based charset a
// prefix never ends inside a double-byte section.
extern "C" VELMNT23_API uint32_t linvalid(const char *text, uint32_t bytes, const LangId *lang,
                                          NlsStatus *status) noexcept {
    clear_status(status);
    if (!text || !lang || bytes == 0) return 0;
    CharCursor c;
    bool at_zero;
    bool have_single = false;
    uint32_t last_single = 0;
    const uint32_t total = walk(reinterpret_cast<const uint8_t *>(text), bytes, lang, c, at_zero,
                                [&](const CharCursor &at, uint32_t where) {
                                    if (at.stateful && !at.shifted) {
                                        have_single = true;
                                        last_single = where;
                                    }
                                });
    CharCursor opening;
    (void)limcpen(text, bytes, &opening, lang);
    if (c.stateful && !have_single && !opening.shifted) {
        have_single = true; // the text opens in single-byte mode (after its leading shift bytes)
        last_single = 0;
    }
    const uint32_t walked = total + (at_zero ? 1 : 0);
    set_count(status, walked);
    if (c.stateful && c.shifted) return have_single ? last_single + 1 : 0;
    return walked;
}

// Truncates a terminated text in place to fit in `bytes`, closing a double-byte
// section and terminating where room remains.
extern "C" VELMNT23_API uint32_t lintrn(char *text, uint32_t bytes, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (!text || !lang || bytes == 0) return 0;
    auto *t = reinterpret_cast<uint8_t *>(text);
    CharCursor c;
    (void)limopen(text, LIM_TERM_LIMIT, &c, lang, 0);
    while (!vel::chars::at_text_end(&c)) {
        const uint32_t len = limclen(&c);
        const uint32_t need = len + ((c.stateful && c.shifted) ? 1u : 0u);
        if (offset(c, t) + need > bytes) break;
        limadv(&c);
    }
    const uint32_t kept = offset(c, t);
    bool stepped_zero = false;
    if (*c.pos == 0 && kept < bytes) {
        ++c.pos;
        stepped_zero = true;
    }
    (void)limr2w(&c, nullptr);
    if (c.shifted && offset(c, t) < bytes) (void)limwclose(&c);
    if (!stepped_zero && offset(c, t) < bytes) *c.pos++ = 0;
    set_count(status, kept < bytes ? kept : bytes);
    return offset(c, t);
}
