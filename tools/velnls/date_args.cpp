// The shared argument handling of the date commands.
#include "date_args.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command.hpp"
#include "locale_arg.hpp"
#include "velmnt23/number.h"

namespace velnls::dates {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Gives 0 to 15, or -1 for a character that is no hex digit; parse_hex tests for the negative
// value before it combines two digits.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns the error callback of a date context into a C++ exception, which guarded catches and hands
// to report_date_failure with its code.
extern "C" void throw_date_failure(DateCtx *, int32_t code) {
    throw DateFailure{code};
}

// Reads 1 to max_digits digits at text[i]; false when there are none.
bool read_digits(const std::string &text, size_t &i, size_t max_digits, int32_t &value) {
    const size_t from = i;
    value = 0;
    // Stopping at max_digits bounds the value (five digits give at most 99999) and leaves any
    // further digit to the caller's separator test: in "2024-123-01" the month reads as 12, and
    // the 3 is then not a '-'.
    while (i < text.size() && is_digit(text[i]) && i - from < max_digits)
        value = value * 10 + (text[i++] - '0');
    return i > from;
}

} // namespace

Parsed parse(const std::vector<std::string> &args, const std::vector<std::string> &flags,
             const std::vector<std::string> &valued) {
    Parsed p;
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string &a = args[i];
        // The "--" itself is dropped; all after it becomes operands, even when it begins with '-'.
        if (a == "--") {
            ++i;
            break;
        }
        // A lone "-" is an operand too, and so is "-4712-01-01", because a digit follows the sign.
        if (a.size() < 2 || a[0] != '-' || is_digit(a[1])) break;
        bool known = false;
        // The flag comes with --locale, so a command need not list it among its own flags.
        if (a == "--strict" &&
            std::find(valued.begin(), valued.end(), "--locale") != valued.end()) {
            p.values[a] = "";
            known = true;
        }
        for (const std::string &f : flags)
            if (a == f) {
                p.values[a] = "";
                known = true;
            }
        for (const std::string &v : valued)
            if (a == v) {
                if (i + 1 >= args.size()) throw Usage{a + " needs a value"};
                // The next argument is taken as it stands, even if it looks like an option. A
                // repeated option keeps its last value, since the map entry is overwritten.
                p.values[a] = args[++i];
                known = true;
            }
        if (!known) throw Usage{"unknown option '" + a + "'"};
    }
    // Options are not looked for past the first operand: whatever follows it is an operand as
    // well.
    p.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return p;
}

LangId handle(const Parsed &parsed) {
    LocaleChoice choice;
    choice.given = parsed.has("--locale");
    if (choice.given) choice.text = parsed.value("--locale");
    choice.strict = parsed.has("--strict");
    LangId h;
    // The status travels in Reported, so that guarded returns it without printing a second
    // message.
    if (const int rc = build_locale(running_command(), choice, h); rc != exit_ok)
        throw Reported{rc};
    return h;
}

// The context holds the pointer it was given, so the handle must outlive it.
DateCtx context(const LangId *lang) {
    DateCtx ctx{};
    ctx.lang = lang;
    ctx.on_error = throw_date_failure;
    return ctx;
}

DateRec parse_date(const std::string &text) {
    // Built before any check, so that each failure below throws the same message with the whole
    // text.
    const Usage bad{"bad date '" + text + "' (write [-]YYYY-MM-DD HH:MI:SS)"};
    DateRec r{};
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The year is stored in 16 bits, so five digits may be read but 32768 and above are refused;
    // the negated limit, -32767, fits as well.
    if (!read_digits(text, i, 5, year) || year > 32767) throw bad;
    if (i >= text.size() || text[i++] != '-' || !read_digits(text, i, 2, month)) throw bad;
    if (i >= text.size() || text[i++] != '-' || !read_digits(text, i, 2, day)) throw bad;
    // The time is all or nothing: once anything follows the day, a space, all three fields and the
    // end of the text are required.
    if (i < text.size()) {
        if (text[i++] != ' ' || !read_digits(text, i, 2, hour)) throw bad;
        if (i >= text.size() || text[i++] != ':' || !read_digits(text, i, 2, minute)) throw bad;
        if (i >= text.size() || text[i++] != ':' || !read_digits(text, i, 2, second)) throw bad;
        if (i != text.size()) throw bad;
    }
    r.year = static_cast<int16_t>(negative ? -year : year);
    // Two digits give at most 99, which fits int8_t. Only the form is checked here, not whether
    // the calendar has such a day.
    r.month = static_cast<int8_t>(month);
    r.day = static_cast<int8_t>(day);
    r.hour = static_cast<int8_t>(hour);
    r.minute = static_cast<int8_t>(minute);
    r.second = static_cast<int8_t>(second);
    return r;
}

