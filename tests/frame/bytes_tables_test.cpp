/*
 * Checks lookups in tables of name and value pairs. ltbval halves a sorted table to find a name
 * and gives its value, or 0 when the name is absent; ltbnam goes the other way and gives a name
 * for a value, or null. The table must be sorted in the order that the case flag selects.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "velmnt23/bytes.h"

namespace {

// Sorted by byte value, so the capital 'Z' (0x5A) comes before every small letter.
const LtbEntry sorted[] = {{"Zulu", 26}, {"alpha", 1},  {"beta", 2}, {"delta", 4},
                           {"gamma", 3}, {"omega", 24}, {"pi", 16}};
const uint32_t sorted_count = sizeof sorted / sizeof sorted[0];

// Sorted without regard to case; by byte value "DELTA" would have to come before "beta".
const LtbEntry caseless[] = {{"Alpha", 1}, {"beta", 2}, {"DELTA", 4}, {"gamma", 3}, {"Zulu", 26}};

TEST(BytesTables, ByNameFindsEachEntry) {
    // The start of a sorted table is itself sorted, so each count from 1 up is a valid table and
    // exercises different probe paths.
    for (uint32_t count = 1; count <= sorted_count; ++count)
        for (uint32_t i = 0; i < count; ++i) {
            SCOPED_TRACE(testing::Message() << count << " " << sorted[i].name);
            EXPECT_EQ(ltbval(sorted, count, sorted[i].name, 0), sorted[i].value);
        }
}

TEST(BytesTables, ByNameAbsent) {
    for (const char *name : {"", "ALPHA", "aa", "zeta", "zzz", "Zulu ", "epsilon", "\xff"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ltbval(sorted, sorted_count, name, 0), 0);
    }
    // A count of 0 finds nothing, and the table pointer may then be null.
    EXPECT_EQ(ltbval(sorted, 0, "alpha", 0), 0);
    EXPECT_EQ(ltbval(nullptr, 0, "alpha", 0), 0);
}

TEST(BytesTables, ByNameIgnoringCase) {
    struct Case {
        const char *name;
        int32_t value;
    } cases[] = {{"alpha", 1}, {"ALPHA", 1}, {"Beta", 2},  {"delta", 4},
                 {"GAMMA", 3}, {"zulu", 26}, {"omega", 0}, {"alph", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ltbval(caseless, 5, c.name, 1), c.value);
        EXPECT_EQ(ltbval(caseless, 5, c.name, -7), c.value) << "any non-zero flag";
    }
    EXPECT_EQ(ltbval(caseless, 5, "ALPHA", 0), 0) << "bytewise, ALPHA is not in the table";
}

// The midpoint is (low + high) / 2, so with duplicate names the first probe decides.
TEST(BytesTables, ByNameProbesTheMidpoint) {
    // Both bounds are inclusive: five entries give (0 + 4) / 2 = 2, the "b" with value 3, and four
    // entries give (0 + 3) / 2 = 1, the "b" with value 2.
    const LtbEntry five[] = {{"a", 1}, {"b", 2}, {"b", 3}, {"b", 4}, {"c", 5}};
    EXPECT_EQ(ltbval(five, 5, "b", 0), 3);
    const LtbEntry four[] = {{"a", 1}, {"b", 2}, {"b", 3}, {"c", 4}};
    EXPECT_EQ(ltbval(four, 4, "b", 0), 2);
    // Unsorted: "m" is passed over because the probes go a, then z.
    const LtbEntry unsorted[] = {{"m", 1}, {"a", 2}, {"z", 3}};
    EXPECT_EQ(ltbval(unsorted, 3, "a", 0), 2);
    EXPECT_EQ(ltbval(unsorted, 3, "m", 0), 0);
    EXPECT_EQ(ltbval(unsorted, 3, "z", 0), 3);
}

TEST(BytesTables, ByValue) {
    // "two" and "deux" share the value 2, and the earlier entry wins. This table follows no order,
    // and ltbnam needs none.
    const LtbEntry table[] = {{"one", 1}, {"two", 2}, {"deux", 2}, {"minus", -1}};
    EXPECT_STREQ(ltbnam(table, 4, 2), "two");
    EXPECT_STREQ(ltbnam(table, 4, -1), "minus");
    EXPECT_EQ(ltbnam(table, 4, 3), nullptr);
    EXPECT_EQ(ltbnam(table, 3, -1), nullptr) << "the count bounds the search";
    EXPECT_EQ(ltbnam(nullptr, 0, 1), nullptr);
}

} // namespace
