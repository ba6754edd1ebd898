// velnls case: lines case-converted in the handle's charset.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command.hpp"
#include "locale_arg.hpp"
#include "velmnt23/locale.h"
#include "velmnt23/strings.h"

namespace velnls {
namespace {

// Text is case-converted line by line and written to standard output. run_case picks the
// conversion and the handle, convert_stream takes the newline off each line, convert_line splits
// the line at zero bytes, and convert_run passes each piece to the library. Newlines and zero
// bytes never reach the library; they are written back between the pieces. The two work strings
// belong to convert_stream and are handed down, so their storage is reused from line to line.
enum class Conversion { upper, lower, initcap };

// Converts one run of text without zero bytes. The whole characters go
// through the library; bytes of a character cut by the end of the run are
// written as they are, so nothing is lost.
void convert_run(const char *text, size_t length, Conversion how, const LangId &handle,
                 std::string &scratch, std::string &source) {
    // Empty lines and neighbouring zero bytes give empty runs, which need no output.
    if (length == 0) return;
    const auto n = static_cast<uint32_t>(length);
    NlsStatus st{};
    (void)linchar(text, n, &handle, &st);
    // Held to n, so that n - consumed below cannot wrap when the upper and lower cases use this
    // value.
    const uint32_t whole = st.count <= n ? st.count : n;
    // A case change keeps a character's length, a casing rule at most doubles
    // it, and shift bytes add at most one per character and one at the end.
    scratch.assign(4u * whole + 8u, '\0');
    // written counts output bytes in scratch and consumed counts input bytes dealt with; what lies
    // beyond consumed is copied unconverted.
    uint32_t written = 0, consumed = whole;
    if (how == Conversion::initcap) {
        written =
            lirmcp(&scratch[0], static_cast<uint32_t>(scratch.size()), text, whole, &handle, &st);
        // lirmcp leaves its own count of input bytes in st, which replaces the estimate from
        // linchar.
        consumed = st.count;
    } else {
        // liscpu and liscpl get no length, so they need a copy that ends in a zero byte.
        // convert_line has already split at zero bytes, so none inside the text can end it early.
        source.assign(text, whole);
        const uint32_t r =
            (how == Conversion::upper ? liscpu : liscpl)(&scratch[0], source.c_str(), &handle, &st);
        // A result of 6 means 5 bytes of text. 0 stays 0, since subtracting from it would wrap to
        // a huge length.
        written = r > 0 ? r - 1 : 0; // without the zero byte
    }
    std::fwrite(scratch.data(), 1, written, stdout);
    // With n = 5 and consumed = 4, the fifth byte goes out as it came.
    if (consumed < n) std::fwrite(text + consumed, 1, n - consumed, stdout);
}

// For the bytes "ab", zero, "cd" this converts "ab", writes the zero byte and converts "cd". A
// zero byte at the very end leaves p equal to end, so the loop stops with no extra run.
void convert_line(const char *line, size_t length, Conversion how, const LangId &handle,
                  std::string &scratch, std::string &source) {
    const char *p = line, *end = line + length;
    while (p < end) {
        const char *zero =
            static_cast<const char *>(std::memchr(p, 0, static_cast<size_t>(end - p)));
        const char *stop = zero ? zero : end;
        convert_run(p, static_cast<size_t>(stop - p), how, handle, scratch, source);
        // Without a zero byte this run was the last; p is not moved, so the loop would otherwise
        // repeat it.
        if (!zero) break;
        std::fputc(0, stdout);
        p = zero + 1;
    }
}

bool convert_stream(std::FILE *in, Conversion how, const LangId &handle) {
    char *line = nullptr;
    size_t cap = 0;
    ssize_t got;
    std::string scratch, source;
    // getline allocates and enlarges line as needed, and the same buffer serves every call until
    // it is freed after the loop.
    while ((got = getline(&line, &cap, in)) > 0) {
        size_t n = static_cast<size_t>(got);
        // got is above 0 here, so n - 1 is a valid index. A last line without a newline gets none
        // added.
        const bool newline = line[n - 1] == '\n';
        if (newline) --n;
        convert_line(line, n, how, handle, scratch, source);
        if (newline) std::fputc('\n', stdout);
    }
    // getline ends the loop in the same way for end of input and for an error; only ferror tells
    // them apart.
    const bool ok = !std::ferror(in);
    std::free(line);
    return ok;
}

int run_case(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("case");
    std::vector<std::string> operands;
    LocaleChoice locale;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--locale") {
            if (i + 1 == args.size()) return usage_error("case: --locale needs a value");
            locale.text = args[++i];
            locale.given = true;
        } else if (a == "--strict") {
            locale.strict = true;
        } else if (a == "--") {
            // Everything after "--" is an operand, even words that begin with a dash.
            operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("case: unknown option '" + a + "'");
        } else {
            operands.push_back(a);
        }
    }
    // Operands are collected first and the first one is the conversion, so options may also stand
    // after it or between the files.
    if (operands.empty()) return usage_error("case needs upper, lower or initcap");
    Conversion how;
    if (operands[0] == "upper")
        how = Conversion::upper;
    else if (operands[0] == "lower")
        how = Conversion::lower;
    else if (operands[0] == "initcap")
        how = Conversion::initcap;
    else
        return usage_error("case: '" + operands[0] + "' is not upper, lower or initcap");
    LangId handle{};
    if (const int rc = build_locale("case", locale, handle); rc != exit_ok) return rc;
    std::vector<std::string> files(operands.begin() + 1, operands.end());
    if (files.empty()) files.push_back("-");
    for (const std::string &name : files) {
        if (name == "-") {
            if (!convert_stream(stdin, how, handle))
                return failure("case: cannot read standard input");
            continue;
        }
        std::FILE *f = std::fopen(name.c_str(), "rb");
        if (!f) return cannot_open(name);
        const bool ok = convert_stream(f, how, handle);
        std::fclose(f);
        // The first unreadable file ends the run; the output of the files before it stays written.
        if (!ok) return failure("case: cannot read '" + name + "'");
    }
    return std::fflush(stdout) == 0 ? exit_ok : output_failure();
}

const Command case_command{
    "case", "case [--locale L] [--strict] [--] upper|lower|initcap [FILE...]",
    "Writes each line of the FILEs (standard input by default) in upper case, in\n"
    "lower case or with every word capitalized, in the charset of the handle built\n"
    "from L or from NLS_LANG; the handle's sort supplies any casing rules.\n" VELNLS_LOCALE_HELP,
    run_case};

} // namespace
} // namespace velnls
