"""The published mapping behind each built-in charset, and the characters of its bytes.

    unicode_bytes(name) -> list of 256 entries: the Unicode character (a str of length
        1) of each byte of the single-byte charset, or None for a byte that is no
        character. C1 control codes (U+0080-U+009F) count as no character (WE8ISO8859P1 maps 0x80-0x9F to 128); C0 controls and DEL are characters.
    source(name) -> (kind, table, why): which published table the charset follows.
    is_published(name) -> True when the bytes are exactly a published table on this
        machine (no patches), so tests may compare against it.
    encode_text(name, text) -> bytes of text in the charset (single-byte or multibyte);
        raises ValueError for a character the charset lacks.
    universal_code(ch) -> the universal code of a character, or None (needs
        tools/gen/data/universal.tsv).
    universal_codes(name) -> the 256 universal codes of a single-byte charset's bytes.

Sources, in order of preference: Python's codecs ("py"), the C library's converters
("iconv", the gconv modules of libc6), ICU ("uconv"). Charsets with no published
table of their own follow the closest documented relative; "patch" entries name the
relative and the bytes that differ, taken from the charset's documentation.
"""
import functools
import os
import subprocess
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
UNIVERSAL_TSV = os.path.join(HERE, "data", "universal.tsv")

# name -> (kind, table, why). kind: py | iconv | uconv | patch | ebcdic-of
SOURCES = {
    "US7ASCII": ("py", "ascii", "ASCII itself"),
    "WE8DEC": ("iconv", "DEC-MCS", "the DEC Multinational Character Set"),
    "WE8HP": ("py", "hp_roman8", "HP Roman-8"),
    "US8PC437": ("py", "cp437", "IBM PC code page 437"),
    "WE8EBCDIC37": ("py", "cp037", "EBCDIC code page 37"),
    "WE8EBCDIC500": ("py", "cp500", "EBCDIC code page 500"),
    "WE8PC850": ("py", "cp850", "IBM PC code page 850"),
    "D7DEC": ("iconv", "DIN_66003", "DEC German NRCS is ISO 646-DE (DIN 66003)"),
    "F7DEC": ("iconv", "NF_Z_62-010", "DEC French NRCS is ISO 646-FR (NF Z 62-010)"),
    "S7DEC": ("iconv", "SEN_850200_C", "DEC Swedish NRCS is ISO 646-SE2 (SEN 850200 C, names)"),
    "E7DEC": ("iconv", "ES", "DEC Spanish NRCS is ISO 646-ES"),
    "SF7ASCII": ("iconv", "SEN_850200_B", "Finnish/Swedish 7-bit ASCII is ISO 646-FI/SE (SEN 850200 B)"),
    "NDK7DEC": ("iconv", "NS_4551-1", "DEC Norwegian/Danish NRCS is ISO 646-NO (NS 4551-1)"),
    "I7DEC": ("iconv", "IT", "DEC Italian NRCS is ISO 646-IT"),
    # The DEC national replacement character sets without an ISO 646 table on the
    # machine: ASCII with the replaced positions of the DEC VT220 programmer reference.
    "NL7DEC": ("patch", ("ascii", {0x23: "\u00a3", 0x40: "\u00be", 0x5B: "\u0133", 0x5C: "\u00bd",
                                   0x5D: "|", 0x7B: "\u00a8", 0x7C: "\u0192", 0x7D: "\u00bc",
                                   0x7E: "\u00b4"}),
               "no Dutch ISO 646 table on the machine; ASCII with the DEC Dutch NRCS positions"),
    "CH7DEC": ("patch", ("ascii", {0x23: "\u00f9", 0x40: "\u00e0", 0x5B: "\u00e9", 0x5C: "\u00e7",
                                   0x5D: "\u00ea", 0x5E: "\u00ee", 0x5F: "\u00e8", 0x60: "\u00f4",
                                   0x7B: "\u00e4", 0x7C: "\u00f6", 0x7D: "\u00fc", 0x7E: "\u00fb"}),
               "no Swiss ISO 646 table on the machine; ASCII with the DEC Swiss NRCS positions"),
    "SF7DEC": ("patch", ("ascii", {0x5B: "\u00c4", 0x5C: "\u00d6", 0x5D: "\u00c5", 0x5E: "\u00dc",
                                   0x60: "\u00e9", 0x7B: "\u00e4", 0x7C: "\u00f6", 0x7D: "\u00e5",
                                   0x7E: "\u00fc"}),
               "the DEC Finnish NRCS: SEN 850200 C without the capital E acute at 0x40"),
    "TR7DEC": ("patch", ("ascii", {0x26: "\u011f", 0x40: "\u0130", 0x5B: "\u015e", 0x5C: "\u00d6",
                                   0x5D: "\u00c7", 0x5E: "\u00dc", 0x60: "\u011e", 0x7B: "\u015f",
                                   0x7C: "\u00f6", 0x7D: "\u00e7", 0x7E: "\u00fc"}),
               "no Turkish 7-bit table on the machine; ASCII with the DEC VT510 Turkish NRCS positions"),
    "WE8ISO8859P1": ("py", "iso8859_1", "ISO 8859-1"),
    "EE8ISO8859P2": ("py", "iso8859_2", "ISO 8859-2"),
    "SE8ISO8859P3": ("py", "iso8859_3", "ISO 8859-3"),
    "NEE8ISO8859P4": ("py", "iso8859_4", "ISO 8859-4"),
    "CL8ISO8859P5": ("py", "iso8859_5", "ISO 8859-5"),
    "AR8ISO8859P6": ("py", "iso8859_6", "ISO 8859-6"),
    "EL8ISO8859P7": ("py", "iso8859_7", "ISO 8859-7"),
    "IW8ISO8859P8": ("py", "iso8859_8", "ISO 8859-8"),
    "WE8ISO8859P9": ("py", "iso8859_9", "ISO 8859-9"),
    "NE8ISO8859P10": ("py", "iso8859_10", "ISO 8859-10"),
    "TH8TISASCII": ("py", "tis_620", "TIS 620"),
    "TH8TISEBCDIC": ("uconv", "ibm-838", "IBM Thai EBCDIC code page 838 (ICU)"),
    "AR8ASMO708PLUS": ("iconv", "ASMO-708", "ASMO 708 (= ISO 8859-6); the shaping forms are"
                       " a matter of character semantics, not of the byte mapping"),
    "AR7ASMO449PLUS": ("iconv", "ASMO_449", "ASMO 449, the 7-bit Arabic code"),
    "AR8EBCDICX": ("iconv", "IBM420", "IBM Arabic EBCDIC code page 420"),
    "EL8DEC": ("py", "iso8859_7", "no DEC Greek table on the machine; DEC Greek supplemental is"
               " ELOT 928, published as ISO 8859-7"),
    "TR8DEC": ("patch", ("iconv:DEC-MCS", {0xD0: "\u011e", 0xDD: "\u0130", 0xDE: "\u015e",
                                           0xF0: "\u011f", 0xFD: "\u0131", 0xFE: "\u015f"}),
               "no DEC Turkish table on the machine; DEC MCS with the six Turkish letters at"
               " their ISO 8859-9 positions, as DEC Turkish supplemental places them"),
    "WE8EBCDIC37C": ("py", "cp037", "the C variant keeps the code page 37 mapping"),
    "WE8EBCDIC500C": ("py", "cp500", "the C variant keeps the code page 500 mapping"),
    "RU8PC855": ("py", "cp855", "IBM PC code page 855"),
    "WE8MACROMAN8": ("py", "mac_roman", "Mac OS Roman"),
    "WE8MACROMAN8S": ("py", "mac_roman", "the S variant keeps the Mac OS Roman mapping"),
    "TR8ISO8859P9": ("py", "iso8859_9", "ISO 8859-9"),
    "AR8ASMO8X": ("iconv", "ASMO-708", "ASMO 708 (= ISO 8859-6), the extended 8-bit ASMO code"),
    "EEC8EUROPA3": ("py", "iso8859_1", "no EEC Europa 3 table on the machine; its Western"
                    " European repertoire is that of ISO 8859-1 (base charset 31)"),
    "EE8PC852": ("py", "cp852", "IBM PC code page 852"),
    "RU8PC866": ("py", "cp866", "IBM PC code page 866"),
    "RU8BESTA": ("py", "iso8859_5", "no BESTA table on the machine; its Cyrillic repertoire"
                 " is that of ISO 8859-5 (base charset 35)"),
    "TR8PC857": ("py", "cp857", "IBM PC code page 857"),
    "CL8MSWINDOW31": ("py", "cp1251", "Windows 3.1 Cyrillic is code page 1251"),
    "WE8PC860": ("py", "cp860", "IBM PC code page 860"),
    "IS8PC861": ("py", "cp861", "IBM PC code page 861"),
    "EE8MSWIN1250": ("py", "cp1250", "Windows code page 1250"),
    "CL8MSWIN1251": ("py", "cp1251", "Windows code page 1251"),
    "D8EBCDIC273": ("py", "cp273", "EBCDIC code page 273"),
    "I8EBCDIC280": ("iconv", "IBM280", "EBCDIC code page 280"),
    "DK8EBCDIC277": ("iconv", "IBM277", "EBCDIC code page 277"),
    "S8EBCDIC278": ("iconv", "IBM278", "EBCDIC code page 278"),
    "EE8EBCDIC870": ("iconv", "IBM870", "EBCDIC code page 870"),
    "N8PC865": ("py", "cp865", "IBM PC code page 865"),
    "HU8CWI2": ("iconv", "CWI", "Hungarian CWI-2"),
    "EL8PC437S": ("py", "cp737", "no Greek 437 table by that name on the machine; code page"
                  " 737 is the Greek PC code page built on code page 437"),
    "EL8EBCDIC875": ("py", "cp875", "EBCDIC code page 875"),
    "LT8PC772": ("iconv", "CP772", "Lithuanian PC code page 772"),
    "LT8PC774": ("iconv", "CP774", "Lithuanian PC code page 774"),
    "CDN8PC863": ("py", "cp863", "IBM PC code page 863"),
    "AR8ADOS710T": ("py", "cp864", "no DOS 710 table on the machine; code page 864 is the"
                    " published DOS Arabic code page closest to it"),
    "AR8ADOS720T": ("py", "cp720", "DOS Arabic code page 720"),
    "AR8NAFITHA711": ("py", "cp864", "no Nafitha 711 table on the machine; DOS code page 864"
                      " is the closest published DOS Arabic code"),
    "AR8SAKHR707": ("py", "iso8859_6", "no Sakhr 707 table on the machine; ASMO 708 / ISO 8859-6"
                    " is the code it extends"),
    "AR8MUSSAD768": ("py", "iso8859_6", "no Mussad 768 table on the machine; ASMO 708 / ISO"
                     " 8859-6 is the code it extends"),
    "AR8ADOS710": ("py", "cp864", "no DOS 710 table on the machine; code page 864 is the"
                   " published DOS Arabic code page closest to it"),
    "AR8ADOS720": ("py", "cp720", "DOS Arabic code page 720"),
    "AR8APTEC715": ("py", "iso8859_6", "no APTEC 715 table on the machine; ASMO 708 / ISO"
                    " 8859-6 is the code it extends"),
    "AR8MSAWIN": ("py", "cp1256", "Windows Arabic code page 1256"),
    "AR8NAFITHA721": ("py", "cp720", "no Nafitha 721 table on the machine; DOS code page 720"
                      " is the closest published DOS Arabic code"),
    "AR8SAKHR706": ("py", "iso8859_6", "no Sakhr 706 table on the machine; ASMO 708 / ISO"
                    " 8859-6 is the code it extends"),
    "AR8ARABICMAC": ("py", "mac_arabic", "Mac OS Arabic"),
    "AR8ARABICMACS": ("py", "mac_arabic", "the S variant keeps the Mac OS Arabic mapping"),
}

