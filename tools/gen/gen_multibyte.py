#!/usr/bin/env python3
"""Writes src/chars/tables/multibyte.inc: the multibyte character data
for the 16 multibyte charsets, and tests/data/chars/multibyte_check.tsv, the
expected Unicode properties of every character of the charsets with a published
mapping (read by tests/chars/multibyte_check_test.cpp).

Per charset:
  - the class tree of its multibyte characters (node layout: inner-node
    flag, index mask, class-word array, child array); a leaf is indexed by the
    final byte, an inner node by a lead (or plane, or row) byte;
  - the two 16-entry case-delta tables;
  - the full-width table (256 entries indexed by byte, from the first to the
    last wide-form code of tools/gen/charset_list.py).
The case maps of the single bytes and the ligature tables are the charset
descriptors' own (tools/gen/gen_charsets.py).
The character lengths and the per-byte class words are those of
tools/gen/leadbytes.py (the charsets' lead-byte tables): this generator reads the
trail counts from there and never decides a length of its own.

Where the classes come from (the published mapping that decodes each code):
  JA16VMS        Python euc_jp, two-byte codes (JIS X 0208 in GR; DEC Kanji)
  JA16EUC        Python euc_jp (0x8E half-width katakana, 0x8F JIS X 0212)
  JA16SJIS       Python shift_jis
  KO16KSC5601    Python euc_kr
  ZHS16CGB231280 Python gb2312
  ZHT16BIG5      Python big5
  ZHT32EUC, ZHT32CNS1164386   the C library's iconv EUC-TW (CNS 11643 planes 1-7)
  JA16DBCS, JA16EBCDIC930     iconv IBM930, the double-byte section (CCSID 300)
  KO16DBCS       iconv IBM933, the double-byte section
Structural data for the charsets without a published mapping:
  ZHT32SOPS, ZHT32TRIS  laid out as EUC-TW by their lead-byte tables: classified
                        as EUC-TW decodes the same codes
  ZHT16DBT       leads 0x81-0xFE: classified as Big5 where Big5 defines the code,
                 every other two-byte code a double-width character of no class
  JA16TSTSET2    Shift-JIS structure in its lead-byte table: classified as shift_jis
  JA16TSTSET     ASCII with shift-out/shift-in JIS X 0208 sections (leads 0x21-0x7E):
                 classified as euc_jp decodes the code with both bytes ORed with 0x80

Class word bits: 0x000F case-delta index (4-7 upper case, 8-11 lower
case), 0x0010 double width (every character but the half-width forms), 0x0020
letter (Unicode L*), 0x0040 decimal digit (Nd), 0x0080 punctuation or symbol
(P*, S*, No, Nl, M*), 0x0100 hexadecimal digit (full-width 0-9, A-F, a-f), 0x0200
white space, 0x0400 printable not graphic, 0x0800 blank (the three for Zs).

Case deltas: an upper-case letter U whose lower-case form L is in the charset (and
whose upper-case form is U again) forms a pair with delta code(L) - code(U). The
distinct deltas of a charset (at most 4) are sorted ascending and take the indexes
4, 5, ... for the upper-case letters (lower-casing delta +d) and 8, 9, ... for the
lower-case letters (upper-casing delta -d); so Shift-JIS gets 0x20 (Greek) at 4,
0x21 (Latin) at 5, 0x30 and 0x31 (Cyrillic) at 6 and 7. When a charset has cased
letters whose delta does not fit, the least used deltas are dropped, one index
keeps delta 0 for them, and they map to themselves (they stay upper or lower case).
In the EBCDIC host charsets the small letters precede the capitals, so their
lower-casing deltas are negative, where the other charsets' are positive or 0.

"""
import os
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import charset_list  # noqa: E402
from genout import emit_array, hexrow, write_lines as write  # noqa: E402
import leadbytes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "src", "chars", "tables", "multibyte.inc")
CHECK = os.path.join(ROOT, "tests", "data", "chars", "multibyte_check.tsv")

DOUBLE, LETTER, DIGIT, PUNCT, XDIGIT, SPACE, NONGRAPHIC, BLANK = (
    0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200, 0x0400, 0x0800)
HEX_FULL = set(chr(0xFF10 + i) for i in range(10)) | set(chr(0xFF21 + i) for i in range(6)) | \
    set(chr(0xFF41 + i) for i in range(6))

PUBLISHED = ["JA16VMS", "JA16EUC", "JA16SJIS", "JA16DBCS", "JA16EBCDIC930", "KO16KSC5601",
             "KO16DBCS", "ZHS16CGB231280", "ZHT32EUC", "ZHT32CNS1164386", "ZHT16BIG5"]


