/** \file
 * Dates: the date records, the date context and calendar arithmetic. */
#ifndef VELMNT23_DATE_H
#define VELMNT23_DATE_H

#include <stddef.h>
#include <stdint.h>

#include "chars.h"
#include "frame.h"
#include "locale.h"

VELMNT23_BEGIN_DECLS

/* ---- Records ----------------------------------------------------------------
 *
 * A date runs from 1 January 4712 BC (year -4712) to 31 December 4712, to the
 * second. Dates before 15 October 1582 are Julian-calendar dates; 5 to 14
 * October 1582 do not exist. Years count astronomically inside the arithmetic:
 * year 0 lies between -1 and 1 and is a leap year, so routines that compute a
 * date can give year 0, which ldtchk reports.
 */

/** The internal date; routines copy it as a whole, spare byte included. */
typedef struct DateRec {
    int16_t year; /**< -4712 to 4712, not 0 */
    int8_t month; /**< 1 to 12 */
    int8_t day;   /**< 1 to the length of the month */
    int8_t hour;  /**< 0 to 23 */
    int8_t minute;  /**< 0 to 59 */
    int8_t second;  /**< 0 to 59 */
    uint8_t spare;  /**< unused; copied with the record */
} DateRec;

/** The seven-byte stored form. */
typedef struct DateExt {
    uint8_t century; /**< 100 + year / 100, truncated toward zero */
    uint8_t year;    /**< 100 + year % 100, with the sign of the year */
    uint8_t month;   /**< 1 to 12 */
    uint8_t day;     /**< 1 to 31 */
    uint8_t hour;    /**< hour + 1 */
    uint8_t minute;  /**< minute + 1 */
    uint8_t second;  /**< second + 1 */
} DateExt;

/** The Julian pair: day 1 is 1 January 4712 BC, 3442447 is 31 December 4712. */
typedef struct JulianTime {
    int32_t day;     /**< the Julian day number */
    int32_t seconds; /**< since midnight, 0 to 86399 */
} JulianTime;

/** What ldtads adds: days, then seconds, both signed. */
typedef struct DateDelta {
    int32_t days;    /**< days to add, signed */
    int32_t seconds; /**< seconds to add, signed */
} DateDelta;

struct DateCtx;

/**
 * The error handler of a date context. It is called with the context and the
 * error code (600, 1419 to 1421, 1800 to 1899) and must not return: it leaves
 * by longjmp to a recovery point of its owner, or by throwing (the library is
 * built with unwinding tables). The frames it leaves hold nothing to release
 * and no half-written output: a routine writes its outputs only once it has
 * succeeded. The routines that can call the handler are therefore not
 * noexcept. Should a handler return anyway (or be null), the routine returns
 * at once with its outputs untouched (ldtgtz then returns -1).
 */
typedef void (*DateErrorFn)(struct DateCtx *ctx, int32_t code);

/** Size of the compiled default date format. */
#define LDT_DEFAULT_FORMAT_SIZE 24

/** The date context, filled by ldtini and owned by the caller. */
typedef struct DateCtx {
    uint8_t pad_state;    /**< while a model compiles: 16 padded, 0 fill mode */
    const LangId *lang;   /**< names and first day of the week; may be null */
    DateErrorFn on_error; /**< never returns */
    void *user_data;      /**< the handler's own */
    /** The compiled default date format. */
    uint8_t default_format[LDT_DEFAULT_FORMAT_SIZE];
    NlsStatus status;   /**< passed to the locale and string routines */
    uint8_t exact_mode; /**< FX while a text is parsed */
    DateRec fixed_date; /**< the clock's fixed date; year 0 marks it empty */
} DateCtx;

/** A row of ldttzn: a lower-case three-letter name, zero-terminated, and its
   offset from GMT in minutes. */
typedef struct DateZone {
    char name[4];   /**< lower-case abbreviation and a zero */
    int32_t offset; /**< minutes from GMT */
} DateZone;

/** The 18 time-zone abbreviations, "adt" to "yst", in their fixed order. */
VELMNT23_API extern const DateZone ldttzn[18];

/** Forms of ldtchk. */
enum { LDT_FORM_REC = 0, LDT_FORM_JULIAN = 1, LDT_FORM_EXT = 2 };

