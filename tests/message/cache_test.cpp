// The block cache: every path from no cache to a preloaded area, with the
// number of block reads each one makes.
#include <deque>

#include "message_support.hpp"

namespace {

using msgtest::Layout;
using msgtest::reads;
using msgtest::TempDir;

// Six messages, two a block: 10 20 | 30 40 | 50 60 (one index block).
class Cache : public ::testing::Test {
  protected:
    void SetUp() override {
        Layout l;
        l.per_block = 2;
        path_ = dir_.put("F.MSB", msgtest::write_file(msgtest::numbered(6, 10, 10), l));
        lmsritp(&h_, "P", "F", nullptr, nullptr, &full_size_, path_.c_str());
        ASSERT_EQ(h_.state, LMSR_STATE_OPEN);
        ASSERT_EQ(h_.message_block_count, 3u);
    }
    void TearDown() override { lmsrtrm(&h_); }

    // Reads a lookup of number makes, checking it finds the message.
    uint64_t lookup(uint32_t number) {
        uint64_t before = reads();
        std::string text = lmsrgbf(&h_, number, nullptr, 0);
        EXPECT_EQ(text, "text of message " + std::to_string(number));
        EXPECT_EQ(h_.result, 0u);
        return reads() - before;
    }
    uint64_t bind(std::vector<uint8_t> &area, uint32_t mode, uint32_t preload) {
        lmsrcin(area.data(), static_cast<uint32_t>(area.size()), mode);
        uint64_t before = reads();
        lmsrcbn(&h_, area.data(), preload);
        return reads() - before;
    }
    // Areas live until the handle is terminated in TearDown.
    std::vector<uint8_t> &make_area(size_t size, uint8_t fill = 0) {
        areas_.emplace_back(size, fill);
        return areas_.back();
    }
    MsgCache header(const std::vector<uint8_t> &area) {
        MsgCache c;
        std::memcpy(&c, area.data(), sizeof c);
        return c;
    }

