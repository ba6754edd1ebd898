// Number literals and display over arbitrary text: reads stay within the stated
// length, the result is a well-formed number that prints in any field width.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "velmnt23/number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    int32_t width = static_cast<int8_t>(data[0]);
    std::vector<char> text(data + 1, data + size); // exactly the stated length
    uint32_t length = static_cast<uint32_t>(text.size());
    if (length == 0) return 0;
    uint8_t num[LNM_MAX_LENGTH + 1];
    uint32_t num_length = sizeof num;
    uint32_t consumed = 0;
    lnmcpn(text.data(), length, num, &num_length, 0, 0, 0, 0, &consumed, nullptr);
    if (consumed > length) std::abort();
    uint32_t scanned = lnmscn(text.data(), length, nullptr);
    if (scanned > length) std::abort();
    if (consumed == 0 || num_length == 0 || num_length > LNM_MAX_LENGTH) return 0;
    int32_t field = width < 0 ? -width : width;
    if (field == 0) return 0;
    std::vector<char> out(static_cast<size_t>(field));
    lnmnuc(num, static_cast<int32_t>(num_length), out.data(), width, nullptr);
    return 0;
}
