// Date format models: compiled forms, modifiers, the checks of the input
// compiler, the way back to text, the maximum length and rounding units.
#include <cstring>
#include <string>
#include <vector>

#include "date_support.hpp"

using namespace datetest;

namespace {

// Runs ldtsti for an input model or ldtsto for an output one and returns exactly the bytes of the
// compiled form. The 0xEE fill makes a byte that was counted but never written show up in a
// comparison. The model's length travels as a uint8_t, so it must stay within 255; the longest
// model used here has 216 bytes. A refused model leaves through the context's handler, before the
// resize.
std::vector<uint8_t> compile(DateCtx &ctx, const std::string &model, bool input = false,
                             uint8_t room = 255) {
    std::vector<uint8_t> out(255, 0xEE);
    const uint32_t n =
        input ? ldtsti(&ctx, model.data(), static_cast<uint8_t>(model.size()), out.data(), room)
              : ldtsto(&ctx, model.data(), static_cast<uint8_t>(model.size()), out.data(), room);
    out.resize(n);
    return out;
}

// Gives 0 when the model compiles, which lets one table hold accepted and refused models side by
// side. The context needs a handler that throws, as the code is taken from the exception.
int32_t compile_error(DateCtx &ctx, const std::string &model, bool input) {
    return error_of([&] { (void)compile(ctx, model, input); });
}

} // namespace

TEST(DateModel, CompiledForms) {
    const LangId us = locale_handle("AMERICAN_AMERICA.WE8ISO8859P1");
    DateCtx ctx = context(&us);
    // A quoted text and the blank after it become one literal, while blanks and a following comma
    // stay two. A leading bar leaves no entry and a double bar leaves a single one. An unclosed
    // quote runs to the end of the model.
    struct Case {
        const char *model;
        // An element is two bytes, its code and its flags; a literal is 42 plus its length, then
        // the text; a 0 and a last flag byte end the form. In the flags 16 means padded, 8 upper
        // case, 4 initial capital, 2 spelled and 1 ordinal: DDSPTH gives 16 + 8 + 2 + 1 = 27. FM
        // clears the 16 and a second FM sets it again, which is why FMDD ends in 0, 0 and FMDDFMDD
        // in 0, 16.
        std::vector<uint8_t> want;
    } cases[] = {
        {"DD-MON-YY", {22, 24, 43, '-', 31, 24, 43, '-', 6, 24, 0, 16}},
        {"Month", {30, 20, 0, 16}},
        {"month", {30, 16, 0, 16}},
        {"MONTH", {30, 24, 0, 16}},
        {"FMDD", {22, 8, 0, 0}},
        {"FMDDFMDD", {22, 8, 22, 24, 0, 16}},
        {"DDTH", {22, 25, 0, 16}},
        {"DDSPTH", {22, 27, 0, 16}},
        {"DdThSp", {22, 23, 0, 16}},
        {"A.M.", {35, 24, 0, 16}},
        {"a.M.", {35, 16, 0, 16}},
        {"D", {21, 16, 0, 16}},
        {"DDD-MON", {23, 24, 43, '-', 31, 24, 0, 16}},
        {"|DD||MM", {22, 24, 43, '|', 17, 24, 0, 16}},
        {"\"at\" HH", {45, 'a', 't', ' ', 25, 24, 0, 16}},
        {"\"open", {46, 'o', 'p', 'e', 'n', 0, 16}},
        {"DD  ,MM", {22, 24, 44, ' ', ' ', 43, ',', 17, 24, 0, 16}},
        {"FX DD", {41, 24, 43, ' ', 22, 24, 0, 16}},
        {"", {0, 16}},
    };
    for (const auto &c : cases) EXPECT_EQ(compile(ctx, c.model), c.want) << c.model;
}

