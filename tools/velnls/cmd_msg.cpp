// velnls msgc, msgdump, msg and oserr: compile message sources into message
// files, dump a message file back as a source, look messages up as the
// library does, and print the text of an operating-system error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "command.hpp"
#include "locale_arg.hpp"
#include "velmnt23/velmnt23.h"

#ifndef VELNLS_MESSAGE_HOME
// The #ifndef lets a build define this path beforehand. default_message_home tries it after the
// directory found beside the executable and passes over it when it is empty.
#define VELNLS_MESSAGE_HOME ""
#endif
#ifndef VELNLS_RELATIVE_MESSAGE_HOME
// message_home_beside_executable joins this to the directory of the running program, so the result
// moves along with the installed tree. An empty value turns that lookup off.
#define VELNLS_RELATIVE_MESSAGE_HOME ""
#endif
#ifndef VELNLS_BUILD_MESSAGE_HOME
// Last candidate of default_message_home, reached only when neither of the other two homes has a
// DBS entry.
#define VELNLS_BUILD_MESSAGE_HOME ""
#endif

namespace velnls {
namespace {

// Unit of the file layout: the header, the first-level index, each second-level index block and
// each message block take exactly one, so file block k starts at byte k * 512.
constexpr uint32_t block = 512;
// Byte offsets of three 32-bit fields in the header block. compile writes them and run_msgdump
// reads them, so a change here changes the format on both sides.
constexpr uint32_t header_kind = 50, header_index_blocks = 62, header_message_blocks = 66;
// Size of the charset name's field at offset 0, which ends just where the file kind begins.
constexpr uint32_t charset_field = 50;
// 512 bytes hold 256 numbers of 16 bits. The first-level index is a single block too, so it can
// address at most 256 second-level blocks and 65536 message blocks.
constexpr uint32_t per_index_block = 256;

// One message, its text already unescaped. Number and attribute are 32 bits wide here but 16 bits
// in the file, so put16 would cut off anything above 65535.
struct Message {
    uint32_t number;
    uint32_t attribute;
    std::string text;
};

// Stores the low 16 bits with the low byte first, whatever the host's byte order: 0x1234 becomes
// 34 12. The string must already reach past at + 1, since nothing here makes it grow.
void put16(std::string &b, size_t at, uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string &b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
// Each byte passes through uint8_t because plain char may be signed: a low byte of 0xFF would
// otherwise widen to 0xFFFFFFFF and swamp the high byte.
uint32_t get16(const std::string &b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1]))
                                             << 8;
}
uint32_t get32(const std::string &b, size_t at) {
    return get16(b, at) | get16(b, at + 2) << 16;
}

