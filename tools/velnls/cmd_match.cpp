// velnls match: which locale item (day or month name, yes/no, AM/PM, AD/BC)
// a text names, in full or as the beginning of the text.
#include <cstdio>
#include <cstdlib>

#include "command.hpp"
#include "locale_arg.hpp"
#include "velmnt23/chars.h"
#include "velmnt23/locale.h"

namespace velnls {
namespace {

// Accepts decimal digits only, so signs and blanks are refused. The limit of nine digits keeps the
// largest value, 999999999, within 32 bits. out is written only on success.
bool parse_code(const std::string &s, uint32_t &out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 10));
    return true;
}

// Checks the whole command line and both codes before building the handle, then takes one of two
// paths: lihlfind for the complete text, or a character cursor for the two searches at its
// beginning.
int run_match(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("match");
    std::vector<std::string> operands;
    LocaleChoice locale;
    // whole is also the sign that neither option has been seen, which the check below relies on.
    enum { whole, prefix, longest } mode = whole;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--locale") {
            if (i + 1 == args.size()) return usage_error("match: --locale needs a value");
            locale.text = args[++i];
            locale.given = true;
        } else if (a == "--strict") {
            locale.strict = true;
        } else if (a == "--prefix" || a == "--longest") {
            // Any second mode option is refused, even the same one repeated, because mode has
            // already left whole.
            if (mode != whole)
                return usage_error("match: --prefix and --longest exclude each other");
            mode = a == "--prefix" ? prefix : longest;
        } else if (a == "--") {
            operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("match: unknown option '" + a + "'");
        } else {
            operands.push_back(a);
        }
    }
    // Counted after the loop, because options may stand between the operands.
    if (operands.size() != 3) return usage_error("match takes FIRST LAST TEXT");
    uint32_t first = 0, last = 0;
    if (!parse_code(operands[0], first) || !parse_code(operands[1], last))
        return usage_error("match: FIRST and LAST are item codes");
    LangId handle{};
    if (const int rc = build_locale("match", locale, handle); rc != exit_ok) return rc;
    const std::string &text = operands[2];
    const auto length = static_cast<uint32_t>(text.size());
    // The complete text is passed as plain bytes with its length and only the code is printed, as
    // there is no partial cover to report.
    if (mode == whole) {
        std::printf("%u\n", lihlfind(&handle, text.data(), length, first, last));
        return exit_ok;
    }
    // lilfind and lilfndl read through a cursor, opened here over the operand's bytes with the
    // handle. text must stay unchanged until the search is done.
    CharCursor cursor;
    (void)limcpen(text.data(), length, &cursor, &handle);
    NlsStatus status{};
    // Both functions take the same arguments, so the mode only selects which is called: lilfind
    // for the first item that fits, lilfndl for the longest. The number of bytes covered comes
    // back in status.count, beside the code.
    const uint32_t code =
        (mode == prefix ? lilfind : lilfndl)(&cursor, length, first, last, &status);
    std::printf("%u\t%u\n", code, status.count);
    return exit_ok;
}

const Command match_command{
    "match", "match [--locale L] [--strict] [--prefix | --longest] [--] FIRST LAST TEXT",
    "Prints the code of the locale item in FIRST..LAST (one of the groups 0-6 day\n"
    "names, 7-13 abbreviated day names, 14-25 month names, 26-37 abbreviated month\n"
    "names, 38-39 yes/no, 40-41 AM/PM, 42-43 AD/BC) that TEXT names, ignoring case,\n"
    "or 82 for none. With --prefix the first item that TEXT begins with, with\n"
    "--longest the longest, each followed by a tab and the bytes it covers.\n" VELNLS_LOCALE_HELP,
    run_match};

} // namespace
} // namespace velnls
