// The exported shims of the format models. Each runs its worker, which holds
// nothing that needs releasing, and only then hands a failure to the context's
// handler; the shims that can raise are therefore not noexcept.
#include "date/model.hpp"

using namespace vel::date;

namespace {

const DateKeyword *const tables[] = {keyword_table, suffix_table, indicator_table};

} // namespace

// The keyword tables of the date models, for ldtmfn.
extern "C" VELMNT23_API const DateKeyword *ldtktb(uint32_t which) noexcept {
    return which < 3 ? tables[which] : nullptr;
}

// Fills a date context and compiles its handle's default date format.
extern "C" VELMNT23_API void ldtini(DateCtx *ctx, const LangId *lang, DateErrorFn on_error,
                                    void *user_data) {
    if (!ctx) return;
    const DateError e = init_context(ctx, lang, on_error, user_data);
    if (e != DateError::none) raise(ctx, e);
}

static uint32_t compile_shim(DateCtx *ctx, const char *text, uint8_t text_length, uint8_t *out,
                             uint8_t out_room, bool for_input) {
    if (!ctx || !out) return 0;
    uint32_t written = 0;
    const DateError e = compile(ctx, reinterpret_cast<const uint8_t *>(text), text_length, out,
                                out_room, for_input, written);
    if (e != DateError::none) {
        raise(ctx, e);
        return 0;
    }
    return written;
}

// Compiles a date format model for reading dates.
extern "C" VELMNT23_API uint32_t ldtsti(DateCtx *ctx, const char *text, uint8_t text_length,
                                        uint8_t *out, uint8_t out_room) {
    return compile_shim(ctx, text, text_length, out, out_room, true);
}

// Compiles a date format model for printing dates.
extern "C" VELMNT23_API uint32_t ldtsto(DateCtx *ctx, const char *text, uint8_t text_length,
                                        uint8_t *out, uint8_t out_room) {
    return compile_shim(ctx, text, text_length, out, out_room, false);
}

// Writes the model text of a compiled format.
extern "C" VELMNT23_API uint32_t ldtifs(DateCtx *ctx, const uint8_t *compiled, char *out,
                                        uint32_t out_room) {
    if (!ctx || !compiled || !out) return 0;
    uint32_t length = 0;
    const DateError e = model_text(ctx, compiled, out, out_room, length);
    if (e != DateError::none) {
        raise(ctx, e);
        return 0;
    }
    return length;
}

// Reads the entry of a compiled format at *position and steps past it.
extern "C" VELMNT23_API uint32_t ldtdnf(DateCtx *ctx, const uint8_t **position,
                                        uint32_t *length_out, const uint8_t **text_out) noexcept {
    if (!position || !*position) return 0;
    Entry entry;
    const uint8_t *pos = *position;
    if (!read_entry(ctx ? ctx->lang : nullptr, pos, max_compiled, entry)) return 0;
    *position = pos;
    if (entry.head <= last_element) {
        if (length_out) *length_out = entry.modifier;
    } else {
        if (length_out) *length_out = entry.bytes;
        if (text_out) *text_out = entry.text;
    }
    return entry.head;
}

// The longest keyword of a keyword table that begins the text.
extern "C" VELMNT23_API const DateKeyword *
ldtmfn(DateCtx *ctx, const char *text, const char *text_end, const DateKeyword *table) noexcept {
    (void)ctx;
    if (!text || !table || text_end < text) return nullptr;
    return match_keyword(reinterpret_cast<const uint8_t *>(text),
                         reinterpret_cast<const uint8_t *>(text_end), table);
}

// The largest number of bytes printing a date with a compiled format gives.
extern "C" VELMNT23_API uint32_t ldtmxsz(DateCtx *ctx, const uint8_t *compiled) {
    if (!ctx) return 0;
    uint32_t size = 0;
    const DateError e = max_size(ctx, compiled, size);
    if (e != DateError::none) {
        raise(ctx, e);
        return 0;
    }
    return size;
}

// The element code of a rounding or truncation unit.
extern "C" VELMNT23_API int32_t ldtgpc(DateCtx *ctx, const char *text, uint32_t length) {
    if (!ctx) return 0;
    int32_t code = 0;
    const DateError e = unit_code(ctx, reinterpret_cast<const uint8_t *>(text), length, code);
    if (e != DateError::none) {
        raise(ctx, e);
        return 0;
    }
    return code;
}
