/* Every public header compiles as C99 and the record sizes hold in C too. */
#include "velmnt23/velmnt23.h"

#include <stdio.h>

_Static_assert(sizeof(NlsStatus) == 192, "NlsStatus is 192 bytes");
_Static_assert(sizeof(OsStatus) == 12, "OsStatus is three words");
_Static_assert(sizeof(SortExpansion) == 6 && sizeof(SortContraction) == 6, "6-byte entries");
_Static_assert(sizeof(MsgCache) == 32 && sizeof(MsgSlot) == 12, "message cache header and slot header");

int main(void) {
    char banner[64];
    if (livers(banner, sizeof banner) != VELMNT23_LIVERS_LENGTH + 1) return 1;
    puts(banner);
    return 0;
}
