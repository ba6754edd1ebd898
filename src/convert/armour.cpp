// Representation conversions: multibyte text to and from the armoured form of
// escaped single bytes and fixed-size groups of 6-bit symbols.
#include <cstring>

#include "chars/charset_data.hpp"
#include "frame/status.hpp"
#include "velmnt23/armour.h"

namespace vel::convert {
namespace {

// The 64 symbols and the escape byte of each family of charsets, and the
// escape set (the symbols, the escape byte and one more byte) as a table.
struct Alphabet {
    uint8_t symbols[64];
    uint8_t escape;
    uint8_t extra;
    uint8_t value[256]; // symbol value + 1; 0 for a byte that is no symbol
    bool escaped[256];  // in the escape set
};

constexpr Alphabet make_alphabet(const uint8_t (&symbols)[64], uint8_t escape, uint8_t extra) {
    Alphabet a{};
    for (uint32_t i = 0; i < 64; ++i) {
        a.symbols[i] = symbols[i];
        a.value[symbols[i]] = static_cast<uint8_t>(i + 1);
        a.escaped[symbols[i]] = true;
    }
    a.escape = escape;
    a.extra = extra;
    a.escaped[escape] = a.escaped[extra] = true;
    return a;
}

constexpr uint8_t ascii_symbols[64] = {
    0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE,
    0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE,
    0xDF, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE,
    0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE};
constexpr uint8_t ebcdic_symbols[64] = {
    0x30, 0x31, 0x3E, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x51, 0x52, 0x53, 0x54, 0x55,
    0x56, 0x57, 0x58, 0x59, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x70, 0x71, 0x72, 0x73,
    0x74, 0x75, 0x76, 0x77, 0x78, 0x80, 0x8A, 0x90, 0x9A, 0xAA, 0xBA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xFA, 0xFB, 0xFC, 0xFD};

constexpr Alphabet ascii_alphabet = make_alphabet(ascii_symbols, 0xBE, 0xFF);
constexpr Alphabet ebcdic_alphabet = make_alphabet(ebcdic_symbols, 0xCA, 0xFE);

// What a conversion needs to know about the handle's charset.
struct Form {
    const LangId *lang;
    const Alphabet *alphabet;
    bool single;
    bool safe;
    bool shift_based;
    uint32_t width;
};

Form form_of(const LangId *lang) noexcept {
    const CharsetDesc *cs = chars::charset_desc(lang);
    Form f{};
    f.lang = lang;
    f.alphabet = (cs->flags & LIC_ASCII_BASED) ? &ascii_alphabet : &ebcdic_alphabet;
    f.single = (lang->flags & LIH_SINGLE_BYTE) != 0;
    f.safe = f.single || (cs->flags & LIC_NO_SIXBIT) != 0;
    f.shift_based = (cs->flags & LIC_SHIFT_BASED) != 0;
    f.width = lang->max_width ? lang->max_width : 1;
    return f;
}

uint32_t symbols_per_character(const Form &f) noexcept {
    if (f.safe) return f.width;
    return (8 * f.width + 5) / 6;
}

uint32_t code_length(uint32_t code) noexcept {
    return code < 0x100u ? 1 : code < 0x10000u ? 2 : code < 0x1000000u ? 3 : 4;
}

void put_code(uint8_t *out, uint32_t code, uint32_t n) noexcept {
    for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(code >> (8 * (n - 1 - i)));
}

// The symbol values of a multibyte character's wide code.
uint32_t symbol_values(uint32_t w, uint32_t n, uint8_t *v) noexcept {
    switch (n) {
    case 3:
        v[0] = (w >> 10) & 63;
        v[1] = (w >> 4) & 63;
        v[2] = static_cast<uint8_t>((w & 15) << 2);
        return 3;
    case 4:
        for (uint32_t i = 0; i < 4; ++i) v[i] = (w >> (18 - 6 * i)) & 63;
        return 4;
    case 6:
        v[0] = static_cast<uint8_t>(w >> 26);
        for (uint32_t i = 1; i < 5; ++i) v[i] = (w >> (26 - 6 * i)) & 63;
        v[5] = static_cast<uint8_t>((w & 3) << 4);
        return 6;
    default:
        return 0;
    }
}

uint32_t code_of_symbols(const uint8_t *v, uint32_t n) noexcept {
    switch (n) {
    case 3:
        return uint32_t{v[0]} << 10 | uint32_t{v[1]} << 4 | v[2] >> 2;
    case 4:
        return uint32_t{v[0]} << 18 | uint32_t{v[1]} << 12 | uint32_t{v[2]} << 6 | v[3];
    default:
        return uint32_t{v[0]} << 26 | uint32_t{v[1]} << 20 | uint32_t{v[2]} << 14 |
               uint32_t{v[3]} << 8 | uint32_t{v[4]} << 2 | v[5] >> 4;
    }
}

// The armoured form of one character given by its wide code and whether it
// is a multibyte character; its length, 0 for a symbol count without a form.
uint32_t armour_code(const Form &f, uint32_t code, bool multibyte, uint32_t n,
                     uint8_t *out) noexcept {
    if (f.single) {
        out[0] = static_cast<uint8_t>(code);
        return 1;
    }
    if (f.safe) {
        const uint32_t k = code_length(code);
        put_code(out, code, k);
        return k;
    }
    const Alphabet &a = *f.alphabet;
    if (!multibyte) {
        const auto b = static_cast<uint8_t>(code);
        if (!a.escaped[b]) {
            out[0] = b;
            return 1;
        }
        out[0] = a.escape;
        out[1] = b;
        return 2;
    }
    uint8_t v[6];
    const uint32_t k = symbol_values(code, n, v);
    for (uint32_t i = 0; i < k; ++i) out[i] = a.symbols[v[i]];
    return k;
}

// The armoured form of the character at an input cursor.
uint32_t armour_at(const Form &f, const CharCursor &c, uint32_t n, uint8_t *out) noexcept {
    const uint32_t length = limclen(&c);
    if (f.safe) {
        std::memcpy(out, c.pos, length);
        return length;
    }
    const bool multibyte = !limcsb(&c);
    return armour_code(f, multibyte ? limc2wx(&c) : *c.pos, multibyte, n, out);
}

// One armoured character read back: its wide code, whether it was a symbol
// group, and the bytes it took (0: not a whole character within avail).
struct Read {
    uint32_t code = 0;
    bool multibyte = false;
    uint32_t bytes = 0;
};

Read read_armoured(const Form &f, const uint8_t *in, uint32_t avail, uint32_t n) noexcept {
    Read r;
    if (avail == 0) return r;
    if (f.single) return {in[0], false, 1};
    if (f.safe) {
        const uint32_t length = (chars::class_table(f.lang)[in[0]] & 3u) + 1;
        if (length > avail) return r;
        uint32_t code = 0;
        for (uint32_t i = 0; i < length; ++i) code = code << 8 | in[i];
        return {code, length > 1, length};
    }
    const Alphabet &a = *f.alphabet;
    const uint8_t b = in[0];
    if (!a.escaped[b]) return {b, false, 1};
    if (b == a.escape) {
        if (avail < 2) return r;
        return {in[1], false, 2};
    }
    if (!a.value[b]) return {b, false, 1}; // the extra byte of the set, unescaped
    if (n != 3 && n != 4 && n != 6) return r;
    uint8_t v[6];
    for (uint32_t i = 0; i < n; ++i) {
        if (i >= avail || !a.value[in[i]]) return r;
        v[i] = static_cast<uint8_t>(a.value[in[i]] - 1);
    }
    return {code_of_symbols(v, n), true, n};
}

// A character in the charset, after the shift byte that its kind needs in a
// shift-based charset; updates the shift state.
uint32_t write_character(const Form &f, const Read &r, bool &shifted, uint8_t *out) noexcept {
    uint32_t k = 0;
    if (f.single) {
        out[0] = static_cast<uint8_t>(r.code);
        return 1;
    }
    const uint32_t length = code_length(r.code);
    if (f.shift_based) {
        const bool wide = r.code > 0xFFu;
        if (wide != shifted) {
            out[k++] = wide ? f.lang->shift_out : f.lang->shift_in;
            shifted = wide;
        }
    }
    put_code(out + k, r.code, length);
    return k + length;
}

// ---- Whole texts ----------------------------------------------------------

// The output of a whole-text conversion. Bytes that would overwrite input not
// yet read wait in the staging buffer until reading has passed them.
class Output {
  public:
    Output(uint8_t *out, uint32_t capacity, const uint8_t *read_area, uint32_t read_length)
        : out_(out), capacity_(capacity),
          guarded_(out < read_area + read_length && read_area < out + capacity) {}

