// velnls charset: a built-in character set's descriptor and, with --map, its byte table.
#include "charset_name.hpp"
#include "command.hpp"
#include "encoding.hpp"
#include "velmnt23/locale.h"

namespace velnls {
namespace {

// Shows what the library's table holds about one built-in character set. run_charset finds the
// index for the name and prints the descriptor line, then the byte table and then the Unicode list
// if asked for, in that order however the options were given. The byte table has two forms: a
// single-byte charset is shown through its universal codes, a multibyte one through its lead_bytes
// entries.
void print_descriptor(std::FILE *out, int index) {
    const CharsetDesc *d = lictbn[index];
    std::fprintf(out, "%d\t%u\t%s\t%u\t0x%02X\n", index, d->id, d->name, d->max_width, d->flags);
}

void print_map(std::FILE *out, const CharsetDesc *d) {
    // b is wider than a byte, so it can reach 256 and end the loop.
    for (unsigned b = 0; b < 256; ++b) {
        if (d->flags & LIC_SINGLE_BYTE) {
            // The lookup takes two steps, from byte to universal code and from that code to a
            // Unicode scalar.
            uint16_t code = d->to_universal[b];
            uint32_t scalar = lihuscalar(code);
            // Either step can come up empty: the byte may be no character, or its code may have no
            // scalar. The code is printed in both cases, with "-" in the last column.
            if (code == LIC_NO_CHARACTER || scalar == LIH_NO_SCALAR)
                std::fprintf(out, "%02X\t%u\t-\n", b, code);
            else
                std::fprintf(out, "%02X\t%u\tU+%04X\n", b, code, scalar);
        } else {
            // Has no value until velcs2uni succeeds, so it is printed only in the branch that
            // tested that call.
            uint32_t scalar;
            // The low two bits of the entry give the number of bytes that follow, 0 to 3; the mask
            // drops the rest. A byte with 1 there cannot stand alone, so velcs2uni is not called
            // and the line ends after the count.
            if ((d->lead_bytes[b] & 3u) == 0 && velcs2uni(d, b, &scalar))
                std::fprintf(out, "%02X\t%u\tU+%04X\n", b, d->lead_bytes[b] & 3u, scalar);
            else
                std::fprintf(out, "%02X\t%u\n", b, d->lead_bytes[b] & 3u);
        }
    }
}

int run_charset(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("charset");
    bool map = false, all = false;
    std::vector<std::string> names;
    // Cleared by "--", after which words with a leading dash are taken as names. Until then
    // options may come before or after the name.
    bool options = true;
    for (const std::string &a : args) {
        if (options && a == "--")
            options = false;
        else if (options && a == "--map")
            map = true;
        else if (options && a == "--all")
            all = true;
        else if (options && a.size() > 1 && a[0] == '-')
            return usage_error("charset: unknown option '" + a + "'");
        else
            names.push_back(a);
    }
    // Counted after the loop, so no name and several names give the same message.
    if (names.size() != 1)
        return usage_error("charset takes one character set name (try velnls charset --help)");
    int index = find_charset(names[0]);
    if (index < 0) return usage_error("unknown character set '" + names[0] + "'");
    print_descriptor(stdout, index);
    if (map) print_map(stdout, lictbn[index]);
    if (all) print_unicode_list(stdout, lictbn[index]);
    return exit_ok;
}

void demo(std::FILE *out) {
    for (const char *name : {"US7ASCII", "WE8ISO8859P1", "WE8EBCDIC37", "JA16SJIS", "ZHT32EUC"})
        print_descriptor(out, find_charset(name));
    // The result of find_charset is used as an index at once, so the names in this function must
    // be ones that lictbn holds.
    const CharsetDesc *latin1 = lictbn[find_charset("WE8ISO8859P1")];
    const CharsetDesc *ebcdic = lictbn[find_charset("WE8EBCDIC37")];
    // The universal code links the two charsets: to_universal of the one gives the code for byte
    // E9, and from_universal of the other turns that code into its own byte. No table for this
    // particular pair is needed.
    uint16_t code = latin1->to_universal[0xE9];
    std::fprintf(out,
                 "e acute: byte E9 in WE8ISO8859P1 -> universal code %u (U+%04X) -> byte %02X in "
                 "WE8EBCDIC37\n",
                 code, lihuscalar(code), ebcdic->from_universal[code]);
}

const Command charset_command{
    "charset", "charset NAME [--map] [--all]",
    "Prints one line for the built-in character set NAME (case is ignored):\n"
    "  INDEX<TAB>ID<TAB>NAME<TAB>WIDTH<TAB>FLAGS\n"
    "INDEX is its position in the charset table, ID its charset id, WIDTH the bytes of its\n"
    "longest character and FLAGS its descriptor flags in hexadecimal (0x01 single-byte,\n"
    "0x02 shift-based, 0x04 no six-bit encoding needed, 0x08 ASCII-based, 0x10 Arabic shaping).\n"
    "\n"
    "--map  then prints one line per byte 00 to FF. For a single-byte charset:\n"
    "         HH<TAB>CODE<TAB>U+XXXX\n"
    "       the byte, its universal code (128 for no character) and its Unicode character,\n"
    "       or - for a byte that is no character. For a multibyte charset:\n"
    "         HH<TAB>TRAIL\n"
    "       the number of bytes that follow the byte when it starts a character, and for\n"
    "       a byte that is a character by itself its Unicode character (HH<TAB>0<TAB>U+XXXX).\n"
    "--all  then prints one line per character that has a Unicode character:\n"
    "         CODE<TAB>U+XXXX\n"
    "       CODE being the character's bytes in hexadecimal, without shift bytes.\n"
    "\n"
    "An unknown name is an error (exit status 2).",
    run_charset};
const DemoSection charset_section{20, "character sets", demo};

} // namespace
} // namespace velnls
