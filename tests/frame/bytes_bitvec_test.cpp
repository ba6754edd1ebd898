/*
 * Tests the calls that convert between flag bytes and packed bits, copy bits from any offset and
 * combine bit vectors. Bit i lives in byte i / 8 at position i % 8, counted from the lowest bit,
 * and bit_at reads by that rule so results can be checked independently. Most buffers carry an
 * extra or preset byte to show how far each call writes.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "velmnt23/bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool bit_at(const Bytes &v, uint32_t i) {
    return (v[i / 8] >> (i % 8)) & 1;
}

TEST(BytesBitvec, PackEdgeCase) {
    const uint8_t bytes[] = {1, 0, 1};
    uint8_t bits = 0xF8;
    // The low three bits become 101 and the upper five keep their ones: 0xF8 turns into 0xFD.
    lbitvpk(&bits, bytes, 3, 1);
    EXPECT_EQ(bits, 0xFD);
}

TEST(BytesBitvec, PackRewritesWholeBytesAndKeepsHighBitsOfThePartialOne) {
    struct Case {
        uint32_t n;
        // A byte counts as set when it shares any bit with the mask. With mask 0x06 the bytes 4,
        // 2, 6 and 0xFF at places 0, 1, 3 and 6 give 0x4B.
        uint8_t mask;
        Bytes bytes, before, after;
    } cases[] = {
        {0, 0xFF, {}, {0x5A}, {0x5A}},
        {8, 0x01, {1, 0, 0, 0, 0, 0, 0, 1}, {0x7E}, {0x81}},
        {8, 0x06, {4, 2, 1, 6, 0, 0xF9, 0xFF, 8}, {0x00}, {0x4B}},
        {9, 0x80, {0x80, 0, 0, 0, 0, 0, 0, 0, 0x80}, {0xFF, 0xF0}, {0x01, 0xF1}},
        {9, 0x80, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xFF}, {0x00, 0xFE}},
        {12, 0x01, {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1}, {0x00, 0x50}, {0xFF, 0x5A}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        Bytes bits = c.before;
        lbitvpk(bits.data(), c.bytes.data(), c.n, c.mask);
        EXPECT_EQ(bits, c.after);
    }
}

TEST(BytesBitvec, UnpackSetsAndClearsOnlyTheMask) {
    const Bytes bits = {0x05}; // bits 0 and 2
    Bytes bytes = {0xF0, 0xF3, 0x00, 0x33, 0x77};
    // Bits 0 and 2 set both mask bits in their bytes, bits 1 and 3 clear them, and the upper half
    // of each byte stays as it was.
    lbitvu(bytes.data(), bits.data(), 4, 0x03);
    EXPECT_EQ(bytes, (Bytes{0xF3, 0xF0, 0x03, 0x30, 0x77})) << "byte 4 is beyond n";
}

TEST(BytesBitvec, UnpackThenPackRoundTrips) {
    std::mt19937 rng(7);
    for (uint32_t n : {1u, 7u, 8u, 9u, 31u, 64u, 100u}) {
        SCOPED_TRACE(n);
        Bytes bits((n + 7) / 8);
        for (auto &b : bits) b = static_cast<uint8_t>(rng());
        Bytes bytes(n, 0x55);
        lbitvu(bytes.data(), bits.data(), n, 0x80);
        // The filler 0x55 has its top bit clear, so setting the mask 0x80 gives 0xD5.
        for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(bytes[i], bit_at(bits, i) ? 0xD5 : 0x55);
        Bytes packed(bits.size(), 0);
        lbitvpk(packed.data(), bytes.data(), n, 0x80);
        // Only n bits are compared: the source's last byte holds random bits beyond n, while the
        // packed copy has zeros there.
        for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(bit_at(packed, i), bit_at(bits, i));
    }
}

TEST(BytesBitvec, CopyFromAnOffset) {
    struct Case {
        uint32_t offset, n;
        // At offset 12 each output byte joins two halves: the high half of 0xB0 and the low half
        // of 0x7A make 0xAB.
        Bytes in, out;
    } cases[] = {
        {0, 0, {0xFF}, {}},
        {0, 8, {0xA5}, {0xA5}},
        {3, 5, {0xA8, 0x00}, {0x15}},
        {4, 8, {0x3F, 0xA2}, {0x23}},
        // Three bits copied; the rest of the output byte gets the bits that follow.
        {4, 3, {0x5F, 0xC3}, {0x35}},
        {12, 12, {0x00, 0xB0, 0x7A, 0xC1}, {0xAB, 0x17}},
        {16, 9, {0, 0, 0x11, 0x22}, {0x11, 0x22}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.n);
        Bytes out(c.out.size() + 1, 0xEE);
        lbitvcp(out.data(), c.in.data(), c.offset, c.n);
        EXPECT_EQ(Bytes(out.begin(), out.end() - 1), c.out);
        EXPECT_EQ(out.back(), 0xEE) << "nothing written past (n + 7) / 8 bytes";
    }
}

TEST(BytesBitvec, CopyMatchesBitByBit) {
    std::mt19937 rng(11);
    Bytes in(40);
    for (auto &b : in) b = static_cast<uint8_t>(rng());
    for (uint32_t offset = 0; offset < 24; ++offset)
        for (uint32_t n = 1; n <= 100; n += 3) {
            const uint32_t count = (n + 7) / 8;
            Bytes out(count);
            lbitvcp(out.data(), in.data(), offset, n);
            // The loop runs over whole output bytes, past n, because the copy fills its last byte
            // with the input bits that follow. The furthest read is bit 126, well inside the 320
            // input bits.
            for (uint32_t i = 0; i < count * 8; ++i)
                ASSERT_EQ(bit_at(out, i), bit_at(in, offset + i)) << offset << " " << n << " " << i;
        }
}

TEST(BytesBitvec, OrAndXorOverWholeBytes) {
    const Bytes a = {0x0F, 0xF0, 0x33}, b = {0x01, 0x11, 0xFF};
    Bytes out(4, 0xEE);
    lbitvo(out.data(), a.data(), b.data(), 17);
    EXPECT_EQ(out, (Bytes{0x0F, 0xF1, 0xFF, 0xEE}));
    // Nine bits round up to two bytes, so the third still holds 0xFF from the call before.
    lbitvx(out.data(), a.data(), b.data(), 9);
    EXPECT_EQ(out, (Bytes{0x0E, 0xE1, 0xFF, 0xEE}));
    out.assign(4, 0xEE);
    lbitvx(out.data(), a.data(), b.data(), 0);
    EXPECT_EQ(out[0], 0xEE);
    Bytes x = a;
    // The output may be the first input itself.
    lbitvx(x.data(), x.data(), b.data(), 24);
    EXPECT_EQ(x, (Bytes{0x0E, 0xE1, 0xCC}));
}

} // namespace
