// Terminated texts: copy, append, compare, case copies, base-letter form and
// conversion to and from wide-code arrays.
//
// A terminated text ends at its first zero byte, also when that byte lies
// inside a multibyte character: the character it cuts is not part of the text.
// Every operation reads its source only up to that zero byte.
#include <cstring>

#include "strings/internal.hpp"

namespace vel::strings {
namespace {

uint32_t text_length(const char *text) noexcept {
    return static_cast<uint32_t>(std::strlen(text));
}

// The case copy of a terminated text: the counted cursor worker over the
// bytes before the zero byte (in passes, for texts of any length), then the terminator (a shift-in
// first when the output ended in a double-byte section). Returns the bytes written, zero byte
// included; the status count covers the source through its zero byte.
uint32_t terminated_case_copy(char *dest, const char *source, const LangId *lang, bool up,
                              NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !source || !lang) return 0;
    const uint32_t n = text_length(source);
    CharCursor s, d;
    const uint32_t absorbed = limcpen(source, n, &s, lang);
    (void)limopen(dest, LIM_TERM_LIMIT, &d, lang, 1);
    // One pass of the cursor worker covers at most LIM_TERM_LIMIT bytes; a
    // longer text takes further passes, the cursors keeping the shift state.
    uint32_t done = absorbed;
    while (done < n) {
        NlsStatus st{};
        (void)(up ? liicpu : liicpl)(&d, LIM_TERM_LIMIT, &s, n - done, &st);
        if (st.count == 0) break;
        done += st.count;
    }
    (void)limwterm(&d);
    clear_status(status);
    set_count(status, n + 1);
    return static_cast<uint32_t>(d.pos - reinterpret_cast<uint8_t *>(dest));
}

// The universal code of a byte of a single-byte handle.
uint16_t universal_of(const uint16_t *to_u, uint8_t byte) noexcept {
    const uint16_t u = to_u ? to_u[byte] : byte;
    return u < 1000 ? u : static_cast<uint16_t>(LIC_NO_CHARACTER);
}

// The first base rule for u that applies at source position i (a pair rule
// only when the next byte is its following character), or null.
const SortRule *base_rule(const SortRule *rules, uint16_t u, const uint8_t *s, uint32_t i,
                          const uint16_t *to_u) noexcept {
    for (const SortRule *r = rules; r && r->kind != 0; ++r) {
        if (r->code != u) continue;
        if (r->kind == 1) return r;
        if (s[i + 1] != 0 && universal_of(to_u, s[i + 1]) == r->next) return r;
    }
    return nullptr;
}

uint32_t base_letter_form(char *dest, const char *source, const LangId *lang,
                          NlsStatus *status) noexcept {
    const SortDef *sort = locale::sort_of(lang);
    const uint16_t *to_u = locale::to_universal_of(lang);
    const uint8_t *from_u = locale::from_universal_of(lang);
    const bool rules = (sort->flags & LIS_HAS_CASE_TABLE) && sort->rule_flags && sort->base_rules;
    const auto *s = reinterpret_cast<const uint8_t *>(source);
    auto *d = reinterpret_cast<uint8_t *>(dest);
    const auto put = [&](uint16_t u, uint32_t &w) {
        if (u != 0 && u < 1000 && from_u) d[w++] = from_u[u];
    };
    uint32_t i = 0, w = 0;
    for (; s[i] != 0; ++i) {
        const uint16_t u = universal_of(to_u, s[i]);
        const SortRule *r = rules && (sort->rule_flags[u] & LIS_BASE_RULE)
                                ? base_rule(sort->base_rules, u, s, i, to_u)
                                : nullptr;
        if (r) {
            put(r->output_1, w);
            if (r->outputs == 2) put(r->output_2, w);
            if (r->kind != 1) ++i;
            continue;
        }
        put(sort->base_letters ? sort->base_letters[u] : u, w);
    }
    d[w++] = 0;
    set_count(status, i + 1);
    if (status) status->result = w;
    return w;
}

} // namespace
} // namespace vel::strings

using namespace vel::strings;

// Copies a terminated text with its zero byte.
extern "C" VELMNT23_API uint32_t liscop(char *dest, const char *source, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !source || !lang) return 0;
    const uint32_t n = text_length(source) + 1;
    std::memmove(dest, source, n);
    set_count(status, n);
    return n;
}

