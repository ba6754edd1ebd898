"""The 93 built-in charsets, in table order, with the descriptor
fields the Part fixes. Shared by gen_charsets.py and the tests' expectations."""

# (index, id, name)
_TABLE = """
0 1 US7ASCII; 1 2 WE8DEC; 2 3 WE8HP; 3 4 US8PC437; 4 5 WE8EBCDIC37; 5 6 WE8EBCDIC500;
6 10 WE8PC850; 7 11 D7DEC; 8 12 F7DEC; 9 13 S7DEC; 10 14 E7DEC; 11 15 SF7ASCII;
12 16 NDK7DEC; 13 17 I7DEC; 14 18 NL7DEC; 15 19 CH7DEC; 16 21 SF7DEC; 17 22 TR7DEC;
18 31 WE8ISO8859P1; 19 32 EE8ISO8859P2; 20 33 SE8ISO8859P3; 21 34 NEE8ISO8859P4;
22 35 CL8ISO8859P5; 23 36 AR8ISO8859P6; 24 37 EL8ISO8859P7; 25 38 IW8ISO8859P8;
26 39 WE8ISO8859P9; 27 40 NE8ISO8859P10; 28 41 TH8TISASCII; 29 42 TH8TISEBCDIC;
30 61 AR8ASMO708PLUS; 31 62 AR7ASMO449PLUS; 32 70 AR8EBCDICX; 33 81 EL8DEC; 34 82 TR8DEC;
35 90 WE8EBCDIC37C; 36 91 WE8EBCDIC500C; 37 155 RU8PC855; 38 351 WE8MACROMAN8;
39 352 WE8MACROMAN8S; 40 370 TR8ISO8859P9; 41 500 AR8ASMO8X; 42 829 JA16VMS; 43 830 JA16EUC;
44 832 JA16SJIS; 45 833 JA16DBCS; 46 835 JA16EBCDIC930; 47 840 KO16KSC5601; 48 842 KO16DBCS;
49 850 ZHS16CGB231280; 50 860 ZHT32EUC; 51 860 ZHT32CNS1164386; 52 861 ZHT32SOPS;
53 862 ZHT16DBT; 54 863 ZHT32TRIS; 55 865 ZHT16BIG5; 56 997 JA16TSTSET2; 57 998 JA16TSTSET;
58 113 EEC8EUROPA3; 59 150 EE8PC852; 60 152 RU8PC866; 61 153 RU8BESTA; 62 156 TR8PC857;
63 157 CL8MSWINDOW31; 64 160 WE8PC860; 65 161 IS8PC861; 66 170 EE8MSWIN1250;
67 171 CL8MSWIN1251; 68 180 D8EBCDIC273; 69 181 I8EBCDIC280; 70 182 DK8EBCDIC277;
71 183 S8EBCDIC278; 72 184 EE8EBCDIC870; 73 190 N8PC865; 74 368 HU8CWI2; 75 380 EL8PC437S;
76 381 EL8EBCDIC875; 77 383 LT8PC772; 78 384 LT8PC774; 79 390 CDN8PC863; 80 507 AR8ADOS710T;
81 508 AR8ADOS720T; 82 554 AR8NAFITHA711; 83 555 AR8SAKHR707; 84 556 AR8MUSSAD768;
85 557 AR8ADOS710; 86 558 AR8ADOS720; 87 559 AR8APTEC715; 88 560 AR8MSAWIN;
89 561 AR8NAFITHA721; 90 563 AR8SAKHR706; 91 565 AR8ARABICMAC; 92 566 AR8ARABICMACS
"""

EBCDIC_SINGLE = {"WE8EBCDIC37", "WE8EBCDIC500", "TH8TISEBCDIC", "AR8EBCDICX", "WE8EBCDIC37C",
                 "WE8EBCDIC500C", "D8EBCDIC273", "I8EBCDIC280", "DK8EBCDIC277", "S8EBCDIC278",
                 "EE8EBCDIC870", "EL8EBCDIC875"}
ARABIC_SHAPING = {"AR8ASMO708PLUS", "AR7ASMO449PLUS", "AR8ADOS710T", "AR8ADOS720T"}

# Multibyte charsets: name -> (flags, width, first wide code, last wide code, shift-in, shift-out)
MULTIBYTE = {
    "JA16VMS": (0x0C, 2, 0x20, 0x7F, 0, 0),
    "JA16EUC": (0x0C, 2, 0x20, 0x7F, 0, 0),
    "JA16SJIS": (0x08, 2, 0x20, 0x7F, 0, 0),
    "JA16DBCS": (0x02, 2, 0x40, 0xFF, 0x0F, 0x0E),
    "JA16EBCDIC930": (0x02, 2, 0x40, 0xFF, 0x0F, 0x0E),
    "KO16KSC5601": (0x0C, 2, 0x20, 0x7F, 0, 0),
    "KO16DBCS": (0x02, 2, 0x40, 0xFF, 0x0F, 0x0E),
    "ZHS16CGB231280": (0x0C, 2, 0x20, 0x7F, 0, 0),
    "ZHT32EUC": (0x0C, 4, 0x20, 0x7F, 0, 0),
    "ZHT32CNS1164386": (0x0C, 4, 0x20, 0x7F, 0, 0),
    "ZHT32SOPS": (0x08, 4, 0x20, 0x7F, 0, 0),
    "ZHT16DBT": (0x08, 2, 0x00, 0x00, 0, 0),
    "ZHT32TRIS": (0x0C, 4, 0x20, 0x7F, 0, 0),
    "ZHT16BIG5": (0x08, 2, 0x20, 0x7F, 0, 0),
    "JA16TSTSET2": (0x08, 2, 0x20, 0x7E, 0, 0),
    "JA16TSTSET": (0x0A, 2, 0x20, 0x7F, 0x0F, 0x0E),
}

