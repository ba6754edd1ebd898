/** \file
 * Character semantics: the character cursor, classification and case
   mapping, character compare and copy. */
#ifndef VELMNT23_CHARS_H
#define VELMNT23_CHARS_H

#include <stddef.h>
#include <stdint.h>

#include "frame.h"
#include "locale.h"

VELMNT23_BEGIN_DECLS

/* ---- The character cursor ----------------------------------- */

/** The limit of a cursor over a zero-terminated text whose length is not given;
   the caller stops at the zero byte. */
#define LIM_TERM_LIMIT 65024u

/**
 * A position in a byte buffer in the charset of a language handle. The caller
 * owns the record and the buffer; a position is saved by copying the record.
 * pos, lang and start are addresses (32-bit words on the original platform).
 */
typedef struct CharCursor {
    uint32_t single;    /**< 1: the charset is single-byte */
    uint32_t stateful;  /**< nonzero: the charset is shift-based */
    uint8_t *pos;       /**< first byte of the current character */
    const LangId *lang; /**< not owned */
    uint8_t *start;     /**< the buffer's first byte */
    uint32_t shifted;   /**< 1: inside a double-byte section */
    uint32_t limit;     /**< the buffer's length in bytes */
    uint32_t writing;   /**< 1: opened for output, or turned by limr2w */
} CharCursor;

/** The per-byte class table of the cursor's (multibyte) charset. */
static inline const uint16_t *lim_class_table_(const CharCursor *c) {
    return *(const uint16_t *const *)((const char *)licbas + (int32_t)c->lang->lead_byte_table_ref);
}

/** Length in bytes of the character at the cursor. */
static inline uint32_t limclen(const CharCursor *c) {
    if (c->single) return 1;
    if (!c->stateful) return (uint32_t)(lim_class_table_(c)[*c->pos] & 3u) + 1u;
    return c->shifted ? c->lang->max_width : 1u;
}

/** Nonzero when the character at the cursor is a single-byte character. */
static inline uint32_t limcsb(const CharCursor *c) {
    if (c->single) return 1;
    if (!c->stateful) return (lim_class_table_(c)[*c->pos] & 3u) == 0;
    return !c->shifted;
}

/** Steps to the next character; the result is the bytes stepped. In a
   shift-based charset the run of shift bytes after the character is absorbed
   with it (any mix of shift-out and shift-in; the last one sets the state).
   A zero byte among the bytes of a character ends the text there: the step
   stops on it, so a walk that stops at a zero byte at pos never passes it.
   No byte at or past the cursor's limit is read. */
VELMNT23_API uint32_t limfwdx(CharCursor *cursor) VELMNT23_NOEXCEPT;

/** Bounded advance: steps with limfwdx while pos is within limit, else one byte. */
static inline void limadv(CharCursor *c) {
    if ((uint32_t)(c->pos - c->start) < c->limit) {
        if (c->lang->flags & LIH_SINGLE_BYTE)
            c->pos++;
        else
            (void)limfwdx(c);
    } else {
        c->pos++;
    }
}

/** Opens cursor over length bytes at buffer (a zero-terminated text of unknown
   length takes LIM_TERM_LIMIT) in the charset of lang, for output when
   for_output is nonzero, else for input; the result is the number of
   leading shift bytes absorbed: the whole run of shift bytes at the start of
   an input text in a shift-based charset, the last of them setting the state
   (0 for output and for other charsets). The cursor writes into buffer only
   when it is used for output. */
VELMNT23_API uint32_t limopen(const void *buffer, uint32_t length, CharCursor *cursor,
                              const LangId *lang, uint32_t for_output) VELMNT23_NOEXCEPT;
/** limopen for input: the same as limopen with for_output 0. */
VELMNT23_API uint32_t limcpen(const void *buffer, uint32_t length, CharCursor *cursor,
                              const LangId *lang) VELMNT23_NOEXCEPT;
/** Re-aims an open cursor: new start and limit (bytes), pos at start + offset;
   the shift state is kept. */
VELMNT23_API void limral(CharCursor *cursor, const void *start, uint32_t limit,
                         uint32_t offset) VELMNT23_NOEXCEPT;
/** Turns a cursor at the end of its text to output; -1 when it backed over a
   trailing shift byte, else 0. */
