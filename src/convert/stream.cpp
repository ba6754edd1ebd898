// Stream conversion through byte callbacks: ligstr converts all the reader has
// in one call; ligstm converts as far as the callbacks allow and keeps a
// partial character, untaken output and the shift states in the status record.
#include <cstring>

#include "convert/convert.hpp"
#include "frame/status.hpp"

namespace vel::convert {
namespace {

constexpr uint16_t universal_id = LIG_UNIVERSAL_ID;
constexpr uint16_t universal_end = 999; // a two-byte unit from here on ends the input

// The length of a character that starts with byte b, a shift byte in front of
// it counted, in the state `shifted` of a stateful charset.
uint32_t char_length(const LangId &h, uint8_t b, uint32_t shifted) noexcept {
    if (h.flags & LIH_SINGLE_BYTE) return 1;
    const uint32_t width = h.max_width ? h.max_width : 2u;
    if (h.flags & LIH_SHIFT_BASED) {
        if (b == h.shift_out) return width + 1;
        if (b == h.shift_in) return 2;
        return shifted ? width : 1u;
    }
    return (locale::lead_bytes_of(&h)[b] & 3u) + 1u;
}

// Takes the next converted character from a step buffer and gives the bytes
// the destination needs for it: in a stateful destination, the shift byte is
// written only when the character's state differs from the output's.
struct OutputChars {
    const LangId &dst;
    const uint8_t *p, *end;
    uint32_t state; // the state of the buffer's bytes

    bool next(uint8_t *seq, uint32_t *len, uint32_t *char_state, uint32_t out_state) noexcept {
        if (p >= end) return false;
        if (!(dst.flags & LIH_SHIFT_BASED) || (dst.flags & LIH_SINGLE_BYTE)) {
            uint32_t n =
                (dst.flags & LIH_SINGLE_BYTE) ? 1u : (locale::lead_bytes_of(&dst)[*p] & 3u) + 1u;
            if (static_cast<uint32_t>(end - p) < n) n = static_cast<uint32_t>(end - p);
            std::memcpy(seq, p, n);
            p += n;
            *len = n;
            *char_state = 0;
            return true;
        }
        while (p < end && (*p == dst.shift_out || *p == dst.shift_in))
            state = *p++ == dst.shift_out;
        if (p >= end) return false;
        uint32_t n = state ? (dst.max_width ? dst.max_width : 2u) : 1u;
        if (static_cast<uint32_t>(end - p) < n) n = static_cast<uint32_t>(end - p);
        uint32_t k = 0;
        if (state != out_state) seq[k++] = state ? dst.shift_out : dst.shift_in;
        std::memcpy(seq + k, p, n);
        p += n;
        *len = k + n;
        *char_state = state;
        return true;
    }
};

// ---- ligstr ------------------------------------------------------------------

// The writer side of ligstr: counts the bytes and applies the rule that a
// writer which stops although it promised at least two more bytes has cut a
// character.
struct StrWriter {
    LigWriter writer;
    void *user;
    uint32_t total = 0;
    bool answered = false;
    int32_t last = 0;
    bool full = false, cut = false;

    void put(uint8_t b) noexcept {
        int32_t a = writer(user, &b);
        if (a < 0) a = 0;
        ++total;
        if (a == 0) {
            full = true;
            if (answered && last >= 2) cut = true;
        }
        answered = true;
        last = a;
    }
};

uint32_t str_result(const StrWriter &w, NlsStatus *status) noexcept {
    if (w.cut) {
        set_status(status, Nls::no_room);
        return 0;
    }
    return w.total;
}

// The copy between equal shift-based charsets: runs of shift bytes are
// absorbed (the last one sets the state), one shift byte goes out at each change
// of state before a character, and a shifted end is closed, as ligcnv copies.
struct BalancedCopy {
    uint8_t so, si;
    uint32_t width;
    uint32_t in = 0, out = 0; // the states of the input read and the output written
    uint32_t mid = 0;         // bytes of the current double-byte character read

