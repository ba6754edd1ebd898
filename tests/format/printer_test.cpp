// The formatted printer: directives, flags, widths, typed arguments and lists.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "velmnt23/format.h"
#include "velmnt23/locale.h"
#include "velmnt23/number.h"

namespace {

// The handle is cleared before lihlntoid fills it, and that call's own result is dropped, so the
// returned handle starts from zeros whatever the name is.
LangId handle(const char *name) {
    LangId h;
    std::memset(&h, 0, sizeof h);
    lihlntoid(name, static_cast<uint32_t>(std::strlen(name)), &h);
    return h;
}

// Owns one context from construction to destruction. The calls take the arguments as a type code
// followed by its value. Codes 27, 28, 30 and 31 take more: a pointer, a pointer to the number of
// bytes to copy, then a code and value giving the length to read.
struct Printer {
    LsfContext *ctx;
    explicit Printer(const char *locale = "AMERICAN_AMERICA.WE8ISO8859P1") {
        const LangId h = handle(locale);
        ctx = lsfini(&h);
    }
    ~Printer() { lsfcln(ctx); }
    // Prints into a guarded buffer of size bytes; nothing may land past it.
    template <typename... A> std::string operator()(uint32_t size, const char *format, A... args) {
        // The 16 guard bytes also keep &buf[0] valid when size is 0, which the tests with no room
        // rely on.
        std::string buf(size + 16, '@');
        // The closing 0 is the code that ends the argument list, so callers of this operator never
        // pass it themselves.
        const int32_t n = lsfp(ctx, &buf[0], size, format, args..., 0);
        EXPECT_EQ(buf.substr(size), std::string(16, '@')) << format;
        if (n < 0) return "<-1>";
        EXPECT_LE(static_cast<uint32_t>(n), size);
        // The text is cut by the returned count and not by a terminating zero, so a filled buffer
        // with no zero still compares correctly.
        return buf.substr(0, static_cast<size_t>(n));
    }
    // The first argument picks the overload: a number is the room, a string is the format with a
    // room of 256.
    template <typename... A> std::string operator()(const char *format, A... args) {
        return (*this)(256, format, args...);
    }
};

TEST(Printer, Integers) {
    Printer p;
    const uint32_t u255 = 255, u8 = 8, big = 4000000000u;
    const uint8_t ff = 0xFF;
    const uint16_t hffff = 0xFFFF;
    const int32_t m7 = -7;
    EXPECT_EQ(p("%5d", 1, -42), "  -42");
    EXPECT_EQ(p("%-5d|", 1, -42), "-42  |");
    EXPECT_EQ(p("%05d", 1, -42), "-0042");
    // The zero flag wins over the minus flag here, so the field is filled with zeros on the left;
    // the C printf would ignore the zero.
    EXPECT_EQ(p("%-05d", 1, -42), "-0042");
    EXPECT_EQ(p("%+d % d %+ d", 1, 5, 1, 5, 1, 5), "+5  5 +5");
    // The precision is a minimum count of digits without the sign: -42 becomes -0042, five
    // characters, and a width of 8 adds three blanks.
    EXPECT_EQ(p("%.4d|%8.4d|%-8.4d|", 1, 42, 1, -42, 1, 42), "0042|   -0042|0042    |");
    EXPECT_EQ(p("%x", 5, &u255), "ff");
    EXPECT_EQ(p("%#X", 5, &u255), "0XFF");
    // The 0x prefix counts towards the width, and zero fill goes between prefix and digits: 2 + 4
    // zeros + 2 digits make the 8 of %#08x.
    EXPECT_EQ(p("%#x|%#8x|%#08x", 5, &u255, 5, &u255, 5, &u255), "0xff|    0xff|0x0000ff");
    EXPECT_EQ(p("%#o", 5, &u8), "010");
    EXPECT_EQ(p("%o %X", 1, -1, 1, -1), "37777777777 FFFFFFFF");
    EXPECT_EQ(p("%u", 1, -1), "4294967295");
    // The type code takes part in the choice of sign, not the letter alone: %d prints the unsigned
    // word of code 5 as 4000000000.
    EXPECT_EQ(p("%d", 5, &big), "4000000000");
    // One byte, 0xFF, is read three ways. Code 9 extends the sign and prints the word as unsigned,
    // code 6 extends the sign and keeps it, and code 3 fills with zeros, giving 255. Codes 10, 7
    // and 4 do the same for 16 bits on the line with 0xFFFF.
    EXPECT_EQ(p("%d", 9, &ff), "4294967295");
    EXPECT_EQ(p("%d", 6, &ff), "-1");
    EXPECT_EQ(p("%d", 3, &ff), "255");
    EXPECT_EQ(p("%d %d %d", 4, &hffff, 7, &hffff, 10, &hffff), "65535 -1 4294967295");
    EXPECT_EQ(p("%d %i", 8, &m7, 13, &m7), "-7 -7");
    EXPECT_EQ(p("%hd %ld", 1, 3, 1, 4), "3 4");
    // Only the low byte of the integer is printed: 0x142 leaves 0x42, which is B.
    EXPECT_EQ(p("%c%c", 1, 'A', 1, 0x142), "AB");
    EXPECT_EQ(p("%s", 1, -12), "-12");
    EXPECT_EQ(p("%--5d|%++d|%  d|%00d", 1, 1, 1, 1, 1, 1, 1, 1), "1    |+1| 1|1")
        << "repeated flags";
}

TEST(Printer, Characters) {
    Printer p;
    const char a = 'a';
    EXPECT_EQ(p("%c|%C|%s|%S|%3c|%-3c|", 22, &a, 22, &a, 22, &a, 22, &a, 22, &a, 22, &a),
              "a|A|a|A|  a|a  |");
    // A character argument also serves the integer directives, which print its code: 97 is 141 in
    // octal and 61 in hexadecimal.
    EXPECT_EQ(p("%d %u %o %x", 22, &a, 22, &a, 22, &a, 22, &a), "97 97 141 61");
}

TEST(Printer, Numbers) {
    Printer p;
    Printer de("GERMAN_GERMANY.WE8ISO8859P1");
    const float quarter = 0.25f;
    const double third = 1.0 / 3;
    EXPECT_EQ(p("%.2f", 2, 3.14159), "3.14");
    // The decimal character comes from the context's handle, so the same call gives a comma here.
    EXPECT_EQ(de("%.2f", 2, 3.14159), "3,14");
    EXPECT_EQ(p("%e", 2, 1234.5), "1.234500e+03");
    EXPECT_EQ(p("%E", 2, 1234.5), "1.234500E+03");
    EXPECT_EQ(p("%G", 2, 0.00001234), "1.234000E-05");
    // Unlike the C %g, 0.5 keeps its trailing zeros, while whole values such as 100 and 0 print
    // without a point.
    EXPECT_EQ(p("%g|%g|%g", 2, 100.0, 2, 0.5, 2, 0.0), "100|0.500000|0");
    // 2.5 rounds to 3, away from zero, where rounding to even would give 2. With # and a precision
    // of 0 the result keeps the point and one digit.
    EXPECT_EQ(p("%f|%.0f|%#.0f", 2, 0.0, 2, 2.5, 2, 2.0), "0.000000|3|2.0");
    // The double nearest 9.995 lies slightly below it, so rounding its exact binary value would
    // give 9.99; the expected 10.00 needs rounding on the decimal digits.
    EXPECT_EQ(p("%.2f|%.2f", 2, 9.995, 2, -9.995), "10.00|-10.00")
        << "half away from zero adds a digit";
    EXPECT_EQ(p("%10.2f|%-10.2f|%010.2f|%+.2f|% .2f", 2, -3.14159, 2, 3.14159, 2, -3.14159, 2,
                3.14159, 2, 3.14159),
              "     -3.14|3.14      |-000003.14|+3.14| 3.14");
    // Zeros go after the sign. 1.234500e+03 is already 12 characters long, so the width of 12 adds
    // nothing.
    EXPECT_EQ(p("%+010.2f|%012e", 2, 3.14159, 2, 1234.5), "+000003.14|1.234500e+03");
    EXPECT_EQ(p("%.3e|%.0e", 2, -1.5e-120, 2, 5e100), "-1.500e-120|5e+100");
    EXPECT_EQ(p("%f %.1f", 16, &quarter, 19, &third), "0.250000 0.3");
    EXPECT_EQ(p("%s", 2, 2.5), "2.500000");
    const uint8_t pi[] = {4, 0xC1, 0x04, 0x0F, 0x10}; // 3.1415, length-prefixed
    EXPECT_EQ(p("%.3f|%e", 23, pi, 23, pi), "3.142|3.141500e+00");
    const uint8_t bare[] = {0xC1, 0x04, 0x0F, 0x10};
    const uint32_t four = 4;
    // Code 27 hands over the number without its leading length byte; the length comes from the
    // arguments instead.
    EXPECT_EQ(p("%.2f", 27, bare, &four, 1, 4), "3.14");
    EXPECT_EQ(p("%.2f|", 27, bare, &four, 1, 9), "3.14|")
        << "a length beyond the copy reads only the copy";
}

TEST(Printer, Strings) {
    Printer p;
    char mutable_text[] = "abcdef";
    // The precision cuts first and the width pads what is left: %8.3s gives three letters after
    // five blanks.
    EXPECT_EQ(p("%s|%8s|%-8s|%.3s|%8.3s|", 25, "hello", 25, "hello", 25, "hello", 25, "hello", 25,
                "hello"),
              "hello|   hello|hello   |hel|     hel|");
    const uint32_t six = 6, three = 3, big = 100;
    // Six bytes are copied and four of them count, so %s prints abcd; a precision of 2 then
    // shortens that to ab.
    EXPECT_EQ(p("%s|%.2s", 27, "abcdef", &six, 1, 4, 27, "abcdef", &six, 1, 4), "abcd|ab");
    EXPECT_EQ(p("%s|", 27, "abcdef", &three, 1, 5), "abc|") << "the length may exceed the copy";
    // Code 30 also stops at a zero byte: the copy size of 100 and the length of 9 both exceed the
    // text, yet only ab is printed.
    EXPECT_EQ(p("%s|%s|", 30, "abcdef", &three, 1, 2, 30, "ab", &big, 1, 9), "ab|ab|");
    // Copies: the list owns its strings.
    LsfArgList *list = lsfdl(p.ctx, 25, mutable_text, 27, mutable_text, &three, 1, 3, 0);
    ASSERT_NE(list, nullptr);
    // Overwriting the source after the list is built would change the output if the list had kept
    // pointers to it.
    std::strcpy(mutable_text, "XYZXYZ");
    char buf[64];
    const int32_t n = lsfpd(p.ctx, buf, sizeof buf, "%s %s", list);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "abcdef abc");
    EXPECT_EQ(lsfdrm(p.ctx, list), 0);
    // Silent codes print nothing and take their place.
    EXPECT_EQ(p("[%s%s%s%s%d]", 26, "x", 28, "ab", &three, 1, 1, 31, "ab", &three, 1, 1, 24,
                nullptr, 1, 7),
              "[7]");
}

