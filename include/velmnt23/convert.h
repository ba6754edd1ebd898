/** \file
 * Character set conversion: the multibyte converters, the conversion engine
   with its route search and route cache, and stream conversion. */
#ifndef VELMNT23_CONVERT_H
#define VELMNT23_CONVERT_H

#include <stdint.h>

#include "chars.h"
#include "frame.h"
#include "locale.h"

VELMNT23_BEGIN_DECLS

/* Charset ids with a meaning of their own. */
#define LIG_UNIVERSAL_ID 799u /**< the universal code as two bytes, most significant first */
#define LIG_NO_CHARSET_ID 999u /**< a graph node that stands for no charset */
/** The cost of an edge that is not there (NlsRouteEdge::cost, ligast). */
#define LIG_NO_EDGE_COST 127

/* ---- Converters ------------------------------------------------------------
 * A converter reads n characters at in->pos and writes their conversion at
 * out->pos; it moves neither position and returns the bytes written. Both
 * cursors' shifted fields carry the shift state from call to call: a shift
 * byte belongs to the character after it. A stateful output gets a shift-out
 * before a double-byte character written unshifted and a shift-in before a
 * single byte written shifted, but is never closed by the converter. The
 * caller sizes the output (at most twice the input, plus one shift byte).
 * Converters never fail; the status is left alone. */

/**
 * A converter: reads n characters at in->pos and writes their conversion at
 * out->pos (the caller sizes the output); returns the bytes written. The
 * number in parentheses after each converter below is its index in the
 * converter table (NlsRouteEdge::converter).
 */
typedef uint32_t (*LigConverter)(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status);

