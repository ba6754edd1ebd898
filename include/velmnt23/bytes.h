/** \file
 * Byte areas, strings, bit vectors, name/value tables and ASCII/EBCDIC translation. */
#ifndef VELMNT23_BYTES_H
#define VELMNT23_BYTES_H

#include <stddef.h>
#include <stdint.h>

#include "frame.h"

VELMNT23_BEGIN_DECLS

/*
 * Letter case in this header is the C library's character classification and
 * case conversion in its current locale (isupper, islower, isalpha, tolower,
 * toupper of the byte as an unsigned char), not a language handle.
 */

/* ---- Bit vectors ------------------------------------------------------- */

/*
 * A bit vector holds bit i in bit (i mod 8) of byte i div 8; a vector of n bits
 * occupies (n + 7) div 8 bytes. Every n below is a count of bits.
 */

/**
 * Unpack: for each of the n bits, byte i of bytes gets the bits of mask set
 * when bit i is 1 and cleared when it is 0; its other bits stay as they were.
 */
VELMNT23_API void lbitvu(uint8_t *bytes, const uint8_t *bits, uint32_t n,
                         uint8_t mask) VELMNT23_NOEXCEPT;

/**
 * Pack: bit i becomes 1 when byte i has any bit of mask set, 0 otherwise. In a
 * last partial byte of the vector only its n mod 8 low bits are rewritten.
 */
VELMNT23_API void lbitvpk(uint8_t *bits, const uint8_t *bytes, uint32_t n,
                          uint8_t mask) VELMNT23_NOEXCEPT;

/**
 * Copy the n bits that start at bit offset of in to bit 0 of out, writing
 * (n + 7) div 8 bytes: the high bits of the last byte beyond n receive the
 * source bits that follow, so in must hold bits up to offset + 8 * ((n + 7)
 * div 8) - 1. The areas must not overlap.
 */
VELMNT23_API void lbitvcp(uint8_t *out, const uint8_t *in, uint32_t offset,
                          uint32_t n) VELMNT23_NOEXCEPT;

/** out = a OR b over (n + 7) div 8 bytes (out may be a or b). */
VELMNT23_API void lbitvo(uint8_t *out, const uint8_t *a, const uint8_t *b,
                         uint32_t n) VELMNT23_NOEXCEPT;
/** out = a XOR b over (n + 7) div 8 bytes (out may be a or b). */
VELMNT23_API void lbitvx(uint8_t *out, const uint8_t *a, const uint8_t *b,
                         uint32_t n) VELMNT23_NOEXCEPT;

/* ---- Counted byte areas ------------------------------------------------ */

/**
 * Translate n bytes from ASCII to EBCDIC by the library's fixed table, or
 * back by its exact inverse. The output may overlap the
 * input. Return out.
 */
VELMNT23_API uint8_t *lmema2e(uint8_t *out, const uint8_t *in, uint32_t n) VELMNT23_NOEXCEPT;
/** Translate n bytes from EBCDIC to ASCII, the inverse of lmema2e. Returns out. */
VELMNT23_API uint8_t *lmeme2a(uint8_t *out, const uint8_t *in, uint32_t n) VELMNT23_NOEXCEPT;

/**
 * Copy n bytes through tolower (lmemlo) or toupper (lmemup). The output may
 * overlap the input. Return out.
 */
VELMNT23_API uint8_t *lmemlo(uint8_t *out, const uint8_t *in, uint32_t n) VELMNT23_NOEXCEPT;
/** Copy n bytes through toupper; out may overlap in. Returns out. */
VELMNT23_API uint8_t *lmemup(uint8_t *out, const uint8_t *in, uint32_t n) VELMNT23_NOEXCEPT;

/**
 * Compare n bytes ignoring case: a byte classified upper case gains 32. Returns
 * 0, or the difference (a - b) of the first differing pair after folding.
 */
VELMNT23_API int32_t lmemlcomp(const uint8_t *a, const uint8_t *b, uint32_t n) VELMNT23_NOEXCEPT;

/**
 * Compare as if the shorter area were padded with blanks. Returns 0 when equal,
 * otherwise plus or minus the 1-based position of the deciding byte, positive
 * when a is the greater.
 */
VELMNT23_API int32_t lmemcpp(const uint8_t *a, uint32_t length_a, const uint8_t *b,
                             uint32_t length_b) VELMNT23_NOEXCEPT;

/**
 * The offset of the first occurrence of pattern in area; length when it does
 * not occur or is longer than the area; 0 for an empty pattern.
 */
VELMNT23_API uint32_t lmemsub(const uint8_t *area, uint32_t length, const uint8_t *pattern,
                              uint32_t pattern_length) VELMNT23_NOEXCEPT;

/**
 * Copy in to out (capacity bytes at most), replacing each occurrence of pattern
 * by replacement. Stops when the input or the output is exhausted (a full
 * output stops it even before an occurrence with an empty replacement); an
 * occurrence whose replacement does not fit stops the copy and is not
 * consumed. An empty pattern makes a bounded copy. Returns the bytes written;
 * *rest (when rest is not null) receives the input bytes not consumed. The
 * areas must not overlap.
 */
VELMNT23_API uint32_t lmemcpr(uint8_t *out, uint32_t capacity, const uint8_t *in,
                              uint32_t in_length, const uint8_t *pattern, uint32_t pattern_length,
                              const uint8_t *replacement, uint32_t replacement_length,
                              uint32_t *rest) VELMNT23_NOEXCEPT;