    // The bytes to write for input byte b (0, 1 or 2 of them) into seq.
    uint32_t take(uint8_t b, uint8_t *seq) noexcept {
        if (mid == 0 && (b == so || b == si)) {
            in = b == so;
            return 0;
        }
        uint32_t n = 0;
        if (mid == 0 && in != out) {
            seq[n++] = in ? so : si;
            out = in;
        }
        seq[n++] = b;
        mid = in ? (mid + 1) % width : 0;
        return n;
    }
};

BalancedCopy balanced_copy(const CharsetDesc *cs) noexcept {
    BalancedCopy c{cs->shift_out, cs->shift_in, cs->max_width ? cs->max_width : 2u};
    return c;
}

bool stateful_charset(const CharsetDesc *cs) noexcept {
    return cs && (cs->flags & LIC_SHIFT_BASED) && !(cs->flags & LIC_SINGLE_BYTE);
}

uint32_t str_bytes(StrWriter &w, LigReader reader, uint16_t dst_id, uint16_t src_id,
                   NlsStatus *status) noexcept {
    const CharsetDesc *dcs = dst_id == universal_id ? nullptr : charset_by_id(dst_id);
    const CharsetDesc *scs = src_id == universal_id ? nullptr : charset_by_id(src_id);
    const bool equal = dst_id == src_id;
    if (!equal && ((dst_id != universal_id && !dcs) || (src_id != universal_id && !scs))) {
        set_status(status, Nls::route_failed);
        return 0;
    }
    void *user = w.user;
    uint8_t b;
    if (equal && stateful_charset(scs)) {
        BalancedCopy c = balanced_copy(scs);
        while (!w.full && !w.cut && reader(user, &b) == 1) {
            uint8_t seq[2];
            const uint32_t n = c.take(b, seq);
            for (uint32_t i = 0; i < n && !w.full && !w.cut; ++i) w.put(seq[i]);
        }
        if (!w.cut && c.out && (!w.answered || w.last > 0)) w.put(c.si);
        return str_result(w, status);
    }
    while (!w.full) {
        if (equal) {
            if (reader(user, &b) != 1) break;
            w.put(b);
        } else if (src_id == universal_id) {
            uint8_t lo;
            if (reader(user, &b) != 1 || reader(user, &lo) != 1) break;
            const uint32_t unit = static_cast<uint32_t>(b) << 8 | lo;
            if (unit >= universal_end) break;
            w.put(dcs->from_universal[unit]);
        } else if (dst_id == universal_id) {
            if (reader(user, &b) != 1) break;
            const uint16_t u = scs->to_universal[b];
            w.put(static_cast<uint8_t>(u >> 8));
            if (w.cut) break;
            if (!w.full) w.put(static_cast<uint8_t>(u));
        } else {
            if (reader(user, &b) != 1) break;
            const uint16_t u = scs->to_universal[b];
            w.put(dcs->from_universal[u < 1000 ? u : LIC_NO_CHARACTER]);
        }
        if (w.cut) break;
    }
    return str_result(w, status);
}

uint32_t str_route(StrWriter &w, LigReader reader, uint16_t dst_id, uint16_t src_id,
                   NlsStatus *status) noexcept {
    const CharsetDesc *dcs = charset_by_id(dst_id), *scs = charset_by_id(src_id);
    if (!dcs || !scs) {
        set_status(status, Nls::route_failed);
        return 0;
    }
    const NlsRouteEdge *r = find_route(status, src_id, dst_id);
    if (!r) return 0;
    LangId src, dst;
    charset_handle(src, static_cast<uint16_t>(charset_index_of(scs)));
    charset_handle(dst, static_cast<uint16_t>(charset_index_of(dcs)));
    Chain chain;
    if (!chain.setup(r, route_length(r), src, dst)) {
        set_status(status, Nls::no_route);
        return 0;
    }
    const bool src_stateful = (src.flags & LIH_SHIFT_BASED) != 0;
    const bool dst_stateful = (dst.flags & LIH_SHIFT_BASED) != 0;
    const uint32_t w_max = dcs->max_width + (dst_stateful ? 1u : 0u) + (dst_stateful ? 1u : 0u);
    const uint32_t max_chars = chunk_bytes / (scs->max_width + 1u);
    uint8_t storage[max_route_edges + 1][step_buffer];
    uint8_t *buffers[max_route_edges];
    for (uint32_t k = 0; k < chain.steps; ++k) buffers[k] = storage[k + 1];
    uint32_t in_state = 0, read_state = 0, out_state = 0;
    bool reader_end = false;
    void *user = w.user;
    while (!reader_end && !w.full) {
        uint32_t want = w.answered ? static_cast<uint32_t>(w.last) / w_max : 1u;
        if (want > max_chars) want = max_chars;
        if (want == 0) break;
        uint32_t len = 0, chars = 0;
        bool after_shift = false; // the last byte stored is a shift byte
        while (chars < want) {
            uint8_t b;
            if (reader(user, &b) != 1) {
                reader_end = true;
                break;
            }
            if (src_stateful && (b == src.shift_out || b == src.shift_in)) {
                // A run of shift bytes: one of them, the last, goes before the
                // character that follows.
                read_state = b == src.shift_out;
                if (after_shift) --len;
                storage[0][len++] = b;
                after_shift = true;
                continue;
            }
            const uint32_t n = char_length(src, b, read_state);
            uint32_t got = 1;
            storage[0][len] = b;
            while (got < n && reader(user, &storage[0][len + got]) == 1) ++got;
            if (got < n) {
                reader_end = true; // the input ended inside a character
                break;
            }
            len += n;
            ++chars;
            after_shift = false;
        }
        if (chars == 0) break;
        CharCursor in = buffer_cursor(src, storage[0], len, in_state, false);
        const uint32_t buffer_state = chain.out_shift[chain.steps - 1];
        const uint32_t produced = chain.run(in, chars, buffers, step_buffer, status);
        in_state = read_state;
        OutputChars oc{dst, buffers[chain.steps - 1], buffers[chain.steps - 1] + produced,
                       buffer_state};
        uint8_t seq[8];
        uint32_t n, state;
        while (!w.full && oc.next(seq, &n, &state, out_state)) {
            for (uint32_t i = 0; i < n; ++i) {
                const bool first = !w.answered;
                w.put(seq[i]);
                if (first && static_cast<uint32_t>(w.last) + 1 < w_max) {
                    set_status(status, Nls::no_room);
                    return 0;
                }
                if (w.cut) return str_result(w, status);
                if (w.full) break;
            }
            out_state = state;
        }
    }
    if (dst_stateful && out_state && (!w.answered || w.last > 0)) w.put(dst.shift_in);
    return str_result(w, status);
}

// ---- ligstm ------------------------------------------------------------------

// The writer side of ligstm: -1 means the byte was not taken.
struct StmWriter {
    LigWriter writer;
    void *user;
    uint32_t count = 0;
    bool answered = false;
    int32_t last = 0;
    bool failed = false;