def class_word(ch):
    """Multibyte class word of a character, without its case-delta index."""
    cat = unicodedata.category(ch)
    w = 0 if unicodedata.east_asian_width(ch) == "H" else DOUBLE
    if cat[0] == "L":
        w |= LETTER
    elif cat == "Nd":
        w |= DIGIT
    elif cat[0] == "Z":
        w |= SPACE | NONGRAPHIC | BLANK
    elif cat[0] in "PSM" or cat in ("No", "Nl"):
        w |= PUNCT
    if ch in HEX_FULL:
        w |= XDIGIT
    return w


# ---- Decoding the codes of a charset -------------------------------------

def code_bytes(code, n):
    return bytes((code >> (8 * (n - 1 - i))) & 0xFF for i in range(n))


# Trail bytes tried after a lead byte, by the encoding's structure.
TRAILS = {
    "JA16SJIS": (0x40, 0xFC), "JA16TSTSET2": (0x40, 0xFC), "ZHT16BIG5": (0x40, 0xFE),
    "ZHT16DBT": (0x40, 0xFE), "JA16DBCS": (0x40, 0xFE), "JA16EBCDIC930": (0x40, 0xFE),
    "KO16DBCS": (0x40, 0xFE), "JA16TSTSET": (0x21, 0x7E),
}


def candidates(name, trail, shifted_trail):
    """Every code the lead-byte structure allows: (code, length). Trail bytes
    0xA1-0xFE in the EUC charsets, else the range of TRAILS."""
    t = shifted_trail if shifted_trail is not None else trail
    lo, hi = TRAILS.get(name, (0xA1, 0xFE))
    out = []
    for lead in range(256):
        n = t[lead] & 3
        if n == 0:
            continue
        tails = [[]]
        for _ in range(n):
            tails = [x + [b] for x in tails for b in range(lo, hi + 1)]
        for tail in tails:
            code = lead
            for b in tail:
                code = code * 256 + b
            out.append((code, n + 1))
    return out


def decode_python(codec, transform=None):
    def dec(code, n):
        raw = code_bytes(code, n)
        if transform:
            raw = transform(raw)
        try:
            s = raw.decode(codec)
        except UnicodeDecodeError:
            return None
        return s if len(s) == 1 else None
    return dec


def decode_batch_iconv(charset, cands, wrap, sep, split_sep):
    """Decodes every candidate through iconv in one run, each followed by a
    separator; keeps a result only when encoding it back gives the same bytes."""
    data = b"".join(wrap(code_bytes(c, n)) + sep for c, n in cands)
    r = subprocess.run(["iconv", "-c", "-f", charset, "-t", "UTF-8"], input=data, capture_output=True)
    parts = r.stdout.decode("utf-8").split("\n")
    got = {}
    singles = [(c, n, p) for (c, n), p in zip(cands, parts) if len(p) == 1]
    text = "\n".join(p for _, _, p in singles) + "\n"
    r = subprocess.run(["iconv", "-c", "-f", "UTF-8", "-t", charset], input=text.encode("utf-8"),
                       capture_output=True)
    back = r.stdout.split(split_sep)
    for (c, n, p), b in zip(singles, back):
        raw = code_bytes(c, n)
        if wrap(raw) == b or (n == 4 and raw[:2] == b"\x8e\xa1" and b == raw[2:]):
            got[c] = p
    return got


def decoded_characters(name, trail, shifted):
    """code -> Unicode character for every code of the charset that its mapping
    (or the structural stand-in) defines."""
    cands = candidates(name, trail, shifted)
    if name in ("ZHT32EUC", "ZHT32CNS1164386", "ZHT32SOPS", "ZHT32TRIS"):
        return decode_batch_iconv("EUC-TW", cands, lambda b: b, b"\n", b"\n")
    if name in ("JA16DBCS", "JA16EBCDIC930", "KO16DBCS"):
        cs = "IBM933" if name == "KO16DBCS" else "IBM930"
        return decode_batch_iconv(cs, cands, lambda b: b"\x0e" + b + b"\x0f", b"\x25", b"\x25")
    dec = {
        "JA16VMS": decode_python("euc_jp"),
        "JA16EUC": decode_python("euc_jp"),
        "JA16SJIS": decode_python("shift_jis"),
        "JA16TSTSET2": decode_python("shift_jis"),
        "KO16KSC5601": decode_python("euc_kr"),
        "ZHS16CGB231280": decode_python("gb2312"),
        "ZHT16BIG5": decode_python("big5"),
        "ZHT16DBT": decode_python("big5"),
        "JA16TSTSET": decode_python("euc_jp", lambda b: bytes(x | 0x80 for x in b)),
    }[name]
    out = {}
    for code, n in cands:
        ch = dec(code, n)
        if ch is not None:
            out[code] = ch
    if name == "JA16VMS":  # DEC Kanji has no half-width katakana and no JIS X 0212
        out = {c: ch for c, ch in out.items() if c >> 8 != 0x8E and c >> 16 != 0x8F}
    return out


