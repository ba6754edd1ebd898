// The item table and the item operations: texts fetched from the records a
// handle selects and delivered in its charset, and numeric items.
#include "locale/items.hpp"

#include <cstddef>
#include <cstring>

#include "frame/status.hpp"
#include "locale/handle.hpp"
#include "velmnt23/convert.h"
#include "velmnt23/strings.h"

namespace vel::locale {
namespace {

// The table a row reads.
enum class Table : uint8_t { none, handle, languages, territories, charsets, sorts };

constexpr uint16_t no_field = 0xFFFF;

// One row of the item table. The record is chosen by the handle's index field
// `index` (or, when `via` is languages, by the field `index` of the language
// record the handle's language selects); the text is the pointer in the
// record's field `field`, plus `slot` bytes into a name array, or for the
// handle's own values the bytes at `field` itself. `fixed` is the length when
// not 0, else the text runs to its zero byte. `charset` is the field naming
// the text's charset (in the record, or in the handle for its own values);
// no_field means US7ASCII.
struct ItemRow {
    Table table;
    Table via;
    uint16_t index;
    uint16_t field;
    uint16_t slot;
    uint8_t fixed;
    uint16_t charset;
};

#define LANG_ROW(index, field, slot, cs)                                                           \
    {                                                                                              \
        Table::languages, Table::none, offsetof(LangId, index), offsetof(LangDef, field), slot, 0, \
            cs                                                                                     \
    }
#define TERR_ROW(index, field, cs)                                                                 \
    { Table::territories, Table::none, offsetof(LangId, index), offsetof(TerrDef, field), 0, 0, cs }
#define OWN_ROW(field, fixed, cs)                                                                  \
    {                                                                                              \
        Table::handle, Table::none, no_field, offsetof(LangId, field), 0, fixed,                   \
            offsetof(LangId, cs)                                                                   \
    }
#define DAYS(index, field, size, n)                                                                \
    LANG_ROW(index, field, (n) * (size), offsetof(LangDef, text_charset))
#define WEEK(field, size)                                                                          \
    DAYS(date_language, field, size, 0), DAYS(date_language, field, size, 1),                      \
        DAYS(date_language, field, size, 2), DAYS(date_language, field, size, 3),                  \
        DAYS(date_language, field, size, 4), DAYS(date_language, field, size, 5),                  \
        DAYS(date_language, field, size, 6)
#define YEAR(field, size)                                                                          \
    WEEK(field, size), DAYS(date_language, field, size, 7), DAYS(date_language, field, size, 8),   \
        DAYS(date_language, field, size, 9), DAYS(date_language, field, size, 10),                 \
        DAYS(date_language, field, size, 11)

constexpr uint16_t lang_cs = offsetof(LangDef, text_charset);
constexpr uint16_t terr_cs = offsetof(TerrDef, text_charset);

// Codes 0 to 65, then the empty closing row.
constexpr ItemRow item_table[] = {
    WEEK(day_names, 21),                                     // 0-6
    WEEK(abbreviated_day_names, 11),                         // 7-13
    YEAR(month_names, 21),                                   // 14-25
    YEAR(abbreviated_month_names, 11),                       // 26-37
    LANG_ROW(language, yes, 0, lang_cs),                     // 38
    LANG_ROW(language, no, 0, lang_cs),                      // 39
    LANG_ROW(date_language, am, 0, lang_cs),                 // 40
    LANG_ROW(date_language, pm, 0, lang_cs),                 // 41
    LANG_ROW(date_language, ad, 0, lang_cs),                 // 42
    LANG_ROW(date_language, bc, 0, lang_cs),                 // 43
    TERR_ROW(territory, decimal_character, terr_cs),         // 44
    TERR_ROW(territory, group_separator, terr_cs),           // 45
    TERR_ROW(iso_currency_territory, iso_currency, terr_cs), // 46
    TERR_ROW(territory, local_currency, terr_cs),            // 47
    TERR_ROW(territory, date_pattern, terr_cs),              // 48
    TERR_ROW(territory, time_pattern, terr_cs),              // 49
    TERR_ROW(territory, default_date_format, terr_cs),       // 50
    TERR_ROW(territory, default_time_format, terr_cs),       // 51
    LANG_ROW(language, name, 0, no_field),                   // 52
    LANG_ROW(language, abbreviation, 0, lang_cs),            // 53
    {Table::charsets, Table::languages, offsetof(LangDef, default_charset),
     offsetof(CharsetDesc, name), 0, 0, no_field}, // 54
    {Table::territories, Table::languages, offsetof(LangDef, default_territory),
     offsetof(TerrDef, name), 0, 0, no_field},            // 55
    OWN_ROW(decimal_character, 1, numeric_charset),       // 56
    OWN_ROW(group_separator, 1, numeric_charset),         // 57
    OWN_ROW(local_currency, 0, currency_charset),         // 58
    TERR_ROW(iso_currency_territory, name, no_field),     // 59
    OWN_ROW(decimal_character, 2, numeric_charset),       // 60
    OWN_ROW(default_date_format, 0, date_format_charset), // 61
    LANG_ROW(date_language, name, 0, no_field),           // 62
    TERR_ROW(territory, name, no_field),                  // 63
    {Table::charsets, Table::none, offsetof(LangId, charset), offsetof(CharsetDesc, name), 0, 0,
     no_field}, // 64
    {Table::sorts, Table::none, offsetof(LangId, sort), offsetof(SortDef, name), 0, 0,
     no_field}, // 65
    {Table::none, Table::none, 0, 0, 0, 0, 0},
};
static_assert(sizeof item_table / sizeof item_table[0] == last_text_item + 2,
              "codes 0 to 65 and the closing row");

#undef LANG_ROW
#undef TERR_ROW
#undef OWN_ROW
#undef DAYS
#undef WEEK
#undef YEAR

uint16_t field16(const void *record, uint16_t offset) noexcept {
    uint16_t v;
    std::memcpy(&v, static_cast<const char *>(record) + offset, sizeof v);
    return v;
}

const void *record_of(Table table, uint16_t index) noexcept {
    switch (table) {
    case Table::languages:
        return language_record(index);
    case Table::territories:
        return territory_record(index);
    case Table::charsets:
        return charset_record(index);
    case Table::sorts:
        return sort_record(index);
    default:
        return nullptr;
    }
}

// Bytes up to the zero byte, at most `limit`.
uint32_t bounded_length(const char *text, uint32_t limit) noexcept {
    uint32_t n = 0;
    while (n < limit && text[n] != 0) ++n;
    return n;
}

} // namespace

bool resolve_item(const LangId &handle, uint32_t code, ItemText &item) noexcept {
    if (code > last_text_item) return false;
    const ItemRow &row = item_table[code];
    if (row.table == Table::handle) {
        item.text = reinterpret_cast<const char *>(&handle) + row.field;
        const uint32_t room = row.field == offsetof(LangId, local_currency)
                                  ? sizeof handle.local_currency
                                  : sizeof handle.default_date_format;
        item.length = row.fixed ? row.fixed : bounded_length(item.text, room);
        item.charset = field16(&handle, row.charset);
        return true;
    }
    uint16_t index =
        field16(&handle, row.via == Table::none ? row.index : offsetof(LangId, language));
    if (row.via == Table::languages) index = field16(language_record(index), row.index);
    const void *record = record_of(row.table, index);
    const char *base;
    std::memcpy(&base, static_cast<const char *>(record) + row.field, sizeof base);
    item.text = base ? base + row.slot : "";
    item.length = row.fixed ? row.fixed : static_cast<uint32_t>(std::strlen(item.text));
    item.charset = row.charset == no_field ? 0 : field16(record, row.charset);
    return true;
}

uint32_t convert_locale_text(uint8_t *out, uint32_t capacity, const uint8_t *in, uint32_t length,
                             uint16_t from, const LangId &handle) noexcept {
    NlsStatus status{};
    return ligcnv(out, charset_of(&handle), capacity, in, charset_record(from), length, &status);
}

} // namespace vel::locale

