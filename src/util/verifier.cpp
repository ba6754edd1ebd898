// The password verifier: two normalised texts authenticated twice with DES,
// first under the configured first key and then under the first result.
#include "util/verifier.hpp"

#include <cstring>

#include "util/des_fast.hpp"
#include "velmnt23/sortkeys.h"

namespace vel::util {
namespace {

inline int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parse_hex(const char *text, uint32_t block[2]) noexcept {
    uint32_t words[2] = {0, 0};
    for (uint32_t i = 0; i < 16; ++i) {
        const int v = hex_value(text[i]);
        if (v < 0) return false;
        words[i / 8] = words[i / 8] << 4 | static_cast<uint32_t>(v);
    }
    block[0] = words[0];
    block[1] = words[1];
    return true;
}

void write_hex(const uint32_t block[2], char *out) noexcept {
    static const char digits[] = "0123456789ABCDEF";
    for (uint32_t i = 0; i < 16; ++i) out[i] = digits[(block[i / 8] >> (28 - 4 * (i % 8))) & 15u];
    out[16] = 0;
}

// The first key: the setting when it is set, else the built-in default. A
// setting that is not exactly 16 hexadecimal digits is refused.
bool first_key(uint32_t key[2]) noexcept {
    char value[40];
    OsStatus os{};
    const int32_t n =
        sltbev(&os, LMFE_KEY_SETTING, sizeof LMFE_KEY_SETTING - 1, value, sizeof value, 0);
    if (n == -1) return parse_hex(LMFE_DEFAULT_KEY, key);
    return n == 16 && parse_hex(value, key);
}

// The normalised texts, zero-padded to whole blocks, within the work space;
// the bytes used, or -1 when they do not fit.
int32_t normalise(uint8_t (&work)[LMFE_WORK_SPACE + 8], const char *trailing,
                  uint32_t trailing_length, const char *leading, uint32_t leading_length,
                  const CharsetDesc *charset, uint32_t mode) noexcept {
    const auto form = mode == 1 ? lirnorm : lihmnorm;
    // One unit more than fits, so that a text too long shows as a result
    // beyond the work space.
    constexpr uint32_t room = LMFE_WORK_SPACE + 2;
    const uint32_t n1 = form(work, room, leading, leading_length, charset);
    if (n1 > LMFE_WORK_SPACE) return -1;
    const uint32_t n2 = form(work + n1, room - n1, trailing, trailing_length, charset);
    const uint32_t n = n1 + n2;
    if (n > LMFE_WORK_SPACE) return -1;
    const uint32_t padded = (n + 7) & ~7u;
    std::memset(work + n, 0, padded - n);
    return static_cast<int32_t>(padded);
}

uint64_t block_at(const uint8_t *p) noexcept {
    uint64_t v = 0;
    for (uint32_t i = 0; i < 8; ++i) v = v << 8 | p[i];
    return v;
}

void fast_verifier(const uint8_t *work, uint32_t bytes, const uint32_t key[2],
                   uint32_t result[2]) noexcept {
    uint64_t blocks[LMFE_WORK_SPACE / 8];
    const uint32_t count = bytes / 8;
    for (uint32_t i = 0; i < count; ++i) blocks[i] = block_at(work + 8 * i);
    des::FastSchedule schedule;
    des::fast_schedule(static_cast<uint64_t>(key[0]) << 32 | key[1], schedule);
    const uint64_t first = des::fast_mac(schedule, blocks, count);
    des::fast_schedule(first, schedule);
    const uint64_t second = des::fast_mac(schedule, blocks, count);
    result[0] = static_cast<uint32_t>(second >> 32);
    result[1] = static_cast<uint32_t>(second);
}

void bit_array_verifier(const uint8_t *work, uint32_t bytes, const uint32_t key[2],
                        uint32_t result[2]) noexcept {
    uint32_t words[LMFE_WORK_SPACE / 4];
    const uint32_t count = bytes / 4;
    for (uint32_t i = 0; i < count; ++i)
        words[i] = static_cast<uint32_t>(work[4 * i]) << 24 | work[4 * i + 1] << 16 |
                   work[4 * i + 2] << 8 | work[4 * i + 3];
    uint32_t schedule[LMFE_SCHEDULE_WORDS];
    const uint32_t zero[2] = {0, 0};
    uint32_t first[2];
    lmfegks(key, schedule, 1);
    lmfechk(schedule, words, count, zero, first);
    lmfegks(first, schedule, 1);
    lmfechk(schedule, words, count, zero, result);
}

} // namespace

uint32_t make_verifier(char *out, uint32_t out_size, const char *trailing, uint32_t trailing_length,
                       const char *leading, uint32_t leading_length, const CharsetDesc *charset,
                       uint32_t mode, CipherPath path) noexcept {
    if (!out) return 0;
    const auto refuse = [&] {
        if (out_size > 0) out[0] = 0;
        return 0u;
    };
    if (out_size < LMFE_VERIFIER_SIZE) return refuse();
    if ((!trailing && trailing_length) || (!leading && leading_length)) return refuse();
    uint32_t key[2];
    if (!first_key(key)) return refuse();
    uint8_t work[LMFE_WORK_SPACE + 8];
    const int32_t bytes =
        normalise(work, trailing, trailing_length, leading, leading_length, charset, mode);
    if (bytes < 0) return refuse();
    uint32_t result[2];
    if (path == CipherPath::fast)
        fast_verifier(work, static_cast<uint32_t>(bytes), key, result);
    else
        bit_array_verifier(work, static_cast<uint32_t>(bytes), key, result);
    write_hex(result, out);
    return 16;
}

} // namespace vel::util

using namespace vel::util;

// The verifier of a name and a password.
extern "C" VELMNT23_API uint32_t lmfepw(char *out, uint32_t out_size, const char *trailing,
                                        uint32_t trailing_length, const char *leading,
                                        uint32_t leading_length, const CharsetDesc *charset,
                                        uint32_t mode) noexcept {
    return make_verifier(out, out_size, trailing, trailing_length, leading, leading_length, charset,
                         mode, CipherPath::fast);
}

// The verifier with the universal-code normal form.
extern "C" VELMNT23_API uint32_t lmfepwe(char *out, uint32_t out_size, const char *trailing,
                                         uint32_t trailing_length, const char *leading,
                                         uint32_t leading_length,
                                         const CharsetDesc *charset) noexcept {
    return make_verifier(out, out_size, trailing, trailing_length, leading, leading_length, charset,
                         1, CipherPath::fast);
}

// Parses 16 hexadecimal digits into a block.
extern "C" VELMNT23_API uint32_t lmfehtl(const char *text, uint32_t block[2]) noexcept {
    if (!text || !block) return 0;
    return parse_hex(text, block) ? 1 : 0;
}

// Writes a block as 16 upper-case hexadecimal digits and a zero byte.
extern "C" VELMNT23_API void lmfelth(const uint32_t block[2], char *out) noexcept {
    if (block && out) write_hex(block, out);
}
