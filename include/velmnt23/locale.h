/** \file
 * Locale boot tables (charsets, languages, territories, sorts) and the language handle. */
#ifndef VELMNT23_LOCALE_H
#define VELMNT23_LOCALE_H

#include <stddef.h>
#include <stdint.h>

#include "frame.h"

VELMNT23_BEGIN_DECLS

/* ---- Boot table records ------------------------------------------------- */

/** Class flags of the universal code (liclas). */
#define LIC_UPPER 0x01u /**< upper-case letter */
#define LIC_LOWER 0x02u /**< lower-case letter (also every letter of scripts without case) */
#define LIC_DIGIT 0x04u /**< decimal digit */
#define LIC_SPACE 0x08u /**< white space */
#define LIC_PUNCT 0x10u /**< punctuation or symbol */
#define LIC_CNTRL 0x20u /**< control character */
#define LIC_XDIGIT 0x40u /**< hexadecimal digit */
#define LIC_BLANK 0x80u /**< blank (the space character) */

/** The universal code of a byte that is no character (to_universal entry). */
#define LIC_NO_CHARACTER 128u

/** CharsetDesc flags. */
#define LIC_SINGLE_BYTE 0x01u /**< single-byte charset */
#define LIC_SHIFT_BASED 0x02u /**< shift-based (stateful) charset */
#define LIC_NO_SIXBIT 0x04u /**< no six-bit encoding needed in armoured text */
#define LIC_ASCII_BASED 0x08u /**< ASCII-based charset */
#define LIC_ARABIC_SHAPING 0x10u /**< Arabic shaping charset */

/** One character set. Single-byte charsets leave the multibyte fields null. */
typedef struct CharsetDesc {
    uint16_t id; /**< the charset id (not its table index) */
    const char *name; /**< upper-case name, e.g. WE8ISO8859P1 */
    const uint16_t *lead_bytes;         /**< 256 entries: bits 0-1 trail count, others byte class */
    const uint16_t *shifted_lead_bytes; /**< inside a double-byte section of a shift-based charset */
    const void *property_tree;          /**< classifies and case-maps multibyte characters */
    const uint8_t *upper;               /**< 256 bytes */
    const uint8_t *lower;               /**< 256 bytes */
    const uint32_t *multibyte_upper_offsets; /**< 16 values */
    const uint32_t *multibyte_lower_offsets; /**< 16 values */
    const uint8_t *from_universal;      /**< 1000 bytes, single-byte only */
    const uint16_t *to_universal;       /**< 256 entries, single-byte only */
    const uint32_t *wide_forms;         /**< full-width form of each byte first..last wide code */
    uint8_t first_wide_code; /**< first byte with a full-width form in wide_forms */
    uint8_t last_wide_code; /**< last byte with a full-width form */
    uint8_t shift_in; /**< the shift-in byte of a shift-based charset */
    uint8_t shift_out; /**< the shift-out byte of a shift-based charset */
    uint16_t base_id; /**< id of the base charset */
    uint16_t max_width; /**< most bytes of one character, shift bytes not counted */
    uint16_t flags; /**< LIC_SINGLE_BYTE ... LIC_ARABIC_SHAPING */
    const uint8_t *shaping_classes;     /**< 256 bytes, Arabic shaping charsets only */
    const uint8_t *ligatures;           /**< (ligature, first, second) triples, 0-ended */
    uint16_t companion;                 /**< charset index, Arabic shaping charsets only */
    uint8_t ligature_flags;             /**< 0x01 seven-bit charset, 0x02 has ligatures */
} CharsetDesc;

/** The contiguous table block of a single-byte charset. */
typedef struct CharsetDef {
    uint8_t upper[256];           /**< upper-case map, by byte */
    uint8_t lower[256];           /**< lower-case map, by byte */
    uint16_t to_universal[256];   /**< universal code of each byte, LIC_NO_CHARACTER for none */
    uint8_t from_universal[1000]; /**< byte of each universal code */
} CharsetDef;