# Codecs for encode_text on the multibyte charsets.
MULTIBYTE_CODECS = {
    "JA16VMS": ("py", "euc_jp"), "JA16EUC": ("py", "euc_jp"), "JA16SJIS": ("py", "shift_jis"),
    "JA16TSTSET2": ("py", "shift_jis"), "KO16KSC5601": ("py", "euc_kr"),
    "ZHS16CGB231280": ("py", "gb2312"), "ZHT32EUC": ("iconv", "EUC-TW"),
    "ZHT32CNS1164386": ("iconv", "EUC-TW"), "ZHT32TRIS": ("iconv", "EUC-TW"),
    "ZHT32SOPS": ("iconv", "EUC-TW"), "ZHT16BIG5": ("py", "big5"), "ZHT16DBT": ("py", "big5"),
    "JA16DBCS": ("iconv", "IBM930"), "JA16EBCDIC930": ("iconv", "IBM930"),
    "KO16DBCS": ("iconv", "IBM933"), "JA16TSTSET": ("iconv", "ISO-2022-JP"),
}


@functools.lru_cache(maxsize=None)
def _sub_byte(kind, table):
    """The byte of the SUB control in a table: 0x3F in EBCDIC (whose space is
    0x40), 0x1A elsewhere. Another byte that decodes to SUB is a substitution."""
    return 0x3F if _decode_raw(kind, table, 0x40) == " " else 0x1A