/** ldtchk bits; 0 means valid. Pairs such as 3 (day 0) combine two bits. */
enum {
    LDT_BAD_DAY_HIGH = 0x0001, /**< DateRec/DateExt: day past the month's end;
                                  JulianTime: day above 3442447 */
    LDT_BAD_DAY_ZERO = 0x0003, /**< day 0, Julian day 0 */
    LDT_BAD_MONTH_HIGH = 0x0004,
    LDT_BAD_MONTH_ZERO = 0x000C,
    LDT_BAD_YEAR_HIGH = 0x0010,
    LDT_BAD_YEAR_LOW = 0x0030,
    LDT_BAD_HOUR_HIGH = 0x0040,
    LDT_BAD_HOUR_ZERO = 0x00C0, /**< DateExt hour byte 0 */
    LDT_BAD_MINUTE_HIGH = 0x0100,
    LDT_BAD_MINUTE_ZERO = 0x0300, /**< DateExt minute byte 0 */
    LDT_BAD_SECOND_HIGH = 0x0400, /**< JulianTime: seconds above 86399 */
    LDT_BAD_SECOND_ZERO = 0x0C00, /**< DateExt second byte 0 */
    LDT_BAD_GAP = 0x1000,         /**< 5 to 14 October 1582 */
    LDT_BAD_YEAR_ZERO = 0x2000,
    LDT_BAD_FORM = 0x8000
};

/** Error codes of the calendar routines, given to the handler. */
enum {
    LDT_ERR_NO_FORMAT = 600,
    LDT_ERR_BAD_UNIT = 1421,
    LDT_ERR_YEAR_RANGE = 1841,
    LDT_ERR_DAY_OF_YEAR = 1848,
    LDT_ERR_JULIAN = 1854,
    LDT_ERR_ZONE = 1857
};

/* ---- The clock ---------------------------------------------------------- */

/** The current local date and time and its milliseconds; the context's fixed
   date instead, with 0 milliseconds, while one is set. */
VELMNT23_API void sldtgd(DateCtx *ctx, DateRec *date, uint32_t *milliseconds) VELMNT23_NOEXCEPT;
/** Sets the fixed date of the clock; a null date clears it. */
VELMNT23_API void ldtfxd(DateCtx *ctx, const DateRec *date) VELMNT23_NOEXCEPT;

/* ---- Checks and conversions -------------------------------------------- */

/**
 * The problems of a date as the LDT_BAD_* bit set, 0 when valid. form selects
 * the record (LDT_FORM_*); any other form, or a null record, gives
 * LDT_BAD_FORM. ctx may be null.
 * A DateRec with a negative month reports LDT_BAD_MONTH_ZERO (the day is not
 * tested); negative day and time fields set no bit.
 */
VELMNT23_API uint32_t ldtchk(DateCtx *ctx, const void *record, uint32_t form) VELMNT23_NOEXCEPT;
/** The Julian day of a calendar date, not validated (a gap date counts as Julian). */
VELMNT23_API int32_t ldtctj(DateCtx *ctx, int32_t year, int32_t month,
                            int32_t day) VELMNT23_NOEXCEPT;
/** The calendar date of a Julian day; below 1 is error 1854. */
VELMNT23_API void ldtjtc(DateCtx *ctx, int32_t julian, int16_t *year, int8_t *month, int8_t *day);
/** Month and day of a day of the year; day 366 of a common year is error 1848.
   Days outside 1 to 366 give no meaningful date. */
VELMNT23_API void ldtdyc(DateCtx *ctx, int32_t year, int32_t day_of_year, int8_t *month,
                         int8_t *day);
/** Weekday 1 to 7 of a Julian day, 1 being the territory's first day of the
   week (Sunday when the context has no handle). */
VELMNT23_API int32_t ldtdow(DateCtx *ctx, int32_t julian) VELMNT23_NOEXCEPT;
/** DateRec to JulianTime. */
VELMNT23_API void ldtdtd(DateCtx *ctx, const DateRec *date, JulianTime *out) VELMNT23_NOEXCEPT;
/** JulianTime to DateRec; a Julian day below 1 is error 1854. */
VELMNT23_API void ldtdfd(DateCtx *ctx, const JulianTime *jt, DateRec *out);
/** JulianTime to the day number (day + seconds / 86400), written bare into out
   (LNM_MAX_LENGTH bytes of room); returns its length. */
