// The language and territory records against the values the boot tables fix.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "velmnt23/locale.h"

namespace {

// Returning std::string makes EXPECT_EQ compare characters; with two plain char pointers it would
// compare addresses. The index is not checked before the record is read, so it must name an
// existing charset record.
std::string charset_name(uint16_t index) {
    return lictbn[index]->name;
}
// The index comes from a language record's default_territory. Index 0 is a real territory here,
// AMERICA, so it cannot stand for "none".
std::string territory_name(uint16_t index) {
    return littbn[index]->name;
}
std::string sort_name(uint16_t index) {
    return listab[index]->name;
}

// An expected language record, with territory, charset and sort written as names. LangDef holds
// those three as table indexes, so the Rows test resolves each index to a name before comparing.
// The index member is the record's position in liltbn.
struct LangRow {
    unsigned index;
    const char *name, *abbreviation, *territory, *charset, *sort;
};

// The language table.
const LangRow lang_rows[] = {
    {1, "AMERICAN", "US", "AMERICA", "US7ASCII", "BINARY"},
    {2, "GERMAN", "D", "GERMANY", "WE8DEC", "GERMAN"},
    {3, "FRENCH", "F", "FRANCE", "WE8DEC", "FRENCH"},
    {4, "CANADIAN FRENCH", "FRC", "CANADA", "WE8DEC", "WEST_EUROPEAN"},
    {5, "SPANISH", "E", "SPAIN", "WE8DEC", "SPANISH"},
    {6, "ITALIAN", "I", "ITALY", "WE8DEC", "WEST_EUROPEAN"},
    {7, "DUTCH", "NL", "THE NETHERLANDS", "WE8DEC", "DUTCH"},
    {8, "SWEDISH", "S", "SWEDEN", "WE8DEC", "SWEDISH"},
    {9, "NORWEGIAN", "N", "NORWAY", "WE8DEC", "NORWEGIAN"},
    {10, "DANISH", "DK", "DENMARK", "WE8DEC", "DANISH"},
    {11, "FINNISH", "SF", "FINLAND", "WE8DEC", "FINNISH"},
    {12, "ICELANDIC", "IS", "ICELAND", "WE8ISO8859P1", "ICELANDIC"},
    {13, "GREEK", "EL", "GREECE", "EL8ISO8859P7", "GREEK"},
    {14, "PORTUGUESE", "PT", "PORTUGAL", "WE8DEC", "WEST_EUROPEAN"},
    {15, "TURKISH", "TR", "TURKEY", "WE8ISO8859P9", "TURKISH"},
    {16, "BRAZILIAN PORTUGUESE", "PTB", "BRAZIL", "WE8DEC", "WEST_EUROPEAN"},
    {17, "MEXICAN SPANISH", "ESM", "MEXICO", "WE8DEC", "WEST_EUROPEAN"},
    {18, "RUSSIAN", "RU", "CIS", "CL8ISO8859P5", "RUSSIAN"},
    {19, "POLISH", "PL", "POLAND", "EE8ISO8859P2", "POLISH"},
    {20, "HUNGARIAN", "HU", "HUNGARY", "EE8ISO8859P2", "HUNGARIAN"},
    {21, "CZECH", "CS", "CZECHOSLOVAKIA", "EE8ISO8859P2", "CZECH"},
    {22, "LITHUANIAN", "LT", "LITHUANIA", "NEE8ISO8859P4", "LITHUANIAN"},
    {23, "SLOVAK", "SK", "CZECHOSLOVAKIA", "EE8ISO8859P2", "SLOVAK"},
    {24, "ARABIC", "AR", "UNITED ARAB EMIRATES", "AR8ISO8859P6", "ARABIC"},
    {25, "THAI", "TH", "THAILAND", "TH8TISASCII", "THAI_DICTIONARY"},
    {26, "JAPANESE", "JA", "JAPAN", "JA16EUC", "BINARY"},
    {27, "KOREAN", "KO", "KOREA", "KO16KSC5601", "BINARY"},
    {28, "SIMPLIFIED CHINESE", "ZHS", "CHINA", "ZHS16CGB231280", "BINARY"},
    {29, "TRADITIONAL CHINESE", "ZHT", "TAIWAN", "ZHT32EUC", "BINARY"},
};

// The 30 records are the placeholder at index 0 and the 29 languages of lang_rows. The loops below
// that run from 1 to 29 rely on this count, and walks that stop at the null pointer rely on the
// terminator.
TEST(LanguageTable, ThirtyRecordsThenNull) {
    unsigned n = 0;
    while (liltbn[n]) ++n;
    EXPECT_EQ(n, 30u);
}

TEST(LanguageTable, PlaceholderIsEmpty) {
    const LangDef *p = liltbn[0];
    // Given two char pointers, EXPECT_EQ compares addresses. The placeholder must therefore point
    // at lunulstr itself; a different empty string would fail.
    EXPECT_EQ(p->name, lunulstr);
    EXPECT_EQ(p->abbreviation, lunulstr);
    for (const char *t : {p->yes, p->no, p->ad, p->bc, p->am, p->pm}) EXPECT_EQ(t, lunulstr);
    // A zero index is still usable: it leads to AMERICA among the territories, US7ASCII among the
    // charsets and BINARY among the sorts. A lookup that falls back on language 0 therefore gets a
    // real record.
    EXPECT_EQ(p->default_territory, 0);
    EXPECT_EQ(p->default_charset, 0);
    EXPECT_EQ(p->text_charset, 0);
    EXPECT_EQ(p->default_sort, 0);
    EXPECT_EQ(p->flags, 0u);
}

// Follows each index in a language record into its own table. For GERMAN, default_territory is 2,
// littbn[2] is GERMANY, and that name is compared with the row. Reordering any of the tables
// without updating the language records shows up here.
TEST(LanguageTable, Rows) {
    for (const LangRow &row : lang_rows) {
        SCOPED_TRACE(row.name);
        const LangDef *l = liltbn[row.index];
        EXPECT_STREQ(l->name, row.name);
        EXPECT_STREQ(l->abbreviation, row.abbreviation);
        EXPECT_EQ(territory_name(l->default_territory), row.territory);
        EXPECT_EQ(charset_name(l->default_charset), row.charset);
        // Ties the charset in which the record's own words are read to the charset checked by name
        // just above. The later tests decode day and month names through text_charset.
        EXPECT_EQ(l->text_charset, l->default_charset);
        EXPECT_EQ(sort_name(l->default_sort), row.sort);
        // ARABIC is the one row with a different value: 10 is binary 1010 and 3 is 0011, so the
        // two have only bit 1 in common. The name is compared with strcmp because row.name is a
        // plain pointer.
        EXPECT_EQ(l->flags, std::strcmp(row.name, "ARABIC") == 0 ? 10u : 3u);
    }
}

// Position matters here: entry 0 is sunday, and day_names in the records must start at the same
// day. GERMAN likewise has "sonntag" at 0.
const char *const english_days[] = {"sunday",   "monday", "tuesday", "wednesday",
                                    "thursday", "friday", "saturday"};
const char *const english_abdays[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
// Months count from 0, so january is entry 0 and december entry 11, one less than the usual month
// number.
const char *const english_months[] = {"january",   "february", "march",    "april",
                                      "may",       "june",     "july",     "august",
                                      "september", "october",  "november", "december"};
const char *const english_abmonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};

// Shared by the American test and the Thai and Chinese one. The checks are EXPECT, not ASSERT, so
// a wrong name does not hide later ones; the caller's SCOPED_TRACE, where set, tells which
// language failed.
void expect_english_names(const LangDef *l) {
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(l->day_names[i], english_days[i]);
        EXPECT_STREQ(l->abbreviated_day_names[i], english_abdays[i]);
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_STREQ(l->month_names[i], english_months[i]);
        EXPECT_STREQ(l->abbreviated_month_names[i], english_abmonths[i]);
    }
}