# ---- Case deltas --------------------------------------------------------

def case_pairs(chars):
    """(upper code, lower code) of the letters whose other case is in the charset.
    A character with two codes (CNS 11643 plane 1 in two and in four bytes) pairs
    each code with the partner's code of the same length."""
    codes_of = {}
    for c in sorted(chars):
        codes_of.setdefault(chars[c], []).append(c)

    def size(code):
        return (code.bit_length() + 7) // 8

    pairs = []
    for c in sorted(chars):
        ch = chars[c]
        if unicodedata.category(ch) != "Lu":
            continue
        lo = ch.lower()
        if len(lo) == 1 and lo in codes_of and unicodedata.category(lo) == "Ll" and lo.upper() == ch:
            same = [x for x in codes_of[lo] if size(x) == size(c)]
            if same:
                pairs.append((c, min(same, key=lambda x: abs(x - c))))
    return pairs


def assign_case(chars):
    """(index of each cased code, upper deltas, lower deltas, pairs kept).

    With four deltas kept, a cased letter outside the kept pairs gets no case
    index (index 0: a letter of no case); with three, the fourth upper and lower
    index hold delta 0 for such letters, which then keep their case and map to
    themselves. The variant that gets more letters right wins."""
    pairs = case_pairs(chars)
    count = {}
    for u, l in pairs:
        count[l - u] = count.get(l - u, 0) + 1
    cased = [c for c in chars if unicodedata.category(chars[c]) in ("Lu", "Ll")]
    by_use = sorted(count, key=lambda d: (-count[d], d))

    def variant(room, zero_slot):
        kept = sorted(by_use[:room])
        slot = {d: i for i, d in enumerate(kept)}
        index = {}
        kept_pairs = [(u, l) for u, l in pairs if l - u in slot]
        for u, l in kept_pairs:
            index[u] = 4 + slot[l - u]
            index[l] = 8 + slot[l - u]
        for c in cased:
            if c not in index and zero_slot:
                index[c] = (4 if unicodedata.category(chars[c]) == "Lu" else 8) + len(kept)
        # Each kept pair gets two letters' flags and mappings right; each other
        # letter with an index gets its flag right.
        score = 4 * len(kept_pairs) + sum(1 for c in cased if c in index)
        return score, kept, index, kept_pairs

    options = [variant(4, False), variant(3, True)] if len(by_use) >= 4 else [variant(len(by_use), True)]
    _, kept, index, kept_pairs = max(options, key=lambda o: o[0])
    upper = [0] * 16
    lower = [0] * 16
    for i, d in enumerate(kept):
        lower[4 + i] = d & 0xFFFFFFFF
        upper[8 + i] = (-d) & 0xFFFFFFFF
    return index, upper, lower, kept_pairs


# ---- The class tree -----------------------------------------------------

class Tree:
    """Nodes of all charsets; leaf rows and uniform leaves are pooled."""

    def __init__(self):
        self.rows = []       # 256-entry class rows
        self.row_index = {}
        self.uniform = []    # 4-entry class rows of mask-0 leaves
        self.uniform_index = {}

    def leaf(self, row):
        """('leaf', mask, pool, index) for 256 class words indexed by final byte."""
        if all(v == row[0] for v in row):
            key = row[0]
            if key not in self.uniform_index:
                self.uniform_index[key] = len(self.uniform)
                self.uniform.append([key] * 4)
            return ("leaf", 0x00, "uniform", self.uniform_index[key])
        key = tuple(row)
        if key not in self.row_index:
            self.row_index[key] = len(self.rows)
            self.rows.append(list(row))
        return ("leaf", 0xFF, "rows", self.row_index[key])


