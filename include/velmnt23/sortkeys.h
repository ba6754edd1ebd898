/** \file
 * Sort keys, whose unsigned bytewise order is the linguistic order of their
   texts, and the upper-cased, charset-independent normal forms of text. */
#ifndef VELMNT23_SORTKEYS_H
#define VELMNT23_SORTKEYS_H

#include <stdint.h>

#include "frame.h"
#include "locale.h"

VELMNT23_BEGIN_DECLS

/**
 * Sort keys. A key is built in key within room bytes and its length returned;
 * a key that did not take the whole text says so through *remaining or the
 * status count. Under a linguistic sort a key is the primary weights ended by
 * a zero byte, then the secondary weights ended by a zero byte; characters of
 * primary weight 0 contribute nothing. Full keys (room large enough to take
 * the whole text) of texts without zero bytes compare as their texts do
 * under the handle's sort (lincmp, liicmp, lircmp):
 *
 *   lirmcl  with the sort's expansions and contractions, for every sort;
 *           room 4 * count + 4 always suffices.
 *   lihmcoll without them, so for the sorts that have none (and are not
 *           Thai); room 2 * count + 2 always suffices.
 *
 * The two Thai sorts give lihmcoll keys of their own layout: the primary part
 * of count bytes (leading vowels after their consonant), then a slot per base
 * character for its tone mark; it needs 2 * count + 1 bytes of room (2 for an
 * empty text), and with less an empty key (a zero byte, when room allows) is
 * written and nothing is consumed.
 *
 * In a multibyte charset both build a character key: for each character its
 * length in bytes (1 to 4) and then its bytes, ended by a zero byte, so that
 * keys order as the character comparison does (a shorter character first);
 * whole characters only, within room - 1 bytes. Room 1 gives a lone zero byte.
 */
VELMNT23_API uint32_t lihmcoll(uint8_t *key, uint32_t room, const char *text, uint32_t count,
                               uint32_t *remaining, const LangId *lang) VELMNT23_NOEXCEPT;
/** The status count receives the text bytes consumed. */
VELMNT23_API uint32_t lirmcl(uint8_t *key, uint32_t room, const char *text, uint32_t count,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;

/**
 * Normal forms: one 16-bit unit per character of the upper-cased text, at most
 * room / 2 units; the result is the bytes written. charset null means the
 * first charset (7-bit ASCII).
 *
 *   lirnorm  the universal codes, high byte first; a multibyte text is first
 *            converted (at most 512 bytes of it) into the charset of id 1.
 *   lihmnorm native byte order; single-byte text as the bytes of the
 *            charset's base charset, multibyte text as lipmno folds it.
 * Both return 0 for a null dest, or a null text with a nonzero count.
 */
VELMNT23_API uint32_t lirnorm(uint8_t *dest, uint32_t room, const char *text, uint32_t count,
                              const CharsetDesc *charset) VELMNT23_NOEXCEPT;
/** The native-order normal form of the count bytes of text (see lirnorm); 0
   for a null dest, or a null text with a count. */
VELMNT23_API uint32_t lihmnorm(uint8_t *dest, uint32_t room, const char *text, uint32_t count,
                               const CharsetDesc *charset) VELMNT23_NOEXCEPT;
/**
 * Multibyte text to 16-bit character codes (native order), codes_length bytes
 * of capacity: each whole character within text_length, upper-cased and
 * folded from its bytes b0..b3 as b0; b0*256+b1; (b1*256+b2)^b0;
 * (b2*256+b3)^(b0*256+b1). Shift bytes give no code. Returns the bytes stored.
 */
VELMNT23_API uint32_t lipmno(void *codes, uint32_t codes_length, const char *text,
                             uint32_t text_length, const LangId *handle) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
