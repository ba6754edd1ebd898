/*
 * Checks the two banner writers and the small frame helpers. One table drives both writers through
 * too little room, a null buffer and sufficient room. The scoped area test passes a local record
 * through the callback's context pointer to see what the callback received.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "velmnt23/frame.h"

namespace {

struct BannerCase {
    const char *name;
    uint32_t (*write)(char *, uint32_t);
    uint32_t length;
};

// The lengths leave out the closing zero, so a writer needs length + 1 bytes and returns that
// count; a room of exactly length is refused.
const BannerCase banners[] = {{"livers", livers, 37}, {"lmfver", lmfver, 47}};

TEST(Banner, WrittenWholeOrNotAtAll) {
    for (const BannerCase &c : banners) {
        SCOPED_TRACE(c.name);
        char buf[64];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(c.write(buf, c.length), 0u);
        EXPECT_EQ(buf[0], 'x');
        EXPECT_EQ(c.write(buf, 0), 0u);
        EXPECT_EQ(c.write(nullptr, 64), 0u);
        EXPECT_EQ(c.write(buf, c.length + 1), c.length + 1);
        EXPECT_EQ(std::strlen(buf), c.length);
        EXPECT_EQ(buf[c.length + 1], 'x') << "nothing written past the zero";
        EXPECT_NE(std::strstr(buf, "VELMNT23"), nullptr);
        EXPECT_NE(std::strstr(buf, "23.1"), nullptr);
    }
}

TEST(Frame, ScopedAreaLivesForTheCallback) {
    struct Seen {
        void *area = nullptr;
        int calls = 0;
    } seen;
    // The lambda captures nothing because its results travel through the context pointer.
    smaacb(
        [](void *ctx, void *area) {
            auto *s = static_cast<Seen *>(ctx);
            s->area = area;
            ++s->calls;
            if (area) std::memset(area, 0xA5, 100);
        },
        &seen, 100);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_NE(seen.area, nullptr);
}

TEST(Frame, EmptyStringAndNoOp) {
    EXPECT_EQ(std::strlen(lunulstr), 0u);
    EXPECT_EQ(sizeof lunulstr, 4u);
    void (*op)(void) = lunoop;
    op();
}

} // namespace
