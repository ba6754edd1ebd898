// Leaving a date routine through its error handler: by longjmp, as a C caller
// does, and by a C++ throw. Either way the routine has written nothing and the
// context works on afterwards.
#include "date_support.hpp"

#include <csetjmp>

using namespace datetest;

namespace {

struct JumpPoint {
    std::jmp_buf where;
    int32_t code = 0;
    int calls = 0;
};

extern "C" void jump_on_error(DateCtx *ctx, int32_t code) {
    auto *point = static_cast<JumpPoint *>(ctx->user_data);
    point->code = code;
    ++point->calls;
    std::longjmp(point->where, 1);
}

// Each call fails with its code; out must keep its sentinel.
struct Failing {
    const char *what;
    int32_t code;
    void (*call)(DateCtx *, DateRec *out);
};

const Failing failing[] = {
    {"ldtadm past 4712", 1841,
     [](DateCtx *c, DateRec *o) {
         const DateRec in = rec(4712, 12, 1);
         ldtadm(c, o, &in, 1);
     }},
    {"ldtads below day 1", 1854,
     [](DateCtx *c, DateRec *o) {
         const DateRec in = rec(-4712, 1, 1);
         const DateDelta d{-1, 0};
         ldtads(c, o, &in, &d);
     }},
    {"ldtnxd below day 1", 1854,
     [](DateCtx *c, DateRec *o) {
         const DateRec in = rec(-4713, 1, 1);
         ldtnxd(c, o, &in, 1);
     }},
    {"ldttrn bad unit", 1421,
     [](DateCtx *c, DateRec *o) {
         const DateRec in = rec(1995, 1, 1);
         ldttrn(c, o, &in, 11);
     }},
    {"ldtrnd past 4712", 1841,
     [](DateCtx *c, DateRec *o) {
         const DateRec in = rec(4712, 7, 1);
         ldtrnd(c, o, &in, 10);
     }},
    {"ldtjtc day 0", 1854,
     [](DateCtx *c, DateRec *o) { ldtjtc(c, 0, &o->year, &o->month, &o->day); }},
    {"ldtdyc day 366", 1848,
     [](DateCtx *c, DateRec *o) { ldtdyc(c, 1995, 366, &o->month, &o->day); }},
    {"ldtgtz", 1857,
     [](DateCtx *c, DateRec *o) { o->year = static_cast<int16_t>(ldtgtz(c, "xyz", 3)); }},
};

TEST(Handler, LongjmpLeavesCleanly) {
    JumpPoint point;
    DateCtx ctx{};
    ctx.on_error = jump_on_error;
    ctx.user_data = &point;
    for (const Failing &f : failing) {
        // static: the record is read after the jump, so it must not live in a register.
        static DateRec out;
        out = rec(1111, 11, 11);
        point.code = 0;
        if (setjmp(point.where) == 0) {
            f.call(&ctx, &out);
            ADD_FAILURE() << f.what << " returned";
        }
        EXPECT_EQ(point.code, f.code) << f.what;
        EXPECT_EQ(out.year, 1111) << f.what;
        EXPECT_EQ(out.month, 11) << f.what;
        EXPECT_EQ(out.day, 11) << f.what;
    }
    EXPECT_EQ(point.calls, static_cast<int>(sizeof failing / sizeof failing[0]));
    // The context serves on after the jumps.
    DateRec in = rec(1995, 1, 31), out{};
    ldtadm(&ctx, &out, &in, 1);
    EXPECT_EQ(out.day, 28);
}

TEST(Handler, ThrowLeavesCleanly) {
    DateCtx ctx = context();
    for (const Failing &f : failing) {
        DateRec out = rec(1111, 11, 11);
        EXPECT_EQ(error_of([&] { f.call(&ctx, &out); }), f.code) << f.what;
        EXPECT_EQ(out.year, 1111) << f.what;
        EXPECT_EQ(out.day, 11) << f.what;
    }
}

// A handler that returns (against its contract) or none at all: the routine
// gives up without writing.
extern "C" void returning_handler(DateCtx *ctx, int32_t code) {
    *static_cast<int32_t *>(ctx->user_data) = code;
}

TEST(Handler, ReturningHandlerWritesNothing) {
    int32_t seen = 0;
    DateCtx ctx{};
    ctx.on_error = returning_handler;
    ctx.user_data = &seen;
    for (const Failing &f : failing) {
        seen = 0;
        DateRec out = rec(1111, 11, 11);
        f.call(&ctx, &out);
        EXPECT_EQ(seen, f.code) << f.what;
        if (f.code == 1857)
            EXPECT_EQ(out.year, -1) << "ldtgtz returns -1";
        else
            EXPECT_EQ(out.year, 1111) << f.what;
        DateCtx bare{};
        f.call(&bare, &out);
    }
}

} // namespace
