// velnls num format, num model, num parse: number format models.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "command.hpp"
#include "locale_arg.hpp"
#include "num_text.hpp"
#include "velmnt23/locale.h"
#include "velmnt23/number.h"

namespace velnls {
namespace {

// The options before the operands: --locale L [--strict] or --null-handle; "--" ends them.
struct HandleChoice {
    // Holds no meaningful bytes until take_handle_options has run, which clears it first and then
    // fills it from the locale options.
    LangId handle;
    bool null_handle = false;
    // Points into this object, so the HandleChoice must stay alive and in place while the library
    // uses the result. With --null-handle the caller passes a real null pointer instead of a
    // cleared handle.
    const LangId *get() const { return null_handle ? nullptr : &handle; }
};

// Strips the leading options from args, so that on exit_ok only the operands are left. Any other
// result has already been reported and is returned as it is. For example {"--locale",
// "GERMAN_GERMANY.US7ASCII", "999D00", "3.5"} stops with i at 2 and leaves {"999D00", "3.5"}.
int take_handle_options(const char *name, std::vector<std::string> &args, HandleChoice &h) {
    LocaleChoice locale;
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--") {
            // Steps past the "--" so that the erase below removes it along with the options.
            ++i;
            break;
        }
        if (a == "--locale") {
            if (i + 1 >= args.size())
                return usage_error(std::string(name) + ": --locale needs a value");
            // The increment consumes the value, so a value that itself starts with dashes is not
            // read as an option. When --locale is repeated the last one wins.
            locale.text = args[++i];
            locale.given = true;
        } else if (a == "--strict") {
            locale.strict = true;
        } else if (a == "--null-handle") {
            h.null_handle = true;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return usage_error(std::string(name) + ": unknown option '" + a + "'");
        } else {
            // The first operand ends the scan. Only a double dash makes an option here, so "-12.5"
            // also stops the loop and stays an operand.
            break;
        }
    }
    // Tested after the loop, so the two options are refused together in either order.
    if (locale.given && h.null_handle)
        return usage_error(std::string(name) + ": --locale and --null-handle exclude each other");
    // i is the number of arguments consumed. The loop holds references into args, so nothing may
    // be erased before it ends.
    args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(i));
    // Clears the handle before either return, so its bytes are defined even when --null-handle
    // skips build_locale.
    std::memset(&h.handle, 0, sizeof h.handle);
    if (h.null_handle) return exit_ok;
    return build_locale(name, locale, h.handle);
}

// Reduces the status of lnmpfl to a bool, 0 being success. run_model calls lnmpfl itself because
// it prints the status number.
bool compile(const std::string &model, NumFormat &f) {
    return lnmpfl(model.data(), static_cast<uint32_t>(model.size()), &f, nullptr) == 0;
}

int run_format(const std::vector<std::string> &arguments) {
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h"))
        return print_help("num format");
    // A copy, because take_handle_options erases the options from the vector it is given.
    std::vector<std::string> args = arguments;
    HandleChoice h;
    if (const int rc = take_handle_options("num format", args, h); rc != exit_ok) return rc;
    if (args.size() != 2)
        return usage_error(
            "usage: velnls num format [--locale L [--strict] | --null-handle] MODEL ARG");
    try {
        const Num x = parse_number(args[1]);
        NumFormat f;
        (void)compile(args[0], f);
        char out[256];
        const uint32_t n = lnmnft(x.p(), x.len(), &f, out, h.get());
        // The bars make padding blanks visible. The precision n limits what is read from out, so
        // the text needs no terminating zero.
        std::printf("|%.*s|\t%" PRIu32 "\n", static_cast<int>(n), out, n);
    } catch (const Usage &u) {
        return usage_error(u.message);
    }
    return exit_ok;
}

int run_model(const std::vector<std::string> &args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return print_help("num model");
    // Index of MODEL: 1 after a leading "--", otherwise 0. This command takes no handle options,
    // so it does not go through take_handle_options.
    size_t first = !args.empty() && args[0] == "--" ? 1 : 0;
    // Stricter than the other two commands: even a single dash followed by more text is refused,
    // so a model that starts with "-" has to come after "--". A lone "-" still passes as a model.
    if (first == 0 && !args.empty() && args[0].size() > 1 && args[0][0] == '-')
        return usage_error("unknown option '" + args[0] + "'");
    if (args.size() != first + 1) return usage_error("usage: velnls num model MODEL");
    const std::string &model = args[first];
    NumFormat f;
    const int32_t status = lnmpfl(model.data(), static_cast<uint32_t>(model.size()), &f, nullptr);
    // The compiled fields are printed whatever the status is, and the command still returns
    // exit_ok; a script has to read the status line.
    std::printf("status\t%" PRId32 "\nwidth\t%u\nflags\t0x%08" PRIX32 "\n", status, f.width,
                f.flags);
    std::printf("int_digits\t%u\nfrac_digits\t%u\nmin_int_digits\t%u\nmin_frac_digits\t%u\n",
                f.int_digits, f.frac_digits, f.min_int_digits, f.min_frac_digits);
    std::string groups;
    // The list ends at the first zero byte, or after 40 entries when there is none. Bytes 3, 3, 0
    // give "3,3".
    for (int k = 0; k < 40 && f.groups[k]; ++k)
        groups += (k ? "," : "") + std::to_string(f.groups[k]);
    std::printf("groups\t%s\n", groups.empty() ? "none" : groups.c_str());
    return exit_ok;
}

