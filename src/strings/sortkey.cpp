// Sort keys: the weights of the comparison laid out so that plain bytewise
// order of two keys is the linguistic order of their texts, the Thai layout,
// and the character key of multibyte charsets.
#include <cstring>

#include "strings/internal.hpp"
#include "velmnt23/sortkeys.h"

namespace vel::strings {
namespace {

// Where a key builder stopped: the key's length and the text bytes consumed.
struct Key {
    uint32_t length = 0;
    uint32_t consumed = 0;
};

struct Weights {
    const uint16_t *to_universal;
    const SortDef *sort;

    uint16_t code(uint8_t byte) const noexcept {
        const uint16_t u = to_universal ? to_universal[byte] : byte;
        return u < 1000 ? u : static_cast<uint16_t>(LIC_NO_CHARACTER);
    }
};

bool is_binary(const LangId *lang) noexcept {
    return lang->sort == 0 || !locale::sort_of(lang)->primary;
}

bool has_special_characters(const SortDef *sort) noexcept {
    return (sort->flags & (LIS_HAS_EXPANSIONS | LIS_HAS_CONTRACTIONS)) != 0 && sort->rule_flags;
}

bool is_thai(const SortDef *sort) noexcept {
    return std::strcmp(sort->name, "THAI_DICTIONARY") == 0 ||
           std::strcmp(sort->name, "THAI_TELEPHONE") == 0;
}

// The first min(room - 1, count) bytes and a zero byte (room at least 1).
Key copy_key(uint8_t *key, uint32_t room, const uint8_t *text, uint32_t count) noexcept {
    const uint32_t n = room - 1 < count ? room - 1 : count;
    std::memcpy(key, text, n);
    key[n] = 0;
    return {n + 1, n};
}

// Primary weights only, zero weights left out, and a zero byte.
Key primary_key(uint8_t *key, uint32_t room, const uint8_t *text, uint32_t count,
                const Weights &w) noexcept {
    const uint32_t n = room - 1 < count ? room - 1 : count;
    uint32_t p = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t weight = w.sort->primary[w.code(text[i])];
        if (weight) key[p++] = weight;
    }
    key[p++] = 0;
    return {p, n};
}

// The secondary part is built h bytes into the key and moved once to follow
// the primary part's zero byte.
uint32_t join_parts(uint8_t *key, uint32_t p, uint32_t h, uint32_t s) noexcept {
    key[p++] = 0;
    const uint32_t secondary = s - h;
    std::memmove(key + p, key + h, secondary);
    p += secondary;
    key[p++] = 0;
    return p;
}

// Primary and secondary weights of plain characters (room at least 2).
Key two_part_key(uint8_t *key, uint32_t room, const uint8_t *text, uint32_t count,
                 const Weights &w) noexcept {
    uint32_t h = room / 2;
    if (h > count + 1) h = count + 1;
    const uint32_t take = h - 1;
    const uint8_t *primary = w.sort->primary, *secondary = w.sort->secondary;
    uint32_t p = 0, s = h;
    for (uint32_t i = 0; i < take; ++i) {
        const uint16_t u = w.code(text[i]);
        if (primary[u] == 0) continue;
        key[p++] = primary[u];
        key[s++] = secondary[u];
    }
    return {join_parts(key, p, h, s), take};
}

// With expansions and contractions, weighed exactly as the comparison weighs
// them. The primary part never runs into the secondary part: a character
// whose weights do not fit ends the key before it.
Key special_key(uint8_t *key, uint32_t room, const uint8_t *text, uint32_t count,
                const Weights &w) noexcept {
    const uint32_t h = room / 2;
    const uint32_t limit = (count + 1 < h ? count + 1 : h) - 1;
    const SortDef *sort = w.sort;
    uint32_t p = 0, s = h, i = 0;
    for (uint32_t taken = 0; taken < limit && i < count; ++taken) {
        const uint16_t u = w.code(text[i]);
        if (sort->primary[u] == 0) {
            ++i;
            continue;
        }
        uint8_t a[2] = {sort->primary[u], 0}, b[2] = {sort->secondary[u], 0};
        const uint8_t flags = sort->rule_flags[u];
        uint32_t weights = 1, bytes = 1;
        // A plain character keeps its own pair.
        if (!(flags & LIS_PLAIN) && (flags & LIS_EXPANDS)) {
            if (expansion_weights(a, b, u, sort)) weights = 2;
        } else if (!(flags & LIS_PLAIN)) {
            const uint16_t next = i + 1 < count ? w.code(text[i + 1]) : w.code(0);
            if (character_weights(a, b, u, next, sort)) bytes = 2;
        }
        if (p + weights > h - 1) break;
        for (uint32_t k = 0; k < weights; ++k) {
            key[p++] = a[k];
            key[s++] = b[k];
        }
        i += bytes;
    }
    return {join_parts(key, p, h, s), i};
}

// Thai byte classes: 0 base, 1 above or below a base, 2 leading vowel, 3 tone
// mark, 4 the silencer 0xEC, 5 the repetition mark 0xCF.
uint8_t thai_class(uint8_t b) noexcept {
    if (b == 0xD1 || (b >= 0xD4 && b <= 0xD9) || b == 0xED) return 1;
    if (b >= 0xE0 && b <= 0xE4) return 2;
    if (b >= 0xE7 && b <= 0xEB) return 3;
    if (b == 0xEC) return 4;
    if (b == 0xCF) return 5;
    return 0;
}

Key thai_key(uint8_t *key, uint32_t room, const uint8_t *text, uint32_t count) noexcept {
    const uint64_t needed = count == 0 ? 2 : 2 * static_cast<uint64_t>(count) + 1;
    if (room < needed) {
        if (room > 0) key[0] = 0;
        return {room > 0 ? 1u : 0u, 0};
    }
    std::memset(key, 0, room);
    uint32_t k = 0, base = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t b = text[i];
        switch (thai_class(b)) {
        case 0:
            base = k;
            key[k++] = b;
            break;
        case 1:
            key[k++] = b;
            break;
        case 2:
            if (i + 1 < count) key[k++] = text[++i];
            base = k;
            key[k++] = b;
            break;
        case 3:
            key[base + count] = b;
            break;
        case 4:
            key[k++] = 0x1F;
            break;
        default:
            base = k;
            key[k++] = 0x7F;
            break;
        }
    }
    key[base + count + 1] = 0;
    return {base + count + 2, count};
}

