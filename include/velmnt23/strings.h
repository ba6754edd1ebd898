/* Counted-string operations, the cursor copy workers and linguistic comparison. */
#ifndef VELMNT23_STRINGS_H
#define VELMNT23_STRINGS_H

#include <stddef.h>
#include <stdint.h>

#include "chars.h"
#include "frame.h"
#include "locale.h"

VELMNT23_BEGIN_DECLS

/* ---- Counted strings ------------------------------------------------------
 *
 * A counted text is an address and a byte count; it ends at the count or just
 * after a zero byte, whichever comes first. An output area is an address and
 * a room in bytes: nothing is written past the room, and a terminating zero
 * byte is written only where an operation says so. No operation fails: the
 * status code is always 0, and the status count says how many source bytes
 * were consumed (or, for the measures, the bytes the result covers). No input
 * byte is read past its count, not even a shift byte that would follow the
 * last character.
 */

/* Bytes taken by the first `characters` characters (leading and absorbed shift
   bytes included), stopping at a zero byte or at a character whose bytes run
   into one; status count the same. */
VELMNT23_API uint32_t linbyte(const char *text, uint32_t characters, const LangId *lang,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/* Number of whole characters within `bytes`; status count the bytes they take. */
VELMNT23_API uint32_t linchar(const char *text, uint32_t bytes, const LangId *lang,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/* Display columns of the whole characters within `bytes`. */
VELMNT23_API uint32_t lindisp(const char *text, uint32_t bytes, const LangId *lang,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/* Length of the longest valid prefix within `bytes`. */
VELMNT23_API uint32_t linvalid(const char *text, uint32_t bytes, const LangId *lang,
                               NlsStatus *status) VELMNT23_NOEXCEPT;
/* Length without trailing single-byte spaces. */
VELMNT23_API uint32_t linrsp(const char *text, uint32_t bytes, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/* Truncates a terminated text in place to fit in `bytes`; the new length,
   terminator included. */
VELMNT23_API uint32_t lintrn(char *text, uint32_t bytes, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;

/* Copies whole characters of source into dest within room; bytes written. */
VELMNT23_API uint32_t lincop(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/* As lincop, writing single-byte characters in their full-width forms. */
VELMNT23_API uint32_t lincpm(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/* As lincop, writing full-width characters as their single-byte forms. */
VELMNT23_API uint32_t lincps(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/* Copies lower-casing (the sort's casing rules apply); bytes written. */
VELMNT23_API uint32_t lincpl(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/* Copies upper-casing (the sort's casing rules apply); bytes written. */
VELMNT23_API uint32_t lincpu(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/* Appends the terminated source to the terminated text in dest (room bytes in
   all); bytes appended. The status result word receives the destination's
   length after the append, terminator included when one was written. A
   destination with no zero byte within the room gets nothing appended. When
   the source does not fit whole, the characters that fit are kept, no
   terminator follows them and the status is NLS_NO_ROOM. A text ends at its
   first zero byte, also one that falls inside a character (whose bytes before
   it are then dropped). */
VELMNT23_API uint32_t lincat(char *dest, const char *source, uint32_t room, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/* Text to wide codes: size and the result are in bytes (4 per code). A count
   or size of LIM_TERM_LIMIT leaves that side unlimited. */
VELMNT23_API uint32_t linm2w(uint32_t *codes, uint32_t size, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/* Wide codes to text; size is in bytes of codes. A character that would not
   fit in the room ends the conversion before it. */
VELMNT23_API uint32_t linw2m(char *dest, uint32_t room, const uint32_t *codes, uint32_t size,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/* Compares two counted texts under the handle's sort (see liicmp). */
VELMNT23_API int32_t lincmp(const char *text1, uint32_t count1, const char *text2, uint32_t count2,
                            const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/* As lincmp, ignoring case (see liicml). */
VELMNT23_API int32_t lincml(const char *text1, uint32_t count1, const char *text2, uint32_t count2,
                            const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;

/* ---- Cursor copy workers ----------------------------------------------------
 *
 * The destination is an output cursor whose pos they advance; the result is
 * the bytes written and the status count the source bytes consumed. In a
 * shift-based charset no closing shift-in is written: the caller closes.
 */

/* Copies a counted source into the cursor; a zero byte copied is left under pos
   and not counted in the result. */
VELMNT23_API uint32_t liicps(CharCursor *dest, uint32_t room, const char *source, uint32_t count,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/* Copies from an input cursor, lower-casing; the source cursor advances too. */
VELMNT23_API uint32_t liicpl(CharCursor *dest, uint32_t room, CharCursor *source, uint32_t count,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/* Copies from an input cursor, upper-casing; the source cursor advances too. */
VELMNT23_API uint32_t liicpu(CharCursor *dest, uint32_t room, CharCursor *source, uint32_t count,
                             NlsStatus *status) VELMNT23_NOEXCEPT;

/* ---- Linguistic comparison ---------------------------------------------------
 *
 * Results: negative when the first text sorts first, 0 when equal under the
 * sort, positive otherwise. A multibyte charset compares characters (a longer
 * character after a shorter one); a single-byte charset under sort 0 compares
 * bytes; otherwise the sort's weights decide, primary weights first and, when
 * those tie, secondary weights. The cursors are not advanced. Every comparison
 * clears the status code; none fails.
 */

/* Texts end at their counts or at a zero byte; exact. */
VELMNT23_API int32_t liicmp(const CharCursor *cursor1, uint32_t count1, const CharCursor *cursor2,
                            uint32_t count2, NlsStatus *status) VELMNT23_NOEXCEPT;
/* As liicmp, caseless. */
VELMNT23_API int32_t liicml(const CharCursor *cursor1, uint32_t count1, const CharCursor *cursor2,
                            uint32_t count2, NlsStatus *status) VELMNT23_NOEXCEPT;
/* As liicmp; text2 is read in cursor1's handle. */
VELMNT23_API int32_t liicms(const CharCursor *cursor1, uint32_t count1, const char *text2,
                            uint32_t count2, NlsStatus *status) VELMNT23_NOEXCEPT;
/* As liicms, caseless. */
VELMNT23_API int32_t liicmi(const CharCursor *cursor1, uint32_t count1, const char *text2,
                            uint32_t count2, NlsStatus *status) VELMNT23_NOEXCEPT;
/* Texts end at their counts only (zero bytes are characters); exact. Under
   sort 0 in a single-byte charset: plus or minus the 1-based position of the
   first differing byte, or one more than the shorter length for a prefix. */
VELMNT23_API int32_t lircmp(const char *text1, uint32_t count1, const char *text2, uint32_t count2,
                            const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/* As lircmp, caseless. */
VELMNT23_API int32_t lircml(const char *text1, uint32_t count1, const char *text2, uint32_t count2,
                            const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/* Caseless binary comparison through the handle's lower-case map; a text ends
   at its length or a zero byte. */
VELMNT23_API int32_t lihlncm(const char *a, const char *b, uint32_t length_a, uint32_t length_b,
                             const LangId *handle) VELMNT23_NOEXCEPT;

/* ---- Weight helpers ------------------------------------------------------------
 *
 * a receives primary weights and b secondary weights, two bytes each: [0] the
 * character's (first) weight, [1] the second weight of an expansion.
 */

/* The weights of the character u given the following character next; returns
   1 when next was taken as the second half of a contraction, else 0. An
   expanding character that the expansion list lacks stores nothing. */
VELMNT23_API uint32_t liphlc(uint8_t *a, uint8_t *b, uint16_t u, uint16_t next,
                             const SortDef *sort) VELMNT23_NOEXCEPT;
/* The two weight pairs of the expansion of u; 1 when found, else 0 and nothing
   is stored. */
VELMNT23_API uint32_t lipsle(uint8_t *a, uint8_t *b, uint16_t u,
                             const SortDef *sort) VELMNT23_NOEXCEPT;
/* The weights of the contraction of u and next ([1] cleared); 1 when found,
   else 0 and nothing is stored. */
VELMNT23_API uint32_t liplcv(uint8_t *a, uint8_t *b, uint16_t u, uint16_t next,
                             const SortDef *sort) VELMNT23_NOEXCEPT;

/* ---- Time and integer formatting into a cursor --------------------------------- */

/* A broken-down time, as the percent directives read it. */
typedef struct TimeRec {
    int32_t second;  /* 0 to 59 */
    int32_t minute;  /* 0 to 59 */
    int32_t hour;    /* 0 to 23 */
    int32_t day;     /* 1 to 31 */
    int32_t month;   /* 0 to 11 */
    int32_t year;    /* year minus 1900 */
    int32_t weekday; /* 0 Sunday to 6 */
    int32_t yearday; /* 0 to 365 */
} TimeRec;

/*
 * Formats time under the zero-terminated format into the output cursor, at
 * most room bytes: %% %a %A %b %B %c %d %D %H %I %j %m %M %p %S %U %w %W %x
 * %X %y %Y, names from the handle's date language, layouts (%c %x %X) from its
 * territory. A number takes exactly its digits (ASCII) and needs one byte of
 * room beyond them; a name needs its length plus one. convert 1 (the outer
 * call) converts what this call wrote from the names' charset into the
 * handle's, in place; 0 leaves it. Returns the length written, or 0 when it
 * did not fit (status 6). An unknown directive, or a weekday or month outside
 * its range for a name, writes "?" and sets status 13; formatting goes on.
 * The status count is the format bytes consumed (zero byte included), the
 * result word the length written.
 */
VELMNT23_API uint32_t liisftx(CharCursor *dest, uint32_t room, const char *format,
                              const TimeRec *time, uint32_t convert,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/*
 * Writes value at the cursor in the handle's digits, in a field of width
 * characters (0: as wide as needed), zero-filled on the left after the sign;
 * group nonzero puts the handle's group separator every three digits. Returns
 * the width written, or 0 with status 6 (nothing written) when the field does
 * not fit in room or the cursor's limit, or the value not in width.
 */
VELMNT23_API uint32_t lii42b(CharCursor *dest, uint32_t room, int32_t value, uint32_t width,
                             uint32_t group, NlsStatus *status) VELMNT23_NOEXCEPT;
/* liisftx into a plain buffer of room bytes, zero-terminated; returns the
   length without the terminator, 0 when it did not fit with its terminator. */
VELMNT23_API uint32_t lihsftime(char *dest, uint32_t room, const char *format, const TimeRec *time,
                                const LangId *lang) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
