// What the date commands share: options before operands (-- ends them), the
// handle from --locale or NLS_LANG, dates written [-]YYYY-MM-DD[ HH:MI:SS], a
// date context whose errors end the command with "velnls: COMMAND: date error NNNN",
// and numbers read and shown as velnls num does.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "velmnt23/date.h"
#include "velmnt23/locale.h"

namespace velnls::dates {

// A malformed argument: the command prints "velnls: COMMAND: MESSAGE" and exits 2.
struct Usage {
    std::string message;
};

// A fault the command has already reported; it exits with this status.
struct Reported {
    int status;
};

// A date routine called the context's handler with this code.
struct DateFailure {
    int32_t code;
};

// The options of a command line, then its operands.
struct Parsed {
    std::map<std::string, std::string> values; // option -> value ("" for a flag)
    std::vector<std::string> operands;
    bool has(const std::string &option) const { return values.count(option) != 0; }
    const std::string &value(const std::string &option) const { return values.at(option); }
};

// Reads options up to the first operand or "--": flags take no value, valued
// options take the next argument. An argument that begins with '-' followed by
// a digit is an operand (a negative number or a BC date). Any other argument
// that begins with '-' and is not listed is a Usage error. A command that takes
// --locale also takes the flag --strict.
Parsed parse(const std::vector<std::string> &args, const std::vector<std::string> &flags,
             const std::vector<std::string> &valued);

// The handle of --locale L, or of NLS_LANG when none was given, built as every
// command builds it (a warning for a part that names nothing; an error under
// --strict, thrown as Reported).
LangId handle(const Parsed &parsed);

// A context over the handle (null: none) whose handler throws DateFailure.
DateCtx context(const LangId *lang);

// Runs a command body: Usage prints the message and gives 2, DateFailure
// prints "velnls: COMMAND: date error NNNN" and gives 1.
template <typename F> int guarded(F &&body);

// [-]YYYY-MM-DD with an optional " HH:MI:SS" (00:00:00 when left out).
DateRec parse_date(const std::string &text);
// The same form, always with the time; the year has at least four digits.
std::string show_date(const DateRec &date);

// A signed integer in [lo, hi]; what names it in the message.
int64_t parse_integer(const std::string &text, int64_t lo, int64_t hi, const char *what);
// Bytes in hexadecimal (upper or lower case, no separators): exactly count bytes.
std::vector<uint8_t> parse_hex(const std::string &text, size_t count, const char *what);
std::string show_hex(const uint8_t *bytes, size_t count);

// A number as velnls num reads it: "x" and its bytes in hex, or a literal.
std::vector<uint8_t> parse_number(const std::string &text);
// A number as velnls num shows it: "C1 02<TAB>1".
std::string show_number(const uint8_t *number, uint32_t length);

// ---- Template definitions ----

int report_usage(const Usage &u);
int report_date_failure(const DateFailure &f);

template <typename F> int guarded(F &&body) {
    try {
        return body();
    } catch (const Usage &u) {
        return report_usage(u);
    } catch (const DateFailure &f) {
        return report_date_failure(f);
    } catch (const Reported &r) {
        return r.status;
    }
}

} // namespace velnls::dates
