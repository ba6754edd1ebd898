/* The number printer's date models from C: a date error leaves the date code
   for lnmnft's recovery point, which prints the "#" fill, and the program goes
   on printing. */
#include <stdio.h>
#include <string.h>

#include "velmnt23/velmnt23.h"

static int expect(const char *model, const char *value, const char *want) {
    uint8_t num[LNM_MAX_LENGTH];
    uint32_t n = 0, consumed = 0;
    char out[16];
    uint32_t k;
    lnmcpn(value, (uint32_t)strlen(value), num, &n, 0, 0, 0, 0, &consumed, NULL);
    k = lnmnfn(num, (int32_t)n, model, out, NULL);
    if (k != strlen(want) || memcmp(out, want, k) != 0) {
        printf("%s of %s: got '%.*s', want '%s'\n", model, value, (int)k, out, want);
        return 1;
    }
    return 0;
}

int main(void) {
    int failed = 0, round;
    for (round = 0; round < 1000; ++round) {
        failed |= expect("DATE", "0", "########");
        failed |= expect("edate", "-5", "########");
        failed |= expect("DATE", "2451545", "01/01/00");
        failed |= expect("EDATE", "2299160", "04/10/82");
    }
    if (!failed) puts("date models from C: ok");
    return failed;
}
