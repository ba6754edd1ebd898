// UTF-8 in velnls: the --encoding option, UTF-8 streams for convert, and the
// report of replaced characters.
#include "encoding.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "text_order.hpp"

namespace velnls {

bool is_utf8_name(const std::string &name) {
    std::string n;
    // toupper is defined only for unsigned char values and EOF, so a negative char must be cast
    // first.
    for (char c : name) n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n == "UTF-8" || n == "UTF8";
}

void report_replacements(const char *command, const Replacements &r, const char *done) {
    if (!r.count) return;
    std::fprintf(stderr, "velnls: %s: %llu character%s %s, the first at byte %llu\n", command,
                 static_cast<unsigned long long>(r.count), r.count == 1 ? "" : "s", done,
                 static_cast<unsigned long long>(r.first));
}

namespace {

// The offset in data of the first character that a conversion starting in
// state `before` replaces (0 when none is): the conversion again, a byte at a time.
int64_t first_replaced(const CharsetDesc *cs, bool from_utf8, const uint8_t *data, size_t n,
                       bool last, VelUtf8State before) {
    // The state is passed by value, so this replay leaves the caller's stream untouched; its
    // output goes to scratch and is dropped. The result is negative when the character began in an
    // earlier block: with two bytes pending and a replacement at the next byte it is -2.
    uint8_t scratch[16];
    // Where the character being read began: before data when it was begun earlier.
    int64_t start = -static_cast<int64_t>(before.pending_length);
    for (size_t i = 0; i < n; ++i) {
        NlsStatus ns = {};
        // The counters in the state run on from earlier blocks, so only a change across this one
        // byte tells that it completed a replaced character.
        const uint32_t counted = before.replaced + before.invalid;
        // The final flag goes with the last byte only; given earlier, it would end characters
        // whose remaining bytes are still to come.
        const uint32_t flags = last && i + 1 == n ? VEL_UTF8_FINAL : 0;
        const uint32_t k =
            from_utf8 ? velu82cs(scratch, cs, sizeof scratch, data + i, 1, flags, &before, &ns)
                      : velcs2u8(scratch, sizeof scratch, data + i, cs, 1, flags, &before, &ns);
        if (before.replaced + before.invalid != counted) return start;
        // Output, or nothing left pending, means the character is finished and the next begins at
        // the following byte. A byte that is merely held back leaves start where it was.
        if (k || before.pending_length == 0) start = static_cast<int64_t>(i) + 1;
    }
    return 0;
}

} // namespace

int Encoding::take(const char *command, std::vector<std::string> &args) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string value;
        // The "--" stays in the list with all that follows, so an --encoding behind it is left
        // alone and later parsing still sees where options end.
        if (args[i] == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<long>(i), args.end());
            break;
        }
        if (args[i] == "--encoding") {
            if (i + 1 == args.size())
                return usage_error(std::string(command) + ": --encoding needs a value");
            value = args[++i];
        } else if (args[i].rfind("--encoding=", 0) == 0) {
            // 11 is the length of "--encoding=".
            value = args[i].substr(11);
        } else {
            rest.push_back(args[i]);
            continue;
        }
        // When the option is repeated the last one holds, but each value is checked, so an unknown
        // name fails even if a good one follows.
        given = true;
        utf8 = is_utf8_name(value);
        charset = utf8 ? nullptr : lihchtoid(value.data(), static_cast<uint32_t>(value.size()));
        if (!utf8 && !charset)
            return usage_error(std::string(command) + ": unknown encoding '" + value + "'");
    }
    // Replaced only on success; after a usage error the caller's list is unchanged.
    args = rest;
    return exit_ok;
}

// Text in the encoding (UTF-8 or a charset) converted into charset cs; *replaced
// receives the characters replaced when the encoding is UTF-8.
std::string convert_text(const Encoding &e, const CharsetDesc *cs, const char *text, size_t n,
                         uint32_t *replaced) {
    *replaced = 0;
    // Room grows with the input, four bytes for each one, and the constant 8 keeps the buffer
    // usable for an empty text. It is cut to the written length at the end.
    std::string out(n * 4 + 8, '\0');
    NlsStatus ns = {};
    uint32_t w;
    if (e.utf8) {
        VelUtf8State st = {};
        // The text is converted in one call from a fresh state and marked final, so a character
        // cut off at its end is not left pending.
        w = velu82cs(&out[0], cs, static_cast<uint32_t>(out.size()), text, static_cast<uint32_t>(n),
                     VEL_UTF8_FINAL, &st, &ns);
        *replaced = st.replaced + st.invalid;
    } else {
        // This path leaves *replaced at 0, so a caller learns of replacements only for UTF-8
        // input.
        w = ligcnv(&out[0], cs, static_cast<uint32_t>(out.size()), text, e.charset,
                   static_cast<uint32_t>(n), &ns);
    }
    out.resize(w);
    return out;
}