VELMNT23_API int32_t limr2w(CharCursor *cursor, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Writes a shift-in when the output is in a double-byte section; bytes written. */
VELMNT23_API uint32_t limwclose(CharCursor *cursor) VELMNT23_NOEXCEPT;
/** Writes a shift-in when due and a zero byte; bytes written. */
VELMNT23_API uint32_t limwterm(CharCursor *cursor) VELMNT23_NOEXCEPT;
/** Writes one single-byte character (after a shift-in when due); bytes written. */
VELMNT23_API uint32_t limpuc(CharCursor *cursor, uint8_t byte) VELMNT23_NOEXCEPT;

/** The wide code of the multibyte character at the cursor. */
VELMNT23_API uint32_t limc2wx(const CharCursor *cursor) VELMNT23_NOEXCEPT;
/** Writes the character of wide code code at pos (no room check); bytes written. */
VELMNT23_API uint32_t liwc2mx(uint32_t code, CharCursor *cursor) VELMNT23_NOEXCEPT;
/** The single-byte twin of the character at the cursor, 0 when none; the status
   count receives the character's length. */
VELMNT23_API uint32_t limtos(const CharCursor *cursor, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Nonzero when the character at the cursor is byte in its full-width form. */
VELMNT23_API uint32_t limctex(const CharCursor *cursor, uint8_t byte) VELMNT23_NOEXCEPT;
/** Nonzero when code is byte or its full-width form. */
VELMNT23_API uint32_t liwctex(uint32_t code, uint8_t byte, const LangId *lang) VELMNT23_NOEXCEPT;

/* ---- Classification and case mapping ------------------------- */

/** Per-byte class word bits of a multibyte charset (bits 0-1: trailing bytes). */
#define LIM_SB_UPPER 0x0004u /**< upper-case letter */
#define LIM_SB_LOWER 0x0008u /**< lower-case letter */
#define LIM_SB_DIGIT 0x0010u /**< decimal digit */
#define LIM_SB_SPACE 0x0020u /**< white space */
#define LIM_SB_PUNCT 0x0040u /**< punctuation or symbol */
#define LIM_SB_LETTER 0x0080u /**< letter (single-byte katakana included) */
#define LIM_SB_XDIGIT 0x0100u /**< hexadecimal digit */
#define LIM_SB_BLANK 0x0200u /**< blank (the space character) */
#define LIM_SB_NONGRAPHIC 0x0400u /**< printable but not graphic */
#define LIM_SB_CONTROL 0x0800u /**< control character */

/** Multibyte class word bits. */
#define LIM_MB_CASE_INDEX 0x000Fu /**< case-delta index 0-15 (an index with 0x4 is upper, with 0x8 lower case) */
#define LIM_MB_UPPER 0x0004u /**< upper-case letter (bit of the case-delta index) */
#define LIM_MB_LOWER 0x0008u /**< lower-case letter (bit of the case-delta index) */
#define LIM_MB_DOUBLE 0x0010u /**< double-width: two display columns */
#define LIM_MB_LETTER 0x0020u /**< letter */
#define LIM_MB_DIGIT 0x0040u /**< decimal digit */
#define LIM_MB_PUNCT 0x0080u /**< punctuation or symbol */
#define LIM_MB_XDIGIT 0x0100u /**< hexadecimal digit (full-width digits and A-F) */
#define LIM_MB_SPACE 0x0200u /**< white space */
#define LIM_MB_NONGRAPHIC 0x0400u /**< printable but not graphic (e.g. the ideographic space) */
#define LIM_MB_BLANK 0x0800u /**< blank */

/** A node of the class tree of a multibyte charset (CharsetDesc.property_tree).
   A byte selects slot (mask | 3) & byte of the class words (leaf) or of the
   children (inner node). */
typedef struct LimClassNode {
    uint32_t inner;     /**< nonzero for an inner node */
    uint16_t mask;      /**< index mask: a byte selects slot (mask | 3) & byte */
    const uint16_t *classes; /**< class words, used at a leaf */
    const struct LimClassNode *const *children; /**< child nodes, used at an inner node */
} LimClassNode;

/*
 * Classification of the character at a cursor over a multibyte charset: the
 * class bits that hold (nonzero: the character belongs to the class). A
 * single-byte character (limcsb) gives its per-byte class word (LIM_SB_*) and
 * the first mask below, a multibyte character its class-tree word (LIM_MB_*)
 * and the second. The cursor must be over a multibyte charset (single-byte
 * charsets are classified through liclas); nothing is reported on failure.
 */
VELMNT23_API uint32_t limalnx(const CharCursor *cursor) VELMNT23_NOEXCEPT; /**< alphanumeric: masks 0x0090, 0x0060 */
VELMNT23_API uint32_t limalpx(const CharCursor *cursor) VELMNT23_NOEXCEPT; /**< alphabetic: masks 0x0080, 0x0020 */
VELMNT23_API uint32_t limblax(const CharCursor *cursor) VELMNT23_NOEXCEPT; /**< blank: masks 0x0200, 0x0800 */
VELMNT23_API uint32_t limcntx(const CharCursor *cursor) VELMNT23_NOEXCEPT; /**< control: masks 0x0800, none: 0 for every multibyte character */
VELMNT23_API uint32_t limdigx(const CharCursor *cursor) VELMNT23_NOEXCEPT; /**< digit: masks 0x0010, 0x0040 */
VELMNT23_API uint32_t limgrax(const CharCursor *cursor) VELMNT23_NOEXCEPT; /**< graphic: masks 0x00D0, 0x00E0 */
VELMNT23_API uint32_t limlowx(const CharCursor *cursor) VELMNT23_NOEXCEPT; /**< lower case: masks 0x0008, 0x0008 */
VELMNT23_API uint32_t limprix(const CharCursor *cursor) VELMNT23_NOEXCEPT; /**< printable: masks 0x04D0, 0x04E0 */
VELMNT23_API uint32_t limpunx(const CharCursor *cursor) VELMNT23_NOEXCEPT; /**< punctuation: masks 0x0040, 0x0080 */
VELMNT23_API uint32_t limspax(const CharCursor *cursor) VELMNT23_NOEXCEPT; /**< space: masks 0x0020, 0x0200 */
VELMNT23_API uint32_t limuppx(const CharCursor *cursor) VELMNT23_NOEXCEPT; /**< upper case: masks 0x0004, 0x0004 */
VELMNT23_API uint32_t limxdix(const CharCursor *cursor) VELMNT23_NOEXCEPT; /**< hexadecimal digit: masks 0x0100, 0x0100 */

/*
 * The same for a wide code in the multibyte charset of lang: a code below 256
 * is looked up in the per-byte class table, a larger one descends the class
 * tree by its nonzero bytes.
 */
VELMNT23_API uint32_t liwalnx(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT; /**< alphanumeric: masks 0x0090, 0x0060 */
VELMNT23_API uint32_t liwalpx(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT; /**< alphabetic: masks 0x0080, 0x0020 */
VELMNT23_API uint32_t liwblax(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT; /**< blank: masks 0x0200, 0x0800 */
VELMNT23_API uint32_t liwcntx(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT; /**< control: masks 0x0800, none: 0 for every multibyte character */
VELMNT23_API uint32_t liwdigx(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT; /**< digit: masks 0x0010, 0x0040 */
VELMNT23_API uint32_t liwgrax(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT; /**< graphic: masks 0x00D0, 0x00E0 */
VELMNT23_API uint32_t liwlowx(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT; /**< lower case: masks 0x0008, 0x0008 */
VELMNT23_API uint32_t liwprix(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT; /**< printable: masks 0x04D0, 0x04E0 */
VELMNT23_API uint32_t liwpunx(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT; /**< punctuation: masks 0x0040, 0x0080 */
VELMNT23_API uint32_t liwspax(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT; /**< space: masks 0x0020, 0x0200 */
VELMNT23_API uint32_t liwuppx(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT; /**< upper case: masks 0x0004, 0x0004 */
VELMNT23_API uint32_t liwxdix(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT; /**< hexadecimal digit: masks 0x0100, 0x0100 */

/**
 * Display columns of the character at the cursor (multibyte charset): 2 for a
 * double-width character, else 1. Callers count a single-byte character as one
 * column without calling it.
 */
VELMNT23_API uint32_t limdspx(const CharCursor *cursor) VELMNT23_NOEXCEPT;
/** Display columns (1 or 2) of wide code code in the multibyte charset of lang. */
VELMNT23_API uint32_t liwdspx(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT;
/** The unmasked multibyte class word of the character at the cursor. */
VELMNT23_API uint32_t limctv(const CharCursor *cursor) VELMNT23_NOEXCEPT;

/**
 * The lower-case wide code of the character at the cursor: a single-byte
 * character through the charset's lower-case map, a multibyte one as its wide
 * code plus the lower-casing delta of its class word. A character without case
 * maps to itself.
 */
VELMNT23_API uint32_t lim2wlx(const CharCursor *cursor) VELMNT23_NOEXCEPT;
/** The upper-case wide code of the character at the cursor (as lim2wlx). */
VELMNT23_API uint32_t lim2wux(const CharCursor *cursor) VELMNT23_NOEXCEPT;
/** The lower-case form of wide code code in the charset of lang (below 256 through the map). */
VELMNT23_API uint32_t liwc2lx(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT;
/** The upper-case form of wide code code in the charset of lang (below 256 through the map). */
VELMNT23_API uint32_t liwc2ux(uint32_t code, const LangId *lang) VELMNT23_NOEXCEPT;
/** Compares two wide codes ignoring case: 0 equal, -1 code2 greater, else 1. */
VELMNT23_API int32_t liwcicx(uint32_t code1, uint32_t code2, const LangId *lang) VELMNT23_NOEXCEPT;

/* Charset properties and ligatures of the charset of lang (single-byte charsets). */

/** 1 when the charset of lang is a 7-bit charset, else 0. */
VELMNT23_API uint32_t lix7bit(const LangId *lang) VELMNT23_NOEXCEPT;
/** 1 when the charset of lang has ligatures, else 0. */
VELMNT23_API uint32_t lixliga(const LangId *lang) VELMNT23_NOEXCEPT;
/**
 * The ligature byte whose components are first then second; 0 when the
 * charset has no ligatures, its table is empty or no entry matches.
 */
VELMNT23_API uint8_t lixclig(uint8_t first, uint8_t second, const LangId *lang) VELMNT23_NOEXCEPT;
/** The first component byte of ligature; 0 when it is no ligature of the charset. */
VELMNT23_API uint8_t lixfcm(uint8_t ligature, const LangId *lang) VELMNT23_NOEXCEPT;
/** The second component byte of ligature; 0 when it is no ligature of the charset. */
VELMNT23_API uint8_t lixscm(uint8_t ligature, const LangId *lang) VELMNT23_NOEXCEPT;
/** The descriptor of the companion charset of the charset of lang. */
VELMNT23_API const CharsetDesc *lixgsc(const LangId *lang) VELMNT23_NOEXCEPT;

/**
 * 1 when the zero-terminated text is a valid identifier in the charset of
 * lang, else 0: a letter, then letters, digits, "_", "$" and "#" (their
 * full-width forms too in a multibyte charset). The empty text is none. The
 * status code is set to 0 in either case.
 */
VELMNT23_API uint32_t liovid(const char *text, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;

/* ---- Character compare and copy ------------------------------ */

/**
 * Compares the characters at the two cursors: the longer character (limclen)
 * is the greater (1 or -1); for equal lengths the difference of the first
 * differing bytes (first minus second), or 0.
 */
VELMNT23_API int32_t limcmp(const CharCursor *cursor1, const CharCursor *cursor2) VELMNT23_NOEXCEPT;
/**
 * As limcmp, comparing the lower-case forms for equal lengths: -1 when the
 * second is greater, else the first minus the second (0 when equal).
 */
VELMNT23_API int32_t limcml(const CharCursor *cursor1, const CharCursor *cursor2) VELMNT23_NOEXCEPT;
/**
 * 1 when both characters have the same length and bytes, else 0. Meant for
 * multibyte characters: it reads at least two bytes at each cursor.
 */
VELMNT23_API uint32_t limbeqx(const CharCursor *cursor1,
                              const CharCursor *cursor2) VELMNT23_NOEXCEPT;
/**
 * 1 when the character n characters after the cursor (stepping stops early at
 * a zero byte) is a single-byte character equal to byte, else 0; with byte 0
 * it tests that the text has exactly n characters. The status code is 0 and
 * its count the bytes stepped, plus 1 when fewer than n characters were there
 * (the result is then 0).
 */
VELMNT23_API uint32_t limnceq(const CharCursor *cursor, uint32_t n, uint8_t byte,
                              NlsStatus *status) VELMNT23_NOEXCEPT;

/*
 * Sizing and copying one character from the input cursor source to the output
 * cursor dest, both in the same charset; the result is the bytes written, the
 * status count the source bytes consumed. Where the destination is
 * shift-based and its mode differs from the source's, a shift byte is written
 * first; "with a trailing shift byte" means the source also steps over a shift
 * byte that follows the character (it counts as consumed).
 */

/**
 * The bytes a copy would write: limclen of the source character, plus 1 when
 * a shift byte is due. Writes nothing and moves neither cursor.
 */
VELMNT23_API uint32_t limcpbx(const CharCursor *dest, const CharCursor *source,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies the character without a room test; the source does not move. */
VELMNT23_API uint32_t limcpnx(CharCursor *dest, const CharCursor *source,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies the character without a room test and advances the source, with a trailing shift byte. */
VELMNT23_API uint32_t limcpcx(CharCursor *dest, CharCursor *source,
                              NlsStatus *status) VELMNT23_NOEXCEPT;
/**
 * As limcpcx, tested against the destination's limit: when the character (and
 * a due shift byte) does not fit, status 6, count 0, result 0, and neither
 * cursor moves.
 */
VELMNT23_API uint32_t limccp(CharCursor *dest, CharCursor *source,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies the lower-case form (no room test) and advances the source. */
VELMNT23_API uint32_t limcpl(CharCursor *dest, CharCursor *source,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/** Copies the upper-case form (no room test) and advances the source. */
VELMNT23_API uint32_t limcpu(CharCursor *dest, CharCursor *source,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/**
 * Copies the single-byte twin of a full-width character, else the character,
 * into room bytes at dest; the character must lie within count bytes of
 * source. When it does not fit room or count: result 0, count 0, and neither
 * cursor moves.
 */
VELMNT23_API uint32_t limcps(CharCursor *dest, uint32_t room, CharCursor *source, uint32_t count,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/**
 * Copies the full-width form of a single-byte character, else the character;
 * room and count as for limcps, and the same refusal.
 */
VELMNT23_API uint32_t limcpm(CharCursor *dest, uint32_t room, CharCursor *source, uint32_t count,
                             NlsStatus *status) VELMNT23_NOEXCEPT;

/** A byte reader: the next byte in the low 8 bits, or low 16 bits 0xFFFF at the end. */
typedef uint32_t (*LimByteReader)(void *handle);
/** A byte writer: writes count bytes from data and returns how many it wrote. */
typedef uint32_t (*LimByteWriter)(void *handle, const uint8_t *data, uint32_t count);

/**
 * Reads one character through reader(handle) into the output cursor dest
 * (room bytes at most, and within its limit) and returns its wide code. The
 * status count receives the bytes read, the result word the bytes stored;
 * *at_end is 0, or 1 at the end of the input (result 0). Status 6 (result 0)
 * when the room cannot take the longest character (with a shift byte); 17
 * when the input ends inside a character. The read shift state lives in the
 * status record: keep one record per stream.
 */
VELMNT23_API uint32_t limnsg(LimByteReader reader, void *handle, CharCursor *dest, uint32_t room,
                             NlsStatus *status, uint32_t *at_end) VELMNT23_NOEXCEPT;
/**
 * Reads one character through reader(handle) in the charset of lang and
 * returns its wide code without storing it; the count and *at_end as for
 * limnsg (shift bytes counted in the count, not in the result word); status 17
 * when the input ends inside a character.
 */
VELMNT23_API uint32_t liwwsg(LimByteReader reader, void *handle, const LangId *lang,
                             NlsStatus *status, uint32_t *at_end) VELMNT23_NOEXCEPT;
/**
 * Writes the character of wide code code in the charset of lang through one
 * call of writer(handle, bytes, n), with a shift byte first when the stream's
 * write state (in the status record) requires it; returns the writer's result.
 * The status count is the character's bytes; status 21 when the writer wrote
 * fewer bytes than given.
 */
VELMNT23_API uint32_t limnsp(uint32_t code, LimByteWriter writer, void *handle, const LangId *lang,
                             NlsStatus *status) VELMNT23_NOEXCEPT;
/**
 * Ends a written stream with a shift-in when one is due; returns the writer's
 * result, or 0 when nothing was written. Status 21 when the writer did not
 * take the byte.
 */
VELMNT23_API uint32_t limnspt(LimByteWriter writer, void *handle, const LangId *lang,
                              NlsStatus *status) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
