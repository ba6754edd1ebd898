// Settings lookup over arbitrary names and values: normalization, indirection
// and the out-length limit must hold for any bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "velmnt23/frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    uint32_t out_length = data[0];
    uint32_t flags = data[1];
    data += 2;
    size -= 2;
    // The first half names a variable; the rest is stored as its registry value.
    size_t split = size / 2;
    std::string name(reinterpret_cast<const char *>(data), split);
    std::string value(reinterpret_cast<const char *>(data) + split, size - split);
    velregset(name.c_str(), value.c_str());
    char *out = static_cast<char *>(std::malloc(out_length ? out_length : 1));
    OsStatus status;
    int32_t n = sltbev(&status, name.data(), static_cast<uint32_t>(name.size()), out, out_length,
                       flags);
    if (n > static_cast<int32_t>(out_length)) std::abort();
    std::free(out);
    velregclear();
    return 0;
}
