// The message file reader over arbitrary blocks, with every kind of cache: the
// text never passes 121 bytes and nothing outside the blocks, the handle or
// the cache area is touched (the sanitizers watch). The first bytes choose the
// cache and the header's block counts; the rest is the file from block 2 on.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "velmnt23/message.h"

namespace {

const std::string &file_path() {
    static std::string path = [] {
        const char *base = std::getenv("TMPDIR");
        std::string t = std::string(base && *base ? base : "/tmp") + "/velfuzzXXXXXX";
        std::vector<char> name(t.begin(), t.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) std::abort();
        return std::string(name.data()) + "/F.MSB";
    }();
    return path;
}

void put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 6) return 0;
    const uint8_t mode = data[0] % 6;
    const uint32_t extra = data[1] | static_cast<uint32_t>(data[2]) << 8;
    uint32_t n = 1 + data[3] % 3, m = (n - 1) * 256 + 1 + data[4];
    if (data[5] & 1) { // counts as they come, mostly refused
        n = data[3];
        m = data[4] | static_cast<uint32_t>(data[5]) << 8;
    }
    std::vector<uint8_t> file(512, 0);
    std::memcpy(file.data(), "WE8ISO8859P1", 12);
    put32(file, 50, 1 + (data[5] >> 7));
    put32(file, 62, n);
    put32(file, 66, m);
    file.insert(file.end(), data + 6, data + size);
    FILE *f = std::fopen(file_path().c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    MsgHandle h{};
    uint32_t full = 0;
    lmsritp(&h, "P", "F", nullptr, nullptr, &full, file_path().c_str());
    std::vector<uint8_t> area;
    if (mode > 0) {
        uint32_t bytes = mode == 3 ? full : mode == 4 ? extra % 64 : 32 + extra % 4096;
        // An area of size 0 is left untouched by lmsrcin, so its header is that of a
        // cleared area: binding reads the 32-byte header of any area it is given.
        area.resize(bytes < 32 ? 32 : bytes);
        lmsrcin(area.data(), bytes, mode == 1 ? 1 : 0);
        lmsrcbn(&h, area.data(), mode == 3 || mode == 5);
    }
    // Numbers the blocks name, and the ends of the range.
    std::vector<uint32_t> numbers = {1, 65535, 0};
    for (size_t i = 6; i + 1 < size && numbers.size() < 40; i += 7)
        numbers.push_back(data[i] | static_cast<uint32_t>(data[i + 1]) << 8);
    char out[200];
    for (int round = 0; round < 2; ++round)
        for (uint32_t number : numbers) {
            const char *text = lmsrgbf(&h, number, out, 1 + number % sizeof out);
            if (std::strlen(text) > 121) std::abort();
            if (h.result != 0 && h.result != 2) std::abort();
        }
    lmsrtrm(&h);
    return 0;
}
