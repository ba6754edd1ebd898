// The formatted printer over arbitrary formats and typed arguments: nothing is
// written past the buffer size and nothing is read past an argument's copy.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "velmnt23/format.h"
#include "velmnt23/locale.h"

namespace {

// The contexts are created on the first call, with ctx[0] marking that this was done, and are
// reused for every later input. They are never released here.
LsfContext *context(uint8_t b) {
    static LsfContext *ctx[4];
    if (!ctx[0]) {
        const char *names[] = {"AMERICAN_AMERICA.WE8ISO8859P1", "GERMAN_GERMANY.WE8ISO8859P1",
                               "JAPANESE_JAPAN.JA16EUC", "JAPANESE_JAPAN.JA16DBCS"};
        for (int k = 0; k < 4; ++k) {
            LangId h;
            std::memset(&h, 0, sizeof h);
            lihlntoid(names[k], static_cast<uint32_t>(std::strlen(names[k])), &h);
            ctx[k] = lsfini(&h);
        }
    }
    return ctx[b % 4];
}

// Cuts the fuzz input into values from front to back. Reading past the end gives zeros or shorter
// strings instead of failing, so an input of any length, even an empty one, describes a complete
// run.
struct Reader {
    const uint8_t *p;
    size_t n;
    uint8_t byte() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    uint32_t word() {
        return byte() | (byte() << 8) | (byte() << 16) | (static_cast<uint32_t>(byte()) << 24);
    }
    // Clamps the request to what is left: asking for 20 bytes with 5 remaining returns 5 and
    // leaves n at 0.
    std::string bytes(size_t k) {
        k = k < n ? k : n;
        std::string s(reinterpret_cast<const char *>(p), k);
        p += k;
        n -= k;
        return s;
    }
};

} // namespace

// Input: a context byte, a room byte, an argument count byte, the arguments
// (a code byte and its value bytes each), then the format.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Reader r{data, size};
    LsfContext *ctx = context(r.byte());
    const uint32_t room = r.byte();
    const int count = r.byte() % 34;
    // Deques keep their elements in place while more are pushed, so the pointers passed to lsfdi
    // stay valid until the print. A vector could move its elements, and with them the characters
    // of short strings.
    std::deque<uint32_t> words;
    std::deque<double> doubles;
    std::deque<float> floats;
    std::deque<std::string> texts;
    LsfArgList *list = lsfdl(ctx, 0);
    if (!list) return 0;
    for (int k = 0; k < count; ++k) {
        const int code = r.byte() % 34;
        LsfArgList *grown = nullptr;
        switch (code) {
        case 1:
            grown = lsfdi(ctx, list, code, static_cast<int32_t>(r.word()));
            break;
        case 2: {
            uint64_t bits = r.word() | (static_cast<uint64_t>(r.word()) << 32);
            double d;
            // Copying the bits lets any pattern through, including NaN, infinities and denormals.
            std::memcpy(&d, &bits, sizeof d);
            grown = lsfdi(ctx, list, code, d);
            break;
        }
        case 16:
        case 17:
        case 18: {
            const uint32_t bits = r.word();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            floats.push_back(f);
            grown = lsfdi(ctx, list, code, &floats.back());
            break;
        }
        case 19:
        case 20:
        case 21: {
            uint64_t bits = r.word() | (static_cast<uint64_t>(r.word()) << 32);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            doubles.push_back(d);
            grown = lsfdi(ctx, list, code, &doubles.back());
            break;
        }
        case 23: {
            std::string t = r.bytes(r.byte() % 24);
            // Code 23 takes a length byte followed by the text, so "abc" is stored as 3, 'a', 'b',
            // 'c'. The prefix is the size really read, not the size asked for, and at most 23.
            texts.push_back(std::string(1, static_cast<char>(t.size())) + t);
            grown = lsfdi(ctx, list, code, texts.back().data());
            break;
        }
        case 24:
        case 32:
            grown = lsfdi(ctx, list, code, static_cast<const void *>(nullptr));
            break;
        case 25:
        case 26:
            // The text may hold zero bytes; c_str adds one after the last byte, so a reader
            // looking for the end always finds it.
            texts.push_back(r.bytes(r.byte()));
            grown = lsfdi(ctx, list, code, texts.back().c_str());
            break;
        case 27:
        case 28:
        case 30:
        case 31: {
            texts.push_back(r.bytes(r.byte()));
            // The length is passed by address, so it needs storage that outlives this case, just
            // like the text.
            words.push_back(static_cast<uint32_t>(texts.back().size()));
            grown = lsfdi(ctx, list, code, texts.back().data(), &words.back(), 1,
                          static_cast<int32_t>(r.word() % 600));
            break;
        }
        default: // byte, 16- and 32-bit values behind pointers; 0, 29 and 33 are refused
            words.push_back(r.word());
            grown = lsfdi(ctx, list, code, &words.back());
            break;
        }
        if (!grown && (code == 0 || code == 29 || code == 33)) continue;
    }
    // The format is whatever the arguments left over, possibly nothing. It is passed as a C
    // string, so its first zero byte ends it.
    std::string format = r.bytes(r.n);
    std::vector<char> buffer(room ? room : 1);
    // The buffer has exactly room bytes, so a sanitizer sees any write past it. A room of 0 passes
    // a null buffer, and the result must then be 0.
    const int32_t n = lsfpd(ctx, room ? buffer.data() : nullptr, room, format.c_str(), list);
    if (n < 0 || static_cast<uint32_t>(n) > room) std::abort();
    if (lsfdrm(ctx, list) != 0) std::abort();
    return 0;
}
