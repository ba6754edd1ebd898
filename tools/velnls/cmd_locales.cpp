// velnls locales: the names of the built-in languages, territories, charsets
// and sorts, in lihdata order.
#include <cstring>

#include "command.hpp"
#include "velmnt23/locale.h"

namespace velnls {
namespace {

struct Table {
    const char *word;
    uint32_t code;
};
constexpr Table tables[] = {
    {"languages", LIH_DATA_LANGUAGES},
    {"territories", LIH_DATA_TERRITORIES},
    {"charsets", LIH_DATA_CHARSETS},
    {"sorts", LIH_DATA_SORTS},
};

unsigned count_names(uint32_t code) {
    uint32_t position = 0, error = 0;
    unsigned n = 0;
    while (lihdata(code, &position, &error)) ++n;
    return n;
}

int run_locales(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("locales");
    if (args.size() != 1)
        return usage_error("locales takes one argument: languages, territories, charsets or sorts");
    for (const Table &t : tables) {
        if (args[0] != t.word) continue;
        uint32_t position = 0, error = 0;
        while (const char *name = lihdata(t.code, &position, &error)) std::printf("%s\n", name);
        return exit_ok;
    }
    return usage_error("locales: unknown table '" + args[0] +
                       "' (languages, territories, charsets or sorts)");
}

void print_tables(std::FILE *out) {
    for (const Table &t : tables) std::fprintf(out, "%-12s %u\n", t.word, count_names(t.code));
    LangId handle;
    lihlntoid("", 0, &handle);
    char locale[96];
    std::fprintf(out, "default handle: %s\n", lihidtolang(&handle, locale, sizeof locale));
}

const Command locales_command{
    "locales", "locales languages|territories|charsets|sorts",
    "Prints the names of the built-in languages, territories, charsets or sorts,\n"
    "one per line, in table order.",
    run_locales};
const DemoSection locales_section{20, "locale tables", print_tables};

} // namespace
} // namespace velnls