VELMNT23_API uint32_t ldtdyf(DateCtx *ctx, const JulianTime *jt, uint8_t *out) VELMNT23_NOEXCEPT;
/** A day number of length bytes (0: length-prefixed) to a JulianTime, the
   seconds rounded half away from zero. */
VELMNT23_API void ldtftd(DateCtx *ctx, const uint8_t *number, uint32_t length,
                         JulianTime *out) VELMNT23_NOEXCEPT;
/** DateRec to the seven-byte form, not validated. */
VELMNT23_API void ldtite(DateCtx *ctx, const DateRec *date, DateExt *out) VELMNT23_NOEXCEPT;

/* ---- Arithmetic ----------------------------------------------------------
 * An output record may be the input record.
 */

/** Adds months; the last day of a month stays the last day, a day the new month
   lacks becomes its last. A year above 4712 is error 1841. */
VELMNT23_API void ldtadm(DateCtx *ctx, DateRec *out, const DateRec *in, int32_t months);
/** Adds days and seconds; not validated beyond the Julian-day conversion (a
   Julian day below 1 is error 1854; one past 2^31 - 1, error 1841). */
VELMNT23_API void ldtads(DateCtx *ctx, DateRec *out, const DateRec *in, const DateDelta *delta);
/** -1, 0 or 1 as a is before, equal to or after b. */
VELMNT23_API int32_t ldtcmp(const DateRec *a, const DateRec *b) VELMNT23_NOEXCEPT;
/** The months from b to a as a number, written bare into out (LNM_MAX_LENGTH
   bytes of room); returns its length. */
VELMNT23_API uint32_t ldtsbm(DateCtx *ctx, uint8_t *out, const DateRec *a,
                             const DateRec *b) VELMNT23_NOEXCEPT;
/** The first date 1 to 7 days after in whose weekday number is weekday (1 to 7;
   other values are taken modulo 7). */
VELMNT23_API void ldtnxd(DateCtx *ctx, DateRec *out, const DateRec *in, int32_t weekday);
/** in with the day set to the last day of its month. */
VELMNT23_API void ldtldd(DateCtx *ctx, DateRec *out, const DateRec *in) VELMNT23_NOEXCEPT;
/** ISO week 1 to 53 and ISO year of a date, from a 28-year cycle table that
   agrees with the calendar for 1901 to 2100. */
VELMNT23_API int32_t ldtisw(DateCtx *ctx, const DateRec *date) VELMNT23_NOEXCEPT;
/** The ISO year of a date (the year its ISO week belongs to), as ldtisw. */
VELMNT23_API int32_t ldtisy(DateCtx *ctx, const DateRec *date) VELMNT23_NOEXCEPT;

/** Date element codes that serve as units of ldttrn and ldtrnd. */
enum {
    LDT_UNIT_CC = 1,
    LDT_UNIT_SCC = 2,
    LDT_UNIT_YYYY = 10,
    LDT_UNIT_Q = 16,
    LDT_UNIT_MM = 17,
    LDT_UNIT_IW = 18,
    LDT_UNIT_WW = 19,
    LDT_UNIT_W = 20,
    LDT_UNIT_D = 21,
    LDT_UNIT_DD = 22,
    LDT_UNIT_HH24 = 24,
    LDT_UNIT_HH = 25,
    LDT_UNIT_MI = 26
};

/**
 * Truncates in to unit; another unit is error 1421. Year 0 is no date: a
 * century truncation that reaches it (years -99 to 99) gives year 1, or -1
 * for a negative year, instead.
 */
VELMNT23_API void ldttrn(DateCtx *ctx, DateRec *out, const DateRec *in, int32_t unit);
/**
 * Rounds in to unit; another unit is error 1421. A result past 31 December
 * 4712 is error 1841 (as for ldtadm). A result in year 0 (a date of year -1
 * rounded up) is given year 1 instead, the year that follows -1; a century
 * rounding keeps the era of in, as ldttrn does.
 */
VELMNT23_API void ldtrnd(DateCtx *ctx, DateRec *out, const DateRec *in, int32_t unit);

/* ---- Time zones ---------------------------------------------------------- */

/** The ldttzn row whose name matches, ignoring ASCII case; length 0 means a
   zero-terminated name. No match is error 1857. */
VELMNT23_API int32_t ldtgtz(DateCtx *ctx, const char *name, uint32_t length);

