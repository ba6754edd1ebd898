// Text to date: reading the entries of a compiled input format from a text,
// building the date from the fields read and the default date, and the
// cross-checks between fields; whether a format depends on the default date;
// weekday numbers from names or numbers.
//
// The routines it calls report in the context's status record. Every worker
// returns an error code and writes nothing of the caller's until it has
// succeeded; the exported shims raise the code. The input is read only
// within its stated length: the cursor's limit is the text's end, and every
// reader it is given stays within that limit.
#include <cstring>

#include "date/calendar.hpp"
#include "date/model.hpp"
#include "locale/handle.hpp"
#include "velmnt23/chars.h"
#include "velmnt23/date.h"
#include "velmnt23/number.h"
#include "velmnt23/strings.h"

namespace vel::date {
namespace {

namespace rerr {
constexpr DateError bad_element = static_cast<DateError>(1820);
constexpr DateError left_over = static_cast<DateError>(1830);
constexpr DateError year_vs_julian = static_cast<DateError>(1831);
constexpr DateError yday_vs_julian = static_cast<DateError>(1832);
constexpr DateError month_mismatch = static_cast<DateError>(1833);
constexpr DateError day_mismatch = static_cast<DateError>(1834);
constexpr DateError weekday_mismatch = static_cast<DateError>(1835);
constexpr DateError hour_mismatch = static_cast<DateError>(1836);
constexpr DateError minute_mismatch = static_cast<DateError>(1837);
constexpr DateError second_mismatch = static_cast<DateError>(1838);
constexpr DateError past_month_end = static_cast<DateError>(1839);
constexpr DateError ended_early = static_cast<DateError>(1840);
constexpr DateError year_range = static_cast<DateError>(1841);
constexpr DateError bad_weekday = static_cast<DateError>(1846);
constexpr DateError not_numeric = static_cast<DateError>(1858);
constexpr DateError literal_mismatch = static_cast<DateError>(1861);
constexpr DateError not_filled = static_cast<DateError>(1862);
} // namespace rerr

constexpr uint32_t no_item = 82;

// What a reading works with: the context, its handle (or the default handle
// when it has none), the input cursor and the end of the input, and the
// universal-code map of a single-byte handle.
struct Reading {
    DateCtx *ctx;
    const LangId *lang;
    CharCursor cur;
    const uint8_t *end;
    const uint16_t *to_universal; // single-byte handles
};

uint32_t bytes_left(const Reading &r) noexcept {
    return r.cur.pos < r.end ? static_cast<uint32_t>(r.end - r.cur.pos) : 0;
}

bool at_end(const Reading &r) noexcept {
    return bytes_left(r) == 0;
}

// The universal-code class of a single-byte character.
uint16_t single_class(const Reading &r, uint8_t b) noexcept {
    const uint16_t u = r.to_universal ? r.to_universal[b] : b;
    return u < 1000 ? liclas[u] : 0;
}

bool is_space(const Reading &r) noexcept {
    if (r.lang->flags & LIH_SINGLE_BYTE) return (single_class(r, *r.cur.pos) & LIC_SPACE) != 0;
    if (limclen(&r.cur) > bytes_left(r)) return false;
    return limspax(&r.cur) != 0;
}

bool is_letter_or_digit(const Reading &r) noexcept {
    if (r.lang->flags & LIH_SINGLE_BYTE)
        return (single_class(r, *r.cur.pos) & (LIC_UPPER | LIC_LOWER | LIC_DIGIT)) != 0;
    if (limclen(&r.cur) > bytes_left(r)) return false;
    return limalnx(&r.cur) != 0;
}

bool ascii_based(const LangId *lang) noexcept {
    return (locale::charset_of(lang)->flags & LIC_ASCII_BASED) != 0;
}

// The sign and digits the number reader takes: ASCII, or EBCDIC.
uint8_t minus_byte(const LangId *lang) noexcept {
    return ascii_based(lang) ? '-' : 0x60;
}
bool digit_byte(const LangId *lang, uint8_t b) noexcept {
    return ascii_based(lang) ? (b >= '0' && b <= '9') : (b >= 0xF0 && b <= 0xF9);
}

// Passes n characters, fewer when the input ends.
void pass(Reading &r, uint32_t n) noexcept {
    for (uint32_t i = 0; i < n && !at_end(r); ++i) limadv(&r.cur);
}

// Passes white space; returns the characters passed.
uint32_t pass_space(Reading &r) noexcept {
    uint32_t s = 0;
    while (!at_end(r) && is_space(r)) {
        limadv(&r.cur);
        ++s;
    }
    return s;
}

// What reading one entry gave.
struct Read {
    uint8_t code = 0; // element code, 0 for a literal, FX or the end
    int32_t value = 0;
};

DateError read_number(Reading &r, const Entry &e, int32_t &value) noexcept {
    const ElementInfo &info = element_info[e.head];
    if (info.error == 0) return rerr::bad_element;
    const uint8_t width = info.flags & 15u;
    uint32_t digits = (info.flags & flag_signed) ? width - 1u : width;
    if (digits > bytes_left(r)) digits = bytes_left(r);
    // The number reader stays within the cursor's limit, the end of the text.
    const uint8_t *from = r.cur.pos;
    NlsStatus &st = r.ctx->status;
    const int32_t v = lit24s(&r.cur, digits, (info.flags & flag_comma) ? 1u : 0u, &st);
    const auto taken = static_cast<uint32_t>(r.cur.pos - from);
    if (r.ctx->exact_mode && (e.modifier & mod_padded) && taken != width) return rerr::not_filled;
    if (st.status_code == NLS_INVALID) return rerr::not_numeric;
    if (st.status_code != 0) return static_cast<DateError>(info.error);
    if (v < info.minimum || v > info.maximum) return static_cast<DateError>(info.error);
    value = v;
    return DateError::none;
}

// A locale item of the element's range begins the input: the longest one.
DateError read_name(Reading &r, uint8_t code, uint32_t first, uint32_t last, int16_t error,
                    int32_t &value) noexcept {
    const uint32_t item = lilfndl(&r.cur, bytes_left(r), first, last, &r.ctx->status);
    if (item == no_item) return static_cast<DateError>(error);
    value = static_cast<int32_t>(item - first);
    if (code == el_month || code == el_mon || code == el_day || code == el_dy) ++value;
    if (code == el_day || code == el_dy) {
        value -= first_day_of_week(r.ctx);
        if (value < 1) value += 7;
    }
    return DateError::none;
}

DateError read_element(Reading &r, const Entry &e, int32_t &value) noexcept {
    const uint8_t code = e.head;
    const ElementInfo &info = element_info[code];
    const bool american = (r.lang->flags & LIH_DATE_AMERICAN) != 0;
    switch (code) {
    case el_a_m:
    case el_a_d: {
        if (!american) {
            const uint32_t first = code == el_a_m ? 40 : 42;
            return read_name(r, code, first, first + 1, info.error, value);
        }
        const DateKeyword *k = match_keyword(r.cur.pos, r.end, indicator_table);
        if (!k) return static_cast<DateError>(info.error);
        pass(r, k->length);
        value = k->code;
        return DateError::none;
    }
    case el_rm: {
        NlsStatus &st = r.ctx->status;
        const uint32_t month = litrmm(&r.cur, bytes_left(r), &st);
        if (month == 0 || st.status_code != 0) return static_cast<DateError>(info.error);
        value = static_cast<int32_t>(month);
        return DateError::none;
    }
    case el_month:
    case el_mon:
    case el_day:
    case el_dy:
    case el_am:
    case el_ad:
        return read_name(r, code, static_cast<uint32_t>(info.minimum),
                         static_cast<uint32_t>(info.maximum), info.error, value);
    default:
        break;
    }
    if (info.flags & flag_text) return rerr::bad_element;
    return read_number(r, e, value);
}

// The literal rules: outside exact mode a literal's characters are not
// compared; what is passed depends on what stands at the cursor and on the
// entry that follows.
DateError read_literal(Reading &r, const Entry &e, const Entry &next, uint32_t s) noexcept {
    const uint32_t n = e.head - literal_base;
    if (r.ctx->exact_mode) {
        if (e.bytes > bytes_left(r)) return rerr::literal_mismatch;
        if (liicmi(&r.cur, e.bytes, reinterpret_cast<const char *>(e.text), e.bytes,
                   &r.ctx->status) != 0)
            return rerr::literal_mismatch;
        pass(r, n);
        return DateError::none;
    }
    const bool element_next = next.head >= 1 && next.head <= last_element;
    if (element_next && !at_end(r) && !is_letter_or_digit(r)) {
        const bool signed_next = (element_info[next.head].flags & flag_signed) != 0;
        if (signed_next && limcsb(&r.cur) && *r.cur.pos == minus_byte(r.lang) &&
            bytes_left(r) >= 2 && digit_byte(r.lang, r.cur.pos[1])) {
            if (n == s + 1) {
                pass(r, 1);
                return DateError::none;
            }
            if (n <= s) return DateError::none;
            return rerr::literal_mismatch;
        }
        pass(r, n);
        return DateError::none;
    }
    if (n > s) pass(r, n - s);
    return DateError::none;
}

// Reads the entry e (followed by next) from the input.
DateError read_entry_value(Reading &r, const Entry &e, const Entry &next, Read &out) noexcept {
    out = Read{};
    if (e.head == el_fx) {
        r.ctx->exact_mode = r.ctx->exact_mode ? 0 : 1;
        return DateError::none;
    }
    if (e.head == 0) return DateError::none;
    const uint32_t s = r.ctx->exact_mode ? 0 : pass_space(r);
    if (e.head > last_element) return read_literal(r, e, next, s);
    if (e.head == el_fm) return rerr::bad_element;
    DateError err = read_element(r, e, out.value);
    if (err == DateError::none) out.code = e.head;
    return err;
}

// The compiled format and how far it may be read.
struct Format {
    const uint8_t *pos;
    const uint8_t *limit;
};

DateError open_format(DateCtx *ctx, const uint8_t *compiled, Format &f) noexcept {
    const uint8_t *format = nullptr;
    const DateError e = resolve_format(ctx, compiled, format);
    if (e != DateError::none) return e;
    f.pos = format;
    f.limit =
        format == ctx->default_format ? format + LDT_DEFAULT_FORMAT_SIZE : format + max_compiled;
    return DateError::none;
}

DateError next_entry(const LangId *lang, Format &f, Entry &e) noexcept {
    if (!read_entry(lang, f.pos, static_cast<uint32_t>(f.limit - f.pos), e))
        return err::cannot_print;
    return DateError::none;
}

DateError peek_entry(const LangId *lang, const Format &f, Entry &e) noexcept {
    Format copy = f;
    return next_entry(lang, copy, e);
}

// The fields a text gives, each not given until read.
enum Field {
    f_year,
    f_month,
    f_day,
    f_hour,
    f_minute,
    f_second,
    f_yday,
    f_julian,
    f_sssss,
    f_weekday,
    f_meridian,
    f_era,
    field_count
};

struct Fields {
    int32_t value[field_count] = {};
    bool given[field_count] = {};
    bool hour_24 = false; // the hour came from HH24
    void set(Field f, int32_t v) noexcept {
        value[f] = v;
        given[f] = true;
    }
};

int32_t remainder_of(int32_t year, int32_t modulus) noexcept {
    return year % modulus;
}

// Keeps the value of an element in its field.
void keep(Fields &f, uint8_t code, int32_t v, int32_t default_year) noexcept {
    switch (code) {
    case el_y:
        f.set(f_year, default_year - remainder_of(default_year, 10) + v);
        break;
    case el_yy:
        f.set(f_year, default_year - remainder_of(default_year, 100) + v);
        break;
    case el_yyy:
        f.set(f_year, default_year - remainder_of(default_year, 1000) + v);
        break;
    case el_yyyy:
    case el_y_yyy:
    case el_syyyy:
    case el_sy_yyy:
        f.set(f_year, v);
        break;
    case el_rr: {
        const int32_t d = remainder_of(default_year, 100);
        if (d <= 50 && v >= 50)
            f.set(f_year, v - d + default_year - 100);
        else if (d >= 51 && v < 50)
            f.set(f_year, v - d + default_year + 100);
        else
            f.set(f_year, default_year - d + v);
        break;
    }
    case el_mm:
    case el_month:
    case el_mon:
    case el_rm:
        f.set(f_month, v);
        break;
    case el_d:
    case el_day:
    case el_dy:
        f.set(f_weekday, v);
        break;
    case el_dd:
        f.set(f_day, v);
        break;
    case el_ddd:
        f.set(f_yday, v);
        break;
    case el_hh24:
        f.set(f_hour, v);
        f.hour_24 = true;
        break;
    case el_hh:
        f.set(f_hour, v);
        f.hour_24 = false;
        break;
    case el_mi:
        f.set(f_minute, v);
        break;
    case el_ss:
        f.set(f_second, v);
        break;
    case el_sssss:
        f.set(f_sssss, v);
        break;
    case el_j:
        f.set(f_julian, v);
        break;
    case el_am:
    case el_a_m:
        f.set(f_meridian, v);
        break;
    case el_ad:
    case el_a_d:
        f.set(f_era, v);
        break;
    default:
        break;
    }
}

// Walks the format over the input; with fields given, keeps what is read.
// Each entry is read once: the one that follows is read ahead, for the
// literal rules, and becomes the next entry.
DateError walk(Reading &r, Format &f, Fields *fields, int32_t default_year) noexcept {
    r.ctx->exact_mode = 0;
    Entry e, next;
    DateError err = next_entry(r.lang, f, e);
    if (err != DateError::none) return err;
    while (e.head != 0) {
        if (at_end(r)) return rerr::ended_early;
        err = next_entry(r.lang, f, next);
        if (err != DateError::none) return err;
        Read got;
        err = read_entry_value(r, e, next, got);
        if (err != DateError::none) return err;
        if (fields && got.code) keep(*fields, got.code, got.value, default_year);
        e = next;
    }
    return DateError::none;
}

DateError check_rest(Reading &r) noexcept {
    if (!r.ctx->exact_mode) (void)pass_space(r);
    return at_end(r) ? DateError::none : rerr::left_over;
}

// Builds the date from the fields and the default date, with every
// cross-check between fields.
DateError build(DateCtx *ctx, Fields &f, const DateRec &deflt, DateRec &out) noexcept {
    int32_t year = deflt.year, month = deflt.month, day = 1;
    // The meridian turns an hour of the 12-hour clock into one of the day. An
    // HH24 hour (a pair only a format compiled for output holds) already is
    // one: it must lie in the indicated half of the day.
    if (f.given[f_meridian] && f.given[f_hour]) {
        if (f.hour_24) {
            if ((f.value[f_hour] >= 12 ? 1 : 0) != f.value[f_meridian])
                return static_cast<DateError>(1855);
        } else {
            f.value[f_hour] =
                f.value[f_meridian] * 12 + (f.value[f_hour] == 12 ? 0 : f.value[f_hour]);
        }
    }
    int16_t jy = 0;
    int8_t jm = 0, jd = 0;
    if (f.given[f_julian]) {
        const DateError e = calendar_of(f.value[f_julian], jy, jm, jd);
        if (e != DateError::none) return e;
        year = jy;
        month = jm;
        day = jd;
    }
    if (f.given[f_year]) {
        int32_t y = f.value[f_year];
        // BC negates the year; a signed year already negative (read with a
        // format compiled for output, which may pair it with an era) stays so.
        if (f.given[f_era] && f.value[f_era] == 1 && y > 0) y = -y;
        if (f.given[f_julian] && y != jy) return rerr::year_vs_julian;
        year = y;
    }
    if (year == 0) return rerr::year_range;
    if (year < -max_year || year > max_year) return rerr::year_range;
    if (f.given[f_yday]) {
        int8_t m = 0, d = 0;
        const DateError e = month_day_of(year, f.value[f_yday], m, d);
        if (e != DateError::none) return e;
        if (f.given[f_julian] && (m != jm || d != jd)) return rerr::yday_vs_julian;
        month = m;
        day = d;
    }
    if (f.given[f_month]) {
        if ((f.given[f_yday] || f.given[f_julian]) && f.value[f_month] != month)
            return rerr::month_mismatch;
        month = f.value[f_month];
    }
    if (f.given[f_day]) {
        if ((f.given[f_yday] || f.given[f_julian]) && f.value[f_day] != day)
            return rerr::day_mismatch;
        day = f.value[f_day];
    }
    if (month < 1 || month > 12) return static_cast<DateError>(1843);
    if (day > month_length(year, month)) return rerr::past_month_end;
    if (f.given[f_weekday] &&
        weekday_of(julian_of(year, month, day), first_day_of_week(ctx)) != f.value[f_weekday])
        return rerr::weekday_mismatch;
    int32_t hour = f.given[f_hour] ? f.value[f_hour] : 0;
    int32_t minute = f.given[f_minute] ? f.value[f_minute] : 0;
    int32_t second = f.given[f_second] ? f.value[f_second] : 0;
    if (f.given[f_sssss]) {
        const int32_t t = f.value[f_sssss];
        const int32_t h = t / 3600, m = t % 3600 / 60, s = t % 60;
        if (f.given[f_hour] && hour != h) return rerr::hour_mismatch;
        if (f.given[f_minute] && minute != m) return rerr::minute_mismatch;
        if (f.given[f_second] && second != s) return rerr::second_mismatch;
        hour = h;
        minute = m;
        second = s;
    }
    if (year == 1582 && month == 10 && day >= 5 && day <= 14) day = 15;
    out = DateRec{};
    out.year = static_cast<int16_t>(year);
    out.month = static_cast<int8_t>(month);
    out.day = static_cast<int8_t>(day);
    out.hour = static_cast<int8_t>(hour);
    out.minute = static_cast<int8_t>(minute);
    out.second = static_cast<int8_t>(second);
    return DateError::none;
}

// The handle the reading uses; a context without one reads with the default
// handle.
const LangId *reading_handle(const DateCtx *ctx, LangId &fallback) noexcept {
    if (ctx->lang) return ctx->lang;
    (void)lihlntoid("", 0, &fallback);
    return &fallback;
}

void open_input(Reading &r, DateCtx *ctx, const LangId *lang, const char *text,
                uint32_t length) noexcept {
    r.ctx = ctx;
    r.lang = lang;
    if (!text) length = 0;
    static const char empty[1] = {0};
    const char *t = text ? text : empty;
    (void)limcpen(t, length, &r.cur, lang);
    r.end = reinterpret_cast<const uint8_t *>(t) + length;
    r.to_universal = (lang->flags & LIH_SINGLE_BYTE) ? locale::to_universal_of(lang) : nullptr;
}

DateError text_to_date(DateCtx *ctx, DateRec &out, const DateRec &deflt, const char *text,
                       uint32_t length, const uint8_t *compiled) noexcept {
    Format f;
    DateError e = open_format(ctx, compiled, f);
    if (e != DateError::none) return e;
    LangId fallback;
    Reading r;
    open_input(r, ctx, reading_handle(ctx, fallback), text, length);
    Fields fields;
    e = walk(r, f, &fields, deflt.year);
    if (e != DateError::none) return e;
    DateRec built;
    e = build(ctx, fields, deflt, built);
    if (e != DateError::none) return e;
    e = check_rest(r);
    if (e != DateError::none) return e;
    built.spare = out.spare;
    out = built;
    return DateError::none;
}

// Whether the format leaves the year or the month to the default date.
DateError depends_on_default(DateCtx *ctx, const char *text, uint32_t length,
                             const uint8_t *compiled, int32_t &result) noexcept {
    Format f;
    DateError e = open_format(ctx, compiled, f);
    if (e != DateError::none) return e;
    ctx->exact_mode = 0;
    LangId fallback;
    const LangId *lang = reading_handle(ctx, fallback);
    const Format start = f;
    bool year_open = true, month_open = true;
    for (;;) {
        Entry entry;
        e = next_entry(lang, f, entry);
        if (e != DateError::none) return e;
        if (entry.head == 0) break;
        if (entry.head > last_element) continue;
        switch (entry.head) {
        case el_y:
        case el_yy:
        case el_yyy:
        case el_rr:
            result = 1;
            return DateError::none;
        case el_yyyy:
        case el_y_yyy:
        case el_syyyy:
        case el_sy_yyy:
            year_open = false;
            break;
        case el_mm:
        case el_ddd:
        case el_month:
        case el_mon:
        case el_rm:
            month_open = false;
            break;
        case el_j:
            year_open = month_open = false;
            break;
        case el_d:
        case el_dd:
        case el_hh24:
        case el_hh:
        case el_mi:
        case el_ss:
        case el_sssss:
        case el_day:
        case el_dy:
        case el_am:
        case el_a_m:
        case el_ad:
        case el_a_d:
        case el_fx:
            break;
        default:
            return err::no_keyword;
        }
    }
    const int32_t answer = (year_open || month_open) ? 1 : 0;
    if (text) {
        Reading r;
        open_input(r, ctx, lang, text, length);
        f = start;
        e = walk(r, f, nullptr, 0);
        if (e != DateError::none) return e;
        e = check_rest(r);
        if (e != DateError::none) return e;
    }
    result = answer;
    return DateError::none;
}

DateError weekday_number(DateCtx *ctx, const void *value, uint32_t length, uint32_t is_number,
                         int32_t &result) noexcept {
    if (!value) length = 0;
    if (is_number == 1) {
        const auto *num = static_cast<const uint8_t *>(value);
        int32_t n = 0;
        if (!num || lnmint(num, static_cast<int32_t>(length)) != 1 ||
            lnmsni(num, static_cast<int32_t>(length), &n, 4, 2) != 0 || n < 1 || n > 7)
            return rerr::bad_weekday;
        result = n;
        return DateError::none;
    }
    if (length == 0) return rerr::bad_weekday;
    LangId fallback;
    const LangId *lang = reading_handle(ctx, fallback);
    CharCursor c;
    const uint32_t absorbed = limcpen(value, length, &c, lang);
    // The day names, then their abbreviations: each group is searched on its
    // own, as a match range never spans two groups.
    uint32_t item = lilfind(&c, length - absorbed, 0, 6, &ctx->status);
    if (item == no_item) item = lilfind(&c, length - absorbed, 7, 13, &ctx->status);
    if (item == no_item) return rerr::bad_weekday;
    int32_t w = static_cast<int32_t>(item % 7) + 1 - first_day_of_week(ctx);
    if (w < 1) w += 7;
    result = w;
    return DateError::none;
}

} // namespace

// The entry reader of the parser, for callers that walk a format themselves.
DateError read_one(DateCtx *ctx, CharCursor *cursor, const uint8_t *text_end,
                   const uint8_t **position, int32_t &code, int32_t &value) noexcept {
    LangId fallback;
    Reading r;
    r.ctx = ctx;
    r.lang = cursor->lang ? cursor->lang : reading_handle(ctx, fallback);
    r.cur = *cursor;
    r.end = text_end;
    // Nothing past text_end is read, whatever the cursor's own limit.
    const auto to_end =
        static_cast<uint32_t>(text_end > cursor->start ? text_end - cursor->start : 0);
    if (r.cur.limit > to_end) r.cur.limit = to_end;
    r.to_universal = (r.lang->flags & LIH_SINGLE_BYTE) ? locale::to_universal_of(r.lang) : nullptr;
    Format f{*position, *position + max_compiled};
    Entry e, next;
    DateError err = next_entry(r.lang, f, e);
    if (err != DateError::none) return err;
    if (e.head != 0) {
        err = peek_entry(r.lang, f, next);
        if (err != DateError::none) return err;
    }
    Read got;
    err = read_entry_value(r, e, next, got);
    if (err != DateError::none) return err;
    r.cur.limit = cursor->limit;
    *cursor = r.cur;
    *position = f.pos;
    code = got.code;
    value = got.value;
    return DateError::none;
}

} // namespace vel::date