/** Any single-byte charset to any other, through the universal code (0). */
VELMNT23_API uint32_t ligrs2s(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** US7ASCII to an ASCII-based multibyte charset: bytes from 0x80 become "?" (1-6, 24). */
VELMNT23_API uint32_t ligra2j(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** An ASCII-based multibyte charset to US7ASCII: multibyte characters become "?". */
VELMNT23_API uint32_t ligrj2a(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** JA16EUC to JA16SJIS by the JIS row and cell arithmetic (9). */
VELMNT23_API uint32_t ligrj2s(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** JA16SJIS to JA16EUC; codes from 0xEAA3 become 0xA1A9 (11). */
VELMNT23_API uint32_t ligrs2j(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** JA16SJIS to JA16DBCS; unmapped 0x426F and 0x6F (12). */
VELMNT23_API uint32_t ligrs2i(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** JA16DBCS to JA16SJIS; unmapped 0x8148 (13). */
VELMNT23_API uint32_t ligri2s(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** KO16KSC5601 to KO16DBCS; unmapped 0x4148 (15). */
VELMNT23_API uint32_t ligrk2i(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** KO16DBCS to KO16KSC5601; unmapped 0xA1A9 (16). */
VELMNT23_API uint32_t ligri2k(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** JA16SJIS to JA16TSTSET (19). */
VELMNT23_API uint32_t ligrs2t(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** JA16TSTSET to JA16SJIS (20). */
VELMNT23_API uint32_t ligrt2s(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** WE8DEC to JA16TSTSET2: bytes from 0x80 doubled (21). */
VELMNT23_API uint32_t ligrd2t(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** JA16TSTSET2 to WE8DEC: the first byte of each character (22). */
VELMNT23_API uint32_t ligrt2d(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** JA16VMS to JA16EUC: a copy (25). */
VELMNT23_API uint32_t ligrv2j(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** JA16EUC to JA16VMS: half-width katakana become 0xA1A9 (26). */
VELMNT23_API uint32_t ligrj2v(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** JA16DBCS to JA16EBCDIC930: EBCDIC Latin single bytes to EBCDIC katakana (27). */
VELMNT23_API uint32_t ligr325(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** JA16EBCDIC930 to JA16DBCS (28). */
VELMNT23_API uint32_t ligr523(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** ZHT32CNS1164386 to ZHT16BIG5; unmapped 0xA148 (29). */
VELMNT23_API uint32_t ligrc2b(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;
/** ZHT16BIG5 to ZHT32CNS1164386; unmapped 0xA1A9 (30). */
VELMNT23_API uint32_t ligrb2c(CharCursor *out, CharCursor *in, uint32_t n, NlsStatus *status) VELMNT23_NOEXCEPT;

/* ---- Conversion engine ----------------------------------------------------- */

/**
 * Converts src_length bytes at src from charset src_cs into at most dst_room
 * bytes at dst in dst_cs; returns the bytes written. Status 0; 6 the output was
 * too small (whole characters only were written); 7 or 8 no route, or 8 a null
 * charset: the text was copied unchanged as far as it fits. The routes of the
 * pair and of its reverse are kept in the status record's route cache.
 */
VELMNT23_API uint32_t ligcnv(void *dst, const CharsetDesc *dst_cs, uint32_t dst_room, const void *src,
                             const CharsetDesc *src_cs, uint32_t src_length, NlsStatus *status) VELMNT23_NOEXCEPT;
/**
 * Converts length bytes from the single-byte charset src_cs to the single-byte
 * charset dst_cs through the universal code (dst has room for length bytes and
 * may overlap src). Returns dst.
 */
VELMNT23_API void *lihmcnv(void *dst, const void *src, uint32_t length, const CharsetDesc *dst_cs,
                           const CharsetDesc *src_cs) VELMNT23_NOEXCEPT;

/** The most charsets a route search graph holds. */
#define LIG_MAX_NODES 32
/** The graph context of a route search: its nodes and up to three edge lists. */
typedef struct NlsGraph {
    uint32_t count;                   /**< nodes in the list */
    int16_t nodes[LIG_MAX_NODES + 1]; /**< charset ids, zero-terminated */
    const NlsRouteEdge *edges[3];     /**< built-in, peer and bridge edges; null or source-0 ended */
} NlsGraph;

/** Appends every id of edges (in order of first appearance) not yet in nodes;
   returns the new count (at most LIG_MAX_NODES). */
VELMNT23_API uint32_t ligful(int16_t *nodes, uint32_t count, const NlsRouteEdge *edges) VELMNT23_NOEXCEPT;
/** The index of id in the zero-terminated list, or -1. */
VELMNT23_API int32_t ligu2l(int32_t id, const int16_t *nodes) VELMNT23_NOEXCEPT;
/** The first edge from node i to node j in the three lists, or null. */
VELMNT23_API const NlsRouteEdge *ligfar(const NlsGraph *graph, uint32_t i, uint32_t j) VELMNT23_NOEXCEPT;
/** That edge's cost, 127 when there is none. */
VELMNT23_API int32_t ligast(const NlsGraph *graph, uint32_t i, uint32_t j) VELMNT23_NOEXCEPT;
/**
 * Cheapest route from from_id to to_id (note the order) into route, which has
 * room for 5 edges and a 16-bit terminator (an NlsRouteSlot's route). Returns
 * the charset at which the route crosses a bridge edge (x to -x), else 0.
 * Status 0, or 8 (an end not in the graph, no route, more than 5 edges).
 */
VELMNT23_API int32_t ligsrg(const NlsGraph *graph, int32_t to_id, int32_t from_id, NlsRouteEdge *route,
                            NlsStatus *status) VELMNT23_NOEXCEPT;
/** ligsrg through a single-byte bridge charset when an end is single-byte.
   Status 7 for an id without a descriptor, 8 no route or more than 5 edges. */
VELMNT23_API int32_t ligmbs(const NlsGraph *graph, int32_t to_id, int32_t from_id, NlsRouteEdge *route,
                            NlsStatus *status) VELMNT23_NOEXCEPT;
/** Searches src_id to dst_id (slot 1) and back (slot 2) into the route cache;
   returns slot 1's route, or null with status 7 or 8. */
VELMNT23_API NlsRouteEdge *lighcm(uint16_t dst_id, uint16_t src_id, NlsStatus *status) VELMNT23_NOEXCEPT;
/**
 * Chooses the charsets text travels in to the peer (wire_out) and from it
 * (wire_in) given the peer's edges, and caches the local part of each route
 * (slot 1: wire_in to local, slot 2: local to wire_out). The peer's edges are
 * negated during the call and restored before it returns. Status 7 for the id
 * 799, else the searches' status.
 */
VELMNT23_API void ligpth(NlsRouteEdge *peer_edges, uint16_t local_id, uint16_t peer_id, uint16_t *wire_out,
                         uint16_t *wire_in, NlsStatus *status) VELMNT23_NOEXCEPT;
/** How many whole characters at the cursor fit in max_bytes (and its limit);
   status count: their bytes. The cursor does not move. */
VELMNT23_API uint32_t lignch(const CharCursor *cursor, uint32_t max_bytes, NlsStatus *status) VELMNT23_NOEXCEPT;
/** Length of the character at the cursor counting a shift byte in front of it.
   Shift bytes are recognised only in a stateful charset. */
VELMNT23_API uint32_t ligcln(const CharCursor *cursor) VELMNT23_NOEXCEPT;
/** Most bytes one character of cs can take, plus 1 when stateful; flag is any
   nonzero value; null cs or a zero flag: status 7 and 0. */
VELMNT23_API uint32_t ligratio(const CharsetDesc *cs, uint32_t flag, NlsStatus *status) VELMNT23_NOEXCEPT;
/** The error word ligncc stores when the setting cannot be read. */
#define LIG_SWITCH_UNREADABLE 16u
/** 0 when VRX_NLS_CHARACTERSET_CONVERSION is "NO_CHARACTER_SET_CONVERSION"
   (any case, blanks around it ignored), else 1; *error (error may be null)
   receives LIG_SWITCH_UNREADABLE (16) when the lookup fails and is not touched
   otherwise. */
VELMNT23_API uint32_t ligncc(uint32_t *error) VELMNT23_NOEXCEPT;

/* ---- Stream conversion ------------------------------------------------------- */

/* Modes of ligstm. */
#define LIG_STREAM_NEVER_CLOSE 0u  /**< never closes a shifted output */
#define LIG_STREAM_CLOSE_AT_END 1u /**< closes a shifted output when the input is used up */
#define LIG_STREAM_WHOLE 2u        /**< whole characters only; closes a shifted output each call */

/** Stores the next input byte at *byte and returns 1; 0 at the end of input
   (for now); ligstm also takes -1 as a failure. */
typedef int32_t (*LigReader)(void *user, uint8_t *byte);
/** Takes *byte and returns how many more bytes it can take (0: full); ligstm
   also takes -1: the byte was not taken. */
typedef int32_t (*LigWriter)(void *user, const uint8_t *byte);

/** Converts everything the reader has from charset id src_id to dst_id,
   passing user to both callbacks; returns the bytes written, 0 with status 6
   when the writer stopped inside a character; 7 or 8 (result 0) when there is
   no route or an id names no charset. A shifted output is closed. */
VELMNT23_API uint32_t ligstr(LigWriter writer, uint16_t dst_id, LigReader reader, uint16_t src_id,
                             NlsStatus *status, void *user) VELMNT23_NOEXCEPT;
/** Resumable conversion: as far as the callbacks allow, keeping a partial
   character, untaken output and the shift states in status->stream. mode 2:
   whole characters only and close a shifted output each call; 1: close when
   the input is used up; else never. Returns the bytes written in this call.
   Pending output is the nonzero bytes of stream.pending_output, preceded by a
   zero byte when stream.flags has 2 and followed by one when it has 4. Status
   6, 8, 7 or 15 (a callback returned -1: nothing is lost, the next call with
   the same record resumes). The mode is one of LIG_STREAM_NEVER_CLOSE,
   LIG_STREAM_CLOSE_AT_END and LIG_STREAM_WHOLE (0, 1, 2). */
VELMNT23_API uint32_t ligstm(LigWriter writer, uint16_t dst_id, LigReader reader, uint16_t src_id,
                             NlsStatus *status, void *user, uint32_t mode) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
