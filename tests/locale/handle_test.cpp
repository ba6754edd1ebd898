// The set operations, their flag rules, the relative references
// and byte-for-byte copies of a handle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "locale/handle.hpp"
#include "velmnt23/locale.h"

namespace {

using vel::locale::init_handle;
using vel::locale::use_language_default;

// Walks the table up to its null entry. A name that is not found marks the test as failed but
// returns 0, which is a valid index (US7ASCII), so the test carries on with that charset.
uint16_t index_of(const char *name) {
    for (uint16_t i = 0; lictbn[i]; ++i)
        if (std::strcmp(lictbn[i]->name, name) == 0) return i;
    ADD_FAILURE() << name;
    return 0;
}
// Works like index_of on the sort table; its fallback 0 is BINARY, also a valid sort.
uint16_t sort_index(const char *name) {
    for (uint16_t i = 0; listab[i]; ++i)
        if (std::strcmp(listab[i]->name, name) == 0) return i;
    ADD_FAILURE() << name;
    return 0;
}

// A handle of zeros that init_handle has not touched, so the flags seen after a set operation come
// from that operation alone.
LangId cleared() {
    LangId h;
    std::memset(&h, 0, sizeof h);
    return h;
}

// Languages are counted from 1, while territories, charsets and sorts start at 0; a 0 in those
// fields is therefore a real setting and not an empty one.
TEST(Handle, DefaultHandleFlagsAndSettings) {
    LangId h;
    init_handle(h);
    EXPECT_EQ(h.flags, 0x20676u);
    EXPECT_EQ(h.language, 1);
    EXPECT_EQ(h.date_language, 1);
    EXPECT_EQ(h.territory, 0);
    EXPECT_EQ(h.iso_currency_territory, 0);
    EXPECT_EQ(h.charset, 0);
    EXPECT_EQ(h.sort, 0);
    EXPECT_EQ(h.decimal_character, '.');
    EXPECT_EQ(h.group_separator, ',');
    EXPECT_STREQ(reinterpret_cast<const char *>(h.local_currency), "$");
    EXPECT_STREQ(reinterpret_cast<const char *>(h.default_date_format), "DD-MON-YY");
    EXPECT_EQ(h.numeric_converted[0], '.');
    EXPECT_EQ(h.numeric_converted[1], ',');
    EXPECT_STREQ(reinterpret_cast<const char *>(h.local_currency_converted), "$");
    EXPECT_EQ(h.max_width, 1);
    EXPECT_EQ(h.shift_in, 0);
    EXPECT_EQ(h.shift_out, 0);
}

TEST(Handle, LanguageZeroIsAmerican) {
    LangId h = cleared();
    // 0 is resolved to language 1 before it is stored, so the handle does not keep a 0 as its
    // language.
    liplset(0, &h);
    EXPECT_EQ(h.language, 1);
    EXPECT_EQ(h.date_language, 1);
    EXPECT_EQ(h.flags & (LIH_AMERICAN | LIH_DATE_AMERICAN), LIH_AMERICAN | LIH_DATE_AMERICAN);
}

TEST(Handle, LanguageFlagsAndSort) {
    LangId h = cleared();
    liplset(2, &h); // GERMAN: flags 3, sort GERMAN
    // The language's flag bits move to other places in the handle: 1 becomes 0x2, 2 becomes 0x4, 4
    // becomes 0x8 and 8 becomes 0x1. German has 3, that is 1 and 2, which gives 0x2 | 0x4 = 0x6.
    EXPECT_EQ(h.flags & 0xFu, 0x6u);
    EXPECT_EQ(h.flags & (LIH_AMERICAN | LIH_DATE_AMERICAN), 0u);
    EXPECT_EQ(h.sort, sort_index("GERMAN"));
    EXPECT_EQ(h.date_language, 2);

    liplset(24, &h); // ARABIC: flags 10 (0x02 and 0x08) give handle bits 0x4 and 0x1
    EXPECT_EQ(h.flags & 0xFu, 0x5u);
    EXPECT_EQ(h.sort, sort_index("ARABIC"));

    // Going back must replace the bits and not add to them: 0x5 from ARABIC turns into 0x6, where
    // a plain OR would leave 0x7.
    liplset(1, &h);
    EXPECT_EQ(h.flags & 0xFu, 0x6u);
    EXPECT_EQ(h.flags & (LIH_AMERICAN | LIH_DATE_AMERICAN), LIH_AMERICAN | LIH_DATE_AMERICAN);
    EXPECT_EQ(h.sort, 0);
}

TEST(Handle, FixedDateLanguageAndSort) {
    LangId h;
    init_handle(h, 1);
    // The two locks bind liplset, which would otherwise set both fields from the new language.
    h.flags |= LIH_DATE_LANGUAGE_FIXED | LIH_SORT_FIXED;
    // The sort lock is already on, yet lipsset still changes the sort: the lock stops the
    // language's default sort, not a direct request.
    lipsset(sort_index("XSPANISH"), &h);
    liplset(2, &h);
    EXPECT_EQ(h.language, 2);
    EXPECT_EQ(h.date_language, 1);
    EXPECT_TRUE(h.flags & LIH_DATE_AMERICAN); // follows the date language
    EXPECT_FALSE(h.flags & LIH_AMERICAN);
    EXPECT_EQ(h.sort, sort_index("XSPANISH"));
}

TEST(Handle, TerritorySettings) {
    LangId h;
    init_handle(h);
    // init_handle leaves this flag set, so it is cleared here to show that liptset sets it.
    h.flags &= ~LIH_DATE_FORMAT_STORED;
    liptset(25, &h); // AUSTRIA
    EXPECT_EQ(h.territory, 25);
    EXPECT_EQ(h.iso_currency_territory, 25);
    EXPECT_EQ(h.decimal_character, ',');
    EXPECT_EQ(h.group_separator, '.');
    EXPECT_EQ(h.numeric_charset, index_of("WE8ISO8859P1"));
    EXPECT_EQ(h.currency_charset, index_of("WE8ISO8859P1"));
    EXPECT_EQ(h.date_format_charset, index_of("WE8ISO8859P1"));
    // 0xD6 is O umlaut in ISO 8859-1. The text is kept in the territory's charset, which the three
    // charset fields above record, and not in the handle's own.
    EXPECT_STREQ(reinterpret_cast<const char *>(h.local_currency), "\xD6S");
    // The text fills bytes 0 and 1, and the rest must be zero. Handles are compared with memcmp
    // elsewhere, so remains of a longer, older text would make equal handles differ.
    for (size_t i = 2; i < sizeof h.local_currency; ++i) EXPECT_EQ(h.local_currency[i], 0);
    EXPECT_STREQ(reinterpret_cast<const char *>(h.default_date_format), "DD.MM.YY");
    for (size_t i = 8; i < sizeof h.default_date_format; ++i)
        EXPECT_EQ(h.default_date_format[i], 0);
    EXPECT_TRUE(h.flags & LIH_DATE_FORMAT_STORED);
    // liptset leaves the converted copies alone.
    EXPECT_EQ(h.numeric_converted[0], '.');
    EXPECT_STREQ(reinterpret_cast<const char *>(h.local_currency_converted), "$");
}

// Each lock keeps its own group of settings at the default territory's values, while the territory
// number itself still changes.
TEST(Handle, TerritoryLocks) {
    LangId h;
    init_handle(h);
    h.flags |=
        LIH_ISO_TERRITORY_FIXED | LIH_NUMERIC_FIXED | LIH_CURRENCY_FIXED | LIH_DATE_FORMAT_FIXED;
    h.flags &= ~LIH_DATE_FORMAT_STORED;
    liptset(2, &h);
    EXPECT_EQ(h.territory, 2);
    EXPECT_EQ(h.iso_currency_territory, 0);
    EXPECT_EQ(h.decimal_character, '.');
    EXPECT_STREQ(reinterpret_cast<const char *>(h.local_currency), "$");
    EXPECT_STREQ(reinterpret_cast<const char *>(h.default_date_format), "DD-MON-YY");
    // With the date format locked nothing is stored, so the flag that reports a stored format must
    // stay clear too.
    EXPECT_FALSE(h.flags & LIH_DATE_FORMAT_STORED);
}

// What one charset must leave in a handle. set holds the exact flags expected within the charset
// group, and clear names bits that must be off.
struct CharsetFlags {
    const char *name;
    uint32_t set, clear;
    uint8_t width, shift_in, shift_out;
};

TEST(Handle, CharsetFlags) {
    // The mask of the charset group. Comparing under it catches a flag that should have been
    // cleared, without involving language or sort flags.
    const uint32_t all =
        LIH_SINGLE_BYTE | LIH_BYTEWISE | LIH_SHIFT_BASED | LIH_ARABIC_SHAPING | LIH_NO_SIXBIT;
    const CharsetFlags cases[] = {
        {"US7ASCII", LIH_SINGLE_BYTE | LIH_BYTEWISE | LIH_NO_SIXBIT, 0, 1, 0, 0},
        {"WE8EBCDIC37", LIH_SINGLE_BYTE | LIH_BYTEWISE | LIH_NO_SIXBIT, 0, 1, 0, 0},
        {"AR8ASMO708PLUS", LIH_SINGLE_BYTE | LIH_BYTEWISE | LIH_NO_SIXBIT | LIH_ARABIC_SHAPING, 0,
         1, 0, 0},
        {"JA16EUC", LIH_NO_SIXBIT, LIH_SINGLE_BYTE | LIH_BYTEWISE, 2, 0, 0},
        {"ZHT32EUC", LIH_NO_SIXBIT, LIH_SINGLE_BYTE | LIH_BYTEWISE, 4, 0, 0},
        {"JA16SJIS", 0, LIH_NO_SIXBIT, 2, 0, 0},
        {"JA16DBCS", LIH_SHIFT_BASED, LIH_SINGLE_BYTE | LIH_BYTEWISE, 2, 0x0F, 0x0E},
        {"JA16TSTSET", LIH_SHIFT_BASED, LIH_SINGLE_BYTE | LIH_BYTEWISE, 2, 0x0F, 0x0E},
    };
    for (const CharsetFlags &c : cases) {
        SCOPED_TRACE(c.name);
        LangId h;
        init_handle(h); // every flag of the charset group starts from the default handle
        // Passing through a shift-based charset first sets the width to 2 and the shift bytes to
        // 0x0F and 0x0E. The second call must undo this: US7ASCII has to bring the width back to 1
        // and both shift bytes to 0.
        lipcset(index_of("JA16DBCS"), &h);
        lipcset(index_of(c.name), &h);
        EXPECT_EQ(h.flags & all, c.set);
        EXPECT_EQ(h.flags & c.clear, 0u);
        EXPECT_EQ(h.charset, index_of(c.name));
        EXPECT_EQ(h.max_width, c.width);
        EXPECT_EQ(h.shift_in, c.shift_in);
        EXPECT_EQ(h.shift_out, c.shift_out);
    }
}

// Every charset, on a handle whose sort has no rules and on one whose sort has.
TEST(Handle, CharsetFlagsOfEveryCharset) {
    for (uint16_t i = 0; lictbn[i]; ++i) {
        const CharsetDesc *cs = lictbn[i];
        SCOPED_TRACE(cs->name);
        for (const char *sort : {"BINARY", "XWEST_EUROPEAN"}) {
            LangId h;
            init_handle(h);
            // The sort is set before the charset, so lipcset has to take the sort's rules into
            // account when it decides on LIH_BYTEWISE.
            lipsset(sort_index(sort), &h);
            const bool rules = (h.flags & LIH_SORT_HAS_RULES) != 0;
            lipcset(i, &h);
            const bool single = cs->flags & LIC_SINGLE_BYTE, shift = cs->flags & LIC_SHIFT_BASED;
            EXPECT_EQ((h.flags & LIH_SINGLE_BYTE) != 0, single);
            EXPECT_EQ((h.flags & LIH_SHIFT_BASED) != 0, shift);
            // Byte-wise work needs three things at once: single bytes, no shifts and a sort
            // without rules. US7ASCII has the flag under BINARY and loses it under XWEST_EUROPEAN.
            EXPECT_EQ((h.flags & LIH_BYTEWISE) != 0, single && !shift && !rules);
            EXPECT_EQ((h.flags & LIH_ARABIC_SHAPING) != 0, (cs->flags & LIC_ARABIC_SHAPING) != 0);
            EXPECT_EQ((h.flags & LIH_NO_SIXBIT) != 0, (cs->flags & LIC_NO_SIXBIT) != 0);
            EXPECT_EQ(h.max_width, cs->max_width);
            EXPECT_EQ(h.shift_in, cs->shift_in);
            EXPECT_EQ(h.shift_out, cs->shift_out);
            EXPECT_EQ(h.charset, i);
            EXPECT_EQ(vel::locale::charset_of(&h), cs);
            EXPECT_EQ(lihcsn(&h), cs->id);
            EXPECT_EQ(lihasc(&h), (cs->flags & LIC_ASCII_BASED) ? 1u : 0u);
            // The other groups of flags are left as they were.
            EXPECT_EQ(h.flags & (LIH_AMERICAN | LIH_DATE_AMERICAN | LIH_DATE_FORMAT_STORED | 0xFu),
                      LIH_AMERICAN | LIH_DATE_AMERICAN | LIH_DATE_FORMAT_STORED | 0x6u);
        }
    }
}

// Every language: the date language, the AMERICAN flags, the language flag
// bits and the default sort; the territory and charset stay.
TEST(Handle, EveryLanguage) {
    // Starts at 1 because liplset turns 0 into 1, and the check of h.language against i would fail
    // there.
    for (uint16_t i = 1; liltbn[i]; ++i) {
        const LangDef *l = liltbn[i];
        SCOPED_TRACE(l->name);
        LangId h;
        init_handle(h);
        const uint16_t charset = h.charset, territory = h.territory;
        liplset(i, &h);
        EXPECT_EQ(h.language, i);
        EXPECT_EQ(h.date_language, i);
        const bool american = i == 1;
        EXPECT_EQ((h.flags & LIH_AMERICAN) != 0, american);
        EXPECT_EQ((h.flags & LIH_DATE_AMERICAN) != 0, american);
        // Spells out the move of the flag bits. For ARABIC, 10 is 2 + 8, which gives 0x4 | 0x1 =
        // 0x5.
        const uint32_t expected_bits = ((l->flags & 1) ? 0x2u : 0) | ((l->flags & 2) ? 0x4u : 0) |
                                       ((l->flags & 4) ? 0x8u : 0) | ((l->flags & 8) ? 0x1u : 0);
        EXPECT_EQ(h.flags & 0xFu, expected_bits);
        EXPECT_EQ(h.sort, l->default_sort);
        EXPECT_EQ(h.charset, charset);
        EXPECT_EQ(h.territory, territory);
    }
}

// Every territory: the stored settings, in the territory's charset.
TEST(Handle, EveryTerritory) {
    for (uint16_t i = 0; littbn[i]; ++i) {
        const TerrDef *t = littbn[i];
        SCOPED_TRACE(t->name);
        LangId h;
        init_handle(h);
        h.flags &= ~LIH_DATE_FORMAT_STORED;
        liptset(i, &h);
        EXPECT_EQ(h.territory, i);
        EXPECT_EQ(h.iso_currency_territory, i);
        EXPECT_EQ(h.decimal_character, static_cast<uint8_t>(t->decimal_character[0]));
        EXPECT_EQ(h.group_separator, static_cast<uint8_t>(t->group_separator[0]));
        // At most ten bytes of the currency are kept; byte 10 of the field is left for the
        // terminator, as the next check confirms.
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(h.local_currency)),
                  std::string(t->local_currency).substr(0, 10));
        EXPECT_EQ(h.local_currency[10], 0);
        EXPECT_STREQ(reinterpret_cast<const char *>(h.default_date_format), t->default_date_format);
        EXPECT_EQ(h.numeric_charset, t->text_charset);
        EXPECT_EQ(h.currency_charset, t->text_charset);
        EXPECT_EQ(h.date_format_charset, t->text_charset);
        EXPECT_TRUE(h.flags & LIH_DATE_FORMAT_STORED);
        // A territory brings its own text charset, but that must not change the language or
        // charset of the handle.
        EXPECT_EQ(h.language, 1);
        EXPECT_EQ(h.charset, 0);
    }
}