/** One language; texts are in the charset text_charset. */
typedef struct LangDef {
    const char *name;             /**< upper-case name, e.g. GERMAN */
    uint16_t default_territory;   /**< territory index taken when none is given */
    uint16_t default_charset;     /**< charset index taken when none is given */
    uint16_t text_charset;        /**< charset index of the texts below */
    uint16_t default_sort;        /**< sort index taken when none is given */
    const char *abbreviation;     /**< short name */
    const char (*abbreviated_day_names)[11];   /**< 7 slots, Sunday first */
    const char (*day_names)[21];               /**< 7 slots */
    const char (*abbreviated_month_names)[11]; /**< 12 slots, January first */
    const char (*month_names)[21];             /**< 12 slots */
    uint16_t numeric_attribute_1; /**< item LIH_ITEM_DATE_ATTRIBUTE_1 */
    uint16_t numeric_attribute_2; /**< item LIH_ITEM_DATE_ATTRIBUTE_2 */
    uint16_t longest_month_name;  /**< in characters */
    uint16_t longest_day_name;    /**< in characters */
    uint16_t longest_abbreviated_month_name; /**< in characters */
    uint16_t longest_abbreviated_day_name;   /**< in characters */
    const char *yes;              /**< the word for yes */
    const char *no;               /**< the word for no */
    const char *ad;               /**< era marker after the epoch */
    const char *bc;               /**< era marker before the epoch */
    const char *am;               /**< morning marker */
    const char *pm;               /**< afternoon marker */
    uint32_t flags;               /**< language flag bits 0x01-0x08 (see LIH_LANGUAGE_FLAG_1 ...) */
} LangDef;

/** One territory; texts are in the charset text_charset. */
typedef struct TerrDef {
    const char *name;              /**< upper-case name, e.g. GERMANY */
    const char *decimal_character; /**< decimal character text */
    const char *group_separator;   /**< group separator text */
    const char *iso_currency;      /**< ISO currency name */
    uint16_t numeric_attribute_1;  /**< item LIH_ITEM_TERRITORY_ATTRIBUTE_1 */
    uint16_t numeric_attribute_2;  /**< item LIH_ITEM_TERRITORY_ATTRIBUTE_2 */
    const char *local_currency;    /**< local currency symbol */
    uint16_t text_charset;         /**< charset index of the texts */
    uint16_t first_day_of_week;    /**< 0 Sunday */
    uint16_t numeric_attribute_3;  /**< item LIH_ITEM_TERRITORY_ATTRIBUTE_3 */
    const char *date_time_pattern; /**< date and time pattern, percent directives */
    const char *date_pattern;      /**< date pattern, percent directives */
    const char *time_pattern;      /**< time pattern, percent directives */
    const char *default_date_format; /**< default date format model */
    const char *default_time_format; /**< default time format model */
} TerrDef;

/** An expansion: one character that sorts as two weight pairs (6 bytes). */
typedef struct SortExpansion {
    uint16_t code;   /**< universal code of the character; 0 ends the list */
    /** @{ */
    /** the two weight pairs: primary and secondary of the first, then of the second */
    uint8_t primary_1, secondary_1, primary_2, secondary_2;
    /** @} */
} SortExpansion;

/** A contraction: two characters that sort as one weight pair (6 bytes). */
typedef struct SortContraction {
    uint16_t first;  /**< universal code of the first character; 0 ends the list */
    uint16_t second; /**< universal code of the second character */
    /** @{ */
    /** the weight pair: primary, then secondary weight */
    uint8_t primary, secondary;
    /** @} */
} SortContraction;

/** SortDef rule flags and flags. */
#define LIS_PLAIN 0x01u /**< rule flag: the character has plain weights */
#define LIS_EXPANDS 0x02u /**< rule flag: the character expands to two weight pairs */
#define LIS_STARTS_CONTRACTION 0x04u /**< rule flag: the character starts a contraction */
#define LIS_ENDS_CONTRACTION 0x08u /**< rule flag: the character ends a contraction */
#define LIS_HAS_EXPANSIONS 0x01u /**< sort flag: the sort has expansions */
#define LIS_HAS_CONTRACTIONS 0x02u /**< sort flag: the sort has contractions */
#define LIS_HAS_RULES_3 0x04u /**< sort flag: the sort has upper-casing rules (rule table 3) */
#define LIS_HAS_RULES_4 0x08u /**< sort flag: the sort has lower-casing rules (rule table 4) */
#define LIS_HAS_CASE_TABLE 0x10u /**< sort flag: an extended sort with a case table and base rules */

