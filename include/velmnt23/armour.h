/** \file
 * Representation conversions: multibyte text to and from an armoured form in
   which no byte can be taken for a single-byte character. Single-byte
   characters stay one byte (those that could look like armour follow an
   escape byte), every multibyte character becomes a fixed number of symbol
   bytes from a reserved set of 64, and no shift bytes remain. In safe charsets
   (descriptor flag LIC_NO_SIXBIT: every single-byte charset and the EUC-like
   ones) the armoured form is the text itself. */
#ifndef VELMNT23_ARMOUR_H
#define VELMNT23_ARMOUR_H

#include <stdint.h>

#include "chars.h"
#include "frame.h"
#include "locale.h"

VELMNT23_BEGIN_DECLS

/** The most bytes one armoured character takes. */
#define LIA_MAX_ARMOURED 6u

/** Symbols per multibyte character: the maximum width in a safe charset, else
   3, 4 or 6 for widths 2, 3 and 4. */
VELMNT23_API uint32_t liacmw(const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** The growth factor of the armoured form: 1 for a safe charset, else half the
   symbols per character rounded up. */
VELMNT23_API uint32_t liaratio(const LangId *lang) VELMNT23_NOEXCEPT;
/** How a byte of armoured text starts a character: 0 in a single-byte charset;
   in a safe charset the bytes that follow it in its character; otherwise 1
   when it is in the escape set (the symbols, the escape byte and 0xFF, or
   0xFE in EBCDIC-based charsets), else 0. */
VELMNT23_API uint32_t liamul(uint8_t byte, const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** 1 when the armoured form of the wide code takes more than one byte. */
VELMNT23_API uint32_t liawmb(uint32_t code, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Writes the armoured form of a wide code at out (LIA_MAX_ARMOURED bytes
   suffice) and returns its length; 0 when the charset's symbol count is not
   3, 4 or 6. */
VELMNT23_API uint32_t liaw2a(uint8_t *out, uint32_t code, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Reads one armoured character at in (at most LIA_MAX_ARMOURED bytes, and no
   further than a byte that cannot continue it) into *code; returns the bytes
   read, 0 for a symbol group cut short (then *code is 0). */
VELMNT23_API uint32_t liaa2w(uint32_t *code, const uint8_t *in, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Armours the character at the input cursor into *out_position within room
   bytes, advancing both; returns the bytes written, 0 (nothing advanced) when
   they do not fit. The status count receives the bytes the cursor stepped.
   symbols is the charset's symbols per multibyte character, as liacmw gives it. */
VELMNT23_API uint32_t liac2a(uint8_t **out_position, uint32_t room, CharCursor *cursor,
                             NlsStatus *status, uint32_t symbols) VELMNT23_NOEXCEPT;
/** Turns one armoured character at *in_position (in_length bytes there) back
   into the charset at the output cursor within room bytes, shift bytes
   included, advancing both; returns the bytes written, 0 (nothing advanced)
   when they do not fit or the input holds no whole armoured character.
   symbols as for liac2a. */
VELMNT23_API uint32_t liaa2c(CharCursor *cursor, uint32_t room, const uint8_t **in_position,
                             uint32_t in_length, NlsStatus *status,
                             uint32_t symbols) VELMNT23_NOEXCEPT;
/**
 * Whole texts: in is in_length bytes, ending earlier at a zero byte. The
 * result, zero-terminated within room bytes, is returned with its length
 * (terminator included; 0 for room 0); whole characters only. The status
 * count receives the input bytes consumed, plus 1 when the zero byte was
 * reached. out may be the same buffer as in: the input is then first moved to
 * the end of the room, and output that would overtake unread input waits in a
 * private 128-byte staging buffer; a text whose conversion cannot proceed so
 * ends early, never overwriting what it has yet to read.
 */
VELMNT23_API uint32_t lias2a(uint8_t *out, uint32_t room, const uint8_t *in, uint32_t in_length,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;
/** The reverse of lias2a; in a shift-based charset the text is closed with a
   shift-in when one is due, before the terminator. */
VELMNT23_API uint32_t liaa2s(uint8_t *out, uint32_t room, const uint8_t *in, uint32_t in_length,
                             const LangId *lang, NlsStatus *status) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
