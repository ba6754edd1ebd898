/** \file
 * The password cipher: the DES building blocks on arrays of one bit per byte,
   the block operation, its key schedule, a CBC authentication code, and the
   16-digit hexadecimal password verifier built on them. */
#ifndef VELMNT23_CIPHER_H
#define VELMNT23_CIPHER_H

#include <stdint.h>

#include "frame.h"
#include "locale.h"

VELMNT23_BEGIN_DECLS

/**
 * A block is two 32-bit words, the first holding bits 1 to 32 (bit 1 its most
 * significant bit). A key schedule is 16 subkeys of two words each (32 words):
 * the 48 bits of permuted choice 2, left-aligned, the low 16 bits of the
 * second word 0. A bit array holds one bit per byte from position 1 on;
 * position 0 is 0: 65 bytes for 64 bits, 33 for 32, 49 for 48, 29 for 28.
 */
#define LMFE_SCHEDULE_WORDS 32u
#define LMFE_VERIFIER_SIZE 17u /**< 16 hexadecimal digits and a zero byte */
/** The combined normalised name and password, padded, fit in this work space. */
#define LMFE_WORK_SPACE 128u
/** The setting that holds the verifier's first key (16 hexadecimal digits), and
   the key used when it is not set. */
#define LMFE_KEY_SETTING "VRX_VERIFIER_KEY"
/** The first key used when LMFE_KEY_SETTING is not set (a setting, not a secret:
   verifiers are only comparable under the same key). */
#define LMFE_DEFAULT_KEY "0123456789ABCDEF"

/* Modes of lmfepw: how the texts are normalised. */
#define LMFE_MODE_UNIVERSAL 1u /**< through lirnorm (universal codes); what lmfepwe uses */
#define LMFE_MODE_NATIVE 0u    /**< through lihmnorm (any mode other than 1 does the same) */

/* Orders of a key schedule (lmfegks). */
#define LMFE_ENCRYPT 1u /**< encryption order: subkey i is round i's */
#define LMFE_DECRYPT 0u /**< decryption order: the subkeys reversed */

/**
 * The verifier of a name and a password: both texts (trailing_length and
 * leading_length bytes; in charset, null meaning 7-bit ASCII) are normalised
 * (mode LMFE_MODE_UNIVERSAL, 1: lirnorm, else lihmnorm), leading text
 * first, padded with zero bytes to whole blocks, and authenticated twice: under
 * the first key, then under the first result. Writes 16 upper-case hexadecimal
 * digits and a zero byte into out and returns 16. Returns 0 and writes at most
 * a zero byte at out[0] when out_size is below 17, when the normalised texts
 * exceed LMFE_WORK_SPACE bytes, or when the setting VRX_VERIFIER_KEY is set
 * but is not exactly 16 hexadecimal digits (a malformed key is never used in
 * part). Letter case does not change the verifier, nor does the charset of
 * ASCII text.
 */
VELMNT23_API uint32_t lmfepw(char *out, uint32_t out_size, const char *trailing,
                             uint32_t trailing_length, const char *leading, uint32_t leading_length,
                             const CharsetDesc *charset, uint32_t mode) VELMNT23_NOEXCEPT;
/** lmfepw with mode LMFE_MODE_UNIVERSAL (1). */
VELMNT23_API uint32_t lmfepwe(char *out, uint32_t out_size, const char *trailing,
                              uint32_t trailing_length, const char *leading,
                              uint32_t leading_length,
                              const CharsetDesc *charset) VELMNT23_NOEXCEPT;

/** The CBC authentication code of count words (pairs; a last odd word is left
   out) from the initial block, into out. */
VELMNT23_API void lmfechk(const uint32_t *schedule, const uint32_t *words, uint32_t count,
                          const uint32_t initial[2], uint32_t out[2]) VELMNT23_NOEXCEPT;
/** One DES block operation under the schedule (encryption order encrypts,
   decryption order decrypts). in and out may be the same block. */
VELMNT23_API void lmfeecb(const uint32_t *schedule, const uint32_t in[2],
                          uint32_t out[2]) VELMNT23_NOEXCEPT;
/** Fills the 32 words of schedule from the key block; order LMFE_ENCRYPT (1)
   encryption, LMFE_DECRYPT (0) decryption (any other value counts as 0). */