// Texts as one line: backslash, tab, newline and carriage return by name, other
// control bytes and 0x7F as \xHH, every other byte as it is.
std::string escape(const char *text, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, so that bytes from 0x80 up do not turn negative and fall under the c < 0x20
        // test; they are copied as they are.
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                // The format gives two digits for each byte, as unescape demands after \x: byte 7
                // becomes \x07. Those four characters and the closing zero fit in eight.
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

// Accepts plain decimal digits only, without sign or blanks. The limit is inclusive, and value is
// left untouched on failure.
bool parse_number(const std::string &s, uint64_t limit, uint32_t &value) {
    // Ten digits are enough for UINT32_MAX (4294967295), and no ten-digit number can overflow the
    // 64-bit sum below, so the limit test sees the true value. Leading zeros count towards the
    // ten.
    if (s.empty() || s.size() > 10) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > limit) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit; unescape uses the same -1 for
// a digit that is absent.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the escapes of a source text; false with a reason for a bad one.
bool unescape(const std::string &in, std::string &out, std::string &why) {
    // On failure out keeps what was decoded so far, so a caller must test the result before using
    // it.
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        // Steps onto the letter after the backslash. The comma expression stores the reason and
        // then returns false.
        if (++i == in.size()) return why = "a backslash ends the text", false;
        switch (in[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'x': {
            // A missing digit counts as a bad one, so a text that ends in \x4 is refused instead
            // of being read past its end.
            int hi = i + 1 < in.size() ? hex_digit(in[i + 1]) : -1;
            int lo = i + 2 < in.size() ? hex_digit(in[i + 2]) : -1;
            if (hi < 0 || lo < 0) return why = "\\x needs two hexadecimal digits", false;
            // For \x41 hi is 4 and lo is 1, which gives 65, the letter A.
            out += static_cast<char>(hi * 16 + lo);
            // Moves from the x to its second digit; the loop's own ++i then steps past it.
            i += 2;
            break;
        }
        default:
            return why = std::string("unknown escape \\") + in[i], false;
        }
    }
    return true;
}

// ---- msgc -----------------------------------------------------------------

struct Source {
    std::string charset;
    // read_source fills this in source order, and compile sorts it in place.
    std::vector<Message> messages;
};

// Reads a source; on an error names the line and returns false. A source that
// cannot be opened leaves error empty, with errno saying why.
bool read_source(const std::string &path, Source &src, std::string &error) {
    // Cleared first, so that after a failed open errno cannot still hold the reason of some
    // earlier call.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return error.clear(), false;
    std::string line;
    // The line on which each number first appeared, indexed by the number itself. Zero means not
    // seen yet, which works because lines are counted from 1.
    std::vector<uint32_t> seen_at(65536, 0);
    bool have_charset = false;
    // Blank lines and comments are counted too, so the number in an error matches the line in the
    // source.
    for (uint32_t no = 1; std::getline(in, line); ++no) {
        // Accepts sources with CRLF line ends. Only one raw carriage return is dropped; one that
        // belongs to the text is spelled \r and is still two ordinary characters at this point.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto fail = [&](const std::string &why) {
            error = path + ":" + std::to_string(no) + ": " + why;
            return false;
        };
        if (line.empty() || line[0] == '#') continue;
        // Blank lines and comments were skipped above, so they may come before the charset line.
        if (!have_charset) {
            if (line.compare(0, 8, "charset ") != 0)
                return fail("the first line must be 'charset NAME'");
            std::string name = line.substr(8);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
            // npos turns up only when the trim above has left nothing, and then zero characters
            // are erased.
            name.erase(0, name.find_first_not_of(" \t") == std::string::npos
                              ? name.size()
                              : name.find_first_not_of(" \t"));
            // At most 49 bytes, so that a zero byte still ends the name inside its 50-byte header
            // field. A zero result from lihchtoid counts as an unknown charset.
            if (name.empty() || name.size() >= charset_field ||
                !lihchtoid(name.data(), static_cast<uint32_t>(name.size())))
                return fail("unknown charset '" + name + "'");
            src.charset = name;
            have_charset = true;
            continue;
        }
        size_t t1 = line.find('\t');
        // Without a first tab, t1 + 1 would wrap to 0, so the second search is skipped. Only the
        // first two tabs separate fields; later ones stay in the text.
        size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) return fail("expected NUMBER<TAB>ATTRIBUTE<TAB>TEXT");
        Message m;
        if (!parse_number(line.substr(0, t1), 65535, m.number) || m.number == 0)
            return fail("message number '" + line.substr(0, t1) + "' is not in 1-65535");
        if (!parse_number(line.substr(t1 + 1, t2 - t1 - 1), 65535, m.attribute))
            return fail("attribute '" + line.substr(t1 + 1, t2 - t1 - 1) + "' is not in 0-65535");
        std::string why;
        if (!unescape(line.substr(t2 + 1), m.text, why)) return fail(why);
        // A block with a single message spends 2 bytes on the count, 6 on its entry and 6 on the
        // closing entry, which leaves 498 for the text. The size is taken after unescaping, so
        // \x41 counts as one byte. compile depends on this limit: a longer text would never fit,
        // and its loop would not advance.
        if (2 + 12 + m.text.size() > block)
            return fail("the text of message " + std::to_string(m.number) + " (" +
                        std::to_string(m.text.size()) + " bytes) does not fit a block");
        if (seen_at[m.number])
            return fail("duplicate message number " + std::to_string(m.number) +
                        " (first on line " + std::to_string(seen_at[m.number]) + ")");
        seen_at[m.number] = no;
        src.messages.push_back(std::move(m));
    }
    if (!have_charset) return error = path + ":1: the first line must be 'charset NAME'", false;
    return true;
}