def _decode_one(kind, table, b):
    s = _decode_raw(kind, table, b)
    if s is None or len(s) != 1:
        return None
    if s == "\ufffd" or s == "\x1a" and b != _sub_byte(kind, table):
        return None  # a substitution, not a mapping
    return s


def _decode_raw(kind, table, b):
    data = bytes([b])
    if kind == "py":
        try:
            s = data.decode(table)
        except UnicodeDecodeError:
            return None
    elif kind == "iconv":
        r = subprocess.run(["iconv", "-f", table, "-t", "UTF-8"], input=data, capture_output=True)
        if r.returncode != 0:
            return None
        s = r.stdout.decode("utf-8")
    elif kind == "uconv":
        r = subprocess.run(["uconv", "--from-callback", "stop", "-f", table, "-t", "UTF-8"],
                           input=data, capture_output=True)
        if r.returncode != 0:
            return None
        s = r.stdout.decode("utf-8")
    else:
        raise ValueError(kind)
    return s


@functools.lru_cache(maxsize=None)
def _table_bytes(kind, table):
    out = []
    for b in range(256):
        ch = _decode_one(kind, table, b)
        if ch is not None and 0x80 <= ord(ch) <= 0x9F:
            ch = None  # C1 controls are no character
        out.append(ch)
    return tuple(out)


