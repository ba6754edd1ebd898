/* Locale boot tables (charsets, languages, territories, sorts) and the language handle. */
#ifndef VELMNT23_LOCALE_H
#define VELMNT23_LOCALE_H

#include <stddef.h>
#include <stdint.h>

#include "frame.h"

VELMNT23_BEGIN_DECLS

/* ---- Boot table records ------------------------------------------------- */

/* Class flags of the universal code (liclas). */
#define LIC_UPPER 0x01u
#define LIC_LOWER 0x02u
#define LIC_DIGIT 0x04u
#define LIC_SPACE 0x08u
#define LIC_PUNCT 0x10u
#define LIC_CNTRL 0x20u
#define LIC_XDIGIT 0x40u
#define LIC_BLANK 0x80u

/* The universal code of a byte that is no character. */
#define LIC_NO_CHARACTER 128u

/* CharsetDesc flags. */
#define LIC_SINGLE_BYTE 0x01u
#define LIC_SHIFT_BASED 0x02u
#define LIC_NO_SIXBIT 0x04u
#define LIC_ASCII_BASED 0x08u
#define LIC_ARABIC_SHAPING 0x10u

/* One character set. Single-byte charsets leave the multibyte fields null. */
typedef struct CharsetDesc {
    uint16_t id;
    const char *name;
    const uint16_t *lead_bytes;         /* 256 entries: bits 0-1 trail count, others byte class */
    const uint16_t *shifted_lead_bytes; /* inside a double-byte section of a shift-based charset */
    const void *property_tree;          /* classifies and case-maps multibyte characters */
    const uint8_t *upper;               /* 256 bytes */
    const uint8_t *lower;               /* 256 bytes */
    const uint32_t *multibyte_upper_offsets; /* 16 values */
    const uint32_t *multibyte_lower_offsets; /* 16 values */
    const uint8_t *from_universal;      /* 1000 bytes, single-byte only */
    const uint16_t *to_universal;       /* 256 entries, single-byte only */
    const uint32_t *wide_forms;         /* full-width form of each byte first..last wide code */
    uint8_t first_wide_code;
    uint8_t last_wide_code;
    uint8_t shift_in;
    uint8_t shift_out;
    uint16_t base_id;
    uint16_t max_width;
    uint16_t flags;
    const uint8_t *shaping_classes;     /* 256 bytes, Arabic shaping charsets only */
    const uint8_t *ligatures;           /* (ligature, first, second) triples, 0-ended */
    uint16_t companion;                 /* charset index, Arabic shaping charsets only */
    uint8_t ligature_flags;             /* 0x01 seven-bit charset, 0x02 has ligatures */
} CharsetDesc;

/* The contiguous table block of a single-byte charset. */
typedef struct CharsetDef {
    uint8_t upper[256];
    uint8_t lower[256];
    uint16_t to_universal[256];
    uint8_t from_universal[1000];
} CharsetDef;

/* One language; texts are in the charset text_charset. */
typedef struct LangDef {
    const char *name;
    uint16_t default_territory;
    uint16_t default_charset;
    uint16_t text_charset;
    uint16_t default_sort;
    const char *abbreviation;
    const char (*abbreviated_day_names)[11];   /* 7 slots, Sunday first */
    const char (*day_names)[21];               /* 7 slots */
    const char (*abbreviated_month_names)[11]; /* 12 slots, January first */
    const char (*month_names)[21];             /* 12 slots */
    uint16_t numeric_attribute_1;
    uint16_t numeric_attribute_2;
    uint16_t longest_month_name;
    uint16_t longest_day_name;
    uint16_t longest_abbreviated_month_name;
    uint16_t longest_abbreviated_day_name;
    const char *yes;
    const char *no;
    const char *ad;
    const char *bc;
    const char *am;
    const char *pm;
    uint32_t flags;
} LangDef;

