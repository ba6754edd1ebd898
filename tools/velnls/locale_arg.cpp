/*
 * Turns a locale string, taken from the choice or from NLS_LANG, into a handle and then goes over
 * the same string part by part. lihlntoid fills the handle first; each part that lipname finds in
 * the text is then looked up in its own table, and a failed lookup becomes a warning or, when
 * strict, a usage error.
 */
#include "locale_arg.hpp"

#include <cstdio>

#include "command.hpp"
#include "velmnt23/frame.h"

namespace velnls {
namespace {

struct Part {
    uint32_t code; // lipname part and item code of its name
    const char *what;
};
constexpr Part parts[] = {
    {LIH_PART_LANGUAGE, "language"}, {LIH_PART_TERRITORY, "territory"}, {LIH_PART_CHARSET, "charset"}};
constexpr uint32_t name_item(uint32_t part) { return part == LIH_PART_LANGUAGE ? 52u : part; }

// True when the given text of a part names an entry of its table.
bool names_something(uint32_t part, const char *text, uint32_t length, uint16_t language) {
    uint32_t status = 0;
    if (part == LIH_PART_LANGUAGE)
        (void)liplget(text, length, &status);
    else if (part == LIH_PART_TERRITORY)
        (void)liptget(text, length, language, &status);
    else
        (void)lipcget(text, length, language, &status);
    // The results of the lookups are dropped; status alone decides, and it stays 0 unless a lookup
    // sets it.
    return status == 0;
}

} // namespace

std::string nls_lang_setting() {
    char area[256] = {0};
    OsStatus os{};
    if (sltbev(&os, "NLS_LANG", 8, area, 255, 0) < 0) return "";
    return area;
}

int build_locale(const char *command, const LocaleChoice &choice, LangId &handle) {
    const std::string text = choice.given ? choice.text : nls_lang_setting();
    const uint32_t length = static_cast<uint32_t>(text.size());
    lihlntoid(text.data(), length, &handle);
    for (const Part &p : parts) {
        uint32_t n = 0;
        const char *given = lipname(text.data(), length, p.code, &n);
        // A part absent from the text has length 0 and passes silently. The lookups use
        // handle.language, so the handle must be built before this loop.
        if (n == 0 || names_something(p.code, given, n, handle.language)) continue;
        const std::string name(given, n);
        if (choice.strict)
            return usage_error(std::string(command) + ": no " + p.what + " '" + name + "'");
        char taken[64];
        std::fprintf(stderr, "velnls: warning: no %s '%s'; using %s\n", p.what, name.c_str(),
                     lihlinfo(&handle, name_item(p.code), taken, sizeof taken));
    }
    return exit_ok;
}

} // namespace velnls
