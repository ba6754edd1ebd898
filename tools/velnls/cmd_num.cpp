// velnls num: a calculator over the stored DecNum form.
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "command.hpp"
#include "num_text.hpp"
#include "velmnt23/number.h"

namespace velnls {
namespace {

// Converts a whole decimal argument and checks it against inclusive bounds. Failure is thrown as
// Usage, which run_num turns into a message that uses what as the value's name.
int64_t parse_integer(const std::string &arg, int64_t lo, int64_t hi, const char *what) {
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // make a good number fail.
    errno = 0;
    char *end = nullptr;
    long long v = std::strtoll(arg.c_str(), &end, 10);
    // *end catches trailing characters, as in 12x. The empty text needs its own test because
    // strtoll reads it as 0 and stops at its closing zero.
    if (arg.empty() || *end || errno || v < lo || v > hi)
        throw Usage{std::string("bad ") + what + " '" + arg + "'"};
    return v;
}
int32_t parse_int32(const std::string &arg, const char *what) {
    return static_cast<int32_t>(parse_integer(arg, INT32_MIN, INT32_MAX, what));
}

double parse_double(const std::string &arg) {
    char *end = nullptr;
    // Takes whatever strtod does, including inf and nan. errno is not looked at, so 1e999 goes on
    // as infinity.
    double v = std::strtod(arg.c_str(), &end);
    if (arg.empty() || *end) throw Usage{"bad floating-point value '" + arg + "'"};
    return v;
}

void print(const Num &x) { std::printf("%s\n", format(x).c_str()); }

// count leaves out the operation itself, which is args[0]; args must not be empty, or the
// subtraction would wrap.
void need(const std::vector<std::string> &args, size_t count, const char *synopsis) {
    if (args.size() - 1 != count) throw Usage{std::string("usage: velnls num ") + synopsis};
}

using Bin = void (*)(const uint8_t *, int32_t, const uint8_t *, int32_t, uint8_t *, uint32_t *);
using Un = void (*)(const uint8_t *, int32_t, uint8_t *, uint32_t *);
using WithInt = void (*)(const uint8_t *, int32_t, uint8_t *, uint32_t *, int32_t);

// Operations on two numbers; the operands are passed in the order they were typed.
struct BinOp {
    const char *name;
    Bin fn;
};
struct UnOp {
    const char *name;
    Un fn;
    // lnmqtra code when fn is null; with a function present, run does not read it.
    int code; // lnmqtra code when fn is null
};
struct IntOp {
    const char *name;
    WithInt fn;
    // Name of the integer argument in the message for a bad value.
    const char *what;
};

// The wrappers from here on give library calls with another parameter list the common signatures
// Bin, Un and WithInt, so that the tables can hold them. add_fn and sub_fn differ only in the last
// argument to lnmqaos.
void add_fn(const uint8_t *a, int32_t al, const uint8_t *b, int32_t bl, uint8_t *o, uint32_t *ol) {
    lnmqaos(a, al, b, bl, o, ol, 0);
}
void sub_fn(const uint8_t *a, int32_t al, const uint8_t *b, int32_t bl, uint8_t *o, uint32_t *ol) {
    lnmqaos(a, al, b, bl, o, ol, 4);
}
// lnminc changes a number in place, so the operand is copied to the output first and stays
// unchanged itself. The two buffers must not overlap.
void inc_fn(const uint8_t *a, int32_t al, uint8_t *o, uint32_t *ol) {
    std::memcpy(o, a, static_cast<size_t>(al));
    *ol = static_cast<uint32_t>(al);
    lnminc(o, ol);
}
void floor_fn(const uint8_t *a, int32_t al, uint8_t *o, uint32_t *ol) { lnmflo(a, al, o, ol, 0); }
void ceil_fn(const uint8_t *a, int32_t al, uint8_t *o, uint32_t *ol) { lnmflo(a, al, o, ol, 1); }
void ipow_fn(const uint8_t *a, int32_t al, uint8_t *o, uint32_t *ol, int32_t k) { lnmpow(a, al, o, ol, k); }

// To add an operation of one of these three shapes, a table row is enough for run; the help text
// is kept separately in num_help.
const BinOp binary_ops[] = {{"add", add_fn}, {"sub", sub_fn}, {"mul", lnmmul}, {"div", lnmdiv},
                            {"mod", lnmmod}, {"log", lnmlog}, {"power", lnmbex}};
const UnOp unary_ops[] = {{"neg", lnmneg, 0},       {"abs", lnmabs, 0},        {"inc", inc_fn, 0},
                          {"sqrt", lnmsqr, 0},      {"ln", lnmln, 0},          {"floor", floor_fn, 0},
                          {"ceil", ceil_fn, 0},     {"exp", nullptr, LNM_EXP}, {"sin", nullptr, LNM_SIN},
                          {"cos", nullptr, LNM_COS}, {"tan", nullptr, LNM_TAN}, {"sinh", nullptr, LNM_SINH},
                          {"cosh", nullptr, LNM_COSH}, {"tanh", nullptr, LNM_TANH}};
const IntOp int_ops[] = {{"ipow", ipow_fn, "exponent"}, {"round", lnmrou, "places"},
                         {"trunc", lnmtru, "places"},   {"digits", lnmfpr, "digit count"}};

// Widens the integer that lnmsni stored. Any nonzero kind means signed: the byte FF gives 255 for
// kind 0 and -1 otherwise. A size other than 1 or 2 is read as 4 bytes, so the caller has to
// filter sizes first.
int64_t read_machine(const uint8_t *buf, uint32_t size, uint32_t kind) {
    if (size == 1) return kind ? static_cast<int64_t>(static_cast<int8_t>(buf[0])) : buf[0];
    if (size == 2) {
        uint16_t v;
        // memcpy avoids an unaligned or wrongly typed read from the byte buffer.
        std::memcpy(&v, buf, 2);
        return kind ? static_cast<int64_t>(static_cast<int16_t>(v)) : v;
    }
    uint32_t v;
    std::memcpy(&v, buf, 4);
    return kind ? static_cast<int64_t>(static_cast<int32_t>(v)) : v;
}

int run(const std::vector<std::string> &args) {
    // args[0] must exist, which run_num checks. Each branch converts its arguments before
    // printing, so a Usage thrown for a bad one leaves no partial output.
    const std::string &op = args[0];
    for (const BinOp &o : binary_ops) {
        if (op != o.name) continue;
        // The temporary string behind c_str() lives until the call to need returns, which is long
        // enough because need copies the text into its message.
        need(args, 2, (op == "log" ? "log BASE A" : op == "power" ? "power BASE EXP" : (op + " A B").c_str()));
        Num a = parse_number(args[1]), b = parse_number(args[2]), r;
        o.fn(a.p(), a.len(), b.p(), b.len(), r.b, &r.n);
        print(r);
        return exit_ok;
    }
    for (const UnOp &o : unary_ops) {
        if (op != o.name) continue;
        need(args, 1, (op + " A").c_str());
        Num a = parse_number(args[1]), r;
        if (o.fn) o.fn(a.p(), a.len(), r.b, &r.n);
        else lnmqtra(a.p(), a.len(), r.b, &r.n, o.code);
        print(r);
        return exit_ok;
    }
    for (const IntOp &o : int_ops) {
        if (op != o.name) continue;
        need(args, 2, (op + (op == "ipow" ? " A N" : op == "digits" ? " A N" : " A PLACES")).c_str());
        Num a = parse_number(args[1]), r;
        int32_t k = parse_int32(args[2], o.what);
        o.fn(a.p(), a.len(), r.b, &r.n, k);
        print(r);
        return exit_ok;
    }
    if (op == "scale") {
        need(args, 3, "scale A INTDIGITS PLACES");
        Num a = parse_number(args[1]), r;
        int32_t intd = parse_int32(args[2], "integer digit count"), places = parse_int32(args[3], "places");
        // Filled in by lnmsca and printed after the number, so an overflow is shown as a flag and
        // the exit code stays exit_ok.
        int32_t overflow = 0;
        lnmsca(a.p(), a.len(), r.b, &r.n, intd, places, &overflow);
        std::printf("%s\t%" PRId32 "\n", format(r).c_str(), overflow);
        return exit_ok;
    }
    if (op == "sign" || op == "int") {
        need(args, 1, (op + " A").c_str());
        Num a = parse_number(args[1]);
        std::printf("%" PRId32 "\n", op == "sign" ? lnmsgn(a.p(), a.len()) : lnmint(a.p(), a.len()));
        return exit_ok;
    }
    if (op == "fromint") {
        need(args, 3, "fromint SIZE KIND VALUE");
        uint32_t size = static_cast<uint32_t>(parse_integer(args[1], 0, UINT32_MAX, "size"));
        uint32_t kind = static_cast<uint32_t>(parse_integer(args[2], 0, UINT32_MAX, "kind"));
        // The bounds cover signed and unsigned values alike, because kind is not considered here.
        // For size 1 they run from -128 to 255.
        int64_t lo = INT32_MIN, hi = UINT32_MAX;
        if (size == 1) lo = INT8_MIN, hi = UINT8_MAX;
        if (size == 2) lo = INT16_MIN, hi = UINT16_MAX;
        int64_t v = parse_integer(args[3], lo, hi, "integer");
        uint8_t value[8] = {};
        // Conversion to unsigned keeps the low bits, so -1 becomes FFFFFFFF and is then cut to FF
        // for size 1. The value 255 gives the same byte, and kind decides how it is read.
        uint32_t u = static_cast<uint32_t>(v);
        if (size == 1) value[0] = static_cast<uint8_t>(u);
        else if (size == 2) { uint16_t h = static_cast<uint16_t>(u); std::memcpy(value, &h, 2); }
        else std::memcpy(value, &u, 4);
        Num r;
        // Sizes other than 1, 2 and 4 are passed on as well, with four bytes filled in, so that
        // the status lnmmin gives for them can be seen.
        int32_t status = lnmmin(value, size, kind, r.b, &r.n);
        if (status != 0) {
            std::printf("status %" PRId32 "\n", status);
            return exit_failed;
        }
        print(r);
        return exit_ok;
    }
    if (op == "toint") {
        if (args.size() == 5 && args[4] != "wrap") throw Usage{"usage: velnls num toint SIZE KIND A [wrap]"};
        if (args.size() != 4 && args.size() != 5) throw Usage{"usage: velnls num toint SIZE KIND A [wrap]"};
        uint32_t size = static_cast<uint32_t>(parse_integer(args[1], 0, UINT32_MAX, "size"));
        // kind shares its argument with LNM_WRAP, which is added below only when the word wrap is
        // given.
        uint32_t kind = static_cast<uint32_t>(parse_integer(args[2], 0, 0x7F, "kind"));
        Num a = parse_number(args[3]);
        uint8_t value[8] = {};
        int32_t status = lnmsni(a.p(), a.len(), value, size, kind | (args.size() == 5 ? LNM_WRAP : 0u));
        // With status 3 or a size that read_machine cannot handle, 0 is printed in place of a
        // value. Under the other statuses the stored integer is shown next to the status.
        int64_t v = (status != 3 && (size == 1 || size == 2 || size == 4)) ? read_machine(value, size, kind) : 0;
        std::printf("%" PRId64 "\t%" PRId32 "\n", v, status);
        return exit_ok;
    }
    if (op == "fromdouble" || op == "fromfloat") {
        need(args, 1, (op + " TEXT").c_str());
        double d = parse_double(args[1]);
        Num r;
        if (op == "fromdouble") {
            lnmren(&d, 8, r.b, &r.n);
        } else {
            // The text is rounded to double first and then to float, so lnmren receives the 4-byte
            // value.
            float f = static_cast<float>(d);
            lnmren(&f, 4, r.b, &r.n);
        }
        print(r);
        return exit_ok;
    }
    if (op == "todouble" || op == "tofloat") {
        need(args, 1, (op + " A").c_str());
        Num a = parse_number(args[1]);
        if (op == "todouble") {
            double d = 0;
            lnmnur(a.p(), a.len(), &d, 8);
            // 17 significant digits are enough to tell any two doubles apart; for a float, 9 are.
            std::printf("%.17g\n", d);
        } else {
            float f = 0;
            lnmnur(a.p(), a.len(), &f, 4);
            std::printf("%.9g\n", static_cast<double>(f));
        }
        return exit_ok;
    }
    if (op == "show") {
        need(args, 2, "show WIDTH A");
        int32_t width = parse_int32(args[1], "width");
        // The limit keeps the field small and also makes -width below valid, since INT32_MIN has
        // no positive counterpart.
        if (width < -4096 || width > 4096) throw Usage{"bad width '" + args[1] + "' (at most 4096)"};
        Num a = parse_number(args[2]);
        // The field has as many positions as the width without its sign, so -10 gives 10; lnmnuc
        // gets the signed width.
        std::string field(static_cast<size_t>(width < 0 ? -width : width), ' ');
        // Width 0 leaves no buffer to write to, so the call is skipped and || is printed.
        if (!field.empty()) lnmnuc(a.p(), a.len(), &field[0], width, nullptr);
        std::printf("|%s|\n", field.c_str());
        return exit_ok;
    }
    if (op == "read") {
        need(args, 1, "read TEXT");
        const std::string &t = args[1];
        Num r;
        uint32_t consumed = 0;
        if (t.empty()) {
            lnmcpn("", 0, r.b, nullptr, 0, 0, 0, 0, &consumed, nullptr); // an empty prefixed text
            // This call passes no length pointer, so the length is taken from the first result
            // byte and the digits are moved down over it. The ranges overlap, hence memmove.
            r.n = r.b[0];
            std::memmove(r.b, r.b + 1, r.n);
        } else {
            lnmcpn(t.data(), static_cast<uint32_t>(t.size()), r.b, &r.n, 0, 0, 0, 0, &consumed, nullptr);
        }
        std::printf("%s\t%" PRIu32 "\n", format(r).c_str(), consumed);
        return exit_ok;
    }
    throw Usage{"unknown num operation '" + op + "' (try velnls num --help)"};
}

int run_num(const std::vector<std::string> &arguments) {
    // Only the operation's position may ask for help: every later word is an argument.
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h"))
        return print_help("num");
    std::vector<std::string> args = arguments;
    // Only a leading -- is removed; a later one would be an argument of the operation.
    if (!args.empty() && args[0] == "--")
        args.erase(args.begin());
    else if (!args.empty() && args[0].size() > 1 && args[0][0] == '-')
        return usage_error("unknown option '" + args[0] + "'");
    if (args.empty()) return usage_error("num needs an operation (try velnls num --help)");
    try {
        // Bad arguments inside run are reported by throwing Usage, which is caught here and
        // becomes the exit code of usage_error.
        return run(args);
    } catch (const Usage &u) {
        return usage_error(u.message);
    }
}

const char num_help[] =
    "A calculator over the stored DecNum form. An ARG is a number literal (period as\n"
    "decimal character, optional exponent, e.g. -12.5E2) or the number's bytes as x and\n"
    "hex pairs (xC102). Every word after OP is an argument, even one beginning with -.\n"
    "A number prints as its bytes in hex, a tab, and its value.\n"
    "\n"
    "operations:\n"
    "  add A B, sub A B, mul A B, div A B, mod A B\n"
    "  neg A, abs A, inc A, sqrt A, ln A, exp A\n"
    "  sin A, cos A, tan A, sinh A, cosh A, tanh A\n"
    "  log BASE A          logarithm of A in BASE\n"
    "  power BASE EXP      BASE raised to a real power\n"
    "  ipow A N            A raised to the 32-bit integer N\n"
    "  round A PLACES, trunc A PLACES, digits A N (significant digits)\n"
    "  floor A, ceil A\n"
    "  scale A INTDIGITS PLACES   the number, a tab, the overflow flag\n"
    "  sign A, int A       -1/0/1; 1 integer, 2 fraction, 3 +infinity, 4 -infinity\n"
    "  fromint SIZE KIND VALUE    SIZE 1, 2 or 4 bytes; KIND 0 unsigned, 1 or 2 signed\n"
    "  toint SIZE KIND A [wrap]   the integer, a tab, the status (0, 1 overflow,\n"
    "                             2 a fraction gave 0, 3 unsupported)\n"
    "  fromdouble TEXT, fromfloat TEXT\n"
    "  todouble A, tofloat A\n"
    "  show WIDTH A        the display in WIDTH positions (negative: scientific)\n"
    "  read TEXT           the number read from TEXT, a tab, the bytes consumed";

const Command num_command{"num", "num [--] OP ARG...", num_help, run_num};

void demo(std::FILE *out) {
    // Pads the label to 16 columns so that the numbers line up.
    auto line = [out](const char *label, const Num &x) { std::fprintf(out, "%-16s %s\n", label, format(x).c_str()); };
    // r serves as the result of each calculation in turn, so every line is printed before the next
    // call overwrites it.
    Num a = parse_number("1"), b = parse_number("3"), r;
    lnmdiv(a.p(), a.len(), b.p(), b.len(), r.b, &r.n);
    line("1 / 3", r);
    Num c = parse_number("-123.45");
    line("-123.45", c);
    Num two = parse_number("2");
    lnmsqr(two.p(), two.len(), r.b, &r.n);
    line("sqrt 2", r);
    // A sum with a carry: 99 + 1 gives 100, one digit longer than either operand.
    Num x = parse_number("99"), one = parse_number("1");
    lnmqaos(x.p(), x.len(), one.p(), one.len(), r.b, &r.n, 0);
    line("99 + 1", r);
}

const DemoSection num_section{30, "decimal numbers (velnls num)", demo};

} // namespace
} // namespace velnls
