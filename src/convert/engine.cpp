// The conversion engine: single-byte conversion through the universal code,
// multibyte conversion along a cached route in chunks through fixed step
// buffers, and the character counting and sizing helpers it stands on.
#include <cstring>

#include "convert/convert.hpp"
#include "frame/status.hpp"

namespace vel::convert {

int charset_index_of(const CharsetDesc *cs) noexcept {
    for (size_t i = 0; i < locale::charset_count; ++i)
        if (lictbn[i] == cs) return static_cast<int>(i);
    for (size_t i = 0; cs && i < locale::charset_count; ++i)
        if (lictbn[i]->id == cs->id) return static_cast<int>(i);
    return -1;
}

void charset_handle(LangId &h, uint16_t index) noexcept {
    std::memset(&h, 0, sizeof h);
    lipcset(index, &h);
}

const CharsetDesc *charset_by_id(uint32_t id) noexcept {
    if (id == 0 || id > 0xFFFF) return nullptr;
    return lihci2h(static_cast<uint16_t>(id));
}

uint32_t count_characters(const CharCursor *c, uint32_t max_bytes, uint32_t *bytes) noexcept {
    const uint8_t *p = c->pos;
    const uint8_t *limit = c->start + c->limit;
    if (p >= limit) {
        *bytes = 0;
        return 0;
    }
    const uint8_t *end = static_cast<uint32_t>(limit - p) < max_bytes ? limit : p + max_bytes;
    if (c->single) {
        *bytes = static_cast<uint32_t>(end - p);
        return *bytes;
    }
    uint32_t n = 0;
    if (c->stateful) {
        const uint32_t width = c->lang->max_width ? c->lang->max_width : 2u;
        const uint8_t si = c->lang->shift_in, so = c->lang->shift_out;
        uint32_t shifted = c->shifted;
        // A character is counted with the run of shift bytes in front of it
        // (the last one sets its state); a run with no character after it
        // within max_bytes is left uncounted.
        while (p < end) {
            const uint8_t *q = p;
            uint32_t state = shifted;
            while (q < end && (*q == so || *q == si)) state = *q++ == so;
            const uint32_t len = state ? width : 1u;
            if (static_cast<uint32_t>(end - q) < len) break;
            p = q + len;
            shifted = state;
            ++n;
        }
    } else {
        const uint16_t *classes = lim_class_table_(c);
        while (p < end) {
            const uint32_t len = (classes[*p] & 3u) + 1u;
            if (static_cast<uint32_t>(end - p) < len) break;
            p += len;
            ++n;
        }
    }
    *bytes = static_cast<uint32_t>(p - c->pos);
    return n;
}

bool Chain::setup(const NlsRouteEdge *r, uint32_t n, const LangId &src,
                  const LangId &dst) noexcept {
    steps = n;
    std::memcpy(route, r, n * sizeof(NlsRouteEdge));
    langs[0] = src;
    for (uint32_t k = 0; k < steps; ++k) {
        in_shift[k] = out_shift[k] = 0;
        if (k + 1 == steps) {
            langs[k + 1] = dst;
        } else {
            uint32_t missing;
            const uint16_t index = lipuget(static_cast<uint16_t>(route[k].target), &missing);
            if (missing) return false;
            charset_handle(langs[k + 1], index);
        }
    }
    return true;
}

uint32_t Chain::run(CharCursor &source, uint32_t chars, uint8_t *const *buffers, uint32_t room,
                    NlsStatus *status) noexcept {
    uint32_t produced = 0;
    for (uint32_t k = 0; k < steps; ++k) {
        CharCursor in =
            k == 0 ? source : buffer_cursor(langs[k], buffers[k - 1], produced, in_shift[k], false);
        CharCursor out = buffer_cursor(langs[k + 1], buffers[k], room, out_shift[k], true);
        const uint16_t conv = route[k].converter;
        // Later steps read all they receive, counted in their own charset.
        const uint32_t n = k == 0 ? chars : UINT32_MAX;
        produced = conv < converter_count ? converter_table[conv](&out, &in, n, status) : 0;
        if (k == 0)
            source.shifted = in.shifted;
        else
            in_shift[k] = in.shifted;
        out_shift[k] = out.shifted;
    }
    return produced;
}

uint32_t Chain::run_chunk(CharCursor &source, uint32_t window, uint8_t *const *buffers,
                          uint32_t room, uint32_t *chars, uint32_t *bytes) noexcept {
    // The first step takes as many whole characters as the window holds;
    // the others take that many.
    CharCursor in = source;
    const uint32_t offset = static_cast<uint32_t>(source.pos - source.start);
    const uint32_t left = source.limit > offset ? source.limit - offset : 0;
    in.limit = offset + (left < window ? left : window);
    CharCursor out = buffer_cursor(langs[1], buffers[0], room, out_shift[0], true);
    Progress pr;
    const uint16_t conv = route[0].converter;
    uint32_t produced = conv < converter_count ? worker_table[conv](&out, &in, UINT32_MAX, &pr) : 0;
    *chars = pr.chars;
    *bytes = pr.end ? static_cast<uint32_t>(pr.end - source.pos) : 0;
    if (*chars == 0) return 0;
    source.shifted = in.shifted;
    out_shift[0] = out.shifted;
    for (uint32_t k = 1; k < steps; ++k) {
        in = buffer_cursor(langs[k], buffers[k - 1], produced, in_shift[k], false);
        out = buffer_cursor(langs[k + 1], buffers[k], room, out_shift[k], true);
        const uint16_t c = route[k].converter;
        // Each later step reads what it receives in its own charset: all of
        // it, so that a replaced character never regroups its neighbours.
        produced = c < converter_count ? worker_table[c](&out, &in, UINT32_MAX, nullptr) : 0;
        in_shift[k] = in.shifted;
        out_shift[k] = out.shifted;
    }
    return produced;
}

namespace {

void single_to_single(uint8_t *dst, const uint8_t *src, uint32_t length, const CharsetDesc *dcs,
                      const CharsetDesc *scs) noexcept {
    if (dcs->id == scs->id || !dcs->from_universal || !scs->to_universal) {
        if (dst != src) std::memmove(dst, src, length);
        return;
    }
    const uint16_t *to = scs->to_universal;
    const uint8_t *from = dcs->from_universal;
    // One look-up per byte in a direct byte-to-byte table; long texts pay its
    // 256 entries once.
    uint8_t direct[256];
    if (length >= 512) {
        for (uint32_t b = 0; b < 256; ++b)
            direct[b] = from[to[b] < 1000 ? to[b] : LIC_NO_CHARACTER];
    } else {
        for (uint32_t i = 0; i < length; ++i) {
            const uint16_t u = to[src[i]];
            direct[src[i]] = from[u < 1000 ? u : LIC_NO_CHARACTER];
        }
    }
    // Forward unless dst overlaps the unread part of src.
    if (dst <= src || dst >= src + length) {
        uint32_t i = 0;
        for (; i + 8 <= length; i += 8) {
            const uint8_t a0 = direct[src[i]], a1 = direct[src[i + 1]], a2 = direct[src[i + 2]],
                          a3 = direct[src[i + 3]], a4 = direct[src[i + 4]], a5 = direct[src[i + 5]],
                          a6 = direct[src[i + 6]], a7 = direct[src[i + 7]];
            dst[i] = a0;
            dst[i + 1] = a1;
            dst[i + 2] = a2;
            dst[i + 3] = a3;
            dst[i + 4] = a4;
            dst[i + 5] = a5;
            dst[i + 6] = a6;
            dst[i + 7] = a7;
        }
        for (; i < length; ++i) dst[i] = direct[src[i]];
    } else {
        for (uint32_t i = length; i-- > 0;) dst[i] = direct[src[i]];
    }
}

// The destination side of a conversion: writes the characters of converted
// text into the caller's buffer as far as whole characters fit.
struct Output {
    uint8_t *dst;
    uint32_t room;
    uint32_t written = 0;
    uint32_t shifted = 0; // stateful destination: the state of the bytes written
    const LangId *lang;
    bool single, stateful;
    const uint16_t *classes;
    uint8_t si, so;
    uint32_t width;