/**
 * A 16-byte rule of a sort's casing lists (rule table 3: upper-casing, rule
 * table 4: lower-casing) and of its base rules.
 */
typedef struct SortRule {
    uint32_t kind;      /**< 0 ends the list, 1 a single-character rule, else a pair rule */
    uint16_t code;      /**< universal code of the character */
    uint16_t next;      /**< universal code of the following character (pair rules) */
    uint32_t outputs;   /**< 2: both outputs, else only the first */
    uint16_t output_1;  /**< universal codes written */
    uint16_t output_2;  /**< the second output, where outputs is 2 */
} SortRule;

/** Per-character rule flags beyond LIS_PLAIN..LIS_ENDS_CONTRACTION. */
#define LIS_SPECIAL_UPPER 0x10u /**< has an upper-casing rule (rule table 3) */
#define LIS_SPECIAL_LOWER 0x20u /**< has a lower-casing rule (rule table 4) */
#define LIS_BASE_RULE 0x40u     /**< has a base rule */

/** One linguistic sort; every table is indexed by universal code. */
typedef struct SortDef {
    const char *name;         /**< upper-case name, e.g. GERMAN */
    const uint8_t *primary;   /**< 1000 bytes; 0 sorts as absent */
    const uint8_t *secondary; /**< 1000 bytes */
    const uint8_t *rule_flags; /**< 1000 bytes, sorts with rules only */
    const SortExpansion *expansions; /**< ends with code 0 */
    uint32_t expansion_factor; /**< item LIH_ITEM_EXPANSION */
    const SortContraction *contractions; /**< ends with first 0 */
    const SortRule *rule_table_3; /**< upper-casing rules, ended by kind 0 */
    uint32_t rule_count_3; /**< rules in rule_table_3 */
    const SortRule *rule_table_4; /**< lower-casing rules; no built-in sort has them */
    uint32_t rule_count_4; /**< rules in rule_table_4 */
    const uint16_t *base_letters; /**< 1000 values: the lower-case base letter, 0 dropped */
    const uint16_t *case_table;   /**< 1000 values, extended sorts only: the lower-case form */
    uint16_t case_levels; /**< item LIH_ITEM_CASE_LEVELS */
    uint16_t flags;       /**< LIS_HAS_EXPANSIONS ... LIS_HAS_CASE_TABLE */
    /** Deliberate extra, after the fields: the base rules,
       ended by kind 0; present where flags has LIS_HAS_CASE_TABLE, else null. */
    const SortRule *base_rules;
} SortDef;

/* ---- The language handle ------------------------------------------------ */

/**
 * A language handle. It holds table indexes, settings and references relative
 * to licbas, never addresses, so a byte-for-byte copy is an independent handle.
 */
typedef struct LangId {
    uint32_t lead_byte_table_ref; /**< reference to the lead-byte table field (shaping classes when single-byte) */
    uint32_t upper_map_ref;       /**< reference to the upper-case map field */
    uint32_t lower_map_ref;       /**< reference to the lower-case map field */
    uint32_t to_universal_ref;    /**< reference to the to-universal map field */
    uint32_t charset_ref;         /**< reference to the CharsetDesc itself */
    uint16_t charset;             /**< index in lictbn */
    uint16_t territory;           /**< index in littbn */
    uint16_t iso_currency_territory; /**< index of the territory whose ISO currency applies */
    uint16_t language;            /**< index in liltbn */
    uint16_t date_language;       /**< language of day and month names, AD/BC and AM/PM */
    uint16_t sort;                /**< index in listab */
    uint16_t numeric_charset;     /**< charset index of the stored numeric characters */
    uint16_t currency_charset;    /**< charset index of the stored local currency */
    uint16_t date_format_charset; /**< charset index of the stored default date format */
    uint32_t flags;               /**< LIH_* handle flags */
    uint8_t decimal_character;    /**< as stored, in numeric_charset */
    uint8_t group_separator;      /**< as stored, in numeric_charset */
    uint8_t local_currency[11];   /**< up to 10 bytes and a zero, in currency_charset */
    uint8_t default_date_format[31]; /**< up to 30 bytes and a zero, in date_format_charset */
    uint8_t numeric_converted[2]; /**< decimal character and group separator in the handle's charset */
    uint8_t local_currency_converted[11]; /**< the local currency in the handle's charset */
    uint8_t max_width;            /**< copied from the charset */
    uint8_t shift_in;             /**< copied from the charset */
    uint8_t shift_out;            /**< copied from the charset */
} LangId;

