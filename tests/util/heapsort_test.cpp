/*
 * Checks the heap sort lmfsrt, and lmfsrx with its context argument, not only for sorted output
 * but for the exact sequence of comparisons. by_key logs the tags of each compared pair into a
 * shared string, which sorted() clears before a run and returns with the final order. A small
 * model performs the same steps and keeps its own log, and the two results must be equal. Because
 * equal keys are not kept in their input order, the tags are what shows a change in the steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "velmnt23/util.h"

namespace {

// An element: a sort key and a tag that tells equal keys apart. Comparisons
// look at the key only and log the tags of (a, b).
struct Item {
    int32_t key;
    char tag;
    char filler[3];
};

// Shared by the tests and added to by by_key, so it has to be cleared before a run whose log is
// examined.
std::string calls; // "ab,ba," ... one pair per comparison

int by_key(const void *a, const void *b) {
    const auto *x = static_cast<const Item *>(a), *y = static_cast<const Item *>(b);
    calls += x->tag;
    calls += y->tag;
    calls += ',';
    // The difference of two comparisons gives -1, 0 or 1 without the overflow that subtracting the
    // keys could cause.
    return (x->key > y->key) - (x->key < y->key);
}

// Tags follow the input order from a and start again at a after 26 elements.
std::vector<Item> items(const std::vector<int32_t> &keys) {
    std::vector<Item> v;
    for (size_t i = 0; i < keys.size(); ++i)
        v.push_back(Item{keys[i], static_cast<char>('a' + i % 26), {}});
    return v;
}

std::string tags(const std::vector<Item> &v) {
    std::string s;
    for (const Item &i : v) s += i.tag;
    return s;
}

// The heap sort steps as a small model over positions 1 to n: it returns
// the final order of the tags and logs its comparisons the same way.
struct Model {
    std::vector<Item> a; // a[0] unused
    std::string log;

    int cmp(size_t x, size_t y) {
        log += a[x].tag;
        log += a[y].tag;
        log += ',';
        return (a[x].key > a[y].key) - (a[x].key < a[y].key);
    }

    // First builds a heap with the largest key at the root, then repeatedly moves the root behind
    // the shrinking heap and lets the element that took its place sink.
    void run() {
        const size_t n = a.size() - 1;
        if (n < 2) return;
        // A new element rises only while it is strictly greater than its parent, at i / 2, so
        // equal keys stay where they are.
        for (size_t k = 2; k <= n; ++k)
            for (size_t i = k; i > 1 && cmp(i, i / 2) > 0; i /= 2) std::swap(a[i], a[i / 2]);
        for (size_t m = n; m >= 2; --m) {
            std::swap(a[1], a[m]);
            const size_t heap = m - 1;
            // With one element left nothing can sink. Going on here means that no comparison is
            // logged for the last exchange.
            if (heap <= 1) continue;
            size_t j = 1;
            while (2 * j <= heap) {
                size_t c = 2 * j;
                // The left child is taken only if it is strictly greater, so a tie goes to the
                // right. Changing this to >= would still sort but give another order of equal
                // keys.
                if (c + 1 <= heap && !(cmp(c, c + 1) > 0)) c = c + 1;
                // The sinking element stops at a child with an equal key.
                if (!(cmp(c, j) > 0)) break;
                std::swap(a[c], a[j]);
                j = c;
            }
        }
    }
};

std::pair<std::string, std::string> model(const std::vector<Item> &v) {
    Model m;
    // The empty item fills position 0, so that the children of j are at 2 * j and 2 * j + 1.
    m.a.push_back(Item{});
    m.a.insert(m.a.end(), v.begin(), v.end());
    m.run();
    return {tags(std::vector<Item>(m.a.begin() + 1, m.a.end())), m.log};
}

// Takes the items by value, so the caller's vector stays unsorted and can be given to the model.
std::pair<std::string, std::string> sorted(std::vector<Item> v) {
    calls.clear();
    lmfsrt(v.data(), static_cast<uint32_t>(v.size()), sizeof(Item), by_key);
    return {tags(v), calls};
}

TEST(UtilHeapsort, FewerThanTwoElementsMakeNoComparison) {
    calls.clear();
    lmfsrt(nullptr, 0, sizeof(Item), by_key);
    std::vector<Item> one = items({5});
    lmfsrt(one.data(), 1, sizeof(Item), by_key);
    EXPECT_EQ(calls, "");
    EXPECT_EQ(one[0].key, 5);
    int seen = 0;
    // A lambda without captures can be passed as a plain function, so the counter has to travel
    // through the context pointer.
    auto counting = [](void *context, const void *, const void *) {
        ++*static_cast<int *>(context);
        return 0;
    };
    lmfsrx(nullptr, 0, 4, counting, &seen);
    lmfsrx(one.data(), 1, sizeof(Item), counting, &seen);
    EXPECT_EQ(seen, 0);
}

// Small cases worked by hand from the stated steps.
TEST(UtilHeapsort, HandWorkedCases) {
    struct Case {
        std::vector<int32_t> keys;
        const char *order, *comparisons;
    } cases[] = {
        {{1, 2}, "ab", "ba,"},
        {{2, 1}, "ba", "ba,"},
        {{7, 7}, "ba", "ba,"},
        {{7, 7, 7}, "bca", "ba,ca,bc,"},
        // Equal children send the sinking element right: 5b is first to come up.
        {{9, 5, 5, 1}, "dbca", "ba,ca,db,bc,cd,bd,"},
        {{3, 5, 5, 1}, "dacb", "ba,cb,da,ac,cd,ad,"},
    };
    // For {7, 7, 7} building compares b with a and c with a and moves nothing. The root a goes to
    // the end, giving c b a; b is not greater than c, so the last exchange gives b c a.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        const auto [order, comparisons] = sorted(items(c.keys));
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(comparisons, c.comparisons);
        EXPECT_EQ(model(items(c.keys)),
                  std::make_pair(std::string(c.order), std::string(c.comparisons)))
            << "the model agrees with the hand";
    }
}

TEST(UtilHeapsort, FollowsTheStatedStepsExactly) {
    std::mt19937 rng(17);
    for (int round = 0; round < 400; ++round) {
        // Lengths from 0 to 39 include the cases without any comparison.
        const size_t n = rng() % 40;
        const int32_t range = 1 + static_cast<int32_t>(rng() % 8); // many equal keys
        std::vector<int32_t> keys(n);
        for (auto &k : keys) k = static_cast<int32_t>(rng() % range);
        const auto v = items(keys);
        const auto got = sorted(v);
        ASSERT_EQ(got, model(v)) << "n=" << n;
        std::vector<int32_t> expect = keys;
        std::sort(expect.begin(), expect.end());
        std::string ordered;
        std::vector<Item> out = v;
        // sorted() returns tags and log but no keys, so the items are sorted once more to check
        // the keys themselves.
        lmfsrt(out.data(), static_cast<uint32_t>(n), sizeof(Item), by_key);
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(out[i].key, expect[i]);
    }
}

// Three-byte elements: the key in the first byte; exchanges move whole elements.
TEST(UtilHeapsort, OddElementSize) {
    std::mt19937 rng(23);
    std::vector<uint8_t> data;
    const uint32_t n = 101;
    for (uint32_t i = 0; i < n; ++i) {
        const auto key = static_cast<uint8_t>(rng() % 50);
        // The second byte can be worked out from the key, and the third is the element's index,
        // which fits a byte as n is 101. An exchange that moved only part of an element would
        // break the first relation.
        data.insert(data.end(), {key, static_cast<uint8_t>(key ^ 0x5A), static_cast<uint8_t>(i)});
    }
    std::vector<uint8_t> before = data;
    lmfsrt(data.data(), n, 3, [](const void *a, const void *b) {
        return *static_cast<const uint8_t *>(a) - *static_cast<const uint8_t *>(b);
    });
    std::vector<int> seen(n, 0);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t *e = &data[3 * i];
        EXPECT_EQ(e[1], e[0] ^ 0x5A) << "element " << i << " is whole";
        ++seen[e[2]];
        if (i) EXPECT_LE(data[3 * (i - 1)], e[0]);
    }
    // Each index must turn up exactly once, so no element is lost or doubled.
    for (int s : seen) EXPECT_EQ(s, 1);
}

struct Context {
    const void *expected;
    int calls = 0;
    bool all_matched = true;
};

TEST(UtilHeapsort, ContextReachesEveryComparison) {
    std::vector<Item> v = items({4, 1, 3, 1, 5, 9, 2, 6, 5, 3, 5});
    Context context{nullptr};
    // The context holds its own address, so the callback can tell that it was given this very
    // pointer.
    context.expected = &context;
    lmfsrx(
        v.data(), static_cast<uint32_t>(v.size()), sizeof(Item),
        [](void *c, const void *a, const void *b) {
            auto *ctx = static_cast<Context *>(c);
            ++ctx->calls;
            ctx->all_matched = ctx->all_matched && c == ctx->expected;
            return by_key(a, b);
        },
        &context);
    EXPECT_GT(context.calls, 0);
    EXPECT_TRUE(context.all_matched);
    // The same steps as lmfsrt.
    const auto [order, comparisons] = model(items({4, 1, 3, 1, 5, 9, 2, 6, 5, 3, 5}));
    EXPECT_EQ(tags(v), order);
    // The log has one comma per comparison, so counting commas gives the number of calls expected.
    EXPECT_EQ(static_cast<size_t>(context.calls),
              std::count(comparisons.begin(), comparisons.end(), ','));
    for (size_t i = 1; i < v.size(); ++i) EXPECT_LE(v[i - 1].key, v[i].key);
}

TEST(UtilHeapsort, DescendingByTheComparison) {
    std::vector<Item> v = items({3, 8, 1, 9, 4});
    // Negating is enough to reverse the order, since by_key returns just -1, 0 or 1.
    lmfsrt(v.data(), 5, sizeof(Item), [](const void *a, const void *b) { return -by_key(a, b); });
    std::vector<int32_t> keys;
    for (const Item &i : v) keys.push_back(i.key);
    EXPECT_EQ(keys, (std::vector<int32_t>{9, 8, 4, 3, 1}));
}

// Without a comparison function both entry points must return with the array unchanged.
TEST(UtilHeapsort, NullComparisonLeavesTheArray) {
    std::vector<Item> v = items({3, 1, 2});
    lmfsrt(v.data(), 3, sizeof(Item), nullptr);
    lmfsrx(v.data(), 3, sizeof(Item), nullptr, nullptr);
    EXPECT_EQ(tags(v), "abc");
}

} // namespace
