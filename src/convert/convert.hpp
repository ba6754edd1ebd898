// Internal interface of the conversion subsystem: the converter table, the
// character reader and writer the converters share, the handle set-up of a
// route and the route cache.
#pragma once

#include <cstdint>
#include <cstring>

#include "locale/handle.hpp"
#include "velmnt23/chars.h"
#include "velmnt23/convert.h"

namespace vel::convert {

constexpr uint32_t converter_count = 31;
// The converter of each edge's converter number.
extern const LigConverter converter_table[converter_count];

// What a converter's run read: the end of the last whole character taken and
// the number of characters (the engine's chunks end there).
struct Progress {
    const uint8_t *end = nullptr;
    uint32_t chars = 0;
};
// The converters' workers, by converter number; they fill the progress when given one.
using ConverterWorker = uint32_t (*)(CharCursor *out, CharCursor *in, uint32_t n, Progress *pr);
extern const ConverterWorker worker_table[converter_count];

constexpr uint32_t max_route_edges = 5;
constexpr uint32_t chunk_bytes = 64; // source bytes per chunk
// Bytes of each step's buffer: a chunk has at most chunk_bytes characters, a
// step writes one character for each it reads, and a character takes at most
// a shift byte and four bytes; so no step's output is ever cut by its buffer.
constexpr uint32_t step_buffer = chunk_bytes * 5;

// Reads the characters of a cursor's text one by one: a shift byte of a
// stateful charset is taken with the character after it, and a character that
// would run past the cursor's limit ends the text.
struct Reader {
    const uint8_t *p;
    const uint8_t *end;
    const uint16_t *classes; // multibyte class table, null for single-byte
    uint32_t shifted;
    uint32_t width;
    bool stateful;
    uint8_t shift_in, shift_out;

    explicit Reader(const CharCursor *c) noexcept
        : p(c->pos), end(c->start + c->limit), classes(c->single ? nullptr : lim_class_table_(c)),
          shifted(c->shifted), width(c->lang->max_width ? c->lang->max_width : 2u),
          stateful(c->stateful != 0 && !c->single), shift_in(c->lang->shift_in),
          shift_out(c->lang->shift_out) {}

    // The next character's wide code and byte length (0 at the end of text).
    inline uint32_t next(uint32_t &code) noexcept {
        if (p >= end) return 0;
        uint32_t len;
        if (stateful) {
            const uint8_t *start = p;
            const uint32_t state = shifted;
            // A run of shift bytes: the last one sets the state.
            while (p < end && (*p == shift_out || *p == shift_in)) shifted = *p++ == shift_out;
            len = shifted ? width : 1u;
            if (static_cast<uint32_t>(end - p) < len) {
                // Shift bytes belong to the character after them: leave them all.
                p = start;
                shifted = state;
                return 0;
            }
        } else if (!classes) {
            code = *p++;
            return 1;
        } else {
            len = (classes[*p] & 3u) + 1u;
            if (len == 1) {
                code = *p++;
                return 1;
            }
            if (len == 2 && end - p >= 2) {
                code = static_cast<uint32_t>(p[0]) << 8 | p[1];
                p += 2;
                return 2;
            }
        }
        if (static_cast<uint32_t>(end - p) < len) return 0;
        uint32_t v = 0;
        for (uint32_t i = 0; i < len; ++i) v = (v << 8) | p[i];
        p += len;
        code = v;
        return len;
    }
};

// Writes characters at an output cursor's position, keeping a stateful
// charset's shift state: shift-out before a double-byte character written
// unshifted, shift-in before a single byte written shifted.
struct Writer {
    uint8_t *p;
    uint8_t *end; // the output cursor's limit
    uint32_t shifted;
    bool stateful;
    uint8_t shift_in, shift_out;

    // The most bytes one character can take: a shift byte and four bytes.
    static constexpr uint32_t max_char = 5;

    uint8_t question; // "?" in the charset: stands for a single byte that is a shift byte

    explicit Writer(const CharCursor *c) noexcept
        : p(c->pos), end(c->start + c->limit), shifted(c->shifted),
          stateful(c->stateful != 0 && !c->single), shift_in(c->lang->shift_in),
          shift_out(c->lang->shift_out),
          question((locale::charset_of(c->lang)->flags & LIC_ASCII_BASED) ? 0x3F : 0x6F) {}