    // Room for n more bytes within the capacity.
    bool fits(uint32_t n) const noexcept { return written_ + staged_ + n <= capacity_; }

    // Adds n bytes; false (nothing added) when the staging buffer is full.
    bool put(const uint8_t *bytes, uint32_t n, const uint8_t *unread) noexcept {
        flush(unread);
        if (staged_ == 0 && safe_to_write(n, unread)) {
            std::memcpy(out_ + written_, bytes, n);
            written_ += n;
            return true;
        }
        if (staged_ + n > sizeof stage_) return false;
        std::memcpy(stage_ + staged_, bytes, n);
        staged_ += n;
        flush(unread);
        return true;
    }

    // Writes what waits, as far as reading has passed (everything for null).
    void flush(const uint8_t *unread) noexcept {
        uint32_t n = staged_;
        if (guarded_ && unread) {
            const uint8_t *at = out_ + written_;
            n = unread > at ? static_cast<uint32_t>(unread - at) : 0;
            if (n > staged_) n = staged_;
        }
        if (n == 0) return;
        std::memcpy(out_ + written_, stage_, n);
        written_ += n;
        staged_ -= n;
        std::memmove(stage_, stage_ + n, staged_);
    }

    uint32_t written() const noexcept { return written_; }

  private:
    bool safe_to_write(uint32_t n, const uint8_t *unread) const noexcept {
        return !guarded_ || !unread || out_ + written_ + n <= unread;
    }

