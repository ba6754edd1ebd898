// velnls convert: converts files (or standard input) between two built-in
// character sets, in bounded memory, with the same bytes as converting the
// whole text at once.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command.hpp"
#include "encoding.hpp"
#include "velmnt23/velmnt23.h"

namespace velnls {
namespace {

constexpr size_t default_block_size = 1 << 16;

// The size of the blocks read: 64 KiB, or the positive number that
// VELNLS_CONVERT_BLOCK gives (the tests cut texts at every place with it).
size_t block_size() {
    const char *v = std::getenv("VELNLS_CONVERT_BLOCK");
    if (!v || !*v) return default_block_size;
    char *end = nullptr;
    const unsigned long n = std::strtoul(v, &end, 10);
    return (*end == 0 && n > 0 && n <= default_block_size) ? n : default_block_size;
}

const CharsetDesc *find(const std::string &name) {
    return lihchtoid(name.c_str(), static_cast<uint32_t>(name.size()));
}

// Converts one text block by block. A block ends at a character boundary of
// the source; the source's shift state at the cut is restored at the front of
// the next block with a shift-out. A stateful output is written again
// character by character with one shift byte at each change of state across
// the blocks, and closed once at the end, so the result equals the conversion
// of the whole text.
class BlockConverter {
  public:
    BlockConverter(const CharsetDesc *to, const CharsetDesc *from) : to_(to), from_(from) {
        std::memset(&status_, 0, sizeof status_);
        lipcset(lipcget(from->name, static_cast<uint32_t>(std::strlen(from->name)), 1, nullptr),
                &src_);
        stateful_in_ = (from->flags & LIC_SHIFT_BASED) != 0;
        stateful_out_ = (to->flags & LIC_SHIFT_BASED) != 0;
    }

    // Converts data (appended to what was left over) and writes the result.
    bool feed(const uint8_t *data, size_t n, std::FILE *out, bool last) {
        if (shift_out_due_ && n) {
            if (data[0] != from_->shift_out && data[0] != from_->shift_in)
                in_.push_back(from_->shift_out);
            shift_out_due_ = false;
        }
        in_.insert(in_.end(), data, data + n);
        size_t usable = complete_prefix();
        if (usable == 0 && !last) return true;
        out_.resize(usable * 4 + 16);
        const uint32_t w = ligcnv(out_.data(), to_, static_cast<uint32_t>(out_.size()), in_.data(),
                                  from_, static_cast<uint32_t>(usable), &status_);
        if (status_.status_code == NLS_NO_ROOM) return false;
        emit(out_.data(), w, out, last);
        in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(usable));
        if (stateful_in_ && shifted_in_) {
            if (in_.empty())
                shift_out_due_ = true;
            else if (in_[0] != from_->shift_out && in_[0] != from_->shift_in)
                in_.insert(in_.begin(), from_->shift_out);
        }
        return true;
    }

    // Bytes of an incomplete character left at the end of the input (shift
    // bytes alone are none).
    size_t leftover() const {
        if (stateful_in_ && std::all_of(in_.begin(), in_.end(), [this](uint8_t b) {
                return b == from_->shift_in || b == from_->shift_out;
            }))
            return 0;
        return in_.size();
    }

    NlsStatus &status() { return status_; }

  private:
    // The length of the whole characters at the front of the pending input,
    // leaving the input's shift state after them in shifted_in_.
    size_t complete_prefix() {
        CharCursor c;
        if (in_.empty()) return 0;
        limopen(in_.data(), static_cast<uint32_t>(in_.size()), &c, &src_, 1);
        c.shifted = 0;
        NlsStatus st;
        std::memset(&st, 0, sizeof st);
        lignch(&c, static_cast<uint32_t>(in_.size()), &st);
        size_t bytes = st.count;
        if (stateful_in_) {
            // Follow the prefix as the cursor steps it (runs of shift bytes
            // absorbed, the last one setting the state) to know the state at
            // the cut.
            CharCursor w;
            limcpen(in_.data(), static_cast<uint32_t>(bytes), &w, &src_);
            while (static_cast<size_t>(w.pos - w.start) < bytes) limadv(&w);
            shifted_in_ = w.shifted;
        }
        return bytes;
    }

    // Writes converted bytes; a stateful output is re-encoded as above.
    void emit(const uint8_t *p, uint32_t n, std::FILE *out, bool last) {
        if (!stateful_out_) {
            if (n) std::fwrite(p, 1, n, out);
            return;
        }
        const uint32_t width = to_->max_width ? to_->max_width : 2u;
        std::vector<uint8_t> text;
        text.reserve(n + 2);
        for (uint32_t i = 0; i < n;) {
            const uint8_t b = p[i];
            if (b == to_->shift_out || b == to_->shift_in) {
                in_state_ = b == to_->shift_out;
                ++i;
                continue;
            }
            const uint32_t len = in_state_ ? std::min(width, n - i) : 1u;
            if (in_state_ != out_state_) {
                text.push_back(in_state_ ? to_->shift_out : to_->shift_in);
                out_state_ = in_state_;
            }
            text.insert(text.end(), p + i, p + i + len);
            i += len;
        }
        if (last && out_state_) {
            text.push_back(to_->shift_in);
            out_state_ = false;
        }
        if (!text.empty()) std::fwrite(text.data(), 1, text.size(), out);
        // Each block's output starts in single-byte mode.
        in_state_ = false;
    }