int run_parse(const std::vector<std::string> &arguments) {
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h"))
        return print_help("num parse");
    std::vector<std::string> args = arguments;
    HandleChoice h;
    if (const int rc = take_handle_options("num parse", args, h); rc != exit_ok) return rc;
    if (args.size() != 2)
        return usage_error(
            "usage: velnls num parse [--locale L [--strict] | --null-handle] MODEL TEXT");
    NumFormat f;
    (void)compile(args[0], f);
    Num r;
    const std::string &text = args[1];
    // The number comes back through r.b and r.n, while the return value counts the bytes of TEXT
    // that were used.
    const uint32_t consumed =
        lnmfcn(text.data(), static_cast<uint32_t>(text.size()), &f, r.b, &r.n, h.get());
    // A length of zero marks that no number was read. FAIL goes to standard output and the exit
    // code stays exit_ok.
    if (r.n == 0)
        std::printf("FAIL\n");
    else
        std::printf("%s\t%" PRIu32 "\n", format(r).c_str(), consumed);
    return exit_ok;
}

const Command format_command{
    "num format", "num format [--locale L [--strict] | --null-handle] [--] MODEL ARG",
    "Prints the number ARG (a literal or x and hex bytes, as for velnls num) with\n"
    "the number format MODEL: the bytes written between two |, a tab and the\n"
    "returned length. The handle comes from --locale L, or else from NLS_LANG;\n"
    "--null-handle prints with the default handle. \"--\" ends the options.\n" VELNLS_LOCALE_HELP,
    run_format};

const Command model_command{
    "num model", "num model [--] MODEL",
    "Compiles MODEL and prints the compiled form as NAME<TAB>VALUE lines: status,\n"
    "width, flags, int_digits, frac_digits, min_int_digits, min_frac_digits and\n"
    "groups (decimal byte values separated by commas, or none).",
    run_model};

const Command parse_command{
    "num parse", "num parse [--locale L [--strict] | --null-handle] [--] MODEL TEXT",
    "Reads TEXT with MODEL: the number as velnls num prints it, a tab and the\n"
    "bytes consumed, or FAIL when nothing was read. Options as for num format;\n"
    "reading needs a handle, so --null-handle always fails. \"--\" ends the\n"
    "options, so TEXT may begin with -.",
    run_parse};

// A price list under three locales' currencies with one model.
void demo(std::FILE *out) {
    static const char model[] = "L9G999D00";
    static const char *const locales[] = {"AMERICAN_AMERICA.US7ASCII", "GERMAN_GERMANY.US7ASCII",
                                          "FRENCH_FRANCE.US7ASCII"};
    static const struct {
        const char *item, *price;
    } prices[] = {
        {"coffee", "3.5"}, {"book", "24.95"}, {"bicycle", "1234.5"}, {"refund", "-12.005"}};
    // Compiled once and used for each locale: the handle is given only to lnmnft, so the model
    // itself does not depend on it.
    NumFormat f;
    (void)lnmpfl(model, sizeof model - 1, &f, nullptr);
    std::fprintf(out, "velnls num format --locale L %s PRICE\n%-10s", model, "");
    // Each heading is the locale up to its dot, 14 characters for GERMAN_GERMANY, right-aligned in
    // f.width + 1 columns. The extra column matches the blank printed before each price.
    for (const char *l : locales)
        std::fprintf(out, "%*.*s", f.width + 1, static_cast<int>(std::strcspn(l, ".")), l);
    std::fprintf(out, "\n");
    for (const auto &p : prices) {
        const Num x = parse_number(p.price);
        std::fprintf(out, "%-10s", p.item);
        for (const char *l : locales) {
            LangId h;
            std::memset(&h, 0, sizeof h);
            lihlntoid(l, static_cast<uint32_t>(std::strlen(l)), &h);
            char text[LNM_FORMAT_MAX_WIDTH];
            const uint32_t n = lnmnft(x.p(), x.len(), &f, text, &h);
            std::fprintf(out, " %.*s", static_cast<int>(n), text);
        }
        std::fprintf(out, "\n");
    }
}

const DemoSection numfmt_section{32, "number format models (velnls num format)", demo};

} // namespace
} // namespace velnls
