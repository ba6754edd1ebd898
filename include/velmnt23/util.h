/* Numeric and sorting utilities: integer text in any base, byte comparison, heap sort. */
#ifndef VELMNT23_UTIL_H
#define VELMNT23_UTIL_H

#include <stddef.h>
#include <stdint.h>

#include "frame.h"

VELMNT23_BEGIN_DECLS

VELMNT23_END_DECLS

#endif
