// velnls spell: numbers in words, ordinal suffixes, spoken years, Roman numerals.
#include <cstdio>
#include <vector>

#include "command.hpp"
#include "date_args.hpp"
#include "velmnt23/date.h"

namespace velnls {
namespace {

using namespace dates;

// Spells one number in the form that the options choose. run_spell checks that at most one form is
// named, reads the number and the room, and passes a buffer of that room to litnum, lisply,
// lisplth or lispln. These report a refusal in two ways, litnum by a zero length and the others by
// a null end pointer, and both are printed as NULL with exit status 0.
int run_spell(const std::vector<std::string> &args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return print_help("spell");
    return guarded([&] {
        const Parsed p = parse(args, {"--ordinal", "--year", "--suffix", "--roman"}, {"--room"});
        // Each has() counts as 0 or 1, so --year with --roman gives 2 and is refused, while 0
        // means plain words.
        const int kinds =
            p.has("--ordinal") + p.has("--year") + p.has("--suffix") + p.has("--roman");
        if (kinds > 1) throw Usage{"spell takes one of --ordinal, --year, --suffix, --roman"};
        if (p.operands.size() != 1)
            throw Usage{
                "usage: velnls spell [--ordinal | --year | --suffix | --roman] [--room R] [--] N"};
        const uint32_t room =
            p.has("--room")
                ? static_cast<uint32_t>(parse_integer(p.value("--room"), 0, 1 << 20, "room"))
                : 256;
        // The bounds are those of int32_t, so the cast can't change the number.
        const int32_t n =
            static_cast<int32_t>(parse_integer(p.operands[0], INT32_MIN, INT32_MAX, "number"));
        // One byte beyond room keeps the vector from being empty under --room 0; the routines are
        // still told the exact room.
        std::vector<char> out(room + 1);
        if (p.has("--roman")) {
            NlsStatus st{};
            const uint32_t len = litnum(n, out.data(), room, LIT_ROMAN, nullptr, &st);
            if (len == 0)
                std::printf("NULL\t%u\n", st.status_code);
            else
                std::printf("%.*s\n", static_cast<int>(len), out.data());
            return exit_ok;
        }
        // The result is a pointer just past the last character, so the length is its distance from
        // the start of the buffer.
        char *end = p.has("--year")     ? lisply(nullptr, n, out.data(), room)
                    : p.has("--suffix") ? lisplth(nullptr, n, out.data(), room)
                                        : lispln(nullptr, n, out.data(), room,
                                                 p.has("--ordinal") ? LISP_ORDINAL : 0);
        if (!end)
            std::printf("NULL\n");
        else
            std::printf("%.*s\n", static_cast<int>(end - out.data()), out.data());
        return exit_ok;
    });
}

const Command spell_command{
    "spell", "spell [--ordinal | --year | --suffix | --roman] [--room R] [--] N",
    "Prints N in English words (lispln; --ordinal: first, twenty-second), as a\n"
    "spoken year (--year), its ordinal suffix (--suffix) or in lower-case Roman\n"
    "numerals (--roman), within R bytes (256 unless given). A refusal prints NULL;\n"
    "for --roman NULL, a tab and the status (6 no room, 10 out of range).",
    run_spell};

void demo(std::FILE *out) {
    char text[256];
    for (int32_t n : {21, 1995, 100000}) {
        char *end = lispln(nullptr, n, text, sizeof text, LISP_ORDINAL);
        std::fprintf(out, "  %-7d %.*s", n, static_cast<int>(end - text), text);
        // The ordinal is already printed, so the spoken year may overwrite it at the front of
        // text. The numeral goes to the second half, because one call below prints both.
        end = lisply(nullptr, n, text, sizeof text);
        const uint32_t r = litnum(n, text + 128, 100, LIT_ROMAN, nullptr, nullptr);
        std::fprintf(out, " | %.*s | %.*s\n", static_cast<int>(end - text), text,
                     static_cast<int>(r), r ? text + 128 : "");
    }
}

const DemoSection spell_section{45, "spelled numbers, years and Roman numerals (velnls spell)",
                                demo};

} // namespace
} // namespace velnls
