// velnls printf: the formatted printer over typed arguments from the command line.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "command.hpp"
#include "locale_arg.hpp"
#include "num_text.hpp"
#include "velmnt23/format.h"
#include "velmnt23/locale.h"

namespace velnls {
namespace {

// The names of the type codes; each code has one.
struct TypeName {
    const char *name;
    // Passed on to lsfdi and used by insert to choose how the value is stored. No entry may use 0,
    // which insert takes to mean that the name was not found.
    int code;
};
const TypeName type_names[] = {
    {"int", 1},       {"double", 2},   {"byte", 3},     {"ushort", 4},     {"uint", 5},
    {"sbyte", 6},     {"short", 7},    {"sint", 8},     {"sxbyte", 9},     {"sxshort", 10},
    {"uint11", 11},   {"uint12", 12},  {"sint13", 13},  {"uint14", 14},    {"uint15", 15},
    {"float", 16},    {"float17", 17}, {"float18", 18}, {"doubleptr", 19}, {"double20", 20},
    {"double21", 21}, {"char", 22},    {"num", 23},     {"ptr", 24},       {"str", 25},
    {"nstr", 26},     {"bytes", 27},   {"nbytes", 28},  {"bstr", 30},      {"nbstr", 31},
    {"ptr32", 32},
};

// Storage for the values the arguments point to; a deque keeps addresses stable.
struct Values {
    // Holds signed and unsigned bytes alike, as raw bits; the type code given to lsfdi tells them
    // apart.
    std::deque<uint8_t> bytes1;
    std::deque<uint16_t> halves;
    std::deque<uint32_t> words;
    std::deque<float> floats;
    std::deque<double> doubles;
    // Short strings may keep their bytes inside the string object, so the objects must not move
    // either. Once a pointer into an element has been handed to lsfdi, that element must not be
    // changed.
    std::deque<std::string> texts;
};

// Reads the whole of t as an integer from lo to hi inclusive, or throws Usage naming arg. Base 0
// lets the prefix choose the base: "0x1F" is 31 and "010" is 8.
int64_t integer(const std::string &t, int64_t lo, int64_t hi, const std::string &arg) {
    errno = 0;
    char *end = nullptr;
    const long long v = std::strtoll(t.c_str(), &end, 0);
    // The empty text needs its own test, because strtoll returns 0 for it with *end already at the
    // terminator. errno catches values too large for long long, which is why it is cleared first.
    if (t.empty() || *end || errno || v < lo || v > hi) throw Usage{"bad value in '" + arg + "'"};
    return v;
}

// Accepts whatever strtod reads to the end of the text, including spellings such as "inf" and
// "nan".
double floating(const std::string &t, const std::string &arg) {
    char *end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (t.empty() || *end) throw Usage{"bad value in '" + arg + "'"};
    return v;
}

// Turns pairs of hex digits into bytes: "0aff" becomes 10 and 255. Empty text gives an empty
// string, and an odd number of digits is refused before any pair is read, so t[i + 1] stays inside
// the text.
std::string hex_bytes(const std::string &t, const std::string &arg) {
    if (t.size() % 2) throw Usage{"bad hex bytes in '" + arg + "'"};
    std::string b;
    for (size_t i = 0; i < t.size(); i += 2) {
        const int hi = hexval(t[i]), lo = hexval(t[i + 1]);
        if (hi < 0 || lo < 0) throw Usage{"bad hex bytes in '" + arg + "'"};
        b += static_cast<char>(hi * 16 + lo);
    }
    return b;
}

// Inserts one TYPE:VALUE argument as argument 1 of the list.
LsfArgList *insert(LsfContext *ctx, LsfArgList *list, const std::string &arg, Values &v) {
    // Only the first colon separates, so the value may contain more: "str:a:b" has the type str
    // and the value "a:b".
    const size_t colon = arg.find(':');
    if (colon == std::string::npos) throw Usage{"an argument is TYPE:VALUE, not '" + arg + "'"};
    const std::string type = arg.substr(0, colon), value = arg.substr(colon + 1);
    int code = 0;
    for (const TypeName &t : type_names)
        if (type == t.name) code = t.code;
    if (!code) throw Usage{"unknown argument type '" + type + "'"};
    switch (code) {
    case 1:
        // Codes 1 and 2 hand over the value itself. The other cases hand over a pointer, which is
        // why their values are first stored in v.
        return lsfdi(ctx, list, code,
                     static_cast<int32_t>(integer(value, INT32_MIN, INT32_MAX, arg)));
    case 2:
        return lsfdi(ctx, list, code, floating(value, arg));
    case 3:
    case 6:
    case 9:
        // The range spans both signed and unsigned bytes because the three codes share this case:
        // -1 and 255 store the same bits.
        v.bytes1.push_back(static_cast<uint8_t>(integer(value, INT8_MIN, UINT8_MAX, arg)));
        return lsfdi(ctx, list, code, &v.bytes1.back());
    case 4:
    case 7:
    case 10:
        // As for bytes, one range covers signed and unsigned: -1 is stored as 65535.
        v.halves.push_back(static_cast<uint16_t>(integer(value, INT16_MIN, UINT16_MAX, arg)));
        return lsfdi(ctx, list, code, &v.halves.back());
    case 16:
    case 17:
    case 18:
        v.floats.push_back(static_cast<float>(floating(value, arg)));
        return lsfdi(ctx, list, code, &v.floats.back());
    case 19:
    case 20:
    case 21:
        v.doubles.push_back(floating(value, arg));
        return lsfdi(ctx, list, code, &v.doubles.back());
    case 22:
        if (value.size() != 1) throw Usage{"a char argument is one byte, not '" + arg + "'"};
        v.texts.push_back(value);
        return lsfdi(ctx, list, code, v.texts.back().data());
    case 23: {
        const Num x = parse_number(value);
        // The number is passed as one length byte followed by its x.n bytes, in a single buffer.
        std::string prefixed(1, static_cast<char>(x.n));
        prefixed.append(reinterpret_cast<const char *>(x.b), x.n);
        v.texts.push_back(prefixed);
        return lsfdi(ctx, list, code, v.texts.back().data());
    }
    case 24:
    case 32:
        // The text after the colon is ignored, though the colon itself is still required. The cast
        // gives the argument a real pointer type instead of nullptr's own type.
        return lsfdi(ctx, list, code, static_cast<const void *>(nullptr));
    case 25:
    case 26:
        v.texts.push_back(value);
        return lsfdi(ctx, list, code, v.texts.back().c_str());
    case 27:
    case 28: {
        v.texts.push_back(hex_bytes(value, arg));
        // The length is stored as well as passed, since lsfdi gets a pointer to it besides the
        // plain count. It has to be taken after hex_bytes, as two digits make one byte.
        v.words.push_back(static_cast<uint32_t>(v.texts.back().size()));
        return lsfdi(ctx, list, code, v.texts.back().data(), &v.words.back(), 1,
                     static_cast<int32_t>(v.words.back()));
    }
    case 30:
    case 31: {
        // Splits value at its first colon, so TEXT may contain colons. "bstr:3:abcdef" stores 3
        // and "abcdef" and passes the length 3, the smaller of MAX and the text's 6 bytes;
        // "bstr:8:abc" also passes 3.
        const size_t second = value.find(':');
        if (second == std::string::npos)
            throw Usage{"a bstr argument is bstr:MAX:TEXT, not '" + arg + "'"};
        v.words.push_back(
            static_cast<uint32_t>(integer(value.substr(0, second), 0, UINT32_MAX, arg)));
        v.texts.push_back(value.substr(second + 1));
        const uint32_t max = v.words.back();
        const uint32_t n = static_cast<uint32_t>(v.texts.back().size());
        return lsfdi(ctx, list, code, v.texts.back().c_str(), &v.words.back(), 1,
                     static_cast<int32_t>(max < n ? max : n));
    }
    default: // pointers to 32-bit values
        // Reached by codes 5, 8 and 11 to 15. A name added to type_names without a case of its own
        // lands here too and is read as a 32-bit integer.
        v.words.push_back(static_cast<uint32_t>(integer(value, INT32_MIN, UINT32_MAX, arg)));
        return lsfdi(ctx, list, code, &v.words.back());
    }
}

int run_printf(const std::vector<std::string> &arguments) {
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h"))
        return print_help("printf");
    std::vector<std::string> args = arguments;
    LocaleChoice locale;
    // -1 means that --room was not given, which differs from --room 0.
    long room = -1;
    size_t i = 0;
    for (; i < args.size(); ++i) {
        if (args[i] == "--") {
            ++i;
            break;
        }
        if (args[i] == "--locale" || args[i] == "--room") {
            if (i + 1 >= args.size()) return usage_error("printf: " + args[i] + " needs a value");
            if (args[i] == "--locale") {
                locale.text = args[++i];
                locale.given = true;
            } else {
                char *end = nullptr;
                const std::string &r = args[++i];
                errno = 0;
                room = std::strtol(r.c_str(), &end, 10);
                // The upper bound of 16777216 bytes limits the buffer allocated below, and also
                // keeps room within the range of uint32_t.
                if (r.empty() || *end || errno || room < 0 || room > (1L << 24))
                    return usage_error("printf: bad room '" + r + "'");
            }
        } else if (args[i] == "--strict") {
            locale.strict = true;
        } else if (args[i].size() > 1 && args[i][0] == '-' && args[i][1] == '-') {
            return usage_error("printf: unknown option '" + args[i] + "'");
        } else {
            // FORMAT ends the options, so anything after it is an argument even if it starts with
            // dashes.
            break;
        }
    }
    args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(i));
    if (args.empty())
        return usage_error("usage: velnls printf [--locale L] [--strict] [--room N] FORMAT ARG...");
    LangId h;
    std::memset(&h, 0, sizeof h);
    if (const int rc = build_locale("printf", locale, h); rc != exit_ok) return rc;
    LsfContext *ctx = lsfini(&h);
    if (!ctx) return failure("printf: out of memory");
    LsfArgList *list = lsfdl(ctx, 0);
    // Declared outside the try block because the list points into it: the values must live until
    // lsfpd has run and the list has been released.
    Values values;
    int rc = exit_ok;
    try {
        // Inserted from the last to the first, each as argument 1.
        for (size_t k = args.size(); k-- > 1 && list;) {
            // k runs from the last argument down to 1 and never reaches 0, which is FORMAT. With
            // two arguments args.size() is 3 and k takes the values 2 and 1.
            LsfArgList *grown = insert(ctx, list, args[k], values);
            if (!grown) {
                rc = failure("printf: the arguments cannot be listed (at most 30)");
                break;
            }
        }
    } catch (const Usage &u) {
        // Caught here so that a bad argument still passes through the release of the list and the
        // context below.
        rc = usage_error("printf: " + u.message);
    }
    if (rc == exit_ok && list) {
        // Without --room the buffer has 65536 bytes. With --room 0 the printer gets a null pointer
        // and the size 0.
        const uint32_t size = room >= 0 ? static_cast<uint32_t>(room) : 1u << 16;
        std::string buffer(size, '\0');
        const int32_t n = lsfpd(ctx, size ? &buffer[0] : nullptr, size, args[0].c_str(), list);
        // fwrite rather than a string function, so zero bytes in the output are written too. A
        // result of zero or less writes nothing.
        if (n > 0) std::fwrite(buffer.data(), 1, static_cast<size_t>(n), stdout);
        // Goes to standard error so that standard output holds nothing but the formatted bytes.
        if (room >= 0) std::fprintf(stderr, "%" PRId32 "\n", n);
    } else if (!list) {
        rc = failure("printf: out of memory");
    }
    // The list is released through the context, so this must come before lsfcln.
    if (list) (void)lsfdrm(ctx, list);
    lsfcln(ctx);
    return rc;
}

const Command printf_command{
    "printf", "printf [--locale L] [--strict] [--room N] [--] FORMAT ARG...",
    "Prints FORMAT with the formatted printer, exactly as it writes it (no newline\n"
    "is added). Each ARG is TYPE:VALUE: int, uint, short, ushort, byte, sbyte,\n"
    "sint, sxbyte, sxshort, uint11, uint12, sint13, uint14, uint15 (integers),\n"
    "double, float, float17, float18, doubleptr, double20, double21, char (one\n"
    "byte), num (a literal or x and hex bytes), str, nstr (printed as nothing),\n"
    "bytes and nbytes (hex, a counted byte string), bstr and nbstr (MAX:TEXT, a\n"
    "string of at most MAX bytes), ptr and ptr32 (a null pointer). The handle\n"
    "comes from --locale L, or else from NLS_LANG. --room N prints into N bytes\n"
    "and reports the returned length on standard error. " VELNLS_LOCALE_HELP,
    run_printf};

void demo(std::FILE *out) {
    static const char *const locales[] = {"AMERICAN_AMERICA.US7ASCII", "GERMAN_GERMANY.US7ASCII"};
    static const char format[] = "[%-8s][%10.2f][%+e][%#x][%(1)S]";
    std::fprintf(out, "velnls printf '%s' str:total double:-1234.567 double:0.5 int:255\n", format);
    for (const char *l : locales) {
        LangId h;
        std::memset(&h, 0, sizeof h);
        lihlntoid(l, static_cast<uint32_t>(std::strlen(l)), &h);
        LsfContext *ctx = lsfini(&h);
        char buf[128];
        // The arguments after the format are pairs of a type code and a value, and the final 0 in
        // place of a code ends them.
        const int32_t n = lsfp(ctx, buf, sizeof buf, format, LSF_STRING, "total", LSF_DOUBLE,
                               -1234.567, LSF_DOUBLE, 0.5, LSF_INT, 255, 0);
        // A result that is not positive becomes the precision 0, so buf is not read in that case.
        std::fprintf(out, "%-26s %.*s\n", l, n > 0 ? static_cast<int>(n) : 0, buf);
        lsfcln(ctx);
    }
}

const DemoSection printf_section{34, "formatted output (velnls printf)", demo};

} // namespace
} // namespace velnls