    uint32_t room() const noexcept { return end > p ? static_cast<uint32_t>(end - p) : 0u; }

    // A single byte; in a shift-based charset a byte with the value of a
    // shift byte (a control of the source) cannot be a character and is
    // written as "?".
    // The shift byte is stored whatever the state and kept only when the state
    // changes: in text that mixes both widths that is cheaper than a branch.
    // The caller leaves room for the longest character, so the store is in bounds.
    inline void byte(uint32_t b) noexcept {
        if (stateful) {
            *p = shift_in;
            p += shifted != 0;
            shifted = 0;
            if (b == shift_in || b == shift_out) b = question;
        }
        *p++ = static_cast<uint8_t>(b);
    }
    inline void pair(uint32_t code) noexcept {
        if (stateful) {
            *p = shift_out;
            p += shifted == 0;
            shifted = 1;
        }
        p[0] = static_cast<uint8_t>(code >> 8);
        p[1] = static_cast<uint8_t>(code);
        p += 2;
    }
    inline void quad(uint32_t code) noexcept {
        p[0] = static_cast<uint8_t>(code >> 24);
        p[1] = static_cast<uint8_t>(code >> 16);
        p[2] = static_cast<uint8_t>(code >> 8);
        p[3] = static_cast<uint8_t>(code);
        p += 4;
    }
};

// A cursor over a byte buffer of the engine's own (a chunk of source
// characters or a step buffer): reading limit bytes, or writing up to limit,
// starting in the given shift state. No shift byte at the start is absorbed.
inline CharCursor buffer_cursor(const LangId &lang, uint8_t *buffer, uint32_t limit,
                                uint32_t shifted, bool writing) noexcept {
    CharCursor c = {};
    c.single = (lang.flags & LIH_SINGLE_BYTE) ? 1u : 0u;
    c.stateful = (lang.flags & LIH_SHIFT_BASED) ? 1u : 0u;
    c.pos = c.start = buffer;
    c.lang = &lang;
    c.limit = limit;
    c.writing = writing ? 1u : 0u;
    c.shifted = shifted;
    return c;
}

// The converters of a route with a handle per charset on it and the shift
// state of each step's input and output, carried from one run to the next.
struct Chain {
    uint32_t steps = 0;
    NlsRouteEdge route[max_route_edges];
    LangId langs[max_route_edges + 1];
    uint32_t in_shift[max_route_edges];
    uint32_t out_shift[max_route_edges];

    // False when a charset inside the route has no descriptor.
    bool setup(const NlsRouteEdge *r, uint32_t n, const LangId &src, const LangId &dst) noexcept;
    // Runs chars characters at the source cursor through the steps; step k
    // writes buffers[k] (room bytes each). Returns the bytes of the last buffer.
    uint32_t run(CharCursor &source, uint32_t chars, uint8_t *const *buffers, uint32_t room,
                 NlsStatus *status) noexcept;
    // Runs the whole characters within the next `window` source bytes (a
    // chunk); *chars and *bytes receive how many were taken. Returns the bytes
    // of the last buffer.
    uint32_t run_chunk(CharCursor &source, uint32_t window, uint8_t *const *buffers, uint32_t room,
                       uint32_t *chars, uint32_t *bytes) noexcept;
};

// The charset index of a descriptor (its position in lictbn), or -1.
int charset_index_of(const CharsetDesc *cs) noexcept;
// A handle for the charset at index: only the charset fields are set.
void charset_handle(LangId &h, uint16_t index) noexcept;
// The descriptor for id, null when none.
const CharsetDesc *charset_by_id(uint32_t id) noexcept;

// The cached route for (source, destination), null when neither slot holds it.
const NlsRouteEdge *cached_route(const NlsStatus *status, uint16_t source,
                                 uint16_t destination) noexcept;
// The cached route, or a new search into the cache; null with the status set.
const NlsRouteEdge *find_route(NlsStatus *status, uint16_t source, uint16_t destination) noexcept;
// The number of edges of a zero-terminated route (at most 5).
uint32_t route_length(const NlsRouteEdge *route) noexcept;

// Whole characters at the cursor within max_bytes; *bytes receives their length.
uint32_t count_characters(const CharCursor *c, uint32_t max_bytes, uint32_t *bytes) noexcept;

} // namespace vel::convert
