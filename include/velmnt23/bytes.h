/* Byte areas, strings, bit vectors, name/value tables and ASCII/EBCDIC translation. */
#ifndef VELMNT23_BYTES_H
#define VELMNT23_BYTES_H

#include <stddef.h>
#include <stdint.h>

#include "frame.h"

VELMNT23_BEGIN_DECLS

VELMNT23_END_DECLS

#endif
