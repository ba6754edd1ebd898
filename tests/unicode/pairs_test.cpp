// A -> UTF-8 -> B beside the library's own A -> B conversion.
#include <cstdio>

#include "unicode_support.hpp"

using namespace unicode_test;

namespace {

Bytes library(const CharsetDesc *to, const CharsetDesc *from, const Bytes &in) {
    NlsStatus st = {};
    Bytes out(in.size() * 4 + 8);
    out.resize(ligcnv(out.data(), to, static_cast<uint32_t>(out.size()), in.data(), from,
                      static_cast<uint32_t>(in.size()), &st));
    return out;
}

Bytes through_utf8(const CharsetDesc *to, const CharsetDesc *from, const Bytes &in, Result *b) {
    const Result a = whole(Dir::to_utf8, from, in);
    *b = whole(Dir::from_utf8, to, a.out);
    return b->out;
}

// Between single-byte charsets both go through the universal code: the same
// bytes for every byte of every pair, characters or not.
TEST(Pairs, EverySingleBytePairAgrees) {
    Bytes all(256);
    for (int b = 0; b < 256; ++b) all[b] = static_cast<uint8_t>(b);
    uint32_t pairs = 0;
    for (int i = 0; lictbn[i]; ++i) {
        if (!(lictbn[i]->flags & LIC_SINGLE_BYTE)) continue;
        for (int j = 0; lictbn[j]; ++j) {
            if (!(lictbn[j]->flags & LIC_SINGLE_BYTE) || i == j) continue;
            Result r;
            ASSERT_EQ(hex(through_utf8(lictbn[j], lictbn[i], all, &r)),
                      hex(library(lictbn[j], lictbn[i], all)))
                << lictbn[i]->name << " to " << lictbn[j]->name;
            ++pairs;
        }
    }
    std::printf("%u single-byte pairs agree on all 256 bytes\n", pairs);
}

// The pairs the conversion graph joins directly. Every character of A that
// has a scalar is converted both ways; the ones that differ fall into the
// kinds that tools/gen/gen_unicode.py lists (MAPPING_DIFFERENCES):
//   table        the converter writes its replacement, the Unicode tables know the character
//   reading      the converter found a character through a second Unicode reading; through
//                Unicode the target lacks the first one
//   replacement  both replace, with different replacement codes
//   arithmetic   the converter carries a code that is no character of the target
//   other        both give characters, and they differ (a character listed twice, a
//                Latin-1 sign the host charset holds as a single byte)
struct Pair {
    const char *from, *to;
    uint32_t other; // the expected count of the last kind
};
const Pair direct[] = {
    {"JA16EUC", "JA16SJIS", 0},          {"JA16SJIS", "JA16EUC", 0},
    {"JA16SJIS", "JA16DBCS", 3},         {"JA16DBCS", "JA16SJIS", 14},
    {"KO16KSC5601", "KO16DBCS", 0},      {"KO16DBCS", "KO16KSC5601", 0},
    {"ZHT32CNS1164386", "ZHT16BIG5", 2}, {"ZHT16BIG5", "ZHT32CNS1164386", 0},
    {"JA16DBCS", "JA16EBCDIC930", 0},    {"JA16EBCDIC930", "JA16DBCS", 0},
    {"JA16VMS", "JA16EUC", 0},           {"JA16EUC", "JA16VMS", 0},
    {"JA16SJIS", "JA16TSTSET", 0},       {"JA16TSTSET", "JA16SJIS", 14},
    {"WE8DEC", "JA16TSTSET2", 0},        {"JA16TSTSET2", "WE8DEC", 0},
};

// The replacement codes of the converters into a charset, as bytes.
bool is_replacement(const CharsetDesc *cs, const Bytes &b) {
    static const Bytes codes[] = {{0x3F},
                                  {0x6F},
                                  {0x81, 0x48},
                                  {0xA1, 0xA9},
                                  {0x0E, 0x42, 0x6F, 0x0F},
                                  {0x0E, 0x41, 0x48, 0x0F},
                                  {0xA1, 0x48},
                                  {0xBF}};
    (void)cs;
    for (const Bytes &c : codes)
        if (b == c) return true;
    return false;
}

TEST(Pairs, DirectConvertersAgreeExceptTheListedKinds) {
    for (const Pair &p : direct) {
        const CharsetDesc *a = veltest::expect_charset(p.from), *b = veltest::expect_charset(p.to);
        uint32_t chars = 0, agree = 0, table = 0, reading = 0, repl = 0, arith = 0, other = 0;
        std::string shown;
        for (const Char &ch : characters(a)) {
            uint32_t s;
            if (!velcs2uni(a, ch.code, &s)) continue;
            ++chars;
            Result r;
            const Bytes lib = library(b, a, ch.bytes), uni = through_utf8(b, a, ch.bytes, &r);
            if (lib == uni) {
                ++agree;
                continue;
            }
            const bool lib_repl = is_replacement(b, lib);
            const bool lib_nonchar = !lib_repl && whole(Dir::to_utf8, b, lib).invalid != 0;
            if (r.replaced == 0 && (lib_repl || lib_nonchar))
                ++table;
            else if (r.replaced && lib_repl)
                ++repl;
            else if (r.replaced && lib_nonchar)
                ++arith;
            else if (r.replaced)
                ++reading;
            else if (++other <= 3)
                shown += " " + hex(ch.bytes) + "-> " + hex(lib) + "/ " + hex(uni) + ";";
        }
        std::printf("%-15s to %-15s %5u of %5u agree; table %4u, reading %3u, replacement %4u,"
                    " arithmetic %3u, other %3u%s\n",
                    p.from, p.to, agree, chars, table, reading, repl, arith, other, shown.c_str());
        EXPECT_EQ(other, p.other) << p.from << " to " << p.to;
    }
}

} // namespace

