/** \file
 *
 * Messages: locating message files, the message handle with its block cache,
 * and the text of operating-system errors.
 *
 * A message file is a sequence of 512-byte little-endian blocks: a header, a
 * first-level index, second-level index blocks and message blocks. Files are
 * outside input: every count, offset and entry is checked before use, and a
 * file that cannot be trusted gives the fallback text (or is treated as absent
 * when its header cannot be trusted).
 */
#ifndef VELMNT23_MESSAGE_H
#define VELMNT23_MESSAGE_H

#include <stddef.h>
#include <stdint.h>

#include "frame.h"
#include "locale.h"

VELMNT23_BEGIN_DECLS

/* ---- File location ------------------------------------------------------ */

/**
 * A message file name is a directory, at most 5 characters of the facility, at
 * most 3 of the language abbreviation (or "*" for the abbreviation
 * "<language>") and ".MSB". A directory that does not end with "/" gets one.
 * Without an explicit directory it is the value of the setting named by the
 * product, else UTILITY_MSG, else VORNEX_HOME ("/VRXNT/" when absent) followed
 * by VORNEX_DBS ("DBS/" when absent). Settings are read environment first,
 * then the registry key; an empty or over-long (more than 255 characters)
 * value counts as absent, as does a product name of more than 31 characters.
 *
 * The builders return the name's length plus one and write the name with its
 * terminator into out; a name whose length is not below out_length fails with
 * OsStatus 9299 (message 999), returns 0 and leaves out untouched. Null texts
 * count as empty.
 */
VELMNT23_API uint32_t slerbfn(OsStatus *status, char *out, uint32_t out_length, const char *product,
                              const char *facility, const char *language) VELMNT23_NOEXCEPT;
/** The same in the given directory; an empty or null directory gives a name without one. */
VELMNT23_API uint32_t slerbdf(OsStatus *status, char *out, uint32_t out_length,
                              const char *directory, const char *facility,
                              const char *language) VELMNT23_NOEXCEPT;
/** Copies name unchanged as the platform name of the file; same result rules. */
VELMNT23_API uint32_t slertr(OsStatus *status, const char *name, char *out,
                             uint32_t out_length) VELMNT23_NOEXCEPT;

/**
 * The name of the file lmsritd would open first for the language handle
 * (AMERICAN for a null handle). Returns the name's length without the
 * terminator and copies the name with its terminator into out only when that
 * length is below out_length; returns 0 when the name cannot be built (it would
 * be 256 characters or more).
 */
VELMNT23_API uint32_t lmsrtd(const char *directory, const char *product, const char *facility,
                             const LangId *language, char *out,
                             uint32_t out_length) VELMNT23_NOEXCEPT;
/** lmsrtd without a directory: the file the location rules name by product. */
VELMNT23_API uint32_t lmsrtp(const char *product, const char *facility, const LangId *language,
                             char *out, uint32_t out_length) VELMNT23_NOEXCEPT;

/* ---- Message handle and cache ------------------------------------------- */

/* Sizes of the file format and the cache area, in bytes. */
#define LMSR_BLOCK_SIZE 512u /**< a block of the message file */
#define LMSR_HEADER_READ 236u /**< the part of the header block that is read */
#define LMSR_CACHE_HEADER_SIZE 32u /**< MsgCache, at the start of a cache area */
#define LMSR_SLOT_HEADER_SIZE 12u /**< MsgSlot, at the start of every slot */
#define LMSR_BLOCK_SLOT_SIZE 524u   /**< index slots and whole-block message slots */
#define LMSR_MESSAGE_SLOT_SIZE 148u /**< one-message slots */
#define LMSR_TEXT_MAX 121u          /**< a message text after conversion, without terminator */

/* Handle states (MsgHandle::state). */
#define LMSR_STATE_CLEAR 0u /**< cleared, never initialised */
#define LMSR_STATE_NO_FILE 1u /**< initialised without a message file: fallback texts only */
#define LMSR_STATE_OPEN 2u /**< the message file is open */
#define LMSR_STATE_CACHED 3u /**< every message block is cached and the file closed */