    TempDir dir_;
    std::string path_;
    MsgHandle h_{};
    uint32_t full_size_ = 0;
    std::deque<std::vector<uint8_t>> areas_;
};

TEST_F(Cache, NoneReadsThreeBlocksEveryTime) {
    EXPECT_EQ(lookup(30), 3u);
    EXPECT_EQ(lookup(30), 3u);
    // A number the first-level index excludes costs one read, one between messages three.
    uint64_t before = reads();
    lmsrgbf(&h_, 61, nullptr, 0);
    EXPECT_EQ(reads() - before, 1u);
    before = reads();
    lmsrgbf(&h_, 35, nullptr, 0);
    EXPECT_EQ(reads() - before, 3u);
    EXPECT_EQ(h_.result, 2u);
}

TEST_F(Cache, AreaBelowTheHeaderSizeIsMarkedAndIgnored) {
    std::vector<uint8_t> &area = make_area(40, 0xAA);
    lmsrcin(area.data(), 31, 0);
    EXPECT_EQ(area[0], LMSR_UNUSABLE);
    for (size_t i = 1; i < area.size(); ++i) ASSERT_EQ(area[i], 0xAA) << i;
    lmsrcbn(&h_, area.data(), 1);
    EXPECT_EQ(h_.cache, nullptr);
    EXPECT_EQ(lookup(10), 3u);
    lmsrcin(nullptr, 100, 0); // nothing to prepare
    area.assign(40, 0xAA);
    lmsrcin(area.data(), 0, 0); // no byte to mark
    for (size_t i = 0; i < area.size(); ++i) ASSERT_EQ(area[i], 0xAA) << i;
}

TEST_F(Cache, AreaTooSmallForASlotKeepsTheFirstLevelIndex) {
    std::vector<uint8_t> &area = make_area(40);
    EXPECT_EQ(bind(area, 0, 0), 1u); // block 2
    ASSERT_NE(h_.cache, nullptr);
    MsgCache c = header(area);
    EXPECT_EQ(c.first_index, 32u);
    EXPECT_EQ(c.index_block_count, 1u);
    EXPECT_EQ(c.free_messages, 0u);
    EXPECT_EQ(c.free_index, 0u);
    EXPECT_EQ(c.flags & LMSR_WHOLE_BLOCKS, 0u);
    EXPECT_EQ(lookup(30), 2u);
    EXPECT_EQ(lookup(30), 2u);
}

TEST_F(Cache, OneMessageSlots) {
    // Every index block (one of 20 bytes) and two one-message slots.
    std::vector<uint8_t> &area = make_area(32 + 20 + 2 * 148);
    EXPECT_EQ(bind(area, 1, 0), 2u);
    EXPECT_EQ(header(area).flags, LMSR_ALL_INDEX_CACHED);
    EXPECT_EQ(lookup(30), 1u);
    EXPECT_EQ(lookup(30), 0u);
    EXPECT_EQ(lookup(40), 1u); // same block, another message: a slot of its own
    EXPECT_EQ(lookup(30), 0u);
    EXPECT_EQ(lookup(40), 0u);
    EXPECT_EQ(lookup(10), 1u); // takes the least recently used slot (30)
    EXPECT_EQ(lookup(40), 0u);
    EXPECT_EQ(lookup(30), 1u);
    // A number the index rules out costs nothing.
    uint64_t before = reads();
    lmsrgbf(&h_, 99, nullptr, 0);
    EXPECT_EQ(reads() - before, 0u);
    EXPECT_EQ(h_.result, 2u);
}

TEST_F(Cache, WholeBlockSlotsReuseTheLeastRecentlyUsed) {
    std::vector<uint8_t> &area = make_area(32 + 20 + 2 * 524);
    EXPECT_EQ(bind(area, 0, 0), 2u);
    EXPECT_EQ(header(area).flags, LMSR_ALL_INDEX_CACHED | LMSR_WHOLE_BLOCKS);
    EXPECT_EQ(lookup(10), 1u);
    EXPECT_EQ(lookup(20), 0u); // the same block
    EXPECT_EQ(lookup(30), 1u);
    EXPECT_EQ(lookup(10), 0u);
    EXPECT_EQ(lookup(50), 1u); // replaces block 2, used least recently
    EXPECT_EQ(lookup(10), 0u);
    EXPECT_EQ(lookup(40), 1u); // replaces block 3
    EXPECT_EQ(lookup(60), 1u); // replaces block 1
    EXPECT_EQ(lookup(30), 0u);
    // A number inside a cached block's range that is no message: fallback, no read.
    uint64_t before = reads();
    lmsrgbf(&h_, 35, nullptr, 0);
    EXPECT_EQ(reads() - before, 0u);
    EXPECT_EQ(h_.result, 2u);
}

TEST_F(Cache, TooSmallForWholeBlocksFallsBackToOneMessageSlots) {
    std::vector<uint8_t> &area = make_area(32 + 20 + 300); // under 524 left: two 148-byte slots
    EXPECT_EQ(bind(area, 0, 0), 2u);
    EXPECT_EQ(header(area).flags & LMSR_WHOLE_BLOCKS, 0u);
    EXPECT_EQ(lookup(10), 1u);
    EXPECT_EQ(lookup(10), 0u);
    EXPECT_EQ(lookup(20), 1u);
}

TEST_F(Cache, PreloadedAreaClosesTheFileAndReadsNothing) {
    EXPECT_EQ(full_size_, 3u * 524 + 32);
    std::vector<uint8_t> &area = make_area(full_size_);
    EXPECT_EQ(bind(area, 1, 1), 3u); // preload asks for whole blocks whatever the mode
    EXPECT_EQ(h_.state, LMSR_STATE_CACHED);
    EXPECT_EQ(h_.file, SLFILE_INVALID);
    EXPECT_NE(header(area).flags & LMSR_WHOLE_BLOCKS, 0u);
    for (uint32_t n = 10; n <= 60; n += 10) EXPECT_EQ(lookup(n), 0u);
    uint64_t before = reads();
    for (uint32_t n : {1u, 15u, 61u, 65535u}) {
        std::string text = lmsrgbf(&h_, n, nullptr, 0);
        EXPECT_EQ(h_.result, 2u);
        EXPECT_EQ(text.back(), '\n');
    }
    EXPECT_EQ(reads() - before, 0u);
    // Terminating puts every slot back on the free list.
    lmsrtrm(&h_);
    MsgCache c = header(area);
    EXPECT_NE(c.free_messages, 0u);
    EXPECT_EQ(h_.state, 0u);
    EXPECT_EQ(h_.cache, nullptr);
}

TEST_F(Cache, PreloadIntoAnAreaTooSmallLoadsWhatFits) {
    std::vector<uint8_t> &area = make_area(full_size_ - 1);
    // Index blocks first (block 2 and the one index block), then two of the three blocks.
    EXPECT_EQ(bind(area, 0, 1), 4u);
    EXPECT_EQ(h_.state, LMSR_STATE_OPEN);
    EXPECT_EQ(lookup(10), 0u);
    EXPECT_EQ(lookup(30), 0u);
    EXPECT_EQ(lookup(50), 1u);
}

TEST_F(Cache, RebindingAndTerminatingAreSafe) {
    std::vector<uint8_t> &a = make_area(32 + 20 + 524), &b = make_area(full_size_);
    bind(a, 0, 0);
    EXPECT_EQ(lookup(10), 1u);
    bind(b, 0, 1);
    EXPECT_EQ(h_.cache, reinterpret_cast<MsgCache *>(b.data()));
    EXPECT_EQ(lookup(10), 0u);
    // Binding to a handle that has no open file does nothing.
    MsgHandle none{};
    lmsrcbn(&none, a.data(), 1);
    EXPECT_EQ(none.cache, nullptr);
    lmsrcbn(nullptr, a.data(), 1);
}

// Three index blocks (one message a block); the area takes the first-level
// index and one index slot but no message slot.
TEST(CacheIndex, PartialIndexCachingReusesItsSlot) {
    TempDir dir;
    Layout l;
    l.per_block = 1;
    std::string path = dir.put("F.MSB", msgtest::write_file(msgtest::numbered(600, 1, 1), l));
    MsgHandle h{};
    lmsritp(&h, "P", "F", nullptr, nullptr, nullptr, path.c_str());
    ASSERT_EQ(h.index_block_count, 3u);
    std::vector<uint8_t> area(32 + 6 + 524 + 100);
    lmsrcin(area.data(), static_cast<uint32_t>(area.size()), 0);
    uint64_t before = reads();
    lmsrcbn(&h, area.data(), 0);
    EXPECT_EQ(reads() - before, 1u);
    auto cost = [&](uint32_t n) {
        uint64_t at = reads();
        EXPECT_EQ(std::string(lmsrgbf(&h, n, nullptr, 0)), "text of message " + std::to_string(n));
        return reads() - at;
    };
    EXPECT_EQ(cost(5), 2u);   // index block 1 and the message block
    EXPECT_EQ(cost(200), 1u); // index block 1 is cached
    EXPECT_EQ(cost(590), 2u); // index block 3 takes the slot
    EXPECT_EQ(cost(591), 1u);
    EXPECT_EQ(cost(5), 2u);
    lmsrtrm(&h);
    // With room for every index block, only message blocks are read.
    lmsritp(&h, "P", "F", nullptr, nullptr, nullptr, path.c_str());
    std::vector<uint8_t> all(32 + 2 * 524 + 12 + 2 * 88);
    lmsrcin(all.data(), static_cast<uint32_t>(all.size()), 0);
    before = reads();
    lmsrcbn(&h, all.data(), 0);
    EXPECT_EQ(reads() - before, 4u);
    EXPECT_NE(all[0] & LMSR_ALL_INDEX_CACHED, 0);
    EXPECT_EQ(cost(5), 1u);
    EXPECT_EQ(cost(300), 1u);
    EXPECT_EQ(cost(600), 1u);
    lmsrtrm(&h);
}

} // namespace
