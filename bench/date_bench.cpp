// Printing dates beside the C library's strftime and ICU's udat_format, on the
// same 100,000 dates in the same process; prints ns per date and the ratio
// (peer time / our time, so a ratio above 1 means we are faster).
//
// Ours: ldtdts under AMERICAN_AMERICA.WE8ISO8859P1 with the models compiled
// beforehand. strftime: the C locale, from a struct tm filled beforehand.
// ICU: en_US in GMT, from the UDate of each date computed beforehand, into
// UTF-16. The patterns are equivalent, not identical in their bytes: the month
// abbreviation is upper case in ours (MON) and capitalised in the peers, and
// ours pads Day and Month to the longest name as the model asks.
#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "velmnt23/date.h"

namespace {

constexpr int date_count = 100000;

struct Dates {
    std::vector<DateRec> ours;
    std::vector<struct tm> tms;
    std::vector<UDate> icu;
};

Dates make_dates() {
    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> year(1900, 2100), month(1, 12), day(1, 28), hour(0, 23),
        minute(0, 59);
    Dates d;
    for (int i = 0; i < date_count; ++i) {
        DateRec r{};
        r.year = static_cast<int16_t>(year(rng));
        r.month = static_cast<int8_t>(month(rng));
        r.day = static_cast<int8_t>(day(rng));
        r.hour = static_cast<int8_t>(hour(rng));
        r.minute = static_cast<int8_t>(minute(rng));
        r.second = static_cast<int8_t>(minute(rng));
        d.ours.push_back(r);
        struct tm t {};
        t.tm_year = r.year - 1900;
        t.tm_mon = r.month - 1;
        t.tm_mday = r.day;
        t.tm_hour = r.hour;
        t.tm_min = r.minute;
        t.tm_sec = r.second;
        const time_t secs = timegm(&t); // fills tm_wday and tm_yday
        gmtime_r(&secs, &t);
        d.tms.push_back(t);
        d.icu.push_back(static_cast<UDate>(secs) * 1000.0);
    }
    return d;
}

// Seconds of one pass over the dates, the fastest of passes repeated until stable.
template <class Run> double pass_seconds(Run &&run) {
    long sink = 0;
    const double t = velbench::stable_seconds([&] { sink += run(); });
    if (sink == 42) std::puts("");
    return t;
}

struct Model {
    const char *ours, *strftime, *icu;
};

} // namespace

int main() {
    const Dates dates = make_dates();
    LangId lang{};
    lihlntoid("AMERICAN_AMERICA.WE8ISO8859P1", 29, &lang);
    DateCtx ctx;
    ldtini(&ctx, &lang, nullptr, nullptr);
    const Model models[] = {
        {"DD-MON-YYYY HH24:MI:SS", "%d-%b-%Y %H:%M:%S", "dd-MMM-yyyy HH:mm:ss"},
        {"Day, DD Month YYYY", "%A, %d %B %Y", "EEEE, dd MMMM yyyy"},
    };
    std::printf("printing %d dates (ns per date, fastest stable pass of three turns)\n", date_count);
    for (const Model &m : models) {
        uint8_t compiled[255];
        (void)ldtsto(&ctx, m.ours, static_cast<uint8_t>(std::strlen(m.ours)), compiled, 255);
        UErrorCode status = U_ZERO_ERROR;
        UChar pattern[64];
        u_uastrcpy(pattern, m.icu);
        UChar zone[4];
        u_uastrcpy(zone, "GMT");
        UDateFormat *fmt =
            udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_US", zone, -1, pattern, -1, &status);
        if (U_FAILURE(status)) {
            std::printf("ICU: %s\n", u_errorName(status));
            return 1;
        }
        char out[128];
        UChar uout[128];
        const auto run_ours = [&] {
            long n = 0;
            for (const DateRec &d : dates.ours) n += ldtdts(&ctx, out, sizeof out, &d, compiled);
            return n;
        };
        const auto run_libc = [&] {
            long n = 0;
            for (const struct tm &t : dates.tms)
                n += static_cast<long>(std::strftime(out, sizeof out, m.strftime, &t));
            return n;
        };
        const auto run_icu = [&] {
            long n = 0;
            for (UDate u : dates.icu) {
                UErrorCode e = U_ZERO_ERROR;
                n += udat_format(fmt, u, uout, 128, nullptr, &e);
            }
            return n;
        };
        // The three take turns, three times, each keeping its best, so that a
        // shared machine busier for one of them than for the others does not
        // decide the ratio.
        double ours = 1e30, libc = 1e30, icu = 1e30;
        for (int turn = 0; turn < 3; ++turn) {
            ours = std::min(ours, pass_seconds(run_ours));
            libc = std::min(libc, pass_seconds(run_libc));
            icu = std::min(icu, pass_seconds(run_icu));
        }
        udat_close(fmt);
        const double ns = 1e9 / date_count;
        char label[96];
        std::printf("%s\n", m.ours);
        std::printf("  %-40s %8.1f\n", "ours (ldtdts)", ours * ns);
        std::snprintf(label, sizeof label, "strftime \"%s\"", m.strftime);
        std::printf("  %-40s %8.1f   ratio %.2f\n", label, libc * ns, libc / ours);
        std::snprintf(label, sizeof label, "ICU udat_format \"%s\"", m.icu);
        std::printf("  %-40s %8.1f   ratio %.2f\n", label, icu * ns, icu / ours);
        const std::string work = std::string("print date ") + m.ours;
        velbench::report_ratio(work, std::string("strftime ") + m.strftime, libc, ours);
        velbench::report_ratio(work, std::string("ICU udat_format ") + m.icu, icu, ours);
    }
    return 0;
}
