/* A C caller leaves failing date routines through its handler by longjmp, the
   way a C program recovers, and then goes on using the same context. */
#include <setjmp.h>
#include <stdio.h>

#include "velmnt23/velmnt23.h"

static jmp_buf recovery;
static int32_t last_code;

static void leave(DateCtx *ctx, int32_t code) {
    (void)ctx;
    last_code = code;
    longjmp(recovery, 1);
}

static int expect_failure(DateCtx *ctx, int which, int32_t code) {
    static DateRec out;
    DateRec in = {4712, 12, 1, 0, 0, 0, 0};
    out.year = 1111;
    last_code = 0;
    if (setjmp(recovery) == 0) {
        if (which == 0) ldtadm(ctx, &out, &in, 1);
        if (which == 1) (void)ldtgtz(ctx, "utc", 0);
        if (which == 2) ldtjtc(ctx, 0, &out.year, &out.month, &out.day);
        fprintf(stderr, "case %d returned\n", which);
        return 1;
    }
    if (last_code != code || out.year != 1111) {
        fprintf(stderr, "case %d: code %d, year %d\n", which, (int)last_code, (int)out.year);
        return 1;
    }
    return 0;
}

int main(void) {
    DateCtx ctx = {0};
    DateRec in = {1996, 1, 31, 0, 0, 0, 0}, out;
    int failures = 0;
    ctx.on_error = leave;
    failures += expect_failure(&ctx, 0, 1841);
    failures += expect_failure(&ctx, 1, 1857);
    failures += expect_failure(&ctx, 2, 1854);
    ldtadm(&ctx, &out, &in, 1);
    if (out.month != 2 || out.day != 29) ++failures;
    return failures != 0;
}
