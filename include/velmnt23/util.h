/** \file
 * Numeric and sorting utilities: integer text in any base, byte comparison, heap sort. */
#ifndef VELMNT23_UTIL_H
#define VELMNT23_UTIL_H

#include <stddef.h>
#include <stdint.h>

#include "frame.h"

VELMNT23_BEGIN_DECLS

/** The longest text lmf42b writes: a sign and 32 binary digits. */
#define LMF42B_MAX_LENGTH 33u

/**
 * Write value in base without a terminator; returns the characters written.
 * A base of 0 means signed decimal and a base of -2 to -36 signed in that base:
 * value is taken as an int32_t and a negative one is written as "-" and its
 * magnitude. A base of 2 to 36 takes the value's 32 bits as a uint32_t (so -255
 * in base 16 is ffffff01). Digits are 0-9, then lower-case a-z. Any other base
 * (1, -1, beyond 36) writes nothing and returns 0. out needs LMF42B_MAX_LENGTH
 * bytes for any value and base. lmfw2b is the same operation.
 */
VELMNT23_API uint32_t lmf42b(char *out, int32_t value, int32_t base) VELMNT23_NOEXCEPT;
/** The same operation as lmf42b. */
VELMNT23_API uint32_t lmfw2b(char *out, int32_t value, int32_t base) VELMNT23_NOEXCEPT;

/**
 * Read an integer from the first length bytes of text: white space (isspace) is
 * skipped, then an optional "+" or "-"; a base of 0 means 10, and with base 16
 * an optional "0x" or "0X" is skipped; then digits 0-9 and letters a-z or A-Z
 * (10 to 35) are taken while their value is below base, accumulating
 * value * base + digit in 32-bit unsigned arithmetic, wrapping. *result (when
 * result is not null) receives those 32 bits, negated after a "-". Returns the
 * bytes consumed up to the first character not taken, or 0 (with *result 0)
 * when no digit was taken. Meant for bases 2 to 36 or 0; a negative base takes
 * no digit. lmfb24 is the same operation.
 */
VELMNT23_API uint32_t lmfb2w(const char *text, uint32_t length, int32_t *result,
                             int32_t base) VELMNT23_NOEXCEPT;
/** The same operation as lmfb2w. */
VELMNT23_API uint32_t lmfb24(const char *text, uint32_t length, int32_t *result,
                             int32_t base) VELMNT23_NOEXCEPT;

/**
 * Write the low count hexadecimal digits of value, upper case, without a
 * terminator (digits above the value's 8 are 0). Returns count.
 */
VELMNT23_API uint32_t lmf42h(char *out, uint32_t value, uint32_t count) VELMNT23_NOEXCEPT;

/**
 * Compare two byte strings as unsigned bytes over the shorter length. At the
 * first difference, at index i from 0, the result is -(i + 1) when a's byte is
 * smaller and i + 1 when it is larger; when one is a prefix of the other it is
 * 0 for equal lengths, otherwise shorter length + 1, negative when a is the
 * shorter.
 */
VELMNT23_API int32_t lmfcmp(const uint8_t *a, uint32_t length_a, const uint8_t *b,
                            uint32_t length_b) VELMNT23_NOEXCEPT;

/** Set length bytes of buffer to zero. */
VELMNT23_API void lmfclr(void *buffer, uint32_t length) VELMNT23_NOEXCEPT;

/**
 * The smallest odd prime not below n, and 3 for n below 3. Above 4294967291,
 * the largest 32-bit prime, there is none: the result is 0.
 */
VELMNT23_API uint32_t lmfprim(uint32_t n) VELMNT23_NOEXCEPT;

/** The room lmfd2e needs: its longest text, e.g. -1.23456789012345e+308, and its zero. */
#define LMFD2E_BUFFER_SIZE 24u

/**
 * Write value as printf's "%.*e" gives it with the precision a + b - 1, 14 when
 * that is 14 or more, and a terminator. A negative precision (a + b below 1)
 * is passed on, which printf takes as if none were given (6 digits). out must
 * hold LMFD2E_BUFFER_SIZE bytes. Returns the text's length without the zero.
 * The decimal point is that of the C library's current locale.
 */
VELMNT23_API uint32_t lmfd2e(char *out, double value, int32_t a, int32_t b) VELMNT23_NOEXCEPT;

/** A comparison: positive when a sorts after b, 0 when equal, negative before. */
typedef int (*LmfCompare)(const void *a, const void *b);
/** The same with the caller's context, passed first. */
typedef int (*LmfCompareContext)(void *context, const void *a, const void *b);

/**
 * Heap sort count elements of size bytes at base into ascending order by
 * compare, exchanging elements with slswap. Not stable. Fewer than 2 elements,
 * or a null comparison, leave the array untouched without a comparison.
 * lmfsrx passes context as the first argument of every comparison.
 */
VELMNT23_API void lmfsrt(void *base, uint32_t count, uint32_t size, LmfCompare compare);
/** lmfsrt with context passed as the first argument of every comparison. */
VELMNT23_API void lmfsrx(void *base, uint32_t count, uint32_t size, LmfCompareContext compare,
                         void *context);

VELMNT23_END_DECLS

#endif