// LIH_BYTEWISE depends on both charset and sort, so lipcset and lipsset must each work it out
// again. The calls alternate to catch a setter that looks at its own half only.
TEST(Handle, SingleByteUnderASortWithRulesIsNotBytewise) {
    LangId h;
    init_handle(h);
    lipsset(sort_index("XWEST_EUROPEAN"), &h);
    EXPECT_TRUE(h.flags & LIH_SORT_HAS_RULES);
    EXPECT_FALSE(h.flags & LIH_BYTEWISE);
    lipcset(index_of("WE8ISO8859P1"), &h); // 0x100 set: 0x200 stays clear
    EXPECT_TRUE(h.flags & LIH_SINGLE_BYTE);
    EXPECT_FALSE(h.flags & LIH_BYTEWISE);
    lipsset(sort_index("WEST_EUROPEAN"), &h); // no rules: byte-wise again
    EXPECT_FALSE(h.flags & LIH_SORT_HAS_RULES);
    EXPECT_TRUE(h.flags & LIH_BYTEWISE);
    lipcset(index_of("JA16EUC"), &h);
    lipsset(0, &h); // multibyte: no byte-wise flag even without rules
    EXPECT_FALSE(h.flags & LIH_BYTEWISE);
    lipcset(index_of("JA16DBCS"), &h);
    lipsset(0, &h);
    EXPECT_FALSE(h.flags & LIH_BYTEWISE);
}

