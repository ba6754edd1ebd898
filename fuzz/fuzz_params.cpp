// NLS parameter strings and single overrides: any bytes, in a charset the
// first byte picks, parse or fail without touching memory outside the record,
// a parsed record applies to a handle and prints back within its room, and a
// refused override leaves the handle as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "velmnt23/velmnt23.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    static const char *const locales[] = {".WE8ISO8859P1", ".JA16SJIS", ".JA16DBCS", ".WE8EBCDIC37",
                                          ".ZHT32EUC"};
    const char *locale = locales[data[0] % 5];
    const uint32_t code = 58 + data[1] % 10;
    LangId handle;
    lihlntoid(locale, static_cast<uint32_t>(std::strlen(locale)), &handle);
    std::vector<char> text(data + 2, data + size);
    const auto length = static_cast<uint32_t>(text.size());
    NlsParams params;
    if (lihcnv(&handle, text.data(), length, data[1], &params)) {
        if (params.valid != 1 || !lihlod(&handle, &params)) std::abort();
        for (uint32_t room : {0u, 7u, 40u, 400u}) {
            std::vector<char> out(room + 1, 'x');
            NlsStatus st{};
            (void)lihi2s(out.data(), room, &params, &handle, &st);
            if (out[room] != 'x' || st.count > room) std::abort();
        }
    } else if (params.valid != 0) {
        std::abort();
    }
    const LangId before = handle;
    if (!lihlmod(&handle, text.data(), length, code, data[0] & 1, data[0] & 2) &&
        std::memcmp(&before, &handle, sizeof handle) != 0)
        std::abort();
    return 0;
}
