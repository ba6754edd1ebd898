// velnls convert: converts files (or standard input) between two built-in
// character sets, in bounded memory, with the same bytes as converting the
// whole text at once.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "charset_alias.hpp"
#include "charset_name.hpp"
#include "command.hpp"
#include "convert_check.hpp"
#include "encoding.hpp"
#include "output_file.hpp"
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

// What is done with a character that the target lacks or that is no character
// of the source: replaced (the library's conversion, reported), left out (-c),
// or the conversion stops before it (--strict).
enum class Mode { replace, omit, strict };

// The replaced characters of one input: how many, and the input byte offset of
// the first.
struct Tally {
    uint64_t count = 0;
    uint64_t first = 0;
    void note(uint64_t n, uint64_t offset) {
        if (n && !count) first = offset;
        count += n;
    }
};

// Converts one text block by block. A block ends at a character boundary of
// the source; the source's shift state at the cut is restored at the front of
// the next block with a shift-out. A stateful output is written again
// character by character with one shift byte at each change of state across
// the blocks, and closed once at the end, so the result equals the conversion
// of the whole text. Each block's replaced characters are found by a
// ReplacementCheck, and left out of the block or cut it short when the mode
// says so.
class BlockConverter {
  public:
    BlockConverter(const CharsetDesc *to, const CharsetDesc *from, Mode mode)
        : to_(to), from_(from), mode_(mode), check_(to, from) {
        std::memset(&status_, 0, sizeof status_);
        lipcset(lipcget(from->name, static_cast<uint32_t>(std::strlen(from->name)), 1, nullptr),
                &src_);
        stateful_in_ = (from->flags & LIC_SHIFT_BASED) != 0;
        stateful_out_ = (to->flags & LIC_SHIFT_BASED) != 0;
    }

    // Converts data (appended to what was left over) and writes the result.
    // False when the output overflowed; stopped() tells a strict stop.
    bool feed(const uint8_t *data, size_t n, std::FILE *out, bool last) {
        if (shift_out_due_ && n) {
            if (data[0] != from_->shift_out && data[0] != from_->shift_in) {
                in_.push_back(from_->shift_out);
                inserted_ = 1;
            }
            shift_out_due_ = false;
        }
        in_.insert(in_.end(), data, data + n);
        const size_t limit = mode_ == Mode::strict ? 1 : SIZE_MAX;
        size_t usable = 0;
        const bool checked = check_.find_in_prefix(in_.data(), in_.size(), limit, found_, usable);
        if (!checked) usable = complete_prefix();
        if (usable == 0 && !last) return true;
        uint32_t w = 0;
        if (!convert(in_.data(), usable, w)) return false;
        if (!checked) check_.find(in_.data(), usable, out_.data(), w, limit, found_);
        if (!found_.empty()) {
            tally_.note(found_.size(), offset_of(found_[0].pos));
            if (mode_ != Mode::replace) {
                // The block again without the replaced characters' own bytes
                // (their shift bytes stay), or only up to the first of them.
                kept_.clear();
                size_t from = 0;
                for (const SourceChar &c : found_) {
                    kept_.insert(kept_.end(), in_.begin() + static_cast<std::ptrdiff_t>(from),
                                 in_.begin() + static_cast<std::ptrdiff_t>(c.pos));
                    from = c.pos + c.len;
                }
                if (mode_ == Mode::omit)
                    kept_.insert(kept_.end(), in_.begin() + static_cast<std::ptrdiff_t>(from),
                                 in_.begin() + static_cast<std::ptrdiff_t>(usable));
                if (!convert(kept_.data(), kept_.size(), w)) return false;
                if (mode_ == Mode::strict) {
                    emit(out_.data(), w, out, true);
                    stopped_ = true;
                    return true;
                }
            }
        }
        emit(out_.data(), w, out, last);
        real_base_ += usable - inserted_;
        inserted_ = 0;
        in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(usable));
        if (stateful_in_ && shifted_in_) {
            if (in_.empty()) {
                shift_out_due_ = true;
            } else if (in_[0] != from_->shift_out && in_[0] != from_->shift_in) {
                in_.insert(in_.begin(), from_->shift_out);
                inserted_ = 1;
            }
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
    // The input offset of that incomplete character's first byte.
    uint64_t leftover_offset() const {
        size_t i = 0;
        while (stateful_in_ && i < in_.size() &&
               (in_[i] == from_->shift_in || in_[i] == from_->shift_out))
            ++i;
        return offset_of(i);
    }

    Tally &tally() { return tally_; }
    bool stopped() const { return stopped_; }

  private:
    // The input offset of in_[i]: a shift-out put in front of the pending
    // input is no byte of the input.
    uint64_t offset_of(size_t i) const {
        return real_base_ + (i > inserted_ ? i - inserted_ : 0);
    }

    bool convert(const uint8_t *p, size_t n, uint32_t &w) {
        out_.resize(n * 4 + 16);
        w = ligcnv(out_.data(), to_, static_cast<uint32_t>(out_.size()), p, from_,
                   static_cast<uint32_t>(n), &status_);
        return status_.status_code != NLS_NO_ROOM;
    }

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
        // A block's conversion starts unshifted, writes a shift byte only
        // where the state changes and closes a shifted run with a shift-in
        // (a single byte of that value is never written as a character): its
        // middle goes out as it stands, and only its ends are joined to the
        // blocks around it, so that the output changes state only where the
        // text does.
        const uint8_t so = to_->shift_out, si = to_->shift_in;
        uint32_t begin = 0, end = n;
        bool reopen = false; // a shift-in is due before the block's first single byte
        if (out_state_ && n) {
            if (p[0] == so)
                begin = 1; // the shifted run of the block before goes on
            else
                reopen = true;
        }
        const bool ends_shifted = n && p[n - 1] == si;
        if (ends_shifted && !last) --end; // the run may go on in the next block
        if (reopen) std::fputc(si, out);
        if (end > begin) std::fwrite(p + begin, 1, end - begin, out);
        if (!n && last && out_state_) std::fputc(si, out);
        out_state_ = n ? ends_shifted && !last : out_state_ && !last;
    }

