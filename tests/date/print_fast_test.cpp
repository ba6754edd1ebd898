// The printer's single-byte walk against the general walk it shortens: for
// every language in the charsets the printing tests use, every element in
// every case form, padded and in fill mode, with suffixes, over random dates
// (fields out of range included) and rooms from none to plenty, both must
// give the same error, the same length and the same bytes in the whole buffer.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "date/print.hpp"
#include "date_support.hpp"
#include "velmnt23/strings.h"

using namespace datetest;

namespace {

// The names passed in may leave the territory out, as in "AMERICAN_.US7ASCII", so the loops below
// need only a language and a charset.
LangId handle_named(const std::string &name) {
    LangId h{};
    lihlntoid(name.data(), static_cast<uint32_t>(name.size()), &h);
    return h;
}

// The models: each keyword in its three case forms, padded and in fill mode,
// the numbers with their suffixes, and the mixed models of the other tests.
std::vector<std::string> models() {
    // This table and the flags after it are parallel: entry i of one belongs to entry i of the
    // other. A keyword added here needs its flag at the same position.
    const char *keywords[] = {"cc",   "scc",  "i",     "y",     "iy",     "yy",    "iyy",   "yyy",
                              "iyyy", "yyyy", "y,yyy", "syyyy", "sy,yyy", "year",  "syear", "q",
                              "mm",   "iw",   "ww",    "w",     "d",      "dd",    "ddd",   "hh24",
                              "hh",   "mi",   "ss",    "sssss", "j",      "month", "mon",   "day",
                              "dy",   "am",   "a.m.",  "ad",    "a.d.",   "rm",    "rr",    "fx"};
    // True marks the elements that are tried without number suffixes: names, indicators, spelled
    // years, the Roman month and fx.
    const bool text[] = {false, false, false, false, false, false, false, false, false, false,
                         false, false, false, true,  true,  false, false, false, false, false,
                         false, false, false, false, false, false, false, false, false, true,
                         true,  true,  true,  true,  true,  true,  true,  true,  false, true};
    std::vector<std::string> out;
    // A number yields 3 case forms times 5 variants (plain, fm, th, sp, spth), which is 15 models;
    // an element marked as text yields 6. With 28 numbers and 12 text elements that makes 420 + 72
    // = 492, and the mixed models bring the list to 507. For a one-letter keyword the upper and
    // initial forms are the same, so these models appear twice.
    for (size_t i = 0; i < sizeof keywords / sizeof keywords[0]; ++i) {
        std::string lower = keywords[i], upper = lower, initial = lower;
        for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        initial[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(initial[0])));
        for (const std::string &k : {lower, upper, initial}) {
            out.push_back(k);
            out.push_back("fm" + k);
            if (!text[i])
                for (const char *suffix : {"th", "sp", "spth"}) out.push_back(k + suffix);
        }
    }
    // The last two models hold bytes above 0x7F inside quotes. What they mean, and whether they
    // compile at all, depends on the charset, and the test skips a model that the compiler
    // refuses.
    for (const char *m :
         {"DD-MON-YYYY HH24:MI:SS", "Day, DD Month YYYY", "dd-mon-yyyy", "DD-Mon-YYYY", "FMDD FMDD",
          "Ddspth", "DdSp", "\"Q\"Q \"of\" YYYY", "FMDay, FMMonth DDth", "DY MON RM A.M. B.C.",
          "HH:MI:SS PM", "\"a\"|\"\"|DD", "Month-Day-Mon-Dy", "MONTH\"\x94\x4e\"DAY",
          "\"lit with \xE4\xF6\"MON"})
        out.push_back(m);
    return out;
}

// About four dates in five are ordinary and the rest are unchecked field values. The ordinary ones
// may still name a day the month lacks, such as 31 February, since the day is drawn without
// looking at the month.
DateRec random_date(std::mt19937 &rng) {
    std::uniform_int_distribution<int> any(0, 99);
    const int kind = any(rng);
    DateRec r{};
    if (kind < 80) {
        // Ordinary dates, BC years and the calendar change among them.
        std::uniform_int_distribution<int> year(-4712, 4712), month(1, 12), day(1, 31), hour(0, 23),
            minute(0, 59);
        r = rec(year(rng), month(rng), day(rng), hour(rng), minute(rng), minute(rng));
        // One date in ten is moved to the years around the calendar change: kind % 3 of 0, 1 and 2
        // gives 1581, 1582 and 1583.
        if (kind < 10) r.year = static_cast<int16_t>(1582 + kind % 3 - 1);
    } else {
        // Fields no check has passed: the printer takes what each element needs.
        std::uniform_int_distribution<int> year(-32768, 32767), small(-128, 127);
        r.year = static_cast<int16_t>(year(rng));
        r.month = static_cast<int8_t>(small(rng) % 15);
        r.day = static_cast<int8_t>(small(rng));
        r.hour = static_cast<int8_t>(small(rng) % 30);
        r.minute = static_cast<int8_t>(small(rng));
        r.second = static_cast<int8_t>(small(rng));
    }
    return r;
}

