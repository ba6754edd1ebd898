/** \file
 * The formatted printer: "%" directives over typed argument lists. */
#ifndef VELMNT23_FORMAT_H
#define VELMNT23_FORMAT_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "frame.h"
#include "locale.h"

VELMNT23_BEGIN_DECLS

/**
 * Typed arguments. In a variadic list every argument is a type code (an int)
 * followed by its values, and the list ends with the code 0:
 *
 *   1            an int32_t                      printed as a signed integer
 *   2            a double                        (the two words of a double)
 *   3, 4         a pointer to a uint8_t/uint16_t zero-extended, unsigned
 *   5, 11, 12, 14, 15  a pointer to a uint32_t   unsigned
 *   6, 7         a pointer to a byte/16-bit value sign-extended, signed
 *   8, 13        a pointer to an int32_t         signed
 *   9, 10        a pointer to a byte/16-bit value sign-extended, unsigned
 *   16, 17, 18   a pointer to a float            (held as code 16)
 *   19, 20, 21   a pointer to a double           (held as code 19)
 *   22           a pointer to a char             a character
 *   23           a pointer to a length-prefixed DecNum (the pointer is kept)
 *   24, 32       a pointer                       prints nothing
 *   25, 26       a pointer to a zero-terminated string (copied; 26 prints nothing)
 *   27, 28       a pointer to data, a pointer to its uint32_t length, then one
 *                more typed argument whose integer value becomes the length
 *                printed (copied; 28 prints nothing)
 *   30, 31       a pointer to text, a pointer to a uint32_t maximum length, then
 *                one more typed argument whose integer value is the number of
 *                characters printed (copied up to a zero byte or the maximum;
 *                31 prints nothing)
 *
 * Code 29 and codes above 32 are not accepted: reading stops there as at 0.
 * Values read through pointers are taken when the list is built; copies are
 * owned by the list, so the caller's data may change afterwards.
 */
enum {
    LSF_INT = 1,
    LSF_DOUBLE = 2,
    LSF_UBYTE = 3,
    LSF_USHORT = 4,
    LSF_UINT = 5,
    LSF_SBYTE = 6,
    LSF_SSHORT = 7,
    LSF_SINT = 8,
    LSF_SXBYTE = 9,
    LSF_SXSHORT = 10,
    LSF_FLOAT = 16,
    LSF_DOUBLE_PTR = 19,
    LSF_CHAR = 22,
    LSF_DECNUM = 23,
    LSF_POINTER = 24,
    LSF_STRING = 25,
    LSF_STRING_SILENT = 26,
    LSF_COUNTED = 27,
    LSF_COUNTED_SILENT = 28,
    LSF_BOUNDED = 30,
    LSF_BOUNDED_SILENT = 31,
    LSF_POINTER_SILENT = 32
};

/** The most arguments a list holds. */
#define LSF_MAX_ARGS 30

/** A value word of an argument item: a byte, a 16- or 32-bit value, a pointer. */
typedef union LsfValue {
    uint32_t word;        /**< a byte, 16- or 32-bit value, or half of a double */
    const void *pointer;  /**< data the list refers to */
    void *copy; /**< data the list owns */
} LsfValue;

/**
 * One argument item. A double is held as its two 32-bit halves in native
 * order (value.word, second.word). For copied data (codes 25 to 28, 30 and 31)
 * value.copy is the list's copy, zero-terminated, second.word the number of
 * bytes copied (the terminator not counted) and length the bytes or
 * characters to print (codes 27/28 and 30/31: the extra argument's value;
 * 25/26: the string's length with its terminator).
 */
typedef struct LsfArg {
    uint32_t type; /**< 0 ends the list */
    LsfValue value;  /**< the value, or the first half of a double */
    LsfValue second; /**< the second half of a double, or the bytes copied */
    uint32_t length; /**< bytes or characters to print (copied data) */
} LsfArg;