TEST(LanguageTable, AmericanInFull) {
    const LangDef *l = liltbn[1];
    expect_english_names(l);
    EXPECT_STREQ(l->yes, "yes");
    EXPECT_STREQ(l->no, "no");
    EXPECT_STREQ(l->ad, "ad");
    EXPECT_STREQ(l->bc, "bc");
    EXPECT_STREQ(l->am, "am");
    EXPECT_STREQ(l->pm, "pm");
    EXPECT_EQ(l->numeric_attribute_1, 1);
    EXPECT_EQ(l->numeric_attribute_2, 1);
    // "september" and "wednesday" have nine letters each, the longest in their lists, and every
    // English abbreviation has three. Changing a stored name can therefore mean changing a count
    // as well.
    EXPECT_EQ(l->longest_month_name, 9);
    EXPECT_EQ(l->longest_day_name, 9);
    EXPECT_EQ(l->longest_abbreviated_month_name, 3);
    EXPECT_EQ(l->longest_abbreviated_day_name, 3);
}

TEST(LanguageTable, GermanWords) {
    const LangDef *l = liltbn[2];
    EXPECT_STREQ(l->day_names[0], "sonntag");
    // Abbreviations differ in length between languages: two letters here, three in English. Code
    // that uses them cannot assume a fixed width and has the longest_abbreviated counts to go by.
    EXPECT_STREQ(l->abbreviated_day_names[0], "so");
    EXPECT_STREQ(l->month_names[0], "januar");
    // The escape ends at "r" because that is not a hex digit. A letter from a to f straight after
    // \xe4 would be taken as part of the escape and change the byte.
    EXPECT_STREQ(l->month_names[2], "m\xe4rz"); // a umlaut in WE8DEC
    EXPECT_STREQ(l->yes, "ja");
    EXPECT_STREQ(l->no, "nein");
    EXPECT_STREQ(l->ad, "n.Chr.");
    EXPECT_STREQ(l->bc, "v.Chr.");
    // Capitals are allowed in these markers. The lower-case rule checked further down covers only
    // the day and month names and their abbreviations.
    EXPECT_STREQ(l->am, "AM");
    EXPECT_STREQ(l->pm, "PM");
}

