/** \file
 * VELMNT23, the portable locale runtime library: every public header. */
#ifndef VELMNT23_H
#define VELMNT23_H

#include "frame.h"
#include "bytes.h"
#include "util.h"
#include "number.h"
#include "locale.h"
#include "chars.h"
#include "strings.h"
#include "convert.h"
#include "unicode.h"
#include "date.h"
#include "overrides.h"
#include "sortkeys.h"
#include "cipher.h"
#include "armour.h"
#include "message.h"
#include "format.h"

#endif