/** An argument list: two words (both 0) and the items, ending with type 0. */
typedef struct LsfArgList {
    uint32_t reserved[2]; /**< both 0 */
    LsfArg *items;        /**< the items, ended by type 0 */
} LsfArgList;

/**
 * The printer context is a language handle the printer owns: its charset and
 * decimal character serve every printing call.
 */
typedef LangId LsfContext;

/** A new context filled as by lsfsli; null when memory is exhausted. */
VELMNT23_API LsfContext *lsfini(const LangId *lang) VELMNT23_NOEXCEPT;
/** Copies lang into the context; a null lang gives the current language (NLS_LANG). */
VELMNT23_API void lsfsli(LsfContext *ctx, const LangId *lang) VELMNT23_NOEXCEPT;
/** Releases a context (null is ignored). */
VELMNT23_API void lsfcln(LsfContext *ctx) VELMNT23_NOEXCEPT;

/** A new list from typed arguments ending with 0; null for more than 30 or no memory. */
VELMNT23_API LsfArgList *lsfdl(LsfContext *ctx, ...) VELMNT23_NOEXCEPT;
/** lsfdl with a va_list of the typed arguments. */
VELMNT23_API LsfArgList *lsfdlv(LsfContext *ctx, va_list args) VELMNT23_NOEXCEPT;
/**
 * Inserts one typed argument as argument 1 (the others move up) and returns
 * the list; null (the list unchanged) when it would exceed 30 arguments, the
 * argument is not accepted or memory is exhausted.
 */
VELMNT23_API LsfArgList *lsfdi(LsfContext *ctx, LsfArgList *list, ...) VELMNT23_NOEXCEPT;
/** lsfdi with a va_list holding the one typed argument. */
VELMNT23_API LsfArgList *lsfdiv(LsfContext *ctx, LsfArgList *list, va_list args) VELMNT23_NOEXCEPT;
/** Releases a list and its copies: 0, or -1 (nothing released) for more than 30 items. */
VELMNT23_API int32_t lsfdrm(LsfContext *ctx, LsfArgList *list) VELMNT23_NOEXCEPT;

/**
 * Prints format with the arguments into buffer (size bytes, cleared first)
 * and returns the bytes written; nothing is ever written beyond size. Output
 * that does not fit ends the output there (it is always a prefix of the full
 * text, in whole characters, and in a shift-based charset it closes with its
 * shift-in within size). lsfp and lsfpv build a list from typed
 * arguments, print and release it; they return -1 when the list cannot be
 * built. A null context prints with the default handle.
 *
 * Directive: "%" [ "(" n ")" ] flags [width] [ "." precision ] [ "h" | "l" ]
 * letter, flags from "-+ #0" (a repeated flag changes nothing); a width or
 * precision is digits (at most 254) or "*". A "*" whose argument is negative
 * gives a left-justified width, or no precision. A "%(" not followed by
 * digits and ")" prints nothing for the "%" and goes on with the "(" as text.
 * Conversions "o", "x" and "u" show the 32 bits of an integer unsigned; the
 * sign flags apply to decimal conversions only. A number conversion whose
 * model would pass 64 positions keeps the precision that fits, and pads with
 * blanks the width the model cannot reach.
 */
VELMNT23_API int32_t lsfp(LsfContext *ctx, char *buffer, uint32_t size, const char *format,
                          ...) VELMNT23_NOEXCEPT;
/** lsfp with a va_list of the typed arguments; -1 when the list cannot be built. */
VELMNT23_API int32_t lsfpv(LsfContext *ctx, char *buffer, uint32_t size, const char *format,
                           va_list args) VELMNT23_NOEXCEPT;
/** lsfp with an argument list built by lsfdl (the list is not released). */
VELMNT23_API int32_t lsfpd(LsfContext *ctx, char *buffer, uint32_t size, const char *format,
                           const LsfArgList *list) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
