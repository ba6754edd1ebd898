// velnls locales: the names of the built-in languages, territories, charsets
// and sorts, in lihdata order.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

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

std::vector<std::string> names(uint32_t code) {
    std::vector<std::string> list;
    uint32_t position = 0, error = 0;
    while (const char *name = lihdata(code, &position, &error)) list.emplace_back(name);
    return list;
}

LangId handle_of(const std::string &locale) {
    LangId h;
    lihlntoid(locale.data(), static_cast<uint32_t>(locale.size()), &h);
    return h;
}

std::string item(const LangId &h, uint32_t code) {
    char text[128];
    return lihlinfo(&h, code, text, sizeof text);
}

// The letters of a charset name before its first digit: the script group it is
// named after (JA, KO, ZHS, WE, ...).
std::string name_group(const std::string &charset) {
    size_t n = 0;
    while (n < charset.size() && !std::isdigit(static_cast<unsigned char>(charset[n]))) ++n;
    return charset.substr(0, n);
}

// True when charset writes the same letters as the language's own charset: a
// single-byte charset with the same base charset, or a multibyte one (which has
// none) of the same name group.
bool same_family(const std::string &charset, const std::string &own) {
    const LangId h = handle_of("." + charset), own_h = handle_of("." + own);
    const int32_t base = lihninfo(&h, LIH_ITEM_BASE_CHARSET);
    const int32_t own_base = lihninfo(&own_h, LIH_ITEM_BASE_CHARSET);
    if (base != own_base) return false;
    return base != 0 || name_group(charset) == name_group(own);
}

// The combinations of --all: each language with every territory in its own
// charset, then its own territory in every charset of the same family.
void print_all() {
    const std::vector<std::string> territories = names(LIH_DATA_TERRITORIES),
                                   charsets = names(LIH_DATA_CHARSETS);
    for (const std::string &language : names(LIH_DATA_LANGUAGES)) {
        const LangId h = handle_of(language);
        const std::string own_charset = item(h, LIH_ITEM_LANGUAGE_CHARSET),
                          own_territory = item(h, LIH_ITEM_LANGUAGE_TERRITORY);
        for (const std::string &t : territories)
            std::printf("%s_%s.%s\n", language.c_str(), t.c_str(), own_charset.c_str());
        for (const std::string &c : charsets)
            if (c != own_charset && same_family(c, own_charset))
                std::printf("%s_%s.%s\n", language.c_str(), own_territory.c_str(), c.c_str());
    }
}

unsigned count_names(uint32_t code) {
    uint32_t position = 0, error = 0;
    unsigned n = 0;
    while (lihdata(code, &position, &error)) ++n;
    return n;
}

int run_locales(const std::vector<std::string> &arguments) {
    if (wants_help(arguments)) return print_help("locales");
    std::vector<std::string> args = arguments;
    if (!args.empty() && args[0] == "--")
        args.erase(args.begin());
    else if (!args.empty() && args[0].size() > 1 && args[0][0] == '-')
        return usage_error("unknown option '" + args[0] + "'");
    if (args.size() != 1)
        return usage_error(
            "locales takes one argument: languages, territories, charsets, sorts or all");
    if (args[0] == "all") {
        print_all();
        return exit_ok;
    }
    for (const Table &t : tables) {
        if (args[0] != t.word) continue;
        uint32_t position = 0, error = 0;
        while (const char *name = lihdata(t.code, &position, &error)) std::printf("%s\n", name);
        return exit_ok;
    }
    return usage_error("locales: unknown table '" + args[0] +
                       "' (languages, territories, charsets, sorts or all)");
}

void print_tables(std::FILE *out) {
    for (const Table &t : tables) std::fprintf(out, "%-12s %u\n", t.word, count_names(t.code));
    LangId handle;
    lihlntoid("", 0, &handle);
    char locale[96];
    std::fprintf(out, "default handle: %s\n", lihidtolang(&handle, locale, sizeof locale));
}

const Command locales_command{
    "locales", "locales [--] languages|territories|charsets|sorts|all",
    "Prints the names of the built-in languages, territories, charsets or sorts,\n"
    "one per line, in table order.\n"
    "all prints the locales a handle is meant to be built from, one\n"
    "LANGUAGE_TERRITORY.CHARSET a line: each language with every territory in the\n"
    "language's own charset, then the language's own territory with every other\n"
    "charset that writes the same letters (a single-byte charset with the same\n"
    "base charset, or a multibyte charset named for the same script, such as the\n"
    "JA16 charsets for Japanese). Any other combination also builds a handle, but\n"
    "one whose charset cannot write the language's names.",
    run_locales};
const DemoSection locales_section{20, "locale tables", print_tables};

} // namespace
} // namespace velnls
