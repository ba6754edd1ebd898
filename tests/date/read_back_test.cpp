// Print then read: a date printed by a model and read back by the same model
// is the date, for random dates in both eras, under models that carry every
// field (names, ordinals, Roman months, Julian days, seconds of the day, day
// of the year, signed and grouped years, indicators), in three locales.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "date_support.hpp"

using namespace datetest;

namespace {

std::string show(const DateRec &d) {
    char b[48];
    std::snprintf(b, sizeof b, "%d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    return b;
}

// The reader takes no ordinal suffix: the three blanks after DDTH are a
// literal of three characters, which steps over the suffix and a blank.
const char *const models[] = {
    "DD-MON-YYYY HH24:MI:SS BC",
    "SYYYY-MM-DD HH24:MI:SS",
    "J SSSSS",
    "Day, DD Month YYYY AD HH:MI:SS AM",
    "RM/DD/YYYY A.D. HH12.MI.SS P.M.",
    "DDTH   MONTH YYYY B.C. SSSSS",
    "FMDD/MM/SY,YYY FMHH24:MI:SS",
    "DDD YYYY AD HH24MISS",
    "yyyy-mm-dd\"T\"hh24:mi:ss ad",
    "dy dd mon yyyy bc hh24:mi:ss",
};

TEST(PrintThenRead, RandomDatesBothEras) {
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int32_t> julian(1, 3442447), seconds(0, 86399);
    for (const char *locale : {"AMERICAN_AMERICA.WE8ISO8859P1", "GERMAN_GERMANY.WE8ISO8859P1",
                               "JAPANESE_JAPAN.JA16SJIS"}) {
        const LangId h = locale_handle(locale);
        DateCtx ctx = context(&h);
        for (const char *model : models) {
            const auto n = static_cast<uint8_t>(std::strlen(model));
            uint8_t out_form[255], in_form[255];
            ASSERT_EQ(error_of([&] { (void)ldtsto(&ctx, model, n, out_form, 255); }), 0) << model;
            ASSERT_EQ(error_of([&] { (void)ldtsti(&ctx, model, n, in_form, 255); }), 0) << model;
            const DateRec deflt = rec(2000, 6, 15);
            int failures = 0;
            for (int i = 0; i < 1500 && failures < 3; ++i) {
                DateRec d{};
                int32_t j = i == 0 ? 1 : i == 1 ? 3442447 : julian(rng);
                ldtjtc(&ctx, j, &d.year, &d.month, &d.day);
                if (d.year == 0) continue; // the arithmetic's year 0 is no date
                const int32_t s = seconds(rng);
                d.hour = static_cast<int8_t>(s / 3600);
                d.minute = static_cast<int8_t>(s / 60 % 60);
                d.second = static_cast<int8_t>(s % 60);
                char text[512];
                uint32_t len = 0;
                ASSERT_EQ(error_of([&] { len = ldtdts(&ctx, text, sizeof text, &d, out_form); }), 0)
                    << model << " " << show(d);
                std::vector<char> exact(text, text + len);
                for (const uint8_t *form : {in_form, out_form}) {
                    DateRec back = rec(1, 1, 1);
                    const int32_t e =
                        error_of([&] { ldtstd(&ctx, &back, &deflt, exact.data(), len, form); });
                    if (e != 0 || std::memcmp(&back, &d, 7) != 0) {
                        ++failures;
                        ADD_FAILURE() << locale << " | " << model << " | '"
                                      << std::string(text, len) << "' | " << show(d) << " -> "
                                      << (e ? "error " + std::to_string(e) : show(back));
                    }
                }
            }
        }
    }
}

} // namespace
