// velnls date calc: the calendar routines, one line of output per call.
#include <cstdio>
#include <cstring>

#include "command.hpp"
#include "date_args.hpp"
#include "locale_arg.hpp"
#include "velmnt23/number.h"

namespace velnls {
namespace {

using namespace dates;

// The bounds handed to parse_integer are those of int32_t, so the narrowing cast keeps the value.
// The text in what names the operand for the error message.
int32_t int32_arg(const std::string &s, const char *what) {
    return static_cast<int32_t>(parse_integer(s, INT32_MIN, INT32_MAX, what));
}

// The numbers of a comma-separated list; exactly count of them.
std::vector<int64_t> list_arg(const std::string &s, size_t count, const char *what) {
    std::vector<int64_t> out;
    size_t from = 0;
    // An empty piece is not skipped: "1,,2" and a trailing comma as in "1," both hand an empty
    // string to parse_integer.
    for (;;) {
        const size_t comma = s.find(',', from);
        // For the last piece comma is npos, so comma - from is a huge count, which substr cuts off
        // at the end of the string.
        out.push_back(parse_integer(s.substr(from, comma - from), INT32_MIN, INT32_MAX, what));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    // The count is compared only after each piece has been parsed, so a malformed number is
    // reported before a wrong number of fields.
    if (out.size() != count) throw Usage{std::string("bad ") + what + " '" + s + "'"};
    return out;
}

// One row of the table below. run_calc compares the operands with count before it calls run, so a
// body may index a[0] to a[count - 1] without a check of its own. Raise count whenever a body
// starts to read a further operand.
struct Function {
    const char *name;
    const char *operands; // for the usage message
    size_t count;
    // A plain function pointer: a lambda converts to it only while it captures nothing, so
    // whatever a body needs has to come through ctx and a.
    void (*run)(DateCtx &ctx, const std::vector<std::string> &a);
};

void put(const std::string &s) {
    std::printf("%s\n", s.c_str());
}

// run_calc searches these rows from the top for an exact name, and the first match wins. A new
// function needs its row here and its line in the help text of calc_command, which is written by
// hand.
const Function functions[] = {
    {"julian", "Y M D", 3,
     [](DateCtx &c, const std::vector<std::string> &a) {
         // C++ leaves open the order in which the three arguments are evaluated, so when two
         // operands are bad, either may be the one named in the message.
         std::printf("%d\n", ldtctj(&c, int32_arg(a[0], "year"), int32_arg(a[1], "month"),
                                    int32_arg(a[2], "day")));
     }},
    {"calendar", "J", 1,
     [](DateCtx &c, const std::vector<std::string> &a) {
         int16_t y;
         int8_t m, d;
         ldtjtc(&c, int32_arg(a[0], "Julian day"), &y, &m, &d);
         // The narrow integers are promoted to int on the way into printf, so %d fits them and
         // month and day come out as numbers, not characters.
         std::printf("%d %d %d\n", y, m, d);
     }},
    {"yearday", "Y N", 2,
     [](DateCtx &c, const std::vector<std::string> &a) {
         int8_t m, d;
         // The limit of 366 is the same for each year, so day 366 of a common year passes here and
         // is left to ldtdyc.
         ldtdyc(&c, int32_arg(a[0], "year"),
                static_cast<int32_t>(parse_integer(a[1], 1, 366, "day of the year")), &m, &d);
         std::printf("%d %d\n", m, d);
     }},
    {"weekday", "J", 1,
     [](DateCtx &c, const std::vector<std::string> &a) {
         std::printf("%d\n", ldtdow(&c, int32_arg(a[0], "Julian day")));
     }},
    {"add-months", "DATE N", 2,
     [](DateCtx &c, const std::vector<std::string> &a) {
         const DateRec in = parse_date(a[0]);
         DateRec out;
         // The result comes before the source here, as in ldtads, ldtnxd, ldtldd, ldttrn and
         // ldtrnd. ldtite, ldtdtd and ldtdfd take the source first, so check the order when
         // copying a row.
         ldtadm(&c, &out, &in, int32_arg(a[1], "month count"));
         put(show_date(out));
     }},
    {"add", "DATE DAYS SECONDS", 3,
     [](DateCtx &c, const std::vector<std::string> &a) {
         const DateRec in = parse_date(a[0]);
         // Days and seconds are signed and parsed separately, and nothing is carried between them
         // here: 0 days and 90000 seconds reach ldtads just so.
         const DateDelta d{int32_arg(a[1], "day count"), int32_arg(a[2], "second count")};
         DateRec out;
         ldtads(&c, &out, &in, &d);
         put(show_date(out));
     }},
    {"compare", "A B", 2,
     [](DateCtx &, const std::vector<std::string> &a) {
         const DateRec x = parse_date(a[0]), y = parse_date(a[1]);
         std::printf("%d\n", ldtcmp(&x, &y));
     }},
    {"months-between", "A B", 2,
     [](DateCtx &c, const std::vector<std::string> &a) {
         const DateRec x = parse_date(a[0]), y = parse_date(a[1]);
         uint8_t n[LNM_MAX_LENGTH];
         // ldtsbm returns how many bytes of n it used; show_number must get that length, because
         // the rest of the buffer is uninitialised.
         const uint32_t len = ldtsbm(&c, n, &x, &y);
         put(show_number(n, len));
     }},
    {"next-day", "DATE WEEKDAY", 2,
     [](DateCtx &c, const std::vector<std::string> &a) {
         const DateRec in = parse_date(a[0]);
         DateRec out;
         ldtnxd(&c, &out, &in, static_cast<int32_t>(parse_integer(a[1], 1, 7, "weekday")));
         put(show_date(out));
     }},
    {"last-day", "DATE", 1,
     [](DateCtx &c, const std::vector<std::string> &a) {
         const DateRec in = parse_date(a[0]);
         DateRec out;
         ldtldd(&c, &out, &in);
         put(show_date(out));
     }},
    {"iso", "Y M D", 3,
     [](DateCtx &c, const std::vector<std::string> &a) {
         // Zeroing the record gives the time fields a defined value, since only year, month and
         // day are operands. The day is checked against 31 whatever the month, so 30 February
         // still reaches the two routines.
         DateRec r{};
         r.year = static_cast<int16_t>(parse_integer(a[0], -32768, 32767, "year"));
         r.month = static_cast<int8_t>(parse_integer(a[1], 1, 12, "month"));
         r.day = static_cast<int8_t>(parse_integer(a[2], 1, 31, "day"));
         // The ISO year is printed beside the week because it can differ from the calendar year:
         // under ISO 8601, 1 January 2021 lies in week 53 of 2020.
         std::printf("%d %d\n", ldtisw(&c, &r), ldtisy(&c, &r));
     }},
    {"trunc", "DATE UNIT", 2,
     [](DateCtx &c, const std::vector<std::string> &a) {
         const DateRec in = parse_date(a[0]);
         DateRec out;
         // The unit is a numeric element code, passed on unchanged; velnls date unit prints the
         // code for a unit given as text.
         ldttrn(&c, &out, &in, int32_arg(a[1], "unit code"));
         put(show_date(out));
     }},
    {"round", "DATE UNIT", 2,
     [](DateCtx &c, const std::vector<std::string> &a) {
         const DateRec in = parse_date(a[0]);
         DateRec out;
         ldtrnd(&c, &out, &in, int32_arg(a[1], "unit code"));
         put(show_date(out));
     }},
    {"external", "DATE", 1,
     [](DateCtx &c, const std::vector<std::string> &a) {
         const DateRec in = parse_date(a[0]);
         DateExt x;
         ldtite(&c, &in, &x);
         put(show_hex(reinterpret_cast<const uint8_t *>(&x), sizeof x));
     }},
    {"check", "FORM VALUE", 2,
     [](DateCtx &c, const std::vector<std::string> &a) {
         // The whole uint32_t range is accepted, because a form that matches no branch below is
         // also put to ldtchk.
         const uint32_t form = static_cast<uint32_t>(parse_integer(a[0], 0, UINT32_MAX, "form"));
         uint32_t bits;
         if (form == LDT_FORM_REC) {
             const std::vector<int64_t> v = list_arg(a[1], 6, "date fields Y,M,D,H,MI,S");
             // This tests only whether a field fits its type, int16_t for the year and int8_t for
             // the rest. Month 13 must get through, as judging it is the work of ldtchk, but month
             // 258 is refused, because the cast would turn it into 2.
             for (size_t i = 0; i < 6; ++i)
                 if (v[i] < (i ? -128 : -32768) || v[i] > (i ? 127 : 32767))
                     throw Usage{"bad date fields '" + a[1] + "' (a field is out of its width)"};
             DateRec r{};
             r.year = static_cast<int16_t>(v[0]);
             r.month = static_cast<int8_t>(v[1]);
             r.day = static_cast<int8_t>(v[2]);
             r.hour = static_cast<int8_t>(v[3]);
             r.minute = static_cast<int8_t>(v[4]);
             r.second = static_cast<int8_t>(v[5]);
             bits = ldtchk(&c, &r, form);
         } else if (form == LDT_FORM_JULIAN) {
             const std::vector<int64_t> v = list_arg(a[1], 2, "Julian pair J,S");
             // Unlike from-julian, this does not hold the seconds to 0 to 86399, so that ldtchk
             // can be asked about a pair outside the day.
             const JulianTime jt{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1])};
             bits = ldtchk(&c, &jt, form);
         } else if (form == LDT_FORM_EXT) {
             const std::vector<uint8_t> b = parse_hex(a[1], 7, "seven-byte date");
             DateExt x;
             // The copy reads sizeof x bytes from a vector requested as seven bytes long, so
             // DateExt must not be larger than that, padding included.
             std::memcpy(&x, b.data(), sizeof x);
             bits = ldtchk(&c, &x, form);
         } else {
             // The VALUE operand is required but not read for other forms; a zeroed record gives
             // ldtchk something valid to point at.
             const DateRec none{};
             bits = ldtchk(&c, &none, form);
         }
         std::printf("%u\n", bits);
     }},
    {"zone", "NAME", 1,
     [](DateCtx &c, const std::vector<std::string> &a) {
         if (a[0].empty()) throw Usage{"zone needs a name"};
         std::printf("%d\n", ldtgtz(&c, a[0].data(), static_cast<uint32_t>(a[0].size())));
     }},
    {"to-julian", "DATE", 1,
     [](DateCtx &c, const std::vector<std::string> &a) {
         const DateRec in = parse_date(a[0]);
         JulianTime jt;
         ldtdtd(&c, &in, &jt);
         std::printf("%d %d\n", jt.day, jt.seconds);
     }},
    {"from-julian", "J S", 2,
     [](DateCtx &c, const std::vector<std::string> &a) {
         // 86399 is the last second of a day, 24 * 3600 - 1.
         const JulianTime jt{int32_arg(a[0], "Julian day"),
                             static_cast<int32_t>(parse_integer(a[1], 0, 86399, "seconds"))};
         DateRec out{};
         ldtdfd(&c, &jt, &out);
         put(show_date(out));
     }},
    {"day-number", "DATE", 1,
     [](DateCtx &c, const std::vector<std::string> &a) {
         const DateRec in = parse_date(a[0]);
         JulianTime jt;
         // The day number is reached in two steps, date to Julian pair and pair to number;
         // from-day-number goes the same way back.
         ldtdtd(&c, &in, &jt);
         uint8_t n[LNM_MAX_LENGTH];
         const uint32_t len = ldtdyf(&c, &jt, n);
         put(show_number(n, len));
     }},
    {"from-day-number", "NUMBER", 1,
     [](DateCtx &c, const std::vector<std::string> &a) {
         const std::vector<uint8_t> n = parse_number(a[0]);
         JulianTime jt;
         ldtftd(&c, n.data(), static_cast<uint32_t>(n.size()), &jt);
         // The seconds come from the user's number by way of ldtftd, so they get the range check
         // that from-julian applies to its operand. Outside 0 to 86399 the call ends with 1854
         // before ldtdfd sees the pair.
         if (jt.seconds < 0 || jt.seconds >= 86400) throw DateFailure{1854};
         DateRec out{};
         ldtdfd(&c, &jt, &out);
         put(show_date(out));
     }},
};

int run_calc(const std::vector<std::string> &args) {
    // The second test limits help to a call without arguments or with the flag in first place; a
    // later --help goes on to parse.
    if (wants_help(args) && (args.empty() || args[0] == "--help" || args[0] == "-h"))
        return print_help("date calc");
    return guarded([&] {
        const Parsed p = parse(args, {}, {"--locale"});
        if (p.operands.empty())
            throw Usage{"date calc needs a function (try velnls date calc --help)"};
        const std::string &name = p.operands[0];
        for (const Function &f : functions) {
            if (name != f.name) continue;
            // "--" may also stand after the function, before operands that begin with -.
            const size_t skip = p.operands.size() > 1 && p.operands[1] == "--" ? 2 : 1;
            // With the operands add-months -- DATE -1, skip is 2 and rest holds DATE and -1, which
            // agrees with a count of 2.
            const std::vector<std::string> rest(
                p.operands.begin() + static_cast<std::ptrdiff_t>(skip), p.operands.end());
            if (rest.size() != f.count)
                throw Usage{std::string("usage: velnls date calc ") + f.name + " " + f.operands};
            // The locale is resolved only once the operand count is right. context gets the
            // address of h, so h stays a named local that lives until run has returned.
            LangId h = handle(p);
            DateCtx ctx = context(&h);
            f.run(ctx, rest);
            return exit_ok;
        }
        // Reached only when no row matched, as a matching row either returns or throws.
        throw Usage{"unknown date calc function '" + name + "' (try velnls date calc --help)"};
    });
}

// The first string is also the one run_calc passes to print_help, so change both together.
const Command calc_command{
    "date calc", "date calc [--locale L] [--strict] [--] FUNCTION ARG...",
    "Runs one calendar routine and prints its result on one line. DATE is\n"
    "[-]YYYY-MM-DD HH:MI:SS (one argument; the time may be left out). Functions:\n"
    "  julian Y M D            the Julian day (1 is 1 January 4712 BC)\n"
    "  calendar J              Y M D of a Julian day\n"
    "  yearday Y N             M D of day N of year Y\n"
    "  weekday J               1 to 7, 1 the territory's first day of the week\n"
    "  add-months DATE N       N months later (earlier when negative)\n"
    "  add DATE DAYS SECONDS   days and seconds added\n"
    "  compare A B             -1, 0 or 1\n"
    "  months-between A B      the months from B to A, as velnls num shows numbers\n"
    "  next-day DATE WEEKDAY   the next date with that weekday number\n"
    "  last-day DATE           the last day of the month\n"
    "  iso Y M D               WEEK ISOYEAR\n"
    "  trunc DATE UNIT         round DATE UNIT: UNIT is a unit code (10 YYYY, 16 Q,\n"
    "                          17 MM, 18 IW, 19 WW, 20 W, 21 D, 22 DD, 24 HH24, 26 MI, ...)\n"
    "  external DATE           the seven-byte form in hex\n"
    "  check FORM VALUE        the check bits: form 0 Y,M,D,H,MI,S; 1 J,S; 2 seven bytes in hex\n"
    "  zone NAME               the row of the time-zone table\n"
    "  to-julian DATE          J S;   from-julian J S: the date\n"
    "  day-number DATE         the day number;   from-day-number NUMBER: the date\n"
    "A failing routine prints 'velnls: date error NNNN' and exits 1.\n"
    "Options come first; -- ends them. " VELNLS_LOCALE_HELP,
    run_calc};

} // namespace
} // namespace velnls
