/** \file
 * The decimal number type DecNum: representation, arithmetic, conversions, functions. */
#ifndef VELMNT23_NUMBER_H
#define VELMNT23_NUMBER_H

#include <stddef.h>
#include <stdint.h>

#include "frame.h"

VELMNT23_BEGIN_DECLS

/** The language handle of locale.h; a null handle means a period as decimal character. */
struct LangId;

/**
 * A DecNum is 1 to 21 bytes: an exponent byte, up to 20 base-100
 * digit bytes and, for a negative number of fewer than 20 digits, the
 * terminator 0x66. Zero is 0x80, positive infinity 0xFF 0x65, negative
 * infinity 0x00. Unsigned byte order is numeric order.
 *
 * Conventions of every operation below:
 *  - an input number is a pointer and a length; a length of 0 means the
 *    first byte is the length and the number follows;
 *  - a null number pointer makes the length a signed 32-bit integer value
 *    (the machine-integer operand), converted as lnmmin would;
 *  - a result goes to out; with a length pointer the number is written bare
 *    (21 bytes at most) and its length stored; with a null length pointer it
 *    is written length-prefixed (22 bytes at most);
 *  - a result may be written over an operand;
 *  - no operation reports an error: overflow gives the infinity of the
 *    result's sign, underflow zero; input is not validated (a number must be
 *    a well-formed DecNum).
 */
#define LNM_MAX_LENGTH 21
/** The room of a length-prefixed number: the length byte and LNM_MAX_LENGTH bytes. */
#define LNM_PREFIXED_SIZE 22

/* Special values. */
#define LNM_ZERO_BYTE 0x80 /**< the number zero: a single byte */
#define LNM_TERMINATOR 0x66 /**< the byte ending a negative number of fewer than 20 digits */

/* ---- Representation and arithmetic --------------------------- */

/* Operations of lnmqaos. */
#define LNM_ADD 0      /**< a + b */
#define LNM_SUBTRACT 4 /**< a - b (any op but 0 subtracts; 4 by convention) */

/** out = a + b when op is LNM_ADD (0), a - b for any other op (LNM_SUBTRACT, 4). */
VELMNT23_API void lnmqaos(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen,
                          uint8_t *out, uint32_t *outlen, int32_t op) VELMNT23_NOEXCEPT;
/** out = a * b. */
VELMNT23_API void lnmmul(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen,
                         uint8_t *out, uint32_t *outlen) VELMNT23_NOEXCEPT;
/** out = a / b: x / 0, 0 / 0 and infinity / x give infinity (0 / 0 the
   positive one); 0 / x and x / infinity give zero. */
VELMNT23_API void lnmdiv(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen,
                         uint8_t *out, uint32_t *outlen) VELMNT23_NOEXCEPT;
/** out = -num. */
VELMNT23_API void lnmneg(const uint8_t *num, int32_t len, uint8_t *out,
                         uint32_t *outlen) VELMNT23_NOEXCEPT;
/** out = |num|. */
VELMNT23_API void lnmabs(const uint8_t *num, int32_t len, uint8_t *out,
                         uint32_t *outlen) VELMNT23_NOEXCEPT;
/** The sign of num: -1, 0 or 1 (infinities included). */
VELMNT23_API int32_t lnmsgn(const uint8_t *num, int32_t len) VELMNT23_NOEXCEPT;
/* Results of lnmint. */
#define LNM_INTEGER 1       /**< an integer, zero included */
#define LNM_FRACTION 2      /**< a number with a fraction */
#define LNM_POS_INFINITY 3  /**< positive infinity */
#define LNM_NEG_INFINITY 4  /**< negative infinity */

/** LNM_INTEGER (1, zero included), LNM_FRACTION (2), LNM_POS_INFINITY (3) or LNM_NEG_INFINITY (4). */
VELMNT23_API int32_t lnmint(const uint8_t *num, int32_t len) VELMNT23_NOEXCEPT;
/**
 * Adds 1 in place to a number from 1 to below 10^38; any other value becomes 1.
 * The length is updated through len, or in the prefix byte when len is null.
 * The buffer must have room for 21 bytes (22 when prefixed).
 */
VELMNT23_API void lnminc(uint8_t *num, uint32_t *len) VELMNT23_NOEXCEPT;
/* Integer kinds of lnmmin and lnmsni (the low 7 bits of its flags). */
#define LNM_KIND_UNSIGNED 0u /**< unsigned integer */
#define LNM_KIND_SIGNED 2u   /**< two's complement signed integer (kind 1 is signed too) */

