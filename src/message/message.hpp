// Internal interface of the message subsystem: file names, the file reader and
// the lookups shared by the exported functions.
#pragma once

#include <cstdint>

#include "velmnt23/message.h"

namespace vel::message {

// Work areas of the name builders: a name of 256 characters or more fails.
constexpr uint32_t build_room = 256, translated_room = 257;

// Builds directory (or the settings' directory for product), facility,
// language and extension into out; the length plus one, or 0 and 9299.
uint32_t build_name(OsStatus *status, char *out, uint32_t out_length, const char *directory,
                    bool by_product, const char *product, const char *facility,
                    const char *language) noexcept;
// Copies a name as the platform's file name; the length plus one, or 0 and 9299.
uint32_t platform_name(OsStatus *status, const char *name, char *out, uint32_t out_length) noexcept;
// The first file a handle would open for a language abbreviation; its length, 0 when none.
uint32_t first_file_name(const char *directory, const char *product, const char *facility,
                         const char *abbreviation, char (&name)[translated_room]) noexcept;
// The language abbreviation of a handle (item 53) as stored, AMERICAN's for null.
const char *abbreviation_of(const LangId *language) noexcept;

} // namespace vel::message

namespace vel::message {

constexpr uint32_t block_size = LMSR_BLOCK_SIZE;
constexpr uint32_t header_size = LMSR_CACHE_HEADER_SIZE;
constexpr uint32_t slot_header = LMSR_SLOT_HEADER_SIZE;
constexpr uint32_t block_slot = LMSR_BLOCK_SLOT_SIZE;
constexpr uint32_t message_slot = LMSR_MESSAGE_SLOT_SIZE;
constexpr uint32_t text_max = LMSR_TEXT_MAX;
// The text a one-message slot can hold: its block less the count and two entries.
constexpr uint32_t slot_text_max = message_slot - slot_header - 14;
constexpr uint32_t entries_per_index_block = 256;
constexpr uint32_t max_index_blocks = 256;

// ---- The file -------------------------------------------------------------

// Little-endian fields of the file.
inline uint32_t le16(const uint8_t *p) noexcept {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}
inline uint32_t le32(const uint8_t *p) noexcept {
    return le16(p) | le16(p + 2) << 16;
}
inline void put_le16(uint8_t *p, uint32_t v) noexcept {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// What an open message file told about itself.
struct FileInfo {
    SlFile file = SLFILE_INVALID;
    uint32_t index_blocks = 0;
    uint32_t message_blocks = 0;
    const CharsetDesc *charset = nullptr;
};

// Opens a message file for reading and checks its header; false (nothing left
// open) when it cannot be opened, read or trusted.
bool open_message_file(const char *name, FileInfo &info) noexcept;
// Reads file block number (counted from 1) into a 512-byte area.
bool read_block(SlFile &file, uint32_t number, uint8_t *out) noexcept;
void close_file(SlFile &file) noexcept;
// Decodes the charset name of a header (50 bytes at most) into name; its length.
uint32_t decode_charset_name(const uint8_t *header, char (&name)[51]) noexcept;

// ---- Blocks ---------------------------------------------------------------

// A message found in a block: its attribute and text bytes (inside the block).
struct Message {
    uint32_t attribute = 0;
    const uint8_t *text = nullptr;
    uint32_t length = 0;
};

// The messages a message block of size bytes holds: false when its count does
// not fit it. first and last are the numbers of its first and last entry.
bool block_range(const uint8_t *block, uint32_t size, uint32_t &count, uint32_t &first,
                 uint32_t &last) noexcept;
// Finds number among the entries of a message block of size bytes; false when
// absent or when its entry points outside the block's text area.
bool find_in_block(const uint8_t *block, uint32_t size, uint32_t number, Message &found) noexcept;
// The position of the first of count index entries not below number, a zero
// entry ending them; -1 when none.
int32_t index_position(const uint8_t *entries, uint32_t count, uint32_t number) noexcept;

// ---- The handle -----------------------------------------------------------

// Binds an area to an open handle (the steps of lmsrcbn).
void bind_cache(MsgHandle &h, uint8_t *area, bool preload) noexcept;
// Gives every slot the handle uses back to its area's free lists and unbinds it.
void release_cache(MsgHandle &h) noexcept;
// Looks number up in an open or preloaded handle; false when it must fall back.
bool find_message(MsgHandle &h, uint32_t number) noexcept;
// The steps of lmsrgbf: the message or the fallback text, copied into out.
const char *lookup(MsgHandle &h, uint32_t number, char *out, uint32_t out_length) noexcept;
// Sets the handle's text and attribute from a text in the file's charset.
void set_text(MsgHandle &h, const Message &m) noexcept;

} // namespace vel::message