def source(name):
    return SOURCES[name.upper()]


def is_published(name):
    return SOURCES[name.upper()][0] in ("py", "iconv", "uconv")


def unicode_bytes(name):
    kind, table, _why = SOURCES[name.upper()]
    if kind == "patch":
        base, changes = table
        bkind, btable = ("iconv", base[6:]) if base.startswith("iconv:") else ("py", base)
        chars = list(_table_bytes(bkind, btable))
        for b, ch in changes.items():
            chars[b] = ch
        return chars
    return list(_table_bytes(kind, table))


def encode_text(name, text):
    name = name.upper()
    if name in MULTIBYTE_CODECS:
        kind, table = MULTIBYTE_CODECS[name]
        if kind == "py":
            try:
                return text.encode(table)
            except UnicodeEncodeError as e:
                raise ValueError(str(e))
        r = subprocess.run(["iconv", "-f", "UTF-8", "-t", table], input=text.encode("utf-8"),
                           capture_output=True)
        if r.returncode != 0:
            raise ValueError("iconv cannot encode %r in %s" % (text, table))
        return r.stdout
    chars = unicode_bytes(name)
    rev = {}
    for b, ch in enumerate(chars):
        if ch is not None:
            rev.setdefault(ch, b)
    out = bytearray()
    for ch in text:
        if ch not in rev:
            raise ValueError("%r is not a character of %s" % (ch, name))
        out.append(rev[ch])
    return bytes(out)


@functools.lru_cache(maxsize=None)
def _universal():
    """(code -> char, char -> code) from tools/gen/data/universal.tsv."""
    to_char, to_code = {}, {}
    with open(UNIVERSAL_TSV, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            code, scalar = line.rstrip("\n").split("\t")[:2]
            if scalar != "-":
                ch = chr(int(scalar[2:], 16))
                to_char[int(code)] = ch
                to_code.setdefault(ch, int(code))
    return to_char, to_code


def universal_code(ch):
    return _universal()[1].get(ch)


def universal_char(code):
    return _universal()[0].get(code)


def universal_codes(name):
    return [128 if ch is None or universal_code(ch) is None else universal_code(ch)
            for ch in unicode_bytes(name)]
