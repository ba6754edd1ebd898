// Stream conversion: ligstr in one call, and ligstm resumed across readers that
// run dry or fail and writers that fill up or fail, byte by byte.
#include <gtest/gtest.h>

#include <set>

#include "convert_helpers.hpp"

using namespace convert_test;

namespace {

// A reader that gives `budget` bytes per call (then 0) and fails once at each
// position in `fail_at`.
struct Source {
    Bytes data;
    size_t pos = 0;
    uint32_t budget = 1u << 30, given = 0;
    std::set<size_t> fail_at;
};

// A writer that takes `room` bytes per call (its answer counts down to 0) and
// refuses (-1) once at each output position in `fail_at`.
struct Sink {
    Bytes data;
    uint32_t room = 1u << 30, taken = 0;
    std::set<size_t> fail_at;
};

struct Both {
    Source src;
    Sink sink;
};

int32_t read_byte(void *user, uint8_t *b) {
    Source &s = static_cast<Both *>(user)->src;
    if (s.pos >= s.data.size() || s.given >= s.budget) return 0;
    if (s.fail_at.erase(s.pos)) return -1;
    *b = s.data[s.pos++];
    ++s.given;
    return 1;
}

int32_t write_byte(void *user, const uint8_t *b) {
    Sink &k = static_cast<Both *>(user)->sink;
    if (k.fail_at.erase(k.data.size())) return -1;
    k.data.push_back(*b);
    ++k.taken;
    return static_cast<int32_t>(k.room > k.taken ? k.room - k.taken : 0);
}

uint16_t id(const char *name) {
    return std::strcmp(name, "799") == 0 ? LIG_UNIVERSAL_ID : cs(name)->id;
}

Bytes sample_sjis() {
    Bytes t;
    for (int i = 0; i < 40; ++i) {
        t.push_back('a' + i % 26);
        t.push_back(0x88 + i % 2);
        t.push_back(0x9F + i);
        if (i % 3 == 0) t.push_back(0xB1 + i % 10);
        if (i % 5 == 0) {
            t.push_back(0x81);
            t.push_back(0x40);
        }
    }
    return t;
}

TEST(Ligstr, UniversalCodeOnEitherSide) {
    Both io;
    io.src.data = {'A', 0xE9};
    NlsStatus st = fresh_status();
    EXPECT_EQ(ligstr(write_byte, LIG_UNIVERSAL_ID, read_byte, id("WE8ISO8859P1"), &st, &io), 4u);
    const uint16_t e = cs("WE8ISO8859P1")->to_universal[0xE9];
    EXPECT_EQ(hex(io.sink.data),
              hex({0x00, 0x41, static_cast<uint8_t>(e >> 8), static_cast<uint8_t>(e)}));
    Both back;
    back.src.data = io.sink.data;
    back.src.data.insert(back.src.data.end(), {0x03, 0xE7, 0x00, 0x41});
    EXPECT_EQ(ligstr(write_byte, id("WE8ISO8859P1"), read_byte, LIG_UNIVERSAL_ID, &st, &back), 2u);
    EXPECT_EQ(hex(back.sink.data), hex({'A', 0xE9})) << "the unit 999 ends the input";
}

TEST(Ligstr, MultibyteRouteAndWriterLimits) {
    const Bytes sjis = sample_sjis();
    for (const char *to : {"JA16EUC", "JA16DBCS", "JA16EBCDIC930"}) {
        Both io;
        io.src.data = sjis;
        NlsStatus st = fresh_status();
        const uint32_t n = ligstr(write_byte, id(to), read_byte, id("JA16SJIS"), &st, &io);
        EXPECT_EQ(st.status_code, 0u) << to;
        EXPECT_EQ(n, io.sink.data.size());
        EXPECT_EQ(hex(io.sink.data), hex(convert(to, "JA16SJIS", sjis))) << to;
    }
    // A writer too small for the first character's remaining bytes.
    Both io;
    io.src.data = {0x88, 0x9F};
    io.sink.room = 1;
    NlsStatus st = fresh_status();
    EXPECT_EQ(ligstr(write_byte, id("JA16EUC"), read_byte, id("JA16SJIS"), &st, &io), 0u);
    EXPECT_EQ(st.status_code, 6u);
}

// Runs ligstm until the input is used up and nothing is pending; the last call
// uses mode 1 so that a shifted output is closed.
Bytes run_stream(const char *to, const char *from, const Bytes &in, uint32_t read_budget,
                 uint32_t write_room, std::set<size_t> read_fail, std::set<size_t> write_fail,
                 uint32_t mode = 0) {
    Both io;
    io.src.data = in;
    io.src.budget = read_budget;
    io.src.fail_at = read_fail;
    io.sink.room = write_room;
    io.sink.fail_at = write_fail;
    NlsStatus st = fresh_status();
    for (int calls = 0; calls < 5000; ++calls) {
        io.src.given = 0;
        io.sink.taken = 0;
        const bool at_end = io.src.pos >= in.size();
        const size_t before = io.sink.data.size();
        const uint32_t n = ligstm(write_byte, id(to), read_byte, id(from), &st, &io,
                                  mode == 2 ? 2
                                  : at_end  ? 1
                                            : 0);
        EXPECT_EQ(n, io.sink.data.size() - before);
        if (st.status_code == 8) break; // no route between the charsets
        EXPECT_TRUE(st.status_code == 0 || st.status_code == 6 || st.status_code == 15)
            << st.status_code;
        const bool pending =
            st.stream.pending_input[0] || st.stream.pending_output[0] || (st.stream.flags & 14);
        if (at_end && !pending && n == 0 && !(st.stream.flags & 1)) break;
    }
    return io.sink.data;
}

TEST(Ligstm, ResumesExactlyAfterEveryKindOfStop) {
    const Bytes sjis = sample_sjis();
    for (const char *to : {"JA16EUC", "JA16DBCS", "JA16EBCDIC930", "KO16KSC5601"}) {
        const Bytes whole = convert(to, "JA16SJIS", sjis);
        for (uint32_t rb : {1u, 2u, 3u, 7u, 1000u}) {
            for (uint32_t wr : {1u, 2u, 3u, 5u, 1000u}) {
                const Bytes got = run_stream(to, "JA16SJIS", sjis, rb, wr, {}, {});
                EXPECT_EQ(hex(got), hex(whole)) << to << " read " << rb << " write " << wr;
            }
        }
        // Failing callbacks at many places: nothing lost, nothing doubled.
        const Bytes got =
            run_stream(to, "JA16SJIS", sjis, 5, 4, {1, 2, 9, 30, 31, 77}, {0, 1, 5, 6, 40, 41, 99});
        EXPECT_EQ(hex(got), hex(whole)) << to << " with failures";
    }
    // From a stateful source.
    const Bytes dbcs = convert("JA16DBCS", "JA16SJIS", sjis);
    for (uint32_t rb : {1u, 2u, 3u, 1000u}) {
        EXPECT_EQ(hex(run_stream("JA16SJIS", "JA16DBCS", dbcs, rb, 3, {4, 5}, {2, 3})),
                  hex(convert("JA16SJIS", "JA16DBCS", dbcs)))
            << rb;
    }
}

TEST(Ligstm, SingleBytePairsAndTheUniversalCode) {
    Bytes latin;
    for (int b = 0; b < 256; ++b) latin.push_back(static_cast<uint8_t>(b));
    const Bytes ebcdic = convert("WE8EBCDIC37", "WE8ISO8859P1", latin);
    EXPECT_EQ(run_stream("WE8EBCDIC37", "WE8ISO8859P1", latin, 3, 2, {5, 6}, {7, 100}), ebcdic);
    // To the universal code and back, zero bytes included, with stops inside units.
    const Bytes units = run_stream("799", "WE8ISO8859P1", latin, 3, 3, {4}, {0, 1, 2, 9});
    EXPECT_EQ(units.size(), 512u);
    EXPECT_EQ(units[0], 0);
    EXPECT_EQ(units[1], 0);
    Bytes round;
    for (int b = 0; b < 256; ++b) {
        const CharsetDesc *l1 = cs("WE8ISO8859P1");
        round.push_back(
            l1->from_universal[l1->to_universal[b]]); // bytes that are no character become 0xBF
    }
    EXPECT_EQ(hex(run_stream("WE8ISO8859P1", "799", units, 3, 1, {1, 3}, {4})), hex(round));
    // Equal ids copy.
    EXPECT_EQ(run_stream("JA16SJIS", "JA16SJIS", sample_sjis(), 2, 3, {3}, {5}), sample_sjis());
}

TEST(Ligstm, ArbitraryBytesBetweenMultibytePairsEnd) {
    uint32_t seed = 99;
    auto rnd = [&] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (int i = 0; lictbn[i]; ++i) {
        for (int j = 0; lictbn[j]; ++j) {
            if ((lictbn[i]->flags & LIC_SINGLE_BYTE) || (lictbn[j]->flags & LIC_SINGLE_BYTE))
                continue;
            Bytes in(1 + rnd() % 40);
            for (uint8_t &x : in)
                x = static_cast<uint8_t>(rnd() % 4 == 0 ? 0x0E + rnd() % 2 : rnd());
            const Bytes out = run_stream(lictbn[j]->name, lictbn[i]->name, in, 1 + rnd() % 4,
                                         1 + rnd() % 4, {rnd() % 40}, {rnd() % 40});
            EXPECT_LE(out.size(), in.size() * 4 + 4)
                << lictbn[i]->name << " to " << lictbn[j]->name;
            Both io;
            io.src.data = in;
            NlsStatus st = fresh_status();
            ligstr(write_byte, lictbn[j]->id, read_byte, lictbn[i]->id, &st, &io);
            EXPECT_TRUE(st.status_code == 0 || st.status_code == 6 || st.status_code == 8)
                << st.status_code;
        }
    }
}

TEST(Ligstm, PartialCharacterWaitsForTheNextCall) {
    Both io;
    io.src.data = {'A', 0x88};
    NlsStatus st = fresh_status();
    EXPECT_EQ(ligstm(write_byte, id("JA16EUC"), read_byte, id("JA16SJIS"), &st, &io, 0), 1u);
    EXPECT_EQ(st.stream.pending_input[0], 0x88);
    io.src.data.push_back(0x9F);
    EXPECT_EQ(ligstm(write_byte, id("JA16EUC"), read_byte, id("JA16SJIS"), &st, &io, 0), 2u);
    EXPECT_EQ(hex(io.sink.data), hex({'A', 0xB0, 0xA1}));
}

TEST(Ligstm, FailedWriterKeepsTheByte) {
    Both io;
    io.src.data = {0x88, 0x9F, 'B'};
    io.sink.fail_at = {1};
    NlsStatus st = fresh_status();
    EXPECT_EQ(ligstm(write_byte, id("JA16EUC"), read_byte, id("JA16SJIS"), &st, &io, 0), 1u);
    EXPECT_EQ(st.status_code, 15u);
    EXPECT_EQ(st.stream.pending_output[0], 0xA1);
    EXPECT_EQ(ligstm(write_byte, id("JA16EUC"), read_byte, id("JA16SJIS"), &st, &io, 0), 2u);
    EXPECT_EQ(hex(io.sink.data), hex({0xB0, 0xA1, 'B'}));
}

TEST(Ligstm, Mode2ClosesEveryCallAndTakesWholeCharacters) {
    const Bytes sjis = {'A', 0x81, 0x40, 0x81, 0x40, 'B', 0x81, 0x40};
    Both io;
    io.src.data = sjis;
    io.src.budget = 3;
    NlsStatus st = fresh_status();
    for (int call = 0; call < 10 && io.src.pos < sjis.size(); ++call) {
        io.src.given = 0;
        const size_t before = io.sink.data.size();
        ligstm(write_byte, id("JA16DBCS"), read_byte, id("JA16SJIS"), &st, &io, 2);
        EXPECT_EQ(st.stream.flags & 1, 0) << "output left unshifted";
        if (io.sink.data.size() > before && io.sink.data.back() != 0xC1 &&
            io.sink.data.back() != 0xC2)
            EXPECT_EQ(io.sink.data.back(), 0x0F);
    }
    // A writer whose room cannot hold the first character's remaining bytes.
    Both small;
    small.src.data = {0x81, 0x40};
    small.sink.room = 2;
    st = fresh_status();
    EXPECT_EQ(ligstm(write_byte, id("JA16DBCS"), read_byte, id("JA16SJIS"), &st, &small, 2), 1u);
    EXPECT_EQ(st.status_code, 6u);
}

} // namespace

