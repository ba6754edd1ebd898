// The models that hand the value to the date code and to the numeral writer.
#include <csetjmp>
#include <cstring>

#include "number/format.hpp"
#include "velmnt23/date.h"

namespace vel::num {

namespace {

// The recovery point of one date print: lnmnfterf jumps back to it.
constexpr uint32_t recovery_tag = 0x4E465244u;
struct Recovery {
    uint32_t tag;
    std::jmp_buf point;
};

} // namespace

// Prints a day number as a date with the built-in model of "date" or "edate".
// Every object here is plain data, set before the recovery point, so a jump
// back from the date code leaves nothing behind; the caller's buffer is
// written only once the date text is complete.
uint32_t print_date_model(const uint8_t *num, int32_t len, const NumFormat &f, char *out,
                          const LangId &lang) noexcept {
    const uint32_t width = f.width;
    Recovery recovery;
    recovery.tag = recovery_tag;
    DateCtx ctx;
    if (setjmp(recovery.point) != 0) {
        std::memset(out, '#', width);
        return width;
    }
    ldtini(&ctx, &lang, lnmnfterf, &recovery);
    static const char month_first[] = "MM/DD/YY", day_first[] = "DD/MM/YY";
    const char *model = f.flags & NF_EDATE ? day_first : month_first;
    uint8_t compiled[64];
    if (ldtsto(&ctx, model, 8, compiled, sizeof compiled) == 0) {
        std::memset(out, '#', width);
        return width;
    }
    Operand op(num, len);
    JulianTime jt;
    ldtftd(&ctx, op.p, op.n, &jt);
    // A day past the end of the date range is a date error like any other (a
    // day before its start is reported by ldtdfd, through the handler).
    if ((ldtchk(&ctx, &jt, LDT_FORM_JULIAN) & LDT_BAD_DAY_ZERO) == LDT_BAD_DAY_HIGH) {
        std::memset(out, '#', width);
        return width;
    }
    DateRec date;
    std::memset(&date, 0, sizeof date);
    ldtdfd(&ctx, &jt, &date);
    char text[64];
    const uint32_t n = ldtdts(&ctx, text, sizeof text, &date, compiled);
    if (n == 0 || n > width) {
        std::memset(out, '#', width);
        return width;
    }
    std::memset(out, ' ', width - n);
    std::memcpy(out + (width - n), text, n);
    return width;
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

// Leaves the date code for the recovery point of the date print in progress.
extern "C" void lnmnfterf(struct DateCtx *ctx, int32_t) {
    if (!ctx || !ctx->user_data) return;
    auto *recovery = static_cast<vel::num::Recovery *>(ctx->user_data);
    if (recovery->tag != vel::num::recovery_tag) return;
    std::longjmp(recovery->point, 1);
}
