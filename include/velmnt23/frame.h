/*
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

/* One edge of a conversion route: 8 bytes. A cost of 127 means no edge. */
typedef struct NlsRouteEdge {
    int16_t source;     /* source charset id; 0 ends an edge list */
    int16_t target;     /* target charset id */
    uint16_t converter; /* index into the converter table */
    int8_t cost;
    uint8_t spare;
} NlsRouteEdge;

/* A cached route: the key pair, up to five edges and a terminating 16-bit 0. */
typedef struct NlsRouteSlot {
    uint16_t source_id;
    uint16_t destination_id;
    NlsRouteEdge route[5];
    uint16_t route_end;
} NlsRouteSlot;

/* State a resumable stream conversion keeps between calls. */
typedef struct NlsStreamState {
    uint8_t input_shift;      /* 1 inside a shift-out section of the input */
    uint8_t flags;            /* 1 output shifted; 2 a zero byte waits; 4 a zero second byte waits;
                                 8 pending_input holds the number of bytes in bits 4-6 (zero
                                 bytes among them included); 0x80 a copy between equal
                                 shift-based charsets is inside a double-byte character */
    uint8_t pending_input[4]; /* bytes of a character begun but not completed */
    uint8_t pending_output[5];/* converted bytes the writer has not taken */
    uint8_t step_chars[5][5]; /* one character buffer per step of the route */
} NlsStreamState;

/*
 * The caller-owned status and work record of the locale operations, 192 bytes.
 * Set it to zero before first use; every operation that takes it sets
 * status_code at entry, so it describes the last call only.
 */
typedef struct NlsStatus {
    uint32_t status_code;           /* 0, or one of the NLS_* codes below */
    uint32_t count;                 /* a length or position result, per operation */
    NlsRouteSlot route_cache[2];    /* the two most recent conversion routes */
    uint32_t result;                /* a second byte count, per operation */
    NlsStreamState stream;          /* resumable stream conversion */
    uint8_t wide_read_state;        /* shift state of a wide-code stream read */
    uint8_t read_state;             /* shift state of a character stream read */
    uint8_t write_state;            /* shift state of a character stream write */
    uint8_t reserved[49];
} NlsStatus;

/* NlsStatus codes. */
enum {
    NLS_OK = 0,
    NLS_NO_ROOM = 6,
    NLS_NO_ROUTE = 7,
    NLS_ROUTE_FAILED = 8,
    NLS_INVALID = 9,
    NLS_OUT_OF_RANGE = 10,
    NLS_NO_SUCH_KIND = 11,
    NLS_NO_MATCH = 12,
    NLS_BAD_PARAMETER = 13,
    NLS_TOO_FEW = 14,
    NLS_CALLBACK_FAILED = 15,
    NLS_INCOMPLETE = 17,
    NLS_WRITE_SHORT = 21
};

/* The status record of the operating-system layer. */
typedef struct OsStatus {
    uint32_t error_code;     /* 0, or one of the OS_* codes below */
    uint32_t os_error;       /* the platform's error number (errno), 0 where none applies */
    uint32_t message_number; /* message of the operating-system message file */
} OsStatus;

/* OsStatus error codes. */
enum {
    OS_OPEN_FAILED = 9204,
    OS_CLOSE_FAILED = 9205,
    OS_CREATE_FAILED = 9206,
    OS_READ_FAILED = 9207,
    OS_WRITE_FAILED = 9208,
    OS_NAME_TOO_LONG = 9299,
    OS_NOT_FOUND = 21000,
    OS_VALUE_TOO_LONG = 21001,
    OS_MISSING_ARGUMENT = 21100,
    OS_NO_ROOM = 21101,
    OS_NO_MEMORY = 21102
};

/* ---- Frame ------------------------------------------------------------- */

/* Length of the banners without their terminating zero. */
#define VELMNT23_LIVERS_LENGTH 37
#define VELMNT23_LMFVER_LENGTH 47

/*
 * Write the library banner and its zero into buffer. Returns the bytes written
 * including the zero (38), or 0 with the buffer untouched when length is less.
 */
