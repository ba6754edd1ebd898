// velnls armour and velnls disarm: multibyte text to and from its armoured
// form, streamed through fixed-size buffers (bounded memory).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "charset_name.hpp"
#include "command.hpp"
#include "velmnt23/armour.h"
#include "velmnt23/locale.h"

namespace velnls {
namespace {

// Both commands run the same loop in opposite directions. parse() turns the options into a handle
// and an open input, and stream() then fills a buffer and hands it to the command's lambda, which
// converts what it can, writes it to standard output and returns the number of bytes used. Each
// call builds a new cursor, so the shift state is carried from block to block in a variable
// outside the lambda.
constexpr size_t block_size = 1 << 16;

// name is used in messages and already carries its quotes when it is a file name. stream() closes
// in, unless it is stdin.
struct Options {
    LangId handle{};
    std::FILE *in = stdin;
    std::string name = "standard input";
};

// -c CHARSET [FILE]; returns exit_ok or the status of a reported error.
int parse(const char *command, const std::vector<std::string> &args, Options &o) {
    std::string charset, file;
    bool have_file = false;
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i) {
        if (options && args[i] == "--") {
            options = false;
        } else if (options && (args[i] == "-c" || args[i] == "--charset")) {
            // The option may be the last word, in which case there is no value to step to.
            if (i + 1 == args.size())
                return usage_error(std::string(command) + ": -c needs a value");
            charset = args[++i];
        } else if (options && args[i].size() > 1 && args[i][0] == '-') {
            return usage_error(std::string(command) + ": unknown option '" + args[i] + "'");
        } else if (!have_file) {
            // A lone "-" ends up here too, because the option test above asks for more than one
            // character.
            file = args[i];
            have_file = true;
        } else {
            return usage_error(std::string(command) + " takes at most one file");
        }
    }
    // An empty value, as in -c "", counts as a missing one.
    if (charset.empty()) return usage_error(std::string(command) + " needs -c CHARSET");
    const int index = find_charset(charset);
    if (index < 0) return usage_error("unknown character set '" + charset + "'");
    // The locale text has only its charset part, for example ".JA16SJIS", spelled as in the table
    // rather than as the user typed it.
    const std::string locale = "." + std::string(lictbn[index]->name);
    lihlntoid(locale.data(), static_cast<uint32_t>(locale.size()), &o.handle);
    // The file is opened after every other check, so no error return above can leave it open.
    if (have_file && file != "-") {
        o.in = std::fopen(file.c_str(), "rb");
        if (!o.in) return cannot_open(file);
        o.name = "'" + file + "'";
    }
    return exit_ok;
}

// Reads the input block by block; convert() takes the bytes held (those it
// left over from the last block first) and returns how many it used; the
// rest is kept for the next block. At the end, bytes left over are an error.
template <typename Convert> int stream(const char *command, Options &o, Convert convert) {
    // Each read asks for block_size bytes behind those held, so a converter must never leave more
    // than the 16 spare bytes unused.
    std::vector<uint8_t> buffer(block_size + 16);
    size_t held = 0;
    int rc = exit_ok;
    for (;;) {
        const size_t n = std::fread(buffer.data() + held, 1, block_size, o.in);
        // Bytes that arrive before a read error are still converted; the error is reported once a
        // read brings nothing.
        if (n == 0 && std::ferror(o.in)) {
            rc = failure(std::string(command) + ": cannot read " + o.name);
            break;
        }
        held += n;
        // Only an empty read is the end, not a short one. convert() therefore gets a last call
        // with just the held bytes, perhaps none.
        const bool end = n == 0;
        const size_t used = convert(buffer.data(), held, end);
        if (used == static_cast<size_t>(-1)) {
            rc = output_failure();
            break;
        }
        // The leftover can overlap its new place at the front, hence memmove and not memcpy.
        std::memmove(buffer.data(), buffer.data() + used, held - used);
        held -= used;
        if (end) {
            if (held)
                rc = failure(std::string(command) + ": " + o.name + " ends inside a character");
            break;
        }
    }
    if (o.in != stdin) std::fclose(o.in);
    return rc;
}

// Writing zero bytes succeeds, since fwrite then returns 0, which equals n. A block that yields no
// output is thus no failure.
bool write_all(const uint8_t *p, size_t n) {
    return std::fwrite(p, 1, n, stdout) == n;
}

int run_armour(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("armour");
    Options o;
    if (const int rc = parse("armour", args, o); rc != exit_ok) return rc;
    NlsStatus st{};
    const uint32_t symbols = liacmw(&o.handle, &st);
    // Room for LIA_MAX_ARMOURED bytes for each input byte, the same bound that each liac2a call is
    // given for one character.
    std::vector<uint8_t> out(LIA_MAX_ARMOURED * (block_size + 16));
    uint32_t shifted = 0;
    const int rc = stream("armour", o, [&](const uint8_t *p, size_t n, bool) -> size_t {
        CharCursor c;
        if (limcpen(p, static_cast<uint32_t>(n), &c, &o.handle) == 0) c.shifted = shifted;
        uint8_t *w = out.data();
        for (;;) {
            const auto used = static_cast<size_t>(c.pos - c.start);
            // Stops before a character that is not wholly in the block: with one byte left and a
            // length of 2, 2 > 1 holds and that byte waits for the next block.
            if (used >= n || limclen(&c) > n - used) break;
            if (!liac2a(&w, LIA_MAX_ARMOURED, &c, &st, symbols)) break;
        }
        shifted = c.shifted;
        if (!write_all(out.data(), static_cast<size_t>(w - out.data())))
            return static_cast<size_t>(-1);
        const auto used = static_cast<size_t>(c.pos - c.start);
        // Capped at n because stream() computes held - used without a sign; a larger value would
        // wrap.
        return used < n ? used : n;
    });
    // An error that stream() has already reported keeps its status; a failed flush counts only
    // when rc is exit_ok.
    return std::fflush(stdout) == 0 || rc != exit_ok ? rc : output_failure();
}

int run_disarm(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("disarm");
    Options o;
    if (const int rc = parse("disarm", args, o); rc != exit_ok) return rc;
    NlsStatus st{};
    const uint32_t symbols = liacmw(&o.handle, &st);
    // Two output bytes for each input byte, and 8 more, the room that each liaa2c call is given.
    std::vector<uint8_t> out(2 * (block_size + 16) + 8);
    uint32_t shifted = 0;
    const int rc = stream("disarm", o, [&](const uint8_t *p, size_t n, bool end) -> size_t {
        CharCursor w;
        (void)limopen(out.data(), static_cast<uint32_t>(out.size()), &w, &o.handle, 1);
        // This has to follow limopen, which sets up the cursor anew for each block.
        w.shifted = shifted;
        const uint8_t *q = p;
        // Ends when the input is used up or liaa2c returns 0; whatever lies from q on is then kept
        // for the next block.
        while (q < p + n) {
            if (!liaa2c(&w, 8, &q, static_cast<uint32_t>(p + n - q), &st, symbols)) break;
        }
        // The writer is closed only on the last call and only if no input is left; between blocks
        // its state is carried on instead. This comes before the write so that w.pos takes in
        // whatever closing adds.
        if (end && q == p + n) (void)limwclose(&w);
        shifted = w.shifted;
        if (!write_all(out.data(), static_cast<size_t>(w.pos - out.data())))
            return static_cast<size_t>(-1);
        return static_cast<size_t>(q - p);
    });
    return std::fflush(stdout) == 0 || rc != exit_ok ? rc : output_failure();
}

const Command armour_command{
    "armour", "armour -c CHARSET [FILE]",
    "Writes the text of FILE (standard input by default, or for '-'), in CHARSET,\n"
    "in its armoured form: single-byte characters stay bytes (those that look like\n"
    "armour follow an escape byte), each multibyte character becomes a group of\n"
    "symbol bytes, and shift bytes go, so that no byte of a multibyte character\n"
    "can be taken for a single-byte one. Safe charsets pass through unchanged.",
    run_armour};

const Command disarm_command{
    "disarm", "disarm -c CHARSET [FILE]",
    "Turns armoured text (from FILE, standard input by default) back into CHARSET;\n"
    "the reverse of velnls armour.",
    run_disarm};

} // namespace
} // namespace velnls