// Indexes 25, 28 and 29 are THAI, SIMPLIFIED CHINESE and TRADITIONAL CHINESE. Their records carry
// the same day and month names as AMERICAN although their text charsets differ from US7ASCII.
TEST(LanguageTable, ThaiAndChineseHoldEnglishWords) {
    for (unsigned index : {25u, 28u, 29u}) {
        SCOPED_TRACE(liltbn[index]->name);
        const LangDef *l = liltbn[index];
        expect_english_names(l);
        EXPECT_STREQ(l->yes, "yes");
        EXPECT_STREQ(l->no, "no");
    }
    // The markers are checked outside the shared loop because their case differs: THAI has them in
    // lower case like AMERICAN, the two Chinese records in capitals.
    EXPECT_STREQ(liltbn[25]->ad, "ad");
    EXPECT_STREQ(liltbn[25]->am, "am");
    for (unsigned index : {28u, 29u}) {
        EXPECT_STREQ(liltbn[index]->ad, "AD");
        EXPECT_STREQ(liltbn[index]->bc, "BC");
        EXPECT_STREQ(liltbn[index]->am, "AM");
        EXPECT_STREQ(liltbn[index]->pm, "PM");
    }
}

// Characters of a zero-terminated text in a charset: bytes, except in the
// multibyte charsets, where the lead-byte table gives each character's length.
unsigned characters(const char *text, uint16_t charset) {
    // The charset is an index into lictbn, as held in text_charset, not a charset id. The text
    // must end on a character boundary: the loop looks for the zero only where a character starts,
    // so a cut-off multibyte character would carry it past the end.
    const CharsetDesc *cs = lictbn[charset];
    unsigned n = 0;
    // n grows by one per character while p moves by its whole length. The low two bits of the
    // lead-byte entry give the number of bytes that follow, so an entry of 1 moves p by two bytes,
    // and the largest step is four.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++n)
        p += 1 + ((cs->flags & LIC_SINGLE_BYTE) ? 0 : (cs->lead_bytes[*p] & 3u));
    return n;
}

