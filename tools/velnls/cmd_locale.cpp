// velnls locale: the settings of the handle built from a locale string or from
// NLS_LANG, as the locale information items give them in the handle's charset.
#include <cstdio>
#include <cstring>

#include <string>

#include "command.hpp"
#include "locale_arg.hpp"
#include "velmnt23/frame.h"
#include "velmnt23/locale.h"
#include "velmnt23/overrides.h"

namespace velnls {
namespace {

// The lines NAME<TAB>VALUE and the item each value is.
struct Field {
    const char *name;
    // The code given to lihlinfo, which is not always the code --set takes: iso_currency is read
    // here as item 46 but set through code 59.
    uint32_t item;
};
// The array order is the output order, and the help text lists the names in the same order, so a
// change here needs one there.
constexpr Field fields[] = {
    {"language", 52},      {"territory", 63},   {"charset", 64}, {"sort", 65},
    {"date_language", 62}, {"decimal", 56},     {"group", 57},   {"currency", 58},
    {"iso_currency", 46},  {"date_format", 61},
};

// Every locale item of a handle, as --items prints them: the text items, then the
// numeric ones. A name array's entries are numbered from 1 (day_1 is Sunday).
struct ItemRange {
    // The range covers the codes first to first + count - 1. With 7 entries starting at 0, the day
    // names take codes 0 to 6.
    uint32_t first, count;
    const char *name;
};
// The counts add up to 66 (7 + 7 + 12 + 12 + 28 single items), which matches the codes 0-65
// promised by the help text.
constexpr ItemRange text_items[] = {
    {LIH_ITEM_DAY, 7, "day"},
    {LIH_ITEM_DAY_ABBR, 7, "day_abbr"},
    {LIH_ITEM_MONTH, 12, "month"},
    {LIH_ITEM_MONTH_ABBR, 12, "month_abbr"},
    {LIH_ITEM_YES, 1, "yes"},
    {LIH_ITEM_NO, 1, "no"},
    {LIH_ITEM_AM, 1, "am"},
    {LIH_ITEM_PM, 1, "pm"},
    {LIH_ITEM_AD, 1, "ad"},
    {LIH_ITEM_BC, 1, "bc"},
    {LIH_ITEM_DECIMAL_TEXT, 1, "decimal_text"},
    {LIH_ITEM_GROUP_TEXT, 1, "group_text"},
    {LIH_ITEM_ISO_CURRENCY, 1, "iso_currency"},
    {LIH_ITEM_TERRITORY_CURRENCY, 1, "territory_currency"},
    {LIH_ITEM_DATE_PATTERN, 1, "date_pattern"},
    {LIH_ITEM_TIME_PATTERN, 1, "time_pattern"},
    {LIH_ITEM_TERRITORY_DATE_FORMAT, 1, "territory_date_format"},
    {LIH_ITEM_TIME_FORMAT, 1, "time_format"},
    {LIH_ITEM_LANGUAGE, 1, "language"},
    {LIH_ITEM_LANGUAGE_ABBR, 1, "language_abbr"},
    {LIH_ITEM_LANGUAGE_CHARSET, 1, "language_charset"},
    {LIH_ITEM_LANGUAGE_TERRITORY, 1, "language_territory"},
    {LIH_ITEM_DECIMAL, 1, "decimal"},
    {LIH_ITEM_GROUP, 1, "group"},
    {LIH_ITEM_CURRENCY, 1, "currency"},
    {LIH_ITEM_ISO_TERRITORY, 1, "iso_territory"},
    {LIH_ITEM_NUMERIC_CHARS, 1, "numeric_chars"},
    {LIH_ITEM_DATE_FORMAT, 1, "date_format"},
    {LIH_ITEM_DATE_LANGUAGE, 1, "date_language"},
    {LIH_ITEM_TERRITORY, 1, "territory"},
    {LIH_ITEM_CHARSET, 1, "charset"},
    {LIH_ITEM_SORT, 1, "sort"},
};
// Each entry stands for one code. print_items relies on that: it reads only first and ignores
// count in this table.
constexpr ItemRange numeric_items[] = {
    {LIH_ITEM_TERRITORY_ATTRIBUTE_1, 1, "territory_attribute_1"},
    {LIH_ITEM_TERRITORY_ATTRIBUTE_2, 1, "territory_attribute_2"},
    {LIH_ITEM_DATE_ATTRIBUTE_1, 1, "date_attribute_1"},
    {LIH_ITEM_DATE_ATTRIBUTE_2, 1, "date_attribute_2"},
    {LIH_ITEM_LONGEST_MONTH, 1, "longest_month"},
    {LIH_ITEM_LONGEST_MONTH_ABBR, 1, "longest_month_abbr"},
    {LIH_ITEM_LONGEST_DAY, 1, "longest_day"},
    {LIH_ITEM_LONGEST_DAY_ABBR, 1, "longest_day_abbr"},
    {LIH_ITEM_FIRST_WEEKDAY, 1, "first_weekday"},
    {LIH_ITEM_TERRITORY_ATTRIBUTE_3, 1, "territory_attribute_3"},
    {LIH_ITEM_BASE_CHARSET, 1, "base_charset"},
    {LIH_ITEM_RULES_3, 1, "rules_3"},
    {LIH_ITEM_RULES_4, 1, "rules_4"},
    {LIH_ITEM_EXPANSION, 1, "expansion"},
    {LIH_ITEM_CASE_LEVELS, 1, "case_levels"},
};

// k counts from 0 but the printed suffix from 1, so k = 0 in the range day gives day_1. A range of
// one item keeps its bare name, as in charset.
std::string item_name(const ItemRange &r, uint32_t k) {
    return r.count == 1 ? r.name : std::string(r.name) + "_" + std::to_string(k + 1);
}

// One buffer serves every text item, which works because each value is printed before the next
// lihlinfo call overwrites it. Numeric items come from lihninfo instead and need no buffer.
void print_items(const LangId &h) {
    char value[256];
    for (const ItemRange &r : text_items)
        for (uint32_t k = 0; k < r.count; ++k)
            std::printf("%u\t%s\t%s\n", r.first + k, item_name(r, k).c_str(),
                        lihlinfo(&h, r.first + k, value, sizeof value));
    for (const ItemRange &r : numeric_items)
        std::printf("%u\t%s\t%d\n", r.first, r.name, static_cast<int>(lihninfo(&h, r.first)));
}

// The codes --lock accepts: 58 to 62, 65 for the sort, and 82 for all of them together. Territory
// (63), charset (64) and language (66) can be set but not locked.
bool fixable(uint32_t code) {
    return (code >= 58 && code <= 62) || code == 65 || code == 82;
}

// The setting codes by name, as --set and --lock take them.
struct SettingName {
    const char *name;
    uint32_t code;
};
// The codes run from 58 to 66 without a gap, the same range apply_change accepts for --set. No
// name consists of digits, so a name can't be mistaken for a number.
constexpr SettingName setting_names[] = {
    {"currency", 58},    {"iso_currency", 59},  {"numeric", 60},
    {"date_format", 61}, {"date_language", 62}, {"territory", 63},
    {"charset", 64},     {"sort", 65},          {"language", 66},
};

// A setting code given as a number or a name; 0 when it is neither.
uint32_t setting_code(const std::string &text) {
    // Names are compared exactly, including case, before the text is tried as a number.
    for (const SettingName &s : setting_names)
        if (text == s.name) return s.code;
    // Three digits at most keep std::stoul from throwing: the largest result is 999, and the
    // callers do the range check. Leading zeros are fine, so 058 gives 58. The text 0 gives the
    // same result as an unknown name, and both are refused later.
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<uint32_t>(std::stoul(text));
}

// One change to the handle, in command-line order.
struct Change {
    // Decides which members count: set uses code and value, lock uses only code, params only
    // value. The unused one is left empty.
    enum Kind { set, lock, params } kind;
    std::string code, value;
};

// Applies one change to h and returns an exit status. parsed is written only by a params change.
// The caller owns it because --print-params needs it after all changes are done.
int apply_change(LangId &h, const Change &c, NlsParams &parsed) {
    // For a params change the code is empty and this gives 0, which that case never looks at.
    const uint32_t code = setting_code(c.code);
    switch (c.kind) {
    case Change::set:
        // An unknown name arrives as 0 and fails this range test too. Code 82 is also refused,
        // since it has a meaning only for locking.
        if (code < 58 || code > 66) return usage_error("locale: no such setting '" + c.code + "'");
        if (!lihlmod(&h, c.value.data(), static_cast<uint32_t>(c.value.size()), code, 0, 0))
            return fixed_message(exit_usage, "refused " + c.value + " for " + c.code);
        return exit_ok;
    case Change::lock:
        // Tested before lihlck, so a code that can't be locked ends in a usage error and the
        // handle is not touched.
        if (!fixable(code)) return usage_error("locale: no fixable setting '" + c.code + "'");
        (void)lihlck(&h, code, 1);
        return exit_ok;
    case Change::params:
        // Two steps: lihcnv parses the whole string into parsed, and only if that succeeds does
        // lihlod load the result into the handle. A string that does not parse therefore changes
        // nothing in h.
        if (!lihcnv(&h, c.value.data(), static_cast<uint32_t>(c.value.size()), LIH_PARAM_ALL,
                    &parsed))
            return fixed_message(exit_usage, "refused " + c.value + " for params");
        (void)lihlod(&h, &parsed);
        return exit_ok;
    }
    // Each kind returns inside the switch. This line gives the function a result for a value
    // outside the enumeration.
    return exit_ok;
}

// Works in two passes. The first only collects options, operands and changes, so a malformed
// command line ends before a handle is built. Then the handle is built, the changes are applied in
// order and one of three outputs is printed. Options may thus stand before or after LOCALE.
int run_locale(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("locale");
    bool print_params = false, have_params = false, items = false;
    LocaleChoice locale;
    std::vector<std::string> operands;
    std::vector<Change> changes;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Everything after -- is an operand, including words that begin with a dash, and the loop
        // ends here.
        if (a == "--") {
            operands.insert(operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            args.end());
            break;
        }
        if (a == "--strict") {
            locale.strict = true;
        } else if (a == "--items") {
            items = true;
        } else if (a == "--print-params") {
            print_params = true;
        } else if (a == "--set" || a == "--lock" || a == "--params") {
            // The three options that take a value share this check, so the ++i below can't run
            // past the end. The next argument is taken as it is, even if it looks like an option.
            if (i + 1 == args.size()) return usage_error("locale: " + a + " needs a value");
            const std::string &v = args[++i];
            if (a == "--set") {
                // Splits at the first equals sign only, so the value may contain more of them:
                // currency=a=b gives the code currency and the value a=b.
                const size_t eq = v.find('=');
                if (eq == std::string::npos)
                    return usage_error("locale: --set needs CODE=VALUE, not '" + v + "'");
                changes.push_back({Change::set, v.substr(0, eq), v.substr(eq + 1)});
            } else if (a == "--lock") {
                changes.push_back({Change::lock, v, ""});
            } else {
                // Only one is allowed, because a single NlsParams holds the result and
                // --print-params prints that one.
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
    if (print_params && items)
        return usage_error("locale: --items and --print-params exclude each other");
    // given, not an empty text, tells build_locale whether a locale was named. When it is false
    // the handle comes from NLS_LANG.
    locale.given = !operands.empty();
    if (locale.given) locale.text = operands[0];
    LangId h;
    if (const int rc = build_locale("locale", locale, h); rc != exit_ok) return rc;
    NlsParams parsed{};
    // Stops at the first change that fails and returns its status, so nothing is printed for a
    // handle that was only partly changed.
    for (const Change &c : changes)
        if (const int rc = apply_change(h, c, parsed); rc != exit_ok) return rc;
    // Runs after all changes, so lihi2s sees the final handle, including any --set given after
    // --params.
    if (print_params) {
        char text[512];
        NlsStatus st{};
        if (!lihi2s(text, sizeof text, &parsed, &h, &st))
            return failure("locale: cannot print the parameters");
        // text has no initial content, so with a count of 0 an empty line is printed instead of
        // the buffer.
        std::printf("%s\n", st.count ? text : "");
        return exit_ok;
    }
    if (items) {
        print_items(h);
        return exit_ok;
    }
    // Reused for each field, and each value is printed before the next call replaces it.
    char value[64];
    for (const Field &f : fields)
        std::printf("%s\t%s\n", f.name, lihlinfo(&h, f.item, value, sizeof value));
    std::printf("flags\t0x%X\n", static_cast<unsigned>(h.flags));
    return exit_ok;
}

const Command locale_command{
    "locale",
    "locale [--strict] [--items] [--set CODE=VALUE]... [--lock CODE]... [--params TEXT] "
    "[--print-params] [--] [LOCALE]",
    "Prints the handle built from LOCALE (language_territory.charset), or from\n"
    "NLS_LANG when none is given, as lines NAME<TAB>VALUE: language, territory,\n"
    "charset, sort, date_language, decimal, group, currency, iso_currency,\n"
    "date_format (texts in the handle's charset) and flags. A part of LOCALE that\n"
    "names nothing is warned about and its default taken; with --strict it is an\n"
    "error (exit status 2).\n"
    "--items prints every locale item of the handle instead, one a line as\n"
    "CODE<TAB>NAME<TAB>VALUE: the texts 0-65 (day_1 to day_7 are Sunday to\n"
    "Saturday, month_1 to month_12 January to December, then yes, no, am, pm, ad,\n"
    "bc, the territory's and the handle's numeric and currency texts, date and time\n"
    "patterns and the names of the handle's parts), then the numbers 67-81\n"
    "(territory and date attributes, longest names, first_weekday with 0 for Sunday,\n"
    "base_charset, the sort's rules, expansion and case levels).\n"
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