/* Status words of lnmmin and lnmsni. */
#define LNM_EXACT 0       /**< done: exact, or truncated toward zero */
#define LNM_OVERFLOW 1    /**< the value does not fit the integer */
#define LNM_UNDERFLOW 2   /**< a nonzero value below 1 in magnitude gave 0 */
#define LNM_UNSUPPORTED 3 /**< size or kind not supported: nothing written */

/**
 * Integer of size 1, 2 or 4 bytes (native order) at value to a number; kind
 * LNM_KIND_UNSIGNED (0), or 1 or LNM_KIND_SIGNED (2) for signed. Returns 0, or
 * LNM_UNSUPPORTED (3, nothing written) for another size or kind.
 */
VELMNT23_API int32_t lnmmin(const void *value, uint32_t size, uint32_t kind, uint8_t *out,
                            uint32_t *outlen) VELMNT23_NOEXCEPT;

/**
 * The digit-word form: words[0] is the spare word, digits are written from
 * words[1] (at least 21 words). *first and *end receive the significant
 * range, *e the base-100 exponent of *first. Zero is an empty range with
 * e = -65, an infinity an empty range with e = 62. Returns 1 for positive or
 * zero, 0 for negative.
 */
VELMNT23_API int32_t lnmqosb(const uint8_t *num, int32_t len, int32_t *words, int32_t *e,
                             int32_t **first, int32_t **end) VELMNT23_NOEXCEPT;
/**
 * Packs the words [first, end) with exponent e (of *first) into out, rounding
 * at the 21st word (above 50 rounds up). Returns the number's length (without
 * the prefix byte). The words are not modified.
 */
VELMNT23_API uint32_t lnmqsbo(uint8_t *out, uint32_t *outlen, int32_t positive, int32_t e,
                              const int32_t *first, const int32_t *end) VELMNT23_NOEXCEPT;
/**
 * Normalises a raw-digit buffer (byte 0: 65 + e; then plain digits 0..99, a
 * first digit of 100 for infinity) of length bytes in place. Returns the new
 * length, exponent byte included.
 */
VELMNT23_API uint32_t lnmqnrm(uint8_t *raw, uint32_t length) VELMNT23_NOEXCEPT;
/** Normalises a 22-byte raw-digit buffer and packs it into out. */
VELMNT23_API void lnmqprs(uint8_t *raw, uint8_t *out, uint32_t *outlen,
                          int32_t negative) VELMNT23_NOEXCEPT;

/* ---- Machine values ------------------------------------------ */

/** lnmsni flag: wrap around instead of saturating on overflow. */
#define LNM_WRAP 0x8000u

/**
 * Number to an integer of size 1, 2 or 4 bytes at value; the kind is flags &
 * 0x7F (as for lnmmin), and LNM_WRAP may be added. Returns LNM_EXACT (0, exact
 * or truncated), LNM_OVERFLOW (1), LNM_UNDERFLOW (2, a nonzero value below 1
 * gave 0), LNM_UNSUPPORTED (3, size or kind not supported, nothing written).
 */
VELMNT23_API int32_t lnmsni(const uint8_t *num, int32_t len, void *value, uint32_t size,
                            uint32_t flags) VELMNT23_NOEXCEPT;
/** Number to a double (size 8) or float (size 4); another size writes nothing. */
VELMNT23_API void lnmnur(const uint8_t *num, int32_t len, void *value,
                         uint32_t size) VELMNT23_NOEXCEPT;
/** A double (size 8) or float (size 4) to a number; another size converts 0. */
VELMNT23_API void lnmren(const void *value, uint32_t size, uint8_t *out,
                         uint32_t *outlen) VELMNT23_NOEXCEPT;

/* ---- Number literals and display (the model-free part) -------- */

/**
 * Reads a number literal. text_length 0: the text is length-prefixed. out may
 * be null (the result is discarded). consumed (may be null) receives the
 * bytes read, 0 on failure.
 */
VELMNT23_API void lnmcpn(const char *text, uint32_t text_length, uint8_t *out, uint32_t *outlen,
                         uint8_t use_precision, int32_t precision, uint8_t use_scale,
                         int32_t scale, uint32_t *consumed,
                         const struct LangId *lang) VELMNT23_NOEXCEPT;
/** Length of the number literal at the start of text, 0 when there is none. */
VELMNT23_API uint32_t lnmscn(const char *text, uint32_t text_length,
                             const struct LangId *lang) VELMNT23_NOEXCEPT;
/**
 * Writes num right-aligned in exactly |width| bytes (no terminator); a
 * negative width forces scientific notation.
 */
VELMNT23_API void lnmnuc(const uint8_t *num, int32_t len, char *out, int32_t width,
                         const struct LangId *lang) VELMNT23_NOEXCEPT;