namespace {

// Every other pair, routed through US7ASCII (or a converter chain), agrees on
// the letters, digits and blanks, between the charsets that hold them all.
// The library copies the text unchanged where it has no route (ZHT32SOPS,
// ZHT32TRIS and ZHT16DBT have no edge in the conversion graph); through
// UTF-8 those pairs convert, and they are only counted.
TEST(Pairs, EveryPairAgreesOnAsciiLettersAndDigits) {
    const Bytes ascii = bytes("Hello World 0123456789 abcxyz ABCXYZ");
    uint32_t pairs = 0, no_route = 0;
    for (int i = 0; lictbn[i]; ++i) {
        const Result a = whole(Dir::from_utf8, lictbn[i], ascii);
        if (a.replaced) continue; // a 7-bit charset with other letters
        for (int j = 0; lictbn[j]; ++j) {
            if (i == j || whole(Dir::from_utf8, lictbn[j], ascii).replaced) continue;
            NlsStatus st = {};
            Bytes lib(a.out.size() * 4 + 8);
            lib.resize(ligcnv(lib.data(), lictbn[j], static_cast<uint32_t>(lib.size()),
                              a.out.data(), lictbn[i], static_cast<uint32_t>(a.out.size()), &st));
            Result r;
            const Bytes uni = through_utf8(lictbn[j], lictbn[i], a.out, &r);
            EXPECT_EQ(r.replaced + r.invalid, 0u) << lictbn[i]->name << " to " << lictbn[j]->name;
            if (st.status_code == NLS_NO_ROUTE || st.status_code == NLS_ROUTE_FAILED) {
                ++no_route;
                continue;
            }
            EXPECT_EQ(hex(uni), hex(lib)) << lictbn[i]->name << " to " << lictbn[j]->name;
            ++pairs;
        }
    }
    std::printf("%u pairs agree on ASCII letters and digits; %u have no route in the library\n",
                pairs, no_route);
}

} // namespace
