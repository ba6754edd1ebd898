// The handle of a command that takes a locale (--locale L, else NLS_LANG), built the
// same way by every command: leniently with a warning for each part that names nothing,
// or strictly (--strict), where such a part is an error.
#pragma once

#include <string>

#include "velmnt23/locale.h"

// The sentence of every such command's help that says so.
#define VELNLS_LOCALE_HELP                                                                         \
    "A part of LOCALE that names nothing is warned about and its default taken;\n"                 \
    "with --strict it is an error (exit status 2)."

namespace velnls {

struct LocaleChoice {
    bool given = false; // --locale was given; otherwise NLS_LANG is read
    std::string text;   // the locale string when given
    bool strict = false;
};

// NLS_LANG as the handle creation reads it; empty when it cannot be read.
std::string nls_lang_setting();

// Builds the handle. Lenient: prints "velnls: warning: no language 'X'; using AMERICAN"
// for each given part that names nothing and takes the default. Strict: prints
// "velnls: COMMAND: no language 'X'" for the first such part and returns exit_usage.
// Returns exit_ok when the handle was built.
int build_locale(const char *command, const LocaleChoice &choice, LangId &handle);

} // namespace velnls