/* ---- Number format models ------------------------------------- */

/**
 * A compiled number format model (lnmpfl). groups holds the separator
 * positions in model order, zero-terminated: each entry is the number of digit
 * positions to its left, with bit 7 set for "G" (the handle's group character)
 * and clear for "," (a comma).
 */
typedef struct NumFormat {
    uint32_t flags;          /**< NF_* bits */
    uint8_t int_digits;      /**< digit positions before the decimal position */
    uint8_t frac_digits;     /**< digit positions after it */
    uint8_t width;           /**< the longest text the model prints; 10 when invalid */
    uint8_t min_int_digits;  /**< integer digits always printed */
    uint8_t min_frac_digits; /**< fraction digits always printed */
    uint8_t groups[40];      /**< separator positions, zero-terminated (see above) */
} NumFormat;

#define NF_MI 0x1u /**< "MI": a trailing minus sign */
#define NF_DOLLAR 0x2u /**< "$": a leading dollar sign */
#define NF_PR 0x4u /**< "PR": a negative value in angle brackets */
#define NF_BLANK 0x8u /**< "B": a zero printed as blanks */
#define NF_DATE 0x10u /**< a "DATE" or "EDATE" model: the value printed as a date */
#define NF_EDATE 0x20u /**< an "EDATE" model */
#define NF_EEEE 0x40u /**< "EEEE": scientific notation */
#define NF_VALID 0x80u /**< the model compiled without error */
#define NF_SIGN_LEAD 0x100u /**< "S" before the digits: a leading sign */
#define NF_SIGN_TRAIL 0x200u /**< "S" after the digits: a trailing sign */
#define NF_CUR_LEAD 0x400u /**< "C" or "L" before the digits */
#define NF_CUR_TRAIL 0x800u /**< "C" or "L" after the digits */
#define NF_CUR_DEC 0x1000u /**< "C" or "L" in place of the decimal character */
#define NF_ROMAN 0x2000u /**< "RN": roman numerals */
#define NF_ROMAN_LOWER 0x4000u /**< roman numerals in lower case ("rn") */
#define NF_ISO_CUR 0x8000u /**< "C": the ISO currency rather than the local one ("L") */
#define NF_NO_POINT 0x10000u /**< no decimal character printed: no decimal position, or "V" */
#define NF_PERIOD 0x20000u /**< "." (a period) rather than "D" (the handle's decimal character) */
#define NF_PAD 0x40000u /**< "FM" absent: the text is padded to the width */
#define NF_GROUP_LOCAL 0x80u /**< bit of a groups entry: the separator is "G" */

/** The longest text any valid model prints. */
#define LNM_FORMAT_MAX_WIDTH 64

/**
 * Compiles model (length bytes) into fmt. Returns 0 for a valid model, 1 for
 * an invalid one (then width is 10 and NF_VALID is clear). The handle may be
 * null: compiling needs none.
 *
 * Where the grammar leaves a choice open: the second letter of "FM", "MI" and
 * "PR" may be of either case; "C" and "L" count as leading when only "FM", "S"
 * and "B" come before them; a model needs no digit position (it then prints
 * zero, and "#" for any other value).
 */
VELMNT23_API int32_t lnmpfl(const char *model, uint32_t length, NumFormat *fmt,
                            const struct LangId *lang) VELMNT23_NOEXCEPT;
/** The width of a zero-terminated model (10 for an invalid one). */
VELMNT23_API uint32_t lnmgfs(const char *model, const struct LangId *lang) VELMNT23_NOEXCEPT;
/**
 * Prints num with fmt into out, which must hold fmt->width bytes (nothing
 * is terminated and nothing is written beyond width). A null handle means
 * the default handle. Returns the bytes written: width, except in fill mode.
 * A value that does not fit, an infinity, a date error and a roman numeral
 * error give width bytes of "#".
 */
VELMNT23_API uint32_t lnmnft(const uint8_t *num, int32_t len, const NumFormat *fmt, char *out,
                             const struct LangId *lang) VELMNT23_NOEXCEPT;
struct DateCtx;
/**
 * The error handler lnmnft gives the date context of a "date" or "edate"
 * model. It leaves the date code by longjmp for the recovery point lnmnft set
 * before calling it (the library's one non-local exit; no frame in between
 * holds anything to release), and lnmnft then prints the "#" fill. Called with
 * any other context it returns at once, which makes the date routine return.
 */
VELMNT23_API void lnmnfterf(struct DateCtx *ctx, int32_t code);
/** lnmpfl of a zero-terminated model (its status ignored), then lnmnft. */
VELMNT23_API uint32_t lnmnfn(const uint8_t *num, int32_t len, const char *model, char *out,
                             const struct LangId *lang) VELMNT23_NOEXCEPT;
