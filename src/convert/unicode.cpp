// Conversion between the built-in charsets and UTF-8: a decoder reads one
// character of the source at a time, an encoder writes it in the target, and
// one pump drives both over the caller's buffers, carrying an incomplete
// character and the shift states in the caller's VelUtf8State.
#include "velmnt23/unicode.h"

#include <cstring>

#include "convert/convert.hpp"
#include "convert/unicode.hpp"
#include "frame/status.hpp"
#include "locale/tables/universal.hpp"

namespace vel::convert::unicode {
namespace {

using vel::Nls;

// What a decoder hands over besides a scalar.
constexpr uint32_t invalid_input = 0xFFFFFFFFu; // a sequence that is no character
constexpr uint32_t shift_only = 0xFFFFFFFEu;    // a shift byte: nothing to write
constexpr uint32_t replacement_scalar = 0xFFFD;

// A charset as the Unicode conversions see it.
struct Charset {
    const CharsetDesc *cs = nullptr;
    const MultibyteMapping *mb = nullptr; // null for a single-byte charset
    SetTables t = {};
    bool stateful = false, four_byte = false, ascii = false;
    uint8_t so = 0, si = 0;
};

bool describe(const CharsetDesc *cs, Charset &c) noexcept {
    if (!cs) return false;
    const int index = charset_index_of(cs);
    if (index < 0) return false;
    c.cs = cs;
    c.ascii = (cs->flags & 0x08u) != 0;
    if (cs->flags & LIC_SINGLE_BYTE) return cs->to_universal && cs->from_universal;
    c.mb = mapping_of(index);
    if (!c.mb || !cs->lead_bytes) return false;
    c.t = set_tables(c.mb->set);
    c.stateful = (cs->flags & 0x02u) != 0;
    c.four_byte = cs->max_width == 4;
    c.so = cs->shift_out;
    c.si = cs->shift_in;
    return true;
}

// ---- Decoders: next(p, end, scalar) returns the bytes of the character at p
// (0: the input ends inside it) and stores its scalar, invalid_input or shift_only.

struct SingleByteDecoder {
    uint32_t scalar[256];
    uint32_t packed[256]; // the UTF-8 bytes of each byte's character, first byte lowest; 0 none
    uint8_t length[256];
    explicit SingleByteDecoder(const Charset &c) noexcept {
        for (uint32_t b = 0; b < 256; ++b) {
            const uint32_t s = locale::universal_scalar(c.cs->to_universal[b]);
            scalar[b] = s == locale::universal_no_scalar ? invalid_input : s;
            uint8_t u[4] = {0, 0, 0, 0};
            length[b] = 0;
            if (s < 0x80) {
                u[0] = static_cast<uint8_t>(s);
                length[b] = 1;
            } else if (s < 0x800) {
                u[0] = static_cast<uint8_t>(0xC0 | s >> 6);
                u[1] = static_cast<uint8_t>(0x80 | (s & 0x3F));
                length[b] = 2;
            } else if (s < 0x10000) {
                u[0] = static_cast<uint8_t>(0xE0 | s >> 12);
                u[1] = static_cast<uint8_t>(0x80 | (s >> 6 & 0x3F));
                u[2] = static_cast<uint8_t>(0x80 | (s & 0x3F));
                length[b] = 3;
            }
            packed[b] = length[b]
                            ? (u[0] | u[1] << 8 | u[2] << 16 | static_cast<uint32_t>(u[3]) << 24)
                            : 0u;
        }
    }
    inline uint32_t next(const uint8_t *p, const uint8_t *, uint32_t &s) const noexcept {
        s = scalar[*p];
        return 1;
    }
};

struct MultibyteDecoder {
    const uint16_t *lead, *single;
    const uint32_t *row_start, *plane2_start;
    uint32_t lo, hi;
    bool stateful, ascii;
    uint8_t so, si;
    uint8_t *shifted;

    MultibyteDecoder(const Charset &c, uint8_t *in_shifted) noexcept
        : lead(c.cs->lead_bytes), single(c.t.single), row_start(c.t.row_start),
          plane2_start(c.t.plane2_start), lo(c.mb->trail_lo), hi(c.mb->trail_hi),
          stateful(c.stateful), ascii(c.ascii), so(c.so), si(c.si), shifted(in_shifted) {}

