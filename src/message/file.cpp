// Opening a message file and reading its blocks through the file layer.
#include <cstring>

#include "message/message.hpp"
#include "platform/platform.hpp"

namespace vel::message {
namespace {

constexpr uint32_t name_field = 50, kind_field = 50, index_count_field = 62,
                   message_count_field = 66;

// The 40-entry alphabet of charset names: 0 and 39 end the name.
char alphabet_character(uint8_t code) noexcept {
    if (code >= 1 && code <= 26) return static_cast<char>('a' + code - 1);
    if (code >= 27 && code <= 36) return static_cast<char>('0' + code - 27);
    if (code == 37) return '$';
    if (code == 38) return '_';
    return '\0';
}

// Block counts that describe a file the index can address: at most 256 index
// blocks, the last one holding 1 to 256 entries (none at all for an empty file).
bool counts_are_sound(uint32_t n, uint32_t m) noexcept {
    if (n == 0) return m == 0;
    if (n > max_index_blocks) return false;
    uint64_t full = static_cast<uint64_t>(n - 1) * entries_per_index_block;
    return m > full && m <= full + entries_per_index_block;
}

} // namespace

uint32_t decode_charset_name(const uint8_t *header, char (&name)[51]) noexcept {
    uint32_t n = 0;
    for (; n < name_field; ++n) {
        uint8_t b = header[n];
        char c = b >= 40 ? static_cast<char>(b) : alphabet_character(b);
        if (c == '\0') break;
        name[n] = c;
    }
    name[n] = '\0';
    // A name without its end inside the field is no name.
    if (n == name_field) {
        name[0] = '\0';
        return 0;
    }
    return n;
}

bool read_block(SlFile &file, uint32_t number, uint8_t *out) noexcept {
    if (number == 0) return false;
    uint64_t offset = static_cast<uint64_t>(number - 1) * block_size;
    if (offset > INT32_MAX || file < 0) return false;
    // One positioned read: the handle's file position is never used.
    return platform::file_read_at(file, offset, out, block_size) == block_size;
}

void close_file(SlFile &file) noexcept {
    OsStatus status{};
    if (file != SLFILE_INVALID) slercl(&status, &file);
    file = SLFILE_INVALID;
}

bool open_message_file(const char *name, FileInfo &info) noexcept {
    info = FileInfo{};
    if (!name || name[0] == '\0') return false;
    SlFile file = platform::file_open_read(name);
    if (file < 0) return false;
    uint8_t header[LMSR_HEADER_READ];
    bool read = platform::file_read_at(file, 0, header, sizeof header) == sizeof header;
    uint32_t kind = le32(header + kind_field);
    uint32_t n = le32(header + index_count_field), m = le32(header + message_count_field);
    if (!read || (kind != 1 && kind != 2) || !counts_are_sound(n, m)) {
        close_file(file);
        return false;
    }
    char charset[51];
    uint32_t length = decode_charset_name(header, charset);
    info.file = file;
    info.index_blocks = n;
    info.message_blocks = m;
    info.charset = length ? lihchtoid(charset, length) : nullptr;
    return true;
}

} // namespace vel::message