// The observable result of one print. The two walks agree only if error, length and buffer are all
// equal.
struct Outcome {
    int32_t error;
    uint32_t length;
    std::vector<uint8_t> bytes;
};

// Calls the print functions directly instead of ldtdts, so an error comes back as a value and does
// not pass through the handler. Both walks can then be compared on failures too, including the
// bytes they wrote before giving up.
Outcome run(bool general, DateCtx &ctx, uint32_t room, const DateRec &d, const uint8_t *format) {
    Outcome o;
    // The 16 bytes past the room are guards: since the whole vector is compared, a walk that
    // writes beyond its room differs from one that does not. The fill also shows bytes that only
    // one walk has touched.
    o.bytes.assign(room + 16, 0x7F);
    uint32_t length = 0;
    const vel::date::DateError e =
        general ? vel::date::print_date_general(&ctx, o.bytes.data(), room, d, format, length)
                : vel::date::print_date(&ctx, o.bytes.data(), room, d, format, length);
    o.error = static_cast<int32_t>(e);
    o.length = length;
    return o;
}

} // namespace

TEST(DatePrintFast, SameAsTheGeneralWalk) {
    const std::vector<std::string> all = models();
    // A fixed seed makes a failing case come up again on the next run.
    std::mt19937 rng(20260);
    uint64_t compared = 0;
    for (const char *charset :
         {"WE8ISO8859P1", "US7ASCII", "EE8ISO8859P2", "WE8EBCDIC500", "JA16SJIS", "JA16DBCS"}) {
        // The language table is walked from index 1 to its null entry, so a language added to it
        // is tested without a change here.
        for (int i = 1; liltbn[i]; ++i) {
            const std::string name = std::string(liltbn[i]->name) + "_." + charset;
            const LangId h = handle_named(name);
            DateCtx ctx = context(&h);
            for (const std::string &model : all) {
                uint8_t format[255];
                std::memset(format, 0, sizeof format);
                // A model that the charset cannot compile is passed over, not failed; the count at
                // the end of the test guards against skipping too much.
                if (error_of([&] {
                        (void)ldtsto(&ctx, model.data(), static_cast<uint8_t>(model.size()), format,
                                     sizeof format);
                    }) != 0)
                    continue;
                for (int k = 0; k < 4; ++k) {
                    const DateRec d = random_date(rng);
                    // The general walk with ample room comes first because its length decides
                    // which rooms are worth trying.
                    const Outcome full = run(true, ctx, 512, d, format);
                    // Plenty of room, none, one byte, and rooms around the text.
                    const uint32_t rooms[] = {512,
                                              0,
                                              1,
                                              full.length,
                                              full.length + 1,
                                              full.length ? full.length - 1 : 2,
                                              std::uniform_int_distribution<uint32_t>(0, 40)(rng)};
                    for (uint32_t room : rooms) {
                        const Outcome want = room == 512 ? full : run(true, ctx, room, d, format);
                        const Outcome got = run(false, ctx, room, d, format);
                        ++compared;
                        ASSERT_EQ(got.error, want.error)
                            << name << " " << model << " room " << room << " " << d.year << "-"
                            << int(d.month) << "-" << int(d.day);
                        ASSERT_EQ(got.length, want.length) << name << " " << model;
                        ASSERT_EQ(got.bytes, want.bytes)
                            << name << " " << model << " room " << room << " " << d.year << "-"
                            << int(d.month) << "-" << int(d.day) << " " << int(d.hour);
                    }
                }
            }
        }
    }
    // Without this the test would pass even if no model had compiled. Each model gives 4 dates
    // times 7 rooms, or 28 comparisons, so about eight handles that take all 507 models are enough
    // to pass the limit.
    EXPECT_GT(compared, 100000u);
}