    const CharsetDesc *to_, *from_;
    Mode mode_;
    ReplacementCheck check_;
    LangId src_ = {};
    NlsStatus status_;
    std::vector<uint8_t> in_, out_, kept_;
    std::vector<SourceChar> found_;
    Tally tally_;
    uint64_t real_base_ = 0; // input offset of the first input byte in in_
    size_t inserted_ = 0;    // 1 when in_ starts with a shift-out of our own
    bool stateful_in_, stateful_out_;
    uint32_t shifted_in_ = 0;
    bool out_state_ = false; // the output written so far ends shifted (its shift-in withheld)
    bool shift_out_due_ = false;
    bool stopped_ = false;
};

// The options of one run.
struct Options {
    std::string from, to, output;
    std::vector<std::string> files;
    bool list = false, help = false;
    Mode mode = Mode::replace;
};

// Takes the value of an option that has one, in each of its forms: "-f X",
// "-fX", "--from-code=X" and "--from-code X". Returns 0 when args[i] is not
// this option, 1 when it was taken (i at its last word), -1 when the value is missing.
int take_value(const std::vector<std::string> &args, size_t &i, const char *short_name,
               const char *long_name, std::string &value) {
    const std::string &a = args[i];
    const std::string long_eq = std::string(long_name) + "=";
    if (a == short_name || a == long_name) {
        if (i + 1 == args.size()) return -1;
        value = args[++i];
        return 1;
    }
    if (a.size() > 2 && a.compare(0, 2, short_name) == 0) {
        value = a.substr(2);
        return 1;
    }
    if (a.compare(0, long_eq.size(), long_eq) == 0) {
        value = a.substr(long_eq.size());
        return 1;
    }
    return 0;
}

int parse_options(const std::vector<std::string> &args, Options &o) {
    bool strict = false, omit = false, operands = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (operands || a == "-" || a.empty() || a[0] != '-') {
            o.files.push_back(a);
            continue;
        }
        if (a == "--") {
            operands = true;
        } else if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "-l" || a == "--list") {
            o.list = true;
        } else if (a == "-c") {
            omit = true;
        } else if (a == "--strict") {
            strict = true;
        } else {
            static const struct {
                const char *short_name, *long_name, *what;
                std::string Options::*field;
            } valued[] = {{"-f", "--from-code", "a character set name", &Options::from},
                          {"-t", "--to-code", "a character set name", &Options::to},
                          {"-o", "--output", "a file name", &Options::output}};
            int taken = 0;
            for (const auto &v : valued) {
                taken = take_value(args, i, v.short_name, v.long_name, o.*v.field);
                if (taken < 0) return usage_error("convert: " + a + " needs " + v.what);
                if (taken) break;
            }
            if (!taken) return usage_error("convert: unknown option '" + a + "'");
        }
    }
    if (strict && omit) return usage_error("convert: -c and --strict cannot be used together");
    o.mode = strict ? Mode::strict : omit ? Mode::omit : Mode::replace;
    return exit_ok;
}