    inline uint32_t row_scalar(const uint32_t *starts, uint32_t l, uint32_t t) const noexcept {
        const uint32_t start = starts[l];
        if (start == no_row || t < lo || t > hi) return invalid_input;
        const uint16_t v = rows[start + t - lo];
        return v == no_scalar16 ? invalid_input : v;
    }

    inline uint32_t next(const uint8_t *p, const uint8_t *end, uint32_t &s) const noexcept {
        const uint32_t b = *p;
        if (b < 0x80 && ascii && !stateful) {
            s = b;
            return 1;
        }
        uint32_t len;
        if (stateful) {
            if (b == so || b == si) {
                *shifted = b == so;
                s = shift_only;
                return 1;
            }
            len = *shifted ? 2u : 1u;
        } else {
            len = (lead[b] & 3u) + 1u;
        }
        if (len == 1) {
            s = single[b] == no_scalar16 ? invalid_input : single[b];
            return 1;
        }
        if (static_cast<uint32_t>(end - p) < len) return 0;
        if (len == 2) {
            if (stateful && (p[1] == so || p[1] == si)) {
                s = invalid_input; // a lead byte cut short by a shift byte
                return 1;
            }
            s = row_scalar(row_start, b, p[1]);
            return 2;
        }
        s = invalid_input;
        if (len == 4 && b == 0x8E) {
            if (p[1] == 0xA1)
                s = row_scalar(row_start, p[2], p[3]);
            else if (p[1] == 0xA2)
                s = row_scalar(plane2_start, p[2], p[3]);
        }
        return len;
    }
};

// Strict UTF-8: the well-formed sequences only; each maximal part of an
// ill-formed one is one invalid sequence.
struct Utf8Decoder {
    inline uint32_t next(const uint8_t *p, const uint8_t *end, uint32_t &s) const noexcept {
        const uint32_t b = *p;
        if (b < 0x80) {
            s = b;
            return 1;
        }
        uint32_t need, lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            s = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            s = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            s = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            s = invalid_input;
            return 1;
        }
        const uint32_t avail = static_cast<uint32_t>(end - p) - 1;
        for (uint32_t i = 1; i <= need; ++i) {
            if (i > avail) return 0;
            const uint32_t c = p[i];
            if (c < lo || c > hi) {
                s = invalid_input;
                return i;
            }
            lo = 0x80;
            hi = 0xBF;
            s = (s << 6) | (c & 0x3F);
        }
        return need + 1;
    }
};

// ---- Encoders: put(scalar) writes one character or returns false, changing
// nothing, when it does not fit.

struct Utf8Encoder {
    uint8_t *o, *end;
    VelUtf8State *st;
    inline bool put(uint32_t s) noexcept {
        if (s == invalid_input) s = replacement_scalar;
        if (s < 0x80) {
            if (o == end) return false;
            *o++ = static_cast<uint8_t>(s);
        } else if (s < 0x800) {
            if (end - o < 2) return false;
            o[0] = static_cast<uint8_t>(0xC0 | s >> 6);
            o[1] = static_cast<uint8_t>(0x80 | (s & 0x3F));
            o += 2;
        } else if (s < 0x10000) {
            if (end - o < 3) return false;
            o[0] = static_cast<uint8_t>(0xE0 | s >> 12);
            o[1] = static_cast<uint8_t>(0x80 | (s >> 6 & 0x3F));
            o[2] = static_cast<uint8_t>(0x80 | (s & 0x3F));
            o += 3;
        } else {
            if (end - o < 4) return false;
            o[0] = static_cast<uint8_t>(0xF0 | s >> 18);
            o[1] = static_cast<uint8_t>(0x80 | (s >> 12 & 0x3F));
            o[2] = static_cast<uint8_t>(0x80 | (s >> 6 & 0x3F));
            o[3] = static_cast<uint8_t>(0x80 | (s & 0x3F));
            o += 4;
        }
        return true;
    }
};

struct SingleByteEncoder {
    uint8_t *o, *end;
    VelUtf8State *st;
    const uint8_t *from_u;
    const uint16_t *to_u;
    uint16_t first256[256]; // U+0000-U+00FF: the byte, plus 0x100 when it is a replacement
    SingleByteEncoder(const Charset &c, uint8_t *out, uint8_t *out_end,
                      VelUtf8State *state) noexcept
        : o(out), end(out_end), st(state), from_u(c.cs->from_universal), to_u(c.cs->to_universal) {
        for (uint32_t s = 0; s < 0x100; ++s) first256[s] = byte_of(s);
    }
    // The byte of a scalar, plus 0x100 when it is its base letter or the replacement.
    inline uint32_t byte_of(uint32_t s) const noexcept {
        const uint16_t u = universal_of(s);
        const uint8_t b = from_u[u];
        return b | ((u == locale::universal_no_character || to_u[b] != u) ? 0x100u : 0u);
    }
    inline bool put(uint32_t s) noexcept {
        if (o == end) return false;
        if (s == invalid_input) {
            *o++ = from_u[locale::universal_no_character];
            ++st->invalid;
            return true;
        }
        const uint32_t c = s < 0x100 ? first256[s] : byte_of(s);
        st->replaced += c >> 8;
        *o++ = static_cast<uint8_t>(c);
        return true;
    }
};

struct MultibyteEncoder {
    uint8_t *o, *end;
    VelUtf8State *st;
    const uint16_t *page_of;
    const uint8_t *ascii_from_u;   // US7ASCII's from-universal map: base letters
    const uint16_t *lead, *single; // the charset's lead-byte classes and one-byte scalars
    uint16_t rs, rd;
    bool stateful, four_byte, ascii;
    uint8_t so, si;
    int8_t mixed_widths = -1; // one-byte codes above ASCII: -1 not yet known