// Every slot is zero-terminated and zero-padded; the names are lower case;
// the longest-name counts are those of the stored names.
TEST(LanguageTable, SlotsAndLongestCounts) {
    // Starts at 1 because the placeholder has no words to measure. The bound of 30 agrees with the
    // record count tested above.
    for (unsigned index = 1; index < 30; ++index) {
        const LangDef *l = liltbn[index];
        SCOPED_TRACE(l->name);
        // The order is month, day, abbreviated month, abbreviated day. The check calls and the
        // four comparisons at the end must use the same positions.
        unsigned longest[4] = {0, 0, 0, 0};
        // Checks one fixed-size slot and raises the running maximum passed by reference. The size
        // counts the terminator. A failing ASSERT leaves only this lambda, so the remaining slots
        // are still checked; it also requires the lambda to return void.
        auto check = [&](const char *slot, unsigned size, unsigned &max) {
            // strnlen never reads beyond the slot. A slot without a terminator gives len equal to
            // size, which the next line rejects before anything treats the slot as a C string.
            const size_t len = strnlen(slot, size);
            ASSERT_LT(len, size);
            // Looks at every byte from the terminator to the end of the slot: "may" in a 21-byte
            // slot must be followed by 18 zeros.
            for (size_t i = len; i < size; ++i) EXPECT_EQ(slot[i], 0);
            EXPECT_GT(len, 0u);
            // Only the ASCII capitals A to Z are caught here. Accented and non-Latin capitals need
            // the charset's mapping, which the last test of this file uses for single-byte
            // charsets.
            for (size_t i = 0; i < len; ++i) EXPECT_FALSE(slot[i] >= 'A' && slot[i] <= 'Z') << slot;
            // The maximum is in characters, not bytes. A name made of three two-byte characters
            // counts as 3, although it takes six bytes of its slot.
            max = std::max(max, characters(slot, l->text_charset));
        };
        for (int i = 0; i < 12; ++i) {
            // The sizes 21 and 11 leave room for 20 and 10 bytes plus the terminator. They must
            // match the arrays in LangDef: too large a size would read into the neighbouring slot,
            // too small a one would miss padding.
            check(l->month_names[i], 21, longest[0]);
            check(l->abbreviated_month_names[i], 11, longest[2]);
        }
        for (int i = 0; i < 7; ++i) {
            check(l->day_names[i], 21, longest[1]);
            check(l->abbreviated_day_names[i], 11, longest[3]);
        }
        // The stored counts must equal the measured ones exactly. A count that is merely large
        // enough fails too.
        EXPECT_EQ(l->longest_month_name, longest[0]);
        EXPECT_EQ(l->longest_day_name, longest[1]);
        EXPECT_EQ(l->longest_abbreviated_month_name, longest[2]);
        EXPECT_EQ(l->longest_abbreviated_day_name, longest[3]);
    }
}

// An expected territory record. Separators and currencies are strings, not single characters:
// ITALY's local currency is "L." and CANADA's group separator is a blank. The charset is named
// here but stored as an index in TerrDef.
struct TerrRow {
    unsigned index;
    const char *name, *decimal, *group, *iso, *local, *charset;
    unsigned first_day;
    const char *date_format, *time_format;
};