    Output(uint8_t *d, uint32_t r, const LangId *h) noexcept
        : dst(d), room(r), lang(h), single((h->flags & LIH_SINGLE_BYTE) != 0),
          stateful((h->flags & LIH_SHIFT_BASED) != 0 && !single),
          classes(single ? nullptr : locale::lead_bytes_of(h)), si(h->shift_in), so(h->shift_out),
          width(h->max_width ? h->max_width : 2u) {}

    // Copies the characters of text[0..length) while whole characters fit; a
    // character cut short by the end of the text (only malformed input gives
    // one) is taken as it stands. Returns true when all of it was written.
    bool put(const uint8_t *text, uint32_t length, uint32_t text_shifted,
             uint32_t end_shifted) noexcept {
        const uint8_t *p = text, *end = text + length;
        if (single) {
            uint32_t n = length;
            if (n > room - written) n = room - written;
            std::memcpy(dst + written, p, n);
            written += n;
            return n == length;
        }
        if (stateful) {
            // Everything fits with room for a closing shift-in: the converter's
            // shift bytes are the ones this walk would write.
            if (end_shifted != UINT32_MAX && length + 1 <= room - written &&
                text_shifted == shifted) {
                std::memcpy(dst + written, text, length);
                written += length;
                shifted = end_shifted;
                return true;
            }
            uint32_t state = text_shifted;
            while (p < end) {
                const uint8_t *q = p;
                while (q < end && (*q == so || *q == si)) state = *q++ == so;
                if (q >= end) {
                    p = q;
                    break;
                }
                uint32_t len = state ? width : 1u;
                if (static_cast<uint32_t>(end - q) < len) len = static_cast<uint32_t>(end - q);
                const uint32_t shift = state != shifted ? 1u : 0u;
                const uint32_t need = len + shift + (state ? 1u : 0u);
                if (need > room - written) return false;
                if (shift) dst[written++] = state ? so : si;
                std::memcpy(dst + written, q, len);
                written += len;
                shifted = state;
                p = q + len;
            }
            return true;
        }
        if (length <= room - written) {
            if (length) std::memcpy(dst + written, text, length);
            written += length;
            return true;
        }
        while (p < end) {
            uint32_t len = (classes[*p] & 3u) + 1u;
            if (static_cast<uint32_t>(end - p) < len) len = static_cast<uint32_t>(end - p);
            if (len > room - written) return false;
            std::memcpy(dst + written, p, len);
            written += len;
            p += len;
        }
        return true;
    }

