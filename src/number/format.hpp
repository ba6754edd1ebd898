// Shared pieces of the number format printer and reader: the locale's
// numeric characters and currencies, and the decimal digits of a value.
#pragma once

#include <cstdint>

#include "number/internal.hpp"
#include "velmnt23/locale.h"

namespace vel::num {

// The width an invalid model reports.
constexpr uint8_t invalid_width = 10;
// The fields a currency element takes: "C" and "L".
constexpr int iso_currency_field = 3, local_currency_field = 10;

// What a model may print from the handle, in the handle's charset.
struct ModelLocale {
    char decimal = '.';
    char group = ',';
    char currency[local_currency_field + 1] = {}; // the text of the model's currency element
    uint32_t currency_length = 0;
};
// Fills the numeric characters and, when the model has a currency element,
// its text (item 46 for "C", item 58 for "L"), cut to the element's field.
void load_model_locale(const LangId &lang, uint32_t flags, ModelLocale &out) noexcept;

// The significant decimal digits of a nonzero finite number (at most 40)
// and the decimal exponent of the first one.
struct DecimalDigits {
    char s[41];
    int n = 0;
    int exponent = 0;
};
void decimal_digits(const Dec &x, DecimalDigits &out) noexcept;

// The printer behind lnmnft, with a handle always given.
uint32_t print_with_model(const uint8_t *num, int32_t len, const NumFormat &f, char *out,
                          const LangId &lang) noexcept;
// The whole-model keywords "date" and "edate", and roman numerals.
uint32_t print_date_model(const uint8_t *num, int32_t len, const NumFormat &f, char *out,
                          const LangId &lang) noexcept;
uint32_t print_roman_model(const uint8_t *num, int32_t len, const NumFormat &f, char *out,
                           const LangId &lang) noexcept;

} // namespace vel::num