using namespace vel::date;

// Reads a date from text by a compiled input format or the default format.
extern "C" VELMNT23_API void ldtstd(DateCtx *ctx, DateRec *out, const DateRec *default_date,
                                    const char *text, uint32_t text_length,
                                    const uint8_t *compiled) {
    if (!ctx || !out || !default_date) return;
    const DateError e = text_to_date(ctx, *out, *default_date, text, text_length, compiled);
    if (e != DateError::none) raise(ctx, e);
}

// Reads one entry of a compiled format from the input at a cursor.
extern "C" VELMNT23_API int32_t ldtpv(DateCtx *ctx, CharCursor *cursor, const uint8_t *text_end,
                                      const uint8_t **position, int32_t *value_out) {
    if (!ctx || !cursor || !position || !*position || !text_end) return 0;
    int32_t code = 0, value = 0;
    const DateError e = read_one(ctx, cursor, text_end, position, code, value);
    if (e != DateError::none) {
        raise(ctx, e);
        return 0;
    }
    if (code && value_out) *value_out = value;
    return code;
}

// 1 when the date a format (and text) yields depends on the default date.
extern "C" VELMNT23_API int32_t ldtsdd(DateCtx *ctx, const char *text, uint32_t text_length,
                                       const uint8_t *compiled) {
    if (!ctx) return 0;
    int32_t result = 0;
    const DateError e = depends_on_default(ctx, text, text_length, compiled, result);
    if (e != DateError::none) {
        raise(ctx, e);
        return 0;
    }
    return result;
}

// The weekday number 1 to 7 of a day name or a number.
extern "C" VELMNT23_API int32_t ldtdyn(DateCtx *ctx, const void *value, uint32_t length,
                                       uint32_t is_number) {
    if (!ctx) return 0;
    int32_t result = 0;
    const DateError e = weekday_number(ctx, value, length, is_number, result);
    if (e != DateError::none) {
        raise(ctx, e);
        return 0;
    }
    return result;
}