/* One territory; texts are in the charset text_charset. */
typedef struct TerrDef {
    const char *name;
    const char *decimal_character;
    const char *group_separator;
    const char *iso_currency;
    uint16_t numeric_attribute_1;
    uint16_t numeric_attribute_2;
    const char *local_currency;
    uint16_t text_charset;
    uint16_t first_day_of_week;
    uint16_t numeric_attribute_3;
    const char *date_time_pattern;
    const char *date_pattern;
    const char *time_pattern;
    const char *default_date_format;
    const char *default_time_format;
} TerrDef;

/* An expansion: one character that sorts as two weight pairs (6 bytes). */
typedef struct SortExpansion {
    uint16_t code;
    uint8_t primary_1, secondary_1, primary_2, secondary_2;
} SortExpansion;

/* A contraction: two characters that sort as one weight pair (6 bytes). */
typedef struct SortContraction {
    uint16_t first;
    uint16_t second;
    uint8_t primary, secondary;
} SortContraction;

/* SortDef rule flags and flags. */
#define LIS_PLAIN 0x01u
#define LIS_EXPANDS 0x02u
#define LIS_STARTS_CONTRACTION 0x04u
#define LIS_ENDS_CONTRACTION 0x08u
#define LIS_HAS_EXPANSIONS 0x01u
#define LIS_HAS_CONTRACTIONS 0x02u
#define LIS_HAS_RULES_3 0x04u
#define LIS_HAS_RULES_4 0x08u
#define LIS_HAS_CASE_TABLE 0x10u

/* One linguistic sort; every table is indexed by universal code. */
typedef struct SortDef {
    const char *name;
    const uint8_t *primary;   /* 1000 bytes; 0 sorts as absent */
    const uint8_t *secondary; /* 1000 bytes */
    const uint8_t *rule_flags; /* 1000 bytes, sorts with rules only */
    const SortExpansion *expansions; /* ends with code 0 */
    uint32_t expansion_factor;
    const SortContraction *contractions; /* ends with first 0 */
    const void *rule_table_3;
    uint32_t rule_count_3;
    const void *rule_table_4;
    uint32_t rule_count_4;
    const uint16_t *base_letters; /* 1000 values */
    const uint16_t *case_table;   /* 1000 values, extended sorts only */
    uint16_t case_levels;
    uint16_t flags;
} SortDef;

/* ---- The language handle ------------------------------------------------ */

/*
 * A language handle. It holds table indexes, settings and references relative
 * to licbas, never addresses, so a byte-for-byte copy is an independent handle.
 */
typedef struct LangId {
    uint32_t lead_byte_table_ref;
    uint32_t upper_map_ref;
    uint32_t lower_map_ref;
    uint32_t to_universal_ref;
    uint32_t charset_ref;
    uint16_t charset;
    uint16_t territory;
    uint16_t iso_currency_territory;
    uint16_t language;
    uint16_t date_language;
    uint16_t sort;
    uint16_t numeric_charset;
    uint16_t currency_charset;
    uint16_t date_format_charset;
    uint32_t flags;
    uint8_t decimal_character;
    uint8_t group_separator;
    uint8_t local_currency[11];
    uint8_t default_date_format[31];
    uint8_t numeric_converted[2];
    uint8_t local_currency_converted[11];
    uint8_t max_width;
    uint8_t shift_in;
    uint8_t shift_out;
} LangId;

/* ---- Exported tables ---------------------------------------------------- */

VELMNT23_API extern const CharsetDesc *licbas;         /* base of LangId references */
VELMNT23_API extern const CharsetDesc *const lictbn[]; /* 93 charsets, then null */
VELMNT23_API extern const uint16_t *const liclas;      /* 1000 class-flag words */
VELMNT23_API extern const LangDef *const liltbn[];     /* 30 languages, then null */
VELMNT23_API extern const TerrDef *const littbn[];     /* 32 territories, then null */
VELMNT23_API extern const SortDef *const listab[];     /* 38 sorts, then null */
VELMNT23_API extern const NlsRouteEdge *const ligraw;  /* conversion edges, source 0 ends */
VELMNT23_API extern const uint32_t *const liaebc;      /* 256 flags: byte is EBCDIC text */

VELMNT23_END_DECLS

#endif