TEST(Printer, MultibyteWidthsCountColumns) {
    Printer p("JAPANESE_JAPAN.JA16EUC");
    const std::string a = "\xa4\xa2", i = "\xa4\xa4"; // two double-width kana
    const std::string ai = a + i + "x";
    // Each kana fills two columns, so a precision of 3 has room for one and the odd column stays
    // unused.
    EXPECT_EQ(p("%.3s|", 25, ai.c_str()), a + "|") << "never splits a character";
    EXPECT_EQ(p("%.4s|", 25, ai.c_str()), a + i + "|");
    // Padding is counted in columns too: a two-column kana in a width of 6 gets four blanks,
    // though it is also two bytes long.
    EXPECT_EQ(p("%6s|%-6s|", 25, a.c_str(), 25, a.c_str()), "    " + a + "|" + a + "    |");
    // Room for one and a half characters writes one.
    EXPECT_EQ(p(3, "%s", 25, ai.c_str()), a);
}

TEST(Printer, ByteDump) {
    Printer p;
    const uint8_t b[] = {0x0A, 0xFF, 0x00};
    const uint32_t n = 3;
    // The precision is the number of digits for each byte, so 0x0A prints as 0a. Without it the
    // leading zero is dropped, and a width applies to each byte separately, with one blank between
    // the fields.
    EXPECT_EQ(p("%.2m", 27, b, &n, 1, 2), "0a ff");
    EXPECT_EQ(p("%M|%3m", 27, b, &n, 1, 3, 27, b, &n, 1, 2), "A FF 0|  a  ff");
}