def build_nodes(tree, words, trail):
    """The node list of one charset: node 0 is the root, an inner node by lead byte.
    words: code -> class word; trail: lead byte -> bytes that follow. A subtree
    that holds no character is one shared leaf of class 0."""
    prefixes = set()
    for code in words:
        n = (code.bit_length() + 7) // 8
        for k in range(1, n):
            prefixes.add((code >> (8 * k), k))
    nodes = [None]
    kids = []
    zero = tree.leaf([0] * 256)
    nodes.append(zero)

    def make(prefix, depth):
        # depth: bytes still to come after the byte that selected this node
        if (prefix, depth) not in prefixes:
            return 1
        if depth == 1:
            nodes.append(tree.leaf([words.get(prefix * 256 + b, 0) for b in range(256)]))
            return len(nodes) - 1
        me = len(nodes)
        nodes.append(None)
        children = [make(prefix * 256 + b, depth - 1) for b in range(256)]
        nodes[me] = ("inner", len(kids))
        kids.append(children)
        return me

    root_children = [make(lead, trail[lead] & 3) if trail[lead] & 3 else 1 for lead in range(256)]
    nodes[0] = ("inner", len(kids))
    kids.append(root_children)
    return nodes, kids


# ---- Full-width forms and single-byte case maps ---------------------------

def full_width_of(ch):
    """The full-width form of a single-byte character, or None."""
    if ch is None:
        return None
    if ch == " ":
        return "\u3000"
    if "\u0021" <= ch <= "\u007e":
        return chr(ord(ch) + 0xFEE0)
    if unicodedata.east_asian_width(ch) == "H":
        n = unicodedata.normalize("NFKC", ch)
        return n if len(n) == 1 and unicodedata.east_asian_width(n) in ("W", "F") else None
    for cp in range(0xFF01, 0xFFEF):
        f = chr(cp)
        if unicodedata.east_asian_width(f) == "F" and unicodedata.normalize("NFKC", f) == ch:
            return f
    return None


def single_part(name):
    leadbytes.lead_tables(name)
    return leadbytes._CACHE[name][0]


# ---- Output ---------------------------------------------------------------

def ident(name):
    return name.lower()