// Lays the messages out: header, first-level index, second-level index blocks
// and message blocks filled in ascending order of number.
std::string compile(Source &src, uint32_t kind) {
    // Both indexes describe a block by its last number, which is its highest only because of this
    // order.
    std::sort(src.messages.begin(), src.messages.end(),
              [](const Message &a, const Message &b) { return a.number < b.number; });
    std::vector<std::string> blocks;
    // The highest number of each message block, in block order; both index levels are filled from
    // it.
    std::vector<uint32_t> last_numbers;
    size_t i = 0;
    // Each pass packs messages i to j - 1 into one block. Without messages there are no passes,
    // and the file is only a header and an empty first-level index, 1024 bytes in all.
    while (i < src.messages.size()) {
        // j runs ahead as long as one more message fits. With j - i taken, another needs j - i + 1
        // entries and the closing one, 6 bytes each, after the 2-byte count. Three texts of 160
        // bytes fit, since 2 + 24 + 480 is 506.
        size_t j = i, text_bytes = 0;
        while (j < src.messages.size() &&
               2 + 6 * (j - i + 2) + text_bytes + src.messages[j].text.size() <= block)
            text_bytes += src.messages[j++].text.size();
        std::string b(block, '\0');
        const uint32_t count = static_cast<uint32_t>(j - i);
        put16(b, 0, count);
        // Texts start right behind the closing entry: at byte 14 for one message, at byte 20 for
        // two.
        uint32_t offset = 2 + 6 * (count + 1);
        for (uint32_t k = 0; k < count; ++k) {
            const Message &m = src.messages[i + k];
            put16(b, 2 + 6 * k, m.number);
            put16(b, 4 + 6 * k, m.attribute);
            put16(b, 6 + 6 * k, offset);
            // Replaces exactly as many bytes as it writes, so the block keeps its length of 512.
            b.replace(offset, m.text.size(), m.text);
            offset += static_cast<uint32_t>(m.text.size());
        }
        // The closing entry carries only an offset, the end of the last text. A text's length is
        // the next entry's offset minus its own, so without this entry the last text would have no
        // end.
        put16(b, 6 + 6 * count, offset);
        blocks.push_back(std::move(b));
        last_numbers.push_back(src.messages[j - 1].number);
        i = j;
    }
    const uint32_t m = static_cast<uint32_t>(blocks.size());
    // Rounds up: 300 message blocks give 555 / 256, so 2 index blocks, while 0 message blocks give
    // none.
    const uint32_t n = (m + per_index_block - 1) / per_index_block;
    // The 2 stands for the header and the first-level index. Second-level blocks start at file
    // block 2 and message blocks at file block n + 2. The zero fill also ends the charset name and
    // pads unused entries.
    std::string out(static_cast<size_t>(n + m + 2) * block, '\0');
    out.replace(0, src.charset.size(), src.charset);
    put32(out, header_kind, kind);
    put32(out, header_index_blocks, n);
    put32(out, header_message_blocks, m);
    for (uint32_t b = 0; b < m; ++b) {
        // Message block b has entry b % 256 in second-level block b / 256. Block 256 is therefore
        // entry 0 of the second one, which is file block 3.
        put16(out, static_cast<size_t>(2 + b / per_index_block) * block + 2 * (b % per_index_block),
              last_numbers[b]);
        // A second-level block ends when it is full or the messages run out, and its highest
        // number then goes into the first-level index. With 300 message blocks that happens at b =
        // 255 and b = 299.
        if (b % per_index_block == per_index_block - 1 || b + 1 == m)
            put16(out, block + 2 * (b / per_index_block), last_numbers[b]);
        out.replace(static_cast<size_t>(n + 2 + b) * block, block, blocks[b]);
    }
    return out;
}

