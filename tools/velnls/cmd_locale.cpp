// velnls locale: the settings of the handle built from a locale string or from
// NLS_LANG, as the locale information items give them in the handle's charset.
#include <cstdio>
#include <cstring>

#include "command.hpp"
#include "velmnt23/frame.h"
#include "velmnt23/locale.h"
#include "velmnt23/overrides.h"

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

bool fixable(uint32_t code) {
    return (code >= 58 && code <= 62) || code == 65 || code == 82;
}

// NLS_LANG as the handle creation reads it; empty when it cannot be read.
std::string nls_lang() {
    char area[256] = {0};
    OsStatus os{};
    (void)sltbev(&os, "NLS_LANG", 8, area, 255, 0);
    return area;
}

// The setting codes by name, as --set and --lock take them.
struct SettingName {
    const char *name;
    uint32_t code;
};
constexpr SettingName setting_names[] = {
    {"currency", 58},    {"iso_currency", 59},  {"numeric", 60},
    {"date_format", 61}, {"date_language", 62}, {"territory", 63},
    {"charset", 64},     {"sort", 65},          {"language", 66},
};

// A setting code given as a number or a name; 0 when it is neither.
uint32_t setting_code(const std::string &text) {
    for (const SettingName &s : setting_names)
        if (text == s.name) return s.code;
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<uint32_t>(std::stoul(text));
}

// One change to the handle, in command-line order.
struct Change {
    enum Kind { set, lock, params } kind;
    std::string code, value;
};

int apply_change(LangId &h, const Change &c, NlsParams &parsed) {
    const uint32_t code = setting_code(c.code);
    switch (c.kind) {
    case Change::set:
        if (code < 58 || code > 66) return usage_error("locale: no such setting '" + c.code + "'");
        if (!lihlmod(&h, c.value.data(), static_cast<uint32_t>(c.value.size()), code, 0, 0))
            return usage_error("refused " + c.value + " for " + c.code);
        return exit_ok;
    case Change::lock:
        if (!fixable(code)) return usage_error("locale: no fixable setting '" + c.code + "'");
        (void)lihlck(&h, code, 1);
        return exit_ok;
    case Change::params:
        if (!lihcnv(&h, c.value.data(), static_cast<uint32_t>(c.value.size()), LIH_PARAM_ALL,
                    &parsed))
            return usage_error("refused " + c.value + " for params");
        (void)lihlod(&h, &parsed);
        return exit_ok;
    }
    return exit_ok;
}

int run_locale(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("locale");
    bool strict = false, print_params = false, have_params = false;
    std::vector<std::string> operands;
    std::vector<Change> changes;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--strict") {
            strict = true;
        } else if (a == "--print-params") {
            print_params = true;
        } else if (a == "--set" || a == "--lock" || a == "--params") {
            if (i + 1 == args.size()) return usage_error("locale: " + a + " needs a value");
            const std::string &v = args[++i];
            if (a == "--set") {
                const size_t eq = v.find('=');
                if (eq == std::string::npos)
                    return usage_error("locale: --set needs CODE=VALUE, not '" + v + "'");
                changes.push_back({Change::set, v.substr(0, eq), v.substr(eq + 1)});
            } else if (a == "--lock") {
                changes.push_back({Change::lock, v, ""});
            } else {
                if (have_params) return usage_error("locale: --params given twice");
                have_params = true;
                changes.push_back({Change::params, "", v});
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("locale: unknown option '" + a + "'");
        } else {
            operands.push_back(a);
        }
    }
    if (print_params && !have_params) return usage_error("locale: --print-params needs --params");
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
    NlsParams parsed{};
    for (const Change &c : changes)
        if (const int rc = apply_change(h, c, parsed); rc != exit_ok) return rc;
    if (print_params) {
        char text[512];
        NlsStatus st{};
        if (!lihi2s(text, sizeof text, &parsed, &h, &st))
            return failure("locale: cannot print the parameters");
        std::printf("%s\n", st.count ? text : "");
        return exit_ok;
    }
    char value[64];
    for (const Field &f : fields)
        std::printf("%s\t%s\n", f.name, lihlinfo(&h, f.item, value, sizeof value));
    std::printf("flags\t0x%X\n", static_cast<unsigned>(h.flags));
    return exit_ok;
}

const Command locale_command{
    "locale",
    "locale [--strict] [LOCALE] [--set CODE=VALUE]... [--lock CODE]... [--params TEXT] "
    "[--print-params]",
    "Prints the handle built from LOCALE (language_territory.charset), or from\n"
    "NLS_LANG when none is given, as lines NAME<TAB>VALUE: language, territory,\n"
    "charset, sort, date_language, decimal, group, currency, iso_currency,\n"
    "date_format (texts in the handle's charset) and flags. With --strict a part\n"
    "that names nothing is an error instead of taking its default.\n"
    "Changes apply in the order given: --set changes one setting, --lock fixes one\n"
    "against later language and territory changes, --params applies a parameter\n"
    "string such as \"nls_sort=german nls_currency='DM'\". CODE is a number (58-66;\n"
    "82 locks all) or one of currency, iso_currency, numeric, date_format,\n"
    "date_language, territory, charset, sort, language. --print-params prints the\n"
    "parsed parameter string back instead of the handle. A refused value leaves\n"
    "the handle as it was and exits with status 2.",
    run_locale};

} // namespace
} // namespace velnls