VELMNT23_API void lmfegks(const uint32_t key[2], uint32_t *schedule,
                          uint32_t order) VELMNT23_NOEXCEPT;
/** Parses 16 hexadecimal digits (either case), 8 per word. Returns 1; 0 and the
   block unchanged when one of the 16 characters is not a hexadecimal digit. */
VELMNT23_API uint32_t lmfehtl(const char *text, uint32_t block[2]) VELMNT23_NOEXCEPT;
/** Writes the block as 16 upper-case hexadecimal digits and a zero byte. */
VELMNT23_API void lmfelth(const uint32_t block[2], char *out) VELMNT23_NOEXCEPT;

/* ---- DES building blocks on bit arrays ---- */

/** A block (two words) to a 64-bit array, bit 1 the first word's most significant bit. */
VELMNT23_API void lmfeltb(const uint32_t block[2], uint8_t bits[65]) VELMNT23_NOEXCEPT;
/** A 64-bit array to a block, the inverse of lmfeltb. */
VELMNT23_API void lmfebtl(const uint8_t bits[65], uint32_t block[2]) VELMNT23_NOEXCEPT;
/** Initial permutation IP; in and out distinct. */
VELMNT23_API void lmfedip(const uint8_t in[65], uint8_t out[65]) VELMNT23_NOEXCEPT;
/** Final permutation, the inverse of IP; in and out distinct. */
VELMNT23_API void lmfeuip(const uint8_t in[65], uint8_t out[65]) VELMNT23_NOEXCEPT;
/** Splits into L (bits 1-32) and R (bits 33-64). */
VELMNT23_API void lmfedlr(const uint8_t in[65], uint8_t left[33],
                          uint8_t right[33]) VELMNT23_NOEXCEPT;
/** Joins L and R into a 64-bit array, the inverse of lmfedlr. */
VELMNT23_API void lmfeulr(const uint8_t left[33], const uint8_t right[33],
                          uint8_t out[65]) VELMNT23_NOEXCEPT;
/** Expansion E, 32 to 48 bits. */
VELMNT23_API void lmfede(const uint8_t in[33], uint8_t out[49]) VELMNT23_NOEXCEPT;
/** The S-box layer, 48 to 32 bits. */
VELMNT23_API void lmfedsb(const uint8_t in[49], uint8_t out[33]) VELMNT23_NOEXCEPT;
/** S-box box (1 to 8) of the 6 bits in[0..5] into the 4 bits out[0..3], most
   significant first; another box number writes zero bits. */
VELMNT23_API void lmfesbl(uint32_t box, const uint8_t in[6], uint8_t out[4]) VELMNT23_NOEXCEPT;
/** Permutation P of 32 bits; in and out distinct. */
VELMNT23_API void lmfedp(const uint8_t in[33], uint8_t out[33]) VELMNT23_NOEXCEPT;
/** Permuted choice 1 of a 64-bit key array: the C half. */
VELMNT23_API void lmfec1c(const uint8_t key[65], uint8_t c[29]) VELMNT23_NOEXCEPT;
/** Permuted choice 1 of a 64-bit key array: the D half. */
VELMNT23_API void lmfec1d(const uint8_t key[65], uint8_t d[29]) VELMNT23_NOEXCEPT;
/** Permuted choice 2 from C: the first 24 bits of a subkey
   (out positions 1 to 24). */
VELMNT23_API void lmfec2c(const uint8_t c[29], uint8_t out[25]) VELMNT23_NOEXCEPT;
/** Permuted choice 2 from D: the last 24 bits of a subkey (out positions 1 to 24). */
VELMNT23_API void lmfec2d(const uint8_t d[29], uint8_t out[25]) VELMNT23_NOEXCEPT;
/** Rotates a 28-bit half left by one position, in place. */
VELMNT23_API void lmferot(uint8_t half[29]) VELMNT23_NOEXCEPT;
/** out[i] = a[i] ^ b[i] for i below length (position 0 included). */
VELMNT23_API void lmfexor(const uint8_t *a, const uint8_t *b, uint8_t *out,
                          uint32_t length) VELMNT23_NOEXCEPT;
/** Exchanges two 33-byte halves. */
VELMNT23_API void lmfeswp(uint8_t a[33], uint8_t b[33]) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