/* ---- Exported tables ---------------------------------------------------- */

VELMNT23_API extern const CharsetDesc *licbas;         /**< base of LangId references */
VELMNT23_API extern const CharsetDesc *const lictbn[]; /**< 93 charsets, then null */
VELMNT23_API extern const uint16_t *const liclas;      /**< 1000 class-flag words */
VELMNT23_API extern const LangDef *const liltbn[];     /**< 30 languages, then null */
VELMNT23_API extern const TerrDef *const littbn[];     /**< 32 territories, then null */
VELMNT23_API extern const SortDef *const listab[];     /**< 38 sorts, then null */
VELMNT23_API extern const NlsRouteEdge *const ligraw;  /**< conversion edges, source 0 ends */
VELMNT23_API extern const uint32_t *const liaebc;      /**< 256 flags: byte is EBCDIC text */

/* ---- Handle flags --------------------------------------------- */

#define LIH_LANGUAGE_FLAG_8 0x1u /**< the language has its flag bit 0x08 */
#define LIH_LANGUAGE_FLAG_1 0x2u /**< the language has its flag bit 0x01 */
#define LIH_LANGUAGE_FLAG_2 0x4u /**< the language has its flag bit 0x02 */
#define LIH_LANGUAGE_FLAG_4 0x8u /**< the language has its flag bit 0x04 */
#define LIH_SINGLE_BYTE 0x10u /**< single-byte charset */
#define LIH_DATE_FORMAT_STORED 0x20u /**< the default date format was stored since the date routines last compiled it */
#define LIH_AMERICAN 0x40u /**< the language is AMERICAN */
#define LIH_ARABIC_SHAPING 0x80u /**< Arabic shaping charset */
#define LIH_SORT_HAS_RULES 0x100u /**< the sort has rules */
#define LIH_BYTEWISE 0x200u /**< single-byte, not shift-based charset and a sort without rules: byte-wise operations give the linguistic result */
#define LIH_NO_SIXBIT 0x400u /**< the charset needs no six-bit encoding */
#define LIH_DATE_LANGUAGE_FIXED 0x800u /**< date language fixed by an override: setting the language leaves it */
#define LIH_SORT_FIXED 0x1000u /**< sort fixed by an override */
#define LIH_CURRENCY_FIXED 0x2000u /**< local currency fixed by an override */
#define LIH_ISO_TERRITORY_FIXED 0x4000u /**< ISO currency territory fixed by an override */
#define LIH_NUMERIC_FIXED 0x8000u /**< numeric characters fixed by an override */
#define LIH_DATE_FORMAT_FIXED 0x10000u /**< default date format fixed by an override */
#define LIH_DATE_AMERICAN 0x20000u /**< the date language is AMERICAN */
#define LIH_SHIFT_BASED 0x40000u /**< shift-based charset */

/** Part codes of lipname and table codes of lihdata (the item codes). */
#define LIH_PART_LANGUAGE 66u /**< lipname: the language part */
#define LIH_PART_TERRITORY 63u /**< lipname: the territory part */
#define LIH_PART_CHARSET 64u /**< lipname: the charset part */
#define LIH_DATA_LANGUAGES 52u /**< lihdata: the languages */
#define LIH_DATA_TERRITORIES 63u /**< lihdata: the territories */
#define LIH_DATA_CHARSETS 64u /**< lihdata: the charsets */
#define LIH_DATA_SORTS 65u /**< lihdata: the linguistic sorts */