using namespace vel::locale;

// Writes a text item into out in the handle's charset, zero-terminated.
extern "C" VELMNT23_API char *lihlinfo(const LangId *handle, uint32_t code, char *out,
                                       uint32_t out_length) noexcept {
    if (!out || out_length == 0) return out;
    ItemText item;
    if (!handle || !resolve_item(*handle, code, item)) {
        out[0] = 0;
        return out;
    }
    const uint32_t room = out_length - 1;
    const uint32_t length = item.length < room ? item.length : room;
    auto *o = reinterpret_cast<uint8_t *>(out);
    uint32_t n;
    if (item.charset != handle->charset) {
        n = convert_locale_text(o, room, reinterpret_cast<const uint8_t *>(item.text), length,
                                item.charset, *handle);
    } else if (!is_single_byte(handle)) {
        NlsStatus st{};
        n = lincop(out, room, item.text, length, handle, &st);
    } else {
        std::memcpy(out, item.text, length);
        n = length;
    }
    out[n < room ? n : room] = 0;
    return out;
}

// Writes a text item at an output cursor within capacity bytes.
extern "C" VELMNT23_API void lilinfo(CharCursor *cursor, uint32_t capacity, uint32_t code,
                                     NlsStatus *status) noexcept {
    if (!status) return;
    status->status_code = 0;
    status->result = 0;
    ItemText item;
    if (!cursor || !cursor->lang || !resolve_item(*cursor->lang, code, item)) {
        vel::set_status(status, vel::Nls::invalid);
        return;
    }
    const LangId &handle = *cursor->lang;
    // The text goes out in the handle's charset whether it fits or not: it is
    // converted first, then copied whole characters at a time, so that a cut
    // text never ends inside a character nor carries the stored charset's bytes.
    uint8_t work[1024];
    const char *text = item.text;
    uint32_t length = item.length;
    if (item.charset != handle.charset) {
        length =
            convert_locale_text(work, sizeof work, reinterpret_cast<const uint8_t *>(item.text),
                                length, item.charset, handle);
        text = reinterpret_cast<const char *>(work);
    }
    const bool fits = length < capacity;
    const uint32_t written = liicps(cursor, capacity, text, length, status);
    if (!fits) vel::set_status(status, vel::Nls::no_room);
    status->result = written;
}

