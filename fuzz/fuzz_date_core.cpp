// The readers of numeric text, the percent-directive formatter and the
// calendar routines over arbitrary input: no read past the stated lengths, no
// write past the stated rooms, and every failure through the handler.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "velmnt23/date.h"
#include "velmnt23/number.h"
#include "velmnt23/strings.h"

namespace {

// Mixes ASCII-based and EBCDIC charsets, single-byte and multibyte, so the same input bytes meet
// different character rules.
const char *const locales[] = {"AMERICAN_AMERICA.US7ASCII", "GERMAN_GERMANY.WE8ISO8859P1",
                               "AMERICAN_AMERICA.WE8EBCDIC500", "JAPANESE_JAPAN.JA16SJIS",
                               "JAPANESE_JAPAN.JA16DBCS"};

// Carries control from on_error out of the failing routine to the try block in calendar.
struct Failed {};
// Throws so that the failing routine doesn't carry on after reporting; a code outside 600 to 1899
// aborts, which the fuzzer records as a crash.
extern "C" void on_error(DateCtx *, int32_t code) {
    if (code < 600 || code > 1899) std::abort();
    throw Failed{};
}

// One selector byte picks the reader and its arguments: 135 gives 135 % 5 = 0, so lit24s, with 27
// % 12 = 3 and the 0x80 bit set.
void read_numbers(const LangId &h, const uint8_t *data, size_t size, uint8_t selector) {
    std::vector<uint8_t> text(data, data + size); // exactly the stated length
    CharCursor c;
    limcpen(text.data(), static_cast<uint32_t>(text.size()), &c, &h);
    NlsStatus st{};
    switch (selector % 5) {
    case 0:
        (void)lit24s(&c, selector / 5 % 12, selector & 0x80, &st);
        break;
    case 1:
        (void)lit2ws(&c, selector / 5 % 12, selector & 0x80, &st);
        break;
    case 2:
        (void)lith24(&c, &st);
        break;
    case 3:
        (void)lith2w(&c, &st);
        break;
    default:
        (void)litrmm(&c, selector / 5, &st);
        break;
    }
    // The cursor may rest at the end of the text but not beyond it or before its start.
    if (c.pos < c.start || static_cast<size_t>(c.pos - c.start) > text.size()) std::abort();
    if (st.count > text.size()) std::abort();
}

void format(const LangId &h, const uint8_t *data, size_t size, uint8_t room) {
    if (size < sizeof(TimeRec)) return;
    TimeRec t;
    // Copied because data has no promised alignment; the fields can hold any values, in range or
    // not.
    std::memcpy(&t, data, sizeof t);
    std::vector<char> fmt(data + sizeof t, data + size);
    // Neither formatter is told the length of the format, so it needs a terminating zero.
    fmt.push_back(0);
    std::vector<char> out(room);
    (void)lihsftime(out.data(), room, fmt.data(), &t, &h);
    std::vector<char> cur(room);
    CharCursor c;
    limopen(cur.data(), room, &c, &h, 1);
    NlsStatus st{};
    const uint32_t n = liisftx(&c, room, fmt.data(), &t, 1, &st);
    if (n > room || static_cast<size_t>(c.pos - c.start) > room) std::abort();
}

void calendar(const LangId &h, const uint8_t *data, size_t size) {
    if (size < sizeof(DateRec) + 8) return;
    DateRec r;
    std::memcpy(&r, data, sizeof r);
    int32_t a, b;
    std::memcpy(&a, data + sizeof r, 4);
    std::memcpy(&b, data + sizeof r + 4, 4);
    DateCtx ctx{};
    ctx.lang = &h;
    ctx.on_error = on_error;
    // An aligned copy of the date and the eight bytes after it. The cast below keeps the remainder
    // within 0 to 2, where a negative a could give -1 or -2.
    alignas(8) uint8_t record[sizeof(DateRec) + 8];
    std::memcpy(record, data, sizeof record);
    (void)ldtchk(&ctx, record, static_cast<uint32_t>(a) % 3);
    DateRec out;
    // The arithmetic is defined for valid dates.
    if (ldtchk(&ctx, &r, 0) & ~uint32_t{LDT_BAD_YEAR_ZERO}) return;
    // Each routine has its own try block, so a failure in one doesn't keep the later ones from
    // running.
    try {
        ldtadm(&ctx, &out, &r, a % 100000);
    } catch (const Failed &) {
    }
    try {
        // The first part stays within 3999999 either way, while b is passed over its full range.
        const DateDelta d{a % 4000000, b};
        ldtads(&ctx, &out, &r, &d);
    } catch (const Failed &) {
    }
    try {
        ldtnxd(&ctx, &out, &r, a);
    } catch (const Failed &) {
    }
    try {
        ldttrn(&ctx, &out, &r, a % 64);
    } catch (const Failed &) {
    }
    try {
        ldtrnd(&ctx, &out, &r, b % 64);
    } catch (const Failed &) {
    }
    uint8_t num[LNM_MAX_LENGTH];
    (void)ldtsbm(&ctx, num, &r, &out);
    (void)ldtisw(&ctx, &r);
    JulianTime jt;
    // Converts the date to jt, then to a number and back, with n passing on the length. No try
    // block surrounds these calls, so a reported failure ends the run.
    ldtdtd(&ctx, &r, &jt);
    const uint32_t n = ldtdyf(&ctx, &jt, num);
    ldtftd(&ctx, num, n, &jt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) return 0;
    // Filled on the first call and only read afterwards, which spares each input the locale
    // lookups.
    static LangId handles[sizeof locales / sizeof locales[0]];
    static bool ready = false;
    if (!ready) {
        for (size_t i = 0; i < sizeof locales / sizeof locales[0]; ++i)
            lihlntoid(locales[i], static_cast<uint32_t>(std::strlen(locales[i])), &handles[i]);
        ready = true;
    }
    const LangId &h = handles[data[0] % (sizeof locales / sizeof locales[0])];
    switch (data[1] % 3) {
    case 0:
        read_numbers(h, data + 3, size - 3, data[2]);
        break;
    case 1:
        format(h, data + 3, size - 3, data[2]);
        break;
    default:
        calendar(h, data + 3, size - 3);
        break;
    }
    return 0;
}