TEST(Handle, SortFlagsOfEverySort) {
    for (uint16_t i = 0; listab[i]; ++i) {
        SCOPED_TRACE(listab[i]->name);
        LangId h;
        init_handle(h);
        lipsset(i, &h);
        EXPECT_EQ(h.sort, i);
        // A sort has rules when any of the low five bits of its flags is set.
        const bool rules = (listab[i]->flags & 0x1F) != 0;
        EXPECT_EQ((h.flags & LIH_SORT_HAS_RULES) != 0, rules);
        // The default handle is single-byte and without shifts, so here the flag depends on the
        // sort alone and is the exact opposite of having rules.
        EXPECT_EQ((h.flags & LIH_BYTEWISE) != 0, !rules);
    }
}

TEST(Handle, GermanCreationOrder) {
    LangId h;
    // Only the language is given; territory, charset, sort and the territory's texts must follow
    // from it.
    init_handle(h, 2);
    EXPECT_EQ(h.territory, 2);
    EXPECT_EQ(h.charset, index_of("WE8DEC"));
    EXPECT_EQ(h.sort, sort_index("GERMAN"));
    EXPECT_EQ(h.decimal_character, ',');
    EXPECT_STREQ(reinterpret_cast<const char *>(h.local_currency), "DM");
    EXPECT_STREQ(reinterpret_cast<const char *>(h.default_date_format), "DD.MM.YY");
}

