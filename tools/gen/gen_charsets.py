#!/usr/bin/env python3
"""Writes the charset boot tables:

  src/locale/tables/charsets.inc         the 93 CharsetDesc records and every table they
                                         point to, in one block (src/locale/tables/charsets.hpp),
                                         the ligature tables, and lictbn
  src/locale/tables/charsets_routes.inc  ligraw (the edges) and liaebc
  tests/data/charset_published.txt       test data: each published table the charsets follow

Sources: tools/gen/charset_list.py (the Part's records), tools/gen/data/universal.tsv
(the universal code), tools/gen/charmaps.py (which published table each charset follows,
and why, one entry per charset), tools/gen/leadbytes.py (the multibyte encodings).
Deterministic: the output depends only on those and on the machine's published tables.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import charmaps  # noqa: E402
import charset_list  # noqa: E402
from genout import emit_array, write_lines as write  # noqa: E402
import leadbytes  # noqa: E402
import unicodedata  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "src", "locale", "tables", "charsets.inc")


def base_char(ch):
    """The nearest base character of ch, from its Unicode decomposition, or None.

    Canonical decomposition (NFD) for every character: a letter with accents gives
    the bare letter. For letters also the compatibility decomposition (NFKD) when it
    leaves one base character (Arabic presentation forms give their letter, the
    ordinal indicators a and o), and for the letters Unicode does not decompose
    (with stroke, dotless) the letter their Unicode name is built on.
    """
    d = unicodedata.normalize("NFD", ch)
    if len(d) > 1 and all(unicodedata.combining(x) for x in d[1:]):
        return d[0]
    if unicodedata.category(ch)[0] != "L":
        return None
    bases = [x for x in unicodedata.normalize("NFKD", ch) if not unicodedata.combining(x)]
    if len(bases) == 1 and bases[0] != ch:
        return bases[0]
    name = unicodedata.name(ch, "")
    for cut in (" WITH ", ):
        if cut in name:
            try:
                return unicodedata.lookup(name.split(cut)[0])
            except KeyError:
                pass
    if "DOTLESS " in name:
        try:
            return unicodedata.lookup(name.replace("DOTLESS ", ""))
        except KeyError:
            pass
    return None


def replacement_byte(chars):
    """The byte for universal codes the charset lacks.

    Seven-bit charsets use the question mark. Every 8-bit charset (ISO 8859, EBCDIC,
    and by the same rule the PC, Windows, Mac, DEC and HP code pages) uses its own
    inverted question mark where it has one (0xBF in WE8ISO8859P1, 0xAB in
    WE8EBCDIC37, 0xA8 in code page 437), else its question mark; AR7ASMO449PLUS,
    whose 0x3F is the Arabic question mark, uses that.
    """
    rev = {}
    for b, ch in enumerate(chars):
        if ch is not None:
            rev.setdefault(ch, b)
    seven_bit = all(ch is None for ch in chars[0x80:])
    if not seven_bit and "\u00bf" in rev:
        return rev["\u00bf"]
    return rev["?"] if "?" in rev else rev["\u061f"]


def single_byte_tables(cs):
    """(upper, lower, to_universal, from_universal, report) of a single-byte charset."""
    chars = charmaps.unicode_bytes(cs.name)
    rev = {}
    for b, ch in enumerate(chars):
        if ch is not None:
            rev.setdefault(ch, b)
    upper, lower, to_u = list(range(256)), list(range(256)), [128] * 256
    nochar, uncoded, shared = [], [], []
    first_of_code = {}
    for b, ch in enumerate(chars):
        if ch is None:
            nochar.append(b)
            continue
        code = charmaps.universal_code(ch)
        if code is None:
            uncoded.append((b, ch))
            continue
        to_u[b] = code
        if code in first_of_code:
            shared.append((b, first_of_code[code]))
        else:
            first_of_code[code] = b
        for table, fn in ((upper, str.upper), (lower, str.lower)):
            partner = fn(ch)
            if len(partner) == 1 and partner != ch and partner in rev:
                table[b] = rev[partner]
    repl = replacement_byte(chars)
    from_u = [repl] * 1000
    based = 0
    for code in range(1000):
        if code == 128:
            continue
        if code in first_of_code:
            from_u[code] = first_of_code[code]
            continue
        ch = charmaps.universal_char(code)
        if ch is None:
            continue
        base = base_char(ch)
        if base is not None and base in rev and charmaps.universal_code(base) in first_of_code:
            from_u[code] = rev[base]
            based += 1
    report = {"nochar": nochar, "uncoded": uncoded, "shared": shared, "replacement": repl,
              "based": based}
    return upper, lower, to_u, from_u, report


def universal_classes():
    """code -> class flags (the liclas bits) from tools/gen/data/universal.tsv."""
    classes = {}
    with open(charmaps.UNIVERSAL_TSV, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            code, _scalar, flags = line.rstrip("\n").split("\t")[:3]
            classes[int(code)] = int(flags, 16)
    return classes


def plain_ascii_letters(upper, lower, to_u, classes):
    """Whether the bytes of the ASCII letters are letters of the charset, and its case maps
    take each to the other case by the 0x20 bit and leave it alone in its own case."""
    for b in range(0x41, 0x5B):
        small = b + 0x20
        if not (classes.get(to_u[b], 0) & 0x03 and classes.get(to_u[small], 0) & 0x03):
            return False
        if upper[b] != b or lower[b] != small or upper[small] != b or lower[small] != small:
            return False
    return True


def budget_summary(singles):
    """A comment block: how the universal code's ranges are used, and every byte whose
    character got no code (so it is no character in our tables)."""
    used = {}
    for code in range(1000):
        if charmaps.universal_char(code) is not None:
            for lo, hi, label in UNIVERSAL_RANGES:
                if lo <= code <= hi:
                    used[label] = used.get(label, 0) + 1
    out = ["// The universal code budget (tools/gen/data/universal.tsv): codes in use per range."]
    for lo, hi, label in UNIVERSAL_RANGES:
        out.append("//   %3d-%3d %-40s %3d of %3d" % (lo, hi, label, used.get(label, 0), hi - lo + 1))
    out.append("// Bytes whose published character has no universal code (no character here):")
    any_uncoded = False
    for c in singles:
        for b, ch in enumerate(charmaps.unicode_bytes(c.name)):
            if ch is not None and charmaps.universal_code(ch) is None:
                any_uncoded = True
                out.append("//   %s %02X U+%04X %s" % (c.name, b, ord(ch), unicodedata.name(ch, "private use")))
    if not any_uncoded:
        out.append("//   none")
    out.append("")
    return out


UNIVERSAL_RANGES = [
    (0, 127, "ASCII"), (128, 128, "no character"), (129, 299, "symbols"),
    (300, 399, "Latin capitals"), (400, 499, "Latin small letters (capital + 100)"),
    (500, 579, "Greek"), (580, 609, "Hebrew"), (610, 699, "Arabic presentation forms"),
    (700, 799, "Cyrillic"), (800, 899, "Arabic"), (900, 999, "Thai"),
]


def ligature_table(cs):
    """(ligature byte, first component, second component) entries of a charset with the
    ligature flag 0x02, from Unicode compatibility composition: a byte whose
    character composes (NFKC) to two letters is a ligature of the bytes of those letters.
    A letter's byte is the byte of the letter itself, else of its isolated presentation
    form, else the lowest byte whose character composes to it. Ordered by ligature byte."""
    chars = charmaps.unicode_bytes(cs.name)

    def letter_byte(letter):
        candidates = [b for b, ch in enumerate(chars)
                      if ch is not None and unicodedata.normalize("NFKC", ch) == letter]
        for b in candidates:
            if chars[b] == letter:
                return b
        for b in candidates:
            if "ISOLATED FORM" in unicodedata.name(chars[b], ""):
                return b
        return candidates[0] if candidates else None

    entries = []
    for b, ch in enumerate(chars):
        if ch is None:
            continue
        parts = unicodedata.normalize("NFKC", ch)
        if len(parts) != 2 or not all(unicodedata.category(x)[0] == "L" for x in parts):
            continue
        first, second = letter_byte(parts[0]), letter_byte(parts[1])
        if first is not None and second is not None:
            entries.append((b, first, second))
    return entries


def ranges(values):
    out, start, prev = [], None, None
    for v in values:
        if start is None:
            start = prev = v
        elif v == prev + 1:
            prev = v
        else:
            out.append((start, prev))
            start = prev = v
    if start is not None:
        out.append((start, prev))
    return " ".join("%02X" % a if a == b else "%02X-%02X" % (a, b) for a, b in out) or "none"


def lead_tables(cs):
    """(lead-byte table, shifted table or None) of a multibyte charset."""
    return leadbytes.lead_tables(cs.name)


def main():
    charsets = charset_list.charsets()
    singles = [c for c in charsets if c.single]
    lines = ["// Generated by tools/gen/gen_charsets.py from tools/gen/charset_list.py,"
             " tools/gen/data/universal.tsv and the published mappings named in"
             " tools/gen/charmaps.py — do not edit.",
             "// Included by src/locale/tables/charset_tables.cpp only.", ""]
    lines.extend(budget_summary(singles))
    lines.append("constexpr size_t generated_charset_count = %d;" % len(charsets))
    lines.append("constexpr size_t generated_single_byte_count = %d;" % len(singles))

    lead = []        # (name, table)
    lead_index = {}  # charset name -> (lead index, shifted lead index)
    for c in charsets:
        if c.single:
            continue
        table, shifted = lead_tables(c)
        li = len(lead)
        lead.append(("%s" % c.name, table))
        si = li
        if shifted is not None:
            si = len(lead)
            lead.append(("%s, inside a double-byte section" % c.name, shifted))
        lead_index[c.name] = (li, si)
    lines.append("constexpr size_t generated_lead_byte_table_count = %d;" % len(lead))
    lines.append("")
    ligatures = {}
    for c in charsets:
        if c.ligature_flags & 0x02:
            entries = ligature_table(c)
            ligatures[c.name] = "ligatures_%s" % c.name
            lines.append("// Ligatures of %s: (ligature byte, first component, second component), ended by"
                         " a ligature byte of 0." % c.name)
            if not entries:
                lines.append("// Its published table (%s) has no ligature characters." % charmaps.source(c.name)[1])
            lines.append("constexpr uint8_t ligatures_%s[] = {" % c.name)
            for lig, a, b in entries:
                lines.append("    0x%02X, 0x%02X, 0x%02X, // U+%04X = U+%04X U+%04X"
                             % (lig, a, b, ord(charmaps.unicode_bytes(c.name)[lig]),
                                ord(charmaps.unicode_bytes(c.name)[a]), ord(charmaps.unicode_bytes(c.name)[b])))
            lines.append("    0x00, 0x00, 0x00,")
            lines.append("};")
            lines.append("")
    lines.append("extern const CharsetBlock charset_block;")
    lines.append("const CharsetBlock charset_block = {")

    # Descriptors.
    lines.append("    // descs: the 93 CharsetDesc records in charset-index order.")
    lines.append("    {")
    def_index = {c.name: i for i, c in enumerate(singles)}
    multis = [c for c in charsets if not c.single]
    multi_index = {c.name: i for i, c in enumerate(multis)}
    for c in charsets:
        if c.single:
            d = "charset_block.defs[%d]" % def_index[c.name]
            lb = sl = "nullptr"
            up, lo = d + ".upper", d + ".lower"
            fu, tu = d + ".from_universal", d + ".to_universal"
            tree = ud = ld = wide = "nullptr"
        else:
            li, si = lead_index[c.name]
            lb = "charset_block.lead_bytes[%d]" % li
            sl = "charset_block.lead_bytes[%d]" % si
            mi = multi_index[c.name]
            up = "charset_block.multibyte_case[%d].upper" % mi
            lo = "charset_block.multibyte_case[%d].lower" % mi
            fu = tu = "nullptr"
            # The class tree, case deltas and full-width table of tools/gen/gen_multibyte.py.
            mb = "vel::chars::tables::" + c.name.lower()
            tree = mb + "_tree"
            ud, ld = mb + ".upper_deltas", mb + ".lower_deltas"
            wide = mb + ".wide_forms" if c.last_wide else "nullptr"
        lines.append("        // %d %s" % (c.index, c.name))
        lines.append("        {%d, \"%s\", %s, %s, %s, %s, %s, %s, %s, %s, %s, %s,"
                     % (c.id, c.name, lb, sl, tree, up, lo, ud, ld, fu, tu, wide))
        lines.append("         0x%02X, 0x%02X, 0x%02X, 0x%02X, %d, %d, 0x%02X, nullptr, %s, %d, 0x%02X},"
                     % (c.first_wide, c.last_wide, c.shift_in, c.shift_out, c.base, c.width,
                        c.flags, ligatures.get(c.name, "nullptr"), c.companion, c.ligature_flags))
    lines.append("    },")

    # Single-byte table blocks.
    lines.append("    // defs: upper map, lower map, to-universal map (byte -> code, 128 = no"
                 " character), from-universal map (code -> byte) of each single-byte charset.")
    lines.append("    {")
    published = []
    for c in singles:
        upper, lower, to_u, from_u, report = single_byte_tables(c)
        assert len(upper) == len(lower) == len(to_u) == 256 and len(from_u) == 1000
        kind, table, why = charmaps.source(c.name)
        if kind == "patch":
            base, changes = table
            table = "%s with bytes %s replaced" % (base, ranges(sorted(changes)))
        lines.append("        // %d %s: follows %s %s (%s)." % (c.index, c.name, kind, table, why))
        lines.append("        //   bytes that are no character: %s" % ranges(report["nochar"]))
        lines.append("        //   bytes whose character has no universal code (no character here): %s"
                     % (" ".join("%02X (U+%04X)" % (b, ord(ch)) for b, ch in report["uncoded"]) or "none"))
        lines.append("        //   bytes sharing the code of an earlier byte (from-universal gives the earlier): %s"
                     % (" ".join("%02X=%02X" % p for p in report["shared"]) or "none"))
        lines.append("        //   replacement byte 0x%02X; %d codes map to the byte of their base letter"
                     % (report["replacement"], report["based"]))
        published.append((c.name, to_u, charmaps.unicode_bytes(c.name)) if charmaps.is_published(c.name) else None)
        lines.append("        {")
        for label, values, width in (("upper", upper, 2), ("lower", lower, 2),
                                     ("to_universal", to_u, 3), ("from_universal", from_u, 2)):
            lines.append("         // %s" % label)
            lines.append("         {")
            emit_array(lines, values, width, per_line=16 if width == 2 else 12, indent="          ")
            lines.append("         },")
        lines.append("        },")
    lines.append("    },")

    # Lead-byte tables.
    lines.append("    // lead_bytes: per-byte class words of the multibyte charsets. Bits 0-1: bytes that")
    lines.append("    // follow; 0x0004 upper, 0x0008 lower, 0x0010 digit, 0x0020 space, 0x0040 punctuation,")
    lines.append("    // 0x0080 letter, 0x0100 hex digit, 0x0200 blank, 0x0400 printable not graphic,")
    lines.append("    // 0x0800 control.")
    lines.append("    {")
    for label, table in lead:
        lines.append("        // %s" % label)
        lines.append("        {")
        emit_array(lines, table, 4, per_line=12, indent="         ")
        lines.append("        },")
    lines.append("    },")
    lines.append("    // multibyte_case: upper and lower maps of the single-byte characters of each")
    lines.append("    // multibyte charset (lead bytes and bytes without case map to themselves).")
    lines.append("    {")
    for c in multis:
        upper, lower = leadbytes.case_maps(c.name)
        lines.append("        // %d %s" % (c.index, c.name))
        lines.append("        {")
        for label, values in (("upper", upper), ("lower", lower)):
            lines.append("         // %s" % label)
            lines.append("         {")
            emit_array(lines, values, 2, indent="          ")
            lines.append("         },")
        lines.append("        },")
    lines.append("    },")
    lines.append("};")
    lines.append("")

    classes = universal_classes()
    plain = {c.index: plain_ascii_letters(*single_byte_tables(c)[:3], classes) for c in singles}
    lines.append("// 1 for each charset, by charset index, whose bytes 0x41-0x5A and 0x61-0x7A are")
    lines.append("// letters (by the class of their universal code) and whose case maps take each of")
    lines.append("// them to the other case by the 0x20 bit and leave it alone in its own case; 0")
    lines.append("// for every other charset (multibyte ones included).")
    lines.append("const uint8_t plain_ascii_letters[%d] = {" % len(charsets))
    for i in range(0, len(charsets), 16):
        lines.append("    " + ", ".join("1" if plain.get(c.index) else "0" for c in charsets[i:i + 16]) + ",")
    lines.append("};")
    lines.append("")
    lines.append("// lictbn: the charset table, charset-index order, ended by a null pointer.")
    lines.append("extern \"C\" VELMNT23_API const CharsetDesc *const lictbn[] = {")
    for c in charsets:
        lines.append("    &charset_block.descs[%d], // %s" % (c.index, c.name))
    lines.append("    nullptr,")
    lines.append("};")

    write(OUT, lines)
    write_routes()
    write_published([p for p in published if p is not None])


def write_published(published):
    """Test data: the characters of the bytes of every charset whose bytes are exactly a
    published table, written straight from that table (not through the universal code)."""
    lines = ["# Generated by tools/gen/gen_charsets.py from the published tables named in"
             " tools/gen/charmaps.py — do not edit.",
             "# NAME then 256 fields, one per byte: the Unicode scalar (hex) the published table"
             " gives the byte, or - when it gives none (C0 controls included, C1 controls are none)."]
    for name, _to_u, chars in published:
        lines.append(name + " " + " ".join("-" if ch is None else "%04X" % ord(ch) for ch in chars))
    path = os.path.join(ROOT, "tests", "data", "charset_published.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write(path, lines)


def write_routes():
    """ligraw (the conversion edges) and liaebc (EBCDIC text bytes)."""
    names = {}
    for c in charset_list.charsets():
        names.setdefault(c.id, c.name)
    names[999] = "no charset"
    lines = ["// Generated by tools/gen/gen_charsets.py from tools/gen/charset_list.py"
             " (conversion edges, EBCDIC text bytes) — do not edit.", ""]
    lines.append("// The built-in conversion edges: source id, target id, converter, cost, spare;"
                 " an edge with source 0 ends the list.")
    lines.append("constexpr NlsRouteEdge route_edges[] = {")
    for n, (s, t, conv, cost) in enumerate(charset_list.ROUTE_EDGES):
        lines.append("    {%d, %d, %d, %d, 0}, // %d: %s -> %s" % (s, t, conv, cost, n, names[s], names[t]))
    lines.append("    {0, 0, 0, 0, 0},")
    lines.append("};")
    lines.append("constexpr size_t generated_route_edge_count = %d;" % len(charset_list.ROUTE_EDGES))
    lines.append("")
    flags = [0] * 256
    for lo, hi in charset_list.EBCDIC_TEXT_RANGES:
        for b in range(lo, hi + 1):
            flags[b] = 1
    lines.append("// 1 for each byte value that is a character of EBCDIC text, indexed by byte.")
    lines.append("constexpr uint32_t ebcdic_text_bytes[256] = {")
    for i in range(0, 256, 16):
        lines.append("    " + ", ".join(str(v) for v in flags[i:i + 16]) + ", // 0x%02X" % i)
    lines.append("};")
    lines.append("constexpr size_t generated_ebcdic_text_byte_count = %d;" % sum(flags))
    write(os.path.join(ROOT, "src", "locale", "tables", "charsets_routes.inc"), lines)


if __name__ == "__main__":
    main()