    uint8_t *out_;
    uint32_t capacity_;
    bool guarded_;
    uint32_t written_ = 0;
    uint32_t staged_ = 0;
    uint8_t stage_[128];
};

// The input of a whole-text conversion: up to its zero byte, moved to the end
// of the output area first when the two overlap and the room allows.
struct Input {
    const uint8_t *p;
    uint32_t length;
    bool has_zero;
};

Input prepare_input(uint8_t *out, uint32_t room, const uint8_t *in, uint32_t in_length) noexcept {
    const void *zero = std::memchr(in, 0, in_length);
    const uint32_t n =
        zero ? static_cast<uint32_t>(static_cast<const uint8_t *>(zero) - in) : in_length;
    const bool overlap = out < in + n && in < out + room;
    if (overlap && n < room) {
        uint8_t *tail = out + room - n;
        std::memmove(tail, in, n);
        return {tail, n, zero != nullptr};
    }
    return {in, n, zero != nullptr};
}

uint32_t finish(uint8_t *out, uint32_t end, uint32_t consumed, const Input &input,
                NlsStatus *status) noexcept {
    out[end] = 0;
    if (status) status->count = consumed + (consumed == input.length && input.has_zero ? 1 : 0);
    return end + 1;
}

// Whole characters of a safe charset within room - 1 bytes.
uint32_t copy_whole(const Form &f, uint8_t *out, uint32_t room, const Input &input,
                    NlsStatus *status) noexcept {
    uint32_t take = input.length;
    if (take > room - 1) {
        take = 0;
        if (f.single) {
            take = room - 1;
        } else {
            CharCursor c;
            take = limcpen(input.p, input.length, &c, f.lang);
            for (;;) {
                const auto used = static_cast<uint32_t>(c.pos - c.start);
                if (used >= input.length) break;
                const uint32_t length = limclen(&c);
                if (length > input.length - used || used + length > room - 1) break;
                limadv(&c);
                take = static_cast<uint32_t>(c.pos - c.start);
            }
        }
    }
    std::memmove(out, input.p, take);
    return finish(out, take, take, input, status);
}

uint32_t armour_text(uint8_t *out, uint32_t room, const uint8_t *in, uint32_t in_length,
                     const LangId *lang, NlsStatus *status) noexcept {
    const Form f = form_of(lang);
    const Input input = prepare_input(out, room, in, in_length);
    if (f.safe) return copy_whole(f, out, room, input, status);
    const uint32_t n = symbols_per_character(f);
    Output o(out, room - 1, input.p, input.length);
    CharCursor c;
    (void)limcpen(input.p, input.length, &c, lang);
    uint32_t consumed = static_cast<uint32_t>(c.pos - c.start);
    for (;;) {
        if (consumed >= input.length) break;
        const uint32_t length = limclen(&c);
        if (length > input.length - consumed) break;
        uint8_t armoured[LIA_MAX_ARMOURED];
        const uint32_t k = armour_at(f, c, n, armoured);
        if (k == 0 || !o.fits(k)) break;
        CharCursor next = c;
        limadv(&next);
        const uint8_t *unread = next.pos;
        if (!o.put(armoured, k, unread)) break;
        c = next;
        consumed = static_cast<uint32_t>(c.pos - c.start);
    }
    if (consumed > input.length) consumed = input.length;
    o.flush(nullptr);
    return finish(out, o.written(), consumed, input, status);
}

uint32_t disarm_text(uint8_t *out, uint32_t room, const uint8_t *in, uint32_t in_length,
                     const LangId *lang, NlsStatus *status) noexcept {
    const Form f = form_of(lang);
    const Input input = prepare_input(out, room, in, in_length);
    if (f.safe) return copy_whole(f, out, room, input, status);
    const uint32_t n = symbols_per_character(f);
    Output o(out, room - 1, input.p, input.length);
    bool shifted = false;
    uint32_t consumed = 0;
    while (consumed < input.length) {
        const Read r = read_armoured(f, input.p + consumed, input.length - consumed, n);
        if (r.bytes == 0) break;
        uint8_t bytes[8];
        bool after = shifted;
        const uint32_t k = write_character(f, r, after, bytes);
        // A shift-based text keeps room to close its double-byte section.
        if (!o.fits(k + (after ? 1 : 0))) break;
        if (!o.put(bytes, k, input.p + consumed + r.bytes)) break;
        shifted = after;
        consumed += r.bytes;
    }
    if (shifted) {
        const uint8_t shift_in = lang->shift_in;
        (void)o.put(&shift_in, 1, nullptr);
    }
    o.flush(nullptr);
    return finish(out, o.written(), consumed, input, status);
}

} // namespace
} // namespace vel::convert