    bool room() const noexcept { return !failed && (!answered || last > 0); }
    bool put(uint8_t b) noexcept {
        const int32_t a = writer(user, &b);
        if (a < 0) {
            failed = true;
            return false;
        }
        ++count;
        answered = true;
        last = a;
        return true;
    }
};

// Pending output: flag 2 a zero byte before the stored bytes, flag 4 a zero
// byte after them; the stored bytes are never zero.
constexpr uint8_t out_shifted_flag = 1, zero_first_flag = 2, zero_last_flag = 4;

uint32_t load_pending(const NlsStreamState &s, uint8_t *seq) noexcept {
    uint32_t n = 0;
    if (s.flags & zero_first_flag) seq[n++] = 0;
    for (uint32_t i = 0; i < sizeof s.pending_output && s.pending_output[i]; ++i)
        seq[n++] = s.pending_output[i];
    if (s.flags & zero_last_flag) seq[n++] = 0;
    return n;
}

void store_pending(NlsStreamState &s, const uint8_t *seq, uint32_t n) noexcept {
    s.flags = static_cast<uint8_t>(s.flags & ~(zero_first_flag | zero_last_flag));
    std::memset(s.pending_output, 0, sizeof s.pending_output);
    if (n && seq[0] == 0) {
        s.flags |= zero_first_flag;
        ++seq;
        --n;
    }
    if (n && seq[n - 1] == 0) {
        s.flags |= zero_last_flag;
        --n;
    }
    uint32_t k = 0;
    for (uint32_t i = 0; i < n && k < sizeof s.pending_output; ++i)
        if (seq[i]) s.pending_output[k++] = seq[i];
}

bool has_pending_output(const NlsStreamState &s) noexcept {
    return (s.flags & (zero_first_flag | zero_last_flag)) || s.pending_output[0];
}

// Writes seq; what the writer does not take becomes pending output. Returns
// false when the writer stopped (full or failed) before the end of seq.
bool write_or_keep(StmWriter &w, NlsStreamState &s, const uint8_t *seq, uint32_t n) noexcept {
    for (uint32_t i = 0; i < n; ++i) {
        if (!w.room() || !w.put(seq[i])) {
            store_pending(s, seq + i, n - i);
            return false;
        }
    }
    return true;
}

// The bytes of a partly read character are counted in the flags (flag 8,
// the count in bits 4 to 6), so that zero bytes among them are kept too.
constexpr uint8_t input_counted_flag = 8;

uint32_t pending_input_length(const NlsStreamState &s) noexcept {
    if (s.flags & input_counted_flag) return (s.flags >> 4) & 7u;
    uint32_t n = 0;
    while (n < sizeof s.pending_input && s.pending_input[n]) ++n;
    return n;
}

void keep_input(NlsStreamState &s, const uint8_t *bytes, uint32_t n) noexcept {
    if (n > sizeof s.pending_input) n = sizeof s.pending_input;
    std::memset(s.pending_input, 0, sizeof s.pending_input);
    if (n) std::memcpy(s.pending_input, bytes, n);
    s.flags = static_cast<uint8_t>((s.flags & 0x07u) | (n ? input_counted_flag | (n << 4) : 0u));
}

// Equal charsets, and pairs of single-byte charsets (either side may be the
// two-byte universal code).
Nls stm_bytes(StmWriter &w, LigReader reader, uint16_t dst_id, uint16_t src_id, NlsStreamState &s,
              uint32_t mode) noexcept {
    const bool equal = dst_id == src_id;
    const CharsetDesc *dcs = dst_id == universal_id ? nullptr : charset_by_id(dst_id);
    const CharsetDesc *scs = src_id == universal_id ? nullptr : charset_by_id(src_id);
    if (!equal && ((dst_id != universal_id && !dcs) || (src_id != universal_id && !scs)))
        return Nls::route_failed;
    void *user = w.user;
    if (equal && stateful_charset(scs)) {
        // The input state is input_shift, the output state flag 1, and flag
        // 0x80 marks the second byte of a double-byte character as next.
        BalancedCopy c = balanced_copy(scs);
        c.in = s.input_shift;
        c.out = (s.flags & 1u) ? 1u : 0u;
        c.mid = (s.flags & 0x80u) ? 1u : 0u;
        bool input_done = false;
        Nls r = Nls::ok;
        while (w.room()) {
            uint8_t b;
            const int32_t got = reader(user, &b);
            if (got != 1) {
                if (got < 0) r = Nls::callback_failed;
                input_done = got == 0;
                break;
            }
            uint8_t seq[2];
            const uint32_t n = c.take(b, seq);
            if (!write_or_keep(w, s, seq, n)) break;
        }
        if (c.out && !c.mid && w.room() && !has_pending_output(s) &&
            (mode == 2 || (mode == 1 && input_done))) {
            if (!w.put(c.si)) store_pending(s, &c.si, 1);
            c.out = 0;
        }
        s.input_shift = static_cast<uint8_t>(c.in);
        s.flags =
            static_cast<uint8_t>((s.flags & ~0x81u) | (c.out ? 1u : 0u) | (c.mid ? 0x80u : 0u));
        if (w.failed) return Nls::callback_failed;
        return r;
    }
    while (w.room()) {
        if (dst_id == universal_id && !equal && mode == 2 && w.answered && w.last == 1) break;
        uint8_t seq[2];
        uint32_t n = 1;
        uint8_t b;
        if (!equal && src_id == universal_id) {
            uint8_t hi;
            if (s.pending_input[0] || s.input_shift) {
                hi = s.pending_input[0];
                s.pending_input[0] = 0;
                s.input_shift = 0;
            } else {
                const int32_t r = reader(user, &hi);
                if (r != 1) return r < 0 ? Nls::callback_failed : Nls::ok;
            }
            const int32_t r = reader(user, &b);
            if (r != 1) {
                s.pending_input[0] = hi;
                s.input_shift = hi == 0 ? 1 : 0;
                return r < 0 ? Nls::callback_failed : Nls::ok;
            }
            const uint32_t unit = static_cast<uint32_t>(hi) << 8 | b;
            if (unit >= universal_end) return Nls::ok;
            seq[0] = dcs->from_universal[unit];
        } else {
            const int32_t r = reader(user, &b);
            if (r != 1) return r < 0 ? Nls::callback_failed : Nls::ok;
            if (equal) {
                seq[0] = b;
            } else {
                const uint16_t u = scs->to_universal[b];
                if (dst_id == universal_id) {
                    seq[0] = static_cast<uint8_t>(u >> 8);
                    seq[1] = static_cast<uint8_t>(u);
                    n = 2;
                } else {
                    seq[0] = dcs->from_universal[u < 1000 ? u : LIC_NO_CHARACTER];
                }
            }
        }
        if (!write_or_keep(w, s, seq, n)) break;
    }
    return w.failed ? Nls::callback_failed : Nls::ok;
}

Nls stm_route(StmWriter &w, LigReader reader, uint16_t dst_id, uint16_t src_id, NlsStatus *status,
              uint32_t mode) noexcept {
    NlsStreamState &s = status->stream;
    const CharsetDesc *dcs = charset_by_id(dst_id), *scs = charset_by_id(src_id);
    if (!dcs || !scs) return Nls::route_failed;
    const NlsRouteEdge *r = find_route(status, src_id, dst_id);
    if (!r) return static_cast<Nls>(status->status_code);
    LangId src, dst;
    charset_handle(src, static_cast<uint16_t>(charset_index_of(scs)));
    charset_handle(dst, static_cast<uint16_t>(charset_index_of(dcs)));
    Chain chain;
    if (!chain.setup(r, route_length(r), src, dst)) return Nls::no_route;
    uint8_t *buffers[max_route_edges];
    for (uint32_t k = 0; k < chain.steps; ++k) buffers[k] = s.step_chars[k];
    const bool dst_stateful = (dst.flags & LIH_SHIFT_BASED) != 0;
    const bool src_stateful = (src.flags & LIH_SHIFT_BASED) != 0;
    uint32_t in_state = s.input_shift;
    uint32_t out_state = (s.flags & out_shifted_flag) ? 1u : 0u;
    bool input_done = false, first = true;
    Nls result = Nls::ok;
    void *user = w.user;
    while (w.room()) {
        // a, b: the character's bytes, pending input first.
        uint8_t ch[5];
        const uint32_t pending = pending_input_length(s);
        uint32_t taken = 0, got = 0;
        auto next = [&](uint8_t *b) -> int32_t {
            if (taken < pending) {
                *b = s.pending_input[taken++];
                return 1;
            }
            return reader(user, b);
        };
        int32_t rr = next(&ch[0]);
        // Shift bytes, a run of them included, only set the input state.
        while (rr == 1 && src_stateful && (ch[0] == src.shift_out || ch[0] == src.shift_in)) {
            in_state = ch[0] == src.shift_out;
            rr = next(&ch[0]);
        }
        if (rr != 1) {
            if (rr < 0) result = Nls::callback_failed;
            input_done = rr == 0;
            break;
        }
        got = 1;
        uint32_t len = char_length(src, ch[0], in_state);
        if (len > sizeof ch) len = sizeof ch;
        while (got < len && (rr = next(&ch[got])) == 1) ++got;
        if (got < len) {
            keep_input(s, ch, got);
            if (rr < 0) result = Nls::callback_failed;
            break;
        }
        keep_input(s, ch, 0);
        // c: one character through the converters, each step starting unshifted
        // (a character carries its own shift byte through the steps).
        for (uint32_t k = 0; k < chain.steps; ++k) chain.in_shift[k] = chain.out_shift[k] = 0;
        CharCursor in = buffer_cursor(src, ch, len, in_state, false);
        const uint32_t before = in_state;
        const uint32_t produced = chain.run(in, 1, buffers, sizeof s.step_chars[0], status);
        OutputChars oc{dst, buffers[chain.steps - 1], buffers[chain.steps - 1] + produced, 0};
        uint8_t seq[8];
        uint32_t n = 0, state = out_state;
        if (!oc.next(seq, &n, &state, out_state)) {
            in_state = in.shifted;
            continue;
        }
        // d: with mode 2 a later character longer than the writer's room is not begun.
        if (mode == 2 && !first && n > static_cast<uint32_t>(w.last)) {
            keep_input(s, ch, len);
            in_state = before;
            break;
        }
        in_state = in.shifted;
        if (!w.put(seq[0])) {
            store_pending(s, seq, n);
            out_state = state;
            break;
        }
        out_state = state;
        if (mode == 2 && first && static_cast<uint32_t>(w.last) + 1 < n) {
            store_pending(s, seq + 1, n - 1);
            result = Nls::no_room;
            break;
        }
        first = false;
        if (!write_or_keep(w, s, seq + 1, n - 1)) break;
    }
    // 6: close a shifted output when the mode asks for it.
    const bool nothing_pending = !has_pending_output(s) && pending_input_length(s) == 0;
    if (dst_stateful && out_state && w.room() &&
        (mode == 2 || (mode == 1 && input_done && nothing_pending))) {
        const uint8_t si = dst.shift_in;
        if (!has_pending_output(s)) {
            if (!w.put(si)) store_pending(s, &si, 1);
            out_state = 0;
        }
    }
    s.input_shift = static_cast<uint8_t>(in_state);
    s.flags =
        static_cast<uint8_t>((s.flags & ~out_shifted_flag) | (out_state ? out_shifted_flag : 0));
    if (w.failed) return Nls::callback_failed;
    return result;
}

} // namespace
} // namespace vel::convert