// The handle stores distances from licbas instead of pointers, and the helper functions turn them
// back into addresses.
TEST(Handle, ReferencesNameTheDescriptorFields) {
    LangId h;
    init_handle(h, 1, use_language_default, index_of("JA16EUC"));
    const CharsetDesc *cs = lictbn[index_of("JA16EUC")];
    EXPECT_EQ(vel::locale::charset_of(&h), cs);
    EXPECT_EQ(vel::locale::lead_bytes_of(&h), cs->lead_bytes);
    EXPECT_EQ(vel::locale::upper_map_of(&h), cs->upper);
    EXPECT_EQ(vel::locale::lower_map_of(&h), cs->lower);
    EXPECT_EQ(vel::locale::to_universal_of(&h), cs->to_universal);
    // The casts to char make the addition count bytes, which is the unit of the stored reference.
    EXPECT_EQ(reinterpret_cast<const char *>(licbas) + h.charset_ref,
              reinterpret_cast<const char *>(cs));
    // The reference leads to the lead_bytes field inside the descriptor, not to the table itself;
    // the field must still be read to get there.
    EXPECT_EQ(reinterpret_cast<const char *>(licbas) + h.lead_byte_table_ref,
              reinterpret_cast<const char *>(&cs->lead_bytes));

    init_handle(h, 1, use_language_default, index_of("AR8ASMO708PLUS"));
    // For a charset with Arabic shaping the same reference names the shaping_classes field
    // instead. lead_bytes_of must then answer null, or shaping classes would be read as lead
    // bytes.
    cs = lictbn[index_of("AR8ASMO708PLUS")];
    EXPECT_EQ(reinterpret_cast<const char *>(licbas) + h.lead_byte_table_ref,
              reinterpret_cast<const char *>(&cs->shaping_classes));
    EXPECT_EQ(vel::locale::shaping_classes_of(&h), cs->shaping_classes);
    EXPECT_EQ(vel::locale::lead_bytes_of(&h), nullptr);
}

