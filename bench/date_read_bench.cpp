// Reading dates beside the C library's strptime and ICU's udat_parse, on the
// same 100,000 texts in the same process; prints ns per text and the ratio
// (peer time / our time, so a ratio above 1 means we are faster).
//
// The texts are DD-MON-YYYY HH24:MI:SS as our printer writes them
// ("07-MAR-1995 10:11:12"). Ours: ldtstd under AMERICAN_AMERICA.WE8ISO8859P1
// with the model compiled for input beforehand, every field range-checked and
// the day checked against the month. strptime: "%d-%b-%Y %H:%M:%S" in the C
// locale into a struct tm. ICU: "dd-MMM-yyyy HH:mm:ss" for en_US in GMT, the
// texts converted to UTF-16 beforehand, into a UDate. Every reader's results
// are checked against the dates outside the timing.
#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "velmnt23/date.h"

namespace {

constexpr int text_count = 100000;

struct Texts {
    std::vector<DateRec> dates;
    std::vector<std::string> bytes;
    std::vector<std::u16string> utf16;
};

extern "C" void no_error(DateCtx *, int32_t code) {
    std::fprintf(stderr, "bench_date_read: date error %d\n", code);
    std::exit(1);
}

Texts make_texts(DateCtx &ctx) {
    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> year(1900, 2100), month(1, 12), day(1, 28), hour(0, 23),
        minute(0, 59);
    const char model[] = "DD-MON-YYYY HH24:MI:SS";
    uint8_t out_form[64];
    ldtsto(&ctx, model, sizeof model - 1, out_form, sizeof out_form);
    Texts t;
    for (int i = 0; i < text_count; ++i) {
        DateRec d{};
        d.year = static_cast<int16_t>(year(rng));
        d.month = static_cast<int8_t>(month(rng));
        d.day = static_cast<int8_t>(day(rng));
        d.hour = static_cast<int8_t>(hour(rng));
        d.minute = static_cast<int8_t>(minute(rng));
        d.second = static_cast<int8_t>(minute(rng));
        char buf[64];
        const uint32_t n = ldtdts(&ctx, buf, sizeof buf, &d, out_form);
        t.dates.push_back(d);
        t.bytes.emplace_back(buf, n);
        t.utf16.emplace_back(t.bytes.back().begin(), t.bytes.back().end());
    }
    return t;
}

// Seconds of one pass over the texts, the fastest of passes repeated until stable.
template <class Run> double pass_seconds(Run &&run) {
    long sink = 0;
    const double t = velbench::stable_seconds([&] { sink += run(); });
    if (sink == 42) std::puts("");
    return t;
}

long with_ours(DateCtx &ctx, const Texts &t, const uint8_t *form, std::vector<DateRec> *out) {
    long s = 0;
    const DateRec deflt = t.dates[0];
    DateRec d{};
    for (int i = 0; i < text_count; ++i) {
        ldtstd(&ctx, &d, &deflt, t.bytes[i].data(), static_cast<uint32_t>(t.bytes[i].size()), form);
        s += d.day;
        if (out) out->push_back(d);
    }
    return s;
}

long with_strptime(const Texts &t, std::vector<struct tm> *out) {
    long s = 0;
    for (int i = 0; i < text_count; ++i) {
        struct tm tm {};
        const char *end = strptime(t.bytes[i].c_str(), "%d-%b-%Y %H:%M:%S", &tm);
        s += end ? tm.tm_mday : -1;
        if (out) out->push_back(tm);
    }
    return s;
}

long with_icu(UDateFormat *fmt, const Texts &t, std::vector<UDate> *out) {
    long s = 0;
    for (int i = 0; i < text_count; ++i) {
        UErrorCode e = U_ZERO_ERROR;
        int32_t pos = 0;
        const UDate d = udat_parse(fmt, reinterpret_cast<const UChar *>(t.utf16[i].data()),
                                   static_cast<int32_t>(t.utf16[i].size()), &pos, &e);
        s += U_SUCCESS(e) ? static_cast<long>(d / 1000) & 31 : -1;
        if (out) out->push_back(U_SUCCESS(e) ? d : -1);
    }
    return s;
}

// Days from 1 January 1970 of a Gregorian date.
long days_from_civil(long y, long m, long d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void check(bool ok, const char *who) {
    if (ok) return;
    std::fprintf(stderr, "bench_date_read: %s read a text wrongly\n", who);
    std::exit(1);
}

} // namespace

int main() {
    std::setlocale(LC_ALL, "C");
    LangId h;
    lihlntoid("AMERICAN_AMERICA.WE8ISO8859P1", 29, &h);
    DateCtx ctx;
    ldtini(&ctx, &h, no_error, nullptr);
    const Texts t = make_texts(ctx);
    const char model[] = "DD-MON-YYYY HH24:MI:SS";
    uint8_t form[64];
    ldtsti(&ctx, model, sizeof model - 1, form, sizeof form);

    UErrorCode e = U_ZERO_ERROR;
    const std::u16string pattern = u"dd-MMM-yyyy HH:mm:ss";
    UDateFormat *fmt = udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_US", u"GMT", -1,
                                 reinterpret_cast<const UChar *>(pattern.data()),
                                 static_cast<int32_t>(pattern.size()), &e);
    if (U_FAILURE(e)) {
        std::fprintf(stderr, "bench_date_read: ICU: %s\n", u_errorName(e));
        return 1;
    }