    MultibyteEncoder(const Charset &c, uint8_t *out, uint8_t *out_end, VelUtf8State *state) noexcept
        : o(out), end(out_end), st(state), page_of(c.t.page_of),
          ascii_from_u(lictbn[0]->from_universal), lead(c.cs->lead_bytes), single(c.t.single),
          rs(c.mb->single_replacement), rd(c.mb->double_replacement), stateful(c.stateful),
          four_byte(c.four_byte), ascii(c.ascii), so(c.so), si(c.si) {}

    inline uint32_t lookup(uint32_t s) const noexcept {
        if (s < 0x80 && ascii && !stateful) return s;
        if (s > 0xFFFF) return 0;
        return pages[page_of[s >> page_bits]][s & (page_size - 1)];
    }
    // The code written for a scalar the charset lacks: its base letter, else a replacement.
    inline uint32_t substitute(uint32_t s) const noexcept {
        const uint16_t u = universal_of(s);
        if (u != locale::universal_no_character) {
            const uint8_t a = ascii_from_u[u];
            if (a != ascii_from_u[locale::universal_no_character]) {
                const uint32_t code = lookup(a);
                if (code) return code;
            }
        }
        return (s < 0x100 || !rd) ? rs : rd;
    }
    inline bool put(uint32_t s) noexcept {
        uint32_t code;
        bool replaced = false, invalid = false;
        if (s == invalid_input) {
            code = rs;
            invalid = true;
        } else {
            code = lookup(s);
            if (code == 0 && s != 0) {
                code = substitute(s);
                replaced = true;
            }
        }
        const uint32_t room = static_cast<uint32_t>(end - o);
        if (code < 0x100) {
            const bool shift = stateful && st->out_shifted;
            if (room < 1u + shift) return false;
            if (shift) {
                *o++ = si;
                st->out_shifted = 0;
            }
            *o++ = static_cast<uint8_t>(code);
        } else if (stateful) {
            const bool shift = !st->out_shifted;
            if (room < 2u + shift) return false;
            if (shift) {
                *o++ = so;
                st->out_shifted = 1;
            }
            o[0] = static_cast<uint8_t>(code >> 8);
            o[1] = static_cast<uint8_t>(code);
            o += 2;
        } else if (four_byte && !(code & 0x80)) {
            if (room < 4) return false;
            o[0] = 0x8E;
            o[1] = 0xA2;
            o[2] = static_cast<uint8_t>(code >> 8);
            o[3] = static_cast<uint8_t>(code | 0x80);
            o += 4;
        } else {
            if (room < 2) return false;
            o[0] = static_cast<uint8_t>(code >> 8);
            o[1] = static_cast<uint8_t>(code);
            o += 2;
        }
        st->replaced += replaced;
        st->invalid += invalid;
        return true;
    }
    // Closes a double-byte section; false when there is no room.
    bool close() noexcept {
        if (!stateful || !st->out_shifted) return true;
        if (o == end) return false;
        *o++ = si;
        st->out_shifted = 0;
        return true;
    }
};

// Counts the invalid sequences the UTF-8 encoder writes (the other encoders count their own).
struct CountingUtf8Encoder : Utf8Encoder {
    inline bool put(uint32_t s) noexcept {
        if (!Utf8Encoder::put(s)) return false;
        st->invalid += (s == invalid_input);
        return true;
    }
    bool close() noexcept { return true; }
};
struct ClosingSingleByteEncoder : SingleByteEncoder {
    using SingleByteEncoder::SingleByteEncoder;
    bool close() noexcept { return true; }
};

enum class Stop { done, full, incomplete };
constexpr uint32_t unlimited = 0xFFFFFFFFu;

// ---- Fast paths: the common characters of each pair of decoder and encoder,
// converted in a tight loop that stops, leaving p at the character, wherever
// the general step (decoder, then encoder) is needed: anything invalid, a
// replacement, the end of the input or a nearly full output.

inline void fast_path(const SingleByteDecoder &d, CountingUtf8Encoder &e, const uint8_t *&p,
                      const uint8_t *end) noexcept {
    const uint8_t *q = p;
    uint8_t *o = e.o;
    while (q < end && e.end - o >= 4) {
        // The byte is read once: the store below could be to it, as far as
        // the compiler knows.
        const uint32_t b = *q;
        const uint32_t v = d.packed[b];
        if (!v) break;
        std::memcpy(o, &v, 4);
        o += d.length[b];
        ++q;
    }
    p = q;
    e.o = o;
}

inline void fast_path(const MultibyteDecoder &d, CountingUtf8Encoder &e, const uint8_t *&p,
                      const uint8_t *end) noexcept {
    if (d.stateful || !d.ascii) return;
    const uint8_t *q = p;
    uint8_t *o = e.o;
    while (q < end && e.end - o >= 3) {
        const uint32_t b = *q;
        if (b < 0x80) {
            *o++ = static_cast<uint8_t>(b);
            ++q;
            continue;
        }
        uint32_t v, n;
        const uint32_t trail = d.lead[b] & 3u;
        if (trail == 0) {
            v = d.single[b];
            n = 1;
        } else if (trail == 1 && end - q >= 2) {
            const uint32_t start = d.row_start[b], t = q[1];
            if (start == no_row || t < d.lo || t > d.hi) break;
            v = rows[start + t - d.lo];
            n = 2;
        } else {
            break;
        }
        if (v == no_scalar16) break;
        if (v < 0x800) {
            o[0] = static_cast<uint8_t>(0xC0 | v >> 6);
            o[1] = static_cast<uint8_t>(0x80 | (v & 0x3F));
            o += 2;
        } else {
            o[0] = static_cast<uint8_t>(0xE0 | v >> 12);
            o[1] = static_cast<uint8_t>(0x80 | (v >> 6 & 0x3F));
            o[2] = static_cast<uint8_t>(0x80 | (v & 0x3F));
            o += 3;
        }
        q += n;
    }
    p = q;
    e.o = o;
}

// The bytes a UTF-8 character takes by its first byte, for the loop below: 1
// for ASCII, 2 for the leads of U+0080-U+00FF (0xC2, 0xC3), 0 for the rest.
constexpr struct LatinSteps {
    uint8_t step[256];
    constexpr LatinSteps() : step() {
        for (int b = 0; b < 256; ++b) step[b] = b < 0x80 ? 1 : (b == 0xC2 || b == 0xC3) ? 2 : 0;
    }
} latin_steps;

// ASCII and U+0080-U+00FF without a branch on which of the two a character
// is (the text may mix them at random): the step and the character are
// selected arithmetically. Other two-byte characters take a branch of their
// own; anything else ends the loop.
inline void fast_path(const Utf8Decoder &, ClosingSingleByteEncoder &e, const uint8_t *&p,
                      const uint8_t *end) noexcept {
    const uint8_t *q = p;
    uint8_t *o = e.o;
    // Each character writes one byte and takes at least one: the input up to
    // qend cannot fill more than the room.
    const size_t room = static_cast<size_t>(e.end - o);
    // It stops one byte short of the input's end, so that q[1] can always be read.
    const uint8_t *qend = static_cast<size_t>(end - q) <= room ? end - 1 : q + room;
    uint32_t replaced = 0;
    while (q < qend) {
        const uint32_t b = q[0], b1 = q[1];
        const uint32_t step = latin_steps.step[b];
        const uint32_t bad_trail = (b1 ^ 0x80u) > 0x3Fu;
        if ((step == 0) | ((step >> 1) & bad_trail)) {
            if (b - 0xC4u > 0xDFu - 0xC4u || bad_trail) break;
            const uint32_t c = e.byte_of((b & 0x1F) << 6 | (b1 & 0x3F));
            replaced += c >> 8;
            *o++ = static_cast<uint8_t>(c);
            q += 2;
            continue;
        }
        const uint32_t latin = ((b << 6) | (b1 & 0x3F)) & 0xFF; // C2 xx or C3 xx
        const uint32_t ascii = 0u - (step & 1u);
        const uint32_t c = e.first256[(b & ascii) | (latin & ~ascii)];
        replaced += c >> 8;
        *o++ = static_cast<uint8_t>(c);
        q += step;
    }
    e.st->replaced += replaced;
    p = q;
    e.o = o;
}

// Four bytes with q[0] in the low byte, whatever the processor's byte order.
inline uint32_t load_le4(const uint8_t *q) noexcept {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint32_t w;
    std::memcpy(&w, q, 4);
    return w;
#else
    return q[0] | q[1] << 8 | q[2] << 16 | uint32_t{q[3]} << 24;
#endif
}

// ---- UTF-8 to a multibyte charset: ASCII and the three-byte characters,
// which is nearly all East Asian text, in a loop that stops, at a character,
// where the general step is needed. Each reads four bytes at a time.

// Where a fast loop's input stops: three bytes short of its end, keeping
// q[3] readable, and, as no character writes more bytes than it takes, at the
// room less one, so that two bytes of room are always left. Null when the
// loop cannot start.
inline const uint8_t *fast_input_end(const uint8_t *q, const uint8_t *end,
                                     size_t room) noexcept {
    if (room < 2 || end - q < 4) return nullptr;
    return static_cast<size_t>(end - q) - 3 < room - 1 ? end - 3 : q + (room - 1);
}

// The scalar of a three-byte form read as w (its lead in the low byte).
inline uint32_t three_byte_scalar(uint32_t w) noexcept {
    return (w & 0x0Fu) << 12 | (w >> 2 & 0xFC0u) | (w >> 16 & 0x3Fu);
}

// In a charset with one-byte codes above ASCII (half-width katakana in
// Shift-JIS) these come amid the double-byte codes at random, so the loop
// for it does not branch on a code's width: its second byte is always
// stored, where a one-byte code leaves it as the next character's first
// byte, and after the last character the byte that was there is put back.
template <bool FourByte>
inline void utf8_to_mixed_widths(MultibyteEncoder &e, const uint8_t *&p,
                                 const uint8_t *end) noexcept {
    const uint8_t *q = p;
    uint8_t *o = e.o;
    const uint8_t *const qend = fast_input_end(q, end, static_cast<size_t>(e.end - o));
    if (!qend) return;
    const uint16_t *const page_of = e.page_of;
    const uint16_t(*const tables)[page_size] = pages;
    uint8_t *spare = nullptr;
    uint8_t kept = 0;
    while (q < qend) {
        const uint32_t w = load_le4(q);
        if (!(w & 0x80u)) {
            *o++ = static_cast<uint8_t>(w);
            ++q;
            continue;
        }
        // A lead 0xE0-0xEF, two continuation bytes, and s >> 11 neither 0
        // (an overlong form) nor 0x1B (a surrogate).
        const uint32_t s = three_byte_scalar(w);
        const uint32_t code = tables[page_of[s >> page_bits]][s & (page_size - 1)];
        uint32_t ok = ((w & 0xC0C0F0u) == 0x8080E0u) & (0xF7FFFFFEu >> (s >> 11)) & (code != 0);
        // A four-byte charset's plane 2 takes the general step.
        if (FourByte) ok &= (code < 0x100) | ((code & 0x80) != 0);
        if (!ok) break;
        const uint32_t two = code > 0xFF;
        kept = o[1];
        spare = o + 1;
        o[0] = static_cast<uint8_t>(code >> (two << 3));
        o[1] = static_cast<uint8_t>(code);
        o += 1 + two;
        q += 3;
    }
    if (o == spare) *o = kept;
    p = q;
    e.o = o;
}

// In the other charsets a three-byte character's code is nearly always
// double-byte, and a branch on it is guessed right. The checks and bounds
// are those of the loop above; a four-byte charset is a template argument,
// so that its test costs nothing in the others.
template <bool FourByte>
inline void utf8_to_double_bytes(MultibyteEncoder &e, const uint8_t *&p,
                                 const uint8_t *end) noexcept {
    const uint8_t *q = p;
    uint8_t *o = e.o;
    const uint8_t *const qend = fast_input_end(q, end, static_cast<size_t>(e.end - o));
    if (!qend) return;
    const uint16_t *const page_of = e.page_of;
    const uint16_t(*const tables)[page_size] = pages;
    while (q < qend) {
        const uint32_t w = load_le4(q);
        if (!(w & 0x80u)) {
            *o++ = static_cast<uint8_t>(w);
            ++q;
            continue;
        }
        if ((w & 0xC0C0F0u) != 0x8080E0u) break; // a lead 0xE0-0xEF, two continuation bytes
        const uint32_t s = three_byte_scalar(w);
        if ((0x08000001u >> (s >> 11)) & 1u) break; // an overlong form or a surrogate
        const uint32_t code = tables[page_of[s >> page_bits]][s & (page_size - 1)];
        if (code < 0x100) {
            if (!code) break;
            *o++ = static_cast<uint8_t>(code);
            q += 3;
            continue;
        }
        if (FourByte && !(code & 0x80)) break;
        o[0] = static_cast<uint8_t>(code >> 8);
        o[1] = static_cast<uint8_t>(code);
        o += 2;
        q += 3;
    }
    p = q;
    e.o = o;
}

// Whether a charset has one-byte codes above ASCII.
inline bool has_high_single_bytes(const MultibyteEncoder &e) noexcept {
    uint32_t any = 0;
    for (uint32_t b = 0x80; b < 0x100; ++b)
        any |= ((e.lead[b] & 3u) == 0) & (e.single[b] != no_scalar16);
    return any != 0;
}

inline void fast_path(const Utf8Decoder &, MultibyteEncoder &e, const uint8_t *&p,
                      const uint8_t *end) noexcept {
    if (e.stateful || !e.ascii) return;
    if (e.mixed_widths < 0) e.mixed_widths = has_high_single_bytes(e);
    if (e.mixed_widths) {
        if (e.four_byte)
            utf8_to_mixed_widths<true>(e, p, end);
        else
            utf8_to_mixed_widths<false>(e, p, end);
        return;
    }
    if (e.four_byte)
        utf8_to_double_bytes<true>(e, p, end);
    else
        utf8_to_double_bytes<false>(e, p, end);
}

template <class D, class E>
inline Stop pump(const D &d, E &e, const uint8_t *&p, const uint8_t *end,
                 uint32_t max_chars) noexcept {
    while (p < end && max_chars) {
        if (max_chars == unlimited) {
            fast_path(d, e, p, end);
            if (p == end) break;
        }
        uint32_t s;
        const uint32_t n = d.next(p, end, s);
        if (n == 0) return Stop::incomplete;
        if (s != shift_only) {
            if (!e.put(s)) return Stop::full;
            if (max_chars != unlimited) --max_chars; // so that the fast path goes on
        }
        p += n;
    }
    return Stop::done;
}

// Runs a conversion over the pending bytes and the input; returns the input
// bytes taken and whether the output filled up.
template <class D, class E>
Nls convert(const D &d, E &e, const uint8_t *src, uint32_t length, bool final, VelUtf8State *st,
            uint32_t *taken) noexcept {
    const uint8_t *p = src, *end = src + length;
    *taken = 0;
    if (st->pending_length) {
        // The character begun in the last call, completed from this input.
        uint8_t joined[8];
        const uint32_t have = st->pending_length < 4 ? st->pending_length : 4u;
        std::memcpy(joined, st->pending, have);
        const uint32_t add = length < sizeof joined - have ? length : sizeof joined - have;
        if (add) std::memcpy(joined + have, src, add);
        const uint8_t *q = joined;
        const Stop stop = pump(d, e, q, joined + have + add, 1);
        if (stop == Stop::full) return Nls::no_room;
        if (stop == Stop::incomplete) {
            if (!final) {
                std::memcpy(st->pending, joined, have + add);
                st->pending_length = static_cast<uint8_t>(have + add);
                *taken = length;
                return Nls::ok;
            }
            if (!e.put(invalid_input)) return Nls::no_room;
            st->pending_length = 0;
            *taken = length;
            return e.close() ? Nls::ok : Nls::no_room;
        }
        const uint32_t used = static_cast<uint32_t>(q - joined);
        st->pending_length = 0;
        p += used > have ? used - have : 0u;
    }
    const Stop stop = pump(d, e, p, end, unlimited);
    *taken = static_cast<uint32_t>(p - src);
    if (stop == Stop::full) return Nls::no_room;
    if (stop == Stop::incomplete) {
        const uint32_t rest = static_cast<uint32_t>(end - p);
        if (final) {
            if (!e.put(invalid_input)) return Nls::no_room;
        } else {
            std::memcpy(st->pending, p, rest);
            st->pending_length = static_cast<uint8_t>(rest);
        }
        *taken = length;
    }
    if (final && !e.close()) return Nls::no_room;
    return Nls::ok;
}

Nls to_utf8(uint8_t *dst, uint32_t room, const uint8_t *src, const Charset &c, uint32_t length,
            bool final, VelUtf8State *st, uint32_t *taken, uint32_t *written) noexcept {
    CountingUtf8Encoder e{{dst, dst + room, st}};
    Nls r;
    if (!c.mb) {
        const SingleByteDecoder d(c);
        r = convert(d, e, src, length, final, st, taken);
    } else {
        const MultibyteDecoder d(c, &st->in_shifted);
        r = convert(d, e, src, length, final, st, taken);
    }
    *written = static_cast<uint32_t>(e.o - dst);
    return r;
}

Nls from_utf8(uint8_t *dst, const Charset &c, uint32_t room, const uint8_t *src, uint32_t length,
              bool final, VelUtf8State *st, uint32_t *taken, uint32_t *written) noexcept {
    const Utf8Decoder d;
    Nls r;
    if (!c.mb) {
        ClosingSingleByteEncoder e(c, dst, dst + room, st);
        r = convert(d, e, src, length, final, st, taken);
        *written = static_cast<uint32_t>(e.o - dst);
    } else {
        MultibyteEncoder e(c, dst, dst + room, st);
        r = convert(d, e, src, length, final, st, taken);
        *written = static_cast<uint32_t>(e.o - dst);
    }
    return r;
}

// Sets up the call: a fresh state for a null one, the status cleared.
struct Call {
    VelUtf8State local = {};
    VelUtf8State *st;
    bool final;
    Call(VelUtf8State *state, uint32_t flags) noexcept
        : st(state ? state : &local), final(!state || (flags & VEL_UTF8_FINAL)) {}
};

void report(NlsStatus *status, Nls code, uint32_t taken) noexcept {
    if (!status) return;
    status->status_code = static_cast<uint32_t>(code);
    status->count = taken;
}

} // namespace