TEST(Handle, ByteForByteCopyIsIndependent) {
    // A plain byte array has no alignment of its own, so alignas is needed before it is used as a
    // LangId.
    alignas(LangId) unsigned char original[sizeof(LangId)];
    LangId *h = reinterpret_cast<LangId *>(original);
    init_handle(*h, 26); // JAPANESE, JAPAN, JA16EUC
    LangId copy;
    std::memcpy(&copy, original, sizeof copy);
    // Overwriting the original exposes any pointer from the copy back into the handle it came
    // from.
    std::memset(original, 0xA5, sizeof original); // the original is gone
    char out[64];
    EXPECT_STREQ(lihidtolang(&copy, out, sizeof out), "JAPANESE_JAPAN.JA16EUC");
    EXPECT_EQ(lihcsn(&copy), 830);
    const uint8_t lead = 0xA4;
    EXPECT_EQ(licmult(&lead, &copy), 1u);
    // A set operation must work on the copied handle as well, and the text then changes in its
    // territory part alone.
    liptset(2, &copy);
    EXPECT_STREQ(lihidtolang(&copy, out, sizeof out), "JAPANESE_GERMANY.JA16EUC");
}

TEST(Handle, ConvertedCopiesInTheHandleCharset) {
    LangId h;
    // Territory and handle share one charset here, so the converted currency has the same bytes as
    // the stored one.
    init_handle(h, 1, 25, index_of("WE8ISO8859P1")); // AUSTRIA's currency in its own charset
    EXPECT_STREQ(reinterpret_cast<const char *>(h.local_currency_converted), "\xD6S");
    EXPECT_EQ(h.numeric_converted[0], ',');
    EXPECT_EQ(h.numeric_converted[1], '.');
}

} // namespace