    // Every reader gives every date, checked once outside the timing.
    std::vector<DateRec> ours;
    std::vector<struct tm> tms;
    std::vector<UDate> icu;
    with_ours(ctx, t, form, &ours);
    with_strptime(t, &tms);
    with_icu(fmt, t, &icu);
    for (int i = 0; i < text_count; ++i) {
        const DateRec &d = t.dates[i];
        check(std::memcmp(&ours[i], &d, 7) == 0, "ldtstd");
        check(tms[i].tm_year + 1900 == d.year && tms[i].tm_mon + 1 == d.month &&
                  tms[i].tm_mday == d.day && tms[i].tm_hour == d.hour &&
                  tms[i].tm_min == d.minute && tms[i].tm_sec == d.second,
              "strptime");
        const double want =
            ((days_from_civil(d.year, d.month, d.day) * 24.0 + d.hour) * 60 + d.minute) * 60000.0 +
            d.second * 1000.0;
        check(icu[i] == want, "udat_parse");
    }

    // The readers take turns, three times, each keeping its best, so that a
    // shared machine busier for one of them does not decide the ratio.
    double t_ours = 1e30, t_strptime = 1e30, t_icu = 1e30;
    for (int turn = 0; turn < 3; ++turn) {
        t_ours = std::min(t_ours, pass_seconds([&] { return with_ours(ctx, t, form, nullptr); }));
        t_strptime = std::min(t_strptime, pass_seconds([&] { return with_strptime(t, nullptr); }));
        t_icu = std::min(t_icu, pass_seconds([&] { return with_icu(fmt, t, nullptr); }));
    }
    udat_close(fmt);

    const double ns = 1e9 / text_count;
    std::printf("reading DD-MON-YYYY HH24:MI:SS, %d texts (ns per text)\n", text_count);
    std::printf("  ldtstd      %8.1f\n", t_ours * ns);
    std::printf("  strptime    %8.1f   ratio %.2f\n", t_strptime * ns, t_strptime / t_ours);
    std::printf("  udat_parse  %8.1f   ratio %.2f\n", t_icu * ns, t_icu / t_ours);
    const char work[] = "read date DD-MON-YYYY HH24:MI:SS";
    velbench::report_ratio(work, "strptime %d-%b-%Y %H:%M:%S", t_strptime, t_ours);
    velbench::report_ratio(work, "ICU udat_parse dd-MMM-yyyy HH:mm:ss", t_icu, t_ours);
    return 0;
}
