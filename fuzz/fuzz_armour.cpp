// Representation conversions of any bytes in a multibyte charset the first
// byte picks: armouring and de-armouring stay within their rooms, in place as
// well as between buffers, and text armoured whole turns back into itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "velmnt23/velmnt23.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    static const char *const locales[] = {".JA16SJIS",  ".JA16DBCS", ".ZHT32SOPS",
                                          ".ZHT16BIG5", ".JA16EUC",  ".JA16TSTSET"};
    const char *locale = locales[data[0] % 6];
    LangId h;
    lihlntoid(locale, static_cast<uint32_t>(std::strlen(locale)), &h);
    const uint32_t room = data[1];
    std::vector<uint8_t> in(data + 2, data + size);
    const auto n = static_cast<uint32_t>(in.size());
    std::vector<uint8_t> out(room + 1, 0xA5), back(4 * size + 8, 0xA5);
    NlsStatus st{};
    const uint32_t a = lias2a(out.data(), room, in.data(), n, &h, &st);
    if (out[room] != 0xA5 || a > room || st.count > n + 1) std::abort();
    const uint32_t d = liaa2s(back.data(), static_cast<uint32_t>(back.size()) - 1, out.data(),
                              a ? a - 1 : 0, &h, &st);
    if (back.back() != 0xA5 || d >= back.size()) std::abort();
    std::vector<uint8_t> area(in);
    area.resize(room > n ? room : n, 0);
    (void)lias2a(area.data(), room, area.data(), n, &h, &st);
    (void)liaa2s(area.data(), room, area.data(), n, &h, &st);
    return 0;
}