// The territory table (local currencies given in hex there are
// bytes in the territory's charset).
const TerrRow terr_rows[] = {
    {0, "AMERICA", ".", ",", "USD", "$", "US7ASCII", 0, "DD-MON-YY", "HH.MI.SS AM"},
    {1, "UNITED KINGDOM", ".", ",", "GBP", "\xA3", "WE8ISO8859P1", 1, "DD-Mon-YY", "HH24.MI.SS"},
    {2, "GERMANY", ",", ".", "DEM", "DM", "WE8DEC", 1, "DD.MM.YY", "HH24:MI:SS"},
    {3, "FRANCE", ",", ".", "FRF", "F", "WE8DEC", 1, "DD/MM/YY", "HH24:MI:SS"},
    {4, "CANADA", ",", " ", "CAD", "$", "WE8DEC", 0, "YY-MM-DD", "HH24:MI:SS"},
    {5, "SPAIN", ",", ".", "ESP", "Pts", "WE8DEC", 1, "DD/MM/YY", "HH24:MI:SS"},
    {6, "ITALY", ",", ".", "ITL", "L.", "WE8DEC", 1, "DD-Mon-YY", "HH24:MI:SS"},
    {7, "THE NETHERLANDS", ",", ".", "NLG", "f", "WE8DEC", 1, "DD-MM-YY", "HH24:MI:SS"},
    {8, "SWEDEN", ",", ".", "SEK", "Kr", "WE8DEC", 1, "YYYY-MM-DD", "HH24:MI:SS"},
    {9, "NORWAY", ",", ".", "NOK", "Kr.", "WE8DEC", 1, "DD.MM.YYYY", "HH24.MI"},
    {10, "DENMARK", ",", ".", "DKK", "Kr", "WE8DEC", 1, "YY-MM-DD", "HH24:MI:SS"},
    {11, "FINLAND", ",", ".", "FIM", "mk", "WE8DEC", 1, "DD.MM.YYYY", "HH24:MI:SS"},
    {12, "ICELAND", ",", ".", "IKR", "kr.", "WE8ISO8859P1", 1, "DD.MM.YYYY", "HH24:MI:SS"},
    {13, "GREECE", ",", ".", "GRD", "\xC4\xF1\xF7", "EL8ISO8859P7", 1, "DD/MM/YY", "HH24:MI:SS"},
    {14, "PORTUGAL", ",", ".", "PTE", "$", "WE8DEC", 0, "YY.MM.DD", "HH24:MI:SS"},
    {15, "TURKEY", ",", ".", "TRL", "TL", "WE8ISO8859P9", 1, "DD/MM/YYYY", "HH24:MI:SS"},
    {16, "BRAZIL", ",", ".", "BRC", "Cr$", "WE8DEC", 0, "DD/MM/YY", "HH24:MI:SS"},
    {17, "MEXICO", ",", ".", "MXP", "$", "WE8DEC", 1, "DD/MM/YY", "HH24:MI:SS"},
    {18, "CIS", ",", " ", "SUR", "\xE1\x2E", "RU8PC855", 1, "DD.MM.YY", "HH24:MI:SS"},
    {19, "POLAND", ",", " ", "PLZ", "\x7A\xB3", "EE8ISO8859P2", 1, "YY/MM/DD", "HH24:MI:SS"},
    {20, "HUNGARY", ".", " ", "HUF", "Ft", "EE8ISO8859P2", 1, "YY-Mon-DD", "HH24.MI.SS"},
    {21, "CZECHOSLOVAKIA", ",", ".", "CSK", "\x4B\xE8\x73", "EE8ISO8859P2", 1, "DD.MM.YY",
     "HH24:MI"},
    {22, "LITHUANIA", ",", ".", "UKN", "Lt", "NEE8ISO8859P4", 1, "YYYY.MM.DD", "HH24:MI"},
    {23, "UNITED ARAB EMIRATES", ",", " ", "AED", "\xCF\xD1\xE7\xE5", "AR8ISO8859P6", 6, "YY-MM-DD",
     "HH24:MI:SS"},
    {24, "SWITZERLAND", ",", ".", "CHF", "SF", "WE8ISO8859P1", 1, "DD.MM.YY", "HH24:MI:SS"},
    {25, "AUSTRIA", ",", ".", "ATS", "\xD6\x53", "WE8ISO8859P1", 1, "DD.MM.YY", "HH24:MI:SS"},
    {26, "THAILAND", ".", ",", "THB", "$", "TH8TISASCII", 0, "DD-MON-YY", "HH.MI.SS AM"},
    {27, "CHINA", ".", ",", "CNY", "$", "ZHS16CGB231280", 0, "DD-MON-YY", "HH.MI.SS AM"},
    {28, "HONG KONG", ".", ",", "HKD", "$", "ZHT32EUC", 0, "DD-MON-YY", "HH.MI.SS AM"},
    {29, "JAPAN", ".", ",", "JPY", "\x5C", "JA16EUC", 0, "YY-MM-DD", "HH24:MI:SS"},
    {30, "KOREA", ".", ",", "KRW", "\xA3\xDC", "KO16KSC5601", 0, "YY/MM/DD", "HH24:MI:SS"},
    {31, "TAIWAN", ".", ",", "TWD", "$", "ZHT32EUC", 0, "DD-MON-YY", "HH.MI.SS AM"},
};

// Unlike the language table, this one has no placeholder: index 0 is AMERICA, so the 32 records
// are 32 usable territories.
TEST(TerritoryTable, ThirtyTwoRecordsThenNull) {
    unsigned n = 0;
    while (littbn[n]) ++n;
    EXPECT_EQ(n, 32u);
}

// Compares by content, since one side is a std::string. An empty list gives false.
bool among(const std::string &name, std::initializer_list<const char *> names) {
    for (const char *n : names)
        if (name == n) return true;
    return false;
}

