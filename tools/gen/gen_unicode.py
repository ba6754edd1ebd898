#!/usr/bin/env python3
"""Writes src/convert/tables/unicode.inc: the Unicode mappings of the multibyte charsets
(forward: character code to scalar; reverse: scalar to code, derived from the forward
tables) and the scalar-to-universal-code pages that the single-byte charsets use.

Single-byte charsets need no table of their own: each byte's universal code has a
Unicode scalar (tools/gen/data/universal.tsv, through gen_universal.py), and a scalar
goes back through its universal code and the charset's from-universal map.

Multibyte charsets follow the same published mappings that the CJK converters were
derived from (tools/gen/gen_convert.py), read through the C library's converters:

  JA16EUC          EUC-JP (JIS X 0208 rows, 0x8E half-width katakana)
  JA16VMS          EUC-JP without the 0x8E half-width katakana (the converters turn
                   them into 0xA1A9 on the way in)
  JA16SJIS         SHIFT_JIS, then CP932 for the codes SHIFT_JIS lacks and for the codes
                   SHIFT_JIS reads as an ASCII character (0x815F)
  JA16DBCS         IBM939 (double-byte set of code page 300, single bytes of 1027)
  JA16EBCDIC930    IBM930 (the same double-byte set, single bytes of code page 290)
  KO16KSC5601      EUC-KR (KS X 1001)
  KO16DBCS         IBM933
  ZHS16CGB231280   EUC-CN (GB 2312)
  ZHT32EUC, ZHT32CNS1164386, and ZHT32SOPS, ZHT32TRIS (no published table: laid out as
                   the CNS 11643 EUC code of their family)  EUC-TW planes 1 and 2; the
                   four-byte form 0x8E 0xA1 of plane 1 reads as the two-byte form
  ZHT16BIG5        BIG5
  ZHT16DBT         BIG5 (a Big5 relative with no table on the machine)

The charsets with no published mapping are mapped by their own rules, those of their
converters:
  JA16TSTSET       ASCII single bytes (the shift bytes 0x0E and 0x0F are no characters); inside a shift-out section the host double-byte
                   codes of IBM939 (the codes its converters to and from JA16SJIS read)
  JA16TSTSET2      ASCII single bytes; a two-byte character is a WE8DEC byte of the upper
                   half repeated and stands for that byte's character

The single bytes of the ASCII-based multibyte charsets are ASCII (0x00-0x7F) and, in
JA16SJIS, the half-width katakana 0xA1-0xDF; those of the host charsets are the single-byte
half of their IBM code page.

Where the library's own conversions differ from these Unicode tables (MAPPING_DIFFERENCES
below) the difference is kept: the converters are specified, the Unicode tables published.

A reverse table gives each scalar the first code in this order that maps to it: single
bytes, then two-byte codes ascending (in JA16SJIS the rows 0xED and 0xEE last), then
four-byte codes ascending.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import charmaps  # noqa: E402
import gen_convert as gc  # noqa: E402
from charset_list import charsets  # noqa: E402
from genout import emit_array, write_text  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "src", "convert", "tables", "unicode.inc")
NONE16 = 0xFFFF
NO_ROW = 0xFFFFFFFF
PAGE = 64  # scalars per reverse page

# Where the library's conversions and these tables part, and why. The test of the
# Unicode conversions (tests/unicode/pairs_test.cpp) converts every character of A that
# has a scalar both ways, A -> B with the library's own route and A -> UTF-8 -> B, for
# every single-byte pair (no difference at all: both go through the universal code) and
# for every pair that a converter joins directly, and sorts the differences into these
# kinds; it expects the counts of "other" exactly.
MAPPING_DIFFERENCES = {
    "through-ascii": "pairs that the conversion graph joins only through US7ASCII (a single-byte"
                     " charset with a multibyte one, multibyte charsets of different families):"
                     " the library keeps ASCII and replaces everything else, while through"
                     " Unicode a character the target holds is kept; not compared",
    "no-route": "ZHT32SOPS, ZHT32TRIS and ZHT16DBT have no edge in the conversion graph: the"
                " library copies their text unchanged, while through Unicode it converts",
    "table": "the converter writes its replacement where the Unicode tables know the character:"
             " its tables were filled by exact matches of one reading in the target's table,"
             " for instance no KS X 1001 Hangul jamo and hanja compatibility characters in"
             " KO16DBCS, the CNS 11643 plane 2 rows the Big5 tables do not index",
    "reading": "the converter found a character through a second Unicode reading of a"
               " Shift-JIS code (CP932's full-width forms) that the target lacks under the first",
    "replacement": "both replace, with different codes: the converters replace a single byte"
                   " by \"?\" or 0x6F and a double-byte character by their double-byte code;"
                   " through Unicode characters below U+0100 get the one-byte replacement",
    "arithmetic": "JA16SJIS to JA16EUC by JIS row and cell arithmetic carries the NEC and IBM"
                  " extension rows into EUC codes that are no character",
    "other": "both give characters and they differ (3 JA16SJIS to JA16DBCS: the cent, pound"
             " and not signs, which SHIFT_JIS reads as the Latin-1 characters that the host"
             " charset holds as single bytes while the converter keeps the double-byte"
             " full-width forms; 14 JA16DBCS and JA16TSTSET to JA16SJIS: the Roman numerals and"
             " signs CP932 has both in NEC row 13 (0x87) and in the IBM rows (0xFA), where the"
             " reverse table takes NEC row 13 as CP932 does and the converter the IBM row;"
             " 2 ZHT32CNS1164386 to ZHT16BIG5: the two hanzi Big5 lists twice)",
}

# Replacement codes per multibyte charset: (single byte, double-byte code or 0). The
# double-byte codes are those of the converters into the charset (0xA1A9 into JA16EUC and
# KO16KSC5601 and ZHT32CNS1164386, 0x8148 into JA16SJIS, 0x426F into the Japanese host
# charsets, 0x4148 into KO16DBCS, 0xA148 into ZHT16BIG5); ZHS16CGB231280 uses its
# full-width question mark 0xA3BF.
REPLACEMENTS = {
    "JA16VMS": (0x3F, 0xA1A9), "JA16EUC": (0x3F, 0xA1A9), "JA16SJIS": (0x3F, 0x8148),
    "JA16DBCS": (0x6F, 0x426F), "JA16EBCDIC930": (0x6F, 0x426F), "KO16KSC5601": (0x3F, 0xA1A9),
    "KO16DBCS": (0x6F, 0x4148), "ZHS16CGB231280": (0x3F, 0xA3BF), "ZHT32EUC": (0x3F, 0xA1A9),
    "ZHT32CNS1164386": (0x3F, 0xA1A9), "ZHT32SOPS": (0x3F, 0xA1A9), "ZHT16DBT": (0x3F, 0xA148),
    "ZHT32TRIS": (0x3F, 0xA1A9), "ZHT16BIG5": (0x3F, 0xA148), "JA16TSTSET2": (0x3F, 0),
    "JA16TSTSET": (0x3F, 0x426F),
}


def scalar_of(u):
    """The scalar of a one-character reading within the BMP, else None."""
    if u is None or len(u) != 1 or ord(u) > 0xFFFD or 0xD800 <= ord(u) <= 0xDFFF:
        return None
    return ord(u)


def decode(enc, codes, width, sep=b"\n", wrap=None, singles=None, doubles=None):
    """The scalar of each code that enc maps to one BMP character.

    iconv -c drops the bytes it cannot read and goes on, so an undefined code can
    come back as the character of its last bytes alone (Shift-JIS 0x84BF as the
    half-width katakana 0xBF, Big5 0xFA40 as "@"): a reading that equals that of the
    code's last byte as a single byte (singles: byte -> its readings) or of its last two bytes as a
    two-byte code (doubles: any two bytes in a row of a four-byte code) is such a leftover and is no mapping."""
    seqs = [gc.to_bytes(c, width) for c in codes]
    if wrap:
        seqs = [wrap[0] + s + wrap[1] for s in seqs]
    got = {}
    for c, s in zip(codes, (scalar_of(u) for u in gc.decode_each(enc, seqs, sep))):
        if s is None:
            continue
        if singles is not None and s in singles.get(c & 0xFF, ()):
            continue
        if doubles is not None and width == 4 and any(
                doubles.get((c >> k) & 0xFFFF) == s for k in (0, 8, 16)):
            continue
        got[c] = s
    return got


def ascii_part():
    return {b: b for b in range(0x80)}


def readings(singles):
    return {b: (s,) for b, s in singles.items()}


def euc_rows(enc):
    return decode(enc, gc.two_byte_codes(range(0xA1, 0xFF), range(0xA1, 0xFF)), 2,
                  singles=readings(ascii_part()))


def host_part(enc):
    singles = {b: scalar_of(u) for b, u in enumerate(gc.host_single_unicode(enc))
               if b not in (0x0E, 0x0F) and scalar_of(u) is not None}
    doubles = decode(enc, gc.host_double_codes(), 2, sep=b"\x25", wrap=(b"\x0e", b"\x0f"))
    return singles, doubles


def sjis():
    codes = gc.sjis_double_codes()
    singles = ascii_part()
    for k in range(0xA1, 0xE0):
        singles[k] = 0xFF61 + k - 0xA1
    # SHIFT_JIS itself reads 0x5C as the yen sign and 0x7E as the overline.
    tails = readings(singles)
    tails[0x5C] = (0x5C, 0xA5)
    tails[0x7E] = (0x7E, 0x203E)
    a = decode("SHIFT_JIS", codes, 2, singles=tails)
    b = decode("CP932", codes, 2, singles=tails)
    doubles = {}
    for c in codes:
        s = a.get(c)
        if s is None or s < 0x80:
            s = b.get(c)
        if s is not None:
            doubles[c] = s
    return singles, doubles


def cns():
    p1 = euc_rows("EUC-TW")
    p2 = decode("EUC-TW", [0x8EA20000 + c for c in gc.two_byte_codes(range(0xA1, 0xFF),
                                                                     range(0xA1, 0xFF))], 4,
               singles=readings(ascii_part()), doubles=p1)
    return ascii_part(), p1, {c & 0xFFFF: s for c, s in p2.items()}


def big5():
    codes = gc.two_byte_codes(range(0xA1, 0xFF), list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)))
    return ascii_part(), decode("BIG5", codes, 2, singles=readings(ascii_part()))


def tstset2():
    dec = charmaps.unicode_bytes("WE8DEC")
    doubles = {b * 257: ord(dec[b]) for b in range(0xA1, 0xFF) if dec[b] is not None}
    return {b: b for b in range(0x80)}, doubles


class Mapping:
    """One charset's mapping: single bytes, two-byte codes, CNS plane-2 four-byte codes
    (keyed by row and cell), the trail range of the two-byte rows."""

    def __init__(self, name, singles, doubles, plane2=None, trail=(0xA1, 0xFE), source=""):
        self.name, self.singles, self.doubles = name, singles, doubles
        self.plane2 = plane2 or {}
        self.trail = trail
        self.source = source


def mappings():
    euc = euc_rows("EUC-JP")
    kana = decode("EUC-JP", [0x8E00 + t for t in range(0xA1, 0xE0)], 2,
                  singles=readings(ascii_part()))
    ja939 = host_part("IBM939")
    ja930 = host_part("IBM930")
    ko933 = host_part("IBM933")
    sj = sjis()
    cns_parts = cns()
    b5 = big5()
    result = {
        "JA16VMS": Mapping("JA16VMS", ascii_part(), euc, source="iconv EUC-JP, no half-width katakana"),
        "JA16EUC": Mapping("JA16EUC", ascii_part(), {**euc, **kana}, source="iconv EUC-JP"),
        "JA16SJIS": Mapping("JA16SJIS", sj[0], sj[1], trail=(0x40, 0xFC),
                            source="iconv SHIFT_JIS, then CP932"),
        "JA16DBCS": Mapping("JA16DBCS", ja939[0], ja939[1], trail=(0x40, 0xFE), source="iconv IBM939"),
        "JA16EBCDIC930": Mapping("JA16EBCDIC930", ja930[0], ja930[1], trail=(0x40, 0xFE),
                                 source="iconv IBM930"),
        "KO16KSC5601": Mapping("KO16KSC5601", ascii_part(), euc_rows("EUC-KR"), source="iconv EUC-KR"),
        "KO16DBCS": Mapping("KO16DBCS", ko933[0], ko933[1], trail=(0x40, 0xFE), source="iconv IBM933"),
        "ZHS16CGB231280": Mapping("ZHS16CGB231280", ascii_part(), euc_rows("EUC-CN"),
                                  source="iconv EUC-CN"),
        "ZHT16BIG5": Mapping("ZHT16BIG5", b5[0], b5[1], trail=(0x40, 0xFE), source="iconv BIG5"),
        "ZHT16DBT": Mapping("ZHT16DBT", b5[0], b5[1], trail=(0x40, 0xFE),
                            source="iconv BIG5 (no table of its own)"),
        "JA16TSTSET": Mapping("JA16TSTSET", {b: b for b in range(0x80) if b not in (0x0E, 0x0F)},
                              ja939[1], trail=(0x40, 0xFE),
                              source="ASCII, and IBM939 double-byte codes in shifted sections"),
        "JA16TSTSET2": Mapping("JA16TSTSET2", *tstset2(),
                               source="ASCII, and WE8DEC upper-half bytes repeated"),
    }
    for name in ("ZHT32EUC", "ZHT32CNS1164386", "ZHT32SOPS", "ZHT32TRIS"):
        result[name] = Mapping(name, cns_parts[0], cns_parts[1], plane2=cns_parts[2],
                               source="iconv EUC-TW planes 1 and 2")
    return result


class Pool:
    """Rows (or pages) of 16-bit values, identical ones stored once."""

    def __init__(self, width):
        self.width, self.values, self.index = width, [], {}

    def add(self, row):
        key = tuple(row)
        if key not in self.index:
            self.index[key] = len(self.values) // self.width if self.width else len(self.values)
            self.values.extend(row)
        return self.index[key]


def double_order(m):
    """The order in which two-byte codes claim a scalar: ascending, except that in
    JA16SJIS the NEC-selected copies of the IBM extension rows (leads 0xED, 0xEE) come
    after the IBM rows themselves (0xFA-0xFC), as the converters and CP932 choose."""
    if m.name == "JA16SJIS":
        return sorted(m.doubles, key=lambda c: (c >> 8 in (0xED, 0xEE), c))
    return sorted(m.doubles)


def reverse_codes(m):
    """scalar -> stored code: single bytes first, then two-byte codes, then plane 2."""
    rev = {}
    for b in sorted(m.singles):
        rev.setdefault(m.singles[b], b)
    for c in double_order(m):
        rev.setdefault(m.doubles[c], c)
    for c in sorted(m.plane2):
        rev.setdefault(m.plane2[c], c & 0xFF7F)  # plane 2: cell with its top bit cleared
    return rev


def main():
    maps = mappings()
    names = [c.name for c in charsets() if not c.single]
    assert [c.index for c in charsets() if not c.single] == list(range(42, 58)), "contiguous"
    assert sorted(names) == sorted(maps), (names, sorted(maps))
    # Distinct mapping sets (charsets that share every table share one set).
    sets, set_of = [], {}
    for name in names:
        m = maps[name]
        key = (tuple(sorted(m.singles.items())), tuple(sorted(m.doubles.items())),
               tuple(sorted(m.plane2.items())), m.trail)
        if key not in set_of:
            set_of[key] = len(sets)
            sets.append(m)
        m.set = set_of[key]

    rows = Pool(0)
    pages = Pool(PAGE)
    pages.add([0] * PAGE)
    single_tables, row_tables, plane2_tables, page_tables = [], [], [], []
    for m in sets:
        single_tables.append([m.singles.get(b, NONE16) for b in range(256)])
        lo, hi = m.trail
        r = []
        for lead in range(256):
            row = [m.doubles.get(lead * 256 + t, NONE16) for t in range(lo, hi + 1)]
            r.append(NO_ROW if all(v == NONE16 for v in row) else rows.add(row))
        row_tables.append(r)
        p2 = []
        for lead in range(256):
            row = [m.plane2.get(lead * 256 + t, NONE16) for t in range(lo, hi + 1)]
            p2.append(NO_ROW if all(v == NONE16 for v in row) else rows.add(row))
        plane2_tables.append(p2)
        rev = reverse_codes(m)
        assert rev.get(0) in (None, 0)
        idx = []
        for hi in range(0x10000 // PAGE):
            idx.append(pages.add([rev.get(hi * PAGE + lo, 0) for lo in range(PAGE)]))
        page_tables.append(idx)

    # Scalar -> universal code, for the single-byte charsets (128: no code).
    upages = Pool(256)
    upages.add([128] * 256)
    uni = {}
    for code in range(1000):
        ch = charmaps.universal_char(code)
        if ch is not None:
            uni.setdefault(ord(ch), code)
    assert all(s <= 0xFFFF for s in uni)
    uindex = [upages.add([uni.get(hi8 * 256 + lo8, 128) for lo8 in range(256)]) for hi8 in range(256)]

    L = ["// Generated by tools/gen/gen_unicode.py from iconv EUC-JP, SHIFT_JIS, CP932, IBM939,"
         " IBM930, EUC-KR, IBM933, EUC-CN, EUC-TW, BIG5 and tools/gen/data/universal.tsv"
         " \u2014 do not edit.",
         "// Included by src/convert/unicode_tables.cpp only.", ""]
    L.append("constexpr uint32_t generated_mapping_set_count = %d;" % len(sets))
    L.append("")
    L.append("// Single bytes of each mapping set: the scalar of each byte that is a one-byte")
    L.append("// character, 0xFFFF elsewhere. Indexed by mapping set, then byte.")
    L.append("constexpr uint16_t unicode_single[%d][256] = {" % len(sets))
    for m, t in zip(sets, single_tables):
        L.append("    { // %s: %s" % (m.name, m.source))
        emit_array(L, t, 4)
        L.append("    },")
    L.append("};")
    L.append("")
    L.append("// Rows of two-byte characters: one row per lead byte, one scalar per trail byte of")
    L.append("// the set's trail range (0xFFFF: no character). Identical rows are stored once.")
    L.append("constexpr uint16_t unicode_rows[%d] = {" % len(rows.values))
    emit_array(L, rows.values, 4, indent="    ")
    L.append("};")
    L.append("")
    L.append("// The start of each lead byte's row in unicode_rows, 0xFFFFFFFF where the lead byte")
    L.append("// has no mapped character. Indexed by mapping set, then lead byte.")
    L.append("constexpr uint32_t unicode_row_start[%d][256] = {" % len(sets))
    for m, t in zip(sets, row_tables):
        L.append("    { // %s" % m.name)
        emit_array(L, t, 8, per_line=8)
        L.append("    },")
    L.append("};")
    L.append("")
    L.append("// The same for CNS 11643 plane 2 (0x8E 0xA2 row cell), indexed by row byte;")
    L.append("// all 0xFFFFFFFF in the sets without a second plane.")
    L.append("constexpr uint32_t unicode_plane2_start[%d][256] = {" % len(sets))
    for m, t in zip(sets, plane2_tables):
        L.append("    { // %s" % m.name)
        emit_array(L, t, 8, per_line=8)
        L.append("    },")
    L.append("};")
    L.append("")
    L.append("// Reverse pages, derived from the tables above: for a scalar s, page")
    L.append("// unicode_page_of[set][s >> 6], entry s & 63 holds the code of the first character")
    L.append("// (single bytes, then two-byte codes, then plane 2) that maps to s; 0 for none (U+0000")
    L.append("// is byte 0 in every set). A code below 0x100 is a single byte; a plane-2 character")
    L.append("// is stored as row and cell with the cell's top bit cleared. Page 0 is empty.")
    L.append("constexpr uint16_t unicode_pages[%d][%d] = {" % (len(pages.values) // PAGE, PAGE))
    for i in range(0, len(pages.values), PAGE):
        L.append("    {")
        emit_array(L, pages.values[i:i + PAGE], 4)
        L.append("    },")
    L.append("};")
    L.append("")
    L.append("// The reverse page of each BMP scalar. Indexed by mapping set, then scalar >> 6.")
    L.append("constexpr uint16_t unicode_page_of[%d][%d] = {" % (len(sets), 0x10000 // PAGE))
    for m, t in zip(sets, page_tables):
        L.append("    { // %s" % m.name)
        emit_array(L, t, 4)
        L.append("    },")
    L.append("};")
    L.append("")
    L.append("// The mapping of each multibyte charset, in charset table order: its name (checked")
    L.append("// against the descriptor), mapping set, first and last trail byte of its rows, the")
    L.append("// single-byte replacement and the double-byte replacement (0: none).")
    L.append("constexpr MultibyteMapping unicode_charsets[%d] = {" % len(names))
    for name in names:
        m = maps[name]
        rs, rd = REPLACEMENTS[name]
        L.append('    {"%s", %d, 0x%02X, 0x%02X, 0x%02X, 0x%04X},' % (name, m.set, m.trail[0],
                                                                 m.trail[1], rs, rd))
    L.append("};")
    L.append("")
    L.append("// Scalar to universal code for the single-byte charsets (128: the scalar has no")
    L.append("// universal code), derived from tools/gen/data/universal.tsv: page")
    L.append("// universal_page_of_table[s >> 8], entry s & 0xFF, for BMP scalars.")
    L.append("constexpr uint16_t universal_pages_table[%d][256] = {" % (len(upages.values) // 256))
    for i in range(0, len(upages.values), 256):
        L.append("    {")
        emit_array(L, upages.values[i:i + 256], 3)
        L.append("    },")
    L.append("};")
    L.append("constexpr uint8_t universal_page_of_table[256] = {")
    emit_array(L, uindex, 2)
    L.append("};")
    assert len(upages.values) // 256 < 256
    write_text(OUT, "\n".join(L) + "\n")


if __name__ == "__main__":
    main()