// Writes data to path whole or not at all: a temporary file beside it, renamed.
bool write_whole(const std::string &path, const std::string &data, std::string &error) {
    // The same directory as the target, because rename cannot move a file to another file system.
    std::string tmp = path + ".XXXXXX";
    // mkstemp replaces the six X's in place, so it needs a writable copy with a closing zero.
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return error = "cannot create a file beside " + path + ": " + std::strerror(errno), false;
    size_t done = 0;
    // write may take fewer bytes than it was offered, so the loop goes on from where the last call
    // stopped. An interrupted call is simply repeated.
    while (done < data.size()) {
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<size_t>(w);
    }
    // mkstemp creates the file with mode 0600, so others are given read access here. fsync comes
    // before the rename, so that the final name does not appear ahead of the data.
    bool ok = done == data.size() && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // close stands first so that it runs even when an earlier step failed; the other way round,
    // the descriptor would leak.
    ok = ::close(fd) == 0 && ok;
    // rename replaces an existing file in one step, so until this point a previous OUT is
    // unchanged.
    if (ok && std::rename(name.data(), path.c_str()) == 0) return true;
    error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(name.data());
    return false;
}

int run_msgc(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("msgc");
    uint32_t kind = 1;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            // Words after -- are file names even if they begin with a dash.
            files.insert(files.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                         args.end());
            break;
        }
        if (args[i] == "--kind") {
            if (i + 1 >= args.size() || (args[i + 1] != "1" && args[i + 1] != "2"))
                return usage_error("msgc: --kind takes 1 or 2");
            kind = static_cast<uint32_t>(args[++i][0] - '0');
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return usage_error("msgc: unknown option '" + args[i] + "'");
        } else {
            // A lone - also ends up here, as an ordinary file name.
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) return usage_error("msgc takes SOURCE and OUT");
    Source src;
    std::string error;
    // The source is read in full before anything is written, so a bad one leaves OUT alone. An
    // empty error means the file could not be opened, and cannot_open reports that case.
    if (!read_source(files[0], src, error))
        return error.empty() ? cannot_open(files[0]) : usage_error(error);
    if (!write_whole(files[1], compile(src, kind), error)) return failure(error);
    return exit_ok;
}

// ---- msgdump --------------------------------------------------------------

// The charset name of a header: the 40-entry alphabet below 40, bytes as they are above.
std::string header_charset(const std::string &f) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789$_";
    std::string name;
    for (uint32_t i = 0; i < charset_field; ++i) {
        unsigned char c = static_cast<unsigned char>(f[i]);
        // Codes 0 and 39 end the name. Codes 1 to 38 select from the alphabet, so 1 is a and 27 is
        // the digit 0; stopping at 39 keeps c - 1 inside its 38 characters.
        if (c == 0 || c == 39) break;
        name += c >= 40 ? static_cast<char>(c) : alphabet[c - 1];
    }
    return name;
}

