// velnls date read, date depends and date dayname: text to date, whether a
// format depends on the default date, and weekday numbers from names or
// numbers.
#include <cstdio>

#include "command.hpp"
#include "date_args.hpp"
#include "locale_arg.hpp"
#include "velmnt23/date.h"

namespace velnls {
namespace {

using namespace dates;

// The compiled model that --model (for input) or --output-model (for output)
// names; false when none was given or the model is empty.
bool compile_model(DateCtx &ctx, const Parsed &p, uint8_t (&out)[255]) {
    // Both options feed the same output buffer and the same later call, so only one can win.
    // Checking first means neither model is compiled when both are given.
    if (p.has("--model") && p.has("--output-model"))
        throw Usage{"--model and --output-model exclude each other"};
    // This one flag picks both the option whose text is read and the compiler applied to it:
    // ldtsto for --output-model, ldtsti for --model.
    const bool output = p.has("--output-model");
    if (!output && !p.has("--model")) return false;
    const std::string &model = p.value(output ? "--output-model" : "--model");
    // An empty model counts as no model. The callers then pass a null pointer instead of the
    // buffer, which selects the handle's default date format.
    if (model.empty()) return false;
    // The length travels as a uint8_t below, so 255 is the largest that survives the cast. A model
    // of 256 bytes would arrive as length 0.
    if (model.size() > 255) throw Usage{"a model has at most 255 bytes"};
    const auto length = static_cast<uint8_t>(model.size());
    (void)(output ? ldtsto : ldtsti)(&ctx, model.data(), length, out, sizeof out);
    return true;
}

// A context over the handle with its default format compiled.
DateCtx reading_context(const LangId &handle) {
    // The context is built from the handle's address, not a copy. Callers therefore keep the
    // LangId in a local declared before the context, so that it outlives it; don't pass a
    // temporary here.
    DateCtx ctx = context(&handle);
    // Passing the context's own on_error and user_data back in keeps the error handling that
    // context() set up while the default format is being compiled.
    ldtini(&ctx, &handle, ctx.on_error, ctx.user_data);
    return ctx;
}

// Resolves the handle, then the default date, then the model, and reads the text last because that
// call needs all three. The work runs inside guarded, whose result becomes the exit status.
int run_read(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date read");
    return guarded([&] {
        const Parsed p = parse(args, {}, {"--locale", "--default", "--model", "--output-model"});
        if (p.operands.size() != 1) throw Usage{"date read takes one TEXT"};
        const LangId handle = dates::handle(p);
        DateCtx ctx = reading_context(handle);
        DateRec deflt{};
        if (p.has("--default")) {
            deflt = parse_date(p.value("--default"));
        } else {
            // sldtgd fills a second value next to the date. It needs somewhere to go, but nothing
            // below reads it.
            uint32_t ms = 0;
            sldtgd(&ctx, &deflt, &ms);
        }
        // The size must stay 255, because compile_model takes a reference to an array of exactly
        // that length and hands sizeof out to the compiler.
        uint8_t compiled[255] = {};
        const bool have_model = compile_model(ctx, p, compiled);
        const std::string &text = p.operands[0];
        DateRec out{};
        // A null model makes ldtstd use the default format that reading_context compiled, which is
        // why a context from plain context() would not do here. The text goes in with its length,
        // so it needs no terminator.
        ldtstd(&ctx, &out, &deflt, text.data(), static_cast<uint32_t>(text.size()),
               have_model ? compiled : nullptr);
        std::printf("%s\n", show_date(out).c_str());
        return exit_ok;
    });
}

// Shares the handle, context and model steps with run_read, but prints the answer of ldtsdd
// instead of a date. The text is an option here, not an operand, because the question can be asked
// of the format alone.
int run_depends(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date depends");
    return guarded([&] {
        const Parsed p = parse(args, {}, {"--locale", "--model", "--output-model", "--text"});
        if (!p.operands.empty()) throw Usage{"date depends takes no operands"};
        const LangId handle = dates::handle(p);
        DateCtx ctx = reading_context(handle);
        uint8_t compiled[255] = {};
        const bool have_model = compile_model(ctx, p, compiled);
        // Presence is kept apart from content. Without --text ldtsdd gets a null pointer, while an
        // empty --text gives a non-null pointer with length 0.
        const bool have_text = p.has("--text");
        const std::string text = have_text ? p.value("--text") : std::string();
        const int32_t r =
            ldtsdd(&ctx, have_text ? text.data() : nullptr, static_cast<uint32_t>(text.size()),
                   have_model ? compiled : nullptr);
        std::printf("%d\n", r);
        return exit_ok;
    });
}

// Uses context() without compiling a date format, since neither branch reads a date. Both branches
// end in ldtdyn, whose last argument tells the two kinds of input apart: 1 for number bytes, 0 for
// a name.
int run_dayname(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date dayname");
    return guarded([&] {
        const Parsed p = parse(args, {}, {"--locale", "--number"});
        const LangId handle = dates::handle(p);
        DateCtx ctx = context(&handle);
        int32_t r;
        if (p.has("--number")) {
            if (!p.operands.empty()) throw Usage{"date dayname takes NAME or --number N"};
            // The number is not passed as typed. parse_number turns it into a byte vector first,
            // and the length given to ldtdyn is that of the vector, not of the option's text.
            const std::vector<uint8_t> number = parse_number(p.value("--number"));
            r = ldtdyn(&ctx, number.data(), static_cast<uint32_t>(number.size()), 1);
        } else {
            if (p.operands.size() != 1) throw Usage{"date dayname takes NAME or --number N"};
            const std::string &name = p.operands[0];
            r = ldtdyn(&ctx, name.data(), static_cast<uint32_t>(name.size()), 0);
        }
        std::printf("%d\n", r);
        return exit_ok;
    });
}

const Command read_command{
    "date read",
    "date read [--locale L] [--strict] [--default DATE] [--model MODEL | --output-model MODEL] "
    "[--] TEXT",
    "Reads TEXT as a date by MODEL (compiled for input; with --output-model\n"
    "compiled for output) or, without a model, by the handle's default date\n"
    "format, and prints it as YYYY-MM-DD HH:MI:SS. What TEXT leaves open comes\n"
    "from the year and month of the default date: DATE, else today.\n" VELNLS_LOCALE_HELP,
    run_read};

const Command depends_command{
    "date depends",
    "date depends [--locale L] [--strict] [--model MODEL | --output-model MODEL] [--text TEXT]",
    "Prints 1 when a date read by MODEL (or the handle's default date format)\n"
    "depends on the default date, else 0; with --text TEXT is read against it "
    "too.\n" VELNLS_LOCALE_HELP,
    run_depends};

const Command dayname_command{
    "date dayname", "date dayname [--locale L] [--strict] [--] NAME | --number N",
    "Prints the weekday number 1 to 7 (1 the territory's first day of the week)\n"
    "of a full or abbreviated day name of the date language, or of the number N\n"
    "(as velnls num reads it), which must be 1 to 7.\n" VELNLS_LOCALE_HELP,
    run_dayname};

// A date written in three locales' default formats, read back by them.
void print_read_section(std::FILE *out) {
    const char *const locales[] = {"AMERICAN_AMERICA.WE8ISO8859P1", "GERMAN_GERMANY.WE8ISO8859P1",
                                   "JAPANESE_JAPAN.JA16SJIS"};
    std::fprintf(out, "7 March 1995 printed and read back by each locale's default format:\n");
    // The braces zero the fields not set below, so the time of day starts at midnight.
    DateRec date{};
    date.year = 1995;
    date.month = 3;
    date.day = 7;
    for (const char *name : locales) {
        LangId h{};
        lihlntoid(name, static_cast<uint32_t>(std::string(name).size()), &h);
        // Each locale gets its own guarded call, so an error in one is turned into a status and
        // the loop still reaches the others.
        const int rc = guarded([&] {
            DateCtx ctx = reading_context(h);
            char text[256];
            const uint32_t n = ldtdts(&ctx, text, sizeof text, &date, nullptr);
            DateRec back{};
            // The original date doubles as the default, so whatever a locale's format leaves open
            // is filled from 7 March 1995 and not from the day the demo runs.
            ldtstd(&ctx, &back, &date, text, n, nullptr);
            char format[32];
            // Item 61 is the handle's date format, the same code that velnls locale prints as
            // date_format.
            lihlinfo(&h, 61, format, sizeof format);
            std::fprintf(out, "  %-30s %-10s %-10.*s -> %s\n", name, format, static_cast<int>(n),
                         text, show_date(back).c_str());
            return exit_ok;
        });
        if (rc != exit_ok) std::fprintf(out, "  %s: not read back\n", name);
    }
}

const DemoSection read_section{62, "dates read back from three locales' default formats",
                               print_read_section};

} // namespace
} // namespace velnls
