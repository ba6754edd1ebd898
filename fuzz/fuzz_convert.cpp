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
    uint32_t n1 = ligcnv(out1.data(), to, room, src.data(), from, static_cast<uint32_t>(size), &fresh);
    ligcnv(out2.data(), to, room, src.data(), from, static_cast<uint32_t>(size), &warm);
    uint32_t n2 = ligcnv(out2.data(), to, room, src.data(), from, static_cast<uint32_t>(size), &warm);
    if (n1 > room || n2 != n1 || fresh.status_code != warm.status_code) std::abort();
    if (std::memcmp(out1.data(), out2.data(), n1) != 0) std::abort();
    return 0;
}
