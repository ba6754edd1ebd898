/* A first program against the installed library: its banner and a setting. */
#include <stdio.h>
#include <string.h>

#include <velmnt23/velmnt23.h>

int main(void) {
    char banner[64];
    char value[256];
    OsStatus status;
    int32_t n;

    if (livers(banner, sizeof banner) == 0) return 1;
    printf("%s\n", banner);

    memset(value, 0, sizeof value);
    n = sltbev(&status, "NLS_LANG", 8, value, sizeof value - 1, SLTBEV_INDIRECT);
    if (n >= 0)
        printf("NLS_LANG=%s\n", value);
    else
        printf("NLS_LANG is not set (status %u)\n", (unsigned)status.error_code);
    return 0;
}