/* ---- Format models -----------------------------------------------------------
 *
 * A model such as DD-MON-YYYY HH24:MI:SS is compiled into at most 255 bytes
 * of entries: an element (its code 1 to 41, then a modifier byte), a literal
 * (42 plus its length in characters, then its bytes) or the end (0, then the
 * padding state). Modifier bits: LDT_MOD_*. A compiled format is read up to
 * its end entry and never beyond 255 bytes; one that has no readable end entry
 * within them, or holds an entry that cannot be read, is error 1419 (1420 for
 * ldtifs). In a shift-based charset a literal is stored so that it ends in
 * single-byte mode (a closing shift-in is added when the model left it open).
 */

/** Modifier bits of an element entry. */
enum {
    LDT_MOD_TH = 1,       /**< ordinal suffix */
    LDT_MOD_SP = 2,       /**< spelled out */
    LDT_MOD_INITCAP = 4,  /**< initial capitals */
    LDT_MOD_UPPER = 8,    /**< upper case; neither 4 nor 8 is lower case */
    LDT_MOD_PADDED = 16   /* clear where FM was in force */
};

/** Error codes of the models and of printing, given to the handler. */
enum {
    LDT_ERR_CANNOT_PRINT = 1419,
    LDT_ERR_NO_KEYWORD = 1420,
    LDT_ERR_LITERAL_LONG = 1800,
    LDT_ERR_NO_ROOM = 1801,
    LDT_ERR_TWICE = 1810,
    LDT_ERR_NOT_FOR_INPUT = 1820,
    LDT_ERR_BAD_MODEL = 1821,
    LDT_ERR_UNIT_FOLLOWED = 1898,
    LDT_ERR_NOT_A_UNIT = 1899
};

/** An entry of a keyword table: the keyword (zero-padded), its length and its
   value (an element code, modifier bits, or an indicator's value). A table
   ends with an entry of length 0. */
typedef struct DateKeyword {
    char keyword[7]; /**< the keyword, zero-padded */
    uint8_t length;  /**< its length; 0 ends the table */
    uint8_t code;    /**< element code, modifier bits or indicator value */
} DateKeyword;

/** Tables of ldtktb. */
enum { LDT_TABLE_KEYWORDS = 0, LDT_TABLE_SUFFIXES = 1, LDT_TABLE_INDICATORS = 2 };

/** Deliberate extra: the keyword tables (46 keywords, the four suffixes, the
   four indicators with periods), sorted as ldtmfn needs; null for another
   value. */
VELMNT23_API const DateKeyword *ldtktb(uint32_t which) VELMNT23_NOEXCEPT;

/** Clears ctx, stores the handler, its data and lang, and compiles lang's
   default date format (locale item 61) for input into default_format; an
   empty one is error 600. lang may be null. */
VELMNT23_API void ldtini(DateCtx *ctx, const LangId *lang, DateErrorFn on_error, void *user_data);
/** Compile a model of text_length bytes for input (ldtsti) or output (ldtsto)
   into out_room bytes; the bytes written, end entry included. out is written
   only when the whole model compiled. */
VELMNT23_API uint32_t ldtsti(DateCtx *ctx, const char *text, uint8_t text_length, uint8_t *out,
                             uint8_t out_room);
/** Compile a model for output; as ldtsti. */
VELMNT23_API uint32_t ldtsto(DateCtx *ctx, const char *text, uint8_t text_length, uint8_t *out,
                             uint8_t out_room);
/** The model text of a compiled format, zero-terminated within out_room bytes
   (written only when it fits); its length. A one-character literal | or " is
   quoted, so that the text compiles back to the same entries. */
VELMNT23_API uint32_t ldtifs(DateCtx *ctx, const uint8_t *compiled, char *out, uint32_t out_room);
/** Reads the entry at *position and advances *position past it: returns 0 (end),
   the element code or 42 plus the characters of a literal. length_out gets the
   modifier byte, or a literal's length in bytes, and text_out its first byte.
   An entry that cannot be read returns 0 and leaves *position. */
VELMNT23_API uint32_t ldtdnf(DateCtx *ctx, const uint8_t **position, uint32_t *length_out,
                             const uint8_t **text_out) VELMNT23_NOEXCEPT;
