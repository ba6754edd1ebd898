// Reading and writing one character through byte callbacks. The
// shift states of the streams live in the caller's status record.
#include "chars/charset_data.hpp"
#include "frame/status.hpp"

namespace vel::chars {
namespace {

// Only the low 16 bits count, so 0x0000FFFF and 0xFFFFFFFF both mean the end, while a data byte
// such as 0xFF (0x00FF) does not.
bool at_input_end(uint32_t value) noexcept {
    return (value & 0xFFFFu) == 0xFFFFu;
}

// Where the bytes of a character being read go: a cursor with a room, or nowhere.
struct Sink {
    CharCursor *dest = nullptr;
    // Bytes that may be stored through dest; not consulted when dest is null.
    uint32_t room = 0;
    uint32_t stored = 0;
};

// incomplete_after_shift_in is kept apart from incomplete because finish_read raises no error
// status for it.
enum class Read { ok, no_room, incomplete_after_shift_in, incomplete };

// Reads one character: the code, or the reason it could not be read. count
// receives every byte read; result (when counted) the bytes of the character.
struct ReadOutcome {
    Read how = Read::ok;
    uint32_t code = 0;
    // Set with how still ok when the input ends before a first byte, and also when it ends inside
    // a character.
    bool ended = false;
};

ReadOutcome read_character(LimByteReader reader, void *handle, const LangId *lang, uint8_t &state,
                           Sink &sink, NlsStatus *status, bool count_shift_in_result) noexcept {
    ReadOutcome out;
    // Without a destination every byte is accepted and dropped, so the same reading loop serves
    // both limnsg and liwwsg.
    auto store = [&](uint8_t b) {
        if (!sink.dest) return true;
        if (sink.stored >= sink.room) return false;
        *sink.dest->pos++ = b;
        ++sink.stored;
        return true;
    };
    uint32_t value = reader(handle);
    if (at_input_end(value)) {
        out.ended = true;
        return out;
    }
    uint8_t b = static_cast<uint8_t>(value);
    status->count++;
    // Each byte is a whole character here, so neither shift bytes nor the class table are looked
    // at.
    if ((lang->flags & LIH_BYTEWISE) || (lang->flags & LIH_SINGLE_BYTE)) {
        if (!store(b)) return {Read::no_room, 0, false};
        status->result++;
        out.code = b;
        return out;
    }
    uint32_t length;
    uint32_t code = b;
    bool shift_byte = false;
    if (lang->flags & LIH_SHIFT_BASED) {
        if (b == lang->shift_out) {
            state = 1;
            if (sink.dest) sink.dest->shifted = 1;
            // length covers the shift byte too, and code restarts at 0 so that the shift byte
            // stays out of it. With max_width 2, shift-out, 0x42, 0xC1 gives length 3 and code
            // 0x42C1.
            length = lang->max_width + 1u;
            code = 0;
            shift_byte = true;
        } else if (b == lang->shift_in) {
            state = 0;
            if (sink.dest) sink.dest->shifted = 0;
            length = 2;
            code = 0;
            shift_byte = true;
        } else {
            length = state ? lang->max_width : 1u;
        }
    } else {
        const uint16_t *t = class_table(lang);
        // The low two bits of the class hold the number of bytes that follow the first; without a
        // table each character is one byte.
        length = (t ? (t[b] & 3u) : 0u) + 1u;
    }
    if (!store(b)) return {Read::no_room, 0, false};
    // limnsg counts the shift byte in result because it stores it in dest; liwwsg leaves it out,
    // so there result can be one less than count.
    if (!shift_byte || count_shift_in_result) status->result++;
    for (uint32_t i = 1; i < length; ++i) {
        value = reader(handle);
        if (at_input_end(value)) {
            out.ended = true;
            // In state 0 the length exceeds 1 only after a shift-in, so this is text that ends
            // right behind its closing shift-in, not a broken character.
            const bool after_shift_in = (lang->flags & LIH_SHIFT_BASED) && state == 0;
            out.how = after_shift_in ? Read::incomplete_after_shift_in : Read::incomplete;
            return out;
        }
        b = static_cast<uint8_t>(value);
        status->count++;
        if (!store(b)) return {Read::no_room, 0, false};
        status->result++;
        code = code * 256u + b;
    }
    out.code = code;
    return out;
}

uint32_t finish_read(const ReadOutcome &r, NlsStatus *status, uint32_t *at_end) noexcept {
    if (r.ended && at_end) *at_end = 1;
    switch (r.how) {
    case Read::ok:
        // A returned 0 can also be a zero byte that was read; at_end tells the two apart.
        return r.ended ? 0 : r.code;
    case Read::no_room:
        set_status(status, Nls::no_room);
        return 0;
    case Read::incomplete:
        set_status(status, Nls::incomplete);
        return 0;
    case Read::incomplete_after_shift_in:
        return 0;
    }
    return 0;
}

// The shift states are not reset here, since they must carry over from one character to the next.
// status must not be null, but at_end may be.
void clear_read(NlsStatus *status, uint32_t *at_end) noexcept {
    set_status(status, Nls::ok);
    status->count = 0;
    status->result = 0;
    if (at_end) *at_end = 0;
}

uint32_t emit(LimByteWriter writer, void *handle, const uint8_t *bytes, uint32_t n,
              NlsStatus *status) noexcept {
    const uint32_t w = writer(handle, bytes, n);
    if (w != n) set_status(status, Nls::write_short);
    return w;
}

} // namespace
} // namespace vel::chars

