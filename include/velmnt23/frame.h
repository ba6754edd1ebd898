/** \file
 *
 * The library frame: status records, version banners, the scoped work area,
 * environment and registry settings, and the file layer.
 */
#ifndef VELMNT23_FRAME_H
#define VELMNT23_FRAME_H

#include <stddef.h>
#include <stdint.h>

#include "export.h"

VELMNT23_BEGIN_DECLS

/* ---- Status records ---------------------------------------------------- */

/** One edge of a conversion route: 8 bytes. A cost of 127 means no edge. */
typedef struct NlsRouteEdge {
    int16_t source;     /**< source charset id; 0 ends an edge list */
    int16_t target;     /**< target charset id */
    uint16_t converter; /**< index into the converter table */
    int8_t cost;        /**< cost of the step; 127 means no edge */
    uint8_t spare;      /**< unused, 0 */
} NlsRouteEdge;

/** A cached route: the key pair, up to five edges and a terminating 16-bit 0. */
typedef struct NlsRouteSlot {
    uint16_t source_id;      /**< charset id the route starts from */
    uint16_t destination_id; /**< charset id the route ends at */
    NlsRouteEdge route[5];   /**< the steps, in order; unused ones are zero */
    uint16_t route_end;      /**< always 0, ends the edge list */
} NlsRouteSlot;

/** State a resumable stream conversion keeps between calls. */
typedef struct NlsStreamState {
    uint8_t input_shift;      /**< 1 inside a shift-out section of the input */
    uint8_t flags;            /**< 1 output shifted; 2 a zero byte waits; 4 a zero second byte waits;
                                 8 pending_input holds the number of bytes in bits 4-6 (zero
                                 bytes among them included); 0x80 a copy between equal
                                 shift-based charsets is inside a double-byte character */
    uint8_t pending_input[4]; /**< bytes of a character begun but not completed */
    uint8_t pending_output[5];/**< converted bytes the writer has not taken */
    uint8_t step_chars[5][5]; /**< one character buffer per step of the route */
} NlsStreamState;

/**
 * The caller-owned status and work record of the locale operations, 192 bytes.
 * Set it to zero before first use; every operation that takes it sets
 * status_code at entry, so it describes the last call only.
 */
typedef struct NlsStatus {
    uint32_t status_code;           /**< 0, or one of the NLS_* codes below */
    uint32_t count;                 /**< a length or position result, per operation */
    NlsRouteSlot route_cache[2];    /**< the two most recent conversion routes */
    uint32_t result;                /**< a second byte count, per operation */
    NlsStreamState stream;          /**< resumable stream conversion */
    uint8_t wide_read_state;        /**< shift state of a wide-code stream read */
    uint8_t read_state;             /**< shift state of a character stream read */
    uint8_t write_state;            /**< shift state of a character stream write */
    uint8_t reserved[49];           /**< unused; keeps the record at 192 bytes */
} NlsStatus;

/**
 * NlsStatus codes (NlsStatus::status_code). Each operation says which of them
 * it sets; the numbers are part of the interface.
 */
enum {
    NLS_OK = 0,             /**< success */
    NLS_NO_ROOM = 6,        /**< the output was too small; cut at the last whole character that fits */
    NLS_NO_ROUTE = 7,       /**< no conversion route between the charsets, or an id without descriptor */
    NLS_ROUTE_FAILED = 8,   /**< a charset not supplied or the route search failed; text copied unchanged */
    NLS_INVALID = 9,        /**< the item code or an input character is not valid for the operation */
    NLS_OUT_OF_RANGE = 10,  /**< the numeric value is out of range */
    NLS_NO_SUCH_KIND = 11,  /**< the requested kind of text does not exist */
    NLS_NO_MATCH = 12,      /**< the text matches no entry of the table searched */
    NLS_BAD_PARAMETER = 13, /**< an invalid parameter record, or a directive not in the table */
    NLS_TOO_FEW = 14,       /**< fewer characters than asked */
    NLS_CALLBACK_FAILED = 15, /**< a stream callback reported a failure */
    NLS_INCOMPLETE = 17,    /**< the input ended inside a character */
    NLS_WRITE_SHORT = 21    /**< a write callback took fewer bytes than it was given */
};

/** The status record of the operating-system layer. */
typedef struct OsStatus {
    uint32_t error_code;     /**< 0, or one of the OS_* codes below */
    uint32_t os_error;       /**< the platform's error number (errno), 0 where none applies */
    uint32_t message_number; /**< message of the operating-system message file */
} OsStatus;