/* ---- Multibyte helpers ----------------------------------------- */

/** Bytes that follow the byte at p when it starts a character in the handle's
   charset; 0 in a single-byte charset, or when p or handle is null. */
VELMNT23_API uint32_t licmult(const uint8_t *p, const LangId *handle) VELMNT23_NOEXCEPT;
/** 1 when the byte at p starts a one-byte character, else 0; 1 when p or
   handle is null. */
VELMNT23_API uint32_t licsing(const uint8_t *p, const LangId *handle) VELMNT23_NOEXCEPT;
/** 1 when count bytes at p hold a whole character, else 0; a count of 0 gives
   0; a single-byte charset, a count of 4 or more, or a null p or handle gives 1. */
VELMNT23_API uint32_t licdone(const uint8_t *p, const LangId *handle, uint32_t count) VELMNT23_NOEXCEPT;

/* ---- Lookups: status receives 0 found, 1 default ---------------- */

/* Name lookups compare the length bytes of name (no terminator needed) with
   the whole of a table name, ignoring the case of ASCII letters only; the
   first match in table order wins. A null name, a length of 0 or a name that
   matches nothing returns the default with *status 1; a match gives *status
   0. status may be null. language is a language index (an index out of range
   counts as AMERICAN). */

/** The language index of name; default 1 (AMERICAN). */
VELMNT23_API uint16_t liplget(const char *name, uint32_t length, uint32_t *status) VELMNT23_NOEXCEPT;
/** The territory index of name; default: the default territory of language. */
VELMNT23_API uint16_t liptget(const char *name, uint32_t length, uint16_t language,
                              uint32_t *status) VELMNT23_NOEXCEPT;
/** The charset index of name; default: the default charset of language. */
VELMNT23_API uint16_t lipcget(const char *name, uint32_t length, uint16_t language,
                              uint32_t *status) VELMNT23_NOEXCEPT;
/** The sort index of name; default: the default sort of language. */
VELMNT23_API uint16_t lipsget(const char *name, uint32_t length, uint16_t language,
                              uint32_t *status) VELMNT23_NOEXCEPT;
/** The charset index of charset id id (the first in table order); default 0, *status 1. */
VELMNT23_API uint16_t lipuget(uint16_t id, uint32_t *status) VELMNT23_NOEXCEPT;
/** One part (LIH_PART_LANGUAGE 66, LIH_PART_TERRITORY 63, LIH_PART_CHARSET 64)
   of the length bytes of a locale string language_territory.charset: returns
   its first byte and stores its length in *part_length (part_length may be
   null), white space around it dropped. An absent or empty part, a null text
   or a length of 0: returns text and stores 0. */
VELMNT23_API const char *lipname(const char *text, uint32_t length, uint32_t part,
                                 uint32_t *part_length) VELMNT23_NOEXCEPT;

/* ---- Applying an index to a handle ------------------------------ */

/* A null handle is left alone; an index out of range counts as index 0 (the
   language: 1, AMERICAN). None refreshes the converted copies of the numeric
   characters and the currency (numeric_converted, local_currency_converted). */

/**
 * Sets the language (index 0 means 1) with its flags; unless fixed by an
 * override also the date language and the language's default sort.
 */
VELMNT23_API void liplset(uint16_t language, LangId *handle) VELMNT23_NOEXCEPT;
/**
 * Sets the territory and, unless fixed by an override, the ISO currency
 * territory, the numeric characters, the local currency and the default date
 * format it brings (setting LIH_DATE_FORMAT_STORED).
 */
VELMNT23_API void liptset(uint16_t territory, LangId *handle) VELMNT23_NOEXCEPT;
/** Sets the charset: its references, flags, width and shift bytes. */
VELMNT23_API void lipcset(uint16_t charset, LangId *handle) VELMNT23_NOEXCEPT;
/** Sets the linguistic sort and the flags LIH_SORT_HAS_RULES and LIH_BYTEWISE. */
VELMNT23_API void lipsset(uint16_t sort, LangId *handle) VELMNT23_NOEXCEPT;

