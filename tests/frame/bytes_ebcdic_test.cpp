/*
 * Checks the conversion between ASCII and EBCDIC, both in the internal tables and through the
 * public calls. The tables must undo each other over all 256 values, known characters pin the
 * actual mapping, and further tests cover overlapping areas and a length of 0. Round trips alone
 * would accept any one-to-one table, which is why the known values are needed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "frame/bytes/ebcdic.hpp"
#include "velmnt23/bytes.h"

namespace {

// Each byte equals its index, so one conversion of this array exercises every entry of a table.
std::array<uint8_t, 256> all_bytes() {
    std::array<uint8_t, 256> a{};
    for (int i = 0; i < 256; ++i) a[i] = static_cast<uint8_t>(i);
    return a;
}

TEST(BytesEbcdic, InverseIsExact) {
    const auto &to_e = vel::bytes::ascii_to_ebcdic_table();
    const auto &to_a = vel::bytes::ebcdic_to_ascii_table();
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        // Both orders are checked, so a failure shows which table and which value broke the
        // pairing.
        EXPECT_EQ(to_a[to_e[i]], i);
        EXPECT_EQ(to_e[to_a[i]], i);
    }
}

TEST(BytesEbcdic, AllBytesRoundTripThroughTheApi) {
    const auto in = all_bytes();
    std::array<uint8_t, 256> e{}, back{};
    EXPECT_EQ(lmema2e(e.data(), in.data(), 256), e.data());
    EXPECT_EQ(lmeme2a(back.data(), e.data(), 256), back.data());
    EXPECT_EQ(back, in);
    // Every EBCDIC byte is reached once.
    std::array<int, 256> hits{};
    // With 256 inputs and 256 possible outputs, one hit for each value proves that no two
    // characters share a code.
    for (uint8_t b : e) ++hits[b];
    for (int h : hits) EXPECT_EQ(h, 1);
    // The same bytes are now taken as EBCDIC, so the calls are also proved inverse in the other
    // order.
    lmeme2a(e.data(), in.data(), 256);
    lmema2e(back.data(), e.data(), 256);
    EXPECT_EQ(back, in);
}

// Letters, digits and the blank as every EBCDIC code page has them, and the
// punctuation row 0x20-0x3F and the last row of the fixed table.
TEST(BytesEbcdic, KnownValues) {
    struct Case {
        const char *ascii;
        std::vector<uint8_t> ebcdic;
    } cases[] = {
        {"ABCDEFGHI", {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9}},
        {"JKLMNOPQR", {0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9}},
        {"STUVWXYZ", {0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9}},
        {"abcdefghi", {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89}},
        {"jklmnopqr", {0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99}},
        {"stuvwxyz", {0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9}},
        {"0123456789", {0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9}},
        {" !\"#$%&'()*+,-./",
         {0x40, 0x4F, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B,
          0x61}},
        {":;<=>?@[\\]^_`{|}~\x7f",
         {0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F, 0x7C, 0x4A, 0xE0, 0x5A, 0x5F, 0x6D, 0x79, 0xC0, 0x6A,
          0xD0, 0xA1, 0x07}},
        {"\x04\x0a\x15\x80\x9f\xa0\xff", {0x37, 0x25, 0x3D, 0x20, 0xE1, 0x41, 0xFF}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ascii);
        // strlen sets the length, so a zero byte cannot be part of a case.
        const auto n = static_cast<uint32_t>(std::strlen(c.ascii));
        std::vector<uint8_t> out(n);
        lmema2e(out.data(), reinterpret_cast<const uint8_t *>(c.ascii), n);
        EXPECT_EQ(out, c.ebcdic);
        std::vector<uint8_t> back(n);
        lmeme2a(back.data(), c.ebcdic.data(), n);
        EXPECT_EQ(std::string(back.begin(), back.end()), c.ascii);
    }
}

TEST(BytesEbcdic, OverlappingOutput) {
    const auto in = all_bytes();
    std::array<uint8_t, 256> expected{};
    lmema2e(expected.data(), in.data(), 256);
    for (int shift : {-7, -1, 0, 1, 7}) {
        SCOPED_TRACE(shift);
        // Starting at 20 leaves room for a shift of 7 either way: the last byte used is at 282 of
        // 300.
        std::array<uint8_t, 300> area{};
        std::memcpy(area.data() + 20, in.data(), 256);
        // With a positive shift, a plain forward loop would overwrite input before reading it and
        // convert some bytes twice.
        lmema2e(area.data() + 20 + shift, area.data() + 20, 256);
        EXPECT_EQ(std::memcmp(area.data() + 20 + shift, expected.data(), 256), 0);
        // Converting back moves the data the opposite way, so each call meets overlap in both
        // directions.
        lmeme2a(area.data() + 20, area.data() + 20 + shift, 256);
        EXPECT_EQ(std::memcmp(area.data() + 20, in.data(), 256), 0);
    }
}

TEST(BytesEbcdic, ZeroLengthWritesNothing) {
    uint8_t out[2] = {0xAA, 0xAA};
    const uint8_t in[1] = {'A'};
    // The output pointer is returned even when there is nothing to convert.
    EXPECT_EQ(lmema2e(out, in, 0), out);
    EXPECT_EQ(lmeme2a(out, in, 0), out);
    EXPECT_EQ(out[0], 0xAA);
}

} // namespace