std::string show_date(const DateRec &d) {
    char b[48];
    const int year = d.year;
    // The sign is printed apart from the digits because %04d would count it in the width: year -44
    // shows as "-0044", not "-044".
    std::snprintf(b, sizeof b, "%s%04d-%02d-%02d %02d:%02d:%02d", year < 0 ? "-" : "",
                  year < 0 ? -year : year, d.month, d.day, d.hour, d.minute, d.second);
    return b;
}

int64_t parse_integer(const std::string &text, int64_t lo, int64_t hi, const char *what) {
    // strtoll sets errno on overflow but does not clear it on success, so an older value would
    // make a good number fail.
    errno = 0;
    char *end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // An empty text leaves *end at the terminator and so needs its own test. strtoll also skips
    // leading blanks, hence the isspace test.
    if (text.empty() || *end || errno || v < lo || v > hi ||
        std::isspace(static_cast<unsigned char>(text[0])))
        throw Usage{std::string("bad ") + what + " '" + text + "'"};
    return v;
}

std::vector<uint8_t> parse_hex(const std::string &text, size_t count, const char *what) {
    // With the length settled first, the index 2 * i + 1 below stays inside the text.
    if (text.size() != 2 * count)
        throw Usage{std::string("bad ") + what + " '" + text + "' (" + std::to_string(count) +
                    " bytes in hex)"};
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        const int hi = hex_value(text[2 * i]), lo = hex_value(text[2 * i + 1]);
        if (hi < 0 || lo < 0) throw Usage{std::string("bad ") + what + " '" + text + "'"};
        // The high digit comes first: "C1" gives 12 * 16 + 1 = 193.
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return bytes;
}

std::string show_hex(const uint8_t *bytes, size_t count) {
    static const char hex[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < count; ++i) {
        s += hex[bytes[i] >> 4];
        s += hex[bytes[i] & 15];
    }
    return s;
}

std::vector<uint8_t> parse_number(const std::string &text) {
    if (!text.empty() && (text[0] == 'x' || text[0] == 'X')) {
        // The digits after the x must pair up into bytes: "xC102" has four, so two bytes, while
        // "xC10" is refused.
        const size_t digits = text.size() - 1;
        if (digits == 0 || digits % 2 || digits / 2 > LNM_MAX_LENGTH)
            throw Usage{"bad number bytes '" + text + "' (x and 1 to 21 bytes in hex)"};
        return parse_hex(text.substr(1), digits / 2, "number bytes");
    }
    uint8_t b[LNM_PREFIXED_SIZE];
    // consumed stays 0 when the text is too long to be passed to lnmcpn, so the test below refuses
    // it just like a literal that was read only in part.
    uint32_t n = 0, consumed = 0;
    if (!text.empty() && text.size() < 4096)
        lnmcpn(text.data(), static_cast<uint32_t>(text.size()), b, &n, 0, 0, 0, 0, &consumed,
               nullptr);
    if (text.empty() || consumed != text.size()) throw Usage{"bad number '" + text + "'"};
    return std::vector<uint8_t>(b, b + n);
}

std::string show_number(const uint8_t *number, uint32_t length) {
    static const char hex[] = "0123456789ABCDEF";
    std::string s;
    for (uint32_t i = 0; i < length; ++i) {
        if (i) s += ' ';
        s += hex[number[i] >> 4];
        s += hex[number[i] & 15];
    }
    char field[44];
    // The result is a fixed field of 44 characters padded on the left; the blanks are skipped and
    // the rest appended by length, without relying on a terminator.
    lnmnuc(number, static_cast<int32_t>(length), field, 44, nullptr);
    size_t k = 0;
    while (k < sizeof field && field[k] == ' ') ++k;
    s += '\t';
    s.append(field + k, sizeof field - k);
    return s;
}

int report_usage(const Usage &u) {
    return usage_error(u.message);
}

int report_date_failure(const DateFailure &f) {
    return fixed_message(exit_failed, "date error " + std::to_string(f.code));
}

} // namespace velnls::dates
