// Time formatting under percent directives and integers into a cursor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "velmnt23/convert.h"
#include "velmnt23/strings.h"

namespace {

// The lookup takes the name's length without its zero byte. A locale it does not find fails the
// running test, with the name in the message.
LangId handle(const char *locale) {
    LangId h;
    EXPECT_NE(lihlntoid(locale, static_cast<uint32_t>(std::strlen(locale)), &h), nullptr) << locale;
    return h;
}

// 5 March 1995 10:07:09, a Sunday, day 63 of the year.
TimeRec march5(int hour = 10) {
    TimeRec t{};
    t.second = 9;
    t.minute = 7;
    t.hour = hour;
    t.day = 5;
    // Months count from 0, so 2 is March and %m prints 2 + 1 as 03.
    t.month = 2;
    // Years count from 1900, so 95 is 1995.
    t.year = 95;
    t.weekday = 0;
    // Days of the year count from 0: 31 of January, 28 of February and the 4 days of March before
    // the fifth make 63, which %j prints as 064.
    t.yearday = 63;
    return t;
}

// Runs liisftx through a fresh cursor and returns the text, checking on the way that the return
// value, the status result and the cursor's advance give the same length. The status code is
// handed out through code rather than asserted, so a test can expect an error; a caller that
// passes no pointer is not told of one.
std::string formatted(const char *format, const TimeRec &t, const LangId &h, uint32_t room = 256,
                      uint32_t *code = nullptr) {
    // Larger than the default room of 256, so the room argument is the tighter limit in these
    // calls.
    char buf[300];
    CharCursor c;
    limopen(buf, sizeof buf, &c, &h, 1);
    NlsStatus st{};
    const uint32_t n = liisftx(&c, room, format, &t, 1, &st);
    if (code) *code = st.status_code;
    // Only lack of room voids the text. Another error, such as 13 for an unknown directive, still
    // returns what was written, so the lengths must agree there too.
    if (st.status_code != NLS_NO_ROOM) {
        EXPECT_EQ(st.result, n);
        EXPECT_EQ(static_cast<uint32_t>(c.pos - c.start), n);
    } else {
        EXPECT_EQ(n, 0u);
        EXPECT_LE(st.result, room) << "the text reached stays, within the room";
    }
    // The length comes from n, so no terminator is needed, and a failure for lack of room gives an
    // empty string.
    return std::string(buf, n);
}

TEST(TimeFormat, Directives) {
    const LangId us = handle("AMERICAN_AMERICA.US7ASCII");
    struct Case {
        const char *format;
        TimeRec t;
        const char *text;
    } cases[] = {
        {"%d.%m.%Y", march5(), "05.03.1995"},
        {"[%D]", march5(), "[ 5]"},
        {"%H:%M:%S", march5(), "10:07:09"},
        {"%I", march5(0), "12"},
        {"%I", march5(13), "01"},
        {"%I%p", march5(12), "12pm"},
        {"%p", march5(11), "am"},
        {"%a %A %b %B", march5(), "sun sunday mar march"},
        {"%j %w %y %%", march5(), "064 0 95 %"},
        {"%c", march5(), "sun mar 03 10:07:09 1995"},
        {"%x|%X", march5(), "03/05/95|10:07:09"},
        {"%Y",
         [] {
             TimeRec t = march5();
             // 1900 - 1905 = -5, printed as a sign and four digits.
             t.year = -1905;
             return t;
         }(),
         "-0005"},
        {"%y",
         [] {
             TimeRec t = march5();
             // 1900 + 124 = 2024, of which %y keeps the last two digits.
             t.year = 124;
             return t;
         }(),
         "24"},
    };
    for (const Case &c : cases) {
        // Starts at a value that no case expects, so the check for 0 also shows that formatted
        // stored a status.
        uint32_t code = 99;
        EXPECT_EQ(formatted(c.format, c.t, us, 256, &code), c.text) << c.format;
        EXPECT_EQ(code, 0u) << c.format;
    }
}

// The %U column follows (yearday + 7 - weekday) / 7 in whole numbers, with Sunday as weekday 0:
// yearday 0 gives 7 / 7 = 1 on a Sunday but 6 / 7 = 0 on a Monday, and yearday 364 on a Saturday
// gives 365 / 7 = 52.
TEST(TimeFormat, WeekNumbers) {
    const LangId us = handle("AMERICAN_AMERICA.US7ASCII");
    struct Case {
        int yearday, weekday;
        const char *u, *w;
    } cases[] = {
        {0, 0, "01", "00"}, // Sunday 1 January
        {1, 1, "01", "00"}, // Monday 2 January
        {6, 6, "01", "00"}, // Saturday 7 January
        {0, 1, "00", "00"}, // Monday 1 January
        {7, 0, "02", "01"}, {364, 6, "52", "52"},
    };
    for (const Case &c : cases) {
        // Only the two fields below change. Day and month still say 5 March, so the expected
        // numbers cannot come from them.
        TimeRec t = march5();
        t.yearday = c.yearday;
        t.weekday = c.weekday;
        EXPECT_EQ(formatted("%U", t, us), c.u) << c.yearday << " " << c.weekday;
        EXPECT_EQ(formatted("%W", t, us), c.w) << c.yearday << " " << c.weekday;
    }
}

TEST(TimeFormat, UnknownDirectivesAndBadFields) {
    const LangId us = handle("AMERICAN_AMERICA.US7ASCII");
    uint32_t code = 0;
    // An unknown directive becomes a question mark and formatting goes on, so the day after it
    // still appears. The error remains in the status as 13.
    EXPECT_EQ(formatted("%q-%d", march5(), us, 256, &code), "?-05");
    EXPECT_EQ(code, 13u);
    TimeRec t = march5();
    // One past December, which is 11: the month name becomes a question mark, while %m still
    // prints 12 + 1 = 13.
    t.month = 12;
    t.weekday = -1;
    EXPECT_EQ(formatted("%b|%A|%m", t, us, 256, &code), "?|?|13");
    EXPECT_EQ(code, 13u);
    // A percent sign that ends the format has no directive letter and is treated like an unknown
    // one.
    EXPECT_EQ(formatted("ab%", march5(), us, 256, &code), "ab?");
    EXPECT_EQ(code, 13u);
}

TEST(TimeFormat, RoomRules) {
    const LangId us = handle("AMERICAN_AMERICA.US7ASCII");
    uint32_t code = 0;
    // "september" needs its length plus one.
    TimeRec sep = march5();
    // September, nine letters: ten bytes are enough and nine are not.
    sep.month = 8;
    EXPECT_EQ(formatted("%B", sep, us, 10, &code), "september");
    EXPECT_EQ(formatted("%B", sep, us, 9, &code), "");
    EXPECT_EQ(code, 6u);
    // A number needs a byte beyond its digits.
    EXPECT_EQ(formatted("%Y", march5(), us, 5, &code), "1995");
    EXPECT_EQ(formatted("%Y", march5(), us, 4, &code), "");
    EXPECT_EQ(code, 6u);
    // A literal needs one byte.
    EXPECT_EQ(formatted("abc", march5(), us, 3, &code), "abc");
    EXPECT_EQ(formatted("abc", march5(), us, 2, &code), "");
    EXPECT_EQ(code, 6u);
    // A layout that does not fit ends the outer call.
    EXPECT_EQ(formatted("%x", march5(), us, 8, &code), "");
    // The layout gives 03/05/95, eight characters, and its last number wants a ninth byte. The
    // failure inside the layout becomes the status of the whole call.
    EXPECT_EQ(code, 6u);
    // The status count is the format consumed, its zero byte included.
    char buf[64];
    CharCursor c;
    limopen(buf, sizeof buf, &c, &us, 1);
    NlsStatus st{};
    TimeRec t = march5();
    EXPECT_EQ(liisftx(&c, 64, "%d/%m", &t, 1, &st), 5u);
    EXPECT_EQ(st.count, 6u);
    // The cursor's limit bounds the room.
    limopen(buf, 3, &c, &us, 1);
    // The call offers 64 bytes, but the cursor was opened over 3, and the smaller bound decides.
    // The day and the slash fit; the month does not.
    EXPECT_EQ(liisftx(&c, 64, "%d/%m", &t, 1, &st), 0u);
    EXPECT_EQ(st.status_code, 6u);
}

TEST(TimeFormat, ConvertedIntoTheHandlesCharset) {
    // German names are stored in another charset than ISO 8859-1: "März".
    const LangId de = handle("GERMAN_GERMANY.WE8ISO8859P1");
    EXPECT_EQ(formatted("%B %d", march5(), de), "m\xE4rz 05");
    // EBCDIC: digits and names converted from the names' charset.
    const LangId ebcdic = handle("AMERICAN_AMERICA.WE8EBCDIC500");
    // EBCDIC digits are 0xF0 plus the digit, so 05 becomes F0 F5.
    EXPECT_EQ(formatted("%d", march5(), ebcdic), "\xF0\xF5");
    // A layout of the Japanese territory, into Shift-JIS.
    const LangId ja = handle("JAPANESE_JAPAN.JA16SJIS");
    const std::string x = formatted("%x", march5(), ja);
    ASSERT_GE(x.size(), 6u);
    EXPECT_EQ(x.substr(0, 4), "1995");
    // Japanese names, stored in JA16EUC: copied whole in their own charset,
    // then converted (Sunday, PM).
    TimeRec pm = march5(13);
    EXPECT_EQ(formatted("%A %p", pm, ja), "\x93\xFA\x97\x6A\x93\xFA \x8C\xDF\x8C\xE3");
    const LangId euc = handle("JAPANESE_JAPAN.JA16EUC");
    EXPECT_EQ(formatted("%A %p", pm, euc), "\xC6\xFC\xCD\xCB\xC6\xFC \xB8\xE1\xB8\xE5");
    uint32_t code = 0;
    // Three characters of two bytes each make six. The spare byte is counted on top of the length
    // in bytes, not in characters.
    EXPECT_EQ(formatted("%A", pm, euc, 6, &code), "") << "six bytes need a seventh";
    EXPECT_EQ(code, 6u);
    EXPECT_EQ(formatted("%A", pm, euc, 7), "\xC6\xFC\xCD\xCB\xC6\xFC");
    // The year, month and day signs in Shift-JIS.
    EXPECT_EQ(x, "1995\x94\x4E"
                 "03\x8C\x8E"
                 "05\x93\xFA");
}

TEST(TimeFormat, TerminatedBufferAtEveryRoom) {
    const LangId us = handle("AMERICAN_AMERICA.US7ASCII");
    const TimeRec t = march5();
    const std::string want = "sunday 05 march 1995";
    // The text has 20 bytes and its terminator takes one more, so 21 is the first room that
    // succeeds; 22 covers a room with a byte to spare.
    for (uint32_t room = 0; room <= want.size() + 2; ++room) {
        char buf[64];
        std::memset(buf, '#', sizeof buf);
        const uint32_t n = lihsftime(buf, room, "%A %d %B %Y", &t, &us);
        if (room > want.size()) {
            EXPECT_EQ(n, want.size()) << room;
            EXPECT_EQ(std::string(buf), want);
        } else {
            EXPECT_EQ(n, 0u) << room;
        }
        // The bytes from room onwards must keep their fill whether the call succeeded or not. With
        // room 0 that is the whole buffer.
        for (uint32_t i = room; i < sizeof buf; ++i) ASSERT_EQ(buf[i], '#') << "room " << room;
    }
}

TEST(IntegerFormat, Fields) {
    const LangId us = handle("AMERICAN_AMERICA.US7ASCII");
    struct Case {
        int32_t value;
        // The width counts the sign and the group separators, and zeros fill it up: -42 in width 5
        // is -0042, and 95 in width 5 with grouping is 0,095. Width 0 means no padding.
        uint32_t width, group;
        const char *text;
    } cases[] = {
        {1234567, 0, 1, "1,234,567"},
        {-42, 5, 0, "-0042"},
        {0, 0, 0, "0"},
        {42, 0, 0, "42"},
        {-2147483647 - 1, 0, 0, "-2147483648"},
        {95, 5, 1, "0,095"},
        {1995, 5, 1, "1,995"},
        {-1234, 0, 1, "-1,234"},
        {7, 3, 0, "007"},
        {123, 3, 0, "123"},
    };
    for (const Case &c : cases) {
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        CharCursor cur;
        limopen(buf, sizeof buf, &cur, &us, 1);
        NlsStatus st{};
        const uint32_t n = lii42b(&cur, sizeof buf, c.value, c.width, c.group, &st);
        EXPECT_EQ(std::string(buf, n), c.text) << c.value;
        EXPECT_EQ(st.status_code, 0u);
        EXPECT_EQ(cur.pos, cur.start + n);
        // The byte after the number keeps its fill: lii42b writes no terminator.
        EXPECT_EQ(buf[n], '#');
    }
    struct Bad {
        int32_t value;
        uint32_t room, width;
    } bad[] = {{123, 32, 2}, {123, 2, 0}, {-5, 1, 0}, {5, 3, 4}, {5, 0, 0}};
    // Each case fails as a whole: a width below the digits needed, a room below the text, a sign
    // without space for its digit, a width beyond the room, and no room at all. Nothing is written
    // and the cursor stays where it was.
    for (const Bad &b : bad) {
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        CharCursor cur;
        limopen(buf, sizeof buf, &cur, &us, 1);
        NlsStatus st{};
        EXPECT_EQ(lii42b(&cur, b.room, b.value, b.width, 0, &st), 0u) << b.value;
        EXPECT_EQ(st.status_code, 6u);
        EXPECT_EQ(buf[0], '#');
        EXPECT_EQ(cur.pos, cur.start);
    }
}

TEST(IntegerFormat, CharsetDigitsAndSeparators) {
    const LangId ebcdic = handle("AMERICAN_AMERICA.WE8EBCDIC500");
    char buf[8];
    CharCursor cur;
    limopen(buf, sizeof buf, &cur, &ebcdic, 1);
    NlsStatus st{};
    ASSERT_EQ(lii42b(&cur, sizeof buf, -7, 0, 0, &st), 2u);
    // 0x60 is the EBCDIC minus sign, so the sign is converted as well as the digit.
    EXPECT_EQ(std::string(buf, 2), "\x60\xF7");
    const LangId de = handle("GERMAN_GERMANY.WE8ISO8859P1");
    limopen(buf, sizeof buf, &cur, &de, 1);
    EXPECT_EQ(lii42b(&cur, sizeof buf, 1234567, 0, 1, &st), 0u) << "nine characters in eight";
    char wide[16];
    limopen(wide, sizeof wide, &cur, &de, 1);
    ASSERT_EQ(lii42b(&cur, sizeof wide, 1234567, 0, 1, &st), 9u);
    EXPECT_EQ(std::string(wide, 9), "1.234.567");
}

TEST(IntegerFormat, ShiftInFirstInADoubleByteSection) {
    const LangId dbcs = handle("JAPANESE_JAPAN.JA16DBCS");
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    CharCursor cur;
    limopen(buf, sizeof buf, &cur, &dbcs, 1);
    ASSERT_TRUE(cur.stateful);
    // Puts the cursor inside a double-byte section. Sign and digits are single-byte characters, so
    // a shift-in, 0x0F, has to come before them.
    cur.shifted = 1;
    NlsStatus st{};
    EXPECT_EQ(lii42b(&cur, 2, -7, 0, 0, &st), 0u) << "the shift-in needs its byte";
    // The failed call above must have left the shift state alone, or this one would write two
    // bytes instead of three.
    ASSERT_EQ(lii42b(&cur, 3, -7, 0, 0, &st), 3u);
    EXPECT_EQ(std::string(buf, 3), "\x0F\x60\xF7");
    EXPECT_EQ(cur.shifted, 0u);
}

} // namespace
