// velnls date print, compile, model, unit and maxsize: date format models
// compiled, turned back into text and measured, and dates printed with them;
// and the dates section of the demo tour.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command.hpp"
#include "velmnt23/date.h"

namespace velnls {
namespace {

constexpr size_t max_model = 255;

// What a date routine's handler throws: the error code.
struct DateFailure {
    int32_t code;
};

extern "C" void throw_date_error(DateCtx *, int32_t code) {
    throw DateFailure{code};
}

// Fills a context for lang with the throwing handler.
void date_context(DateCtx &ctx, const LangId *lang) {
    ldtini(&ctx, lang, throw_date_error, nullptr);
}

// Runs body; a date error it raises prints "velnls: date error NNNN" (exit 1).
template <typename F> int with_date_errors(F &&body) {
    try {
        body();
    } catch (const DateFailure &f) {
        std::fflush(stdout);
        return failure("date error " + std::to_string(f.code));
    }
    return exit_ok;
}

// The handle of --locale L, or of NLS_LANG.
int locale_handle(const std::string *locale, LangId &lang) {
    if (locale)
        lihlntoid(locale->data(), static_cast<uint32_t>(locale->size()), &lang);
    else
        lihcurrlangid(&lang);
    return exit_ok;
}

bool read_number(const std::string &s, size_t &i, size_t digits_min, size_t digits_max, long &v) {
    size_t n = 0;
    v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < digits_max) {
        v = v * 10 + (s[i++] - '0');
        ++n;
    }
    return n >= digits_min;
}

// DATE operands from first on: "[-]YYYY-MM-DD[ HH:MI:SS]", the time possibly
// as a separate operand.
bool parse_date_operands(const std::vector<std::string> &ops, size_t first, DateRec &d,
                         std::string &bad) {
    std::string s = ops[first];
    if (ops.size() > first + 1) s += " " + ops[first + 1];
    bad = "bad date '" + s + "' ([-]YYYY-MM-DD [HH:MI:SS])";
    size_t i = 0;
    const bool bc = !s.empty() && s[0] == '-';
    if (bc) ++i;
    long y, m, dd, hh = 0, mi = 0, ss = 0;
    if (!read_number(s, i, 1, 4, y) || i >= s.size() || s[i++] != '-') return false;
    if (!read_number(s, i, 1, 2, m) || i >= s.size() || s[i++] != '-') return false;
    if (!read_number(s, i, 1, 2, dd)) return false;
    if (i < s.size()) {
        if (s[i++] != ' ') return false;
        if (!read_number(s, i, 1, 2, hh) || i >= s.size() || s[i++] != ':') return false;
        if (!read_number(s, i, 1, 2, mi) || i >= s.size() || s[i++] != ':') return false;
        if (!read_number(s, i, 1, 2, ss) || i != s.size()) return false;
    }
    d = DateRec{};
    d.year = static_cast<int16_t>(bc ? -y : y);
    d.month = static_cast<int8_t>(m);
    d.day = static_cast<int8_t>(dd);
    d.hour = static_cast<int8_t>(hh);
    d.minute = static_cast<int8_t>(mi);
    d.second = static_cast<int8_t>(ss);
    return true;
}

struct Options {
    std::string locale;
    bool have_locale = false;
    bool input = false;
    bool have_room = false;
    uint32_t room = 0;
    std::vector<std::string> operands;
};

// Parses the options a command allows (before the operands; -- ends them).
// Returns exit_ok or the usage error's status.
int parse(const char *name, const std::vector<std::string> &args, bool allow_input,
          uint32_t max_room, Options &o) {
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--locale") {
            if (i + 1 >= args.size())
                return usage_error(std::string(name) + ": --locale needs a locale");
            o.locale = args[++i];
            o.have_locale = true;
        } else if (a == "--room" && max_room) {
            if (i + 1 >= args.size())
                return usage_error(std::string(name) + ": --room needs a number");
            const std::string &v = args[++i];
            errno = 0;
            char *end = nullptr;
            const unsigned long n = std::strtoul(v.c_str(), &end, 10);
            if (v.empty() || *end || errno || v[0] == '-' || n > max_room)
                return usage_error(std::string(name) + ": bad room '" + v + "' (0 to " +
                                   std::to_string(max_room) + ")");
            o.room = static_cast<uint32_t>(n);
            o.have_room = true;
        } else if (a == "--input" && allow_input) {
            o.input = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error(std::string(name) + ": unknown option '" + a + "'");
        } else {
            break;
        }
    }
    o.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return exit_ok;
}