/* Handle results (MsgHandle::result). */
#define LMSR_FOUND 0u /**< the message was found */
#define LMSR_NO_FILE 1u /**< no message file was opened */
#define LMSR_FALLBACK 2u /**< the message is missing: the fallback text was given */

/* Cache flags (MsgCache::flags). */
#define LMSR_ALL_INDEX_CACHED 0x01u /**< the whole second-level index is cached */
#define LMSR_WHOLE_BLOCKS 0x02u /**< message slots hold whole blocks */
#define LMSR_UNUSABLE 0x58u /**< the area is too small to be a cache */

/**
 * The header of a caller's cache area, 32 bytes. The area holds no addresses:
 * every link is a 32-bit offset from the area's first byte, 0 meaning none
 * (offset 0 is this header, never a slot). The area may have any alignment;
 * the library reads and writes it byte-wise.
 */
typedef struct MsgCache {
    uint8_t flags; /**< LMSR_ALL_INDEX_CACHED, LMSR_WHOLE_BLOCKS, or LMSR_UNUSABLE */
    uint8_t reserved_1[3];      /**< unused, 0 */
    uint32_t first_index;       /**< offset of the copy of the first-level index, 0 none */
    uint16_t index_block_count; /**< N of the bound file once its index was read */
    uint16_t reserved_2;        /**< unused, 0 */
    uint32_t
        message_mark; /**< slot before the last message search's hit; the last slot after a miss */
    uint32_t free_messages; /**< first free message slot */
    uint32_t index_mark;    /**< the same for the index slots */
    uint32_t free_index;    /**< first free index slot */
    uint32_t size;          /**< the area's size in bytes */
} MsgCache;

/**
 * Every slot of the area starts with this 12-byte header: the first and last
 * message number it covers, its entry count, the block it holds (the
 * second-level index block for an index slot, the message block for a message
 * slot, both counted from 1) and the offset of the next slot in its list.
 */
typedef struct MsgSlot {
    uint16_t first; /**< first message number covered */
    uint16_t last;  /**< last message number covered */
    uint16_t count; /**< entries */
    uint16_t block; /**< block held, counted from 1 */
    uint32_t next;  /**< offset of the next slot in its list, 0 none */
} MsgSlot;

/** The message handle, owned by the caller. Clear it (all zero) before first use. */
typedef struct MsgHandle {
    uint8_t state;                /**< LMSR_STATE_* */
    SlFile file;                  /**< the open message file */
    uint32_t index_block_count;   /**< N */
    uint32_t message_block_count; /**< M */
    uint8_t *message_slots;       /**< in-use message slots in the cache area, most recent first */
    uint8_t *index_slots;         /**< in-use index slots, most recent first */
    MsgCache *cache;              /**< the bound cache area, null when none */
    uint32_t attribute;           /**< attribute of the last message found, 0 after a fallback */
    char text[124];               /**< the last message text, zero-terminated */
    uint32_t result;              /**< LMSR_FOUND, LMSR_FALLBACK or LMSR_NO_FILE */
    const char *product;          /**< the caller's texts, kept for the fallback text */
    const char *facility;         /**< the caller's facility text, kept likewise */
    const CharsetDesc *target_charset; /**< the charset of the language handle */
    const CharsetDesc *ascii_charset;  /**< US7ASCII, the charset of the fallback texts */
    const CharsetDesc *file_charset;   /**< named in the file's header; null when it names none */
} MsgHandle;

/**
 * Initialises a handle for product and facility in the language of the handle
 * `language` (AMERICAN for null): opens file_name when given, else the file the
 * location rules name in directory (when given) or by product, retrying with
 * the AMERICAN file. *size (when given) receives the area size that caches
 * every message block, M x 524 + 32, or 0 when no file was opened. A file
 * whose kind is not 1 or 2, whose header cannot be read, or whose block counts
 * do not describe a well-formed file (more than 256 index blocks, or a message
 * block count that does not fill the last index block with 1 to 256 entries)
 * is treated as absent. `reserved` is not used. Returns handle.
 */
