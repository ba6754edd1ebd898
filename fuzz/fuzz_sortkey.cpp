// Sort keys and normal forms of any bytes, under a sort and charset the first
// bytes pick, with any room: nothing is written past the room.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "velmnt23/velmnt23.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) return 0;
    static const char *const locales[] = {".WE8ISO8859P1", ".TH8TISASCII", ".JA16SJIS", ".JA16DBCS",
                                          ".ZHT32EUC"};
    const char *locale = locales[data[0] % 5];
    LangId h;
    lihlntoid(locale, static_cast<uint32_t>(std::strlen(locale)), &h);
    lipsset(static_cast<uint16_t>(data[1] % 38), &h);
    const uint32_t room = data[2];
    const char *text = reinterpret_cast<const char *>(data + 3);
    const auto n = static_cast<uint32_t>(size - 3);
    std::vector<uint8_t> key(room + 1, 0xA5);
    uint32_t left = 0;
    NlsStatus st{};
    if (lihmcoll(key.data(), room, text, n, &left, &h) > room || key[room] != 0xA5 || left > n)
        std::abort();
    if (lirmcl(key.data(), room, text, n, &h, &st) > room || key[room] != 0xA5 || st.count > n)
        std::abort();
    const CharsetDesc *cs = lictbn[h.charset];
    if (lirnorm(key.data(), room, text, n, cs) > room || key[room] != 0xA5) std::abort();
    if (lihmnorm(key.data(), room, text, n, cs) > room || key[room] != 0xA5) std::abort();
    return 0;
}