using namespace vel::convert;

namespace {

inline void clear(NlsStatus *status) noexcept {
    if (status) {
        status->status_code = 0;
        status->count = 0;
    }
}

} // namespace

// Symbols per multibyte character.
extern "C" VELMNT23_API uint32_t liacmw(const LangId *lang, NlsStatus *status) noexcept {
    clear(status);
    return lang ? symbols_per_character(form_of(lang)) : 0;
}

// The growth factor of the armoured form.
extern "C" VELMNT23_API uint32_t liaratio(const LangId *lang) noexcept {
    if (!lang) return 1;
    const Form f = form_of(lang);
    return f.safe ? 1 : (symbols_per_character(f) + 1) / 2;
}

// How a byte of armoured text starts a character.
extern "C" VELMNT23_API uint32_t liamul(uint8_t byte, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear(status);
    if (!lang) return 0;
    const Form f = form_of(lang);
    if (f.single) return 0;
    if (f.safe) return vel::chars::class_table(lang)[byte] & 3u;
    return f.alphabet->escaped[byte] ? 1 : 0;
}

// Whether the armoured form of a wide code takes more than one byte.
extern "C" VELMNT23_API uint32_t liawmb(uint32_t code, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear(status);
    if (code > 0xFFu) return 1;
    if (!lang) return 0;
    const Form f = form_of(lang);
    if (f.safe) return 0;
    return f.alphabet->escaped[code] ? 1 : 0;
}

