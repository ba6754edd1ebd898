// The generated multibyte data (src/chars/tables): its shape follows // it belongs to the right charsets, and descriptors that point at multibyte
// data point at this data.
#include <gtest/gtest.h>

#include "chars/tables/multibyte.hpp"
#include "chars_support.hpp"

namespace {

using vel::chars::MbNode;
using vel::chars::multibyte_entry;

// The depth of the tree under a lead byte: inner nodes passed before a leaf,
// following the first child that is an inner node.
uint32_t depth(const MbNode *n) {
    uint32_t d = 0;
    while (n->inner) {
        const MbNode *next = n->children[0];
        for (uint32_t b = 0; b <= (n->mask | 3u); ++b)
            if (n->children[b]->inner) next = n->children[b];
        n = next;
        ++d;
    }
    return d;
}

TEST(MultibyteTables, ShapeAndOwnership) {
    uint32_t multibyte = 0;
    for (uint16_t i = 0; lictbn[i]; ++i) {
        const CharsetDesc *d = lictbn[i];
        SCOPED_TRACE(d->name);
        const vel::chars::MultibyteEntry *e = multibyte_entry(i);
        if (d->flags & LIC_SINGLE_BYTE) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ++multibyte;
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->name, d->name);
        EXPECT_EQ(e->set->first_wide, d->first_wide_code);
        EXPECT_EQ(e->set->last_wide, d->last_wide_code);
        if (d->property_tree) EXPECT_EQ(d->property_tree, static_cast<const void *>(e->tree));
        if (d->multibyte_upper_offsets) EXPECT_EQ(d->multibyte_upper_offsets, e->set->upper_deltas);
        if (d->multibyte_lower_offsets) EXPECT_EQ(d->multibyte_lower_offsets, e->set->lower_deltas);
        if (d->wide_forms) EXPECT_EQ(d->wide_forms, e->set->wide_forms);
        const MbNode *root = e->tree;
        ASSERT_NE(root->inner, 0u);
        EXPECT_EQ(root->mask, 0xFF);
        const uint16_t *lead = (d->flags & LIC_SHIFT_BASED) ? d->shifted_lead_bytes : d->lead_bytes;
        for (uint32_t b = 0; b < 256; ++b) {
            const MbNode *child = root->children[b];
            ASSERT_NE(child, nullptr);
            const uint32_t trail = lead[b] & 3u;
            if (trail == 0) {
                EXPECT_EQ(child->inner, 0u) << b;
                continue;
            }
            // A lead byte's subtree has one inner level per byte beyond the second
            // (or is a single leaf when it holds no character).
            const uint32_t dd = depth(child);
            EXPECT_TRUE(dd == trail - 1 || dd == 0) << b;
        }
        // Lower-casing deltas at 4-7 and upper-casing deltas at 8-15; the rest 0.
        for (uint32_t k = 0; k < 16; ++k) {
            if (k < 4 || k > 7) EXPECT_EQ(e->set->lower_deltas[k], 0u) << k;
            if (k < 8) EXPECT_EQ(e->set->upper_deltas[k], 0u) << k;
        }
    }
    EXPECT_EQ(multibyte, 16u);
}

TEST(MultibyteTables, ShiftJisExamples) {
    const vel::chars::MultibyteEntry *e = multibyte_entry(chartest::charset_index("JA16SJIS"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->set->lower_deltas[5], 0x21u);
    EXPECT_EQ(e->set->upper_deltas[9], static_cast<uint32_t>(-0x21));
    EXPECT_EQ(e->set->wide_forms[0x41], 0x8260u);
    EXPECT_EQ(e->set->wide_forms[0x20], 0x8140u);
    EXPECT_EQ(e->set->wide_forms[0x7F], 0u);
    EXPECT_EQ(e->set->first_wide, 0x20);
    EXPECT_EQ(e->set->last_wide, 0x7F);
}

} // namespace