int check_model(const char *name, const std::string &model) {
    if (model.size() > max_model)
        return usage_error(std::string(name) + ": the model is longer than 255 bytes");
    return exit_ok;
}

// Compiles a model; the compiled form's length (the handler leaves on errors).
uint32_t compile(DateCtx &ctx, const std::string &model, bool input, uint8_t *out, uint8_t room) {
    const auto n = static_cast<uint8_t>(model.size());
    return input ? ldtsti(&ctx, model.data(), n, out, room)
                 : ldtsto(&ctx, model.data(), n, out, room);
}

int run_print(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date print");
    Options o;
    if (int rc = parse("date print", args, false, 65535, o)) return rc;
    if (o.operands.size() < 2 || o.operands.size() > 3)
        return usage_error("date print takes a MODEL and a DATE");
    if (int rc = check_model("date print", o.operands[0])) return rc;
    DateRec date{};
    std::string bad;
    if (!parse_date_operands(o.operands, 1, date, bad)) return usage_error("date print: " + bad);
    LangId lang;
    if (int rc = locale_handle(o.have_locale ? &o.locale : nullptr, lang)) return rc;
    const uint32_t room = o.have_room ? o.room : 512;
    std::vector<char> out(room + 1, '\x7F');
    return with_date_errors([&] {
        DateCtx ctx;
        date_context(ctx, &lang);
        uint8_t compiled[255];
        (void)compile(ctx, o.operands[0], false, compiled, 255);
        const uint32_t n = ldtdts(&ctx, out.data(), static_cast<uint16_t>(room), &date, compiled);
        if (o.have_room) {
            const int terminated = n < room && out[n] == 0;
            std::printf("%u\t%d\t", static_cast<unsigned>(n), terminated);
        }
        std::fwrite(out.data(), 1, n, stdout);
        std::printf("\n");
    });
}

int run_compile(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date compile");
    Options o;
    if (int rc = parse("date compile", args, true, 255, o)) return rc;
    if (o.operands.size() != 1) return usage_error("date compile takes one MODEL");
    if (int rc = check_model("date compile", o.operands[0])) return rc;
    LangId lang;
    if (int rc = locale_handle(o.have_locale ? &o.locale : nullptr, lang)) return rc;
    return with_date_errors([&] {
        DateCtx ctx;
        date_context(ctx, &lang);
        uint8_t compiled[255];
        const uint32_t n = compile(ctx, o.operands[0], o.input, compiled,
                                   static_cast<uint8_t>(o.have_room ? o.room : 255));
        static const char hex[] = "0123456789ABCDEF";
        for (uint32_t i = 0; i < n; ++i)
            std::printf("%c%c", hex[compiled[i] >> 4], hex[compiled[i] & 15]);
        std::printf("\n");
    });
}

int run_model(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date model");
    Options o;
    if (int rc = parse("date model", args, false, 0, o)) return rc;
    if (o.operands.size() != 1) return usage_error("date model takes one MODEL");
    if (int rc = check_model("date model", o.operands[0])) return rc;
    LangId lang;
    if (int rc = locale_handle(o.have_locale ? &o.locale : nullptr, lang)) return rc;
    return with_date_errors([&] {
        DateCtx ctx;
        date_context(ctx, &lang);
        uint8_t compiled[255];
        (void)compile(ctx, o.operands[0], false, compiled, 255);
        char text[2048];
        const uint32_t n = ldtifs(&ctx, compiled, text, sizeof text);
        std::fwrite(text, 1, n, stdout);
        std::printf("\n");
    });
}

