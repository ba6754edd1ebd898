// Number format models over arbitrary models, values and texts: the printer
// writes within the model's width, the reader within the text's length, and
// whatever the printer writes (other than the "#" fill) reads back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "velmnt23/locale.h"
#include "velmnt23/number.h"

namespace {

const LangId *pick_handle(uint8_t b) {
    static LangId handles[3];
    static bool ready = false;
    if (!ready) {
        const char *names[] = {"AMERICAN_AMERICA.WE8ISO8859P1", "GERMAN_GERMANY.WE8ISO8859P1",
                               "JAPANESE_JAPAN.JA16EUC"};
        for (int k = 0; k < 3; ++k)
            lihlntoid(names[k], static_cast<uint32_t>(std::strlen(names[k])), &handles[k]);
        ready = true;
    }
    return b % 4 == 3 ? nullptr : &handles[b % 4];
}

} // namespace

// Input: a handle byte, a model length byte, the model, a number length byte,
// the number's bytes, then a text to read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) return 0;
    const LangId *h = pick_handle(data[0]);
    size_t at = 1;
    const size_t model_len = data[at++] % 80;
    if (size - at < model_len + 1) return 0;
    std::vector<char> model(data + at, data + at + model_len);
    at += model_len;
    size_t num_len = data[at++] % (LNM_MAX_LENGTH + 1);
    if (size - at < num_len) num_len = size - at;
    // A well-formed number: the bytes read as a literal when they do not form one.
    uint8_t num[LNM_MAX_LENGTH + 1] = {0x80};
    uint32_t n = 1, consumed = 0;
    if (num_len)
        lnmcpn(reinterpret_cast<const char *>(data + at), static_cast<uint32_t>(num_len), num, &n,
               0, 0, 0, 0, &consumed, nullptr);
    at += num_len;
    std::vector<char> text(data + at, data + size);

    NumFormat f;
    const int32_t status = lnmpfl(model.data(), static_cast<uint32_t>(model.size()), &f, h);
    if (status != 0 && f.width != 10) std::abort();
    if (f.width > LNM_FORMAT_MAX_WIDTH) std::abort();
    std::vector<char> out(f.width ? f.width : 1);
    const uint32_t written = lnmnft(num, static_cast<int32_t>(n), &f, out.data(), h);
    if (written > f.width) std::abort();

    uint8_t back[LNM_MAX_LENGTH + 1];
    uint32_t back_n = 0;
    const uint32_t read =
        lnmfcn(text.data(), static_cast<uint32_t>(text.size()), &f, back, &back_n, h);
    if (read > text.size() || back_n > LNM_MAX_LENGTH) std::abort();

    bool filled = written > 0;
    for (uint32_t k = 0; k < written; ++k) filled = filled && out[k] == '#';
    if (status == 0 && h && !filled && !(f.flags & (NF_DATE | NF_ROMAN))) {
        std::vector<char> again(out.begin(), out.begin() + written);
        back_n = 0;
        (void)lnmfcn(again.data(), written, &f, back, &back_n, h);
        if (back_n == 0) std::abort(); // the reader refused the printer's output
    }
    return 0;
}