def main():
    mb = [c for c in charset_list.charsets() if not c.single]
    tree = Tree()
    sets = []
    check = ["# Generated by tools/gen/gen_multibyte.py from the published mappings named there"
             " — do not edit.",
             "# Every character of the multibyte charsets with a published mapping, in runs of",
             "# consecutive codes: CHARSET FIRST LAST PROPS LOWER_DELTA UPPER_DELTA, where PROPS",
             "# holds a (Unicode letter), d (Nd), s (white space), u (Lu), l (Ll), or -, and the",
             "# deltas give the expected lower- and upper-case codes (code + delta)."]
    for c in mb:
        trail, shifted = leadbytes.lead_tables(c.name)
        tree_trail = shifted if shifted is not None else trail
        chars = decoded_characters(c.name, trail, shifted)
        index, up_d, lo_d, pairs = assign_case(chars)
        words = {code: class_word(ch) | index.get(code, 0) for code, ch in chars.items()}
        if c.name == "ZHT16DBT":  # codes Big5 does not define: double width, no class
            for code, n in candidates(c.name, trail, None):
                words.setdefault(code, DOUBLE)
        nodes, kids = build_nodes(tree, words, tree_trail)
        part = single_part(c.name)
        code_of = {}
        for code in sorted(chars):
            code_of.setdefault(chars[code], code)
        wide = [0] * 256
        if c.last_wide:
            for b in range(c.first_wide, c.last_wide + 1):
                f = full_width_of(part[b]) if trail[b] & 3 == 0 else None
                wide[b] = code_of.get(f, 0) if f else 0
        sets.append((c, nodes, kids, up_d, lo_d, wide, len(chars), len(pairs)))
        if c.name in PUBLISHED:
            check.extend(check_runs(c.name, chars, index, pairs))

    lines = ["// Generated by tools/gen/gen_multibyte.py from tools/gen/leadbytes.py,"
             " tools/gen/charset_list.py and the published mappings named in"
             " tools/gen/gen_multibyte.py (Python codecs, iconv EUC-TW, IBM930, IBM933)"
             " — do not edit.",
             "// Included by src/chars/tables/multibyte.cpp only.", ""]
    lines.append("// Class words of the leaves whose mask is 0xFF (256 slots, indexed by the final byte).")
    lines.append("// Bits: 0x000F case-delta index, 0x0010 double width, 0x0020 letter, 0x0040 digit,")
    lines.append("// 0x0080 punctuation or symbol, 0x0100 hex digit, 0x0200 space, 0x0400 printable not")
    lines.append("// graphic, 0x0800 blank.")
    lines.append("const uint16_t leaf_rows[%d][256] = {" % len(tree.rows))
    for i, row in enumerate(tree.rows):
        lines.append("    { // row %d" % i)
        emit_array(lines, row, 4)
        lines.append("    },")
    lines.append("};")
    lines.append("// Class words of the leaves whose mask is 0 (four equal slots).")
    lines.append("const uint16_t uniform_leaves[%d][4] = {" % len(tree.uniform))
    for row in tree.uniform:
        lines.append("    {" + hexrow(row, 4) + "},")
    lines.append("};")
    lines.append("")
    for (c, nodes, kids, up_d, lo_d, wide, nchars, npairs) in sets:
        n = ident(c.name)
        lines.append("// ---- %d %s: %d multibyte characters, %d case pairs" % (c.index, c.name, nchars, npairs))
        lines.append("extern const MbNode %s_tree[%d];" % (n, len(nodes)))
        lines.append("// Children of the inner nodes, indexed by byte (the root's by lead byte).")
        lines.append("const MbNode *const %s_kids[%d][256] = {" % (n, len(kids)))
        for k in kids:
            lines.append("    {")
            for j in range(0, 256, 8):
                lines.append("        " + ", ".join("&%s_tree[%d]" % (n, x) for x in k[j:j + 8]) + ",")
            lines.append("    },")
        lines.append("};")
        lines.append("// Nodes: inner-node flag, index mask, class words, children; node 0 is the root.")
        lines.append("const MbNode %s_tree[%d] = {" % (n, len(nodes)))
        for node in nodes:
            if node[0] == "inner":
                lines.append("    {1, 0xFF, nullptr, %s_kids[%d]}," % (n, node[1]))
            else:
                _, mask, pool, i = node
                arr = "leaf_rows[%d]" % i if pool == "rows" else "uniform_leaves[%d]" % i
                lines.append("    {0, 0x%02X, %s, nullptr}," % (mask, arr))
        lines.append("};")
        lines.append("const MultibyteSet %s = {" % n)
        lines.append("    // upper_deltas, lower_deltas: added to a code, by case-delta index")
        lines.append("    {" + hexrow(up_d, 8) + "},")
        lines.append("    {" + hexrow(lo_d, 8) + "},")
        lines.append("    // wide_forms: code of the full-width form of each byte 0x%02X-0x%02X (0: none)"
                     % (c.first_wide, c.last_wide))
        lines.append("    {")
        emit_array(lines, wide, 8, per_line=8)
        lines.append("    },")
        lines.append("    0x%02X, 0x%02X," % (c.first_wide, c.last_wide))
        lines.append("};")
        lines.append("")
    lines.append("// By charset index (boot table order).")
    lines.append("const MultibyteEntry generated_multibyte_sets[%d] = {" % len(sets))
    for (c, *_rest) in sets:
        n = ident(c.name)
        lines.append("    {%d, \"%s\", %s_tree, &%s}," % (c.index, c.name, n, n))
    lines.append("};")
    lines.append("constexpr size_t generated_multibyte_count = %d;" % len(sets))
    write(OUT, lines)
    write(CHECK, check)


def check_runs(name, chars, index, pairs):
    def props(ch, code):
        cat = unicodedata.category(ch)
        p = ""
        p += "a" if cat[0] == "L" else ""
        p += "d" if cat == "Nd" else ""
        p += "s" if ch.isspace() else ""
        # U, L: Unicode upper or lower case, left without a case index by the tables
        p += ("u" if index.get(code) else "U") if cat == "Lu" else ""
        p += ("l" if index.get(code) else "L") if cat == "Ll" else ""
        return p or "-"

    partner = {}
    for u, l in pairs:
        partner[u] = l
        partner[l] = u

    def expect(code):
        # The expected case partner is the Unicode other case of the character,
        # where the tables keep its pair (the others map to themselves; see the
        # notes at the top).
        ch = chars[code]
        dl = du = 0
        if code in partner and unicodedata.category(ch) == "Lu":
            dl = partner[code] - code
        if code in partner and unicodedata.category(ch) == "Ll":
            du = partner[code] - code
        return props(ch, code), dl, du

    out = []
    run = None
    for code in sorted(chars):
        e = expect(code)
        if run and run[1] + 1 == code and run[2] == e:
            run[1] = code
            continue
        if run:
            out.append(run)
        run = [code, code, e]
    if run:
        out.append(run)
    return ["%s\t%X\t%X\t%s\t%d\t%d" % (name, a, b, e[0], e[1], e[2]) for a, b, e in out]


if __name__ == "__main__":
    main()