namespace {

constexpr uint8_t SO = 0x0E, SI = 0x0F;

// Runs of shift bytes, any mix, at the start, in the middle and at the end of
// host double-byte text, each with the text that has one shift byte at each
// change of state: every entry point reads both alike.
TEST(ShiftRuns, EveryEntryPointAbsorbsThemAlike) {
    const struct {
        Bytes runs, single;
    } cases[] = {
        {{SO, 0x45, 0x41, SI, SO, 0x45, 0x41, SI}, {SO, 0x45, 0x41, 0x45, 0x41, SI}},
        {{0xC1, SO, SI, 0xC2}, {0xC1, 0xC2}},
        {{SO, SI}, {}},
        {{SI, SO, SO, SI}, {}},
        {{SO, SI, SO, 0x45, 0x41, SI}, {SO, 0x45, 0x41, SI}},
        {{0xC1, SI, SI, SO, SO, 0x45, 0x41, SI, SO, SI}, {0xC1, SO, 0x45, 0x41, SI}},
        {{SO, 0x45, 0x41, SO, SO, 0x45, 0x42, SI, SI, SI, 0xC1},
         {SO, 0x45, 0x41, 0x45, 0x42, SI, 0xC1}},
        {{0xC1, SO, SI, SO, SI, SO, 0x45, 0x41, SI, SO, SI, 0xC2, SO},
         {0xC1, SO, 0x45, 0x41, SI, 0xC2}},
    };
    Bytes long_run = {0xC1};
    long_run.insert(long_run.end(), 150, SO);
    long_run.insert(long_run.end(), {0x45, 0x41, SI});
    const struct {
        const char *from, *to;
    } pairs[] = {{"JA16DBCS", "JA16SJIS"},
                 {"JA16DBCS", "JA16EBCDIC930"},
                 {"JA16DBCS", "JA16EUC"},
                 {"JA16EBCDIC930", "JA16DBCS"},
                 {"KO16DBCS", "KO16KSC5601"}};
    std::vector<std::pair<Bytes, Bytes>> all;
    for (const auto &c : cases) all.push_back({c.runs, c.single});
    all.push_back({long_run, {0xC1, SO, 0x45, 0x41, SI}}); // a run longer than a chunk
    for (const auto &pr : pairs)
        for (const auto &c : all) {
            SCOPED_TRACE(std::string(pr.from) + " to " + pr.to + ": " + hex(c.first));
            const Bytes want = convert(pr.to, pr.from, c.second);
            EXPECT_EQ(hex(convert(pr.to, pr.from, c.first)), hex(want)) << "ligcnv";
            Both io;
            io.src.data = c.first;
            NlsStatus st = fresh_status();
            ligstr(write_byte, id(pr.to), read_byte, id(pr.from), &st, &io);
            EXPECT_EQ(st.status_code, 0u);
            EXPECT_EQ(hex(io.sink.data), hex(want)) << "ligstr";
            for (uint32_t budget : {1u, 2u, 3u, 1000u})
                EXPECT_EQ(hex(run_stream(pr.to, pr.from, c.first, budget, 1000, {}, {})), hex(want))
                    << "ligstm reading " << budget << " bytes a call";
        }
    // The copy between equal charsets balances its shifts the same way.
    for (const auto &c : all)
        for (const char *cs : {"JA16DBCS", "KO16DBCS"}) {
            SCOPED_TRACE(std::string(cs) + " copied: " + hex(c.first));
            EXPECT_EQ(hex(convert(cs, cs, c.first)), hex(c.second)) << "ligcnv";
            Both io;
            io.src.data = c.first;
            NlsStatus st = fresh_status();
            ligstr(write_byte, id(cs), read_byte, id(cs), &st, &io);
            EXPECT_EQ(hex(io.sink.data), hex(c.second)) << "ligstr";
            for (uint32_t budget : {1u, 2u, 3u, 1000u})
                for (uint32_t room : {1u, 2u, 1000u})
                    EXPECT_EQ(hex(run_stream(cs, cs, c.first, budget, room, {}, {})), hex(c.second))
                        << "ligstm reading " << budget << ", writing " << room;
        }
}

// What a route writes into a host charset never regroups there: a source
// control with the value of a shift byte becomes "?", and a text whose every
// character grows to a shifted pair is converted whole.
TEST(ShiftRuns, NothingARouteWritesLooksLikeAShiftByte) {
    EXPECT_EQ(hex(convert("JA16TSTSET", "US8PC437", {'a', 0x0E, 'b', 0x0F})),
              hex({'a', '?', 'b', '?'}));
    EXPECT_EQ(hex(convert("JA16DBCS", "WE8ISO8859P1", {'A', 0x0E, 'B'})), hex({0xC1, 0x6F, 0xC2}));
    Bytes grows;
    for (int i = 0; i < 90; ++i) grows.insert(grows.end(), {0xFF, uint8_t(i % 7 ? 0xFF : 0x3D)});
    const Bytes whole = convert("JA16DBCS", "JA16TSTSET", grows);
    Both io;
    io.src.data = grows;
    NlsStatus st = fresh_status();
    ligstr(write_byte, id("JA16DBCS"), read_byte, id("JA16TSTSET"), &st, &io);
    EXPECT_EQ(hex(io.sink.data), hex(whole));
}

// A writer that refuses a byte is reported on every path, and a partly read
// character's zero bytes survive a byte-at-a-time run.
TEST(Ligstm, RefusedBytesAndZeroBytesOfAPartCharacter) {
    for (const char *to : {"WE8ISO8859P1", "WE8DEC", "799"}) {
        Both io;
        io.src.data = {'a', 'b'};
        io.sink.fail_at = {0};
        NlsStatus st = fresh_status();
        ligstm(write_byte, id(to), read_byte, id("WE8ISO8859P1"), &st, &io, 0);
        EXPECT_EQ(st.status_code, 15u) << to;
    }
    const Bytes text = {SO, 0x00, 0x00, SI, 0xC1};
    const Bytes whole = run_stream("WE8DEC", "JA16EBCDIC930", text, 1000, 1000, {}, {});
    EXPECT_EQ(hex(run_stream("WE8DEC", "JA16EBCDIC930", text, 1, 1000, {}, {})), hex(whole));
    EXPECT_EQ(whole.size(), 2u);
}

} // namespace