/** The entry of table with the longest keyword matching the start of the text
   (ASCII case folded; | and text_end read as the end), or null. */
VELMNT23_API const DateKeyword *ldtmfn(DateCtx *ctx, const char *text, const char *text_end,
                                       const DateKeyword *table) VELMNT23_NOEXCEPT;
/** The largest number of bytes ldtdts can write for the compiled format (null:
   the default format), terminator excluded: characters times the handle's
   bytes per character (plus 1 in a shift-based charset, and 1 more for the
   closing shift-in). A spelled number counts its element's widest spelling
   (78 for J), an indicator the longer of its two texts in the language. */
VELMNT23_API uint32_t ldtmxsz(DateCtx *ctx, const uint8_t *compiled);
/** The element code of a rounding or truncation unit of length bytes. */
VELMNT23_API int32_t ldtgpc(DateCtx *ctx, const char *text, uint32_t length);

/* ---- Date to text ------------------------------------------------------------
 *
 * ldtdts writes date with the compiled format (null: the context's default
 * format) into out_room bytes in the handle's charset, zero-terminated when
 * the room allows, and returns the length without the terminator. The date is
 * not validated: a field an element cannot use (a month without a name) is
 * error 600, and no room for the next element or literal is 1801, what was
 * written before staying in out. A TH suffix of the value 0 is "th". A context
 * without a handle prints as AMERICAN_AMERICA.US7ASCII. ldtmxsz bytes always
 * suffice for the text.
 */
/** Date to text: see the section above. */
VELMNT23_API uint32_t ldtdts(DateCtx *ctx, char *out, uint16_t out_room, const DateRec *date,
                             const uint8_t *compiled);

/* ---- Spelled numbers, Roman numerals and numeric text --------------------
 *
 * The words are English, built in US7ASCII and converted into the handle's
 * charset (a null handle leaves them in US7ASCII). The spelling routines write
 * no terminator and return the address after the text, or null when it does
 * not fit in room (nothing is written then) or cannot be spelled.
 */

/** lispln flags. */
#define LISP_ORDINAL 1u    /**< first, twenty-second */
#define LISP_US7ASCII 128u /**< leave the text in US7ASCII */

/** Spells value, 0 to 999,999,999, in words ("one hundred twenty-three"); one
   blank separates words, also before a group name after a hundred ("one
   hundred thousand"). */
VELMNT23_API char *lispln(const LangId *lang, int32_t value, char *out, uint32_t room,
                          uint32_t flags) VELMNT23_NOEXCEPT;
/** The ordinal suffix of value ("st", "nd", "rd", "th"); null when value is 0 or
   room is below 4. A negative value takes the suffix of its magnitude. */
VELMNT23_API char *lisplth(const LangId *lang, int32_t value, char *out,
                           uint32_t room) VELMNT23_NOEXCEPT;
/** Spells a year (0 and up) as it is spoken: 1995 "nineteen ninety-five";
   a year ending in 00 to 09 as a number (1905 "one thousand nine hundred
   five"). Null when the text does not fit in room (nothing is written then). */
VELMNT23_API char *lisply(const LangId *lang, int32_t year, char *out,
                          uint32_t room) VELMNT23_NOEXCEPT;

/** litnum kinds. */
#define LIT_ROMAN 1u

/** value as text of kind (LIT_ROMAN: lower-case Roman numerals in US7ASCII, not
   converted). Returns the length written (no terminator), or 0 with status 11
   for another kind, 10 for a value outside 1 to 3999, 6 when room is short. */