/* ---- Small queries ---------------------------------------------- */

/** 1 when the handle's charset is ASCII-based (LIC_ASCII_BASED), else 0 (also for a null handle). */
VELMNT23_API uint32_t lihasc(const LangId *handle) VELMNT23_NOEXCEPT;
/** The id of the handle's charset; 0 for a null handle. */
VELMNT23_API uint16_t lihcsn(const LangId *handle) VELMNT23_NOEXCEPT;
/**
 * The descriptor of the charset named by the length bytes of name, compared
 * as the name lookups do (whole name, ASCII letter case ignored); null when
 * name is null, length is 0 or the name names no charset.
 */
VELMNT23_API const CharsetDesc *lihchtoid(const char *name, uint32_t length) VELMNT23_NOEXCEPT;
/** The descriptor with charset id id (the first in table order), null when none has it. */
VELMNT23_API const CharsetDesc *lihci2h(uint16_t id) VELMNT23_NOEXCEPT;
/** The id stored in descriptor; 0 for a null descriptor. */
VELMNT23_API uint16_t lihh2ci(const CharsetDesc *descriptor) VELMNT23_NOEXCEPT;
/** The descriptor of the text charset of the handle's language; null for a null handle. */
VELMNT23_API const CharsetDesc *lihdtchid(const LangId *handle) VELMNT23_NOEXCEPT;
/** "language_territory.charset" into out (capacity out_length bytes with the
   terminator; a longer text is cut to out_length - 1 bytes and terminated).
   Returns out; null when out_length is 0 or out is null; a null handle gives
   the empty text. */
VELMNT23_API char *lihidtolang(const LangId *handle, char *out, uint32_t out_length) VELMNT23_NOEXCEPT;
/** The Unicode scalar value of the character that universal code `code`
   (0-999) names, or LIH_NO_SCALAR for a code that names none (128, a code
   without a character, or one out of range). An extra of this library beside
   the locale tables, for clients that show or exchange what a charset's bytes are. */
#define LIH_NO_SCALAR 0xFFFFFFFFu
/** The Unicode scalar value of universal code code, or LIH_NO_SCALAR (see above). */
VELMNT23_API uint32_t lihuscalar(uint32_t code) VELMNT23_NOEXCEPT;

/* ---- Table enumeration ------------------------------------------ */

/** The name at *position of table code (52, 63, 64, 65), advancing it; null at
   the end. Another code: *error 13, *position advanced, null. */
VELMNT23_API const char *lihdata(uint32_t code, uint32_t *position, uint32_t *error) VELMNT23_NOEXCEPT;

/* ---- Locale information items ----------------------------------------------
 *
 * Text items 0-65 (day and month names, yes and no, AM/PM, AD/BC, numeric
 * characters, currencies, patterns and default formats, the names of the
 * handle's language, territory, charset and sort) are fetched from the records
 * the handle selects and delivered in the handle's charset. Numeric items are
 * 67-81.
 */

/** Text item codes (lihlinfo, lilinfo). The name arrays run from their first code:
   LIH_ITEM_DAY + 0 is Sunday, LIH_ITEM_MONTH + 11 is December. */