// Writes the armoured form of a wide code.
extern "C" VELMNT23_API uint32_t liaw2a(uint8_t *out, uint32_t code, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear(status);
    if (!out || !lang) return 0;
    const Form f = form_of(lang);
    return armour_code(f, code, code > 0xFFu, symbols_per_character(f), out);
}

// Reads one armoured character.
extern "C" VELMNT23_API uint32_t liaa2w(uint32_t *code, const uint8_t *in, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear(status);
    if (code) *code = 0;
    if (!code || !in || !lang) return 0;
    const Form f = form_of(lang);
    const Read r = read_armoured(f, in, LIA_MAX_ARMOURED, symbols_per_character(f));
    *code = r.code;
    return r.bytes;
}

// Armours the character at an input cursor.
extern "C" VELMNT23_API uint32_t liac2a(uint8_t **out_position, uint32_t room, CharCursor *cursor,
                                        NlsStatus *status, uint32_t symbols) noexcept {
    clear(status);
    if (!out_position || !*out_position || !cursor || !cursor->lang || room == 0) return 0;
    if (vel::chars::exhausted(cursor)) return 0;
    const Form f = form_of(cursor->lang);
    uint8_t armoured[LIA_MAX_ARMOURED];
    const uint32_t k = armour_at(f, *cursor, symbols, armoured);
    if (k == 0 || k > room) return 0;
    std::memcpy(*out_position, armoured, k);
    *out_position += k;
    const uint8_t *before = cursor->pos;
    limadv(cursor);
    if (status) status->count = static_cast<uint32_t>(cursor->pos - before);
    return k;
}

// Turns one armoured character back into the charset at an output cursor.
extern "C" VELMNT23_API uint32_t liaa2c(CharCursor *cursor, uint32_t room,
                                        const uint8_t **in_position, uint32_t in_length,
                                        NlsStatus *status, uint32_t symbols) noexcept {
    clear(status);
    if (!cursor || !cursor->lang || !in_position || !*in_position) return 0;
    const Form f = form_of(cursor->lang);
    const Read r = read_armoured(f, *in_position, in_length, symbols);
    if (r.bytes == 0) return 0;
    bool shifted = cursor->shifted != 0;
    uint8_t bytes[8];
    const uint32_t k = write_character(f, r, shifted, bytes);
    if (k > room) return 0;
    std::memcpy(cursor->pos, bytes, k);
    cursor->pos += k;
    cursor->shifted = shifted ? 1 : 0;
    *in_position += r.bytes;
    if (status) status->count = r.bytes;
    return k;
}

// Armours a text.
extern "C" VELMNT23_API uint32_t lias2a(uint8_t *out, uint32_t room, const uint8_t *in,
                                        uint32_t in_length, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear(status);
    if (!out || room == 0 || !lang) return 0;
    if (!in) in_length = 0;
    static const uint8_t empty = 0;
    return armour_text(out, room, in ? in : &empty, in_length, lang, status);
}

// Turns an armoured text back into the charset.
extern "C" VELMNT23_API uint32_t liaa2s(uint8_t *out, uint32_t room, const uint8_t *in,
                                        uint32_t in_length, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear(status);
    if (!out || room == 0 || !lang) return 0;
    if (!in) in_length = 0;
    static const uint8_t empty = 0;
    return disarm_text(out, room, in ? in : &empty, in_length, lang, status);
}
