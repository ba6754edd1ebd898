// velnls locale: the settings of the handle built from a locale string or from
// NLS_LANG, as the locale information items give them in the handle's charset.
#include <cstdio>
#include <cstring>

#include "command.hpp"
#include "velmnt23/frame.h"
#include "velmnt23/locale.h"

namespace velnls {
namespace {

// The lines NAME<TAB>VALUE and the item each value is.
struct Field {
    const char *name;
    uint32_t item;
};
constexpr Field fields[] = {
    {"language", 52},      {"territory", 63},   {"charset", 64}, {"sort", 65},
    {"date_language", 62}, {"decimal", 56},     {"group", 57},   {"currency", 58},
    {"iso_currency", 46},  {"date_format", 61},
};

// The part of a locale string that a strict build refused, as the message names it.
int refused(const std::string &locale, uint32_t error) {
    const uint32_t part = error == LIH_NO_LANGUAGE    ? LIH_PART_LANGUAGE
                          : error == LIH_NO_TERRITORY ? LIH_PART_TERRITORY
                                                      : LIH_PART_CHARSET;
    const char *what = error == LIH_NO_LANGUAGE    ? "language"
                       : error == LIH_NO_TERRITORY ? "territory"
                                                   : "character set";
    uint32_t length = 0;
    const char *p = lipname(locale.data(), static_cast<uint32_t>(locale.size()), part, &length);
    return usage_error(std::string("no such ") + what + " '" + std::string(p, length) + "'");
}

// NLS_LANG as the handle creation reads it; empty when it cannot be read.
std::string nls_lang() {
    char area[256] = {0};
    OsStatus os{};
    (void)sltbev(&os, "NLS_LANG", 8, area, 255, 0);
    return area;
}

int run_locale(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("locale");
    bool strict = false;
    std::vector<std::string> operands;
    for (const std::string &a : args) {
        if (a == "--strict")
            strict = true;
        else if (a.size() > 1 && a[0] == '-')
            return usage_error("locale: unknown option '" + a + "'");
        else
            operands.push_back(a);
    }
    if (operands.size() > 1) return usage_error("locale takes at most one locale");
    const bool given = !operands.empty();
    LangId h;
    if (strict) {
        uint32_t error = 0;
        const std::string text = given ? operands[0] : nls_lang();
        if (!lihntid(text.data(), static_cast<uint32_t>(text.size()), &h, &error))
            return refused(text, error);
    } else if (given) {
        lihlntoid(operands[0].data(), static_cast<uint32_t>(operands[0].size()), &h);
    } else {
        lihcurrlangid(&h);
    }
    char value[64];
    for (const Field &f : fields)
        std::printf("%s\t%s\n", f.name, lihlinfo(&h, f.item, value, sizeof value));
    std::printf("flags\t0x%X\n", static_cast<unsigned>(h.flags));
    return exit_ok;
}

const Command locale_command{
    "locale", "locale [--strict] [LOCALE]",
    "Prints the handle built from LOCALE (language_territory.charset), or from\n"
    "NLS_LANG when none is given, as lines NAME<TAB>VALUE: language, territory,\n"
    "charset, sort, date_language, decimal, group, currency, iso_currency,\n"
    "date_format (texts in the handle's charset) and flags. With --strict a part\n"
    "that names nothing is an error instead of taking its default.",
    run_locale};

} // namespace
} // namespace velnls