int run_msgdump(const std::vector<std::string> &arguments) {
    if (wants_help(arguments)) return print_help("msgdump");
    std::vector<std::string> args = arguments;
    if (!args.empty() && args[0] == "--")
        args.erase(args.begin());
    else if (!args.empty() && args[0].size() > 1 && args[0][0] == '-')
        return usage_error("unknown option '" + args[0] + "'");
    if (args.size() != 1) return usage_error("msgdump takes one FILE");
    errno = 0;
    std::ifstream in(args[0], std::ios::binary);
    if (!in) return cannot_open(args[0]);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string f = s.str();
    auto bad = [&](const std::string &why) { return usage_error(args[0] + ": " + why); };
    // Even a file without messages has a header and a first-level index, and this size also makes
    // the header reads below stay in range.
    if (f.size() < 2 * block) return bad("too short for a message file");
    const uint32_t kind = get32(f, header_kind), n = get32(f, header_index_blocks),
                   m = get32(f, header_message_blocks);
    if (kind != 1 && kind != 2) return bad("file kind " + std::to_string(kind) + " is not 1 or 2");
    // The order matters: with n at most 256, n * 256 cannot wrap, and m is then at most 65536, so
    // n + m + 2 cannot wrap either. Extra bytes after the last block are let through here and show
    // up in the comparison at the end.
    if (n > 256 || m > n * per_index_block || static_cast<uint64_t>(n + m + 2) * block > f.size())
        return bad("block counts do not match the file");
    // Collects the messages as they are dumped, so that they can be compiled again and compared
    // with the file.
    Source again;
    again.charset = header_charset(f);
    // The dump is gathered here and printed only after the last block has passed its checks, so a
    // malformed file gives no partial output.
    std::string out = "charset " + again.charset + "\n";
    out += "# kind " + std::to_string(kind) + ", " + std::to_string(n) + " index blocks, " +
           std::to_string(m) + " message blocks" + (kind == 2 ? " (compile with --kind 2)" : "") +
           "\n";
    // Walks the message blocks directly, without consulting either index.
    for (uint32_t b = 0; b < m; ++b) {
        const size_t at = static_cast<size_t>(n + 2 + b) * block;
        const std::string blk = f.substr(at, block);
        const uint32_t count = get16(blk, 0);
        // The entry table must lie inside the block: 84 messages and the closing entry use 2 + 6 *
        // 85 = 512 bytes, so 84 is the most that passes.
        if (2 + 6 * (count + 1) > block)
            return bad("message block " + std::to_string(b + 1) + " is malformed");
        for (uint32_t k = 0; k < count; ++k) {
            // The end of a text is the offset in the next entry, 6 bytes further on; for the last
            // message that is the closing entry.
            uint32_t from = get16(blk, 6 + 6 * k), to = get16(blk, 12 + 6 * k);
            if (from > to || to > block)
                return bad("message block " + std::to_string(b + 1) + " is malformed");
            out += std::to_string(get16(blk, 2 + 6 * k)) + "\t" +
                   std::to_string(get16(blk, 4 + 6 * k)) + "\t" +
                   escape(blk.data() + from, to - from) + "\n";
            again.messages.push_back(
                {get16(blk, 2 + 6 * k), get16(blk, 4 + 6 * k), blk.substr(from, to - from)});
        }
    }
    // Only the dump goes to stdout, and the note below goes to stderr, so redirected output stays
    // a usable source. Header names stored in codes below 40 bring up the note too, since compile
    // writes names as plain characters.
    std::fwrite(out.data(), 1, out.size(), stdout);
    // A file another writer made may lay its blocks out differently.
    if (compile(again, kind) != f)
        std::fprintf(stderr,
                     "velnls: note: %s is laid out differently from what msgc makes of this "
                     "dump\n",
                     args[0].c_str());
    return exit_ok;
}

// ---- msg ------------------------------------------------------------------

// Where the message files are when VORNEX_HOME is not set: the installed ones,
// else, for a copy that was never installed, the ones its build compiled.
// The installed message home as seen from where this velnls runs; empty when unknown.
std::string message_home_beside_executable() {
    char path[4096];
    // readlink adds no closing zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0 || VELNLS_RELATIVE_MESSAGE_HOME[0] == '\0') return "";
    std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return "";
    // A program at /usr/bin/velnls with a relative home of ../lib/x gives /usr/bin/../lib/x.
    return exe.substr(0, slash) + "/" + VELNLS_RELATIVE_MESSAGE_HOME;
}

void default_message_home() {
    char value[256];
    // A result of zero or more counts as VORNEX_HOME being set, and that setting wins over the
    // candidates below. 11 is the length of the name.
    if (sltbev(nullptr, "VORNEX_HOME", 11, value, 255, 0) >= 0) return;
    const std::string beside = message_home_beside_executable();
    for (const std::string &home :
         {beside, std::string(VELNLS_MESSAGE_HOME), std::string(VELNLS_BUILD_MESSAGE_HOME)}) {
        // A candidate must contain a DBS entry, so a path that was compiled in but does not exist
        // here falls through to the next.
        if (home.empty() || ::access((home + "/DBS").c_str(), F_OK) != 0) continue;
        sltbes(nullptr, "VORNEX_HOME", 11, home.c_str(), static_cast<uint32_t>(home.size()));
        // The first match ends the search. If none matches, nothing is set and the caller carries
        // on without a default.
        return;
    }
}