TEST(Printer, ArgumentSelection) {
    Printer p;
    EXPECT_EQ(p("%(2)d %(1)d", 1, 10, 1, 20), "20 10");
    EXPECT_EQ(p("%*d|", 1, 5, 1, 42), "   42|");
    // A negative width taken from an argument means left adjustment, so -4 acts like the minus
    // flag with 4.
    EXPECT_EQ(p("%-*d|%*d|", 1, 4, 1, 42, 1, -4, 1, 42), "42  |42  |");
    EXPECT_EQ(p("%.*f", 1, 1, 2, 2.25), "2.3");
    // With a position before the star, the width comes from that argument and the value from the
    // next: the third gives 5, the fourth 42.
    EXPECT_EQ(p("%(3)*d|", 1, 0, 1, 0, 1, 5, 1, 42), "   42|");
    // A selected position does not move the running one. The first directive takes arguments 2 and
    // 3, yet the plain %d after it still starts at argument 1 and prints 10.
    EXPECT_EQ(p("%(2).*f %d", 1, 10, 1, 2, 2, 1.5), "1.50 10");
    // When the parentheses hold no number, the percent sign is dropped and the rest is copied as
    // plain text.
    EXPECT_EQ(p("%(x)d", 1, 1), "(x)d");
    EXPECT_EQ(p("%(9)d|%d", 1, 1), "|1") << "a missing argument prints nothing";
    EXPECT_EQ(p("%d|%d|", 1, 1), "1||");
    EXPECT_EQ(p("%q|%d", 1, 3), "|") << "an unknown letter takes its argument";
    EXPECT_EQ(p("abc%"), "abc");
    EXPECT_EQ(p("100%%"), "100%");
    EXPECT_EQ(p(""), "");
}