/** OsStatus error codes (OsStatus::error_code). */
enum {
    OS_OPEN_FAILED = 9204,       /**< slerop could not open the file */
    OS_CLOSE_FAILED = 9205,      /**< slercl or slercc could not close the file */
    OS_CREATE_FAILED = 9206,     /**< slercr could not create the file */
    OS_READ_FAILED = 9207,       /**< slerrd failed: see the message number */
    OS_WRITE_FAILED = 9208,      /**< slercw failed: see the message number */
    OS_NAME_TOO_LONG = 9299,     /**< a file name built or copied does not fit the caller's buffer */
    OS_NOT_FOUND = 21000,        /**< a setting does not exist or cannot be read */
    OS_VALUE_TOO_LONG = 21001,   /**< a setting's value is too long to be read (255 at most) */
    OS_MISSING_ARGUMENT = 21100, /**< a required argument missing or empty, or too long a chain of indirect names */
    OS_NO_ROOM = 21101,          /**< a name over 31 characters, a value of 256 or more, or an output too small */
    OS_NO_MEMORY = 21102         /**< memory for a new environment entry cannot be allocated */
};

/**
 * Message numbers of the operating-system message file that the file layer and
 * the settings store in OsStatus::message_number.
 */
enum {
    OS_MSG_OPEN = 201,        /**< opening failed */
    OS_MSG_CLOSE = 202,       /**< closing failed */
    OS_MSG_POSITION = 203,    /**< positioning at the offset failed, or no open file */
    OS_MSG_READ = 204,        /**< reading failed */
    OS_MSG_CREATE = 205,      /**< creating failed */
    OS_MSG_WRITE = 208,       /**< writing failed */
    OS_MSG_SHORT_READ = 210,  /**< fewer bytes read than asked */
    OS_MSG_SHORT_WRITE = 211, /**< fewer bytes written than asked */
    OS_MSG_NAME = 999,        /**< a file name that does not fit (with OS_NAME_TOO_LONG) */
    OS_MSG_SETTINGS = 9999    /**< a settings operation failed */
};

/* ---- Frame ------------------------------------------------------------- */

/** Length of the library banner (livers) without its terminating zero. */
#define VELMNT23_LIVERS_LENGTH 37
/** Length of the numeric-utilities banner (lmfver) without its terminating zero. */
#define VELMNT23_LMFVER_LENGTH 47

/**
 * Write the library banner and its zero into buffer, whose room is length
 * bytes. Returns the bytes written including the zero (38), or 0 with the
 * buffer untouched when length is less or buffer is null.
 */
VELMNT23_API uint32_t livers(char *buffer, uint32_t length) VELMNT23_NOEXCEPT;
/**
 * The same as livers for the numeric-utilities banner: 48 bytes with the zero,
 * or 0 with the buffer untouched when length is less or buffer is null.
 */
VELMNT23_API uint32_t lmfver(char *buffer, uint32_t length) VELMNT23_NOEXCEPT;

/** Called by smaacb with its context and the area (null when allocation failed). */
typedef void (*SmaCallback)(void *context, void *area);

/**
 * Allocate size bytes (a size of 0 allocates one byte), call
 * callback(context, area), then free the area, also when the callback leaves
 * by an exception. The area is null in the call when allocation failed; a null
 * callback only allocates and frees. context is passed on unexamined.
 */
VELMNT23_API void smaacb(SmaCallback callback, void *context, size_t size);

/** Does nothing. */
VELMNT23_API void lunoop(void) VELMNT23_NOEXCEPT;

/** The empty string, in a 4-byte cell. */
VELMNT23_API extern const char lunulstr[4];

/* ---- Settings ---------------------------------------------------------- */

/** sltbev flag: follow a value as the name of another variable. */
#define SLTBEV_INDIRECT 0x1u

/**
 * Read the variable name (name_length characters at most, 31 at most; the
 * name is case-sensitive, as the environment is) from the environment, then
 * from the registry key software\\vornex. Writes the normalized value (white
 * space runs as one blank) without a terminator into out (out_length bytes at
 * most). flags is 0 or SLTBEV_INDIRECT. status may be null.
 * With SLTBEV_INDIRECT a value is looked up in turn as a variable name while
 * it names one (the last value found stands). Returns its length; -1 when the
 * variable exists in neither place (status 21000, or 21001 for a value over
 * 255 characters); -2 on an error (status 21100 for a null or empty name or
 * out, an out_length of 0, or more than 255 indirections; 21101 for a name
 * longer than 31 characters or a value that does not fit, in which case the
 * first out_length characters are in out).
 */