#define LIH_ITEM_DAY 0u            /**< 0-6: day names, Sunday to Saturday */
#define LIH_ITEM_DAY_ABBR 7u       /**< 7-13: abbreviated day names */
#define LIH_ITEM_MONTH 14u         /**< 14-25: month names, January to December */
#define LIH_ITEM_MONTH_ABBR 26u    /**< 26-37: abbreviated month names */
#define LIH_ITEM_YES 38u /**< the word for yes */
#define LIH_ITEM_NO 39u /**< the word for no */
#define LIH_ITEM_AM 40u /**< the morning marker */
#define LIH_ITEM_PM 41u /**< the afternoon marker */
#define LIH_ITEM_AD 42u /**< the era marker after the epoch */
#define LIH_ITEM_BC 43u /**< the era marker before the epoch */
#define LIH_ITEM_DECIMAL_TEXT 44u  /**< the territory's decimal character text */
#define LIH_ITEM_GROUP_TEXT 45u    /**< the territory's group separator text */
#define LIH_ITEM_ISO_CURRENCY 46u /**< the ISO currency of the ISO currency territory */
#define LIH_ITEM_TERRITORY_CURRENCY 47u /**< the territory's local currency */
#define LIH_ITEM_DATE_PATTERN 48u  /**< percent directives */
#define LIH_ITEM_TIME_PATTERN 49u  /**< percent directives */
#define LIH_ITEM_TERRITORY_DATE_FORMAT 50u /**< the territory's default date format */
#define LIH_ITEM_TIME_FORMAT 51u /**< the territory's default time format */
#define LIH_ITEM_LANGUAGE 52u      /**< the language's name */
#define LIH_ITEM_LANGUAGE_ABBR 53u /**< the language's abbreviation */
#define LIH_ITEM_LANGUAGE_CHARSET 54u   /**< the language's default charset's name */
#define LIH_ITEM_LANGUAGE_TERRITORY 55u /**< the language's default territory's name */
#define LIH_ITEM_DECIMAL 56u       /**< the handle's decimal character */
#define LIH_ITEM_GROUP 57u         /**< the handle's group separator */
#define LIH_ITEM_CURRENCY 58u      /**< the handle's local currency */
#define LIH_ITEM_ISO_TERRITORY 59u /**< the name of the ISO currency territory */
#define LIH_ITEM_NUMERIC_CHARS 60u /**< decimal character and group separator */
#define LIH_ITEM_DATE_FORMAT 61u   /**< the handle's default date format */
#define LIH_ITEM_DATE_LANGUAGE 62u /**< the date language's name */
#define LIH_ITEM_TERRITORY 63u /**< the territory's name */
#define LIH_ITEM_CHARSET 64u /**< the charset's name */
#define LIH_ITEM_SORT 65u /**< the linguistic sort's name */
#define LIH_ITEM_LAST_TEXT 65u /**< the last text item code */

/** Numeric item codes (lihninfo). */
#define LIH_ITEM_TERRITORY_ATTRIBUTE_1 67u /**< the territory's numeric attribute 1 */
#define LIH_ITEM_TERRITORY_ATTRIBUTE_2 68u /**< the territory's numeric attribute 2 */
#define LIH_ITEM_DATE_ATTRIBUTE_1 69u /**< the date language's numeric attribute 1 */
#define LIH_ITEM_DATE_ATTRIBUTE_2 70u /**< the date language's numeric attribute 2 */
#define LIH_ITEM_LONGEST_MONTH 71u      /**< in characters */
#define LIH_ITEM_LONGEST_MONTH_ABBR 72u /**< longest abbreviated month name, in characters */
#define LIH_ITEM_LONGEST_DAY 73u /**< longest day name, in characters */
#define LIH_ITEM_LONGEST_DAY_ABBR 74u /**< longest abbreviated day name, in characters */
#define LIH_ITEM_FIRST_WEEKDAY 75u      /**< 0 Sunday */
#define LIH_ITEM_TERRITORY_ATTRIBUTE_3 76u /**< the territory's numeric attribute 3 */
#define LIH_ITEM_BASE_CHARSET 77u /**< the id of the charset's base charset */
#define LIH_ITEM_RULES_3 78u /**< the number of the sort's upper-casing rules */
#define LIH_ITEM_RULES_4 79u /**< the number of the sort's lower-casing rules */
#define LIH_ITEM_EXPANSION 80u /**< the sort's expansion factor */
#define LIH_ITEM_CASE_LEVELS 81u /**< the sort's case levels */
#define LIH_ITEM_NO_MATCH 82u           /**< what name matching answers for no match */

struct CharCursor;

/** The text of item code in the handle's charset, zero-terminated within
   out_length bytes (cut to fit); out_length 0 leaves out untouched, a null
   handle or a code outside 0-65 gives an empty text. Returns out. */
