// The conversion engine: single-byte pairs, converter examples through ligcnv,
// routes, the route cache, capacity and the sizing helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "convert_helpers.hpp"

using namespace convert_test;

namespace {

// The source comes first here, whereas convert and ligcnv take the target first.
struct Case {
    const char *from, *to;
    Bytes in, out;
};

TEST(Ligcnv, ConvertsTheDocumentedExamples) {
    // A character without a counterpart is replaced and is not an error: A3 becomes a question
    // mark in US7ASCII, and the two bytes 82 A0 become a single one in WE8ISO8859P1. The convert
    // helper expects status 0 for these as well.
    const Case cases[] = {
        {"WE8ISO8859P1", "US7ASCII", {0xE9, 0xA3, 'A'}, {'e', '?', 'A'}},
        {"JA16EUC", "JA16SJIS", {0xB0, 0xA1}, {0x88, 0x9F}},
        {"JA16SJIS", "JA16EUC", {0x88, 0x9F}, {0xB0, 0xA1}},
        {"JA16SJIS", "JA16EUC", {0xB1}, {0x8E, 0xB1}},
        {"JA16EUC", "JA16VMS", {0x8E, 0xB1}, {0xA1, 0xA9}},
        {"JA16SJIS", "JA16EUC", {0xEA, 0xA4}, {0xA1, 0xA9}},
        {"JA16SJIS", "JA16DBCS", {'A', 0x81, 0x40, 'B'}, {0xC1, 0x0E, 0x40, 0x40, 0x0F, 0xC2}},
        {"ZHT16BIG5", "ZHT32CNS1164386", {0xC7, 0x40}, {0xA1, 0xA9}},
        {"KO16DBCS", "KO16KSC5601", {0x0E, 0x40, 0x40, 0x0F}, {0xA1, 0xA1}},
        {"US7ASCII", "JA16DBCS", {'a', 0x80}, {0x81, 0x6F}},
        {"JA16SJIS", "WE8ISO8859P1", {'A', 0x82, 0xA0, 'B'}, {'A', '?', 'B'}},
        {"WE8ISO8859P1", "JA16EUC", {'A', 0xE9, 0xA3}, {'A', 'e', '?'}},
        {"JA16DBCS",
         "JA16EBCDIC930",
         {0x81, 0x40, 0x0E, 0x44, 0x5A, 0x0F},
         {0x62, 0x40, 0x0E, 0x44, 0x5A, 0x0F}},
        {"JA16EBCDIC930", "JA16DBCS", {0x62}, {0x81}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hex(convert(c.to, c.from, c.in)), hex(c.out)) << c.from << " to " << c.to;
    }
}

TEST(Ligcnv, SingleBytePairsKeepAsciiAndReplace) {
    Bytes all(128);
    for (int i = 0; i < 128; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(convert("WE8ISO8859P1", "US7ASCII", all), all);
    // Long texts take the direct-table path; it must agree with the short one.
    Bytes text(4096);
    // Since 7 is odd, the low byte goes through all 256 values every 256 steps. Zero bytes are
    // among them, so this also shows that a zero does not end the text for ligcnv.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>(i * 7);
    Bytes shortpath;
    // Pieces of 100 bytes, the last one 96. A single-byte charset carries no state between them,
    // so the joined pieces must equal the conversion of the whole.
    for (size_t i = 0; i < text.size(); i += 100) {
        Bytes part(text.begin() + i, text.begin() + std::min(text.size(), i + 100));
        Bytes r = convert("WE8EBCDIC37", "WE8ISO8859P1", part);
        shortpath.insert(shortpath.end(), r.begin(), r.end());
    }
    EXPECT_EQ(convert("WE8EBCDIC37", "WE8ISO8859P1", text), shortpath);
}

TEST(Ligcnv, RoomRules) {
    NlsStatus st = fresh_status();
    uint8_t out[4];
    // A room of 0 is an error only when there is text to convert: empty input gives status 0, one
    // byte gives status 6 below.
    EXPECT_EQ(ligcnv(out, cs("JA16EUC"), 0, "", cs("JA16SJIS"), 0, &st), 0u);
    EXPECT_EQ(st.status_code, 0u);
    // No text at all: nothing is read from the missing source.
    for (const char *from : {"JA16SJIS", "US7ASCII", "JA16DBCS"}) {
        EXPECT_EQ(ligcnv(out, cs(from), 4, nullptr, cs(from), 0, &st), 0u) << from;
        EXPECT_EQ(st.status_code, 0u);
    }
    EXPECT_EQ(ligcnv(out, cs("JA16EUC"), 0, "A", cs("JA16SJIS"), 1, &st), 0u);
    EXPECT_EQ(st.status_code, 6u);
    // The last double-byte character does not fit: stop before it.
    const Bytes sjis = {'A', 0x88, 0x9F, 0x88, 0x9F};
    for (uint32_t room = 0; room <= 6; ++room) {
        st = fresh_status();
        Bytes r = convert("JA16EUC", "JA16SJIS", sjis, room, st);
        // Both double-byte characters stay two bytes long, so the output can end only at 1, 3 or
        // 5. Room 4 holds three bytes and leaves one unused.
        const size_t expect = room >= 5 ? 5 : room >= 3 ? 3 : room >= 1 ? 1 : 0;
        EXPECT_EQ(r.size(), expect) << room;
        EXPECT_EQ(st.status_code, room >= 5 ? 0u : 6u) << room;
    }
    // Single-byte pairs cut at the room with status 6.
    st = fresh_status();
    EXPECT_EQ(convert("US7ASCII", "WE8ISO8859P1", {'a', 'b', 'c'}, 2, st).size(), 2u);
    EXPECT_EQ(st.status_code, 6u);
}

TEST(Ligcnv, StatefulDestinationClosesAndReservesTheShiftIn) {
    // US7ASCII to JA16DBCS: every ASCII byte is a single byte.
    EXPECT_EQ(hex(convert("JA16DBCS", "JA16SJIS", {0x81, 0x40})), hex({0x0E, 0x40, 0x40, 0x0F}));
    // Room for SO + the character but not for the closing SI: nothing is written.
    for (uint32_t room = 0; room <= 5; ++room) {
        // Room 4 could hold C1 0E 40 40, but the section could then not be closed. Only C1 is
        // written, and the status reports the lack of room.
        NlsStatus st = fresh_status();
        Bytes r = convert("JA16DBCS", "JA16SJIS", {'A', 0x81, 0x40}, room, st);
        if (room >= 5) {
            EXPECT_EQ(hex(r), hex({0xC1, 0x0E, 0x40, 0x40, 0x0F}));
        } else {
            EXPECT_EQ(hex(r), room ? "C1 " : "") << room;
            EXPECT_EQ(st.status_code, 6u) << room;
        }
    }
}

TEST(Ligcnv, StatefulInputAcrossChunks) {
    // 100 double-byte characters in one shifted run cross several 64-byte chunks.
    Bytes dbcs = {0x0E};
    Bytes sjis;
    for (int i = 0; i < 100; ++i) {
        dbcs.push_back(0x40);
        dbcs.push_back(0x40);
        sjis.push_back(0x81);
        sjis.push_back(0x40);
    }
    dbcs.push_back(0x0F);
    dbcs.push_back(0xC1);
    sjis.push_back('A');
    EXPECT_EQ(convert("JA16SJIS", "JA16DBCS", dbcs), sjis);
    EXPECT_EQ(convert("JA16DBCS", "JA16SJIS", sjis), dbcs);
    // Equal stateful charsets copy with balanced shift bytes.
    EXPECT_EQ(convert("JA16DBCS", "JA16DBCS", dbcs), dbcs);
}

TEST(Ligcnv, ArbitraryBytesBetweenEveryPairStayWithinTheRoom) {
    // A fixed seed and a small generator of its own give the same inputs on each run.
    uint32_t seed = 12345;
    // The low bits of such a generator repeat after short periods, so the upper half is used.
    auto rnd = [&] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (int i = 0; lictbn[i]; ++i) {
        for (int j = 0; lictbn[j]; ++j) {
            const CharsetDesc *a = lictbn[i], *b = lictbn[j];
            // Of the pairs with two single-byte charsets only about one in seven is tried, which
            // keeps the run short. Pairs with a multibyte side are all tried.
            if ((a->flags & LIC_SINGLE_BYTE) && (b->flags & LIC_SINGLE_BYTE) && (i + j) % 7)
                continue;
            Bytes in(1 + rnd() % 300);
            // About one byte in four is 0E or 0F, so stateful charsets see unbalanced, repeated
            // and empty sections.
            for (uint8_t &x : in)
                x = static_cast<uint8_t>(rnd() % 4 == 0 ? 0x0E + rnd() % 2 : rnd());
            for (uint32_t room : {0u, 1u, 2u, 7u, static_cast<uint32_t>(in.size()), 1000u}) {
                NlsStatus st = fresh_status();
                Bytes out(room + 1, 0xEE);
                const uint32_t n = ligcnv(out.data(), b, room, in.data(), a,
                                          static_cast<uint32_t>(in.size()), &st);
                ASSERT_LE(n, room) << a->name << " to " << b->name;
                ASSERT_EQ(out[room], 0xEE) << a->name << " to " << b->name << " room " << room;
                // Random bytes may convert, run out of room (6) or belong to a pair without a
                // route (8). Malformed text must not produce a status of its own.
                EXPECT_TRUE(st.status_code == 0 || st.status_code == 6 || st.status_code == 8)
                    << a->name << " to " << b->name << " status " << st.status_code;
            }
        }
    }
}

TEST(Ligcnv, NullCharsetCopiesWithStatus8) {
    NlsStatus st = fresh_status();
    uint8_t out[8] = {};
    EXPECT_EQ(ligcnv(out, nullptr, 8, "abc", cs("US7ASCII"), 3, &st), 3u);
    EXPECT_EQ(st.status_code, 8u);
    EXPECT_EQ(std::memcmp(out, "abc", 3), 0);
}

// A conversion that cannot be made copies the text unchanged as far as it fits, with the
// status that says why.
TEST(Ligcnv, FailuresCopyTheTextUnchangedWithinTheRoom) {
    struct Failure {
        const char *what;
        const CharsetDesc *to, *from;
        uint32_t status;
    } failures[] = {
        {"no route", cs("ZHT32SOPS"), cs("US7ASCII"), NLS_ROUTE_FAILED},
        {"null target", nullptr, cs("US7ASCII"), NLS_ROUTE_FAILED},
        {"null source", cs("JA16SJIS"), nullptr, NLS_ROUTE_FAILED},
    };
    for (const Failure &f : failures) {
        // The text has six bytes, so the rooms are none, too short, exact and ample.
        for (uint32_t room : {0u, 3u, 6u, 10u}) {
            SCOPED_TRACE(std::string(f.what) + " room " + std::to_string(room));
            uint8_t out[16];
            std::memset(out, 0x7F, sizeof out);
            NlsStatus st = fresh_status();
            const uint32_t n = ligcnv(out, f.to, room, "abcdef", f.from, 6, &st);
            // The room is checked before the route. With room 0 the status is therefore the one
            // for no room, whatever else is wrong.
            EXPECT_EQ(st.status_code, room ? f.status : NLS_NO_ROOM); // no room at all comes first
            // The copy is cut at the room without a further status: room 3 gives "abc" and still
            // reports the route failure.
            EXPECT_EQ(n, room < 6 ? room : 6u);
            EXPECT_EQ(std::memcmp(out, "abcdef", n), 0);
            // Nothing is written behind the copy, not even a closing zero.
            for (uint32_t i = n; i < sizeof out; ++i) ASSERT_EQ(out[i], 0x7F) << i;
        }
    }
    // No status record, and a null destination with a room.
    uint8_t out[8];
    EXPECT_EQ(ligcnv(out, cs("WE8EBCDIC37"), 8, "ab", cs("US7ASCII"), 2, nullptr), 2u);
    NlsStatus st = fresh_status();
    // With no destination there is nowhere to copy to, so the result is 0 bytes in spite of the
    // room.
    EXPECT_EQ(ligcnv(nullptr, cs("US7ASCII"), 8, "ab", cs("US7ASCII"), 2, &st), 0u);
    EXPECT_EQ(st.status_code, NLS_ROUTE_FAILED);
}

// lihmcnv converts between single-byte charsets as ligcnv does, in place as well.
TEST(Lihmcnv, SingleBytePairsInPlace) {
    // The literal is split because the e would otherwise be read as a further hex digit of the
    // escape before it.
    const char text[] = "Stra\xDF"
                        "e \xC4rger";
    const auto n = static_cast<uint32_t>(sizeof text - 1);
    uint8_t want[32], got[32];
    NlsStatus st = fresh_status();
    // The result of ligcnv is the reference for both the separate and the in-place call.
    ASSERT_EQ(ligcnv(want, cs("WE8EBCDIC37"), sizeof want, text, cs("WE8ISO8859P1"), n, &st), n);
    EXPECT_EQ(lihmcnv(got, text, n, cs("WE8EBCDIC37"), cs("WE8ISO8859P1")), got);
    EXPECT_EQ(std::memcmp(got, want, n), 0);
    std::memcpy(got, text, n);
    // Source and destination are the same buffer. This works because one byte gives exactly one
    // byte, so no unread byte is overwritten.
    lihmcnv(got, got, n, cs("WE8EBCDIC37"), cs("WE8ISO8859P1"));
    EXPECT_EQ(std::memcmp(got, want, n), 0);
    // Converting back in place must restore the text, which holds only characters both charsets
    // have.
    lihmcnv(got, got, n, cs("WE8ISO8859P1"), cs("WE8EBCDIC37"));
    EXPECT_EQ(std::memcmp(got, text, n), 0);
    // A null source is accepted, and the destination pointer is still what comes back.
    EXPECT_EQ(lihmcnv(got, nullptr, n, cs("WE8EBCDIC37"), cs("WE8ISO8859P1")), got);
}

TEST(Routes, DocumentedRoutesAndCosts) {
    // The expected route for a pair: the converter of each edge in order, and the sum of the edge
    // costs. From 830 to 833, converter 9 leads to 832 and converter 12 on to 833, at a total cost
    // of 3.
    struct R {
        uint16_t from, to;
        std::vector<uint16_t> converters;
        int cost;
    } routes[] = {
        {830, 833, {9, 12}, 3},   {840, 830, {14, 2}, 11},
        {1, 835, {3, 12, 27}, 4}, {842, 833, {16, 14, 3, 12}, 18},
        {31, 830, {0, 2}, 1},     {832, 31, {10, 0}, 10},
        {2, 830, {0, 2}, 1},
    };
    for (const R &r : routes) {
        NlsStatus st = fresh_status();
        // The target is the first argument and the source the second.
        const NlsRouteEdge *e = lighcm(r.to, r.from, &st);
        ASSERT_NE(e, nullptr) << r.from << " to " << r.to;
        std::vector<uint16_t> got;
        int cost = 0;
        int16_t at = static_cast<int16_t>(r.from);
        // A route has at most five edges and ends early at an edge whose source is 0.
        for (int k = 0; k < 5 && e[k].source != 0; ++k) {
            // The edges must form a chain: each starts at the charset where the one before it
            // ended, beginning with the source of the pair.
            EXPECT_EQ(e[k].source, at);
            at = e[k].target;
            got.push_back(e[k].converter);
            cost += e[k].cost;
        }
        EXPECT_EQ(at, r.to);
        EXPECT_EQ(got, r.converters) << r.from << " to " << r.to;
        EXPECT_EQ(cost, r.cost) << r.from << " to " << r.to;
        // One search fills both slots, the first with the requested direction and the second with
        // its reverse.
        EXPECT_EQ(st.route_cache[0].source_id, r.from);
        EXPECT_EQ(st.route_cache[1].source_id, r.to);
    }
}

TEST(Routes, CacheIsReusedForThePairAndItsReverse) {
    NlsStatus st = fresh_status();
    const Bytes euc = {0xB0, 0xA1};
    Bytes dbcs = convert("JA16DBCS", "JA16EUC", euc, 16, st);
    ASSERT_EQ(st.status_code, 0u);
    // Poison the cached route's converters: a search would restore them, the cache is used.
    st.route_cache[0].route[0].converter = 11; // JA16SJIS to JA16EUC arithmetic on EUC input
    // The same status record is passed again, since the cache lives in it. A fresh one would force
    // a new search and hide the changed converter.
    Bytes again = convert("JA16DBCS", "JA16EUC", euc, 16, st);
    EXPECT_NE(again, dbcs);
    // The reverse conversion finds slot 2 without searching.
    EXPECT_EQ(st.route_cache[1].source_id, 833);
    Bytes back = convert("JA16EUC", "JA16DBCS", dbcs, 16, st);
    EXPECT_EQ(back, euc);
    // The altered converter is still there, so the reverse conversion did not search again and
    // refill the slots.
    EXPECT_EQ(st.route_cache[0].route[0].converter, 11u);
}

TEST(Routes, GraphHelpers) {
    int16_t nodes[LIG_MAX_NODES + 1] = {};
    // ligful collects the charset ids that occur in the edge table and returns how many there are.
    const uint32_t n = ligful(nodes, 0, ligraw);
    // The order matters, because the graph calls below address nodes by their position in this
    // list: 832 is at 4, 840 at 5 and 833 at 8.
    const std::vector<int16_t> expect = {999, 1,   829, 830, 832, 840, 850, 860,
                                         833, 842, 998, 2,   997, 865, 835};
    ASSERT_EQ(n, expect.size());
    EXPECT_EQ(std::vector<int16_t>(nodes, nodes + n), expect);
    EXPECT_EQ(ligu2l(832, nodes), 4);
    // The charset 31 is not a node of the graph, so its routes cannot come from the plain search.
    EXPECT_EQ(ligu2l(31, nodes), -1);
    NlsGraph g = {};
    g.count = n;
    std::memcpy(g.nodes, nodes, sizeof nodes);
    g.edges[0] = ligraw;
    // ligast gives the cost of the direct edge between two positions, or 127 when there is none.
    // ligfar returns the edge itself, or null.
    EXPECT_EQ(ligast(&g, 4, 8), 2);   // 832 -> 833
    EXPECT_EQ(ligast(&g, 8, 5), 127); // 833 -> 840: none
    EXPECT_EQ(ligfar(&g, 8, 5), nullptr);
    NlsRouteSlot slot = {};
    NlsStatus st = fresh_status();
    // The search takes the target first. It fails here because 31 is not a node, and ligmbs then
    // builds the route for the same pair.
    EXPECT_EQ(ligsrg(&g, 31, 830, slot.route, &st), 0);
    EXPECT_EQ(st.status_code, 8u);
    ligmbs(&g, 31, 830, slot.route, &st);
    // The record still held status 8 from the failed search, so ligmbs must clear it on success.
    EXPECT_EQ(st.status_code, 0u);
    EXPECT_EQ(slot.route[0].converter, 8u);
    // The route has two edges: converter 8 first, then a last edge that ends at 31. The zero
    // source after them closes it.
    EXPECT_EQ(slot.route[1].target, 31);
    EXPECT_EQ(slot.route[2].source, 0);
    // An id that is unknown altogether gives status 7, unlike the failed search above.
    ligmbs(&g, 31, 12345, slot.route, &st);
    EXPECT_EQ(st.status_code, 7u);
}

TEST(Routes, EqualIdsFillBothSlots) {
    NlsStatus st = fresh_status();
    // A pair of equal ids still gets a route, a single edge from the charset to itself, so callers
    // need no special case for null.
    const NlsRouteEdge *e = lighcm(830, 830, &st);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e[0].source, 830);
    EXPECT_EQ(e[0].target, 830);
    EXPECT_EQ(st.route_cache[1].source_id, 830);
}

TEST(Ligpth, WireCharsets) {
    uint16_t out = 0, in = 0;
    NlsStatus st = fresh_status();
    // Both single-byte.
    ligpth(nullptr, 31, 1, &out, &in, &st);
    // With single-byte charsets on both sides, text travels in the peer's charset in both
    // directions, and this side converts.
    EXPECT_EQ(out, 1);
    EXPECT_EQ(in, 1);
    // When the peer's id is unknown, text goes out in the universal charset. When this side's own
    // id is the unknown one, it goes out in that id unchanged.
    ligpth(nullptr, 31, 777, &out, &in, &st);
    EXPECT_EQ(out, LIG_UNIVERSAL_ID);
    ligpth(nullptr, 777, 31, &out, &in, &st);
    EXPECT_EQ(out, 777);
    ligpth(nullptr, 799, 830, &out, &in, &st);
    EXPECT_EQ(st.status_code, 7u);
    // A peer that converts between JA16SJIS and its own charset 900: text
    // travels in JA16SJIS and this side converts it to and from JA16EUC.
    NlsRouteEdge peer[] = {{900, 832, 0, 1, 0}, {832, 900, 0, 1, 0}, {0, 0, 0, 0, 0}};
    // The call before left status 7 in the record, so it is cleared before the success check.
    st = fresh_status();
    ligpth(peer, 830, 900, &out, &in, &st);
    EXPECT_EQ(st.status_code, 0u);
    EXPECT_EQ(in, 832);
    EXPECT_EQ(out, 832);
    // Here the slots hold the two directions of the connection: slot 1 takes incoming text from
    // 832 to 830 with converter 11, and slot 2 takes outgoing text from 830 to 832 with converter
    // 9.
    EXPECT_EQ(st.route_cache[0].source_id, 832);
    EXPECT_EQ(st.route_cache[0].destination_id, 830);
    EXPECT_EQ(st.route_cache[0].route[0].converter, 11u);
    EXPECT_EQ(st.route_cache[1].destination_id, 832);
    EXPECT_EQ(st.route_cache[1].route[0].converter, 9u);
    EXPECT_EQ(peer[0].source, 900) << "peer edges restored";
    // The peer table is used again by the next call, which relies on its ids being unchanged.
    EXPECT_EQ(peer[1].target, 900);
    // A peer that already speaks this side's charset: no conversion here.
    st = fresh_status();
    ligpth(peer, 832, 900, &out, &in, &st);
    EXPECT_EQ(in, 832);
    EXPECT_EQ(out, 832);
    // The route is an edge from 832 to itself, so the slot is filled even though nothing has to be
    // converted.
    EXPECT_EQ(st.route_cache[0].route[0].source, 832);
    EXPECT_EQ(st.route_cache[0].route[0].target, 832);
}

TEST(Sizing, LigratioLigclnLignch) {
    NlsStatus st = fresh_status();
    EXPECT_EQ(ligratio(cs("JA16DBCS"), 1, &st), 3u);
    EXPECT_EQ(ligratio(cs("ZHT32EUC"), 1, &st), 4u);
    // A second argument of 0 is refused with status 7 and a ratio of 0.
    EXPECT_EQ(ligratio(cs("JA16DBCS"), 0, &st), 0u);
    EXPECT_EQ(st.status_code, 7u);
    EXPECT_EQ(ligratio(nullptr, 1, &st), 0u);

    LangId h = {};
    lipcset(lipcget("JA16DBCS", 8, 1, nullptr), &h);
    uint8_t text[] = {0x0E, 0x44, 0x5A, 0x0F, 0xC1, 0xC2};
    CharCursor c;
    limopen(text, sizeof text, &c, &h, 1);
    // The shift byte counts as part of the character that follows it, so the first character is 0E
    // 44 5A, three bytes long.
    EXPECT_EQ(ligcln(&c), 3u);
    EXPECT_EQ(lignch(&c, 64, &st), 3u); // SO+2, SI+1, 1
    EXPECT_EQ(st.count, 6u);
    // Within 4 bytes only the first character fits. The next is 0F C1, which would end at byte 5,
    // so the count stops at 3 bytes.
    EXPECT_EQ(lignch(&c, 4, &st), 1u);
    EXPECT_EQ(st.count, 3u);
    c.pos = text + 3;
    EXPECT_EQ(ligcln(&c), 2u);

    LangId e = {};
    lipcset(lipcget("JA16EUC", 7, 1, nullptr), &e);
    uint8_t euc[] = {0x00, 'A', 0xB0, 0xA1, 0xB0};
    limopen(euc, sizeof euc, &c, &e, 0);
    EXPECT_EQ(ligcln(&c), 1u) << "a zero byte is no shift-in outside a stateful charset";
    EXPECT_EQ(lignch(&c, 64, &st), 3u) << "the incomplete last character is not counted";
    // The zero, the A and B0 A1 make three characters in four bytes. The last B0 lacks its second
    // byte.
    EXPECT_EQ(st.count, 4u);
}

// The result is 1 while conversion is on. Only the exact setting turns it off, in either case of
// letters and with blanks around it, and a single extra letter makes it count as something else.
TEST(Ligncc, ReadsTheSwitch) {
    uint32_t err = 0;
    unsetenv("VRX_NLS_CHARACTERSET_CONVERSION");
    EXPECT_EQ(ligncc(&err), 1u);
    setenv("VRX_NLS_CHARACTERSET_CONVERSION", "  no_character_set_conversion  ", 1);
    EXPECT_EQ(ligncc(&err), 0u);
    setenv("VRX_NLS_CHARACTERSET_CONVERSION", "no_character_set_conversionX", 1);
    EXPECT_EQ(ligncc(&err), 1u);
    // A value too long to be a setting counts as absent: conversion stays on.
    setenv("VRX_NLS_CHARACTERSET_CONVERSION", std::string(300, 'x').c_str(), 1);
    EXPECT_EQ(ligncc(&err), 1u);
    // The environment belongs to the whole process, so the variable is removed again for the tests
    // that run afterwards.
    unsetenv("VRX_NLS_CHARACTERSET_CONVERSION");
    // None of the values tried, the overlong one included, is reported as an error.
    EXPECT_EQ(err, 0u);
}

} // namespace