// The built-in charset a user's name stands for: its own name or a published
// alias, case ignored.
const CharsetDesc *resolve(const std::string &name) {
    int i = find_charset(name);
    if (i < 0)
        if (const char *alias = charset_for_alias(name)) i = find_charset(alias);
    return i < 0 ? nullptr : lictbn[i];
}

int unknown_charset(const std::string &name) {
    std::string nearest;
    for (const std::string &n : nearest_charset_names(name, 3, {"UTF-8"})) nearest += (nearest.empty() ? "" : ", ") + n;
    return usage_error("convert: unknown charset '" + name + "' (try velnls convert -l; nearest: " +
                       nearest + ")");
}

void list_charsets() {
    for (int i = 0; lictbn[i]; ++i) {
        std::printf("%s", lictbn[i]->name);
        for (const std::string &a : aliases_of(lictbn[i]->name)) std::printf(" %s", a.c_str());
        std::printf("\n");
    }
    std::printf("UTF-8 UTF8\n");
}

void report(const std::string &where, const Tally &t, Mode mode) {
    if (!t.count) return;
    std::fprintf(stderr, "velnls: %s: %llu character%s %s, the first at byte %llu\n",
                 where.c_str(), static_cast<unsigned long long>(t.count), t.count == 1 ? "" : "s",
                 mode == Mode::omit ? "left out" : "replaced",
                 static_cast<unsigned long long>(t.first));
}

int strict_stop(const std::string &name, uint64_t offset) {
    return failure("convert: " + name + ": no equivalent or invalid input at byte " +
                   std::to_string(offset));
}

int cannot_read(const std::string &name, int error) {
    return failure("convert: cannot read '" + name + "': " + std::strerror(error));
}

// Converts one input; a strict stop sets *stopped.
int convert_stream(std::FILE *in, const std::string &name, const std::string &where,
                   const CharsetDesc *to, const CharsetDesc *from, Mode mode, std::FILE *out,
                   bool *stopped) {
    BlockConverter conv(to, from, mode);
    std::vector<uint8_t> block(block_size());
    int read_error = 0;
    errno = 0;
    for (;;) {
        const size_t n = std::fread(block.data(), 1, block.size(), in);
        if (std::ferror(in) && !read_error) read_error = errno ? errno : EIO;
        const bool last = n < block.size() && (std::feof(in) || std::ferror(in));
        if (!conv.feed(block.data(), n, out, last))
            return failure("convert: conversion output overflowed");
        if (conv.stopped()) {
            *stopped = true;
            return strict_stop(name, conv.tally().first);
        }
        if (std::ferror(out)) return exit_ok; // the caller reports the failed write
        if (last) break;
    }
    if (read_error) return cannot_read(name, read_error);
    if (size_t rest = conv.leftover()) {
        // An incomplete character at the end is invalid input: left out with
        // -c, a stop with --strict, and otherwise a failure (it has no
        // replacement of its own).
        if (mode == Mode::strict) {
            *stopped = true;
            return strict_stop(name, conv.leftover_offset());
        }
        if (mode == Mode::omit) {
            conv.tally().note(1, conv.leftover_offset());
        } else {
            report(where, conv.tally(), mode);
            std::fflush(out);
            return failure(name + ": input ends inside a character (" + std::to_string(rest) +
                           (rest == 1 ? " byte" : " bytes") + " not converted)");
        }
    }
    report(where, conv.tally(), mode);
    return exit_ok;
}

// Converts one input to or from UTF-8 (cs the other side; null: UTF-8 on both,
// the text copied as it is).
int convert_utf8_stream(std::FILE *in, const std::string &name, const std::string &where,
                        const CharsetDesc *cs, bool from_utf8, Mode mode, std::FILE *out,
                        bool *stopped) {
    std::vector<uint8_t> block(block_size());
    int read_error = 0;
    errno = 0;
    Utf8Stream stream(cs, from_utf8, mode == Mode::strict, mode == Mode::omit);
    for (;;) {
        const size_t n = std::fread(block.data(), 1, block.size(), in);
        if (std::ferror(in) && !read_error) read_error = errno ? errno : EIO;
        const bool last = n < block.size() && (std::feof(in) || std::ferror(in));
        if (!cs) {
            if (n) std::fwrite(block.data(), 1, n, out);
        } else if (!stream.feed(block.data(), n, last, out)) {
            *stopped = true;
            return strict_stop(name, stream.replacements().first);
        }
        if (std::ferror(out)) return exit_ok; // the caller reports the failed write
        if (last) break;
    }
    if (read_error) return cannot_read(name, read_error);
    const Replacements &r = stream.replacements();
    Tally t;
    t.note(r.count, r.first);
    report(where, t, mode);
    return exit_ok;
}

