// velnls strftime: a date under percent directives with the handle's names.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "command.hpp"
#include "date_args.hpp"
#include "locale_arg.hpp"
#include "velmnt23/date.h"
#include "velmnt23/strings.h"

namespace velnls {
namespace {

using namespace dates;

// The broken-down time of a date: the weekday counted from Sunday, the day of
// the year from 0.
TimeRec time_of(const DateRec &d) {
    DateCtx ctx = context(nullptr); // no handle: the week starts on Sunday
    // Day numbers run on without a break, so the weekday and the day of the year both come from
    // this one by simple arithmetic.
    const int32_t j = ldtctj(&ctx, d.year, d.month, d.day);
    TimeRec t{};
    t.second = d.second;
    t.minute = d.minute;
    t.hour = d.hour;
    t.day = d.day;
    // TimeRec counts months from 0 and years from 1900: March 1995 becomes month 2, year 95.
    t.month = d.month - 1;
    t.year = d.year - 1900;
    // ldtdow counts from 1 at the start of the week, here Sunday, so Sunday becomes 0 and Saturday
    // 6.
    t.weekday = ldtdow(&ctx, j) - 1;
    // The distance from 1 January of the same year: 0 on that day, 31 on 1 February.
    t.yearday = j - ldtctj(&ctx, d.year, 1, 1);
    return t;
}

int run_strftime(const std::vector<std::string> &args) {
    if (wants_help(args)) return print_help("strftime");
    return guarded([&] {
        const Parsed p = parse(args, {}, {"--locale"});
        if (p.operands.size() != 2)
            throw Usage{"usage: velnls strftime [--locale L] [--strict] FORMAT DATE"};
        const DateRec d = parse_date(p.operands[1]);
        const LangId h = handle(p);
        const TimeRec t = time_of(d);
        char out[1024];
        const uint32_t n = lihsftime(out, sizeof out, p.operands[0].c_str(), &t, &h);
        // A length of 0 is right only for an empty format; with any other format it is reported as
        // a text too long for out.
        if (n == 0 && !p.operands[0].empty()) return failure("the formatted text does not fit");
        std::printf("%.*s\n", static_cast<int>(n), out);
        return exit_ok;
    });
}

const Command strftime_command{
    "strftime", "strftime [--locale L] [--strict] [--] FORMAT DATE",
    "Formats DATE ([-]YYYY-MM-DD HH:MI:SS) under the percent directives %a %A %b\n"
    "%B %c %d %D %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %%, with day and\n"
    "month names from the handle's date language and the %c %x %X layouts from\n"
    "its territory (the handle of --locale, or of NLS_LANG). An unknown directive\n"
    "prints a question mark. " VELNLS_LOCALE_HELP,
    run_strftime};

void demo(std::FILE *out) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DateRec today{};
    // Undoes the offsets of std::tm, since DateRec holds the calendar year and a month from 1 to
    // 12; time_of applies them again for TimeRec.
    today.year = static_cast<int16_t>(local.tm_year + 1900);
    today.month = static_cast<int8_t>(local.tm_mon + 1);
    today.day = static_cast<int8_t>(local.tm_mday);
    const TimeRec t = time_of(today);
    for (const char *locale : {"AMERICAN_AMERICA.WE8ISO8859P1", "GERMAN_GERMANY.WE8ISO8859P1",
                               "FRENCH_FRANCE.WE8ISO8859P1"}) {
        // A fresh handle for each locale, so the same TimeRec shows different day and month names
        // and a different %x layout.
        LangId h;
        lihlntoid(locale, static_cast<uint32_t>(std::strlen(locale)), &h);
        char text[256];
        const uint32_t n = lihsftime(text, sizeof text, "%A %d %B %Y | %x", &t, &h);
        std::fprintf(out, "  %-30s %.*s\n", locale, static_cast<int>(n), text);
    }
}

const DemoSection strftime_section{44, "today under percent directives (velnls strftime)", demo};

} // namespace
} // namespace velnls
