// Conversion of arbitrary bytes between any two charsets: the output never
// passes its room, and the result is the same through a fresh status record
// and through one whose route cache already holds the pair.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "velmnt23/convert.h"
#include "velmnt23/locale.h"

namespace {

size_t charset_count() {
    size_t n = 0;
    while (lictbn[n]) ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const size_t count = charset_count();
    if (size < 3) return 0;
    const CharsetDesc *from = lictbn[data[0] % count];
    const CharsetDesc *to = lictbn[data[1] % count];
    uint32_t room = data[2];
    data += 3;
    size -= 3;
    std::vector<uint8_t> src(data, data + size); // exactly the stated length
    std::vector<uint8_t> out1(room ? room : 1), out2(room ? room : 1);
    NlsStatus fresh{}, warm{};
    uint32_t n1 =
        ligcnv(out1.data(), to, room, src.data(), from, static_cast<uint32_t>(size), &fresh);
    ligcnv(out2.data(), to, room, src.data(), from, static_cast<uint32_t>(size), &warm);
    uint32_t n2 =
        ligcnv(out2.data(), to, room, src.data(), from, static_cast<uint32_t>(size), &warm);
    if (n1 > room || n2 != n1 || fresh.status_code != warm.status_code) std::abort();
    if (std::memcmp(out1.data(), out2.data(), n1) != 0) std::abort();

    // The same text rich in shift bytes (every byte below 0x10 becomes a
    // shift-out or a shift-in), so that runs of them of every mix reach the
    // cursor, the converters and the stream paths: a whole conversion with
    // room for everything and the stream conversion give the same bytes.
    std::vector<uint8_t> shifts(src);
    for (uint8_t &b : shifts)
        if (b < 0x10) b = (b & 1) ? 0x0F : 0x0E;
    const uint32_t big = static_cast<uint32_t>(size * 6 + 8);
    std::vector<uint8_t> whole(big);
    NlsStatus st{};
    const uint32_t nw =
        ligcnv(whole.data(), to, big, shifts.data(), from, static_cast<uint32_t>(size), &st);
    if (nw > big) std::abort();
    const bool routed = from->id != to->id && (from->id >= 800 || to->id >= 800);
    if (st.status_code == 0 && routed) {
        struct Io {
            const std::vector<uint8_t> &in;
            size_t at;
            std::vector<uint8_t> out;
        } io{shifts, 0, {}};
        const LigReader rd = [](void *u, uint8_t *b) -> int32_t {
            Io &x = *static_cast<Io *>(u);
            if (x.at >= x.in.size()) return 0;
            *b = x.in[x.at++];
            return 1;
        };
        const LigWriter wr = [](void *u, const uint8_t *b) -> int32_t {
            static_cast<Io *>(u)->out.push_back(*b);
            return 1 << 20;
        };
        NlsStatus ss{};
        (void)ligstr(wr, to->id, rd, from->id, &ss, &io);
        // The stream stops at a character cut by the end of the input; what
        // it wrote (but its closing shift-in) is the whole conversion as far
        // as it goes.
        if ((to->flags & LIC_SHIFT_BASED) && !io.out.empty() && io.out.back() == to->shift_in)
            io.out.pop_back();
        if (ss.status_code == 0 && !io.out.empty() &&
            (io.out.size() > nw || std::memcmp(io.out.data(), whole.data(), io.out.size()) != 0))
            std::abort();
    }
    return 0;
}