// Each mismatched directive still uses up its argument. Otherwise %c would meet the first integer
// and print it instead of leaving its brackets empty.
TEST(Printer, TypeMismatchesPrintNothing) {
    Printer p;
    const uint32_t n = 1;
    EXPECT_EQ(
        p("[%f][%m][%c][%x][%e][%d]", 1, 5, 1, 5, 2, 1.0, 25, "s", 25, "s", 27, "a", &n, 1, 1),
        "[][][][][][]");
}

TEST(Printer, ThirtyArguments) {
    Printer p;
    // 30 arguments print; 31 cannot be listed.
    std::string thirty = p("%(30)d", 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,
                           0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,
                           0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 30);
    EXPECT_EQ(thirty, "30");
    EXPECT_EQ(p("%d", 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
                1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
                1, 0, 1, 0, 1, 0, 1, 0),
              "<-1>");
    EXPECT_EQ(lsfdl(p.ctx, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
                    1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,
                    0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0),
              nullptr)
        << "a list of 31 arguments is not built";
    LsfArgList *list = lsfdl(p.ctx, 1, 2, 0);
    ASSERT_NE(list, nullptr);
    // Each insertion goes to the front and returns the same list. After 29 of them the last value,
    // 28, stands first and the original 2 has become argument 30.
    for (int k = 0; k < 29; ++k) ASSERT_EQ(lsfdi(p.ctx, list, 1, k), list);
    // The refused insertion leaves the list intact: it is still printed and dropped below.
    EXPECT_EQ(lsfdi(p.ctx, list, 1, 99), nullptr);
    EXPECT_EQ(lsfdi(p.ctx, list, 29, 99), nullptr) << "code 29 is not accepted";
    char buf[32];
    const int32_t n = lsfpd(p.ctx, buf, sizeof buf, "%d %(30)d", list);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "28 2");
    EXPECT_EQ(lsfdrm(p.ctx, list), 0);
    // Reading stops at a code that is not accepted.
    EXPECT_EQ(p("%d%d", 1, 1, 33, 1, 2), "1");
}