namespace {

// The converted copies are in the handle's charset (the stand-in for the
// conversion engine maps single-byte text through the universal code).
TEST(Handle, ConvertedCopiesAcrossCharsets) {
    LangId h;
    init_handle(h, 1, 25, index_of("WE8EBCDIC37")); // AUSTRIA's currency, O umlaut and S
    const CharsetDesc *ebcdic = lictbn[index_of("WE8EBCDIC37")];
    // AUSTRIA's texts are stored in this charset, so it is the source side of the conversion.
    const CharsetDesc *latin1 = lictbn[index_of("WE8ISO8859P1")];
    // The expected byte takes two steps: to_universal turns 0xD6 into the universal code for O
    // umlaut, and from_universal turns that code into the EBCDIC byte.
    EXPECT_EQ(h.local_currency_converted[0], ebcdic->from_universal[latin1->to_universal[0xD6]]);
    // No first step is needed for 'S', because ASCII characters equal their universal codes.
    EXPECT_EQ(h.local_currency_converted[1], ebcdic->from_universal['S']);
    EXPECT_EQ(h.local_currency_converted[2], 0);
    EXPECT_EQ(h.numeric_converted[0], ebcdic->from_universal[',']);
    EXPECT_EQ(h.numeric_converted[1], ebcdic->from_universal['.']);
    // Guards the checks above: a comma copied without conversion would still have its ASCII value.
    EXPECT_NE(h.numeric_converted[0], ',');
}

} // namespace