uint32_t scalar_of(const CharsetDesc *cs, uint32_t code, uint32_t *scalar) noexcept {
    Charset c;
    if (!describe(cs, c)) return 0;
    uint32_t s = invalid_input;
    if (!c.mb) {
        if (code > 0xFF) return 0;
        const uint32_t v = locale::universal_scalar(cs->to_universal[code]);
        if (v != locale::universal_no_scalar) s = v;
    } else {
        uint8_t bytes[4];
        uint32_t n = code > 0xFFFFFF ? 4 : code > 0xFFFF ? 3 : code > 0xFF ? 2 : 1;
        for (uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(code >> (8 * (n - 1 - i)));
        uint8_t shifted = (c.stateful && n == 2) ? 1 : 0;
        if (c.stateful && n == 1 && (code == c.so || code == c.si)) return 0;
        const MultibyteDecoder d(c, &shifted);
        uint32_t v;
        if (d.next(bytes, bytes + n, v) != n) return 0;
        s = v;
    }
    if (s == invalid_input || s == shift_only) return 0;
    *scalar = s;
    return 1;
}

uint32_t code_of(const CharsetDesc *cs, uint32_t scalar, uint32_t *code) noexcept {
    Charset c;
    if (!describe(cs, c) || scalar > 0x10FFFF) return 0;
    if (!c.mb) {
        const uint16_t u = universal_of(scalar);
        if (u == locale::universal_no_character) return 0;
        const uint8_t b = cs->from_universal[u];
        if (cs->to_universal[b] != u) return 0;
        *code = b;
        return 1;
    }
    VelUtf8State st = {};
    MultibyteEncoder e(c, nullptr, nullptr, &st);
    uint32_t v = e.lookup(scalar);
    if (v == 0 && scalar != 0) return 0;
    if (c.four_byte && v >= 0x100 && !(v & 0x80)) v = 0x8EA20000u | (v | 0x80);
    *code = v;
    return 1;
}

} // namespace vel::convert::unicode

