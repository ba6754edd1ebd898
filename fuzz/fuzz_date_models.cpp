// Date format models: any bytes compiled for input and output, turned back
// into text and compiled again, measured and printed; and any bytes taken as
// a forged compiled form. Nothing may be read or written outside the stated
// lengths, a printed date never exceeds ldtmxsz, every failure is one of the
// defined codes, and the printer's single-byte walk leaves the same bytes as
// the general walk.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "date/print.hpp"
#include "velmnt23/date.h"

namespace {

// Carries an error code from the library's handler to the catch in guarded. The throw ends the
// failing call, so nothing after it in the same lambda runs.
struct Failure {
    int32_t code;
};

extern "C" void throw_on_error(DateCtx *, int32_t code) {
    throw Failure{code};
}

bool defined(int32_t code) {
    return code == 600 || code == 1419 || code == 1420 || (code >= 1800 && code <= 1899);
}

// The handles are built on the first call and shared by later inputs. Only the two low bits of the
// control byte choose one: 0x85 gives index 1, the German handle.
const LangId &handle(uint8_t which) {
    static LangId handles[4];
    static bool ready = false;
    static const char *const names[4] = {"AMERICAN_AMERICA.WE8ISO8859P1",
                                         "GERMAN_GERMANY.WE8ISO8859P1", "JAPANESE_JAPAN.JA16SJIS",
                                         "JAPANESE_JAPAN.JA16DBCS"};
    if (!ready) {
        for (int i = 0; i < 4; ++i)
            lihlntoid(names[i], static_cast<uint32_t>(std::strlen(names[i])), &handles[i]);
        ready = true;
    }
    return handles[which & 3];
}

const DateRec dates[] = {
    {1995, 3, 7, 15, 4, 9, 0}, {-4712, 1, 1, 0, 0, 0, 0}, {4712, 12, 31, 23, 59, 59, 0},
    {-1, 12, 31, 12, 0, 0, 0}, {2000, 2, 29, 0, 0, 0, 0},
};

// Ends quietly on a defined code and aborts on any other. Exceptions of another type, such as a
// failed allocation, pass through.
template <typename F> void guarded(F &&f) {
    try {
        f();
    } catch (const Failure &e) {
        if (!defined(e.code)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const uint8_t control = data[0];
    // At most 255 bytes are taken, because the length is cast to uint8_t below: an input of 300
    // bytes gives a model of 255, and one of 2 bytes gives a model of 1, so it is never empty.
    const std::vector<char> model(data + 1, data + (size > 256 ? 256 : size));
    const LangId &lang = handle(control);
    DateCtx ctx;
    ldtini(&ctx, &lang, throw_on_error, nullptr);
    // For inputs of up to 256 bytes this last byte is also the model's last byte. A room of 0 is
    // possible and must be handled by both compilers.
    const uint8_t room = static_cast<uint8_t>(control & 0x80 ? 255 : data[size - 1]);
    guarded([&] {
        std::vector<uint8_t> in(room);
        (void)ldtsti(&ctx, model.data(), static_cast<uint8_t>(model.size()), in.data(), room);
    });
    guarded([&] {
        std::vector<uint8_t> compiled(room);
        const uint32_t n =
            ldtsto(&ctx, model.data(), static_cast<uint8_t>(model.size()), compiled.data(), room);
        if (n > room) std::abort();
        const uint32_t max = ldtmxsz(&ctx, compiled.data());
        for (const DateRec &d : dates) {
            // A guard for each print lets one date fail without skipping the dates after it.
            guarded([&] {
                std::vector<char> out(max + 1);
                const uint32_t len = ldtdts(&ctx, out.data(), static_cast<uint16_t>(out.size()), &d,
                                            compiled.data());
                if (len > max) std::abort();
            });
            guarded([&] {
                // A room of 0 to 7 bytes, often too short for the date; failing with a defined
                // code is accepted here, and the length is not checked.
                std::vector<char> small(control & 7);
                (void)ldtdts(&ctx, small.data(), static_cast<uint16_t>(small.size()), &d,
                             compiled.data());
            });
        }
        std::vector<char> text(2048);
        const uint32_t t = ldtifs(&ctx, compiled.data(), text.data(), 2048);
        // Cast to uint8_t, a length of 256 would become 0, so longer text is not compiled again.
        // The return leaves only this lambda, and the checks below still run.
        if (t > 255) return;
        std::vector<uint8_t> again(255);
        (void)ldtsto(&ctx, text.data(), static_cast<uint8_t>(t), again.data(), 255);
    });
    guarded([&] { (void)ldtgpc(&ctx, model.data(), static_cast<uint32_t>(model.size())); });
    // The bytes themselves as a compiled form, within the 255 bytes a form can take.
    std::vector<uint8_t> forged(255, 0xFF);
    std::memcpy(forged.data(), model.data(), model.size() < 255 ? model.size() : 255);
    guarded([&] {
        std::vector<char> out(512);
        (void)ldtdts(&ctx, out.data(), 512, &dates[0], forged.data());
    });
    for (const uint32_t walk_room : {512u, static_cast<uint32_t>(control & 31)}) {
        // The modulus must match the number of entries in dates.
        const DateRec &d = dates[control % 5];
        // One byte past the room and an equal fill in both buffers: comparing the whole vectors
        // also shows a stray write made by only one of the walks.
        std::vector<uint8_t> fast(walk_room + 1, 0x7F), general(walk_room + 1, 0x7F);
        uint32_t fast_length = 0, general_length = 0;
        // Both walks are called outside guarded, as their errors are returned and compared; a
        // Failure thrown here would go uncaught.
        const auto fast_error =
            vel::date::print_date(&ctx, fast.data(), walk_room, d, forged.data(), fast_length);
        const auto general_error = vel::date::print_date_general(&ctx, general.data(), walk_room, d,
                                                                 forged.data(), general_length);
        if (fast_error != general_error || fast_length != general_length || fast != general)
            std::abort();
    }
    guarded([&] {
        std::vector<char> out(2048);
        (void)ldtifs(&ctx, forged.data(), out.data(), 2048);
    });
    guarded([&] { (void)ldtmxsz(&ctx, forged.data()); });
    return 0;
}
