/** \file
 * Counted-string operations, the cursor copy workers and linguistic comparison. */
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
 * status code is 0 (except that lincat reports a cut append with
 * NLS_NO_ROOM), and the status count says how many source bytes were
 * consumed (or, for the measures, the bytes the result covers). No input
 * byte is read past its count, not even a shift byte that would follow the
 * last character.
 */

/** Bytes taken by the first `characters` characters (leading and absorbed shift
   bytes included), stopping at a zero byte or at a character whose bytes run
   into one; status count the same. */
VELMNT23_API uint32_t linbyte(const char *text, uint32_t characters, const LangId *lang,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/** Number of whole characters within `bytes`; status count the bytes they take. */
VELMNT23_API uint32_t linchar(const char *text, uint32_t bytes, const LangId *lang,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/** Display columns of the whole characters within `bytes`. */
VELMNT23_API uint32_t lindisp(const char *text, uint32_t bytes, const LangId *lang,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/** Length of the longest valid prefix within `bytes`. */
VELMNT23_API uint32_t linvalid(const char *text, uint32_t bytes, const LangId *lang,
                               NlsStatus *status) VELMNT23_NOEXCEPT;
/** Length without trailing single-byte spaces. */
VELMNT23_API uint32_t linrsp(const char *text, uint32_t bytes, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Cuts a terminated text in place to whole characters within `bytes` bytes
   and returns the bytes it then takes from the start. The walk keeps each
   character that fits (in a shift-based charset with room for a closing
   shift-in after a double-byte one), stopping at the zero byte. Then, in a
   shift-based charset, a trailing shift byte is taken back and a shift-in is
   written when a double-byte section is open and room remains. A zero byte
   follows when room remains; the result counts it. When the kept text fills
   all `bytes` bytes no terminator is written and the text is no longer
   terminated within them. The status count is the bytes the walk kept. */
VELMNT23_API uint32_t lintrn(char *text, uint32_t bytes, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;

/** Copies whole characters of the count bytes of source into the room bytes
   of dest (no terminator is added; a zero byte within count is copied and
   ends the copy); returns the bytes written. */
VELMNT23_API uint32_t lincop(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** As lincop, writing single-byte characters in their full-width forms. */
VELMNT23_API uint32_t lincpm(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** As lincop, writing full-width characters as their single-byte forms. */
VELMNT23_API uint32_t lincps(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies lower-casing (the sort's casing rules apply); bytes written. */
VELMNT23_API uint32_t lincpl(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies upper-casing (the sort's casing rules apply); bytes written. */
VELMNT23_API uint32_t lincpu(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Appends the terminated source to the terminated text in dest (room bytes in
   all); bytes appended. The status result word receives the destination's
   length after the append, terminator included when one was written. A
   destination with no zero byte within the room gets nothing appended. When
   the source does not fit whole, the characters that fit are kept with no
   terminator after them (when none fits, the destination stays terminated)
   and the status is NLS_NO_ROOM. A text ends at its
   first zero byte, also one that falls inside a character (whose bytes before
   it are then dropped). */
VELMNT23_API uint32_t lincat(char *dest, const char *source, uint32_t room, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Text to wide codes: size and the result are in bytes (4 per code). A count
   or size of LIM_TERM_LIMIT leaves that side unlimited. */
VELMNT23_API uint32_t linm2w(uint32_t *codes, uint32_t size, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Wide codes to text; size is in bytes of codes. A character that would not
   fit in the room ends the conversion before it. */
VELMNT23_API uint32_t linw2m(char *dest, uint32_t room, const uint32_t *codes, uint32_t size,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Compares two counted texts under the handle's sort (see liicmp). */
VELMNT23_API int32_t lincmp(const char *text1, uint32_t count1, const char *text2, uint32_t count2,
                            const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** As lincmp, ignoring case (see liicml). */
VELMNT23_API int32_t lincml(const char *text1, uint32_t count1, const char *text2, uint32_t count2,
                            const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;

/* ---- Terminated texts --------------------------------------------------------
 *
 * A terminated text ends at its first zero byte, also when that byte lies
 * inside a multibyte character (the character it cuts is not part of the
 * text). Destinations have no room argument: the caller provides enough for
 * the whole result. Results count bytes, the zero byte included; the status
 * count is the source bytes read, its zero byte (and a leading shift byte)
 * included. None fails: the status code is always 0.
 */

/** Copies source with its zero byte to dest; returns the bytes written. */
VELMNT23_API uint32_t liscop(char *dest, const char *source, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Appends source; in a shift-based charset a shift-in ending dest and a
   shift-out starting source are both dropped, joining the double-byte runs.
   The status result word receives dest's new length with its zero byte. */
VELMNT23_API uint32_t liscat(char *dest, const char *source, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** liicmp of the two texts (the handle's linguistic order). */
VELMNT23_API int32_t liscmp(const char *text1, const char *text2, const LangId *lang,
                            NlsStatus *status) VELMNT23_NOEXCEPT;
/** liicml of the two texts (the comparison without regard to case). */
VELMNT23_API int32_t liscml(const char *text1, const char *text2, const LangId *lang,
                            NlsStatus *status) VELMNT23_NOEXCEPT;
/** Lower-case copy (the sort's casing rules apply); a closing
   shift-in is written before the zero byte when due. */
VELMNT23_API uint32_t liscpl(char *dest, const char *source, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Upper-case copy, as liscpl. */
VELMNT23_API uint32_t liscpu(char *dest, const char *source, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** The base-letter form under the handle's sort (sort 0, or a multibyte
   charset: the lower-case copy); the status result word gets the result. */
VELMNT23_API uint32_t lisbas(char *dest, const char *source, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** One wide code per character, then a zero code; bytes of codes written. */
VELMNT23_API uint32_t lism2w(uint32_t *codes, const char *source, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** The characters of a zero-ended code array; the status count is the bytes of
   codes read, zero code included. */
VELMNT23_API uint32_t lisw2m(char *dest, const uint32_t *codes, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;

/* ---- Single-byte helpers ------------------------------------------------------
 *
 * Byte-at-a-time table loops for single-byte text. The buffer forms accept
 * overlapping areas. The comparisons use the handle's sort: under sort 0 (and
 * in a multibyte charset) binary, else primary then secondary weights with
 * characters of no primary weight passed over; the result is then the
 * difference of the first differing weights, a text that has ended weighing 0.
 * A copy with a null dest, source or handle writes nothing and returns dest;
 * a comparison of a null text returns 0, and a null handle compares binary.
 */

/** Lower-cases the zero-terminated source into dest through the charset's map; returns dest. */
VELMNT23_API char *lihslwr(char *dest, const char *source, const LangId *lang) VELMNT23_NOEXCEPT;
/** Upper-cases the zero-terminated source into dest; returns dest. */
VELMNT23_API char *lihsupr(char *dest, const char *source, const LangId *lang) VELMNT23_NOEXCEPT;
/** Lower-cases count bytes of source into dest; returns dest. */
VELMNT23_API char *lihmlwr(char *dest, const char *source, uint32_t count,
                           const LangId *lang) VELMNT23_NOEXCEPT;
/** Upper-cases count bytes of source into dest; returns dest. */
VELMNT23_API char *lihmupr(char *dest, const char *source, uint32_t count,
                           const LangId *lang) VELMNT23_NOEXCEPT;
/** A letter that begins a word upper-cased, others lower-cased; a digit
   continues a word, any other byte ends it. */
VELMNT23_API char *lihmcap(char *dest, const char *source, uint32_t count,
                           const LangId *lang) VELMNT23_NOEXCEPT;
/** Compares two zero-terminated texts. */
VELMNT23_API int32_t lihscmp(const char *text1, const char *text2,
                             const LangId *lang) VELMNT23_NOEXCEPT;
/** Compares at most count bytes of two zero-terminated texts. */
VELMNT23_API int32_t lihsncmp(const char *text1, const char *text2, uint32_t count,
                              const LangId *lang) VELMNT23_NOEXCEPT;
/** Compares two zero-terminated texts without regard to case. */
VELMNT23_API int32_t lihslcmp(const char *text1, const char *text2,
                              const LangId *lang) VELMNT23_NOEXCEPT;
/** Compares at most count bytes of two texts without regard to case. */
VELMNT23_API int32_t lihslncmp(const char *text1, const char *text2, uint32_t count,
                               const LangId *lang) VELMNT23_NOEXCEPT;

/* ---- Raw counted copies ---------------------------------------------------------
 *
 * A zero byte is ordinary data and no terminator is written. At most the
 * smaller of room and count bytes are taken, in whole characters; in a
 * shift-based charset a character written in a double-byte section also
 * keeps a byte for the closing shift-in, which ends the copy in that mode.
 * Under the sort's casing rules a character whose outputs do not all fit ends
 * the copy before it. Results are the bytes written; the status count the
 * source bytes consumed.
 */

/** Copies the characters unchanged. */
VELMNT23_API uint32_t lircop(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies the characters lower-cased. */
VELMNT23_API uint32_t lircpl(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies the characters upper-cased. */
VELMNT23_API uint32_t lircpu(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Capitalizes (as lihmcap, with the sort's casing rules); the status result
   word receives the bytes written. */
VELMNT23_API uint32_t lirmcp(char *dest, uint32_t room, const char *source, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;

/* ---- Cursor copy workers ----------------------------------------------------
 *
 * The destination is an output cursor whose pos they advance; the result is
 * the bytes written and the status count the source bytes consumed. In a
 * shift-based charset no closing shift-in is written: the caller closes.
 */

/** Copies a counted source into the cursor; a zero byte copied is left under pos
   and not counted in the result. */
VELMNT23_API uint32_t liicps(CharCursor *dest, uint32_t room, const char *source, uint32_t count,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies from an input cursor, lower-casing; the source cursor advances too. */
VELMNT23_API uint32_t liicpl(CharCursor *dest, uint32_t room, CharCursor *source, uint32_t count,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies from an input cursor, upper-casing; the source cursor advances too. */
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

/** Texts end at their counts or at a zero byte; exact. */
VELMNT23_API int32_t liicmp(const CharCursor *cursor1, uint32_t count1, const CharCursor *cursor2,
                            uint32_t count2, NlsStatus *status) VELMNT23_NOEXCEPT;
/** As liicmp, caseless. */
VELMNT23_API int32_t liicml(const CharCursor *cursor1, uint32_t count1, const CharCursor *cursor2,
                            uint32_t count2, NlsStatus *status) VELMNT23_NOEXCEPT;
/** As liicmp; text2 is read in cursor1's handle. */
VELMNT23_API int32_t liicms(const CharCursor *cursor1, uint32_t count1, const char *text2,
                            uint32_t count2, NlsStatus *status) VELMNT23_NOEXCEPT;
/** As liicms, caseless. */
VELMNT23_API int32_t liicmi(const CharCursor *cursor1, uint32_t count1, const char *text2,
                            uint32_t count2, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Texts end at their counts only (zero bytes are characters); exact. Under
   sort 0 in a single-byte charset: plus or minus the 1-based position of the
   first differing byte, or one more than the shorter length for a prefix. */
VELMNT23_API int32_t lircmp(const char *text1, uint32_t count1, const char *text2, uint32_t count2,
                            const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** As lircmp, caseless. */
VELMNT23_API int32_t lircml(const char *text1, uint32_t count1, const char *text2, uint32_t count2,
                            const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Caseless binary comparison through the handle's lower-case map; a text ends
   at its length or a zero byte. */
VELMNT23_API int32_t lihlncm(const char *a, const char *b, uint32_t length_a, uint32_t length_b,
                             const LangId *handle) VELMNT23_NOEXCEPT;

/* ---- Weight helpers ------------------------------------------------------------
 *
 * a receives primary weights and b secondary weights, two bytes each: [0] the
 * character's (first) weight, [1] the second weight of an expansion.
 */

/** The weights of the character u given the following character next; returns
   1 when next was taken as the second half of a contraction, else 0. An
   expanding character that the expansion list lacks stores nothing. */
VELMNT23_API uint32_t liphlc(uint8_t *a, uint8_t *b, uint16_t u, uint16_t next,
                             const SortDef *sort) VELMNT23_NOEXCEPT;
/** The two weight pairs of the expansion of u; 1 when found, else 0 and nothing
   is stored. */
VELMNT23_API uint32_t lipsle(uint8_t *a, uint8_t *b, uint16_t u,
                             const SortDef *sort) VELMNT23_NOEXCEPT;
/** The weights of the contraction of u and next ([1] cleared); 1 when found,
   else 0 and nothing is stored. */
VELMNT23_API uint32_t liplcv(uint8_t *a, uint8_t *b, uint16_t u, uint16_t next,
                             const SortDef *sort) VELMNT23_NOEXCEPT;

/* ---- Cursor string operations ------------------------------------------------
 *
 * Input texts are read through input cursors and output written through
 * output cursors; both advance. A room or count bounds how far a cursor may go
 * (in bytes unless stated), and is also bounded by the cursor's own limit
 * unless the cursor runs to a terminator (limit LIM_TERM_LIMIT). Most
 * operations also stop at a zero byte. The status count is the source bytes
 * consumed or examined; error 6 means no room, 14 fewer characters than asked.
 * No closing shift-in is written except where stated.
 */

/** Copies whole characters; a copied zero byte is written and counted. */
VELMNT23_API uint32_t liicop(CharCursor *dest, uint32_t room, CharCursor *source, uint32_t count,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies at most `characters` characters of a terminated text (see liicps). */
VELMNT23_API uint32_t liiccp(CharCursor *dest, uint32_t room, const char *text,
                             uint32_t characters, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies while the characters fit in `columns` display columns. */
VELMNT23_API uint32_t liicdp(CharCursor *dest, uint32_t room, CharCursor *source, uint32_t count,
                             uint32_t columns, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies with initial capitals (the word rule); result word: bytes written. */
VELMNT23_API uint32_t liicpc(CharCursor *dest, uint32_t room, CharCursor *source, uint32_t count,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies the base-letter form; result word: bytes written; error 6 when the
   room ran out first. */
VELMNT23_API uint32_t liibas(CharCursor *dest, uint32_t room, CharCursor *source, uint32_t count,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Bytes taken by the next `characters` characters; the cursor does not move. */
VELMNT23_API uint32_t liibyte(const CharCursor *cursor, uint32_t characters,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/** Steps over whole characters within `bytes`, stopping at a zero byte. */
VELMNT23_API uint32_t liiskip(CharCursor *cursor, uint32_t bytes,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/** Steps over exactly `characters` characters before the limit; 0 and error 14
   (the cursor unmoved) when fewer are there. */
VELMNT23_API uint32_t liiskcx(CharCursor *cursor, uint32_t characters,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/** The valid length at the cursor within `bytes` (as linvalid). */
VELMNT23_API uint32_t liivalid(const CharCursor *cursor, uint32_t bytes,
                               NlsStatus *status) VELMNT23_NOEXCEPT;
/** Offset of the first character equal to the pattern's character, or -1 (the
   cursor put back, its limit set to LIM_TERM_LIMIT). */
VELMNT23_API int32_t liisch(CharCursor *cursor, uint32_t bytes, const CharCursor *pattern,
                            NlsStatus *status) VELMNT23_NOEXCEPT;
/** Offset of the first occurrence of the pattern (count bytes), or -1. */
VELMNT23_API int32_t liifnd(CharCursor *cursor, uint32_t bytes, const CharCursor *pattern,
                            uint32_t count, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies the source text into dest and pads it with `pad` to `width` bytes;
   count LIM_TERM_LIMIT takes the text to its zero byte. */
VELMNT23_API uint32_t liipad(CharCursor *source, uint32_t count, CharCursor *dest, uint8_t pad,
                             uint32_t width, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Pads until `width` bytes lie between the cursor's start and its position. */
VELMNT23_API uint32_t liipdc(CharCursor *dest, uint32_t width, uint8_t pad,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Writes `n` pad bytes when they fit before the limit. */
VELMNT23_API uint32_t liipdd(CharCursor *dest, uint32_t n, uint8_t pad,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies a counted source into dest (room bytes) replacing every occurrence of
   search by replace; bytes written, status count the source bytes consumed. */
VELMNT23_API uint32_t lirrep(char *dest, uint32_t room, const char *source, uint32_t count,
                             const char *search, uint32_t search_count, const char *replace,
                             uint32_t replace_count, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;

/* ---- Time and integer formatting into a cursor --------------------------------- */

/** A broken-down time, as the percent directives read it. */
typedef struct TimeRec {
    int32_t second;  /**< 0 to 59 */
    int32_t minute;  /**< 0 to 59 */
    int32_t hour;    /**< 0 to 23 */
    int32_t day;     /**< 1 to 31 */
    int32_t month;   /**< 0 to 11 */
    int32_t year;    /**< year minus 1900 */
    int32_t weekday; /**< 0 Sunday to 6 */
    int32_t yearday; /**< 0 to 365 */
} TimeRec;

/**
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
/**
 * Writes value at the cursor in the handle's digits, in a field of width
 * characters (0: as wide as needed), zero-filled on the left after the sign;
 * group nonzero puts the handle's group separator every three digits. Returns
 * the width written, or 0 with status 6 (nothing written) when the field does
 * not fit in room or the cursor's limit, or the value not in width.
 */
VELMNT23_API uint32_t lii42b(CharCursor *dest, uint32_t room, int32_t value, uint32_t width,
                             uint32_t group, NlsStatus *status) VELMNT23_NOEXCEPT;
/** liisftx into a plain buffer of room bytes, zero-terminated; returns the
   length without the terminator, 0 when it did not fit with its terminator. */
VELMNT23_API uint32_t lihsftime(char *dest, uint32_t room, const char *format, const TimeRec *time,
                                const LangId *lang) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