// Multibyte charsets: each whole character as its length and its bytes.
Key character_key(uint8_t *key, uint32_t room, const uint8_t *text, uint32_t count,
                  const LangId *lang) noexcept {
    CharCursor c;
    (void)limcpen(text, count, &c, lang);
    uint32_t p = 0;
    for (;;) {
        const auto used = static_cast<uint32_t>(c.pos - c.start);
        if (used >= count) break;
        const uint32_t length = limclen(&c);
        if (length > count - used || p + 1 + length > room - 1) break;
        key[p++] = static_cast<uint8_t>(length);
        std::memcpy(key + p, c.pos, length);
        p += length;
        limadv(&c);
    }
    key[p++] = 0;
    const auto used = static_cast<uint32_t>(c.pos - c.start);
    return {p, used < count ? used : count};
}

Key linguistic_key(uint8_t *key, uint32_t room, const uint8_t *text, uint32_t count,
                   const LangId *lang, bool special) noexcept {
    const Weights w{locale::to_universal_of(lang), locale::sort_of(lang)};
    if (!w.sort->secondary) return primary_key(key, room, text, count, w);
    if (room < 2) {
        key[0] = 0;
        return {1, 0};
    }
    if (special && has_special_characters(w.sort)) return special_key(key, room, text, count, w);
    if (special) {
        const uint64_t most = 2 * static_cast<uint64_t>(count) + 2;
        if (room > most) room = static_cast<uint32_t>(most);
    }
    return two_part_key(key, room, text, count, w);
}

Key build_key(uint8_t *key, uint32_t room, const uint8_t *text, uint32_t count, const LangId *lang,
              bool special) noexcept {
    if (!special && locale::sort_of(lang)->primary && is_thai(locale::sort_of(lang)))
        return thai_key(key, room, text, count);
    if (room == 0) return {};
    if (!single_byte(lang)) return character_key(key, room, text, count, lang);
    if (is_binary(lang)) return copy_key(key, room, text, count);
    return linguistic_key(key, room, text, count, lang, special);
}

} // namespace
} // namespace vel::strings

using namespace vel::strings;

// Builds the sort key of a text without the sort's special characters.
extern "C" VELMNT23_API uint32_t lihmcoll(uint8_t *key, uint32_t room, const char *text,
                                          uint32_t count, uint32_t *remaining,
                                          const LangId *lang) noexcept {
    if (!text) count = 0;
    if (!lang || (!key && room)) {
        if (remaining) *remaining = count;
        return 0;
    }
    const Key k = build_key(key, room, reinterpret_cast<const uint8_t *>(text), count, lang, false);
    if (remaining) *remaining = count - k.consumed;
    return k.length;
}

// Builds the sort key of a text with the sort's expansions and contractions.
extern "C" VELMNT23_API uint32_t lirmcl(uint8_t *key, uint32_t room, const char *text,
                                        uint32_t count, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (!text) count = 0;
    if (!lang || (!key && room)) return 0;
    const Key k = build_key(key, room, reinterpret_cast<const uint8_t *>(text), count, lang, true);
    set_count(status, k.consumed);
    return k.length;
}
