/** \file
 * Extension: conversion between every built-in charset and UTF-8, and the
   Unicode scalar of each character. Not part of the library's original
   interface; the names carry the vel prefix of the library's extras. */
#ifndef VELMNT23_UNICODE_H
#define VELMNT23_UNICODE_H

#include <stdint.h>

#include "export.h"
#include "frame.h"
#include "locale.h"

VELMNT23_BEGIN_DECLS

/**
 * The state of a conversion to or from UTF-8 that goes on across buffers.
 * Set it to zero before the first call of a text and pass it to every call of
 * that text; one state per text and direction.
 *
 * pending holds the bytes of a character begun at the end of one input buffer
 * (an incomplete UTF-8 sequence, or the first bytes of a multibyte character);
 * the next call joins them to the start of its input. in_shifted is the shift
 * state of a stateful source charset (1 inside a double-byte section),
 * out_shifted that of a stateful target. replaced counts the characters that
 * the target has no equivalent for and that were written as its nearest base
 * letter or its replacement character; invalid counts the input sequences that
 * are no character (invalid UTF-8 of any kind, a byte or code that is no
 * character of the source charset), each written as one replacement. Both
 * counts add up over the calls; the caller may reset them.
 */
typedef struct VelUtf8State {
    uint8_t pending[4];     /**< bytes of a character begun in the previous input */
    uint8_t pending_length; /**< how many of pending are in use */
    uint8_t in_shifted;     /**< 1 inside a double-byte section of the source */
    uint8_t out_shifted;    /**< 1 inside a double-byte section of the target */
    uint8_t reserved;       /**< unused, 0 */
    uint32_t replaced;      /**< characters written as a nearest letter or replacement */
    uint32_t invalid;       /**< input sequences that were no character */
} VelUtf8State;

/** The input ends with this call: an incomplete character at its end is
   invalid, and a stateful target left in a double-byte section is closed
   with its shift-in byte. */
#define VEL_UTF8_FINAL 1u

/**
 * Converts src_length bytes at src, text in charset src_cs, into UTF-8 at dst
 * (at most dst_room bytes); returns the bytes written. Characters are never
 * split: the output holds whole UTF-8 sequences only. Characters with no
 * Unicode mapping and malformed input become U+FFFD (counted as invalid).
 *
 * status: code 0 when all the input was taken (an incomplete character at
 * its end is kept in state->pending unless flags has VEL_UTF8_FINAL); 6 when
 * the output was full: conversion stopped before the first character that did
 * not fit, and the caller goes on with the rest of the input; 8 for a null or
 * unknown charset (nothing written). count receives the input bytes taken.
 * A null state converts the whole text as one final call.
 */
VELMNT23_API uint32_t velcs2u8(void *dst, uint32_t dst_room, const void *src,
                               const CharsetDesc *src_cs, uint32_t src_length, uint32_t flags,
                               VelUtf8State *state, NlsStatus *status) VELMNT23_NOEXCEPT;

/**
 * Converts src_length bytes of UTF-8 at src into charset dst_cs at dst (at
 * most dst_room bytes); returns the bytes written. A character the charset
 * lacks becomes its base letter where the library's tables know one, else the
 * charset's replacement: the byte the from-universal map gives for no
 * character in a single-byte charset, in a multibyte charset a one-byte "?"
 * (0x6F in the host charsets) for characters below U+0100 and the double-byte
 * replacement of the converters into the charset for the others (0xA1A9 in
 * JA16EUC, JA16VMS, KO16KSC5601 and the CNS charsets, 0x8148 in JA16SJIS,
 * 0x426F in JA16DBCS, JA16EBCDIC930 and JA16TSTSET, 0x4148 in KO16DBCS, 0xA148
 * in ZHT16BIG5 and ZHT16DBT, 0xA3BF in ZHS16CGB231280; JA16TSTSET2 has none).
 * Invalid UTF-8 (overlong forms, surrogates, values above U+10FFFF, stray
 * continuation bytes, sequences cut short) is never passed through: each
 * maximal invalid part becomes one replacement byte and counts as invalid.
 * A stateful charset gets its shift bytes as its characters change width;
 * the final call closes a double-byte section.
 *
 * status as for velcs2u8; with no room for the closing shift-in byte of a
 * final call, status 6 and the caller calls again (with no input) to get it.
 */
VELMNT23_API uint32_t velu82cs(void *dst, const CharsetDesc *dst_cs, uint32_t dst_room,
                               const void *src, uint32_t src_length, uint32_t flags,
                               VelUtf8State *state, NlsStatus *status) VELMNT23_NOEXCEPT;

/**
 * The Unicode scalar of the character with wide code `code` in charset cs (a
 * byte value in a single-byte charset; in a multibyte charset the character's
 * bytes, first byte most significant, without shift bytes). Returns 1 and
 * stores the scalar, or 0 when the code is no mapped character.
 */
VELMNT23_API int32_t velcs2uni(const CharsetDesc *cs, uint32_t code,
                               uint32_t *scalar) VELMNT23_NOEXCEPT;

/**
 * The wide code of the Unicode scalar in charset cs (the first of the
 * characters that map to it). Returns 1 and stores the code, or 0 when the
 * charset has no character for it.
 */
VELMNT23_API int32_t veluni2cs(const CharsetDesc *cs, uint32_t scalar,
                               uint32_t *code) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