TEST(Printer, NeverWritesPastTheBuffer) {
    Printer p;
    const std::string full = p("%-8s|%08.3f|%#x|%s", 25, "abc", 2, 3.14159, 1, 255, 25, "tail");
    ASSERT_EQ(full, "abc     |0003.142|0xff|tail");
    const uint32_t exact = static_cast<uint32_t>(full.size());
    // The full text has 27 bytes. Smaller rooms must give its exact prefix, even when the cut
    // falls inside padding or a number, and the returned count is what was written, not what was
    // needed.
    for (uint32_t room : {0u, 1u, 5u, exact - 1, exact, exact + 1}) {
        const std::string got =
            p(room, "%-8s|%08.3f|%#x|%s", 25, "abc", 2, 3.14159, 1, 255, 25, "tail");
        EXPECT_EQ(got, full.substr(0, room < exact ? room : exact)) << room;
    }
}

TEST(Printer, ShiftBasedOutputClosesWithinTheBuffer) {
    Printer p("JAPANESE_JAPAN.JA16DBCS");
    // The shift bytes 0x0e and 0x0f enclose the pair, so one character needs 4 bytes and both need
    // 6. A room of 3 therefore writes nothing, and a room of 5 writes one closed character and
    // leaves the last byte unused, even for the bar that follows.
    const std::string two = "\x0e\x45\x41\x45\x42\x0f"; // two double-byte characters
    struct Case {
        uint32_t room;
        std::string out;
    } cases[] = {
        {0, ""},  {3, ""},        {4, "\x0e\x45\x41\x0f"}, {5, "\x0e\x45\x41\x0f"},
        {6, two}, {7, two + "|"}, {9, two + "|"},
    };
    for (const Case &c : cases) EXPECT_EQ(p(c.room, "%s|", 25, two.c_str()), c.out) << c.room;
    EXPECT_EQ(p(2, "ab%s", 25, two.c_str()), "ab");
}

// Wraps the va_list form so that it can be called with plain arguments. The caller must close them
// with a 0 code, as no wrapper adds one.
LsfArgList *list_of(LsfContext *ctx, ...) {
    va_list args;
    va_start(args, ctx);
    LsfArgList *list = lsfdlv(ctx, args);
    va_end(args);
    return list;
}
// Passes on the result of lsfdiv: the list itself when an argument was inserted, null when the
// first code is already 0.
LsfArgList *insert_into(LsfContext *ctx, LsfArgList *list, ...) {
    va_list args;
    va_start(args, list);
    LsfArgList *r = lsfdiv(ctx, list, args);
    va_end(args);
    return r;
}
int32_t print_v(LsfContext *ctx, char *buf, uint32_t size, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = lsfpv(ctx, buf, size, format, args);
    va_end(args);
    return n;
}

TEST(Printer, VariadicListForms) {
    Printer p;
    LsfArgList *list = list_of(p.ctx, 25, "b", 1, 3, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->reserved[0] | list->reserved[1], 0u);
    ASSERT_EQ(insert_into(p.ctx, list, 25, "a", 0), list);
    EXPECT_EQ(insert_into(p.ctx, list, 0), nullptr) << "no argument to insert";
    char buf[32];
    int32_t n = lsfpd(p.ctx, buf, sizeof buf, "%s%s%d", list);
    // The a was inserted ahead of the b, and the refused empty insertion changed nothing.
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "ab3");
    EXPECT_EQ(lsfdrm(p.ctx, list), 0);
    n = print_v(p.ctx, buf, sizeof buf, "%s=%.1f", 25, "x", 2, 0.25, 0);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "x=0.3");
    EXPECT_EQ(lsfdrm(p.ctx, nullptr), 0);
}

TEST(Printer, ContextFollowsItsHandle) {
    LsfContext *ctx = lsfini(nullptr);
    ASSERT_NE(ctx, nullptr);
    const LangId de = handle("GERMAN_GERMANY.WE8ISO8859P1");
    // The handle is replaced in a living context, and the next print must already use the new
    // decimal character.
    lsfsli(ctx, &de);
    char buf[16];
    int32_t n = lsfp(ctx, buf, sizeof buf, "%.1f", 2, 1.5, 0);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "1,5");
    lsfcln(ctx);
    lsfcln(nullptr);
    n = lsfp(nullptr, buf, sizeof buf, "%.1f", 2, 1.5, 0);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "1.5") << "no context: the default handle";
}

} // namespace
