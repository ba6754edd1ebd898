// The caller's cache area as the lookups see it: a 32-byte header and slots
// linked by 32-bit offsets from the area's start, read and written byte-wise
// so that any alignment works.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "message/message.hpp"

namespace vel::message {

// Slot header fields.
constexpr uint32_t slot_first = offsetof(MsgSlot, first), slot_last = offsetof(MsgSlot, last),
                   slot_count = offsetof(MsgSlot, count), slot_block = offsetof(MsgSlot, block),
                   slot_next = offsetof(MsgSlot, next);
// Cache header fields.
constexpr uint32_t cache_flags = offsetof(MsgCache, flags),
                   cache_first_index = offsetof(MsgCache, first_index),
                   cache_index_blocks = offsetof(MsgCache, index_block_count),
                   cache_message_mark = offsetof(MsgCache, message_mark),
                   cache_free_messages = offsetof(MsgCache, free_messages),
                   cache_index_mark = offsetof(MsgCache, index_mark),
                   cache_free_index = offsetof(MsgCache, free_index),
                   cache_size = offsetof(MsgCache, size);

static_assert(sizeof(MsgCache) == LMSR_CACHE_HEADER_SIZE, "the cache header is 32 bytes");
static_assert(sizeof(MsgSlot) == LMSR_SLOT_HEADER_SIZE, "a slot header is 12 bytes");

// One of the two slot lists: the head lives in the handle, the search mark and
// the free list in the area's header.
struct ListFields {
    uint8_t *MsgHandle::*head;
    uint32_t mark;
    uint32_t free;
};
constexpr ListFields message_list{&MsgHandle::message_slots, cache_message_mark,
                                  cache_free_messages};
constexpr ListFields index_list{&MsgHandle::index_slots, cache_index_mark, cache_free_index};

class Area {
  public:
    explicit Area(MsgHandle &h) noexcept : h_(h), base_(reinterpret_cast<uint8_t *>(h.cache)) {}

    uint8_t *at(uint32_t offset) const noexcept { return base_ + offset; }

    uint32_t get16(uint32_t offset) const noexcept {
        uint16_t v;
        std::memcpy(&v, base_ + offset, 2);
        return v;
    }
    uint32_t get32(uint32_t offset) const noexcept {
        uint32_t v;
        std::memcpy(&v, base_ + offset, 4);
        return v;
    }
    void set16(uint32_t offset, uint32_t value) noexcept {
        uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(base_ + offset, &v, 2);
    }
    void set32(uint32_t offset, uint32_t value) noexcept { std::memcpy(base_ + offset, &value, 4); }

    uint32_t flags() const noexcept { return base_[cache_flags]; }
    void set_flags(uint32_t f) noexcept { base_[cache_flags] = static_cast<uint8_t>(f); }

    // Slot header fields of the slot at offset s.
    uint32_t first(uint32_t s) const noexcept { return get16(s + slot_first); }
    uint32_t last(uint32_t s) const noexcept { return get16(s + slot_last); }
    uint32_t count(uint32_t s) const noexcept { return get16(s + slot_count); }
    uint32_t block(uint32_t s) const noexcept { return get16(s + slot_block); }
    uint32_t next(uint32_t s) const noexcept { return get32(s + slot_next); }
    void set_header(uint32_t s, uint32_t first, uint32_t last, uint32_t count,
                    uint32_t block) noexcept {
        set16(s + slot_first, first);
        set16(s + slot_last, last);
        set16(s + slot_count, count);
        set16(s + slot_block, block);
    }
    void set_next(uint32_t s, uint32_t n) noexcept { set32(s + slot_next, n); }
    uint8_t *data(uint32_t s) const noexcept { return base_ + s + slot_header; }

    // The in-use list of l: its first slot's offset, 0 when empty.
    uint32_t head(const ListFields &l) const noexcept {
        uint8_t *p = h_.*l.head;
        return p ? static_cast<uint32_t>(p - base_) : 0;
    }
    void set_head(const ListFields &l, uint32_t s) noexcept {
        h_.*l.head = s ? base_ + s : nullptr;
    }

    // Walks the in-use list for the slot enclosing number; records the search
    // mark and returns the hit (0 for none) with the slot before it.
    uint32_t search(const ListFields &l, uint32_t number, uint32_t &before) noexcept {
        before = 0;
        for (uint32_t s = head(l); s != 0; before = s, s = next(s)) {
            if (first(s) <= number && number <= last(s)) {
                set32(l.mark, before);
                return s;
            }
        }
        set32(l.mark, before);
        return 0;
    }

    void move_to_front(const ListFields &l, uint32_t s, uint32_t before) noexcept {
        if (before == 0) return;
        set_next(before, next(s));
        push_front(l, s);
    }
    void push_front(const ListFields &l, uint32_t s) noexcept {
        set_next(s, head(l));
        set_head(l, s);
    }

    // A slot for new contents: the first free one, else the least recently
    // used one, unlinked from the in-use list; 0 when the list has no slots.
    uint32_t take_slot(const ListFields &l) noexcept {
        uint32_t s = get32(l.free);
        if (s != 0) {
            set32(l.free, next(s));
            return s;
        }
        uint32_t before = 0, last_slot = head(l);
        if (last_slot == 0) return 0;
        while (next(last_slot) != 0) before = last_slot, last_slot = next(last_slot);
        if (before)
            set_next(before, 0);
        else
            set_head(l, 0);
        return last_slot;
    }
    void give_back(const ListFields &l, uint32_t s) noexcept {
        set_next(s, get32(l.free));
        set32(l.free, s);
    }
    bool has_slots(const ListFields &l) const noexcept {
        return get32(l.free) != 0 || head(l) != 0;
    }

    // Puts the whole in-use list in front of the free list.
    void release(const ListFields &l) noexcept {
        uint32_t s = head(l);
        if (s == 0) return;
        while (next(s) != 0) s = next(s);
        set_next(s, get32(l.free));
        set32(l.free, head(l));
        set_head(l, 0);
    }

  private:
    MsgHandle &h_;
    uint8_t *base_;
};

} // namespace vel::message
