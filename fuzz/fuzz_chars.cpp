// Character semantics over arbitrary bytes: the first byte picks a charset, the
// rest is the text. Walking, classifying, copying with a room test and reading
// the text as a stream must stay inside the buffers whatever the bytes are.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "locale/handle.hpp"
#include "velmnt23/chars.h"

namespace {

uint32_t write_all(void *, const uint8_t *, uint32_t n) {
    return n;
}

struct Reader {
    const uint8_t *p;
    size_t n, at;
    static uint32_t read(void *h) {
        Reader *r = static_cast<Reader *>(h);
        return r->at < r->n ? r->p[r->at++] : 0xFFFFu;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    uint16_t count = 0;
    while (lictbn[count]) ++count;
    LangId h;
    vel::locale::init_handle(h, vel::locale::default_language, vel::locale::use_language_default,
                             static_cast<uint16_t>(data[0] % count));
    std::vector<uint8_t> text(data + 1, data + size), out(size);
    const uint32_t n = static_cast<uint32_t>(text.size());
    CharCursor c, o;
    limcpen(text.data(), n, &c, &h);
    limopen(out.data(), n, &o, &h, 1);
    NlsStatus st{};
    volatile uint32_t sum = 0;
    while (static_cast<uint32_t>(c.pos - c.start) < n) {
        if (!(h.flags & LIH_SINGLE_BYTE))
            sum = sum + limalnx(&c) + limcntx(&c) + limprix(&c) + limdspx(&c) + limctv(&c) +
                  lim2wlx(&c) + lim2wux(&c) + liwc2ux(limc2wx(&c), &h) + liwdspx(limc2wx(&c), &h) +
                  limctex(&c, 0x5F);
        sum = sum + limtos(&c, &st) + limbeqx(&c, &c);
        CharCursor s = c;
        limccp(&o, &s, &st);
        if (o.pos > out.data() + n) std::abort();
        limadv(&c);
    }
    Reader r{text.data(), text.size(), 0};
    uint32_t end = 0;
    for (size_t i = 0; i <= text.size() && !end; ++i) {
        const uint32_t code = liwwsg(Reader::read, &r, &h, &st, &end);
        if (!end) limnsp(code, write_all, nullptr, &h, &st);
    }
    if (!end) std::abort();

    // The same bytes rich in shift bytes (each byte below 0x10 becomes a
    // shift-out or a shift-in), walked as a counted text and as a terminated
    // one in an exact buffer: a step never rests on a shift byte within the
    // limit, never stands still, and a terminated walk stops at its zero byte.
    std::vector<uint8_t> shifts(text);
    for (uint8_t &b : shifts)
        if (b < 0x10) b = (b & 1) ? h.shift_in : h.shift_out;
    const bool stateful = (h.flags & LIH_SHIFT_BASED) != 0;
    CharCursor w;
    limcpen(shifts.data(), n, &w, &h);
    while (static_cast<uint32_t>(w.pos - w.start) < n) {
        if (stateful && (*w.pos == h.shift_in || *w.pos == h.shift_out)) std::abort();
        const uint8_t *before = w.pos;
        limadv(&w);
        if (w.pos <= before) std::abort();
    }
    std::vector<uint8_t> terminated(text);
    terminated.push_back(0);
    CharCursor t;
    limcpen(terminated.data(), LIM_TERM_LIMIT, &t, &h);
    while (*t.pos != 0) {
        limadv(&t);
        if (t.pos > terminated.data() + n) std::abort();
    }
    return 0;
}