/**
 * Replace the occurrences of pattern in the length bytes of area in place,
 * within capacity bytes; the search continues after each inserted replacement.
 * Returns the new length. *stop (when stop is not null) receives null, or the
 * address in area of the first occurrence whose replacement would have made
 * the area longer than capacity; the occurrences before it are replaced, it
 * and the rest are left as they were. An empty pattern changes nothing.
 */
VELMNT23_API uint32_t lmemrep(uint8_t *area, uint32_t length, uint32_t capacity,
                              const uint8_t *pattern, uint32_t pattern_length,
                              const uint8_t *replacement, uint32_t replacement_length,
                              uint8_t **stop) VELMNT23_NOEXCEPT;

/** The work area of lmemrtb: the longest expansion it produces. */
#define LMEMRTB_WORK_SIZE 4096u

/**
 * Copy n bytes, expanding each tab character to blanks up to the next multiple
 * of 8 columns (columns counted from 0 over the whole area, so the output
 * position is the column). Returns the bytes written. The expansion is built
 * in a work area of LMEMRTB_WORK_SIZE bytes: an input whose expansion would be
 * longer is refused whole, nothing is written and the result is 0 (an
 * expansion of exactly LMEMRTB_WORK_SIZE bytes is written). out needs room for
 * the expansion, at most LMEMRTB_WORK_SIZE bytes; it may overlap the input.
 */
VELMNT23_API uint32_t lmemrtb(uint8_t *out, const uint8_t *in, uint32_t n) VELMNT23_NOEXCEPT;

/**
 * Copy n bytes without their trailing blanks, replacing each run of two or
 * more blanks that ends at a tab stop (a multiple of 8 columns; newline, tab
 * and carriage return restart the count at column 0) by one tab character.
 * Returns the bytes written, never more than n; out may be the same as in.
 */
VELMNT23_API uint32_t lmemcps(uint8_t *out, const uint8_t *in, uint32_t n) VELMNT23_NOEXCEPT;

/* ---- Zero-terminated strings ------------------------------------------- */

/**
 * Copy, making the first letter of each run of letters upper case (a byte
 * classified lower case loses 32) and leaving the other bytes. Letters are the
 * bytes classified upper case, lower case or alphabetic. Returns out.
 */
VELMNT23_API char *lstrcp(char *out, const char *in) VELMNT23_NOEXCEPT;

/**
 * Copy the zero-terminated in with its terminator to out (room for strlen(in)
 * + 1 bytes), upper-case letters gaining 32. Returns out.
 */
VELMNT23_API char *lstrlo(char *out, const char *in) VELMNT23_NOEXCEPT;
/** The same as lstrlo with lower-case letters losing 32. Returns out. */
VELMNT23_API char *lstrup(char *out, const char *in) VELMNT23_NOEXCEPT;

/**
 * Compare ignoring case (a byte classified upper case gains 32). Returns 0, or
 * the difference (a - b) of the first differing pair after folding.
 */
VELMNT23_API int32_t lstrlcomp(const char *a, const char *b) VELMNT23_NOEXCEPT;

/**
 * Copy in with its terminator and, when it is shorter than width characters,
 * fill with pad up to width characters and terminate there; a longer string is
 * copied whole. out needs max(strlen(in), width) + 1 bytes and may overlap in.
 * Returns out.
 */
VELMNT23_API char *lstrpd(char *out, const char *in, uint32_t width, char pad) VELMNT23_NOEXCEPT;

/**
 * Place the first min(width, strlen(in)) characters of in at the right end of
 * a field of width characters, fill its left with pad and terminate at width
 * (out needs width + 1 bytes; in is read no further than width characters).
 * Returns out.
 */
VELMNT23_API char *lstrrj(char *out, const char *in, uint32_t width, char pad) VELMNT23_NOEXCEPT;

/**
 * Concatenate the strings s1, s2, ... into out; the list ends with a null
 * pointer. Returns the address of the terminating zero.
 */
VELMNT23_API char *lstrcpn(char *out, ...) VELMNT23_NOEXCEPT;

/**
 * Append the strings s1, s2, ... (ended by a null pointer) at *position, never
 * writing at or beyond end: the byte at *position is set to zero first (when
 * it is before end), and a text that does not fit is cut so that it and its
 * terminator fit. *position then holds the address of the terminator, which is
 * also returned. When *position is not before end nothing is written and
 * *position is returned unchanged.
 */
VELMNT23_API char *lstrap(char **position, const char *end, ...) VELMNT23_NOEXCEPT;

/* ---- Name/value tables ------------------------------------------------- */

/** One entry of a name/value table. */
typedef struct LtbEntry {
    const char *name; /**< zero-terminated */
    int32_t value;    /**< the value the name stands for */
} LtbEntry;

/** Linear search for the first entry with value: its name, or null. */
VELMNT23_API const char *ltbnam(const LtbEntry *table, uint32_t count,
                                int32_t value) VELMNT23_NOEXCEPT;

/**
 * Binary search of a table sorted by name for name: its value, or 0. Names are
 * compared by unsigned byte value (strcmp) or, when ignore_case is not 0, with
 * lstrlcomp; the table must be sorted by the same comparison.
 */
VELMNT23_API int32_t ltbval(const LtbEntry *table, uint32_t count, const char *name,
                            int32_t ignore_case) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