using namespace vel::convert::unicode;
using vel::Nls;

// Converts text in a charset into UTF-8, resumable across buffers.
extern "C" uint32_t velcs2u8(void *dst, uint32_t dst_room, const void *src,
                             const CharsetDesc *src_cs, uint32_t src_length, uint32_t flags,
                             VelUtf8State *state, NlsStatus *status) noexcept {
    Call call(state, flags);
    Charset c;
    if (!describe(src_cs, c) || (!dst && dst_room) || (!src && src_length)) {
        report(status, Nls::route_failed, 0);
        return 0;
    }
    uint32_t taken = 0, written = 0;
    const Nls r =
        to_utf8(static_cast<uint8_t *>(dst), dst ? dst_room : 0, static_cast<const uint8_t *>(src),
                c, src ? src_length : 0, call.final, call.st, &taken, &written);
    report(status, r, taken);
    return written;
}

// Converts UTF-8 into text in a charset, resumable across buffers.
extern "C" uint32_t velu82cs(void *dst, const CharsetDesc *dst_cs, uint32_t dst_room,
                             const void *src, uint32_t src_length, uint32_t flags,
                             VelUtf8State *state, NlsStatus *status) noexcept {
    Call call(state, flags);
    Charset c;
    if (!describe(dst_cs, c) || (!dst && dst_room) || (!src && src_length)) {
        report(status, Nls::route_failed, 0);
        return 0;
    }
    uint32_t taken = 0, written = 0;
    const Nls r = from_utf8(static_cast<uint8_t *>(dst), c, dst ? dst_room : 0,
                            static_cast<const uint8_t *>(src), src ? src_length : 0, call.final,
                            call.st, &taken, &written);
    report(status, r, taken);
    return written;
}

// The Unicode scalar of a character of a charset.
extern "C" int32_t velcs2uni(const CharsetDesc *cs, uint32_t code, uint32_t *scalar) noexcept {
    uint32_t s = 0;
    if (!scalar || !scalar_of(cs, code, &s)) return 0;
    *scalar = s;
    return 1;
}

// The character of a charset for a Unicode scalar.
extern "C" int32_t veluni2cs(const CharsetDesc *cs, uint32_t scalar, uint32_t *code) noexcept {
    uint32_t v = 0;
    if (!code || !code_of(cs, scalar, &v)) return 0;
    *code = v;
    return 1;
}