VELMNT23_API int32_t sltbev(OsStatus *status, const char *name, uint32_t name_length, char *out,
                            uint32_t out_length, uint32_t flags) VELMNT23_NOEXCEPT;

/**
 * Set name=value (name_length and value_length bytes, no terminators needed)
 * in the process environment; a null value with value_length 0 removes the
 * variable. status may be null. Returns 1 on success, 0 on failure: 21100 for
 * a null or empty name, a value that is null or empty where value_length is
 * not 0 (or not null where it is 0), or an environment that refused; 21101
 * for a name over 31 or a value over 255 bytes; 21102 when memory ran out.
 */
VELMNT23_API int32_t sltbes(OsStatus *status, const char *name, uint32_t name_length,
                            const char *value, uint32_t value_length) VELMNT23_NOEXCEPT;

/**
 * Extras: this platform has no machine-wide registry, so the key software\\vornex
 * is a store inside the process, absent until a value is set. velregset stores
 * value under name (creating the key; a null value deletes the one value);
 * values of any length can be stored, and one of 256 bytes or more reads as
 * too long, as a registry query into a 256-byte buffer would. name and value
 * are zero-terminated; names are case-sensitive. Returns 1 on success, 0 when
 * name is null or memory ran out. Not synchronized, like the environment.
 */
VELMNT23_API int32_t velregset(const char *name, const char *value) VELMNT23_NOEXCEPT;
/** Removes the registry key software\\vornex with all its values (see velregset). */
VELMNT23_API void velregclear(void) VELMNT23_NOEXCEPT;

/* ---- Files ------------------------------------------------------------- */

/** A platform file handle: a POSIX descriptor, SLFILE_INVALID when not open. */
typedef int SlFile;
/** The value of an SlFile that is not open. */
#define SLFILE_INVALID (-1)

/*
 * Every file operation sets status->error_code to 0 first (status may be null) and on
 * failure stores an OS_* code, a message number OS_MSG_* and the platform's
 * error number.
 */

/**
 * Open the existing file name (zero-terminated) for reading and writing into
 * *file. On failure *file is SLFILE_INVALID and status holds 9204, message 201
 * (EINVAL for a null name or file).
 */
VELMNT23_API void slerop(OsStatus *status, SlFile *file, const char *name) VELMNT23_NOEXCEPT;
/**
 * Create the file name for reading and writing, replacing an existing one; the
 * same as slerop otherwise, failing with 9206, message 205.
 */
VELMNT23_API void slercr(OsStatus *status, SlFile *file, const char *name) VELMNT23_NOEXCEPT;
/**
 * Read count bytes at byte offset into buffer (room for count bytes). When
 * result is given it receives the buffer's address first. A count of 0 reads
 * nothing and succeeds. Fails with 9207 and 203 (no open file, or
 * positioning), 204 (read; also for a null buffer) or 210 (fewer bytes than
 * asked: those are in buffer).
 */
VELMNT23_API void slerrd(OsStatus *status, SlFile *file, int32_t offset, void *buffer,
                         void **result, uint32_t count) VELMNT23_NOEXCEPT;
/**
 * Write count bytes of buffer at byte offset; a count of 0 writes nothing.
 * Fails with 9208 and 203 (no open file, or positioning), 208 (write; also for
 * a null buffer) or 211 (fewer bytes written than asked).
 */
VELMNT23_API void slercw(OsStatus *status, SlFile *file, int32_t offset, const void *buffer,
                         uint32_t count) VELMNT23_NOEXCEPT;
/**
 * Close a file opened with slerop; *file becomes SLFILE_INVALID. 9205 with
 * message 202 when file is null or not open, or closing failed.
 */
VELMNT23_API void slercl(OsStatus *status, SlFile *file) VELMNT23_NOEXCEPT;
/** Close a file created with slercr: the same as slercl. */
VELMNT23_API void slercc(OsStatus *status, SlFile *file) VELMNT23_NOEXCEPT;
/**
 * Exchange count bytes between the areas a and b, which must not overlap.
 * Nothing happens when either is null.
 */
VELMNT23_API void slswap(void *a, void *b, uint32_t count) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
