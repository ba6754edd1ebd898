/** \file
 * Locale overrides: single settings of a language handle, their fixed flags,
   and NLS parameter strings parsed into a record, applied and printed back. */
#ifndef VELMNT23_OVERRIDES_H
#define VELMNT23_OVERRIDES_H

#include <stdint.h>

#include "frame.h"
#include "locale.h"

VELMNT23_BEGIN_DECLS

/* Setting codes of lihlmod, lihnmod and lihlck (the text item codes of the same settings). */
#define LIH_SET_CURRENCY 58u /**< the local currency (fixable) */
#define LIH_SET_ISO_CURRENCY 59u /**< the ISO currency territory (fixable) */
#define LIH_SET_NUMERIC 60u /**< the decimal character and group separator (fixable) */
#define LIH_SET_DATE_FORMAT 61u /**< the default date format (fixable) */
#define LIH_SET_DATE_LANGUAGE 62u /**< the date language (fixable) */
#define LIH_SET_TERRITORY 63u /**< the territory */
#define LIH_SET_CHARSET 64u /**< the charset */
#define LIH_SET_SORT 65u /**< the linguistic sort (fixable) */
#define LIH_SET_LANGUAGE 66u /**< the language */
#define LIH_SET_ALL_FIXABLE 82u /**< lihlck only: the six fixable settings */

/* Bits of the allowed-parameters mask of lihcnv. */
#define LIH_PARAM_SORT 0x01u /**< the parameter NLS_SORT */
#define LIH_PARAM_CURRENCY 0x02u /**< the parameter NLS_CURRENCY */
#define LIH_PARAM_ISO_CURRENCY 0x04u /**< the parameter NLS_ISO_CURRENCY */
#define LIH_PARAM_DATE_LANGUAGE 0x08u /**< the parameter NLS_DATE_LANGUAGE */
#define LIH_PARAM_NUMERIC 0x10u /**< the parameter NLS_NUMERIC_CHARACTERS */
#define LIH_PARAM_LANGUAGE 0x20u /**< the parameter NLS_LANGUAGE */
#define LIH_PARAM_TERRITORY 0x40u /**< the parameter NLS_TERRITORY */
#define LIH_PARAM_ALL 0x7Fu /**< every parameter */

/** The longest parameter value lihcnv accepts; a longer one fails the parse. */
#define LIH_PARAM_VALUE_MAX 100u

/** A parsed parameter string; lihcnv clears it before it starts. */
typedef struct NlsParams {
    uint32_t valid; /**< 1 after a successful parse */
    uint32_t date_language_given; /**< 1 when the string sets the date language */
    uint32_t iso_currency_given;  /**< 1 when it sets the ISO currency */
    uint32_t sort_given;          /**< 1 when it sets the sort */
    uint32_t numeric_given;       /**< 1 when it sets the numeric characters */
    uint32_t currency_given;      /**< 1 when it sets the local currency */
    uint32_t language_given;      /**< 1 when it sets the language */
    uint32_t territory_given;     /**< 1 when it sets the territory */
    uint16_t date_language;       /**< language index */
    uint16_t iso_currency_territory; /**< territory index */
    uint16_t sort;                /**< sort index */
    uint16_t language;            /**< language index */
    uint16_t territory;           /**< territory index */
    uint16_t text_charset; /**< charset of currency and numeric characters */
    uint8_t decimal_character;    /**< in text_charset */
    uint8_t group_separator;      /**< in text_charset */
    uint8_t currency[11]; /**< up to 10 bytes and a zero */
} NlsParams;

/**
 * Changes one setting (code LIH_SET_CURRENCY 58 to LIH_SET_LANGUAGE 66) to
 * the length bytes at value. Returns 1, or 0 for another code, a
 * null handle or a refused value, the handle then unchanged. from_locale:
 * codes 59, 62, 63, 64 and 66 take the matching part of a locale string.
 * accept_default: a name that matches nothing takes its default, and an empty
 * value restores the territory's currency (58), numeric characters (60) or
 * date format (61). The currency keeps whole characters within 10 bytes.
 */
VELMNT23_API uint32_t lihlmod(LangId *handle, const char *value, uint32_t length, uint32_t code,
                              uint32_t from_locale, uint32_t accept_default) VELMNT23_NOEXCEPT;
/** Changes the charset to the one of charset id charset_id (code must be
   LIH_SET_CHARSET, 64) and refreshes the converted numeric characters and
   currency. An id that names no charset takes the language's default charset
   when accept_default is nonzero, else fails. Returns 1, or 0 (handle
   unchanged) for a null handle, another code or a refused id. */
VELMNT23_API uint32_t lihnmod(LangId *handle, uint16_t charset_id, uint32_t code,
                              uint32_t accept_default) VELMNT23_NOEXCEPT;
/** Sets (fixed nonzero) or clears the fixed flag of a setting, 82 for all six;
   returns fixed. Other codes and a null handle change nothing. */
VELMNT23_API uint32_t lihlck(LangId *handle, uint32_t code, uint32_t fixed) VELMNT23_NOEXCEPT;
/** Parses length bytes of a parameter string admitting the parameters of the
   allowed mask. Returns 1 with valid 1, else 0 with valid 0 and the fields
   parsed so far. A value longer than LIH_PARAM_VALUE_MAX bytes fails. */
VELMNT23_API uint32_t lihcnv(const LangId *handle, const char *text, uint32_t length,
                             uint32_t allowed, NlsParams *params) VELMNT23_NOEXCEPT;
/** Applies a parsed record to a handle; 0 for a record that is not valid. */
VELMNT23_API uint32_t lihlod(LangId *handle, const NlsParams *params) VELMNT23_NOEXCEPT;
/**
 * Prints a record as a parameter string NAME=VALUE ... into out (capacity
 * out_length, zero-terminated). Returns 1, the status count holding the bytes
 * written with the zero; a record that sets nothing writes nothing (count 0).
 * 0 with status 13 for a record that is not valid, or with status 6 and the
 * bytes written so far in the count when room runs out.
 */
VELMNT23_API uint32_t lihi2s(char *out, uint32_t out_length, const NlsParams *params,
                             const LangId *handle, NlsStatus *status) VELMNT23_NOEXCEPT;

VELMNT23_END_DECLS

#endif