    const CharsetDesc *to_, *from_;
    LangId src_ = {};
    NlsStatus status_;
    std::vector<uint8_t> in_, out_;
    bool stateful_in_, stateful_out_;
    uint32_t shifted_in_ = 0;
    bool in_state_ = false, out_state_ = false; // of the output read and written
    bool shift_out_due_ = false;
};

int convert_stream(std::FILE *in, const char *name, const CharsetDesc *to,
                   const CharsetDesc *from) {
    BlockConverter conv(to, from);
    std::vector<uint8_t> block(block_size());
    for (;;) {
        const size_t n = std::fread(block.data(), 1, block.size(), in);
        const bool last = n < block.size() && (std::feof(in) || std::ferror(in));
        if (!conv.feed(block.data(), n, stdout, last))
            return failure("conversion output overflowed");
        if (last) break;
    }
    if (std::ferror(in)) return failure(std::string("cannot read '") + name + "'");
    if (size_t rest = conv.leftover()) {
        std::fflush(stdout);
        return failure(std::string(name) + ": input ends inside a character (" +
                       std::to_string(rest) + (rest == 1 ? " byte" : " bytes") + " not converted)");
    }
    return exit_ok;
}

int run_convert(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("convert");
    if (int rc; convert_with_utf8(args, rc)) return rc;
    std::string from, to;
    std::vector<std::string> files;
    bool list = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "-l" || a == "--list") {
            list = true;
        } else if (a == "-f" || a == "-t") {
            if (i + 1 == args.size())
                return usage_error("convert: " + a + " needs a character set name");
            (a == "-f" ? from : to) = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("convert: unknown option '" + a + "'");
        } else {
            files.push_back(a);
        }
    }
    if (list) {
        for (int i = 0; lictbn[i]; ++i) std::printf("%s\n", lictbn[i]->name);
        std::printf("UTF-8\n");
        return exit_ok;
    }
    if (from.empty() || to.empty())
        return usage_error("convert needs -f FROM and -t TO (try velnls convert --help)");
    const CharsetDesc *src = find(from), *dst = find(to);
    if (!src) return usage_error("unknown character set '" + from + "'");
    if (!dst) return usage_error("unknown character set '" + to + "'");
    if (src->id != dst->id && (src->id >= 800 || dst->id >= 800)) {
        NlsStatus st;
        std::memset(&st, 0, sizeof st);
        if (!lighcm(dst->id, src->id, &st))
            return failure("no conversion route from " + std::string(src->name) + " to " +
                           dst->name);
    }
    if (files.empty()) files.push_back("-");
    int rc = exit_ok;
    for (const std::string &f : files) {
        std::FILE *in = f == "-" ? stdin : std::fopen(f.c_str(), "rb");
        if (!in) {
            rc = failure("cannot open '" + f + "'");
            continue;
        }
        const int r = convert_stream(in, f == "-" ? "standard input" : f.c_str(), dst, src);
        if (in != stdin) std::fclose(in);
        if (r != exit_ok) rc = r;
    }
    std::fflush(stdout);
    return rc;
}

void print_hex(std::FILE *out, const char *label, const uint8_t *p, uint32_t n) {
    std::fprintf(out, "  %-14s", label);
    for (uint32_t i = 0; i < n; ++i) std::fprintf(out, " %02X", p[i]);
    std::fprintf(out, "\n");
}

void demo(std::FILE *out) {
    // "Japanese text" (nihongo no tekisuto) in JA16EUC, then a half-width katakana.
    static const uint8_t euc[] = {0xC6, 0xFC, 0xCB, 0xDC, 0xB8, 0xEC, 0xA4, 0xCE, 0xA5, 0xC6, 0xA5,
                                  0xAD, 0xA5, 0xB9, 0xA5, 0xC8, ' ',  'O',  'K',  0x8E, 0xB1};
    NlsStatus st;
    std::memset(&st, 0, sizeof st);
    uint8_t a[64], b[64], c[64];
    std::fprintf(out, "A Japanese sample converted three ways:\n");
    print_hex(out, "JA16EUC", euc, sizeof euc);
    const uint32_t na =
        ligcnv(a, find("JA16SJIS"), sizeof a, euc, find("JA16EUC"), sizeof euc, &st);
    print_hex(out, "JA16SJIS", a, na);
    const uint32_t nb = ligcnv(b, find("JA16DBCS"), sizeof b, a, find("JA16SJIS"), na, &st);
    print_hex(out, "JA16DBCS", b, nb);
    const uint32_t nc =
        ligcnv(c, find("JA16EBCDIC930"), sizeof c, euc, find("JA16EUC"), sizeof euc, &st);
    print_hex(out, "JA16EBCDIC930", c, nc);
    std::fprintf(out,
                 "  (JA16EUC to JA16EBCDIC930 runs JA16EUC, JA16SJIS, JA16DBCS, JA16EBCDIC930;\n"
                 "   the shift-out 0E and shift-in 0F frame the double-byte run)\n");
}

const Command convert_command{
    "convert", "convert -f FROM -t TO [--strict] [-c] [FILE...] | convert -l",
    "Converts the files (standard input when none is given) from character set FROM to TO and\n"
    "writes the result to standard output, in bounded memory. -l lists the character sets.\n"
    "Input that ends inside a character is converted as far as it goes and reported (exit 1).\n"
    "UTF-8 (or UTF8, any case) can be either side: characters the target lacks and invalid\n"
    "input become replacements, reported on standard error with the count and the byte offset\n"
    "of the first; --strict stops before the first instead (exit 1), -c leaves them out.",
    run_convert};

const DemoSection convert_demo{50, "character set conversion (velnls convert)", demo};

} // namespace
} // namespace velnls