using namespace vel;
using namespace vel::chars;

// Reads one character from the reader into dest; returns its wide code.
extern "C" VELMNT23_API uint32_t limnsg(LimByteReader reader, void *handle, CharCursor *dest,
                                        uint32_t room, NlsStatus *status,
                                        uint32_t *at_end) noexcept {
    clear_read(status, at_end);
    // Clamped to 0 when the cursor stands at or past its limit, as the unsigned subtraction would
    // wrap.
    const uint32_t left = dest->limit > static_cast<uint32_t>(dest->pos - dest->start)
                              ? dest->limit - static_cast<uint32_t>(dest->pos - dest->start)
                              : 0;
    Sink sink;
    sink.dest = dest;
    sink.room = room < left ? room : left;
    const LangId *lang = dest->lang;
    // The widest form must fit before the reader is called, since a byte once read cannot be
    // handed back. A shift-based charset with max_width 2 needs 3 bytes, even if the next
    // character takes one.
    const uint32_t need = lang->max_width + ((lang->flags & LIH_SHIFT_BASED) ? 1u : 0u);
    if (need > sink.room) {
        set_status(status, Nls::no_room);
        return 0;
    }
    const ReadOutcome r =
        read_character(reader, handle, lang, status->read_state, sink, status, true);
    return finish_read(r, status, at_end);
}

// Reads one character from the reader; returns its wide code.
extern "C" VELMNT23_API uint32_t liwwsg(LimByteReader reader, void *handle, const LangId *lang,
                                        NlsStatus *status, uint32_t *at_end) noexcept {
    clear_read(status, at_end);
    Sink none;
    // This uses wide_read_state where limnsg uses read_state, so a shift seen by one function is
    // unknown to the other.
    const ReadOutcome r =
        read_character(reader, handle, lang, status->wide_read_state, none, status, false);
    return finish_read(r, status, at_end);
}

// Writes the character of a wide code through the writer.
extern "C" VELMNT23_API uint32_t limnsp(uint32_t code, LimByteWriter writer, void *handle,
                                        const LangId *lang, NlsStatus *status) noexcept {
    set_status(status, Nls::ok);
    // One shift byte and up to four bytes of a 32-bit code.
    uint8_t buf[5];
    uint32_t n = 0;
    if (lang->flags & LIH_SHIFT_BASED) {
        if (code > 0xFFu && status->write_state == 0) {
            buf[n++] = lang->shift_out;
            status->write_state = 1;
        } else if (code <= 0xFFu && status->write_state == 1) {
            buf[n++] = lang->shift_in;
            status->write_state = 0;
        }
    }
    const uint32_t k = put_code(buf + n, code);
    // count leaves out the shift byte, whereas the return value is what the writer reports for all
    // n + k bytes.
    status->count = k;
    return emit(writer, handle, buf, n + k, status);
}

// Ends a written stream with a shift-in when one is due.
extern "C" VELMNT23_API uint32_t limnspt(LimByteWriter writer, void *handle, const LangId *lang,
                                         NlsStatus *status) noexcept {
    set_status(status, Nls::ok);
    // Clearing write_state below makes a second call in a row write nothing.
    if (!(lang->flags & LIH_SHIFT_BASED) || status->write_state != 1) return 0;
    status->write_state = 0;
    const uint8_t si = lang->shift_in;
    return emit(writer, handle, &si, 1, status);
}
