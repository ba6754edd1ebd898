// The printer's shortcuts print exactly what its general steps print: random
// directives, values and handles, each printed both ways into buffers of
// every size class, compared byte for byte with the returned length.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "format/print.hpp"
#include "velmnt23/format.h"
#include "velmnt23/locale.h"

namespace {

LangId handle(const char *name) {
    // Cleared first, so that bytes the lookup does not set still have a defined value.
    LangId h;
    std::memset(&h, 0, sizeof h);
    lihlntoid(name, static_cast<uint32_t>(std::strlen(name)), &h);
    return h;
}

// The whole buffers are kept, not just the printed text, so comparing them also covers the bytes
// the printer left alone.
struct Both {
    std::string fast, general;
    int32_t fast_n = 0, general_n = 0;
};

// Prints one directive both ways into size bytes (past which nothing may land).
template <typename... A>
Both print_both(LsfContext *ctx, uint32_t size, const std::string &format, A... args) {
    Both r;
    for (int way = 0; way < 2; ++way) {
        // The switch is not tied to a context and stays set after the call, which is why it is
        // turned on again after the loop.
        vel::fmt::use_fast_paths(way == 0);
        // Eight marker bytes follow the usable size. They also keep &buf[0] a real element when
        // size is 0.
        std::string buf(size + 8, '@');
        // The 0 after the arguments ends the list of type codes and values.
        const int32_t n = lsfp(ctx, &buf[0], size, format.c_str(), args..., 0);
        EXPECT_EQ(buf.substr(size), std::string(8, '@')) << format;
        (way == 0 ? r.fast : r.general) = buf;
        (way == 0 ? r.fast_n : r.general_n) = n;
    }
    vel::fmt::use_fast_paths(true);
    return r;
}

// Builds one directive between angle brackets, such as "<%-012.3f>". The two flags tell the caller
// that a star was written, and so that an integer must be passed ahead of the value.
std::string random_directive(std::mt19937_64 &rng, const char *letters, bool &star_width,
                             bool &star_precision) {
    std::string f = "<%";
    static const char flags[] = "-+ #0";
    // Up to three flags, repeats and contradictory pairs such as "-0" included.
    for (int k = static_cast<int>(rng() % 4); k > 0; --k) f += flags[rng() % 5];
    star_width = rng() % 10 == 0;
    star_precision = rng() % 10 == 0;
    // A star in about one directive of ten; otherwise half have a width, mostly below 16 and
    // sometimes up to 79.
    if (star_width)
        f += '*';
    else if (rng() % 2)
        f += std::to_string(rng() % 3 == 0 ? rng() % 80 : rng() % 16);
    if (star_precision) {
        f += ".*";
    } else if (rng() % 4) {
        // One in eight of these leaves the point without digits, which is a form of its own beside
        // a missing precision.
        f += '.';
        if (rng() % 8) f += std::to_string(rng() % 5 == 0 ? rng() % 70 : rng() % 8);
    }
    f += letters[rng() % std::strlen(letters)];
    f += '>';
    return f;
}

// Doubles of every kind: halfway cases of a few places (as decimal digits and
// as binary values), integers near 2^53, huge and tiny magnitudes, ones that
// round to zero, and the special values.
double random_double(std::mt19937_64 &rng) {
    const double sign = rng() % 3 == 0 ? -1.0 : 1.0;
    switch (rng() % 9) {
    // With places 2 and k 267 this is 267.5 * 0.01, or 2.675, a tie when printed to two places.
    case 0: { // k + 0.5 units of a place, decimal and binary halves
        const int places = static_cast<int>(rng() % 7);
        const double unit = std::pow(10.0, -places);
        const double k = static_cast<double>(rng() % 100000);
        return sign * (k + 0.5) * unit;
    }
    // Eighths are exact in binary, so 0.125 is a true tie at two places and not just close to one.
    case 1:
        return sign * static_cast<double>(rng() % 1000) / 8.0; // exact binary halves
    // Three nines and two places give 1000 - 0.005, or 999.995, which rounds up to 1000.00 and
    // gains a digit.
    case 2: { // nines that carry into a new integer digit
        const int nines = 1 + static_cast<int>(rng() % 15);
        return sign * (std::pow(10.0, nines) - std::pow(10.0, -static_cast<int>(rng() % 6)) / 2);
    }
    // Below 2^53 each integer has an exact double, so the conversion adds no rounding of its own.
    case 3:
        return sign * static_cast<double>((1ull << 53) - rng() % 1000);
    // 53 random bits scaled by 2^-1100 to 2^999. The low end reaches subnormals, and the highest
    // exponents can overflow to infinity.
    case 4:
        return sign *
               std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 2100) - 1100);
    case 5:
        return sign * std::pow(10.0, static_cast<int>(rng() % 40) - 20);
    case 6: {
        static const double special[] = {0.0,
                                         -0.0,
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN(),
                                         DBL_MAX,
                                         DBL_MIN,
                                         std::numeric_limits<double>::denorm_min(),
                                         0.004,
                                         0.005,
                                         0.0049999999999999,
                                         1.005,
                                         2.675,
                                         999.995,
                                         9.9999999999999995};
        // The sign applies to these too, so a negative draw turns -0.0 into 0.0 and swaps the
        // infinities.
        return sign * special[rng() % (sizeof special / sizeof special[0])];
    }
    case 7:
        return sign * static_cast<double>(rng() % 100000000) / 100.0; // amounts
    default:
        return sign * std::uniform_real_distribution<double>(0, 1e6)(rng);
    }
}

