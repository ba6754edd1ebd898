// The weights of one character under a linguistic sort: plain characters from
// the two weight tables, expansions and contractions from the sort's lists.
#include "strings/internal.hpp"

namespace vel::strings {

uint32_t expansion_weights(uint8_t *a, uint8_t *b, uint16_t u, const SortDef *sort) noexcept {
    if (!sort->expansions) return 0;
    for (const SortExpansion *e = sort->expansions; e->code != 0; ++e) {
        if (e->code != u) continue;
        a[0] = e->primary_1;
        a[1] = e->primary_2;
        b[0] = e->secondary_1;
        b[1] = e->secondary_2;
        return 1;
    }
    return 0;
}

uint32_t contraction_weights(uint8_t *a, uint8_t *b, uint16_t u, uint16_t next,
                             const SortDef *sort) noexcept {
    if (!sort->contractions) return 0;
    for (const SortContraction *c = sort->contractions; c->first != 0; ++c) {
        if (c->first != u || c->second != next) continue;
        a[0] = c->primary;
        b[0] = c->secondary;
        a[1] = b[1] = 0;
        return 1;
    }
    return 0;
}

uint32_t character_weights(uint8_t *a, uint8_t *b, uint16_t u, uint16_t next,
                           const SortDef *sort) noexcept {
    if (u >= 1000) u = LIC_NO_CHARACTER;
    if (next >= 1000) next = LIC_NO_CHARACTER;
    const uint8_t flags = sort->rule_flags ? sort->rule_flags[u] : LIS_PLAIN;
    const auto plain = [&] {
        a[0] = sort->primary ? sort->primary[u] : 0;
        b[0] = sort->secondary ? sort->secondary[u] : 0;
        a[1] = b[1] = 0;
    };
    if (flags & LIS_PLAIN) {
        plain();
        return 0;
    }
    if (flags & LIS_EXPANDS) {
        (void)expansion_weights(a, b, u, sort);
        return 0;
    }
    if ((flags & LIS_STARTS_CONTRACTION) && sort->rule_flags &&
        (sort->rule_flags[next] & LIS_ENDS_CONTRACTION)) {
        if (contraction_weights(a, b, u, next, sort)) return 1;
    }
    plain();
    return 0;
}

} // namespace vel::strings

using namespace vel::strings;

// The weights of one character, taking a contraction with the next one.
extern "C" VELMNT23_API uint32_t liphlc(uint8_t *a, uint8_t *b, uint16_t u, uint16_t next,
                                        const SortDef *sort) noexcept {
    if (!a || !b || !sort) return 0;
    return character_weights(a, b, u, next, sort);
}

// The two weight pairs of an expanding character.
extern "C" VELMNT23_API uint32_t lipsle(uint8_t *a, uint8_t *b, uint16_t u,
                                        const SortDef *sort) noexcept {
    if (!a || !b || !sort) return 0;
    return expansion_weights(a, b, u, sort);
}

// The weight pair of a contraction.
extern "C" VELMNT23_API uint32_t liplcv(uint8_t *a, uint8_t *b, uint16_t u, uint16_t next,
                                        const SortDef *sort) noexcept {
    if (!a || !b || !sort) return 0;
    return contraction_weights(a, b, u, next, sort);
}
