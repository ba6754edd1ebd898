"""Lead-byte tables (per-byte class words) of the 16 multibyte charsets.

Bits 0-1 of an entry: how many bytes follow the byte when it starts a character,
from each encoding's structure. The other bits classify the byte when it is a
single-byte character, from the Unicode
properties of the character the byte stands for in the charset's single-byte part.
"""
import unicodedata

UPPER, LOWER, DIGIT, SPACE, PUNCT, LETTER = 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080
XDIGIT, BLANK, NONGRAPHIC, CONTROL = 0x0100, 0x0200, 0x0400, 0x0800


def byte_class(ch):
    """Per-byte class word of a single-byte character (None: not a character)."""
    if ch is None:
        return 0
    cat = unicodedata.category(ch)
    w = 0
    if cat == "Cc":
        w |= CONTROL
    if ch in "\t\n\x0b\x0c\r ":
        w |= SPACE
    if ch == " ":
        w |= BLANK | NONGRAPHIC
    if ch == "\u00a0":
        w |= NONGRAPHIC
    if cat == "Lu":
        w |= UPPER | LETTER
    elif cat == "Ll":
        w |= LOWER | LETTER
    elif cat[0] == "L":
        w |= LETTER
    if cat == "Nd":
        w |= DIGIT
    if ch in "0123456789abcdefABCDEF":
        w |= XDIGIT
    if cat[0] in "PS":
        w |= PUNCT
    return w


def _ascii_part():
    return [chr(b) if b < 0x80 else None for b in range(256)]


def _sjis_part():
    # JIS X 0201: ASCII below 0x80, half-width
    # katakana U+FF61-U+FF9F at 0xA1-0xDF.
    part = _ascii_part()
    for b in range(0xA1, 0xE0):
        part[b] = chr(0xFF61 + b - 0xA1)
    return part


def _ebcdic_mixed_part(table):
    # The single-byte half of a mixed EBCDIC code page as the C library's converter
    # decodes it: IBM939 (EBCDIC Latin, code page 1027), IBM930 (EBCDIC katakana, code
    # page 290), IBM933 (Korean EBCDIC, 833).
    import subprocess
    part = []
    for b in range(256):
        if b in (0x0E, 0x0F):
            part.append(None)
            continue
        r = subprocess.run(["iconv", "-f", table, "-t", "UTF-8"], input=bytes([b]),
                           capture_output=True)
        s = r.stdout.decode("utf-8") if r.returncode == 0 else ""
        part.append(s if len(s) == 1 else None)
    return part


def _trail(ranges):
    t = [0] * 256
    for lo, hi, n in ranges:
        for b in range(lo, hi + 1):
            t[b] = n
    return t


