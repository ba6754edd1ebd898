// Text to date over a model and a text both chosen by the input: the model is
// compiled for input or output (or its bytes are taken as a compiled form as
// they stand) and the text is read by it. Reads stay within the stated
// lengths, an error leaves the output record as it was, and a date read is a
// valid date.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "velmnt23/date.h"

namespace {

std::jmp_buf recovery;

extern "C" void leave(DateCtx *, int32_t) {
    std::longjmp(recovery, 1);
}

const char *const locales[] = {"AMERICAN_AMERICA.WE8ISO8859P1", "GERMAN_GERMANY.WE8ISO8859P1",
                               "JAPANESE_JAPAN.JA16SJIS",       "AMERICAN_AMERICA.JA16DBCS",
                               "FRENCH_FRANCE.JA16EUC",         "AMERICAN_AMERICA.US7ASCII"};

struct Run {
    const LangId *lang;
    uint8_t how;
    const char *model;
    uint32_t model_length;
    const char *text;
    uint32_t text_length;
};

DateCtx ctx;
uint8_t compiled[255];
DateRec out, before;

// The library calls only, between the recovery point and the handler: no
// frame here holds anything that a jump out of the handler would leak.
void run(const Run &r) {
    before = DateRec{};
    before.year = 1111;
    before.month = 11;
    before.day = 11;
    out = before;
    if (setjmp(recovery) != 0) {
        if (std::memcmp(&out, &before, sizeof out) != 0) std::abort();
        return;
    }
    ldtini(&ctx, r.lang, leave, nullptr);
    std::memset(compiled, 0, sizeof compiled);
    const uint8_t *form = compiled;
    const auto length = static_cast<uint8_t>(r.model_length);
    switch ((r.how >> 3) & 3) {
    case 0:
        (void)ldtsti(&ctx, r.model, length, compiled, 255);
        break;
    case 1:
        (void)ldtsto(&ctx, r.model, length, compiled, 255);
        break;
    case 2:
        if (r.model_length) std::memcpy(compiled, r.model, r.model_length);
        break;
    default:
        form = nullptr;
        break;
    }
    DateRec deflt{};
    deflt.year = static_cast<int16_t>(1 + (r.how >> 5) * 600);
    deflt.month = 6;
    deflt.day = 1;
    if (r.how & 0x80) {
        (void)ldtsdd(&ctx, r.text, r.text_length, form);
        return;
    }
    ldtstd(&ctx, &out, &deflt, r.text, r.text_length, form);
    if (ldtchk(&ctx, &out, LDT_FORM_REC) != 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const uint8_t how = data[0];
    size_t model_length = data[1];
    data += 2;
    size -= 2;
    if (model_length > size) model_length = size;
    static LangId handles[sizeof locales / sizeof locales[0]];
    static bool ready = false;
    if (!ready) {
        for (size_t i = 0; i < sizeof locales / sizeof locales[0]; ++i)
            lihlntoid(locales[i], static_cast<uint32_t>(std::strlen(locales[i])), &handles[i]);
        ready = true;
    }
    // Exactly the stated lengths, so that a sanitizer sees any read past them.
    std::vector<char> model(data, data + model_length);
    std::vector<char> text(data + model_length, data + size);
    Run r{&handles[(how & 7) % (sizeof locales / sizeof locales[0])],
          how,
          model.data(),
          static_cast<uint32_t>(model.size()),
          text.data(),
          static_cast<uint32_t>(text.size())};
    run(r);
    return 0;
}
