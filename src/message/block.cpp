// Reading message blocks and index blocks, which come from outside: every
// count and offset is checked against the block before it is used.
#include "message/message.hpp"

namespace vel::message {
namespace {

constexpr uint32_t entry_size = 6;

// Bytes the count and entries of a block with count messages take (with the closing entry).
inline uint32_t entries_end(uint32_t count) noexcept {
    return 2 + entry_size * (count + 1);
}

} // namespace

bool block_range(const uint8_t *block, uint32_t size, uint32_t &count, uint32_t &first,
                 uint32_t &last) noexcept {
    count = le16(block);
    if (count == 0 || entries_end(count) > size) return false;
    first = le16(block + 2);
    last = le16(block + 2 + entry_size * (count - 1));
    return true;
}

bool find_in_block(const uint8_t *block, uint32_t size, uint32_t number, Message &found) noexcept {
    uint32_t count = le16(block);
    if (count == 0 || entries_end(count) > size) return false;
    // Bisection of the entries, which a well-formed block keeps ascending;
    // without branches, as the entry sought is anywhere for random numbers.
    uint32_t low = 0, length = count;
    while (length > 1) {
        const uint32_t half = length / 2;
        low = le16(block + 2 + entry_size * (low + half - 1)) < number ? low + half : low;
        length -= half;
    }
    const uint8_t *entry = block + 2 + entry_size * low;
    if (le16(entry) != number) return false;
    uint32_t from = le16(entry + 4), to = le16(entry + entry_size + 4);
    if (from < entries_end(count) || from > to || to > size) return false;
    found.attribute = le16(entry + 2);
    found.text = block + from;
    found.length = to - from;
    return true;
}

int32_t index_position(const uint8_t *entries, uint32_t count, uint32_t number) noexcept {
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t e = le16(entries + 2 * i);
        if (e == 0) return -1;
        if (e >= number) return static_cast<int32_t>(i);
    }
    return -1;
}

} // namespace vel::message
