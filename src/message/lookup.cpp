// Message lookup: the cached blocks first, then the two index levels and the
// message block from the file (at most three block reads), the text converted
// into the handle's charset, or the fallback text.
#include <cstdio>
#include <cstring>

#include "message/area.hpp"
#include "message/message.hpp"
#include "velmnt23/convert.h"

namespace vel::message {
namespace {

constexpr uint32_t fallback_max = 122;

// Converts length bytes from charset `from` into the handle's text (121 bytes
// at most) and terminates it; unknown charsets on either side copy the bytes.
void convert_into_text(MsgHandle &h, const uint8_t *text, uint32_t length,
                       const CharsetDesc *from) noexcept {
    const CharsetDesc *to = h.target_charset;
    uint32_t n;
    if (!from || !to || from == to || from->id == to->id) {
        n = length < text_max ? length : text_max;
        std::memcpy(h.text, text, n);
    } else {
        NlsStatus status{};
        n = ligcnv(h.text, to, text_max, text, from, length, &status);
        if (n > text_max) n = text_max;
    }
    h.text[n] = '\0';
}

// The number of the file block holding message block k.
inline uint32_t message_block_number(const MsgHandle &h, uint32_t k) noexcept {
    return h.index_block_count + 3 + k;
}

// Finds the message block (from 0) that holds number, through the cached index
// slots, the first-level index and a second-level index block; -1 when the
// index says there is none or a block cannot be read.
int32_t find_block(MsgHandle &h, uint32_t number) noexcept {
    const uint32_t n = h.index_block_count, m = h.message_block_count;
    if (n == 0) return -1;
    Area a(h);
    const bool cached = h.cache != nullptr;
    if (cached && a.head(index_list) != 0) {
        uint32_t before;
        uint32_t s = a.search(index_list, number, before);
        if (s != 0) {
            uint32_t count = a.count(s), block = a.block(s);
            if (count > entries_per_index_block || block == 0 || block > n) return -1;
            int32_t j = index_position(a.data(s), count, number);
            if (j < 0) return -1;
            a.move_to_front(index_list, s, before);
            uint32_t k = (block - 1) * entries_per_index_block + static_cast<uint32_t>(j);
            return k < m ? static_cast<int32_t>(k) : -1;
        }
        if (a.flags() & LMSR_ALL_INDEX_CACHED) return -1;
    }

    uint8_t first_level[block_size];
    const uint8_t *entries = first_level;
    uint32_t copy = cached ? a.get32(cache_first_index) : 0;
    if (copy != 0)
        entries = a.at(copy);
    else if (!read_block(h.file, 2, first_level))
        return -1;
    int32_t i = index_position(entries, n, number);
    if (i < 0) return -1;
    const uint32_t ui = static_cast<uint32_t>(i);

    uint8_t second_level[block_size];
    if (!read_block(h.file, ui + 3, second_level)) return -1;
    uint32_t count = ui + 1 < n ? entries_per_index_block : m - (n - 1) * entries_per_index_block;
    int32_t j = index_position(second_level, count, number);
    if (j < 0) return -1;

    if (cached && a.has_slots(index_list)) {
        uint32_t s = a.take_slot(index_list);
        std::memcpy(a.data(s), second_level, block_size);
        uint32_t first = ui == 0 ? 0 : le16(entries + 2 * (ui - 1)) + 1;
        a.set_header(s, first, le16(entries + 2 * ui), count, ui + 1);
        a.push_front(index_list, s);
    }
    return static_cast<int32_t>(ui * entries_per_index_block + static_cast<uint32_t>(j));
}

// Looks number up in the cached message slots: 1 found, 0 a slot encloses the
// number but does not hold it, -1 no slot encloses it.
int cached_lookup(MsgHandle &h, uint32_t number) noexcept {
    Area a(h);
    uint32_t before;
    uint32_t s = a.search(message_list, number, before);
    if (s == 0) return -1;
    uint32_t size = (a.flags() & LMSR_WHOLE_BLOCKS) ? block_size : message_slot - slot_header;
    Message m;
    if (!find_in_block(a.data(s), size, number, m)) return 0;
    a.move_to_front(message_list, s, before);
    set_text(h, m);
    return 1;
}

// With every block loaded the slots lie in block order from the area's header
// on and never change, so the one that encloses the number is found by
// bisection over their last numbers instead of a walk of the list. Both
// possible next probes are fetched ahead, which hides much of the memory
// latency of an area larger than the processor's caches.
bool preloaded_lookup(MsgHandle &h, uint32_t number) noexcept {
    const uint32_t m = h.message_block_count;
    if (m == 0) return false;
    Area a(h);
    // Walks byte positions of the slots' last numbers: the step sizes do not
    // depend on the comparisons, so each step waits for one load only.
    const uint8_t *at = a.at(header_size + slot_last);
    auto last_at = [](const uint8_t *p) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return static_cast<uint32_t>(v);
    };
    uint32_t length = m;
    while (length > 1) {
        const uint32_t half = length / 2, next = (length - half) / 2;
        const size_t step = static_cast<size_t>(half) * block_slot;
        if (next > 0) {
            const size_t ahead = static_cast<size_t>(next - 1) * block_slot;
            __builtin_prefetch(at + ahead);
            __builtin_prefetch(at + step + ahead);
        }
        at = last_at(at + step - block_slot) < number ? at + step : at;
        length -= half;
    }
    if (last_at(at) < number) return false;
    const uint32_t s = static_cast<uint32_t>(at - a.at(slot_last));
    if (a.first(s) > number) return false;
    Message found;
    if (!find_in_block(a.data(s), block_size, number, found)) return false;
    set_text(h, found);
    return true;
}

// Turns a slot into a block that holds only the message found.
void keep_one_message(Area &a, uint32_t s, uint32_t number, uint32_t k, const Message &m) noexcept {
    uint8_t *b = a.data(s);
    std::memset(b, 0, message_slot - slot_header);
    put_le16(b, 1);
    put_le16(b + 2, number);
    put_le16(b + 4, m.attribute);
    put_le16(b + 6, 14);
    put_le16(b + 12, 14 + m.length);
    std::memcpy(b + 14, m.text, m.length);
    a.set_header(s, number, number, 1, k + 1);
}

bool file_lookup(MsgHandle &h, uint32_t number) noexcept {
    if (h.cache) {
        int cached = cached_lookup(h, number);
        if (cached >= 0) return cached == 1;
    }
    int32_t k = find_block(h, number);
    if (k < 0) return false;
    const uint32_t uk = static_cast<uint32_t>(k);
    Area a(h);
    uint8_t work[block_size];
    if (!read_block(h.file, message_block_number(h, uk), work)) return false;
    Message m;
    const bool whole = h.cache && (a.flags() & LMSR_WHOLE_BLOCKS);
    if (whole && a.has_slots(message_list)) {
        uint32_t s = a.take_slot(message_list);
        uint32_t count, first, last;
        if (!block_range(work, block_size, count, first, last)) {
            a.give_back(message_list, s);
            return false;
        }
        std::memcpy(a.data(s), work, block_size);
        a.set_header(s, first, last, count, uk + 1);
        a.push_front(message_list, s);
        if (!find_in_block(a.data(s), block_size, number, m)) return false;
        set_text(h, m);
        return true;
    }
    if (!find_in_block(work, block_size, number, m)) return false;
    // A text longer than a one-message slot holds is served without keeping it,
    // so a cached lookup never gives less than the file does.
    if (h.cache && !whole && m.length <= slot_text_max && a.has_slots(message_list)) {
        uint32_t s = a.take_slot(message_list);
        keep_one_message(a, s, number, uk, m);
        a.push_front(message_list, s);
    }
    set_text(h, m);
    return true;
}

// The fallback template of the handle's state with %1, %2 and %3 filled in.
void fallback(MsgHandle &h, uint32_t number) noexcept {
    const char *tpl;
    switch (h.state) {
    case LMSR_STATE_NO_FILE:
        tpl = "Message %3 not found; No message file for product=%1, facility=%2";
        break;
    case LMSR_STATE_OPEN:
    case LMSR_STATE_CACHED:
        tpl = "Message %3 not found;  product=%1; facility=%2\n";
        break;
    default:
        tpl = "message %3 not found; message handle not initialized\n";
        break;
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", number);
    uint8_t text[fallback_max];
    uint32_t n = 0;
    auto add = [&](const char *s) {
        for (; s && *s && n < fallback_max; ++s) text[n++] = static_cast<uint8_t>(*s);
    };
    for (const char *p = tpl; *p && n < fallback_max; ++p) {
        if (*p != '%') {
            text[n++] = static_cast<uint8_t>(*p);
            continue;
        }
        if (!*++p) break;
        if (*p == '1')
            add(h.product);
        else if (*p == '2')
            add(h.facility);
        else if (*p == '3')
            add(digits);
    }
    h.result = LMSR_FALLBACK;
    h.attribute = 0;
    // A handle that was never initialised names no charset it could be converted into.
    if (h.state == LMSR_STATE_NO_FILE || h.state == LMSR_STATE_OPEN || h.state == LMSR_STATE_CACHED)
        convert_into_text(h, text, n, h.ascii_charset);
    else {
        std::memcpy(h.text, text, n < text_max ? n : text_max);
        h.text[n < text_max ? n : text_max] = '\0';
    }
}

} // namespace

void set_text(MsgHandle &h, const Message &m) noexcept {
    h.attribute = m.attribute;
    convert_into_text(h, m.text, m.length, h.file_charset);
}

bool find_message(MsgHandle &h, uint32_t number) noexcept {
    if (number == 0 || number > 0xFFFF) return false;
    if (h.state == LMSR_STATE_CACHED) return h.cache && preloaded_lookup(h, number);
    if (h.state == LMSR_STATE_OPEN) return file_lookup(h, number);
    return false;
}

const char *lookup(MsgHandle &h, uint32_t number, char *out, uint32_t out_length) noexcept {
    h.result = LMSR_FOUND;
    if (!find_message(h, number)) fallback(h, number);
    if (out && out_length > 0) {
        size_t n = strnlen(h.text, text_max);
        if (n > out_length - 1) n = out_length - 1;
        std::memcpy(out, h.text, n);
        out[n] = '\0';
    }
    return h.text;
}

} // namespace vel::message

// Fetch a message text by number, or the fallback text.
extern "C" const char *lmsrgbf(MsgHandle *handle, uint32_t number, char *out,
                               uint32_t out_length) noexcept {
    if (!handle) return nullptr;
    return vel::message::lookup(*handle, number, out, out_length);
}