TEST(TerritoryTable, Rows) {
    for (const TerrRow &row : terr_rows) {
        SCOPED_TRACE(row.name);
        const TerrDef *t = littbn[row.index];
        EXPECT_STREQ(t->name, row.name);
        EXPECT_STREQ(t->decimal_character, row.decimal);
        EXPECT_STREQ(t->group_separator, row.group);
        EXPECT_STREQ(t->iso_currency, row.iso);
        EXPECT_STREQ(t->local_currency, row.local);
        // A territory's text charset is its own and need not be that of the language that defaults
        // to it: CIS has RU8PC855, while RUSSIAN has CL8ISO8859P5.
        EXPECT_EQ(charset_name(t->text_charset), row.charset);
        EXPECT_EQ(t->first_day_of_week, row.first_day);
        EXPECT_STREQ(t->default_date_format, row.date_format);
        EXPECT_STREQ(t->default_time_format, row.time_format);
        // An upper bound on top of the exact comparison. The longest date formats in terr_rows,
        // such as "DD.MM.YYYY", have 10 characters, so there is ample room below 30.
        EXPECT_LE(std::strlen(t->default_date_format), 30u);
        const std::string name = row.name;
        // The three attributes are given as a usual value plus exceptions. GERMANY has 2, 1, 1;
        // AMERICA has 2, 1, 0; JAPAN has 2, 0, 1; and GREECE has 0 in all three.
        EXPECT_EQ(t->numeric_attribute_1, name == "GREECE" ? 0 : 2);
        EXPECT_EQ(t->numeric_attribute_2,
                  among(name, {"GREECE", "PORTUGAL", "BRAZIL", "LITHUANIA", "JAPAN"}) ? 0 : 1);
        EXPECT_EQ(t->numeric_attribute_3,
                  among(name, {"AMERICA", "GREECE", "TURKEY", "CIS", "THAILAND", "CHINA",
                               "HONG KONG", "KOREA", "TAIWAN"})
                      ? 0
                      : 1);
    }
}

// One set of patterns with the territories that share it, at most five. Names not given are null
// pointers through aggregate initialization, and the test skips them.
struct PatternRow {
    const char *territories[5];
    const char *date_time, *date, *time;
};

// The date_time column cannot be derived from the other two. For GERMANY it is date, blank and
// time, but AMERICA puts the year after the time, and SPAIN uses %a there and %A in the date
// alone.
const PatternRow pattern_rows[] = {
    {{"AMERICA", "THAILAND", "CHINA", "HONG KONG", "TAIWAN"},
     "%a %b %m %H:%M:%S %Y",
     "%m/%d/%y",
     "%H:%M:%S"},
    {{"UNITED KINGDOM"}, "%a %b %m %H:%M:%S %Y", "%d-%m-%y", "%H:%M:%S"},
    {{"GERMANY", "DENMARK", "SWITZERLAND", "AUSTRIA"},
     "%A %d.%B %Y %H:%M:%S",
     "%A %d.%B %Y",
     "%H:%M:%S"},
    {{"FRANCE", "THE NETHERLANDS", "POLAND", "UNITED ARAB EMIRATES"},
     "%A %d %B %Y %H:%M:%S",
     "%A %d %B %Y",
     "%H:%M:%S"},
    {{"CANADA", "PORTUGAL"}, "%d %B %Y %H:%M:%S", "%d %B %Y", "%H:%M:%S"},
    {{"SPAIN", "MEXICO"}, "%a %d %B %Y %H:%M:%S", "%A %d %B %Y", "%H:%M:%S"},
    {{"ITALY"}, "%m %B %Y %H:%M:%S", "%m %B %Y", "%H:%M:%S"},
    {{"SWEDEN"}, "%Y-%m-%d %H:%M:%S", "%Y-%m-%d", "%H:%M:%S"},
    {{"NORWAY"}, "%A %B den %d %Y Kl. %H.%M", "%A %B den %d %Y", "Kl. %H.%M"},
    {{"FINLAND"}, "%d.%m.%Y %H:%M:%S", "%d.%m.%Y", "%H:%M:%S"},
    {{"ICELAND"}, "%A %d. %B %Y %H:%M:%S", "%A %d. %B %Y", "%H:%M:%S"},
    {{"GREECE"}, "%A,%d %b.%Y %H:%M:%S", "%A,%d %b.%Y", "%H:%M:%S"},
    {{"TURKEY"}, "%A, %d %B %Y %H:%M:%S", "%A, %d %B %Y", "%H:%M:%S"},
    {{"BRAZIL"}, "%a %d %b %Y %H:%M:%S", "%a %d %b %Y", "%H:%M:%S"},
    {{"CIS"}, "%d %b %Y, %a %H:%M:%S", "%d %b %Y, %a", "%H:%M:%S"},
    {{"HUNGARY"}, "%Y.%b.%d.,%A %H.%M.%S", "%Y.%b.%d.,%A", "%H.%M.%S"},
    {{"CZECHOSLOVAKIA"}, "%d.%m.%y %H:%M", "%d.%m.%y", "%H:%M"},
    {{"LITHUANIA"}, "%Y m. %B %d d. %H:%M", "%Y m. %B %d d.", "%H:%M"},
    {{"KOREA"}, "%Y.%m.%d %a %H:%M:%S", "%Y.%m.%d %a", "%H:%M:%S"},
    {{"JAPAN"},
     "\x25\x59\xC7\xAF\x25\x6D\xB7\xEE\x25\x64\xC6\xFC\x20\x25\x48\xBB\xFE\x25\x4D\xCA\xAC",
     "\x25\x59\xC7\xAF\x25\x6D\xB7\xEE\x25\x64\xC6\xFC",
     "\x25\x48\xBB\xFE\x25\x4D\xCA\xAC"},
};