    void close() noexcept {
        if (stateful && shifted && written < room) {
            dst[written++] = si;
            shifted = 0;
        }
    }
};

Nls convert_text(uint8_t *dst, const CharsetDesc *dcs, uint32_t room, const uint8_t *src,
                 const CharsetDesc *scs, uint32_t length, NlsStatus *status,
                 uint32_t *out) noexcept {
    *out = 0;
    if (room == 0) return length ? Nls::no_room : Nls::ok;
    const uint32_t n = length < room ? length : room;
    const Nls cut = length > room ? Nls::no_room : Nls::ok;
    if (!dcs || !scs) {
        if (n) std::memmove(dst, src, n);
        *out = n;
        return Nls::route_failed;
    }
    if (dcs->id != scs->id && dcs->id < 800 && scs->id < 800) {
        single_to_single(dst, src, n, dcs, scs);
        *out = n;
        return cut;
    }
    const int di = charset_index_of(dcs), si = charset_index_of(scs);
    if (di < 0 || si < 0) {
        if (n) std::memmove(dst, src, n);
        *out = n;
        return Nls::no_route;
    }
    LangId dst_lang, src_lang;
    charset_handle(dst_lang, static_cast<uint16_t>(di));
    charset_handle(src_lang, static_cast<uint16_t>(si));
    if (dcs->id == scs->id) {
        if (scs->flags & LIC_SINGLE_BYTE) {
            if (n) std::memmove(dst, src, n);
            *out = n;
            return cut;
        }
        CharCursor in;
        const uint32_t absorbed = limcpen(src, length, &in, &src_lang);
        Output o(dst, room, &dst_lang);
        uint32_t bytes;
        count_characters(&in, length - absorbed, &bytes);
        o.put(src + absorbed, bytes, in.shifted, UINT32_MAX);
        o.close();
        *out = o.written;
        return cut;
    }

    const NlsRouteEdge *cached = cached_route(status, scs->id, dcs->id);
    if (!cached) {
        cached = lighcm(dcs->id, scs->id, status);
        if (!cached) {
            if (n) std::memmove(dst, src, n);
            *out = n;
            return static_cast<Nls>(status->status_code);
        }
    }
    NlsRouteEdge route[max_route_edges];
    const uint32_t steps = route_length(cached);
    std::memcpy(route, cached, steps * sizeof(NlsRouteEdge));
    if (steps == 0) {
        if (n) std::memmove(dst, src, n);
        *out = n;
        return Nls::route_failed;
    }

    Chain chain;
    if (!chain.setup(route, steps, src_lang, dst_lang)) return Nls::no_route;
    uint8_t storage[max_route_edges][step_buffer];
    uint8_t *buffers[max_route_edges];
    for (uint32_t k = 0; k < steps; ++k) buffers[k] = storage[k];

    CharCursor source;
    if (length)
        limcpen(src, length, &source, &src_lang);
    else
        limopen(src, 0, &source, &src_lang, 0);
    Output o(dst, room, &dst_lang);
    Nls result = Nls::ok;
    const uint8_t *const src_end = src + length;
    while (o.written < o.room) {
        // Shift bytes in front of the next character only set the source's
        // state: a run of them longer than a chunk never stalls the walk.
        if (source.stateful)
            while (source.pos < src_end &&
                   (*source.pos == src_lang.shift_out || *source.pos == src_lang.shift_in))
                source.shifted = *source.pos++ == src_lang.shift_out;
        uint32_t chars, bytes;
        const uint32_t produced =
            chain.run_chunk(source, chunk_bytes, buffers, step_buffer, &chars, &bytes);
        if (chars == 0) break;
        if (!o.put(buffers[steps - 1], produced, o.shifted, chain.out_shift[steps - 1])) {
            result = Nls::no_room;
            break;
        }
        source.pos += bytes;
    }
    if (result == Nls::ok && static_cast<uint32_t>(source.pos - source.start) < length &&
        o.written >= o.room) {
        uint32_t bytes;
        if (count_characters(&source, chunk_bytes, &bytes)) result = Nls::no_room;
    }
    o.close();
    *out = o.written;
    return result;
}

} // namespace

} // namespace vel::convert

