// Spelled numbers and years against an independent English speller, ordinal
// suffixes, Roman numerals, and reading numbers at a cursor.
#include "date_support.hpp"

#include <cstring>
#include <string>

#include "test_support.hpp"
#include "velmnt23/chars.h"

namespace {

// An independent speller: recursion over thousands, one blank between words.
std::string english(int64_t n) {
    // The index is the value itself, so entry 13 is "thirteen". A negative n would pass the first
    // test and read before the array; the callers here pass 0 to 999999999.
    static const char *small[] = {"zero",    "one",     "two",       "three",    "four",
                                  "five",    "six",     "seven",     "eight",    "nine",
                                  "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                  "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    // Indexed by the tens digit. Entries 0 and 1 only keep the places, because values below 20
    // return before this table is read.
    static const char *tens[] = {"",      "",      "twenty",  "thirty", "forty",
                                 "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (n < 20) return small[n];
    // 34 takes tens[3], a hyphen and small[4]; 30 has no remainder, so the hyphen is left out as
    // well.
    if (n < 100)
        return std::string(tens[n / 10]) + (n % 10 ? std::string("-") + small[n % 10] : "");
    // The remainder is spelled only when it is not zero, which keeps "zero" and a trailing blank
    // out of round numbers: 105 gives "one hundred five", 100 gives "one hundred".
    if (n < 1000) return english(n / 100) + " hundred" + (n % 100 ? " " + english(n % 100) : "");
    // The count of thousands can itself have three digits, so it recurses: 120000 is english(120)
    // plus " thousand".
    if (n < 1000000)
        return english(n / 1000) + " thousand" + (n % 1000 ? " " + english(n % 1000) : "");
    // There is no larger group name, so the wording holds for values below 1000000000.
    return english(n / 1000000) + " million" + (n % 1000000 ? " " + english(n % 1000000) : "");
}

// The ordinal of a cardinal text by its last word.
std::string ordinal_of(const std::string &cardinal) {
    // Words whose ordinal is not made by adding "th" or turning a final y into "ieth".
    static const struct {
        const char *word, *ordinal;
    } irregular[] = {{"one", "first"},     {"two", "second"},   {"three", "third"},
                     {"five", "fifth"},    {"eight", "eighth"}, {"nine", "ninth"},
                     {"twelve", "twelfth"}};
    // Only the word after the last blank or hyphen changes: "twenty-two" splits into "twenty-" and
    // "two", which gives "twenty-second". A single word has no separator, so the cut is 0 and the
    // head is empty.
    const size_t cut =
        cardinal.find_last_of(" -") == std::string::npos ? 0 : cardinal.find_last_of(" -") + 1;
    const std::string head = cardinal.substr(0, cut), last = cardinal.substr(cut);
    for (const auto &w : irregular)
        if (last == w.word) return head + w.ordinal;
    // "twenty" loses its y and becomes "twentieth". The hundreds, thousands and millions fall
    // through to the plain "th".
    if (last.back() == 'y') return head + last.substr(0, last.size() - 1) + "ieth";
    return head + last + "th";
}

// Calls lispln and turns its result into a string, with a null return shown as "NULL" so that
// failures can stand in the same tables as texts. The room must stay below 300, the size of the
// local buffer, for the check after the text to read inside it.
std::string spelled(int32_t value, uint32_t flags, uint32_t room = 256,
                    const LangId *lang = nullptr) {
    char out[300];
    // The fill makes a byte written behind the returned end visible, a terminating zero included.
    std::memset(out, '#', sizeof out);
    char *end = lispln(lang, value, out, room, flags);
    if (!end) return "NULL";
    EXPECT_EQ(out[end - out], '#') << "no terminator, nothing past the text";
    return std::string(out, static_cast<size_t>(end - out));
}

TEST(Spell, AgreesWithAnIndependentSpeller) {
    std::vector<int64_t> values;
    for (int64_t v = 0; v <= 2100; ++v) values.push_back(v);
    // Starts again at 2100 and grows about sevenfold, giving 14713, 103004, 721041 and so on up to
    // 247317804, so that each size of number is sampled without walking the whole range.
    for (int64_t v = 2100; v <= 999999999; v = v * 7 + 13) values.push_back(v);
    // Round values with empty groups, where a stray blank or group name would show, and the
    // largest value that can be spelled.
    for (int64_t v : {100000LL, 200000LL, 100100LL, 1000000LL, 100000000LL, 101000000LL,
                      110000000LL, 999999999LL, 1000001LL, 20000LL, 120000LL})
        values.push_back(v);
    int failures = 0;
    for (int64_t v : values) {
        const std::string want = english(v);
        // The expected ordinal of zero is "zeroeth", while ordinal_of would add a plain "th" and
        // give "zeroth".
        const std::string want_ordinal = v == 0 ? "zeroeth" : ordinal_of(want);
        const std::string got = spelled(static_cast<int32_t>(v), 0);
        const std::string got_ordinal = spelled(static_cast<int32_t>(v), LISP_ORDINAL);
        if (got != want || got_ordinal != want_ordinal) {
            ADD_FAILURE() << v << ": '" << got << "' / '" << got_ordinal << "', want '" << want
                          << "' / '" << want_ordinal << "'";
            // Stops after the sixth mismatch, so that one broken rule doesn't flood the log with
            // thousands of lines.
            if (++failures > 5) break;
        }
    }
}

TEST(Spell, KnownTextsAndLimits) {
    struct Case {
        int32_t value;
        uint32_t flags;
        const char *text;
    } cases[] = {
        {5, 0, "five"},
        {105, 0, "one hundred five"},
        {1234, 0, "one thousand two hundred thirty-four"},
        {100000, 0, "one hundred thousand"}, // one blank before the group name
        {300000000, 0, "three hundred million"},
        {999999999, 0,
         "nine hundred ninety-nine million nine hundred ninety-nine thousand nine hundred "
         "ninety-nine"},
        {1, LISP_ORDINAL, "first"},
        {3, LISP_ORDINAL, "third"},
        {12, LISP_ORDINAL, "twelfth"},
        {20, LISP_ORDINAL, "twentieth"},
        {22, LISP_ORDINAL, "twenty-second"},
        {100, LISP_ORDINAL, "one hundredth"},
        {101, LISP_ORDINAL, "one hundred first"},
        {1000, LISP_ORDINAL, "one thousandth"},
        {100000, LISP_ORDINAL, "one hundred thousandth"},
        {0, LISP_ORDINAL, "zeroeth"},
        {1000000000, 0, "NULL"},
        {-1, 0, "NULL"},
    };
    // The last two cases show the range: 1000000000 and -1 both return null.
    for (const Case &c : cases) EXPECT_EQ(spelled(c.value, c.flags), c.text) << c.value;
    // The room holds the text exactly, or the call fails and writes nothing.
    EXPECT_EQ(spelled(1234, 0, 36), "one thousand two hundred thirty-four");
    // The text is 36 bytes long, so a room of 35 is one short. No extra byte is needed for a
    // terminator.
    EXPECT_EQ(spelled(1234, 0, 35), "NULL");
    EXPECT_EQ(spelled(5, 0, 0), "NULL");
    char out[8];
    std::memset(out, '#', sizeof out);
    // "five" needs four bytes and gets three. The untouched first byte shows that the length is
    // checked before anything is stored.
    EXPECT_EQ(lispln(nullptr, 5, out, 3, 0), nullptr);
    EXPECT_EQ(out[0], '#');
}

TEST(Spell, ConvertedIntoTheHandlesCharset) {
    LangId ebcdic;
    // 29 is the length of the locale name, passed because the call takes a counted string.
    ASSERT_NE(lihlntoid("AMERICAN_AMERICA.WE8EBCDIC500", 29, &ebcdic), nullptr);
    char out[16];
    char *end = lispln(&ebcdic, 21, out, sizeof out, 0);
    ASSERT_NE(end, nullptr);
    // One byte for each of the ten characters of the text for 21, in the handle's character set.
    const unsigned char want[] = {0xA3, 0xA6, 0x85, 0x95, 0xA3, 0xA8, 0x60, 0x96, 0x95, 0x85};
    ASSERT_EQ(end - out, 10);
    EXPECT_EQ(std::memcmp(out, want, 10), 0);
    // The flag overrides the handle: the same call now leaves ASCII bytes, which can be compared
    // with a plain literal.
    end = lispln(&ebcdic, 21, out, sizeof out, LISP_US7ASCII);
    EXPECT_EQ(std::string(out, static_cast<size_t>(end - out)), "twenty-one");
    // The suffix is converted too, so the two bytes are those of "nd" in the handle's set.
    end = lisplth(&ebcdic, 2, out, 4);
    ASSERT_EQ(end - out, 2);
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x95);
    EXPECT_EQ(static_cast<unsigned char>(out[1]), 0x84);
}

TEST(Spell, OrdinalSuffixes) {
    // 11, 12, 13 and 111 take "th" in spite of their last digit, while 21 and 101 follow it. For
    // -1 the sign is ignored.
    struct Case {
        int32_t value;
        const char *suffix;
    } cases[] = {{1, "st"},   {2, "nd"},   {3, "rd"},   {4, "th"},  {11, "th"},
                 {12, "th"},  {13, "th"},  {21, "st"},  {22, "nd"}, {23, "rd"},
                 {111, "th"}, {101, "st"}, {100, "th"}, {-1, "st"}, {1000000, "th"}};
    for (const Case &c : cases) {
        char out[4];
        char *end = lisplth(nullptr, c.value, out, 4);
        ASSERT_NE(end, nullptr) << c.value;
        EXPECT_EQ(std::string(out, static_cast<size_t>(end - out)), c.suffix) << c.value;
    }
    char out[8];
    // Zero has no suffix and returns null.
    EXPECT_EQ(lisplth(nullptr, 0, out, 8), nullptr);
    // A room of 3 is refused although the suffix has two bytes; the calls above pass 4.
    EXPECT_EQ(lisplth(nullptr, 1, out, 3), nullptr);
}

TEST(Spell, Years) {
    // A year is read as two pairs when its last two digits are 10 or more, as in 1810 and 4712.
    // With a smaller second pair (1905, 2000, 1100), or below 100, it is spelled as an ordinary
    // number.
    struct Case {
        int32_t year;
        const char *text;
    } cases[] = {{1995, "nineteen ninety-five"},
                 {1905, "one thousand nine hundred five"},
                 {2000, "two thousand"},
                 {1810, "eighteen ten"},
                 {95, "ninety-five"},
                 {5, "five"},
                 {0, "zero"},
                 {4712, "forty-seven twelve"},
                 {1100, "one thousand one hundred"}};
    for (const Case &c : cases) {
        char out[64];
        char *end = lisply(nullptr, c.year, out, sizeof out);
        ASSERT_NE(end, nullptr) << c.year;
        EXPECT_EQ(std::string(out, static_cast<size_t>(end - out)), c.text);
    }
    char out[32];
    std::memset(out, '#', sizeof out);
    // "nineteen ninety-five" has exactly 20 bytes, so 20 is the smallest room that works.
    EXPECT_NE(lisply(nullptr, 1995, out, 20), nullptr);
    EXPECT_EQ(lisply(nullptr, 1995, out, 19), nullptr) << "no truncated year";
    EXPECT_EQ(lisply(nullptr, -1, out, 32), nullptr);
}

TEST(Roman, Numerals) {
    struct Case {
        int32_t value;
        const char *text;
    } cases[] = {{1, "i"},   {4, "iv"},   {9, "ix"},         {14, "xiv"},         {40, "xl"},
                 {90, "xc"}, {400, "cd"}, {1994, "mcmxciv"}, {3999, "mmmcmxcix"}, {2024, "mmxxiv"},
                 {12, "xii"}};
    for (const Case &c : cases) {
        char out[16];
        NlsStatus st{};
        // The text is taken by the returned length, not up to a zero byte.
        const uint32_t n = litnum(c.value, out, sizeof out, LIT_ROMAN, nullptr, &st);
        EXPECT_EQ(std::string(out, n), c.text);
        EXPECT_EQ(st.status_code, 0u);
    }
    // Status 10 is a value outside 1 to 3999, 11 a kind that isn't supported, and 6 a room too
    // small: 1994 needs seven letters and gets six. In each case the result is 0 and the buffer is
    // untouched.
    struct Bad {
        int32_t value;
        uint32_t room, kind, status;
    } bad[] = {{4000, 16, 1, 10}, {0, 16, 1, 10},  {-5, 16, 1, 10},
               {5, 16, 2, 11},    {1994, 6, 1, 6}, {1, 0, 1, 6}};
    for (const Bad &b : bad) {
        char out[16];
        std::memset(out, '#', sizeof out);
        NlsStatus st{};
        EXPECT_EQ(litnum(b.value, out, b.room, b.kind, nullptr, &st), 0u);
        EXPECT_EQ(st.status_code, b.status) << b.value;
        EXPECT_EQ(out[0], '#');
    }
    char out[7];
    NlsStatus st{};
    // "mcmxciv" fills the seven bytes completely, which leaves no place for a terminator.
    EXPECT_EQ(litnum(1994, out, 7, 1, nullptr, &st), 7u);
}

// Keeps a handle, a cursor and the text together for one read. The text is a member so that the
// bytes given to limcpen outlive the constructor's argument.
struct Reader {
    LangId lang;
    CharCursor cursor;
    std::string text;
    Reader(const char *locale, const std::string &t, uint32_t limit = 0xFFFFFFFF) : text(t) {
        EXPECT_NE(lihlntoid(locale, static_cast<uint32_t>(std::strlen(locale)), &lang), nullptr);
        // The default limit stands for the whole text; a smaller one ends the input early while
        // the buffer goes on.
        limcpen(text.data(), limit == 0xFFFFFFFF ? static_cast<uint32_t>(text.size()) : limit,
                &cursor, &lang);
    }
    // Bytes consumed so far, compared with the count in the status.
    size_t at() const { return static_cast<size_t>(cursor.pos - cursor.start); }
};

TEST(Roman, Months) {
    // The longest beginning that is a month from 1 to 12 is taken, in either case. "VIIX" stops at
    // VII and "XIII" at XII, and the cursor stays on the first letter not used.
    struct Case {
        const char *text;
        uint32_t room;
        int32_t month;
        uint32_t count;
    } cases[] = {{"viii", 10, 8, 4}, {"VIIX", 10, 7, 3}, {"XIII", 10, 12, 3},
                 {"iv-", 10, 4, 2},  {"xi", 10, 11, 2},  {"VIII", 2, 6, 2},
                 {"q", 10, 0, 0},    {"", 10, 0, 0},     {"X", 0, 0, 0}};
    for (const Case &c : cases) {
        Reader r("AMERICAN_AMERICA.US7ASCII", c.text);
        NlsStatus st{};
        EXPECT_EQ(litrmm(&r.cursor, c.room, &st), c.month) << c.text;
        EXPECT_EQ(st.count, c.count) << c.text;
        EXPECT_EQ(r.at(), c.count) << c.text;
        // When no month is found the status is 12, and the cursor has not moved.
        EXPECT_EQ(st.status_code, c.month ? 0u : 12u) << c.text;
    }
    // The cursor's limit bounds the read as the room does.
    Reader r("AMERICAN_AMERICA.US7ASCII", "VIII", 2);
    NlsStatus st{};
    EXPECT_EQ(litrmm(&r.cursor, 10, &st), 6);
}

TEST(NumericText, Decimal) {
    // Status 9 means no digits, and then even a sign is left unread. Status 10 is overflow: the
    // cursor stops before the digit that would exceed the limit, so "2147483648" reports nine
    // bytes. A digit maximum of 0 is no error and reads nothing. With grouping on, the comma
    // counts as a consumed byte.
    struct Case {
        const char *text;
        uint32_t max_digits, group;
        int32_t value;
        uint32_t status, count;
    } cases[] = {
        {"12345", 4, 0, 1234, 0, 4},
        {"1,995", 9, 1, 1995, 0, 5},
        {"1,995", 9, 0, 1, 0, 1},
        {"-42x", 9, 0, -42, 0, 3},
        {"+7", 9, 0, 7, 0, 2},
        {"-x", 9, 0, 0, 9, 0},
        {"x", 9, 0, 0, 9, 0},
        {"", 9, 0, 0, 9, 0},
        {"2147483647", 10, 0, 2147483647, 0, 10},
        {"2147483648", 10, 0, 0, 10, 9},
        {"-2147483648", 11, 0, 0, 10, 10},
        {"99", 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Reader r("AMERICAN_AMERICA.WE8ISO8859P1", c.text);
        NlsStatus st{};
        EXPECT_EQ(lit24s(&r.cursor, c.max_digits, c.group, &st), c.value) << c.text;
        EXPECT_EQ(st.status_code, c.status) << c.text;
        EXPECT_EQ(st.count, c.count) << c.text;
        EXPECT_EQ(r.at(), c.count) << c.text;
    }
    Reader r16("AMERICAN_AMERICA.US7ASCII", "32768");
    NlsStatus st{};
    // After 3276 the next digit would give 32768, above the 16-bit maximum of 32767, so four bytes
    // are consumed and the value is 0.
    EXPECT_EQ(lit2ws(&r16.cursor, 9, 0, &st), 0);
    EXPECT_EQ(st.status_code, 10u);
    EXPECT_EQ(r16.at(), 4u);
    Reader neg16("AMERICAN_AMERICA.US7ASCII", "-32767");
    EXPECT_EQ(lit2ws(&neg16.cursor, 9, 0, &st), -32767);
    // The limit ends the number even where the buffer goes on.
    Reader limited("AMERICAN_AMERICA.US7ASCII", "123456", 3);
    EXPECT_EQ(lit24s(&limited.cursor, 9, 0, &st), 123);
    // EBCDIC sign and digits.
    Reader ebcdic("AMERICAN_AMERICA.WE8EBCDIC500", "\x60\xF4\xF2");
    EXPECT_EQ(lit24s(&ebcdic.cursor, 9, 0, &st), -42);
    // A multibyte character ends the number, and cannot start one.
    Reader sjis("JAPANESE_JAPAN.JA16SJIS", "12\x82\x4F");
    EXPECT_EQ(lit24s(&sjis.cursor, 9, 0, &st), 12);
    EXPECT_EQ(sjis.at(), 2u);
    // The failed read starts where the first one stopped, on the two-byte character.
    EXPECT_EQ(lit24s(&sjis.cursor, 9, 0, &st), 0);
    EXPECT_EQ(st.status_code, 9u);
}

TEST(NumericText, Hexadecimal) {
    // Leading zeros don't count towards the size, so "0000ffff" fits the narrow reader, while
    // "10000" overflows at its fifth digit. The wide reader stops "123456789" before the ninth.
    struct Case {
        const char *text;
        bool wide;
        uint32_t value, status, count;
    } cases[] = {{"FFFF", false, 65535, 0, 4},
                 {"10000", false, 0, 10, 4},
                 {"0000ffff", false, 65535, 0, 8},
                 {"7fFFffFF", true, 0x7FFFFFFF, 0, 8},
                 {"123456789", true, 0, 10, 8},
                 {"1aG", true, 0x1A, 0, 2},
                 {"g1", true, 0, 9, 0},
                 {"", true, 0, 9, 0}};
    for (const Case &c : cases) {
        Reader r("AMERICAN_AMERICA.US7ASCII", c.text);
        NlsStatus st{};
        const uint32_t v = c.wide ? lith24(&r.cursor, &st) : lith2w(&r.cursor, &st);
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(st.status_code, c.status) << c.text;
        EXPECT_EQ(st.count, c.count) << c.text;
        EXPECT_EQ(r.at(), c.count) << c.text;
    }
}

} // namespace