// A numeric item of the handle's records; -1 for a null handle or another code.
extern "C" VELMNT23_API int32_t lihninfo(const LangId *handle, uint32_t code) noexcept {
    if (!handle) return -1;
    const TerrDef *t = territory_of(handle);
    const LangDef *d = date_language_of(handle);
    const SortDef *s = sort_of(handle);
    const auto when = [s](uint16_t flag, uint32_t value) {
        return (s->flags & flag) ? static_cast<int32_t>(value) : 1;
    };
    switch (code) {
    case 67:
        return t->numeric_attribute_1;
    case 68:
        return t->numeric_attribute_2;
    case 69:
        return d->numeric_attribute_1;
    case 70:
        return d->numeric_attribute_2;
    case 71:
        return d->longest_month_name;
    case 72:
        return d->longest_abbreviated_month_name;
    case 73:
        return d->longest_day_name;
    case 74:
        return d->longest_abbreviated_day_name;
    case 75:
        return t->first_day_of_week;
    case 76:
        return t->numeric_attribute_3;
    case 77:
        return charset_of(handle)->base_id;
    case 78:
        return when(LIS_HAS_RULES_3, s->rule_count_3);
    case 79:
        return when(LIS_HAS_RULES_4, s->rule_count_4);
    case 80:
        return when(LIS_HAS_EXPANSIONS, s->expansion_factor);
    case 81:
        return when(LIS_HAS_CASE_TABLE, s->case_levels);
    default:
        return -1;
    }
}
