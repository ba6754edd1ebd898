/* Locale boot tables (charsets, languages, territories, sorts) and the language handle. */
#ifndef VELMNT23_LOCALE_H
#define VELMNT23_LOCALE_H

#include <stddef.h>
#include <stdint.h>

#include "frame.h"

VELMNT23_BEGIN_DECLS

VELMNT23_END_DECLS

#endif
