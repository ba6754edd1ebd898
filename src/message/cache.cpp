// The block cache in the caller's area: preparation, binding (carving the area
// into index and message slots, optionally loading every block) and release.
#include <cstring>
#include <initializer_list>

#include "message/area.hpp"
#include "message/message.hpp"

namespace vel::message {
namespace {

inline uint32_t round_up4(uint32_t n) noexcept {
    return (n + 3u) & ~3u;
}

// Entries of second-level index block i (from 0): 256, or the remainder for the last.
inline uint32_t index_entries(const MsgHandle &h, uint32_t i) noexcept {
    return i + 1 < h.index_block_count
               ? entries_per_index_block
               : h.message_block_count - (h.index_block_count - 1) * entries_per_index_block;
}

void unbind(MsgHandle &h) noexcept {
    h.cache = nullptr;
    h.message_slots = nullptr;
    h.index_slots = nullptr;
}

// Appends a slot to a list kept through its last element (building in address order).
void append(Area &a, const ListFields &l, uint32_t &tail, uint32_t s, bool in_use) noexcept {
    a.set_next(s, 0);
    if (tail != 0)
        a.set_next(tail, s);
    else if (in_use)
        a.set_head(l, s);
    else
        a.set32(l.free, s);
    tail = s;
}

// Loads every second-level index block into slots from offset at; false on a read failure.
bool load_all_index_blocks(MsgHandle &h, Area &a, const uint8_t *first_level,
                           uint32_t &at) noexcept {
    uint8_t work[block_size];
    uint32_t tail = 0;
    const uint32_t n = h.index_block_count;
    for (uint32_t i = 0; i < n; ++i) {
        if (!read_block(h.file, i + 3, work)) return false;
        uint32_t count = index_entries(h, i);
        uint32_t s = at;
        std::memcpy(a.data(s), work, 2 * count);
        uint32_t first = i == 0 ? 0 : le16(first_level + 2 * (i - 1)) + 1;
        a.set_header(s, first, le16(first_level + 2 * i), count, i + 1);
        append(a, index_list, tail, s, true);
        at += i + 1 < n ? block_slot : round_up4(slot_header + 2 * count);
    }
    return true;
}

// Index caching: a copy of the first-level index and slots for index blocks, or
// every index block when they all fit. Returns false on a read failure.
bool cache_index(MsgHandle &h, Area &a, uint32_t &at, uint32_t &space, bool &preload,
                 bool &whole) noexcept {
    const uint32_t n = h.index_block_count;
    if (n == 0) return true;
    if (space < 2 * n) {
        preload = false;
        whole = false;
        return true;
    }
    uint8_t first_level[block_size];
    if (!read_block(h.file, 2, first_level)) return false;
    a.set16(cache_index_blocks, n);
    uint32_t last_entries = index_entries(h, n - 1);
    uint32_t all = (n - 1) * block_slot + round_up4(slot_header + 2 * last_entries);
    if (space < all) {
        std::memcpy(a.at(at), first_level, 2 * n);
        a.set32(cache_first_index, at);
        at += 2 * n;
        space -= 2 * n;
        uint32_t tail = 0;
        for (; space >= block_slot; at += block_slot, space -= block_slot)
            append(a, index_list, tail, at, false);
        return true;
    }
    a.set_flags(a.flags() | LMSR_ALL_INDEX_CACHED);
    uint32_t start = at;
    if (!load_all_index_blocks(h, a, first_level, at)) return false;
    space -= at - start;
    return true;
}

// Reads message blocks 1 to M into free slots; true when every one was loaded.
// read_failed reports a read error.
bool preload_messages(MsgHandle &h, Area &a, bool &read_failed) noexcept {
    read_failed = false;
    const uint32_t first_block = h.index_block_count + 3;
    for (uint32_t k = 0; k < h.message_block_count; ++k) {
        uint32_t s = a.get32(cache_free_messages);
        if (s == 0) return false;
        a.set32(cache_free_messages, a.next(s));
        if (!read_block(h.file, first_block + k, a.data(s))) {
            read_failed = true;
            return false;
        }
        uint32_t count, first, last;
        // A block that cannot be read as one covers no number at all.
        if (!block_range(a.data(s), block_size, count, first, last))
            count = 0, first = 0xFFFF, last = 0;
        a.set_header(s, first, last, count, k + 1);
        a.push_front(message_list, s);
    }
    return true;
}

} // namespace

void release_cache(MsgHandle &h) noexcept {
    if (!h.cache) return;
    Area a(h);
    a.release(message_list);
    a.release(index_list);
    unbind(h);
}

void bind_cache(MsgHandle &h, uint8_t *area, bool preload) noexcept {
    if (h.state != LMSR_STATE_OPEN || !area || area[cache_flags] == LMSR_UNUSABLE) return;
    uint32_t size;
    std::memcpy(&size, area + cache_size, 4);
    if (size < header_size) return;
    release_cache(h);

    h.cache = reinterpret_cast<MsgCache *>(area);
    Area a(h);
    for (uint32_t field : {cache_first_index, cache_message_mark, cache_free_messages,
                           cache_index_mark, cache_free_index})
        a.set32(field, 0);
    a.set16(cache_index_blocks, 0);
    a.set_flags(a.flags() & LMSR_WHOLE_BLOCKS);

    uint32_t at = header_size, space = size - header_size;
    bool whole = (a.flags() & LMSR_WHOLE_BLOCKS) != 0;
    if (preload) whole = true;
    bool everything_fits =
        preload && static_cast<uint64_t>(h.message_block_count) * block_slot <= space;
    if (!everything_fits && !cache_index(h, a, at, space, preload, whole)) return unbind(h);

    uint32_t slot_size = whole ? block_slot : message_slot;
    if (whole && space < block_slot) {
        whole = false;
        slot_size = message_slot;
    }
    a.set_flags(whole ? (a.flags() | LMSR_WHOLE_BLOCKS) : (a.flags() & ~LMSR_WHOLE_BLOCKS));
    uint32_t tail = 0;
    for (; space >= slot_size; at += slot_size, space -= slot_size)
        append(a, message_list, tail, at, false);

    if (preload && whole) {
        bool read_failed = false;
        bool all = preload_messages(h, a, read_failed);
        if (read_failed) return unbind(h);
        if (all) {
            close_file(h.file);
            h.state = LMSR_STATE_CACHED;
        }
    }
}

} // namespace vel::message

// Prepare a caller's area as a message block cache.
extern "C" void lmsrcin(void *area, uint32_t size, uint32_t mode) noexcept {
    if (!area) return;
    auto *bytes = static_cast<uint8_t *>(area);
    if (size < vel::message::header_size) {
        if (size > 0) bytes[0] = LMSR_UNUSABLE; // an area of no bytes has no first byte to mark
        return;
    }
    std::memset(bytes, 0, size);
    std::memcpy(bytes + vel::message::cache_size, &size, 4);
    bytes[0] = mode == 1 ? 0 : LMSR_WHOLE_BLOCKS;
}

// Bind a prepared cache area to a message handle, optionally loading every block.
extern "C" void lmsrcbn(MsgHandle *handle, void *area, uint32_t preload) noexcept {
    if (!handle) return;
    vel::message::bind_cache(*handle, static_cast<uint8_t *>(area), preload != 0);
}
