// velnls chars: one line per character of a text: offset, bytes, classes,
// display width, lower- and upper-case forms.
#include <cstdio>
#include <cstring>
#include <string>

#include "charset_name.hpp"
#include "command.hpp"
#include "encoding.hpp"
#include "velmnt23/chars.h"

namespace velnls {
namespace {

// Prints a text as a table, one tab-separated line per character. run_chars reads the whole input
// into memory, has Encoding bring it into the chosen charset and builds a handle for that charset;
// print_chars then moves a cursor over the bytes. For a single-byte handle the classes and case
// forms come from tables indexed by the byte, otherwise from library calls on the cursor. Both
// ways fill the same Classes, so the output looks alike. demo() sends a fixed sample through
// print_chars.
std::string hex_bytes(const uint8_t *p, size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// Drops leading zero bytes but always keeps the last byte. For 0x8260 the shifts 24 and 16 give 0
// and are skipped, 8 gives 82 and 0 gives 60, so the result is "8260"; code 0 gives "00".
std::string hex_code(uint32_t code) {
    uint8_t b[4];
    size_t n = 0;
    for (int shift = 24; shift >= 0; shift -= 8)
        if ((code >> shift) != 0 || shift == 0 || n) b[n++] = static_cast<uint8_t>(code >> shift);
    return hex_bytes(b, n);
}

// The class letters, in the order a d x s b p u l g r c.
struct Classes {
    // cursor_classes fills these by position, so their order must stay the same as in its list.
    bool a, d, x, s, b, p, u, l, g, r, c;
    // With a, u, g and r set the result is "augr"; with none set it is "-", so the column is never
    // empty.
    std::string letters() const {
        std::string out;
        // flags and names are read with one index: a new class needs a place in both and a higher
        // loop bound.
        const bool flags[] = {a, d, x, s, b, p, u, l, g, r, c};
        const char names[] = "adxsbpulgrc";
        for (int i = 0; i < 11; ++i)
            if (flags[i]) out += names[i];
        return out.empty() ? "-" : out;
    }
};

// A single-byte charset: the generic class word (liclas) with the masks of the
// generic classes; graphic is a letter, digit or punctuation, printable also the blank.
Classes generic_classes(const LangId &h, uint8_t byte) {
    const uint16_t *to_universal = lictbn[h.charset]->to_universal;
    // A charset without a to_universal table has its bytes taken as universal codes directly.
    const uint16_t code = to_universal ? to_universal[byte] : byte;
    // Codes of 1000 and above are looked up under LIC_NO_CHARACTER, which keeps the index bounded.
    const uint16_t w = liclas[code < 1000 ? code : LIC_NO_CHARACTER];
    Classes k{};
    // 0x0003 joins the bits tested alone for u (0x0001) and l (0x0002). A word of 0x0041 sets a,
    // x, u, g and r, and so prints as "axugr".
    k.a = w & 0x0003;
    k.d = w & 0x0004;
    k.x = w & 0x0040;
    k.s = w & 0x0008;
    k.b = w & 0x0080;
    k.p = w & 0x0010;
    k.u = w & 0x0001;
    k.l = w & 0x0002;
    // 0x0017 is the sum of the letter bits 0x0003, the digit bit 0x0004 and the punctuation bit
    // 0x0010; the next mask adds the blank bit 0x0080.
    k.g = w & 0x0017;
    k.r = w & 0x0097;
    k.c = w & 0x0020;
    return k;
}

// The calls must stand in the order of the fields of Classes, as the braces assign them by
// position.
Classes cursor_classes(const CharCursor &c) {
    return {limalpx(&c) != 0, limdigx(&c) != 0, limxdix(&c) != 0, limspax(&c) != 0,
            limblax(&c) != 0, limpunx(&c) != 0, limuppx(&c) != 0, limlowx(&c) != 0,
            limgrax(&c) != 0, limprix(&c) != 0, limcntx(&c) != 0};
}

// Prints the lines of text; false when the text ends inside a character.
bool print_chars(std::FILE *out, const LangId &h, const std::string &text) {
    const uint8_t *base = reinterpret_cast<const uint8_t *>(text.data());
    const uint32_t n = static_cast<uint32_t>(text.size());
    CharCursor c;
    limcpen(base, n, &c, &h);
    while (static_cast<uint32_t>(c.pos - c.start) < n) {
        const uint32_t offset = static_cast<uint32_t>(c.pos - c.start);
        const uint32_t length = limclen(&c);
        // The character claims more bytes than remain: at offset 2 of 3 bytes, a length of 2
        // exceeds the 1 left. The remaining bytes are printed with no classes and stand in for
        // both case forms.
        if (length > n - offset) {
            const std::string bytes = hex_bytes(c.pos, n - offset);
            std::fprintf(out, "%u\t%s\t-\t1\t%s\t%s\n", offset, bytes.c_str(), bytes.c_str(),
                         bytes.c_str());
            return false;
        }
        std::string classes, lower, upper;
        // The width stays 1 for a single-byte handle and wherever limcsb returns non-zero; only
        // otherwise is limdspx asked.
        uint32_t width = 1;
        if (h.flags & LIH_SINGLE_BYTE) {
            classes = generic_classes(h, *c.pos).letters();
            lower = hex_code(lictbn[h.charset]->lower[*c.pos]);
            upper = hex_code(lictbn[h.charset]->upper[*c.pos]);
        } else {
            classes = cursor_classes(c).letters();
            if (!limcsb(&c)) width = limdspx(&c);
            lower = hex_code(lim2wlx(&c));
            upper = hex_code(lim2wux(&c));
        }
        std::fprintf(out, "%u\t%s\t%s\t%u\t%s\t%s\n", offset, hex_bytes(c.pos, length).c_str(),
                     classes.c_str(), width, lower.c_str(), upper.c_str());
        // This comes last because everything above reads the character under the cursor.
        limadv(&c);
    }
    return true;
}

// A handle for AMERICAN_AMERICA in the charset at index.
LangId handle_for(int index) {
    // index must be a valid position in lictbn, because it is used without a check; run_chars
    // rejects -1 beforehand.
    const std::string name = std::string("AMERICAN_AMERICA.") + lictbn[index]->name;
    LangId h;
    lihlntoid(name.c_str(), static_cast<uint32_t>(name.size()), &h);
    return h;
}

// The whole content of a stream; false when it cannot be read (a directory,
// an input error).
bool read_all(std::FILE *f, std::string &text) {
    char buf[65536];
    for (;;) {
        const size_t n = std::fread(buf, 1, sizeof buf, f);
        // The bytes are appended before the count is tested, so a short last block is kept.
        text.append(buf, n);
        // A short count means end of input or an error, and ferror decides which. An input of
        // exactly 65536 bytes takes a second, empty read to finish.
        if (n < sizeof buf) return !std::ferror(f);
    }
}

int run_chars(const std::vector<std::string> &arguments) {
    if (wants_help(arguments)) return print_help("chars");
    // take() needs a list it can change, so it works on a copy. The loop below then rejects any
    // option still there.
    std::vector<std::string> given = arguments;
    Encoding encoding;
    if (const int rc = encoding.take("chars", given); rc != exit_ok) return rc;
    std::vector<std::string> args;
    for (size_t i = 0; i < given.size(); ++i) {
        const std::string &a = given[i];
        if (a == "--") {
            args.insert(args.end(), given.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        given.end());
            break;
        }
        // A lone "-" passes as an operand and later selects standard input.
        if (a.size() > 1 && a[0] == '-') return usage_error("unknown option '" + a + "'");
        args.push_back(a);
    }
    if (args.empty()) return usage_error("chars: missing CHARSET");
    if (args.size() > 2) return usage_error("chars takes CHARSET and at most one FILE");
    const int index = find_charset(args[0]);
    if (index < 0) return usage_error("unknown character set '" + args[0] + "'");
    std::string text;
    if (args.size() == 2 && args[1] != "-") {
        std::FILE *f = std::fopen(args[1].c_str(), "rb");
        if (!f) return cannot_open(args[1]);
        const bool ok = read_all(f, text);
        std::fclose(f);
        if (!ok) return failure("chars: cannot read '" + args[1] + "'");
    } else if (!read_all(stdin, text)) {
        return failure("chars: cannot read standard input");
    }
    Replacements replaced;
    // The conversion is done on the whole text before the cursor starts, so print_chars sees only
    // bytes in the charset of its handle.
    text = encoding.to_charset(text, lictbn[index], replaced);
    report_replacements("chars", replaced);
    const LangId h = handle_for(index);
    if (!print_chars(stdout, h, text)) {
        // The lines already printed are pushed out before the error is reported.
        std::fflush(stdout);
        return failure("chars: the input ends inside a character");
    }
    return exit_ok;
}

// The literal is split into pieces because a hex escape takes in every hex digit that follows, so
// the letter a would otherwise join the escape before it. The ten bytes make six characters, at
// offsets 0, 2, 3, 5, 6 and 8.
void demo(std::FILE *out) {
    // Shift-JIS: full-width A, a, full-width 1, half-width katakana a, the
    // ideographic space, a kanji.
    const std::string text = "\x82\x60"
                             "a"
                             "\x82\x50"
                             "\xB1"
                             "\x81\x40"
                             "\x8A\xBF";
    std::fprintf(
        out, "$ printf '\\x82\\x60a\\x82\\x50\\xb1\\x81\\x40\\x8a\\xbf' | velnls chars JA16SJIS\n");
    print_chars(out, handle_for(find_charset("JA16SJIS")), text);
}

const Command chars_command{
    "chars", "chars [--encoding ENC] [--] CHARSET [FILE]",
    "Reads text in CHARSET from FILE (standard input when none or -) and prints one line\n"
    "per character:\n"
    "OFFSET, BYTES, CLASSES, WIDTH, LOWER, UPPER, separated by tabs. OFFSET is the byte\n"
    "offset; BYTES, LOWER and UPPER are the character and its lower- and upper-case forms\n"
    "in hexadecimal (shift bytes not included); WIDTH is 1 or 2 display columns; CLASSES\n"
    "lists the classes that hold: a alphabetic, d digit, x hexadecimal digit, s space,\n"
    "b blank, p punctuation, u upper case, l lower case, g graphic, r printable, c control\n"
    "(- for none). Input that ends inside a character ends with a line for its bytes and\n"
    "exit status 1. --encoding ENC reads text in ENC (UTF-8, or a charset name) and shows\n"
    "it converted into CHARSET (offsets are those of the converted text).",
    run_chars};
const DemoSection chars_section{40, "characters (velnls chars)", demo};

} // namespace
} // namespace velnls