// The random tests run under each of these, so single-byte, multibyte and EBCDIC handles meet the
// same kinds of directive.
const char *const handles[] = {"AMERICAN_AMERICA.WE8ISO8859P1", "GERMAN_GERMANY.WE8ISO8859P1",
                               "AMERICAN_AMERICA.US7ASCII",     "JAPANESE_JAPAN.JA16EUC",
                               "JAPANESE_JAPAN.JA16SJIS",       "JAPANESE_JAPAN.JA16DBCS",
                               "AMERICAN_AMERICA.WE8EBCDIC500"};

TEST(PrinterFastPaths, NumbersAsTheGeneralSteps) {
    // A fixed seed repeats the same sequence on each run. The generator carries on from one handle
    // to the next, so the handles get different cases.
    std::mt19937_64 rng(20261224);
    for (const char *name : handles) {
        const LangId h = handle(name);
        LsfContext *ctx = lsfini(&h);
        for (int i = 0; i < 6000; ++i) {
            bool sw = false, sp = false;
            // Four of the ten letters are f, which gives it the largest share. The s puts a string
            // directive on a numeric argument, which must also print alike both ways.
            std::string f = random_directive(rng, "ffffFgGeEs", sw, sp);
            const double v = random_double(rng);
            const float fv = static_cast<float>(v);
            // From -10 to 29, so that a starred width is sometimes negative; the precision below
            // runs from -3 to 16.
            const int32_t w = static_cast<int32_t>(rng() % 40) - 10;
            const int32_t p = static_cast<int32_t>(rng() % 20) - 3;
            // One buffer in eight has 0 to 11 bytes, often too small for the text, so truncation
            // and the returned length are compared as well.
            const uint32_t size = rng() % 8 == 0 ? static_cast<uint32_t>(rng() % 12) : 300;
            Both r;
            // A float passed through an ellipsis would become a double, so only a pointer can
            // deliver a real one. Code 16 announces it, 1 an integer and 2 a double.
            if (rng() % 5 == 0) {
                // A float, read through its pointer.
                if (sw && sp)
                    r = print_both(ctx, size, f, 1, w, 1, p, 16, &fv);
                else if (sw || sp)
                    r = print_both(ctx, size, f, 1, sw ? w : p, 16, &fv);
                else
                    r = print_both(ctx, size, f, 16, &fv);
            } else if (sw && sp) {
                // The width comes before the precision, in the order of their stars.
                r = print_both(ctx, size, f, 1, w, 1, p, 2, v);
            } else if (sw || sp) {
                // Just one star was written, so a single integer is passed, taken from whichever
                // range belongs to it.
                r = print_both(ctx, size, f, 1, sw ? w : p, 2, v);
            } else {
                r = print_both(ctx, size, f, 2, v);
            }
            ASSERT_EQ(r.fast_n, r.general_n) << name << ' ' << f << ' ' << v;
            ASSERT_EQ(r.fast, r.general) << name << ' ' << f << ' ' << v;
        }
        lsfcln(ctx);
    }
}