int run_msg(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("msg");
    std::string dir, file, product;
    LocaleChoice locale;
    bool have_dir = false, have_file = false, preload = false;
    uint32_t cache = 0;
    bool have_cache = false;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Takes the next word as the option's value, even one that begins with a dash, and moves i
        // onto it. When the option is the last word it returns false and changes nothing.
        auto value = [&](std::string &into, bool &flag) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            flag = true;
            return true;
        };
        // --product excludes no other option, so the flag that value sets for it is not looked at.
        bool ignored = false;
        if (a == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        if (a == "--locale") {
            if (!value(locale.text, locale.given))
                return usage_error("msg: --locale needs a value");
        } else if (a == "--strict") {
            locale.strict = true;
        } else if (a == "--dir") {
            if (!value(dir, have_dir)) return usage_error("msg: --dir needs a value");
        } else if (a == "--file") {
            if (!value(file, have_file)) return usage_error("msg: --file needs a value");
        } else if (a == "--product") {
            if (!value(product, ignored)) return usage_error("msg: --product needs a value");
        } else if (a == "--cache") {
            std::string v;
            if (!value(v, have_cache) || !parse_number(v, UINT32_MAX, cache))
                return usage_error("msg: --cache needs a byte count");
        } else if (a == "--preload") {
            preload = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("msg: unknown option '" + a + "'");
        } else {
            rest.push_back(a);
        }
    }
    if (have_dir && have_file) return usage_error("msg: --dir and --file exclude each other");
    if (preload && !have_cache) return usage_error("msg: --preload needs --cache");
    if (rest.size() < 2) return usage_error("msg takes FACILITY and at least one NUMBER");
    // The numbers are converted before any handle is set up, so one bad number means that no
    // lookup is printed.
    std::vector<uint32_t> numbers;
    for (size_t i = 1; i < rest.size(); ++i) {
        uint32_t v;
        if (!parse_number(rest[i], UINT32_MAX, v))
            return usage_error("msg: bad NUMBER '" + rest[i] + "'");
        numbers.push_back(v);
    }
    LangId language;
    if (const int rc = build_locale("msg", locale, language); rc != exit_ok) return rc;
    const std::string &facility = rest[0];
    // The option picks the call that prepares the handle: a given file, a given directory, or the
    // configured home. Only the last needs default_message_home.
    MsgHandle h{};
    if (have_file)
        lmsritp(&h, product.c_str(), facility.c_str(), nullptr, &language, nullptr, file.c_str());
    else if (have_dir)
        lmsrid(&h, dir.c_str(), product.c_str(), facility.c_str(), nullptr, &language, nullptr);
    else {
        default_message_home();
        lmsrip(&h, product.c_str(), facility.c_str(), nullptr, &language, nullptr);
    }
    // Declared outside the if so that the area outlives the lookups of the handle bound to it; it
    // is released on return, after lmsrtrm.
    std::unique_ptr<unsigned char[]> area;
    if (have_cache) {
        // --cache 0 still binds a cache, so one byte is allocated to have an address, while
        // lmsrcin is told the size is 0.
        area.reset(new (std::nothrow) unsigned char[cache ? cache : 1]);
        if (!area)
            return failure("msg: no memory for a cache of " + std::to_string(cache) + " bytes");
        lmsrcin(area.get(), cache, 0);
        lmsrcbn(&h, area.get(), preload ? 1 : 0);
    }
    for (uint32_t number : numbers) {
        const char *text = lmsrgbf(&h, number, nullptr, 0);
        // Result and attribute are read from the handle that the lookup was made with, so each
        // line is printed before the next call.
        std::printf("%u\t%u\t%u\t%s\n", number, h.result, h.attribute,
                    escape(text, std::strlen(text)).c_str());
    }
    lmsrtrm(&h);
    return exit_ok;
}