VELMNT23_API MsgHandle *lmsritd(MsgHandle *handle, const char *directory, const char *product,
                                const char *facility, const void *reserved, const LangId *language,
                                uint32_t *size, const char *file_name) VELMNT23_NOEXCEPT;
/** lmsritd with neither directory nor file name. */
VELMNT23_API MsgHandle *lmsrip(MsgHandle *handle, const char *product, const char *facility,
                               const void *reserved, const LangId *language,
                               uint32_t *size) VELMNT23_NOEXCEPT;
/** lmsritd with a directory and no file name. */
VELMNT23_API MsgHandle *lmsrid(MsgHandle *handle, const char *directory, const char *product,
                               const char *facility, const void *reserved, const LangId *language,
                               uint32_t *size) VELMNT23_NOEXCEPT;
/** lmsritd with a file name and no directory. */
VELMNT23_API MsgHandle *lmsritp(MsgHandle *handle, const char *product, const char *facility,
                                const void *reserved, const LangId *language, uint32_t *size,
                                const char *file_name) VELMNT23_NOEXCEPT;

/* Modes of lmsrcin. */
#define LMSR_MODE_BLOCKS 0u   /**< whole-block message slots (any mode but 1) */
#define LMSR_MODE_MESSAGES 1u /**< one-message slots */

/**
 * Prepares size bytes at area as a cache: below 32 bytes only the first byte
 * is written (LMSR_UNUSABLE), and nothing at all for size 0; otherwise the area
 * is cleared, its size stored and whole-block message slots chosen unless mode
 * is LMSR_MODE_MESSAGES (1, one-message slots). A null area does nothing.
 * lmsrcbn reads the 32-byte header of the area it is given, so an area of size
 * 0 is not to be bound.
 */
VELMNT23_API void lmsrcin(void *area, uint32_t size, uint32_t mode) VELMNT23_NOEXCEPT;

/**
 * Binds a prepared area to a handle in state 2 (anything else does nothing).
 * The area is carved into index and message slots; with preload every message
 * block that fits is read, and an area of the size lmsritd reported then holds
 * them all: the file is closed and the handle enters state 3. A read failure
 * leaves the handle without cache. Binding another area first releases the
 * previous one as lmsrtrm would.
 */
VELMNT23_API void lmsrcbn(MsgHandle *handle, void *area, uint32_t preload) VELMNT23_NOEXCEPT;

/**
 * Fetches message number (1 to 65535) into the handle's text, converted into
 * the handle's charset and cut to 121 bytes, or the fallback text naming the
 * number, product and facility (result 2). When out is given and out_length is
 * not 0, the first out_length - 1 bytes of the text (at most 121) and a zero
 * are copied there. Texts of a file whose charset name matches no charset are
 * copied unconverted. Returns the handle's text; null for a null handle.
 */
VELMNT23_API const char *lmsrgbf(MsgHandle *handle, uint32_t number, char *out,
                                 uint32_t out_length) VELMNT23_NOEXCEPT;

/** Returns the handle's slots to its area, closes its file and clears it. Returns 0. */
VELMNT23_API int32_t lmsrtrm(MsgHandle *handle) VELMNT23_NOEXCEPT;

/* ---- Operating-system error text ---------------------------------------- */

/**
 * Writes "OSD-NNNNN: " with the status's message number, the text of that
 * message of facility "SOSD", product "PELLAN71", in the language of NLS_LANG
 * (the fallback text when there is none), and " (OS n)" for a non-zero
 * platform error number, at most 128 characters before the cut to
 * out_length - 1 bytes and a terminator. Returns the length written without
 * the terminator; 0 with nothing written for a null status or out, or an
 * out_length of 0.
 */
VELMNT23_API uint32_t slgems(const OsStatus *status, char *out,
                             uint32_t out_length) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