TEST(DatePrintFast, ForgedFormatsAndTheDefault) {
    // Forged formats end the same way on both walks, and so does the default.
    const LangId h = handle_named("AMERICAN_AMERICA.WE8ISO8859P1");
    DateCtx ctx;
    ldtini(&ctx, &h, throw_on_error, nullptr);
    std::mt19937 rng(7);
    // Values from 0 to 60 cover the element codes, the end code and literals of up to 18
    // characters (60 - 42), so these formats get further into the walk than purely random bytes.
    // Two rounds in three use them.
    std::uniform_int_distribution<int> byte(0, 255), head(0, 60);
    for (int n = 0; n < 20000; ++n) {
        uint8_t format[255];
        for (uint8_t &b : format) b = static_cast<uint8_t>(n % 3 ? head(rng) : byte(rng));
        const DateRec d = random_date(rng);
        // Even rounds get a room of 0 to 255 and odd rounds one of 256 to 511, so a format is
        // stopped sometimes by its room and sometimes by its own content.
        const uint32_t room = static_cast<uint32_t>(byte(rng)) + (n % 2 ? 256 : 0);
        const Outcome want = run(true, ctx, room, d, format);
        const Outcome got = run(false, ctx, room, d, format);
        ASSERT_EQ(got.error, want.error) << n;
        ASSERT_EQ(got.length, want.length) << n;
        ASSERT_EQ(got.bytes, want.bytes) << n;
    }
    const DateRec d = rec(1995, 3, 7, 15, 4, 9);
    const Outcome want = run(true, ctx, 64, d, nullptr);
    const Outcome got = run(false, ctx, 64, d, nullptr);
    EXPECT_EQ(got.error, want.error);
    EXPECT_EQ(got.bytes, want.bytes);
}

TEST(DatePrintFast, EveryNameInEveryForm) {
    // Each month and weekday name of every language, in every case form,
    // padded and in fill mode, beside literals, into rooms around its width:
    // the single-byte walk's names against the general walk's, byte for byte.
    const char *models[] = {"Month",
                            "MONTH",
                            "month",
                            "fmMonth",
                            "fmMONTH",
                            "Mon",
                            "MON",
                            "mon",
                            "fmMon",
                            "Day",
                            "DAY",
                            "day",
                            "fmDay",
                            "Dy",
                            "DY",
                            "fmdy",
                            "Day, DD Month YYYY",
                            "\"<\"Mon\">\"Dy"};
    std::vector<DateRec> dates;
    // Twelve dates for the twelve month names; the runs of seven consecutive days after them reach
    // every weekday on either side of the calendar change.
    for (int m = 1; m <= 12; ++m) dates.push_back(rec(2024, m, m + 10));
    for (int d = 1; d <= 7; ++d)
        dates.push_back(rec(1583, 1, d)); // the first week counted in its cycle
    for (int d = 1; d <= 7; ++d) dates.push_back(rec(1500, 3, d)); // and one before the reform
    for (const char *charset : {"WE8ISO8859P1", "US7ASCII", "EE8ISO8859P2", "CL8ISO8859P5",
                                "EL8ISO8859P7", "WE8ISO8859P9", "AR8ISO8859P6", "WE8EBCDIC500"}) {
        for (int i = 1; liltbn[i]; ++i) {
            const std::string name = std::string(liltbn[i]->name) + "_." + charset;
            const LangId h = handle_named(name);
            DateCtx ctx = context(&h);
            for (const char *model : models) {
                uint8_t format[255];
                std::memset(format, 0, sizeof format);
                // These models contain only ASCII text, so a refusal is a failure here and not a
                // reason to skip.
                ASSERT_EQ(error_of([&] {
                              (void)ldtsto(&ctx, model, static_cast<uint8_t>(std::strlen(model)),
                                           format, sizeof format);
                          }),
                          0)
                    << model;
                for (const DateRec &d : dates) {
                    const Outcome full = run(true, ctx, 64, d, format);
                    // Trying each room from none to one past the text cuts the output at every
                    // position, inside names as well as between elements. A text of 9 bytes is
                    // printed into 11 rooms, 0 to 10.
                    for (uint32_t room = 0; room <= full.length + 1; ++room) {
                        const Outcome want = run(true, ctx, room, d, format);
                        const Outcome got = run(false, ctx, room, d, format);
                        ASSERT_EQ(got.error, want.error)
                            << name << " " << model << " room " << room;
                        ASSERT_EQ(got.length, want.length)
                            << name << " " << model << " room " << room;
                        ASSERT_EQ(got.bytes, want.bytes)
                            << name << " " << model << " room " << room << " " << d.year << "-"
                            << int(d.month) << "-" << int(d.day);
                    }
                }
            }
        }
    }
}
