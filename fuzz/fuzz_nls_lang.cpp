// Handle creation from arbitrary locale strings: the lenient build always
// gives a handle, the strict build either agrees with it or fails with 18, 19
// or 20 and a cleared handle, and every text item of the result fits its room.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "velmnt23/locale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<char> text(data, data + size); // exactly size bytes, no terminator
    const auto length = static_cast<uint32_t>(size);
    LangId lenient, strict;
    if (lihlntoid(text.data(), length, &lenient) != &lenient) std::abort();
    uint32_t error = 99;
    const LangId *r = lihntid(text.data(), length, &strict, &error);
    if (r) {
        if (error != 0 || std::memcmp(&strict, &lenient, sizeof strict) != 0) std::abort();
    } else {
        static const LangId zero{};
        if ((error != 18 && error != 19 && error != 20) ||
            std::memcmp(&strict, &zero, sizeof zero) != 0)
            std::abort();
    }
    for (uint32_t code = 0; code <= 66; ++code)
        for (uint32_t room : {1u, 2u, 5u, 40u}) {
            std::vector<char> out(room);
            lihlinfo(&lenient, code, out.data(), room);
            if (!std::memchr(out.data(), 0, room)) std::abort();
        }
    return 0;
}