int run_unit(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date unit");
    Options o;
    if (int rc = parse("date unit", args, false, 0, o)) return rc;
    if (o.operands.size() != 1) return usage_error("date unit takes one TEXT");
    LangId lang;
    if (int rc = locale_handle(o.have_locale ? &o.locale : nullptr, lang)) return rc;
    return with_date_errors([&] {
        DateCtx ctx;
        date_context(ctx, &lang);
        const std::string &t = o.operands[0];
        std::printf("%d\n",
                    static_cast<int>(ldtgpc(&ctx, t.data(), static_cast<uint32_t>(t.size()))));
    });
}

int run_maxsize(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date maxsize");
    Options o;
    if (int rc = parse("date maxsize", args, false, 0, o)) return rc;
    if (o.operands.size() != 1) return usage_error("date maxsize takes one MODEL");
    if (int rc = check_model("date maxsize", o.operands[0])) return rc;
    LangId lang;
    if (int rc = locale_handle(o.have_locale ? &o.locale : nullptr, lang)) return rc;
    return with_date_errors([&] {
        DateCtx ctx;
        date_context(ctx, &lang);
        uint8_t compiled[255];
        (void)compile(ctx, o.operands[0], false, compiled, 255);
        std::printf("%u\n", static_cast<unsigned>(ldtmxsz(&ctx, compiled)));
    });
}

const Command print_command{
    "date print", "date print [--locale L] [--room N] [--] MODEL DATE",
    "Compiles MODEL for output and prints DATE ([-]YYYY-MM-DD [HH:MI:SS]) with it, in the\n"
    "charset of the locale (default NLS_LANG). With --room N the buffer holds N bytes and the\n"
    "line is RESULT<TAB>T<TAB>TEXT: the length returned, 1 when a zero byte followed the text.\n"
    "A date error prints 'velnls: date error NNNN' (exit 1).",
    run_print};
const Command compile_command{
    "date compile", "date compile [--input] [--room N] [--locale L] [--] MODEL",
    "Prints the compiled form of MODEL in upper-case hex, compiled for output (for input with\n"
    "--input) into N bytes (255 unless --room).",
    run_compile};
const Command model_command{
    "date model", "date model [--locale L] [--] MODEL",
    "Prints the model text that the output-compiled form of MODEL gives back.", run_model};
const Command unit_command{"date unit", "date unit [--locale L] [--] TEXT",
                           "Prints the element code of TEXT as a rounding or truncation unit.",
                           run_unit};
const Command maxsize_command{
    "date maxsize", "date maxsize [--locale L] [--] MODEL",
    "Prints the largest number of bytes a date printed with MODEL can take.", run_maxsize};

void demo(std::FILE *out) {
    static const char *const locales[] = {"AMERICAN_AMERICA.US7ASCII", "GERMAN_GERMANY.US7ASCII",
                                          "FRENCH_FRANCE.US7ASCII"};
    static const char *const models[] = {"DD-MON-YYYY HH24:MI:SS", "FMDay, DD Month YYYY",
                                         "FMDdspth \"of\" Month, Year"};
    std::fprintf(out, "Today in three locales and three models (velnls date print):\n");
    for (const char *name : locales) {
        LangId lang{};
        lihlntoid(name, static_cast<uint32_t>(std::strlen(name)), &lang);
        const int rc = with_date_errors([&] {
            DateCtx ctx;
            date_context(ctx, &lang);
            DateRec today{};
            uint32_t ms = 0;
            sldtgd(&ctx, &today, &ms);
            std::fprintf(out, "  %s\n", name);
            for (const char *model : models) {
                uint8_t compiled[255];
                (void)ldtsto(&ctx, model, static_cast<uint8_t>(std::strlen(model)), compiled, 255);
                char text[512];
                const uint32_t n = ldtdts(&ctx, text, sizeof text, &today, compiled);
                std::fprintf(out, "    %-32s %.*s\n", model, static_cast<int>(n), text);
            }
        });
        (void)rc;
    }
}

const DemoSection dates_section{60, "dates (velnls date print)", demo};

} // namespace
} // namespace velnls