std::string Encoding::to_charset(const std::string &text, const CharsetDesc *cs, Replacements &r,
                                 uint64_t offset) const {
    // Text already in the target charset is returned byte for byte, without a conversion.
    if (!given || (!utf8 && charset == cs)) return text;
    uint32_t replaced;
    std::string out = convert_text(*this, cs, text.data(), text.size(), &replaced);
    // The slower replay is needed only for the first replacement of all, since note keeps just
    // that offset. A text at offset 100 whose eighth byte begins the replaced character gives 100
    // + 7 = 107.
    if (replaced && !r.count)
        offset += static_cast<uint64_t>(first_replaced(
            cs, true, reinterpret_cast<const uint8_t *>(text.data()), text.size(), true, {}));
    r.note(replaced, offset);
    return out;
}

Utf8Stream::Utf8Stream(const CharsetDesc *cs, bool from_utf8, bool strict, bool omit)
    : cs_(cs), from_utf8_(from_utf8), strict_(strict), omit_(omit) {}

uint32_t Utf8Stream::step(uint8_t *dst, uint32_t room, const uint8_t *src, uint32_t n,
                          uint32_t flags, VelUtf8State *st, NlsStatus *ns) const {
    return from_utf8_ ? velu82cs(dst, cs_, room, src, n, flags, st, ns)
                      : velcs2u8(dst, room, src, cs_, n, flags, st, ns);
}

bool Utf8Stream::feed(const uint8_t *data, size_t n, bool last, std::FILE *out) {
    // Stopping before a character or leaving it out needs its output apart from its neighbours',
    // which a block converted at once cannot give.
    if (strict_ || omit_) return careful_block(data, n, last, out);
    // The whole block at once; the first replacement's offset from a second,
    // careful look at the first block that had any.
    const VelUtf8State before = state_;
    out_.resize(n * 4 + 16);
    NlsStatus ns = {};
    const uint32_t w = step(out_.data(), static_cast<uint32_t>(out_.size()), data,
                            static_cast<uint32_t>(n), last ? VEL_UTF8_FINAL : 0, &state_, &ns);
    if (w && out) std::fwrite(out_.data(), 1, w, out);
    // The state counts over the whole stream, so this block's share is the difference.
    const uint64_t changed =
        (state_.replaced + state_.invalid) - (before.replaced + before.invalid);
    if (changed && !replaced_.count)
        replaced_.note(
            changed, static_cast<uint64_t>(static_cast<int64_t>(offset_) +
                                           first_replaced(cs_, from_utf8_, data, n, last, before)));
    else
        replaced_.count += changed;
    // Advanced only now, as the offsets above are relative to the start of this block.
    offset_ += n;
    return true;
}

// One input byte at a time: a character that is replaced stops a strict
// conversion before it, and is left out with omit (its shift state undone).
bool Utf8Stream::careful_block(const uint8_t *data, size_t n, bool last, std::FILE *out) {
    uint8_t buf[16];
    NlsStatus ns = {};
    // Bytes still pending belong to a character begun in an earlier block, so its start lies that
    // far before this one.
    uint64_t start = offset_ - state_.pending_length; // where the character being read began
    // The last block gets one extra round, with i == n and no input byte, that carries only the
    // final flag; it brings out a character cut off by the end of the input. Other blocks leave
    // such a character pending for the next call.
    for (size_t i = 0; i <= n; ++i) {
        const bool end = last && i == n;
        if (i == n && !end) break;
        const VelUtf8State before = state_;
        const uint32_t k = step(buf, sizeof buf, data + i, i < n ? 1u : 0u,
                                end ? VEL_UTF8_FINAL : 0, &state_, &ns);
        const uint32_t changed =
            (state_.replaced + state_.invalid) - (before.replaced + before.invalid);
        if (changed) {
            replaced_.note(changed, start);
            // Characters before this one are already written, and this one's output is not.
            // offset_ is not advanced, so the stream is not meant to be fed further.
            if (strict_) return false;
            // Any shift byte made for this character is dropped with it, so the state must again
            // match what was really written, or the next character would lack its shift.
            state_.out_shifted = before.out_shifted; // the character is left out
        } else if (k && out) {
            std::fwrite(buf, 1, k, out);
        }
        // The next character starts after this byte once the current one was written, replaced or
        // left nothing pending.
        if (i < n && (k || changed || state_.pending_length == 0)) start = offset_ + i + 1;
    }
    offset_ += n;
    return true;
}

