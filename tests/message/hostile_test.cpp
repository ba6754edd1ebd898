// Files that cannot be trusted: empty, truncated in each block, of another
// kind, with counts, offsets and index entries pointing anywhere. Each gives
// the fallback text or is refused, with and without a cache (run under the
// sanitizers to show nothing is read or written out of bounds).
#include <functional>

#include "message_support.hpp"

namespace {

using msgtest::Layout;
using msgtest::le16;
using msgtest::le32;
using msgtest::TempDir;

// Twelve messages, three a block: four message blocks behind one index block.
// File blocks: 1 header, 2 first level, 3 second level, 4-7 messages.
std::string good_file() {
    // Messages 10 to 120 in steps of ten, so block 1 holds 10-30, block 2 40-60, block 3 70-90 and
    // block 4 100-120. The spoilers count on this split when they name numbers.
    Layout l;
    l.per_block = 3;
    return msgtest::write_file(msgtest::numbered(12, 10, 10), l);
}

// One way to spoil the file and what must still hold. An empty fall_back on a file that is not
// refused means the outcome of a lookup is left open: only the general checks in exercise apply.
struct Hostile {
    const char *what;
    std::function<void(std::string &)> spoil;
    bool refused;                    // the file counts as absent
    std::vector<uint32_t> fall_back; // numbers that must give the fallback text
    bool index_only = false;         // only the index is spoiled: a preloaded cache never reads it
};

// Byte offsets of the first-level index, the second-level index and message blocks 1 and 4. Blocks
// are 512 bytes, so m4 is m1 + 3 * 512 = 3072.
const size_t fl = 512, sl = 1024, m1 = 1536, m4 = 3072;

// In a message block the count is at 0 and six-byte entries follow from 2: number, attribute, text
// offset. So m1 + 2 is the number of message 10, m1 + 6 its offset, m1 + 12 the offset of message
// 20 and m1 + 24 the closing offset. An offset also ends the text before it, which is why 600 at
// m1 + 12 costs both 10 and 20, while 0x1FF there still lies in the block and must fail only 20.
std::vector<Hostile> cases() {
    // The cuts leave some data in place on purpose. The texts of block 4 end at byte 83, yet a cut
    // at 200 must lose 100 and 120, since a block that is not whole does not count. A count of 85
    // is the first that cannot fit: 2 + 6 * 86 is 518, over 512. An M of 200 passes the header
    // check because one index block covers 256, whereas 257 is refused.
    return {
        {"empty", [](std::string &f) { f.clear(); }, true, {}},
        {"header cut", [](std::string &f) { f.resize(235); }, true, {}},
        {"header only", [](std::string &f) { f.resize(236); }, false, {10, 120}},
        {"cut in the first-level index",
         [](std::string &f) { f.resize(fl + 100); },
         false,
         {10, 120}},
        {"cut in the second-level index",
         [](std::string &f) { f.resize(sl + 511); },
         false,
         {10, 120}},
        {"cut in a message block", [](std::string &f) { f.resize(m1 + 10); }, false, {10, 40, 120}},
        {"cut in the last block", [](std::string &f) { f.resize(m4 + 200); }, false, {100, 120}},
        {"kind 0", [](std::string &f) { le32(f, 50, 0); }, true, {}},
        {"kind 3", [](std::string &f) { le32(f, 50, 3); }, true, {}},
        {"no index blocks", [](std::string &f) { le32(f, 62, 0); }, true, {}},
        {"huge N", [](std::string &f) { le32(f, 62, 0x7FFFFFFF); }, true, {}},
        {"N of 257", [](std::string &f) { le32(f, 62, 257); }, true, {}},
        {"huge M", [](std::string &f) { le32(f, 66, 0xFFFFFFFF); }, true, {}},
        {"M beyond one index block", [](std::string &f) { le32(f, 66, 257); }, true, {}},
        {"M of 0", [](std::string &f) { le32(f, 66, 0); }, true, {}},
        {"M larger than the file", [](std::string &f) { le32(f, 66, 200); }, false, {}},
        {"no charset end",
         [](std::string &f) { f.replace(0, 50, std::string(50, 'A')); },
         false,
         {}},
        {"huge message count", [](std::string &f) { le16(f, m1, 0xFFFF); }, false, {10, 20, 30}},
        {"message count 0", [](std::string &f) { le16(f, m1, 0); }, false, {10, 20, 30}},
        {"count past the block", [](std::string &f) { le16(f, m1, 85); }, false, {10, 20, 30}},
        {"text offset past the block",
         [](std::string &f) { le16(f, m1 + 12, 600); },
         false,
         {10, 20}},
        {"closing offset past the block",
         [](std::string &f) { le16(f, m1 + 24, 513); },
         false,
         {30}},
        {"text offset inside the entries", [](std::string &f) { le16(f, m1 + 6, 4); }, false, {10}},
        {"offsets decreasing", [](std::string &f) { le16(f, m1 + 12, 0x1FF); }, false, {20}},
        {"entries out of order", [](std::string &f) { le16(f, m1 + 2, 0xFFFF); }, false, {10}},
        {"first-level entry 0", [](std::string &f) { le16(f, fl, 0); }, false, {10, 120}, true},
        {"first-level entry too low", [](std::string &f) { le16(f, fl, 50); }, false, {120}, true},
        {"second-level entries 0",
         [](std::string &f) { f.replace(sl, 8, std::string(8, '\0')); },
         false,
         {10, 120},
         true},
        {"second-level out of order",
         [](std::string &f) {
             // The entries become 120, 10, 90, 120. Which block a search lands on depends on how
             // it goes through them, so no number is required to fall back.
             le16(f, sl, 120);
             le16(f, sl + 2, 10);
         },
         false,
         {}},
        {"index beyond the message blocks",
         [](std::string &f) {
             // Both levels have to be raised: with the first level still at 120, the lookups of
             // 121 and 65535 would end there and not reach message block 4, which holds neither.
             le16(f, sl + 6, 65535);
             le16(f, fl, 65535);
         },
         false,
         {}},
        {"message block full of 0xFF",
         [](std::string &f) { f.replace(m1, 512, std::string(512, '\xFF')); },
         false,
         {10, 20, 30}},
    };
}

// Every lookup path over one spoiled file.
void exercise(const Hostile &c, const std::string &path, int cache_kind) {
    // cache_kind is 0 for no cache, 1 for three one-message slots, 2 for two whole-block slots and
    // 3 for a preloaded area of the size lmsritp reported.
    SCOPED_TRACE(std::string(c.what) + ", cache " + std::to_string(cache_kind));
    MsgHandle h{};
    uint32_t size = 0;
    lmsritp(&h, "P", "F", nullptr, nullptr, &size, path.c_str());
    // A refused file does not end the run: binding and lookups still go ahead on the handle
    // without a file.
    if (c.refused) {
        EXPECT_EQ(h.state, LMSR_STATE_NO_FILE);
        EXPECT_EQ(size, 0u);
    } else {
        ASSERT_EQ(h.state, LMSR_STATE_OPEN);
    }
    // Declared outside the branch because the handle may point into the area until lmsrtrm at the
    // end.
    std::vector<uint8_t> area;
    if (cache_kind > 0) {
        area.resize(cache_kind == 3   ? size
                    : cache_kind == 1 ? 32 + 20 + 3 * 148
                                      : 32 + 20 + 2 * 524);
        // A refused file reports size 0, which would leave kind 3 with an empty area; 32 bytes is
        // just the header.
        if (area.size() < 32) area.resize(32);
        lmsrcin(area.data(), static_cast<uint32_t>(area.size()), cache_kind == 1 ? 1 : 0);
        lmsrcbn(&h, area.data(), cache_kind == 3);
    }
    // The second round repeats the lookups with whatever the first left in the cache, so a bad
    // block must not turn into an answer once cached.
    for (int round = 0; round < 2; ++round) {
        // 121 lies just above the last message, 1 below the first, and 65535 is the largest number
        // an entry can hold.
        for (uint32_t n : {10u, 20u, 30u, 40u, 50u, 60u, 70u, 100u, 110u, 120u, 121u, 1u, 65535u}) {
            const char *text = lmsrgbf(&h, n, nullptr, 0);
            ASSERT_LE(std::strlen(text), 121u);
            // With a preloaded cache the spoiled index is out of play, so its numbers may be
            // found. If the preload did not complete, the state is not CACHED and the fallback is
            // still due.
            bool must_fall_back =
                c.refused ||
                (c.index_only && h.state == LMSR_STATE_CACHED
                     ? false
                     : std::find(c.fall_back.begin(), c.fall_back.end(), n) != c.fall_back.end());
            if (must_fall_back) EXPECT_EQ(h.result, 2u) << n;
            // Real messages have multiples of ten, so a hit on 1, 121 or 65535 would mean that
            // damaged data was taken for a match.
            if (h.result == 0) {
                EXPECT_EQ(n % 10, 0u);
            }
        }
    }
    lmsrtrm(&h);
}

TEST(HostileFiles, GiveTheFallbackTextOrARefusal) {
    TempDir dir;
    // Each case starts from a fresh good file, so damage does not add up; the four cache kinds
    // then share the one written file.
    for (const Hostile &c : cases()) {
        std::string f = good_file();
        c.spoil(f);
        std::string path = dir.put("F.MSB", f);
        for (int cache_kind = 0; cache_kind <= 3; ++cache_kind) exercise(c, path, cache_kind);
    }
}

TEST(HostileFiles, AFileThatIsNotThereOrIsADirectory) {
    TempDir dir;
    MsgHandle h{};
    lmsritp(&h, "P", "F", nullptr, nullptr, nullptr, (dir.path() + "/none.MSB").c_str());
    EXPECT_EQ(h.state, LMSR_STATE_NO_FILE);
    lmsritp(&h, "P", "F", nullptr, nullptr, nullptr, dir.path().c_str());
    EXPECT_EQ(h.state, LMSR_STATE_NO_FILE);
    lmsritp(&h, "P", "F", nullptr, nullptr, nullptr, "");
    EXPECT_EQ(h.state, LMSR_STATE_NO_FILE);
}

TEST(HostileFiles, PreloadOfATruncatedFileLeavesNoCache) {
    TempDir dir;
    std::string f = good_file();
    // The cut leaves the texts of block 4 intact but the block short, so the preload cannot load
    // all four blocks.
    f.resize(m4 + 100);
    MsgHandle h{};
    uint32_t size = 0;
    lmsritp(&h, "P", "F", nullptr, nullptr, &size, dir.put("F.MSB", f).c_str());
    std::vector<uint8_t> area(size);
    lmsrcin(area.data(), size, 0);
    lmsrcbn(&h, area.data(), 1);
    // A failed preload must keep the file open and drop the cache, or the lookup of 10 below would
    // have nowhere to read from.
    EXPECT_EQ(h.state, LMSR_STATE_OPEN);
    EXPECT_EQ(h.cache, nullptr);
    EXPECT_STREQ(lmsrgbf(&h, 10, nullptr, 0), "text of message 10");
    lmsrtrm(&h);
}

} // namespace