using namespace vel::convert;

// Converts everything a reader delivers and hands it to a writer.
extern "C" VELMNT23_API uint32_t ligstr(LigWriter writer, uint16_t dst_id, LigReader reader,
                                        uint16_t src_id, NlsStatus *status, void *user) noexcept {
    if (!status) return 0;
    status->status_code = 0;
    if (!writer || !reader) {
        vel::set_status(status, vel::Nls::route_failed);
        return 0;
    }
    StrWriter w{writer, user};
    if (dst_id == src_id || (dst_id < 800 && src_id < 800))
        return str_bytes(w, reader, dst_id, src_id, status);
    return str_route(w, reader, dst_id, src_id, status);
}

// Converts as far as the callbacks allow, resuming from the stream state.
extern "C" VELMNT23_API uint32_t ligstm(LigWriter writer, uint16_t dst_id, LigReader reader,
                                        uint16_t src_id, NlsStatus *status, void *user,
                                        uint32_t mode) noexcept {
    if (!status) return 0;
    status->status_code = 0;
    if (!writer || !reader) {
        vel::set_status(status, vel::Nls::route_failed);
        return 0;
    }
    NlsStreamState &s = status->stream;
    StmWriter w{writer, user};
    // 1: the bytes a writer did not take last time go first.
    if (has_pending_output(s)) {
        uint8_t seq[8];
        const uint32_t n = load_pending(s, seq);
        store_pending(s, seq, 0);
        uint32_t i = 0;
        while (i < n && w.put(seq[i])) {
            ++i;
            if (w.last == 0) break;
        }
        if (i < n || !w.room()) {
            store_pending(s, seq + i, n - i);
            if (w.failed)
                vel::set_status(status, vel::Nls::callback_failed);
            else if (i < n && mode == 2)
                vel::set_status(status, vel::Nls::no_room);
            return w.count;
        }
    }
    vel::Nls r;
    if (dst_id != src_id && (dst_id >= 800 || src_id >= 800))
        r = stm_route(w, reader, dst_id, src_id, status, mode);
    else
        r = stm_bytes(w, reader, dst_id, src_id, s, mode);
    vel::set_status(status, r);
    if (r == vel::Nls::route_failed && w.count == 0) return 0;
    return w.count;
}