// Neither strict nor omit is set, so the stream takes the whole-block path of feed. It is built
// even when inactive; add and report then do nothing.
EncodingCheck::EncodingCheck(const Encoding &encoding, const CharsetDesc *cs)
    : active_(encoding.given && encoding.utf8), stream_(cs, true, false, false) {}

void EncodingCheck::add(const std::string &text) {
    if (!active_) return;
    // Each text ends with a whole line, so with a whole character.
    for (size_t at = 0; at < text.size(); at += 1 << 16) {
        // Pieces of 65536 bytes keep the output buffer small: 150000 bytes go in as 65536, 65536
        // and 18928. A character split between two pieces is carried in the stream's state.
        const size_t n = std::min<size_t>(text.size() - at, 1 << 16);
        stream_.feed(reinterpret_cast<const uint8_t *>(text.data()) + at, n, false, nullptr);
    }
}

void EncodingCheck::report(const char *command) const {
    if (active_) report_replacements(command, stream_.replacements());
}

// Needs order.encoding to be set. Both texts are brought into the handle's charset and compared
// there; how many characters were replaced on the way is dropped.
int32_t compare_encoded(const TextOrder &order, const char *a, uint32_t na, const char *b,
                        uint32_t nb) {
    const CharsetDesc *cs = lictbn[order.handle.charset];
    uint32_t ignored;
    const Encoding &e = *order.encoding;
    const bool same = !e.utf8 && e.charset == cs;
    const std::string ca = same ? std::string(a, na) : convert_text(e, cs, a, na, &ignored);
    const std::string cb = same ? std::string(b, nb) : convert_text(e, cs, b, nb, &ignored);
    // The copy has no encoding because its texts are already converted; with the pointer kept they
    // would still be marked as being in the input's encoding.
    TextOrder plain = order;
    plain.encoding = nullptr;
    return plain.compare(ca.data(), static_cast<uint32_t>(ca.size()), cb.data(),
                         static_cast<uint32_t>(cb.size()));
}

void print_unicode_list(std::FILE *out, const CharsetDesc *cs) {
    // Codes without a mapping print nothing, so the loops below may simply try every candidate.
    // The padding shows the number of bytes: 41 for one, 0041 for two.
    const auto show = [&](uint32_t code, int digits) {
        uint32_t scalar;
        if (velcs2uni(cs, code, &scalar)) std::fprintf(out, "%0*X\tU+%04X\n", digits, code, scalar);
    };
    if (cs->flags & LIC_SINGLE_BYTE) {
        for (uint32_t b = 0; b < 256; ++b) show(b, 2);
        return;
    }
    const bool stateful = (cs->flags & LIC_SHIFT_BASED) != 0;
    const uint16_t *outside = cs->lead_bytes;
    // A shift-based charset reads a byte differently after a shift, so it has a second table for
    // double-byte leads; otherwise both names mean the same table.
    const uint16_t *inside = stateful ? cs->shifted_lead_bytes : cs->lead_bytes;
    // Low bits of 0 mark a byte that stands alone. In a shift-based charset every byte is tried,
    // since the state and not the lead table makes it single.
    for (uint32_t b = 0; b < 256; ++b)
        if (stateful || (outside[b] & 3u) == 0) show(b, 2);
    for (uint32_t l = 0; l < 256; ++l) {
        // Low bits of 1 mark the lead of a two-byte code, and all 256 second bytes are tried.
        // Shift-based charsets also try leads from 0x21 to 0xFE whatever the table says.
        if ((inside[l] & 3u) == 1 || (stateful && l >= 0x21 && l != 0xFF))
            for (uint32_t t = 0; t < 256; ++t) show(l << 8 | t, 4);
        // Low bits of 3 mark the lead of a four-byte code: 15 planes of 94 rows by 94 cells. Lead
        // 8E with plane A2, row A1 and cell A1 would make 8EA2A1A1.
        if ((inside[l] & 3u) == 3)
            for (uint32_t plane = 0xA1; plane < 0xB0; ++plane)
                for (uint32_t r = 0xA1; r < 0xFF; ++r)
                    for (uint32_t c = 0xA1; c < 0xFF; ++c)
                        show(l << 24 | plane << 16 | r << 8 | c, 8);
    }
}

} // namespace velnls