// Finds each record by name because the rows carry no index, then compares the three patterns and
// counts the names handled.
TEST(TerritoryTable, PercentPatterns) {
    unsigned covered = 0;
    for (const PatternRow &row : pattern_rows) {
        for (const char *name : row.territories) {
            // The unused entries of a row are null, and strcmp must not be given a null pointer.
            if (!name) continue;
            SCOPED_TRACE(name);
            const TerrDef *t = nullptr;
            // Runs to the null terminator without stopping at a match, so the last record with the
            // name would win. This relies on territory names being unique.
            for (unsigned i = 0; littbn[i]; ++i)
                if (std::strcmp(littbn[i]->name, name) == 0) t = littbn[i];
            // Has to be an ASSERT: the lines below read through t, and a misspelt name in
            // pattern_rows would leave it null.
            ASSERT_NE(t, nullptr);
            EXPECT_STREQ(t->date_time_pattern, row.date_time);
            EXPECT_STREQ(t->date_pattern, row.date);
            EXPECT_STREQ(t->time_pattern, row.time);
            ++covered;
        }
    }
    // Guards against a territory left out of pattern_rows: 18 names stand in the six shared groups
    // or pairs and UNITED KINGDOM's row, and 14 more have a row each. Adding a territory to littbn
    // means adding it here and raising both counts.
    EXPECT_EQ(covered, 32u);
}

} // namespace

namespace {

// Every byte of the day and month names of a single-byte text charset is a
// character of that charset, and none is a capital letter (liclas).
TEST(LanguageTable, NamesAreLowerCaseCharactersOfTheTextCharset) {
    for (unsigned index = 1; index < 30; ++index) {
        const LangDef *l = liltbn[index];
        const CharsetDesc *cs = lictbn[l->text_charset];
        // The mapping below is looked up one byte at a time, which is meaningful only where each
        // byte is a whole character. Languages with a multibyte text charset are therefore
        // skipped.
        if (!(cs->flags & LIC_SINGLE_BYTE)) continue;
        SCOPED_TRACE(l->name);
        auto check = [&](const char *text) {
            // The cast to unsigned char is needed because plain char may be signed: the byte 0xE4
            // in the German "m\xe4rz" could otherwise become a negative array index.
            for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
                const uint16_t u = cs->to_universal[*p];
                EXPECT_NE(u, LIC_NO_CHARACTER) << text;
                // The case test goes through the universal code, so it also finds capitals outside
                // ASCII, which the A to Z test above cannot see.
                EXPECT_FALSE(liclas[u] & LIC_UPPER) << text << " byte " << unsigned(*p);
            }
        };
        for (int i = 0; i < 7; ++i) {
            check(l->day_names[i]);
            check(l->abbreviated_day_names[i]);
        }
        for (int i = 0; i < 12; ++i) {
            check(l->month_names[i]);
            check(l->abbreviated_month_names[i]);
        }
        // These words only have to consist of characters of the charset. Case is not tested, since
        // GERMAN has "AM" and "n.Chr.".
        for (const char *t : {l->yes, l->no, l->ad, l->bc, l->am, l->pm})
            for (const unsigned char *p = reinterpret_cast<const unsigned char *>(t); *p; ++p)
                EXPECT_NE(cs->to_universal[*p], LIC_NO_CHARACTER) << t;
    }
}

} // namespace