// Appends a terminated text to a terminated text, joining the double-byte
// sections of a shift-based charset that meet at the seam.
extern "C" VELMNT23_API uint32_t liscat(char *dest, const char *source, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (status) status->result = 0;
    if (!dest || !source || !lang) return 0;
    uint32_t at = text_length(dest);
    const uint32_t n = text_length(source);
    uint32_t from = 0;
    if (stateful(lang) && at > 0 && n > 0 && static_cast<uint8_t>(dest[at - 1]) == lang->shift_in &&
        static_cast<uint8_t>(source[0]) == lang->shift_out) {
        --at;
        from = 1;
    }
    const uint32_t appended = n - from + 1;
    std::memmove(dest + at, source + from, appended);
    set_count(status, n + 1);
    if (status) status->result = at + appended;
    return appended;
}

// Compares two terminated texts under the handle's sort.
extern "C" VELMNT23_API int32_t liscmp(const char *text1, const char *text2, const LangId *lang,
                                       NlsStatus *status) noexcept {
    clear_status(status);
    if (!text1 || !text2 || !lang) return 0;
    CharCursor a, b;
    (void)limcpen(text1, LIM_TERM_LIMIT, &a, lang);
    (void)limcpen(text2, LIM_TERM_LIMIT, &b, lang);
    return liicmp(&a, LIM_TERM_LIMIT, &b, LIM_TERM_LIMIT, status);
}

// Compares two terminated texts under the handle's sort, ignoring case.
extern "C" VELMNT23_API int32_t liscml(const char *text1, const char *text2, const LangId *lang,
                                       NlsStatus *status) noexcept {
    clear_status(status);
    if (!text1 || !text2 || !lang) return 0;
    CharCursor a, b;
    (void)limcpen(text1, LIM_TERM_LIMIT, &a, lang);
    (void)limcpen(text2, LIM_TERM_LIMIT, &b, lang);
    return liicml(&a, LIM_TERM_LIMIT, &b, LIM_TERM_LIMIT, status);
}

// Copies a terminated text in lower case.
extern "C" VELMNT23_API uint32_t liscpl(char *dest, const char *source, const LangId *lang,
                                        NlsStatus *status) noexcept {
    return terminated_case_copy(dest, source, lang, false, status);
}

// Copies a terminated text in upper case.
extern "C" VELMNT23_API uint32_t liscpu(char *dest, const char *source, const LangId *lang,
                                        NlsStatus *status) noexcept {
    return terminated_case_copy(dest, source, lang, true, status);
}

// Writes the base-letter form of a terminated text (lower case, accents
// dropped, the sort's base rules applied).
extern "C" VELMNT23_API uint32_t lisbas(char *dest, const char *source, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (status) status->result = 0;
    if (!dest || !source || !lang) return 0;
    if (lang->sort == 0 || !single_byte(lang)) {
        const uint32_t n = terminated_case_copy(dest, source, lang, false, status);
        if (status) status->result = n;
        return n;
    }
    return base_letter_form(dest, source, lang, status);
}

// Converts a terminated text into wide codes, one per character, and a zero code.
extern "C" VELMNT23_API uint32_t lism2w(uint32_t *codes, const char *source, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (!codes || !source || !lang) return 0;
    const uint32_t n = text_length(source);
    CharCursor c;
    (void)limcpen(source, n, &c, lang);
    const auto *start = reinterpret_cast<const uint8_t *>(source);
    uint32_t stored = 0;
    for (;;) {
        const uint32_t used = static_cast<uint32_t>(c.pos - start);
        if (used >= n || limclen(&c) > n - used) break;
        codes[stored++] = limcsb(&c) ? *c.pos : limc2wx(&c);
        limadv(&c);
    }
    codes[stored++] = 0;
    set_count(status, n + 1);
    return stored * 4;
}

// Converts a zero-ended array of wide codes into a terminated text.
extern "C" VELMNT23_API uint32_t lisw2m(char *dest, const uint32_t *codes, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !codes || !lang) return 0;
    CharCursor c;
    (void)limopen(dest, LIM_TERM_LIMIT, &c, lang, 1);
    const bool single = single_byte(lang);
    uint32_t i = 0;
    for (; codes[i] != 0; ++i) (void)liwc2mx(single ? codes[i] & 0xFFu : codes[i], &c);
    (void)limwterm(&c);
    set_count(status, (i + 1) * 4);
    return static_cast<uint32_t>(c.pos - reinterpret_cast<uint8_t *>(dest));
}