VELMNT23_API char *lihlinfo(const LangId *handle, uint32_t code, char *out, uint32_t out_length) VELMNT23_NOEXCEPT;
/** Writes the text of item code at an output cursor within capacity bytes (no
   terminator); the status result word receives the bytes written. Status
   NLS_INVALID (9) for a code outside 0-65 or a cursor without handle,
   NLS_NO_ROOM (6) when the text does not fit (then the whole characters that
   fit are written, in the handle's charset). A null status does nothing. */
VELMNT23_API void lilinfo(struct CharCursor *cursor, uint32_t capacity, uint32_t code,
                          NlsStatus *status) VELMNT23_NOEXCEPT;
/** The numeric item code (67-81); -1 for a null handle or another code. The
   sort items 78-81 are 1 for a sort without the matching flag
   (LIS_HAS_RULES_3, LIS_HAS_RULES_4, LIS_HAS_EXPANSIONS, LIS_HAS_CASE_TABLE). */
VELMNT23_API int32_t lihninfo(const LangId *handle, uint32_t code) VELMNT23_NOEXCEPT;

/* ---- Locale name matching ---------------------------------------------------
 *
 * Which item of a range (inside one of the groups 0-6, 7-13, 14-25, 26-37,
 * 38-39, 40-41, 42-43) a text names, compared without regard to case in the
 * handle's charset. LIH_ITEM_NO_MATCH (82) means no match: also for a range outside one group,
 * first greater than last, or an empty text.
 */

/** The item whose text is the whole of length bytes at text (a trailing zero
   byte within length allowed); on a single-byte handle one byte also answers
   yes or no (38, 39) by its first letter. */
VELMNT23_API uint32_t lihlfind(const LangId *handle, const char *text, uint32_t length,
                               uint32_t first, uint32_t last) VELMNT23_NOEXCEPT;
/** The first item whose text begins the input at the cursor, reading at most
   length bytes (and never past the cursor's limit); the cursor advances past
   it and the status count receives the bytes advanced (0 without a match).
   On a byte-wise handle yes and no match by their first letter alone. */
VELMNT23_API uint32_t lilfind(struct CharCursor *cursor, uint32_t length, uint32_t first,
                              uint32_t last, NlsStatus *status) VELMNT23_NOEXCEPT;
/** As lilfind, the longest match winning (the earlier of two equally long). */
VELMNT23_API uint32_t lilfndl(struct CharCursor *cursor, uint32_t length, uint32_t first,
                              uint32_t last, NlsStatus *status) VELMNT23_NOEXCEPT;

/* ---- Handle creation from a locale string ----------------------------------
 *
 * A locale string is language_territory.charset, each part optional. The
 * handle's memory is the caller's; creation writes only the handle.
 */

/* Error words of the strict creations. */
#define LIH_NO_LANGUAGE 18u /**< lihntid: a language given that names none */
#define LIH_NO_TERRITORY 19u /**< lihntid: a territory given that names none */
#define LIH_NO_CHARSET 20u /**< lihntid: a charset given that names none */

/** Builds a handle from length bytes of a locale string; a part that is missing
   or names nothing takes its default. Returns handle. */
VELMNT23_API LangId *lihlntoid(const char *text, uint32_t length, LangId *handle) VELMNT23_NOEXCEPT;
/** Builds strictly: a part that is given and names nothing fails with *error 18
   (language), 19 (territory) or 20 (charset), a cleared handle and null. On
   success *error is 0 and handle is returned. */
VELMNT23_API LangId *lihntid(const char *text, uint32_t length, LangId *handle, uint32_t *error) VELMNT23_NOEXCEPT;
/** lihlntoid over NLS_LANG; null, the handle untouched, when it cannot be read. */
VELMNT23_API LangId *lihcrenv(LangId *handle) VELMNT23_NOEXCEPT;
/** lihlntoid over NLS_LANG, an unreadable setting counting as empty: always a
   handle (AMERICAN_AMERICA.US7ASCII when nothing is set). */
VELMNT23_API LangId *lihcurrlangid(LangId *handle) VELMNT23_NOEXCEPT;
/** lihntid over NLS_LANG; *error is 0 first; null, the handle untouched, when
   the setting cannot be read. */
VELMNT23_API LangId *lihenv(LangId *handle, uint32_t *error) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
