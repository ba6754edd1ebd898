// Locale strings: lipname must return a part inside the text for any bytes,
// and the lookups and set operations on what it finds must leave a valid handle.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "velmnt23/locale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<char> text(data, data + size); // exactly size bytes, no terminator
    const char *begin = text.data();
    const uint32_t length = static_cast<uint32_t>(size);
    uint32_t parts[3][2] = {{LIH_PART_LANGUAGE, 0}, {LIH_PART_TERRITORY, 0}, {LIH_PART_CHARSET, 0}};
    const char *found[3];
    for (int i = 0; i < 3; ++i) {
        found[i] = lipname(begin, length, parts[i][0], &parts[i][1]);
        if (parts[i][1] == 0 ? found[i] != begin
                             : (found[i] < begin || found[i] + parts[i][1] > begin + size))
            std::abort();
    }
    LangId handle;
    std::memset(&handle, 0, sizeof handle);
    uint32_t status = 0;
    const uint16_t language = liplget(found[0], parts[0][1], &status);
    liplset(language, &handle);
    liptset(liptget(found[1], parts[1][1], language, &status), &handle);
    lipcset(lipcget(found[2], parts[2][1], language, &status), &handle);
    char out[128];
    if (!lihidtolang(&handle, out, sizeof out) || std::strlen(out) >= sizeof out) std::abort();
    return 0;
}
