// Counted text to arrays of wide codes and back.
#include "strings/internal.hpp"

using namespace vel::strings;

// Converts a counted text into wide codes, one per character.
extern "C" VELMNT23_API uint32_t linm2w(uint32_t *codes, uint32_t size, const char *source,
                                        uint32_t count, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (!codes || !lang || (!source && count)) return 0;
    // Sizes of the code array are in bytes, four to a code, so a size of 10 holds two codes and
    // the remainder goes unused.
    const uint32_t capacity = size / 4;
    if (count == 0 || size == 0) {
        if (capacity == 0) return 0;
        codes[0] = 0;
        return 4;
    }
    const bool unlimited_source = count == LIM_TERM_LIMIT, unlimited_codes = size == LIM_TERM_LIMIT;
    const auto *s = reinterpret_cast<const uint8_t *>(source);
    CharCursor c;
    // Bytes taken while opening the cursor count as stepped over, so the reported total includes
    // them even if no character follows.
    const uint32_t absorbed = limcpen(source, unlimited_source ? LIM_TERM_LIMIT : count, &c, lang);
    uint32_t stepped = absorbed, stored = 0;
    bool at_zero = false;
    while (unlimited_source || stepped < count) {
        // The end of the text is tested before the room, so a terminator right behind the last
        // code that fits still counts as consumed. With room for 3 codes, "abc" and its zero in a
        // count of 4 give 12 bytes stored and 4 consumed.
        if (vel::chars::at_text_end(&c)) {
            at_zero = true;
            break;
        }
        if (!unlimited_codes && stored >= capacity) break;
        const uint32_t len = limclen(&c);
        // A character cut off by the count is left unconverted and unconsumed.
        if (!unlimited_source && len > count - stepped) break;
        codes[stored++] = limcsb(&c) ? *c.pos : limc2wx(&c);
        limadv(&c);
        stepped = static_cast<uint32_t>(c.pos - s);
    }
    // A full array gets no closing zero; when one is stored, the returned size includes it.
    if (stored < capacity || unlimited_codes) codes[stored++] = 0;
    uint32_t consumed = stepped + ((at_zero && stepped < count) ? 1 : 0);
    if (consumed > count) consumed = count;
    set_count(status, consumed);
    return stored * 4;
}

// Converts wide codes into text; a character that does not fit in the room
// ends the conversion before it, and the terminator (with a closing shift-in
// when one is due) is written only when it fits.
extern "C" VELMNT23_API uint32_t linw2m(char *dest, uint32_t room, const uint32_t *codes,
                                        uint32_t size, const LangId *lang,
                                        NlsStatus *status) noexcept {
    clear_status(status);
    if (!dest || !lang || (!codes && size >= 4)) return 0;
    const uint32_t available = size / 4;
    // Every code needs at least one byte, so no more than room codes can ever fit.
    const uint32_t take = available < room ? available : room;
    auto *d = reinterpret_cast<uint8_t *>(dest);
    if (take == 0) {
        // With take at zero this is true only for an empty room; otherwise there are no codes and
        // the result is a lone terminator.
        if (available >= room) return 0;
        d[0] = 0;
        return 1;
    }
    CharCursor c;
    (void)limopen(dest, room, &c, lang, 1);
    const bool single = single_byte(lang), shifts = !single && stateful(lang);
    const auto used = [&] { return static_cast<uint32_t>(c.pos - d); };
    const auto terminate = [&] {
        const uint32_t need = 1u + (c.shifted ? 1u : 0u);
        if (need <= room - used()) (void)limwterm(&c);
    };
    uint32_t i = 0;
    bool ended = false;
    for (; i < take; ++i) {
        uint32_t code = codes[i];
        if (code == 0) {
            const uint32_t need = 1u + (c.shifted ? 1u : 0u);
            if (need > room - used()) break;
            (void)limwterm(&c);
            // Step past the zero so that the status counts it as consumed.
            ++i;
            ended = true;
            break;
        }
        if (single) code &= 0xFFu;
        uint32_t need = vel::chars::code_length(code);
        // A change between one-byte and wider codes costs one extra byte for the shift, depending
        // on the state the cursor is in.
        if (shifts) {
            if (code > 0xFFu)
                need += c.shifted ? 0u : 1u;
            else
                need = 1u + (c.shifted ? 1u : 0u);
        }
        if (need > room - used()) break;
        (void)liwc2mx(code, &c);
    }
    // With as many codes as bytes of room, converting them all has filled the room, so a
    // terminator is tried only when there are fewer.
    if (!ended && i == take && available < room) terminate();
    set_count(status, i * 4);
    return used();
}