# name -> (single-byte part, trail counts outside shift, trail counts inside shift or None)
# The lengths are those the converters work with:
#   JA16EUC, JA16VMS, KO16KSC5601: every byte from 0x80 up starts a two-byte character
#     (0x8E, single shift 2, is followed by one half-width katakana byte; there are no
#     three-byte characters, so 0x8F is an ordinary lead byte).
#   ZHT32CNS1164386 and ZHT32EUC (one id, converted as one charset), ZHT32TRIS,
#     ZHT32SOPS: 0x8E starts a four-byte character (0x8E, plane, row, cell), every other
#     byte from 0x80 up a two-byte one. ZHT32SOPS and ZHT32TRIS have no published table
#     on the machine and are laid out as the CNS 11643 EUC code of their family.
#   ZHS16CGB231280 (EUC-CN): 0xA1-0xFE lead a two-byte character.
#   JA16SJIS: leads 0x81-0x9F and 0xE0-0xFF; 0xA1-0xDF are half-width katakana.
#   ZHT16BIG5: leads 0xA1-0xFE. ZHT16DBT (Taiwan taxation code, a Big5 relative with no
#     table on the machine): leads 0x81-0xFE.
#   JA16TSTSET2: ASCII single bytes; a two-byte character is one WE8DEC graphic byte of
#     the upper half (0xA1-0xFE) repeated.
#   Shift-based EBCDIC (JA16DBCS, JA16EBCDIC930, KO16DBCS): single bytes outside a
#     double-byte section are EBCDIC Latin in JA16DBCS (IBM939's single-byte half, small
#     a at 0x81), EBCDIC katakana in JA16EBCDIC930 (IBM930's) and Korean EBCDIC in
#     KO16DBCS (IBM933's); inside a double-byte section every character is two bytes,
#     the leads 0x40-0xFE.
#   JA16TSTSET (ASCII with shift-out/shift-in JIS X 0208 sections): leads 0x21-0x7E
#     inside a section.
def _structures():
    euc_high = [(0x80, 0xFF, 1)]
    cns = [(0x80, 0x8D, 1), (0x8E, 0x8E, 3), (0x8F, 0xFF, 1)]
    return {
        "JA16VMS": (_ascii_part(), euc_high, None),
        "JA16EUC": (_ascii_part(), euc_high, None),
        "JA16SJIS": (_sjis_part(), [(0x81, 0x9F, 1), (0xE0, 0xFF, 1)], None),
        "JA16DBCS": (_ebcdic_mixed_part("IBM939"), [], [(0x40, 0xFE, 1)]),
        "JA16EBCDIC930": (_ebcdic_mixed_part("IBM930"), [], [(0x40, 0xFE, 1)]),
        "KO16KSC5601": (_ascii_part(), euc_high, None),
        "KO16DBCS": (_ebcdic_mixed_part("IBM933"), [], [(0x40, 0xFE, 1)]),
        "ZHS16CGB231280": (_ascii_part(), [(0xA1, 0xFE, 1)], None),
        "ZHT32EUC": (_ascii_part(), cns, None),
        "ZHT32CNS1164386": (_ascii_part(), cns, None),
        "ZHT32SOPS": (_ascii_part(), cns, None),
        "ZHT16DBT": (_ascii_part(), [(0x81, 0xFE, 1)], None),
        "ZHT32TRIS": (_ascii_part(), cns, None),
        "ZHT16BIG5": (_ascii_part(), [(0xA1, 0xFE, 1)], None),
        "JA16TSTSET2": (_ascii_part(), [(0xA1, 0xFE, 1)], None),
        "JA16TSTSET": (_ascii_part(), [], [(0x21, 0x7E, 1)]),
    }


_CACHE = {}


def lead_tables(name):
    """(table, shifted table or None) for a multibyte charset."""
    if not _CACHE:
        _CACHE.update(_structures())
    part, trail, shifted = _CACHE[name]
    t = _trail(trail)
    table = [t[b] | (byte_class(part[b]) if t[b] == 0 else 0) for b in range(256)]
    if shifted is None:
        return table, None
    s = _trail(shifted)
    # Inside a double-byte section the shift bytes and the controls keep their classes.
    stable = [s[b] | (byte_class(part[b]) if s[b] == 0 else 0) for b in range(256)]
    return table, stable


def case_maps(name):
    """(upper, lower): the 256-byte case maps of a multibyte charset's single-byte
    characters (a single-byte character maps through them), from Unicode case
    mapping within the single-byte part; lead bytes and caseless bytes map to themselves."""
    if not _CACHE:
        _CACHE.update(_structures())
    part, trail, _shifted = _CACHE[name]
    t = _trail(trail)
    chars = [part[b] if t[b] == 0 else None for b in range(256)]
    rev = {}
    for b, ch in enumerate(chars):
        if ch is not None:
            rev.setdefault(ch, b)
    upper, lower = list(range(256)), list(range(256))
    for b, ch in enumerate(chars):
        if ch is None:
            continue
        for table, fn in ((upper, str.upper), (lower, str.lower)):
            partner = fn(ch)
            if len(partner) == 1 and partner != ch and partner in rev:
                table[b] = rev[partner]
    return upper, lower
