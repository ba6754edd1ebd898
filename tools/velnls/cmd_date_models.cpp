// velnls date print, compile, model, unit and maxsize: date format models
// compiled, turned back into text and measured, and dates printed with them;
// and the dates section of the demo tour.
#include <cstring>
#include <string>
#include <vector>

#include "command.hpp"
#include "date_args.hpp"
#include "locale_arg.hpp"
#include "velmnt23/date.h"

namespace velnls {
namespace {

// compile passes the length as uint8_t, and 255 is the largest value that holds; a model of 256
// bytes would be passed as length 0.
constexpr size_t max_model = 255;

// The model operand; a model longer than the 255 bytes a model can take is a
// usage error.
const std::string &model_operand(const dates::Parsed &p, size_t operands, const char *synopsis) {
    // The count is tested first because operands[0] is read next. The returned reference points
    // into p, so p must outlive it.
    if (p.operands.size() != operands) throw dates::Usage{std::string("usage: velnls ") + synopsis};
    const std::string &model = p.operands[0];
    if (model.size() > max_model) throw dates::Usage{"the model is longer than 255 bytes"};
    return model;
}

// Callers choose max to suit the type they later cast to: 65535 for the uint16_t of ldtdts, 255
// for the uint8_t of compile. The value in otherwise is returned unchecked.
uint32_t room_of(const dates::Parsed &p, uint32_t max, uint32_t otherwise) {
    if (!p.has("--room")) return otherwise;
    return static_cast<uint32_t>(dates::parse_integer(p.value("--room"), 0, max, "room"));
}

// Compiles a model; the compiled form's length (the handler leaves on errors).
uint32_t compile(DateCtx &ctx, const std::string &model, bool input, uint8_t *out, uint8_t room) {
    // Exact only for models of at most 255 bytes, which model_operand has ensured for its callers.
    const auto n = static_cast<uint8_t>(model.size());
    return input ? ldtsti(&ctx, model.data(), n, out, room)
                 : ldtsto(&ctx, model.data(), n, out, room);
}

int run_print(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date print");
    return dates::guarded([&] {
        const dates::Parsed p = dates::parse(args, {}, {"--locale", "--room"});
        const std::string &model =
            model_operand(p, 2, "date print [--locale L] [--strict] [--room N] MODEL DATE");
        // The date is parsed before the locale is resolved and the model compiled, so a malformed
        // date is reported first.
        const DateRec date = dates::parse_date(p.operands[1]);
        const uint32_t room = room_of(p, 65535, 512);
        const LangId lang = dates::handle(p);
        DateCtx ctx = dates::context(&lang);
        uint8_t compiled[255];
        (void)compile(ctx, model, false, compiled, 255);
        // The extra byte keeps the vector from being empty with --room 0. The filler is not zero,
        // so a zero found after the text was put there by ldtdts and is not left over from the
        // setup.
        std::vector<char> out(room + 1, '\x7F');
        const uint32_t n = ldtdts(&ctx, out.data(), static_cast<uint16_t>(room), &date, compiled);
        if (p.has("--room")) {
            // The byte after the text counts only inside the room that ldtdts was told of. With
            // room 10, a text of 9 bytes has out[9] examined, while one of 10 bytes gives 0 at
            // once.
            const int terminated = n < room && out[n] == 0;
            std::printf("%u\t%d\t", static_cast<unsigned>(n), terminated);
        }
        // The text is written by its length, so the output does not depend on a closing zero byte.
        std::fwrite(out.data(), 1, n, stdout);
        std::printf("\n");
        return exit_ok;
    });
}

int run_compile(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date compile");
    return dates::guarded([&] {
        const dates::Parsed p = dates::parse(args, {"--input"}, {"--locale", "--room"});
        const std::string &model = model_operand(p, 1, "date compile [--input] [--room N] MODEL");
        // The upper limit equals the size of compiled below, so no --room value can allow writing
        // past the array; a smaller one shows how the compiler of models behaves when short of
        // space.
        const uint32_t room = room_of(p, 255, 255);
        const LangId lang = dates::handle(p);
        DateCtx ctx = dates::context(&lang);
        uint8_t compiled[255];
        const uint32_t n =
            compile(ctx, model, p.has("--input"), compiled, static_cast<uint8_t>(room));
        std::printf("%s\n", dates::show_hex(compiled, n).c_str());
        return exit_ok;
    });
}

// A round trip: the model is compiled for output and ldtifs turns the compiled bytes back into
// text, which may therefore be compared with what was typed.
int run_model(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date model");
    return dates::guarded([&] {
        const dates::Parsed p = dates::parse(args, {}, {"--locale"});
        const std::string &model = model_operand(p, 1, "date model MODEL");
        const LangId lang = dates::handle(p);
        DateCtx ctx = dates::context(&lang);
        uint8_t compiled[255];
        (void)compile(ctx, model, false, compiled, 255);
        char text[2048];
        // ldtifs gets the full size of text as its limit and returns the length, which fwrite then
        // uses.
        const uint32_t n = ldtifs(&ctx, compiled, text, sizeof text);
        std::fwrite(text, 1, n, stdout);
        std::printf("\n");
        return exit_ok;
    });
}

// TEXT is looked up as it stands and not compiled, so model_operand and its limit of 255 bytes are
// not used here. The code printed is the kind that the trunc and round functions of date calc take
// as UNIT.
int run_unit(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date unit");
    return dates::guarded([&] {
        const dates::Parsed p = dates::parse(args, {}, {"--locale"});
        if (p.operands.size() != 1) throw dates::Usage{"usage: velnls date unit TEXT"};
        const std::string &t = p.operands[0];
        const LangId lang = dates::handle(p);
        DateCtx ctx = dates::context(&lang);
        std::printf("%d\n",
                    static_cast<int>(ldtgpc(&ctx, t.data(), static_cast<uint32_t>(t.size()))));
        return exit_ok;
    });
}

int run_maxsize(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("date maxsize");
    return dates::guarded([&] {
        const dates::Parsed p = dates::parse(args, {}, {"--locale"});
        const std::string &model = model_operand(p, 1, "date maxsize MODEL");
        const LangId lang = dates::handle(p);
        DateCtx ctx = dates::context(&lang);
        uint8_t compiled[255];
        (void)compile(ctx, model, false, compiled, 255);
        // Only the compiled model goes in, no date, so the result depends on the model and the
        // locale context and not on a particular value.
        std::printf("%u\n", static_cast<unsigned>(ldtmxsz(&ctx, compiled)));
        return exit_ok;
    });
}

// In this and the next four commands the first string must stay the same as the one the run
// function gives to print_help.
const Command print_command{
    "date print", "date print [--locale L] [--strict] [--room N] [--] MODEL DATE",
    "Compiles MODEL for output and prints DATE ([-]YYYY-MM-DD [HH:MI:SS]) with it, in the\n"
    "charset of the locale (default NLS_LANG). With --room N the buffer holds N bytes and the\n"
    "line is RESULT<TAB>T<TAB>TEXT: the length returned, 1 when a zero byte followed the text.\n"
    "A date error prints 'velnls: date error NNNN' (exit 1).\n" VELNLS_LOCALE_HELP,
    run_print};
const Command compile_command{
    "date compile", "date compile [--input] [--room N] [--locale L] [--strict] [--] MODEL",
    "Prints the compiled form of MODEL in upper-case hex, compiled for output (for input with\n"
    "--input) into N bytes (255 unless --room).\n" VELNLS_LOCALE_HELP,
    run_compile};
const Command model_command{
    "date model", "date model [--locale L] [--strict] [--] MODEL",
    "Prints the model text that the output-compiled form of MODEL gives back.\n" VELNLS_LOCALE_HELP,
    run_model};
const Command unit_command{
    "date unit", "date unit [--locale L] [--strict] [--] TEXT",
    "Prints the element code of TEXT as a rounding or truncation unit.\n" VELNLS_LOCALE_HELP,
    run_unit};
const Command maxsize_command{
    "date maxsize", "date maxsize [--locale L] [--strict] [--] MODEL",
    "Prints the largest number of bytes a date printed with MODEL can take.\n" VELNLS_LOCALE_HELP,
    run_maxsize};

void demo(std::FILE *out) {
    static const char *const locales[] = {"AMERICAN_AMERICA.US7ASCII", "GERMAN_GERMANY.US7ASCII",
                                          "FRENCH_FRANCE.US7ASCII"};
    static const char *const models[] = {"DD-MON-YYYY HH24:MI:SS", "FMDay, DD Month YYYY",
                                         "FMDdspth \"of\" Month, Year"};
    std::fprintf(out, "Today in three locales and three models (velnls date print):\n");
    for (const char *name : locales) {
        // The demo sets its locales by name through lihlntoid, where the commands above take
        // theirs from the options by way of dates::handle.
        LangId lang{};
        lihlntoid(name, static_cast<uint32_t>(std::strlen(name)), &lang);
        // Each locale has its own guarded call, so a date error ends that locale's block and the
        // loop goes on with the next one; the result code is dropped for that reason.
        const int rc = dates::guarded([&] {
            DateCtx ctx = dates::context(&lang);
            DateRec today{};
            uint32_t ms = 0;
            // The clock is read once per locale and not once per model, so the three lines of a
            // block show the same moment, while two blocks may differ by a second. The value in ms
            // is not printed.
            sldtgd(&ctx, &today, &ms);
            std::fprintf(out, "  %s\n", name);
            for (const char *model : models) {
                // The models are compiled anew for each locale, because ldtsto works with that
                // locale's context.
                uint8_t compiled[255];
                (void)ldtsto(&ctx, model, static_cast<uint8_t>(std::strlen(model)), compiled, 255);
                char text[512];
                const uint32_t n = ldtdts(&ctx, text, sizeof text, &today, compiled);
                // The models are all shorter than 32 characters, so the padding lines up the
                // dates. The precision n bounds the text, which then needs no closing zero byte.
                std::fprintf(out, "    %-32s %.*s\n", model, static_cast<int>(n), text);
            }
            return exit_ok;
        });
        (void)rc;
    }
}

const DemoSection dates_section{60, "dates (velnls date print)", demo};

} // namespace
} // namespace velnls