/**
 * Reads text (length bytes) formatted by fmt into out by the result
 * convention. Returns the bytes consumed (the whole text); 0 with a result
 * length of 0 on failure. The handle is required; date and roman models are
 * not read.
 *
 * It reads everything lnmnft writes, which goes beyond the letter of the
 * reading steps in a few places: a separator may be the comma of a ","
 * element or the handle's group character of a "G" element, whatever the
 * decimal position; a model without a decimal position takes no decimal
 * character; with "V" the last frac_digits digits are the fraction; after
 * "PR" a positive value's trailing blank is taken; a text that holds no digit
 * but is otherwise well formed (a zero printed as blanks, as "." or as
 * nothing in fill mode) is zero, so an empty text gives zero with a return of
 * 0 and a result length of 1. The padding skipped before a currency element
 * is blanks only.
 */
VELMNT23_API uint32_t lnmfcn(const char *text, uint32_t length, const NumFormat *fmt,
                             uint8_t *out, uint32_t *outlen,
                             const struct LangId *lang) VELMNT23_NOEXCEPT;

/* ---- Rounding and mathematical functions ---------------------- */

/** Length-prefixed constants: pi, e and ln 10 to 20 base-100 digits. */
VELMNT23_API extern const uint8_t lnmpi[22];
VELMNT23_API extern const uint8_t lnme[22];   /**< e, length-prefixed */
VELMNT23_API extern const uint8_t lnml10[22]; /**< ln 10, length-prefixed */

/** Rounded to places decimal places (negative: left of the point). */
VELMNT23_API void lnmrou(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                         int32_t places) VELMNT23_NOEXCEPT;
/** Truncated toward zero to places decimal places. */
VELMNT23_API void lnmtru(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                         int32_t places) VELMNT23_NOEXCEPT;
/** Rounded to digits significant decimal digits. */
VELMNT23_API void lnmfpr(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                         int32_t digits) VELMNT23_NOEXCEPT;
/** Rounded to places; *overflow is 1 when more than int_digits integer digits remain. */
VELMNT23_API void lnmsca(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                         int32_t int_digits, int32_t places, int32_t *overflow) VELMNT23_NOEXCEPT;
/* Directions of lnmflo. */
#define LNM_FLOOR 0   /**< round toward negative infinity */
#define LNM_CEILING 1 /**< round toward positive infinity */

/** Floor (ceiling LNM_FLOOR, 0) or ceiling (ceiling LNM_CEILING, 1). */
VELMNT23_API void lnmflo(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                         int32_t ceiling) VELMNT23_NOEXCEPT;
/** a - trunc(a / b) * b. */
VELMNT23_API void lnmmod(const uint8_t *a, int32_t alen, const uint8_t *b, int32_t blen,
                         uint8_t *out, uint32_t *outlen) VELMNT23_NOEXCEPT;
/** Square root; a negative operand gives negative infinity. */
VELMNT23_API void lnmsqr(const uint8_t *num, int32_t len, uint8_t *out,
                         uint32_t *outlen) VELMNT23_NOEXCEPT;
/** num raised to an integer power. */
VELMNT23_API void lnmpow(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                         int32_t exponent) VELMNT23_NOEXCEPT;
/** base raised to a real power. */
VELMNT23_API void lnmbex(const uint8_t *base, int32_t base_len, const uint8_t *exponent,
                         int32_t exponent_len, uint8_t *out, uint32_t *outlen) VELMNT23_NOEXCEPT;
/** Natural logarithm; zero or below gives negative infinity. */
VELMNT23_API void lnmln(const uint8_t *num, int32_t len, uint8_t *out,
                        uint32_t *outlen) VELMNT23_NOEXCEPT;
/** Logarithm of num in base; a base of zero or below gives negative infinity. */
VELMNT23_API void lnmlog(const uint8_t *base, int32_t base_len, const uint8_t *num, int32_t len,
                         uint8_t *out, uint32_t *outlen) VELMNT23_NOEXCEPT;

/** lnmqtra function codes. */
enum {
    LNM_COS = 0,
    LNM_SIN = 1,
    LNM_TAN = 2,
    LNM_COSH = 3,
    LNM_SINH = 4,
    LNM_TANH = 5,
    LNM_EXP = 6
};
/** Transcendental function of num by code (LNM_COS .. LNM_EXP). */
VELMNT23_API void lnmqtra(const uint8_t *num, int32_t len, uint8_t *out, uint32_t *outlen,
                          int32_t code) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