VELMNT23_API uint32_t litnum(int32_t value, char *out, uint32_t room, uint32_t kind,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Reads a Roman month numeral (I to XII, any case) at the cursor within room
   bytes (and the cursor's limit), advancing past it. Returns the month, or 0
   with status 12; the status count is the bytes read. */
VELMNT23_API int32_t litrmm(CharCursor *cursor, uint32_t room, NlsStatus *status) VELMNT23_NOEXCEPT;
/**
 * Read a signed decimal integer of at most max_digits digits at the cursor
 * (within its limit) into 32 or 16 bits; group nonzero passes the handle's
 * group character after a digit. The cursor moves past what was read, and the
 * status count is those bytes. Status 9: no digit (nothing read); status 10:
 * beyond 2147483647 or 32767 (result 0, the cursor on the digit that
 * overflowed).
 */
VELMNT23_API int32_t lit24s(CharCursor *cursor, uint32_t max_digits, uint32_t group,
                            NlsStatus *status) VELMNT23_NOEXCEPT;
/** As lit24s, into 16 bits (beyond 32767 is status 10). */
VELMNT23_API int16_t lit2ws(CharCursor *cursor, uint32_t max_digits, uint32_t group,
                            NlsStatus *status) VELMNT23_NOEXCEPT;
/** Read an unsigned hexadecimal integer at the cursor into 32 or 16 bits; status
   9 when the first character is no hexadecimal digit, 10 beyond 8 or 4
   significant digits (result 0, the cursor on the digit that overflowed). */
VELMNT23_API uint32_t lith24(CharCursor *cursor, NlsStatus *status) VELMNT23_NOEXCEPT;
/** As lith24, into 16 bits (beyond 4 significant digits is status 10). */
VELMNT23_API uint16_t lith2w(CharCursor *cursor, NlsStatus *status) VELMNT23_NOEXCEPT;

/* ---- Text to date ----------------------------------------------------------
 *
 * A text is read by a compiled input format (or, for a null format, the
 * context's default format): white space before each entry is passed outside
 * exact mode (FX), a literal's characters need not match (a punctuation
 * character may stand in for another, a missing literal is no error), and the
 * fields not given come from the default date's year and month, day 1 and
 * time 0. Every field is checked against its range and every pair of fields
 * that can disagree against each other; the first problem goes to the
 * handler and the output record is left unchanged. The text is read only
 * within its stated length. A format entry that cannot be read is error 1419;
 * an element that no text can give (CC, SCC, YEAR, SYEAR, FM) is error 1820.
 * A year that the default date and a short year element carry outside -4712
 * to 4712 is error 1841, as year 0 is. A format compiled for output may hold
 * pairs the input compiler refuses: an HH24 hour with a meridian indicator
 * must lie in the half of the day it names (else error 1855), and a negative
 * signed year stays negative beside BC. A context without a handle reads with
 * the default handle.
 */

/** Text error codes, given to the handler. */
enum {
    LDT_ERR_LEFT_OVER = 1830,
    LDT_ERR_YEAR_VS_JULIAN = 1831,
    LDT_ERR_YEARDAY_VS_JULIAN = 1832,
    LDT_ERR_MONTH_MISMATCH = 1833,
    LDT_ERR_DAY_MISMATCH = 1834,
    LDT_ERR_WEEKDAY_MISMATCH = 1835,
    LDT_ERR_HOUR_MISMATCH = 1836,
    LDT_ERR_MINUTE_MISMATCH = 1837,
    LDT_ERR_SECOND_MISMATCH = 1838,
    LDT_ERR_PAST_MONTH_END = 1839,
    LDT_ERR_ENDED_EARLY = 1840,
    LDT_ERR_BAD_WEEKDAY = 1846,
    LDT_ERR_NOT_NUMERIC = 1858,
    LDT_ERR_LITERAL = 1861,
    LDT_ERR_NOT_FILLED = 1862
};

/** Reads text_length bytes of text into out; only the year and month of
   default_date are used. */
VELMNT23_API void ldtstd(DateCtx *ctx, DateRec *out, const DateRec *default_date,
                         const char *text, uint32_t text_length, const uint8_t *compiled);
/** Reads the format entry at *position (advancing it) from the input cursor,
   which advances; text_end ends the input. Returns the element code (the
   value read stored through value_out when not null), or 0 for a literal, FX
   or the end entry. */
VELMNT23_API int32_t ldtpv(DateCtx *ctx, CharCursor *cursor, const uint8_t *text_end,
                           const uint8_t **position, int32_t *value_out);
/** 1 when the date the format yields depends on the default date, else 0; a
   text, when not null, is also read against the format. */
VELMNT23_API int32_t ldtsdd(DateCtx *ctx, const char *text, uint32_t text_length,
                            const uint8_t *compiled);
/** The weekday number 1 to 7 of a number of length bytes (is_number 1; length 0
   means length-prefixed; 1 to 7) or of a full or abbreviated day name of the
   date language at the start of length bytes of text. */
VELMNT23_API int32_t ldtdyn(DateCtx *ctx, const void *value, uint32_t length, uint32_t is_number);

VELMNT23_END_DECLS

#endif