TEST(DateModel, CompilerErrors) {
    const LangId us = locale_handle("AMERICAN_AMERICA.WE8ISO8859P1");
    DateCtx ctx = context(&us);
    // An error of 0 marks a model that must compile. The pair of 213 and 214 characters sits on
    // the limit of a literal's code byte: 42 + 213 = 255 still fits, 42 + 214 = 256 does not.
    // Quoting the text does not lift the limit. Q, WW and YEAR are refused for input only, as the
    // output row with the same elements shows.
    struct Case {
        std::string model;
        bool input;
        int32_t error;
    } cases[] = {
        {"MONTHTH", false, 1821},
        {"E", false, 1821},
        {"1DD", false, 1821},
        {"DD DD", true, 1810},
        {"DD DDD", true, 0},
        {"DDD J", true, 1811},
        {"YYYY YY", true, 1812},
        {"HH HH24", true, 1813},
        {"AM A.M.", true, 1814},
        {"AD B.C.", true, 1815},
        {"MON MM", true, 1816},
        {"DY D", true, 1817},
        {"A.M. HH24", true, 1818},
        {"SYYYY BC", true, 1819},
        {"YYYY RR", true, 0},
        {"Q", true, 1820},
        {"WW", true, 1820},
        {"YEAR", true, 1820},
        {"Q WW YEAR IYYY", false, 0},
        {std::string(214, '-'), false, 1800},
        {std::string(213, '-'), false, 0},
        {"\"" + std::string(214, 'x') + "\"", false, 1800},
        {"FX FX", true, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(compile_error(ctx, c.model, c.input), c.error) << c.model;
}

TEST(DateModel, RoomIsNeverExceeded) {
    DateCtx ctx = context();
    const std::string model = "DD-MON-YYYY";
    // The model needs 12 bytes: five entries of two bytes each and the two-byte end. A room of 11
    // is one short, and 0 and 1 cannot hold even the end.
    for (uint8_t room : {0, 1, 2, 9, 11, 12}) {
        std::vector<uint8_t> out(32, 0xEE);
        const int32_t e = error_of([&] {
            (void)ldtsto(&ctx, model.data(), static_cast<uint8_t>(model.size()), out.data(), room);
        });
        EXPECT_EQ(e, room < 12 ? 1801 : 0) << int(room);
        // Checked after success as well as failure: with a room of 12 the bytes from index 12 on
        // must still hold the fill.
        for (size_t i = room; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << int(room);
        if (e) EXPECT_EQ(out[0], 0xEE) << "nothing is written on failure";
    }
}

TEST(DateModel, MultibyteModels) {
    const LangId sjis = locale_handle("JAPANESE_JAPAN.JA16SJIS");
    DateCtx ctx = context(&sjis);
    // A literal's code counts characters, not bytes: this one takes two bytes but compiles to 43,
    // that is 42 + 1. Code that steps over a literal therefore has to walk it by the charset.
    const std::string kanji_year = "\x94\x4e"; // a two-byte character
    // Quoted multibyte text, and a trail byte equal to the quote never closes it.
    EXPECT_EQ(compile(ctx, "YYYY\"" + kanji_year + "\""),
              (std::vector<uint8_t>{10, 24, 43, 0x94, 0x4e, 0, 16}));
    const std::string with_quote_byte = "\x81\x22"; // trail byte 0x22
    EXPECT_EQ(compile(ctx, "\"" + with_quote_byte + "\"DD"),
              (std::vector<uint8_t>{43, 0x81, 0x22, 22, 24, 0, 16}));
    // Outside quotes a double-byte character is neither a separator nor the start of a keyword, so
    // both compilers refuse it.
    EXPECT_EQ(compile_error(ctx, "YYYY" + kanji_year, false), 1821);
    EXPECT_EQ(compile_error(ctx, "YYYY" + kanji_year, true), 1821);
    // A shift-based charset: literals end in single-byte mode.
    const LangId dbcs = locale_handle("JAPANESE_JAPAN.JA16DBCS");
    DateCtx sctx = context(&dbcs);
    const std::string so = "\x0e", si = "\x0f";
    EXPECT_EQ(compile(sctx, "\"" + so + "\x45\x41" + si + "\"YEAR"),
              (std::vector<uint8_t>{43, 0x0e, 0x45, 0x41, 0x0f, 14, 24, 0, 16}));
    // Here the model stops in double-byte mode with neither shift-in nor closing quote. The
    // compiler adds the 0x0f itself, so the result carries the same literal as the closed one
    // above.
    EXPECT_EQ(compile(sctx, "\"" + so + "\x45\x41"),
              (std::vector<uint8_t>{43, 0x0e, 0x45, 0x41, 0x0f, 0, 16}));
    // The entry reader steps over the literal, not into the YEAR entry (14 is
    // the shift-out byte).
    const std::vector<uint8_t> f = compile(sctx, "\"" + so + "\x45\x41" + si + "\"YEAR");
    // ldtdnf moves this cursor past one entry per call and returns the entry's code, with 0 at the
    // end. For a literal it also sets the length in bytes: code 43 stands for one character, but
    // len is 4 with the shift bytes counted.
    const uint8_t *pos = f.data();
    uint32_t len = 0;
    const uint8_t *text = nullptr;
    EXPECT_EQ(ldtdnf(&sctx, &pos, &len, &text), 43u);
    EXPECT_EQ(len, 4u);
    EXPECT_EQ(ldtdnf(&sctx, &pos, &len, &text), 14u);
    EXPECT_EQ(ldtdnf(&sctx, &pos, &len, &text), 0u);
}

TEST(DateModel, KeywordMatching) {
    DateCtx ctx = context();
    const DateKeyword *kw = ldtktb(LDT_TABLE_KEYWORDS);
    // The longest keyword that the text starts with wins, whatever its case, and the rest of the
    // text is ignored. DDD-MON gives ddd and not dd; HH2 falls back to hh because hh24 is not
    // complete, and Y,YY falls back to y in the same way.
    struct Case {
        const char *text;
        const char *want;
    } cases[] = {{"DDD-MON", "ddd"}, {"MON-YY", "mon"},    {"MONTH", "month"}, {"HH24", "hh24"},
                 {"HH2", "hh"},      {"SY,YYY", "sy,yyy"}, {"s", nullptr},     {"D|D", "d"},
                 {"E", nullptr},     {"Y,YY", "y"}};
    for (const auto &c : cases) {
        const std::string t = c.text;
        // The text is bounded by its end pointer, so a match must not rely on a terminator.
        const DateKeyword *k = ldtmfn(&ctx, t.data(), t.data() + t.size(), kw);
        if (!c.want) {
            EXPECT_EQ(k, nullptr) << c.text;
        } else {
            ASSERT_NE(k, nullptr) << c.text;
            EXPECT_STREQ(k->keyword, c.want) << c.text;
        }
    }
    const std::string sfx = "SPTHx";
    const DateKeyword *s = ldtmfn(&ctx, sfx.data(), sfx.data() + sfx.size(), ldtktb(1));
    ASSERT_NE(s, nullptr);
    // The suffix code equals the low flag bits of a compiled element: 3 is spelled (2) plus
    // ordinal (1).
    EXPECT_EQ(s->code, 3);
    const std::string pm = "p.m.";
    const DateKeyword *i = ldtmfn(&ctx, pm.data(), pm.data() + 4, ldtktb(2));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->code, 1);
    EXPECT_EQ(ldtktb(3), nullptr);
}

TEST(DateModel, BackToText) {
    const LangId us = locale_handle("AMERICAN_AMERICA.WE8ISO8859P1");
    DateCtx ctx = context(&us);
    // The text that comes back is normalized, not a copy of the model. FM and the suffixes return
    // in lower case, THSP as spth, and HH12 as HH because the two share a code. A literal bar has
    // to return in quotes, since a bare one would vanish when compiled again.
    struct Case {
        const char *model, *want;
    } cases[] = {
        {"DD-Mon-YYYY HH24:MI:SS", "DD-Mon-YYYY HH24:MI:SS"},
        {"\"day\" FMDD", "\"day \"fmDD"},
        {"A.M. a.m. Year", "A.M. a.m. Year"},
        {"ddspth DDTHSP", "ddspth DDspth"},
        {"FMDD FMMM", "fmDD fmMM"},
        {"Hh12", "Hh"},
        {"\"|\"DD", "\"|\"DD"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const std::vector<uint8_t> f = compile(ctx, c.model);
        char out[64];
        const uint32_t n = ldtifs(&ctx, f.data(), out, sizeof out);
        EXPECT_EQ(std::string(out, n), c.want) << c.model;
        EXPECT_EQ(out[n], 0);
        // The text compiles back to the same entries.
        EXPECT_EQ(compile(ctx, std::string(out, n)), f) << c.model;
    }
    const std::vector<uint8_t> f = compile(ctx, "DD-MM");
    char small[8];
    std::memset(small, 'x', sizeof small);
    // DD-MM is five characters and needs a sixth byte for the terminator. Unlike ldtdts, which may
    // fill its room exactly, ldtifs refuses a room of 5 and accepts 6.
    EXPECT_EQ(error_of([&] { (void)ldtifs(&ctx, f.data(), small, 5); }), 1801);
    EXPECT_EQ(small[0], 'x');
    char exact[6];
    EXPECT_EQ(ldtifs(&ctx, f.data(), exact, 6), 5u);
    // Code 39 (FM, never compiled) unpadded: "fm" to switch, then its keyword.
    const uint8_t forged[] = {39, 0, 0, 16};
    char out[16];
    EXPECT_EQ(ldtifs(&ctx, forged, out, sizeof out), 4u);
    // A forged form whose literals run past 255 bytes is refused, not overread.
    std::vector<uint8_t> forged_literals(255, 0xFF);
    // Code 255 announces 213 characters, so the first literal ends at byte 214 and the second
    // would run to 428. The output buffer is large enough that a lack of room cannot be the cause
    // of the error.
    std::vector<char> big(4096);
    EXPECT_EQ(error_of([&] { (void)ldtifs(&ctx, forged_literals.data(), big.data(), 4096); }),
              1420);
    EXPECT_EQ(error_of([&] { (void)ldtmxsz(&ctx, forged_literals.data()); }), 1419);
    const uint8_t no_keyword[] = {0, 16};
    EXPECT_EQ(ldtifs(&ctx, no_keyword, out, sizeof out), 0u);
}

TEST(DateModel, MaxSize) {
    const LangId us = locale_handle("AMERICAN_AMERICA.WE8ISO8859P1");
    DateCtx ctx = context(&us);
    struct Case {
        // The widest text the model can print, without terminator: DD-MON-YYYY is 2 + 1 + 3 + 1 +
        // 4 = 11, and MONTH is 9 for September. SYEAR takes one more than YEAR for its sign
        // column.
        const char *model;
        uint32_t want;
    } cases[] = {{"DD-MON-YYYY", 11}, {"DAY", 9},    {"MONTH", 9},   {"DDTH", 4},
                 {"YEAR", 42},        {"SYEAR", 43}, {"\"abc\"", 3}, {"", 0}};
    for (const auto &c : cases) {
        const std::vector<uint8_t> f = compile(ctx, c.model);
        EXPECT_EQ(ldtmxsz(&ctx, f.data()), c.want) << c.model;
    }
    const LangId sjis = locale_handle("JAPANESE_JAPAN.JA16SJIS");
    DateCtx jctx = context(&sjis);
    const std::vector<uint8_t> f = compile(jctx, "DD-MM");
    // In a multibyte charset the bound is the character count times the widest character, even for
    // a model of digits and a hyphen.
    EXPECT_EQ(ldtmxsz(&jctx, f.data()), 5u * sjis.max_width);
}

TEST(DateModel, RoundingUnits) {
    DateCtx ctx = context();
    // A rounding unit is exactly one element, returned as its compiled code. Two elements give
    // 1898; a text with no element, or with one that cannot be a unit such as ss or FX, gives
    // 1899. An FM in front is accepted and does not change the code.
    struct Case {
        const char *text;
        int32_t code, error;
    } cases[] = {{"DDD", 23, 0},    {"MONTH", 30, 0}, {"ss", 0, 1899}, {"DD-MM", 0, 1898},
                 {"-", 0, 1899},    {"FX", 0, 1899},  {"", 0, 1899},   {"E", 0, 1821},
                 {"FMyyyy", 10, 0}, {"RM", 38, 0},    {"J", 29, 0}};
    for (const auto &c : cases) {
        int32_t got = -1;
        const int32_t e = error_of(
            [&] { got = ldtgpc(&ctx, c.text, static_cast<uint32_t>(std::strlen(c.text))); });
        EXPECT_EQ(e, c.error) << c.text;
        if (!c.error) EXPECT_EQ(got, c.code) << c.text;
    }
}

TEST(DateModel, InitCompilesTheDefaultFormat) {
    const LangId us = locale_handle("AMERICAN_AMERICA.WE8ISO8859P1");
    DateCtx ctx;
    // Filling the context with a nonzero pattern first proves that ldtini sets the fields checked
    // below and does not depend on a cleared context.
    std::memset(&ctx, 0x5A, sizeof ctx);
    ldtini(&ctx, &us, throw_on_error, &ctx);
    EXPECT_EQ(ctx.lang, &us);
    EXPECT_EQ(ctx.user_data, &ctx);
    EXPECT_EQ(ctx.status.status_code, 0u);
    char text[32];
    lihlinfo(&us, 61, text, sizeof text);
    DateCtx other = context(&us);
    const std::vector<uint8_t> f = compile(other, text, true);
    EXPECT_EQ(std::vector<uint8_t>(ctx.default_format, ctx.default_format + f.size()), f);
    // A null format stands for the context's default format.
    EXPECT_EQ(ldtmxsz(&ctx, nullptr), ldtmxsz(&ctx, f.data()));
    DateCtx none;
    ldtini(&none, nullptr, throw_on_error, nullptr);
    EXPECT_EQ(none.default_format[0], 0);
    // A handle without a default date format cannot fill a context.
    LangId empty = us;
    std::memset(empty.default_date_format, 0, sizeof empty.default_date_format);
    DateCtx failed;
    EXPECT_EQ(error_of([&] { ldtini(&failed, &empty, throw_on_error, nullptr); }), 600);
    // One that compiles past the 24 bytes of the context's default format.
    LangId wide = us;
    // Thirteen entries of two bytes and the end make 28 bytes, more than the 24 available. The 25
    // copied bytes include the terminator.
    std::memcpy(wide.default_date_format, "DD-MM-YYYY HH24:MI:SS AM", 25);
    EXPECT_EQ(error_of([&] { ldtini(&failed, &wide, throw_on_error, nullptr); }), 1801);
}
