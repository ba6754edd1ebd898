// Arbitrary bytes to and from UTF-8 for a charset chosen by the input: the
// output never passes its room, the text comes out the same whole and in
// pieces of the input-chosen size, UTF-8 output is always well formed, and
// charset text made from UTF-8 converts back without invalid sequences.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "velmnt23/locale.h"
#include "velmnt23/unicode.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Fn = uint32_t (*)(const CharsetDesc *, uint8_t *, uint32_t, const uint8_t *, uint32_t,
                        uint32_t, VelUtf8State *, NlsStatus *);

uint32_t to_utf8(const CharsetDesc *cs, uint8_t *o, uint32_t room, const uint8_t *in, uint32_t n,
                 uint32_t flags, VelUtf8State *st, NlsStatus *ns) {
    return velcs2u8(o, room, in, cs, n, flags, st, ns);
}
uint32_t from_utf8(const CharsetDesc *cs, uint8_t *o, uint32_t room, const uint8_t *in, uint32_t n,
                   uint32_t flags, VelUtf8State *st, NlsStatus *ns) {
    return velu82cs(o, cs, room, in, n, flags, st, ns);
}

// The whole conversion in pieces of `piece` input bytes, each in a buffer of
// its own, with output rooms of `room` bytes (calls repeated while full).
Bytes run(Fn fn, const CharsetDesc *cs, const Bytes &in, size_t piece, uint32_t room,
          VelUtf8State *st) {
    Bytes out;
    size_t at = 0;
    do {
        const size_t n = in.size() - at < piece ? in.size() - at : piece;
        const Bytes part(in.begin() + static_cast<long>(at),
                         in.begin() + static_cast<long>(at + n));
        const uint32_t flags = at + n == in.size() ? VEL_UTF8_FINAL : 0;
        uint32_t used = 0;
        for (int guard = 0;; ++guard) {
            if (guard > 100000) std::abort();
            Bytes o(room);
            NlsStatus ns = {};
            const uint32_t w = fn(cs, o.data(), room, part.data() + used,
                                  static_cast<uint32_t>(n - used), flags, st, &ns);
            if (w > room || ns.count > n - used) std::abort();
            out.insert(out.end(), o.begin(), o.begin() + w);
            used += ns.count;
            if (ns.status_code == 0) break;
            if (ns.status_code != 6) std::abort();
        }
        at += n;
    } while (at < in.size());
    return out;
}

bool well_formed_utf8(const Bytes &b) {
    VelUtf8State st = {};
    NlsStatus ns = {};
    Bytes o(b.size() + 4);
    velu82cs(o.data(), lictbn[18], static_cast<uint32_t>(o.size()), b.data(),
             static_cast<uint32_t>(b.size()), VEL_UTF8_FINAL, &st, &ns);
    return st.invalid == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static size_t count = [] {
        size_t n = 0;
        while (lictbn[n]) ++n;
        return n;
    }();
    if (size < 3) return 0;
    const CharsetDesc *cs = lictbn[data[0] % count];
    const size_t piece = 1 + data[1] % 8;
    const uint32_t room = 5 + data[2] % 8; // the widest character with its shift byte fits
    const Bytes in(data + 3, data + size);

    VelUtf8State a = {}, b = {};
    const Bytes whole = run(to_utf8, cs, in, in.size() + 1, 4096, &a);
    const Bytes pieces = run(to_utf8, cs, in, piece, room, &b);
    if (whole != pieces || a.invalid != b.invalid || !well_formed_utf8(whole)) std::abort();

    VelUtf8State c = {}, d = {};
    const Bytes text = run(from_utf8, cs, in, in.size() + 1, 4096, &c);
    const Bytes text_pieces = run(from_utf8, cs, in, piece, room, &d);
    if (text != text_pieces || c.invalid != d.invalid || c.replaced != d.replaced) std::abort();
    VelUtf8State e = {};
    run(to_utf8, cs, text, text.size() + 1, 4096, &e);
    if (e.invalid) std::abort();
    return 0;
}
