// The only code that calls the operating system: environment, the emulated
// registry key, files. Everything above it is platform-neutral.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vel::platform {

// Outcome of reading a setting into a caller's buffer.
enum class Lookup { found, missing, too_long };

// Reads the environment variable name into buffer (capacity bytes, including
// the zero it writes). A value that needs more room is too_long.
Lookup env_get(const char *name, char *buffer, size_t capacity, size_t &length) noexcept;

// Hands a malloc'd "NAME=value" text to the environment, which keeps it. The
// text "NAME=" removes the variable; it is then freed here. Returns false when
// the runtime rejects the entry (the caller still owns the text).
bool env_put(char *text) noexcept;

// The registry key that settings fall back to. open fails while the key does
// not exist; a query copies the stored string with its zero into buffer.
bool registry_key_exists() noexcept;
Lookup registry_get(const char *name, char *buffer, size_t capacity, size_t &stored_size) noexcept;
bool registry_set(const char *name, const char *value) noexcept;
void registry_clear() noexcept;

// Files: descriptors, errno as the platform error number.
int file_open(const char *name, bool create) noexcept;
// Opens an existing file for reading only (message files are often read-only).
int file_open_read(const char *name) noexcept;
bool file_seek(int fd, int32_t offset) noexcept;
// Transfers up to count bytes; returns how many moved, or -1 on an error.
int64_t file_read(int fd, void *buffer, uint32_t count) noexcept;
int64_t file_write(int fd, const void *buffer, uint32_t count) noexcept;
// Reads up to count bytes at offset without moving the file position, in one
// call where the platform has one; counted like file_read.
int64_t file_read_at(int fd, uint64_t offset, void *buffer, uint32_t count) noexcept;
// How many times file_read was called in this process: lets tests count the
// block reads a message lookup makes. Never reset; compare two readings.
uint64_t file_read_count() noexcept;
bool file_close(int fd) noexcept;

// Test hook: faults injected into this process's file operations and work-area
// allocations, so tests can drive every failure path through the real callers.
// Each trigger counts the calls of its kind (opens, reads, writes, allocations)
// from set_faults on, and the call of that number (1: the next one) fails or
// comes up short; 0 injects nothing. A failing call reports `error` as the
// platform error number and transfers nothing; a short read or write transfers
// at most short_bytes, as at the end of a file or a full device; with persist,
// every call of that kind from that number on meets the fault. Not
// synchronized: set it while no other thread uses files or work areas.
// set_faults(nullptr) removes it.
struct Faults {
    uint32_t open_fails = 0;
    uint32_t read_fails = 0;
    uint32_t read_short = 0;
    uint32_t write_fails = 0;
    uint32_t write_short = 0;
    uint32_t alloc_fails = 0;
    uint32_t short_bytes = 0;
    bool persist = false;
    int error = 5; // EIO
};
void set_faults(const Faults *faults) noexcept;

// A work area of size bytes from the allocator, null when it fails (or a fault
// is injected); release it with std::free.
void *area_allocate(size_t size) noexcept;
uint32_t last_error() noexcept;
void clear_last_error() noexcept;

} // namespace vel::platform