VELMNT23_API uint32_t livers(char *buffer, uint32_t length) VELMNT23_NOEXCEPT;
/* The same for the numeric-utilities banner (48 bytes with the zero). */
VELMNT23_API uint32_t lmfver(char *buffer, uint32_t length) VELMNT23_NOEXCEPT;

/* Called by smaacb with its context and the area (null when allocation failed). */
typedef void (*SmaCallback)(void *context, void *area);

/* Allocate size bytes, call callback(context, area), then free the area. */
VELMNT23_API void smaacb(SmaCallback callback, void *context, size_t size);

/* Does nothing. */
VELMNT23_API void lunoop(void) VELMNT23_NOEXCEPT;

/* The empty string, in a 4-byte cell. */
VELMNT23_API extern const char lunulstr[4];

/* ---- Settings ---------------------------------------------------------- */

/* sltbev flag: follow a value as the name of another variable. */
#define SLTBEV_INDIRECT 0x1u

/*
 * Read the variable name (name_length characters at most, 31 at most) from the
 * environment, then from the registry key software\vornex. Writes the
 * normalized value without a terminator into out (out_length bytes at most).
 * Returns its length, -1 when the variable exists in neither place, -2 on an
 * error (status 21100 or 21101; on 21101 for a value that does not fit, the
 * first out_length characters are in out).
 */
VELMNT23_API int32_t sltbev(OsStatus *status, const char *name, uint32_t name_length, char *out,
                            uint32_t out_length, uint32_t flags) VELMNT23_NOEXCEPT;

/*
 * Set name=value in the process environment; a null value with value_length 0
 * removes the variable. Returns 1 on success, 0 on failure (21100, 21101, 21102).
 */
VELMNT23_API int32_t sltbes(OsStatus *status, const char *name, uint32_t name_length,
                            const char *value, uint32_t value_length) VELMNT23_NOEXCEPT;

/*
 * Extras: this platform has no machine-wide registry, so the key software\vornex
 * is a store inside the process, absent until a value is set. velregset stores
 * value under name (creating the key; a null value deletes the one value);
 * values of any length can be stored, and one of 256 bytes or more reads as
 * too long, as a registry query into a 256-byte buffer would. velregclear
 * removes the key with all its values. Returns 1 on success, 0 when name is
 * null or memory ran out. Not synchronized, like the environment.
 */
VELMNT23_API int32_t velregset(const char *name, const char *value) VELMNT23_NOEXCEPT;
VELMNT23_API void velregclear(void) VELMNT23_NOEXCEPT;

/* ---- Files ------------------------------------------------------------- */

/* A platform file handle: a POSIX descriptor, SLFILE_INVALID when not open. */
typedef int SlFile;
#define SLFILE_INVALID (-1)

/* Open an existing file for reading and writing (9204, message 201). */
VELMNT23_API void slerop(OsStatus *status, SlFile *file, const char *name) VELMNT23_NOEXCEPT;
/* Create a file for reading and writing, replacing an existing one (9206, 205). */
VELMNT23_API void slercr(OsStatus *status, SlFile *file, const char *name) VELMNT23_NOEXCEPT;
/*
 * Read count bytes at offset into buffer. When result is given it receives the
 * buffer's address first. 9207 with 203 (positioning), 204 (read) or 210
 * (fewer bytes than asked).
 */
VELMNT23_API void slerrd(OsStatus *status, SlFile *file, int32_t offset, void *buffer,
                         void **result, uint32_t count) VELMNT23_NOEXCEPT;
/* Write count bytes at offset: 9208 with 203, 208 or 211. */
VELMNT23_API void slercw(OsStatus *status, SlFile *file, int32_t offset, const void *buffer,
                         uint32_t count) VELMNT23_NOEXCEPT;
/* Close a file opened with slerop, or created with slercr (9205, 202). */
VELMNT23_API void slercl(OsStatus *status, SlFile *file) VELMNT23_NOEXCEPT;
VELMNT23_API void slercc(OsStatus *status, SlFile *file) VELMNT23_NOEXCEPT;
/* Exchange count bytes between the areas a and b, which must not overlap. */
VELMNT23_API void slswap(void *a, void *b, uint32_t count) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