// ---- oserr ----------------------------------------------------------------

int run_oserr(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("oserr");
    uint32_t room = 512;
    bool show_returned = false;
    std::vector<uint32_t> words;
    for (size_t i = 0; i < args.size(); ++i) {
        uint32_t v;
        if (args[i] == "--room") {
            // The upper limit of 1048576 also bounds the buffer allocated below.
            if (i + 1 >= args.size() || !parse_number(args[i + 1], 1u << 20, room))
                return usage_error("oserr: --room needs a byte count");
            show_returned = true;
            ++i;
        } else if (args[i] == "--") {
            for (++i; i < args.size(); ++i) {
                if (!parse_number(args[i], UINT32_MAX, v))
                    return usage_error("oserr: bad argument '" + args[i] + "'");
                words.push_back(v);
            }
        } else if (parse_number(args[i], UINT32_MAX, v)) {
            words.push_back(v);
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return usage_error("oserr: unknown option '" + args[i] + "'");
        } else {
            return usage_error("oserr: bad argument '" + args[i] + "'");
        }
    }
    if (words.size() != 3) return usage_error("oserr takes CODE OSERR MSGNUM");
    OsStatus status{words[0], words[1], words[2]};
    default_message_home();
    // One byte more than slgems is told about, all of it zero.
    std::vector<char> out(room + 1, '\0');
    uint32_t returned = slgems(&status, out.data(), room);
    // Bounded by room, so a text that fills the buffer without a closing zero is still measured
    // correctly. With room 0 only the line end is printed.
    size_t written = room ? strnlen(out.data(), room) : 0;
    if (show_returned) std::printf("%u\t", returned);
    std::fwrite(out.data(), 1, written, stdout);
    std::fputc('\n', stdout);
    return exit_ok;
}

void demo_messages(std::FILE *out) {
    default_message_home();
    // A made-up status with ENOENT, so the demo needs no real failure.
    OsStatus status{OS_OPEN_FAILED, ENOENT, 201};
    char line[160];
    slgems(&status, line, sizeof line);
    std::fprintf(out, "slgems for a failed open: %s\n", line);
}

const Command msgc_command{
    "msgc", "msgc [--kind 1|2] [--] SOURCE OUT",
    "Compiles a message source into a message file. The source's first line is\n"
    "'charset NAME'; then one message a line: NUMBER<TAB>ATTRIBUTE<TAB>TEXT, the text\n"
    "with the escapes \\\\ \\t \\n \\r and \\xHH. Lines starting with # and blank lines\n"
    "are ignored. Messages fill 512-byte blocks in ascending order of number. An\n"
    "error names the source line, and OUT appears whole or not at all.",
    run_msgc};
const Command msgdump_command{
    "msgdump", "msgdump [--] FILE",
    "Prints a message file's charset, header counts and every message as a source\n"
    "that msgc compiles back to the same bytes.",
    run_msgdump};
const Command msg_command{
    "msg",
    "msg [--locale L] [--strict] [--dir DIR | --file PATH] [--product P] "
    "[--cache BYTES [--preload]] [--] FACILITY NUMBER...",
    "Looks each message up as lmsrgbf does and prints NUMBER<TAB>RESULT<TAB>ATTRIBUTE<TAB>TEXT\n"
    "(result 0 found, 2 fallback text; the text escaped like a source). --file opens that\n"
    "file, --dir looks the file up in DIR; otherwise the settings name the directory\n"
    "(the installed files when VORNEX_HOME is not set). --locale defaults to NLS_LANG.\n"
    "--cache binds a cache area of BYTES, --preload loads every block into "
    "it.\n" VELNLS_LOCALE_HELP,
    run_msg};
const Command oserr_command{
    "oserr", "oserr [--room N] [--] CODE OSERR MSGNUM",
    "Prints the text slgems writes for that OsStatus into 512 bytes; with --room it\n"
    "writes into N bytes and prints RETURNED<TAB>LINE.",
    run_oserr};
const DemoSection messages_section{80, "operating-system error text", demo_messages};

} // namespace
} // namespace velnls