using namespace vel::convert;

// Converts text between two charsets along the cached or searched route.
extern "C" VELMNT23_API uint32_t ligcnv(void *dst, const CharsetDesc *dst_cs, uint32_t dst_room,
                                        const void *src, const CharsetDesc *src_cs,
                                        uint32_t src_length, NlsStatus *status) noexcept {
    NlsStatus scratch;
    if (!status) {
        std::memset(&scratch, 0, sizeof scratch);
        status = &scratch;
    }
    status->status_code = 0;
    if ((!dst && dst_room) || (!src && src_length)) {
        vel::set_status(status, vel::Nls::route_failed);
        return 0;
    }
    uint32_t written;
    const vel::Nls r =
        convert_text(static_cast<uint8_t *>(dst), dst_cs, dst_room,
                     static_cast<const uint8_t *>(src), src_cs, src_length, status, &written);
    vel::set_status(status, r);
    return written;
}

// Converts bytes between two single-byte charsets through the universal code.
extern "C" VELMNT23_API void *lihmcnv(void *dst, const void *src, uint32_t length,
                                      const CharsetDesc *dst_cs,
                                      const CharsetDesc *src_cs) noexcept {
    if (!dst || !src || !dst_cs || !src_cs) return dst;
    single_to_single(static_cast<uint8_t *>(dst), static_cast<const uint8_t *>(src), length, dst_cs,
                     src_cs);
    return dst;
}

// Counts the whole characters at a cursor that fit in max_bytes.
extern "C" VELMNT23_API uint32_t lignch(const CharCursor *cursor, uint32_t max_bytes,
                                        NlsStatus *status) noexcept {
    uint32_t bytes = 0, n = 0;
    if (cursor && cursor->lang && cursor->pos) n = count_characters(cursor, max_bytes, &bytes);
    if (status) {
        status->status_code = 0;
        status->count = bytes;
    }
    return n;
}

// The length of the character at a cursor with the shift byte in front of it.
extern "C" VELMNT23_API uint32_t ligcln(const CharCursor *cursor) noexcept {
    if (!cursor || !cursor->lang || !cursor->pos) return 0;
    const LangId *h = cursor->lang;
    const bool marked = (h->flags & LIH_SHIFT_BASED) != 0;
    if (!cursor->single && (cursor->stateful || marked)) {
        if (*cursor->pos == h->shift_in) return 2;
        if (*cursor->pos == h->shift_out) return h->max_width + (marked ? 1u : 0u);
    }
    return limclen(cursor);
}

// The most bytes a character of cs takes, with room for a shift byte.
extern "C" VELMNT23_API uint32_t ligratio(const CharsetDesc *cs, uint32_t flag,
                                          NlsStatus *status) noexcept {
    if (!cs || !flag) {
        vel::set_status(status, vel::Nls::no_route);
        return 0;
    }
    vel::set_status(status, vel::Nls::ok);
    return cs->max_width + ((cs->flags & LIC_SHIFT_BASED) ? 1u : 0u);
}

// Whether the conversion switch setting leaves conversion on (1) or turns it off (0).
extern "C" VELMNT23_API uint32_t ligncc(uint32_t *error) noexcept {
    static const char name[] = "VRX_NLS_CHARACTERSET_CONVERSION";
    static const char off[] = "NO_CHARACTER_SET_CONVERSION";
    char value[255];
    OsStatus os{};
    const int32_t r = sltbev(&os, name, 31, value, sizeof value, 0);
    if (r == -2) {
        if (error) *error = 16;
        return 1;
    }
    if (r != 27) return 1;
    for (uint32_t i = 0; i < 27; ++i) {
        char c = value[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != off[i]) return 1;
    }
    return 0;
}