_BASE = {
    39: "TR7DEC WE8ISO8859P9 TR8DEC TR8ISO8859P9 TR8PC857",
    32: "EE8ISO8859P2 EE8PC852 EE8MSWIN1250 HU8CWI2",
    33: "SE8ISO8859P3",
    34: "NEE8ISO8859P4 LT8PC772 LT8PC774",
    35: "CL8ISO8859P5 RU8PC855 RU8PC866 RU8BESTA CL8MSWINDOW31 CL8MSWIN1251",
    37: "EL8ISO8859P7 EL8DEC EL8PC437S EL8EBCDIC875",
    38: "IW8ISO8859P8",
    41: "TH8TISASCII TH8TISEBCDIC",
}

# name -> (companion charset index, ligature flags)
LIGATURE_DATA = {
    "AR8ASMO708PLUS": (41, 0x02),
    "AR8ADOS710T": (41, 0x02),
    "AR8ADOS720T": (41, 0x00),
    "AR7ASMO449PLUS": (23, 0x01),
}


class Charset:
    def __init__(self, index, cid, name):
        self.index, self.id, self.name = index, cid, name
        self.single = name not in MULTIBYTE
        if self.single:
            self.width = 1
            self.first_wide = self.last_wide = self.shift_in = self.shift_out = 0
            if name in ARABIC_SHAPING:
                self.flags = 0x1D
            elif name in EBCDIC_SINGLE:
                self.flags = 0x05
            else:
                self.flags = 0x0D
            self.base = 31
            if name.startswith("AR"):
                self.base = 36
            for base, names in _BASE.items():
                if name in names.split():
                    self.base = base
        else:
            (self.flags, self.width, self.first_wide, self.last_wide,
             self.shift_in, self.shift_out) = MULTIBYTE[name]
            self.base = 0
        self.companion, self.ligature_flags = LIGATURE_DATA.get(name, (0, 0))

    @property
    def ebcdic(self):
        return self.name in EBCDIC_SINGLE or self.name in ("JA16DBCS", "JA16EBCDIC930", "KO16DBCS")


def charsets():
    items = [entry.split() for entry in _TABLE.replace("\n", " ").split(";")]
    result = [Charset(int(i), int(c), n) for i, c, n in items]
    assert [c.index for c in result] == list(range(93))
    return result


def single_byte():
    return [c for c in charsets() if c.single]


def by_name(name):
    for c in charsets():
        if c.name == name.upper():
            return c
    raise KeyError(name)


# "the built-in edges, in order": (source id, target id, converter, cost).
ROUTE_EDGES = [
    (999, 999, 0, 99), (1, 829, 1, 1), (1, 830, 2, 1), (1, 832, 3, 1), (1, 840, 4, 1),
    (1, 850, 5, 1), (1, 860, 6, 1), (829, 1, 7, 10), (830, 1, 8, 10), (830, 832, 9, 1),
    (832, 1, 10, 10), (832, 830, 11, 1), (832, 833, 12, 2), (833, 832, 13, 5),
    (840, 1, 14, 10), (840, 842, 15, 2), (842, 840, 16, 5), (850, 1, 17, 10),
    (860, 1, 18, 10), (832, 998, 19, 2), (998, 832, 20, 5), (2, 997, 21, 5),
    (997, 2, 22, 10), (865, 1, 23, 10), (1, 865, 24, 1), (829, 830, 25, 1),
    (830, 829, 26, 2), (833, 835, 27, 1), (835, 833, 28, 1), (860, 865, 29, 7),
    (865, 860, 30, 2),
]

# liaebc: the byte values that are characters of EBCDIC text.
EBCDIC_TEXT_RANGES = [
    (0x00, 0x07), (0x0A, 0x22), (0x24, 0x27), (0x2A, 0x2A), (0x2B, 0x2B), (0x2D, 0x2F),
    (0x32, 0x32), (0x34, 0x37), (0x3B, 0x3D), (0x3F, 0x3F), (0x40, 0x40), (0x4A, 0x50),
    (0x5A, 0x61), (0x6A, 0x6F), (0x79, 0x7F), (0x81, 0x89), (0x8B, 0x8B), (0x91, 0x99),
    (0x9B, 0x9B), (0xA1, 0xA9), (0xAD, 0xAD), (0xBD, 0xBD), (0xC0, 0xC9), (0xD0, 0xD9),
    (0xE0, 0xE0), (0xE2, 0xE9), (0xF0, 0xFA),
]
