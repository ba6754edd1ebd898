// The models that hand the value to the date code and to the numeral writer.
#include <cstring>

#include "number/format.hpp"
#include "velmnt23/date.h"

namespace vel::num {

uint32_t print_date_model(const uint8_t *, int32_t, const NumFormat &f, char *out,
                          const LangId &) noexcept {
    std::memset(out, '#', f.width);
    return f.width;
}

uint32_t print_roman_model(const uint8_t *num, int32_t len, const NumFormat &f, char *out,
                           const LangId &lang) noexcept {
    const uint32_t width = f.width;
    int32_t value = 0;
    (void)lnmsni(num, len, &value, 4, 2);
    char text[LNM_FORMAT_MAX_WIDTH];
    NlsStatus status;
    std::memset(&status, 0, sizeof status);
    const uint32_t n = litnum(value, text, width, LIT_ROMAN, &lang, &status);
    if (n == 0) {
        std::memset(out, '#', width);
        return width;
    }
    // The numerals are US7ASCII letters whatever the charset.
    if (!(f.flags & NF_ROMAN_LOWER))
        for (uint32_t k = 0; k < n; ++k) text[k] = static_cast<char>(text[k] - 'a' + 'A');
    if (!(f.flags & NF_PAD)) {
        std::memcpy(out, text, n);
        return n;
    }
    std::memset(out, ' ', width - n);
    std::memcpy(out + (width - n), text, n);
    return width;
}

} // namespace vel::num
