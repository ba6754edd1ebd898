/* The decimal number type DecNum: representation, arithmetic, conversions, functions. */
#ifndef VELMNT23_NUMBER_H
#define VELMNT23_NUMBER_H

#include <stddef.h>
#include <stdint.h>

#include "frame.h"

VELMNT23_BEGIN_DECLS

VELMNT23_END_DECLS

#endif