int run_convert(const std::vector<std::string> &args) {
    Options o;
    if (int rc = parse_options(args, o)) return rc;
    if (o.help) return print_help("convert");
    if (o.list) {
        list_charsets();
        return exit_ok;
    }
    if (o.from.empty() || o.to.empty())
        return usage_error("convert: needs -f FROM and -t TO (try velnls convert --help)");
    // UTF-8 on a side: cs the charset of the other side (null: UTF-8 too).
    const bool from_utf8 = is_utf8_name(o.from), to_utf8 = is_utf8_name(o.to);
    const bool utf8 = from_utf8 || to_utf8;
    const CharsetDesc *src = from_utf8 ? nullptr : resolve(o.from);
    const CharsetDesc *dst = to_utf8 ? nullptr : resolve(o.to);
    if (!src && !from_utf8) return unknown_charset(o.from);
    if (!dst && !to_utf8) return unknown_charset(o.to);
    const CharsetDesc *cs = from_utf8 ? dst : src;
    if (!utf8 && src->id != dst->id && (src->id >= 800 || dst->id >= 800)) {
        NlsStatus st;
        std::memset(&st, 0, sizeof st);
        if (!lighcm(dst->id, src->id, &st))
            return failure("convert: no conversion route from " + std::string(src->name) + " to " +
                           dst->name);
    }
    OutputFile file;
    std::FILE *out = stdout;
    std::string reason;
    if (!o.output.empty()) {
        if (!file.open(o.output, reason))
            return failure("convert: cannot write '" + o.output + "': " + reason);
        out = file.stream();
    }
    if (o.files.empty()) o.files.push_back("-");
    int rc = exit_ok;
    bool stopped = false;
    for (const std::string &f : o.files) {
        std::FILE *in = f == "-" ? stdin : std::fopen(f.c_str(), "rb");
        if (!in) {
            rc = cannot_open(f);
            continue;
        }
        const std::string name = f == "-" ? "standard input" : f;
        const std::string where = o.files.size() > 1 ? "convert: " + name : "convert";
        const int r = utf8 ? convert_utf8_stream(in, name, where, cs, from_utf8, o.mode, out,
                                                 &stopped)
                           : convert_stream(in, name, where, dst, src, o.mode, out, &stopped);
        if (in != stdin) std::fclose(in);
        if (r != exit_ok) rc = r;
        if (stopped || std::ferror(out)) break;
    }
    if (o.output.empty()) return rc; // standard output is checked after every command
    if (file.failed(reason)) return failure("convert: cannot write '" + o.output + "': " + reason);
    if (rc != exit_ok) return rc; // a failed run leaves the old file as it was
    if (!file.commit(reason))
        return failure("convert: cannot write '" + o.output + "': " + reason);
    return exit_ok;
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
    "convert",
    "convert -f FROM -t TO [-c | --strict] [-o FILE] [--] [FILE...] | convert -l",
    "Converts the files (standard input when none is given, or for '-') from character set\n"
    "FROM to TO, one after the other, and writes the result to standard output, in bounded\n"
    "memory. Also -fFROM, --from-code=FROM, -tTO, --to-code=TO. Names ignore case and may be\n"
    "the published aliases that -l (--list) shows beside each character set; UTF-8 (or UTF8)\n"
    "may be either side.\n"
    "Characters that TO has no equivalent for, and bytes of FROM that are no character, are\n"
    "replaced as the library converts them; their number and the byte offset of the first\n"
    "are reported on standard error (\"N characters replaced, the first at byte K\"; the\n"
    "offset counts from the start of each input). -c leaves them out instead; --strict stops\n"
    "at the first, after writing everything before it, and exits 1 with its offset.\n"
    "-o FILE (--output=FILE) writes the result whole or not at all: into a temporary file\n"
    "beside FILE, renamed over it once everything succeeded, so a failed run keeps the old\n"
    "FILE; FILE may be one of the inputs.\n"
    "Input that ends inside a character is converted as far as it goes and reported (exit 1;\n"
    "-c leaves the incomplete character out, --strict stops there).",
    run_convert};

const DemoSection convert_demo{50, "character set conversion (velnls convert)", demo};

} // namespace
} // namespace velnls