// Values whose decimal digits end in a 5 right after the printed places round
// away from zero, carrying through nines into a new integer digit; a negative
// value that rounds to zero loses its sign.
TEST(PrinterFastPaths, HalfwayDigits) {
    const LangId h = handle("AMERICAN_AMERICA.WE8ISO8859P1");
    LsfContext *ctx = lsfini(&h);
    // The nearest double to 1.005 lies slightly below it, yet "1.01" is expected: rounding follows
    // the decimal digits, not the exact binary value. A zero-padded width includes the sign, so
    // -3.14159 in eight columns is "-0003.14". The plus flag adds no sign to a negative value that
    // rounds to zero.
    struct Case {
        const char *format;
        double value;
        const char *text;
    } cases[] = {
        {"%.2f", 1.005, "1.01"},
        {"%.2f", 2.675, "2.68"},
        {"%.2f", -2.675, "-2.68"},
        {"%.2f", 999.995, "1000.00"},
        {"%.0f", 0.5, "1"},
        {"%.0f", 2.5, "3"},
        {"%.2f", 0.125, "0.13"},
        {"%.2f", -0.004, "0.00"},
        {"%6.2f|", -0.004, "  0.00|"},
        {"%+.1f", -0.04, "0.0"},
        {"%08.2f", -3.14159, "-0003.14"},
        {"%+08.2f", 3.14159, "+0003.14"},
        {"%.3f", 9.9995, "10.000"},
    };
    for (const Case &c : cases) {
        // Both ways are held against a fixed text, which catches a mistake they share; comparing
        // them with each other would not.
        for (int way = 0; way < 2; ++way) {
            vel::fmt::use_fast_paths(way == 0);
            char out[64];
            const int32_t n = lsfp(ctx, out, sizeof out, c.format, 2, c.value, 0);
            // A negative return would become a huge length when cast, so anything not above 0
            // counts as empty text.
            EXPECT_EQ(std::string(out, n > 0 ? static_cast<size_t>(n) : 0), c.text)
                << c.format << ' ' << c.value << (way ? " general" : " fast");
        }
    }
    vel::fmt::use_fast_paths(true);
    lsfcln(ctx);
}

TEST(PrinterFastPaths, StringsAsTheGeneralSteps) {
    std::mt19937_64 rng(7);
    // The entries with high bytes are there for the multibyte handles, where a precision or a
    // small buffer can fall inside a character.
    static const char *const words[] = {"",
                                        "a",
                                        "word",
                                        "a longer string of text",
                                        "\xa4\xa2\xa4\xa4\xa4\xa6",
                                        "\x82\xa0\x82\xa2x",
                                        "caf\xe9",
                                        "tab\there"};
    for (const char *name : handles) {
        const LangId h = handle(name);
        LsfContext *ctx = lsfini(&h);
        for (int i = 0; i < 3000; ++i) {
            bool sw = false, sp = false;
            const std::string f = random_directive(rng, "sssS", sw, sp);
            const char *s = words[rng() % (sizeof words / sizeof words[0])];
            // From -5 to 24 for the width and -2 to 9 for the precision, short enough to cut the
            // longer words.
            const int32_t w = static_cast<int32_t>(rng() % 30) - 5;
            const int32_t p = static_cast<int32_t>(rng() % 12) - 2;
            const uint32_t size = rng() % 6 == 0 ? static_cast<uint32_t>(rng() % 10) : 100;
            Both r;
            // Code 25 announces a string; the integers for the stars go before it, as with the
            // numbers.
            if (sw && sp)
                r = print_both(ctx, size, f, 1, w, 1, p, 25, s);
            else if (sw || sp)
                r = print_both(ctx, size, f, 1, sw ? w : p, 25, s);
            else
                r = print_both(ctx, size, f, 25, s);
            ASSERT_EQ(r.fast_n, r.general_n) << name << ' ' << f << ' ' << s;
            ASSERT_EQ(r.fast, r.general) << name << ' ' << f << ' ' << s;
        }
        lsfcln(ctx);
    }
}

// A list made by hand may give a string a length past a zero byte: the text
// still ends there, under every handle (only strings read from typed
// arguments are known to hold none).
TEST(PrinterFastPaths, HandMadeStringEndsAtItsZero) {
    // Six bytes with the final zero, and another zero after "ab".
    char data[] = "ab\0cd";
    for (const char *name : handles) {
        const LangId h = handle(name);
        LsfContext *ctx = lsfini(&h);
        // The second item stays all zero, and its type is then the same 0 that ends typed
        // arguments.
        LsfArg items[2];
        std::memset(items, 0, sizeof items);
        items[0].type = 25;
        items[0].value.copy = data;
        // Both numbers reach past the inner zero: 5 counts "ab", the zero and "cd", and 6 adds the
        // final one.
        items[0].second.word = 5;
        items[0].length = 6;
        const LsfArgList list = {{0, 0}, items};
        char out[16];
        // "%(1)4s" goes back to the first item, so the same string is printed plainly and then
        // padded to four columns: "ab" and "  ab".
        const int32_t n = lsfpd(ctx, out, sizeof out, "%s|%(1)4s|", &list);
        EXPECT_EQ(std::string(out, n > 0 ? static_cast<size_t>(n) : 0), "ab|  ab|") << name;
        lsfcln(ctx);
    }
}

} // namespace
