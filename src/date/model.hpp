// Date format models: the element vocabulary, the keyword tables, the scanner
// and compilers, the entry reader and the measures of a compiled format. The
// workers return an error code instead of calling the handler, as the
// calendar workers do.
#pragma once

#include <cstdint>

#include "date/calendar.hpp"
#include "velmnt23/date.h"

namespace vel::date {

// The error codes of the model and printing families.
namespace err {
constexpr DateError no_format = static_cast<DateError>(600);
constexpr DateError cannot_print = static_cast<DateError>(1419);
constexpr DateError no_keyword = static_cast<DateError>(1420);
constexpr DateError literal_too_long = static_cast<DateError>(1800);
constexpr DateError no_room = static_cast<DateError>(1801);
constexpr DateError twice = static_cast<DateError>(1810);
constexpr DateError not_for_input = static_cast<DateError>(1820);
constexpr DateError bad_model = static_cast<DateError>(1821);
constexpr DateError unit_followed = static_cast<DateError>(1898);
constexpr DateError not_a_unit = static_cast<DateError>(1899);
} // namespace err

// Element codes that the printer and the parser name.
enum Element : uint8_t {
    el_cc = 1,
    el_scc = 2,
    el_i = 3,
    el_y = 4,
    el_iy = 5,
    el_yy = 6,
    el_iyy = 7,
    el_yyy = 8,
    el_iyyy = 9,
    el_yyyy = 10,
    el_y_yyy = 11,
    el_syyyy = 12,
    el_sy_yyy = 13,
    el_year = 14,
    el_syear = 15,
    el_q = 16,
    el_mm = 17,
    el_iw = 18,
    el_ww = 19,
    el_w = 20,
    el_d = 21,
    el_dd = 22,
    el_ddd = 23,
    el_hh24 = 24,
    el_hh = 25,
    el_mi = 26,
    el_ss = 27,
    el_sssss = 28,
    el_j = 29,
    el_month = 30,
    el_mon = 31,
    el_day = 32,
    el_dy = 33,
    el_am = 34,
    el_a_m = 35,
    el_ad = 36,
    el_a_d = 37,
    el_rm = 38,
    el_fm = 39,
    el_rr = 40,
    el_fx = 41,
};

constexpr uint8_t last_element = 41;
constexpr uint8_t literal_base = 42;
constexpr uint32_t max_literal = 213;
constexpr uint32_t max_compiled = 255;

// Flag bits of an element's properties (the low four bits are its width).
constexpr uint8_t flag_comma = 16, flag_signed = 32, flag_unpadded = 64, flag_text = 128;

// Modifier bits of an element entry.
constexpr uint8_t mod_th = 1, mod_sp = 2, mod_initcap = 4, mod_upper = 8, mod_padded = 16;

struct ElementInfo {
    int16_t error;
    int32_t minimum, maximum;
    uint8_t flags;
};

// Indexed by element code; entry 0 belongs to no element.
extern const ElementInfo element_info[last_element + 1];

inline uint8_t element_width(uint8_t code) noexcept {
    return element_info[code].flags & 15u;
}
inline bool element_is_text(uint8_t code) noexcept {
    return (element_info[code].flags & flag_text) != 0;
}

// The three keyword tables, each ended by an entry with an empty keyword.
extern const DateKeyword keyword_table[];
extern const DateKeyword suffix_table[];
extern const DateKeyword indicator_table[];

// The designated keyword of an element code, or null.
const char *keyword_of(uint8_t code) noexcept;

// The longest keyword of table that matches the start of [text, end), or null.
const DateKeyword *match_keyword(const uint8_t *text, const uint8_t *end,
                                 const DateKeyword *table) noexcept;

// One entry of a compiled format as the reader gives it.
struct Entry {
    uint8_t head = 0;     // 0 end, 1-41 element code, 42 + characters literal
    uint8_t modifier = 0; // elements and the end entry
    uint32_t bytes = 0;   // literals: their length in bytes
    const uint8_t *text = nullptr;
};

// Reads the entry at pos and advances pos past it; never reads more than
// `available` bytes. A literal that runs past them, or an entry cut short,
// gives false.
bool read_entry(const LangId *lang, const uint8_t *&pos, uint32_t available, Entry &entry) noexcept;

// The bytes that `characters` characters of a literal take, within available.
uint32_t literal_bytes(const LangId *lang, const uint8_t *text, uint32_t characters,
                       uint32_t available) noexcept;

// Compiles a model; written receives the bytes written, end entry included.
DateError compile(DateCtx *ctx, const uint8_t *text, uint32_t length, uint8_t *out, uint32_t room,
                  bool for_input, uint32_t &written) noexcept;

// The model text of a compiled format, zero-terminated within room.
DateError model_text(const DateCtx *ctx, const uint8_t *compiled, char *out, uint32_t room,
                     uint32_t &length) noexcept;

// The largest text that printing with the compiled format can produce.
DateError max_size(DateCtx *ctx, const uint8_t *compiled, uint32_t &size) noexcept;

// The element code of a rounding or truncation unit.
DateError unit_code(DateCtx *ctx, const uint8_t *text, uint32_t length, int32_t &code) noexcept;

// The compiled form to use: compiled itself, or the context's default format
// (compiled again when the handle says it holds a newly stored one).
DateError resolve_format(DateCtx *ctx, const uint8_t *compiled, const uint8_t *&format) noexcept;

// The default locale's handle (AMERICAN_AMERICA.US7ASCII), made once.
const LangId *default_handle() noexcept;

// The handle a context prints with: its own, or without one the default
// locale's.
inline const LangId *handle_of(const DateCtx *ctx) noexcept {
    return ctx->lang ? ctx->lang : default_handle();
}

// Fills a context as ldtini does.
DateError init_context(DateCtx *ctx, const LangId *lang, DateErrorFn on_error,
                       void *user_data) noexcept;

} // namespace vel::date
