#!/usr/bin/env python3
"""Generates the 38 linguistic sorts (src/locale/tables/sorts*.inc).

Each sort is written as a small alphabet definition under tools/gen/sorts/
(see latin.txt for the notation); SORTS below names the file of each sort and
its fixed flags. Characters are written in Unicode and turned into
universal codes through tools/gen/data/universal.tsv. From the definition the
generator derives the 1000-entry primary and secondary weight tables, the rule
flags, the expansion and contraction lists, the upper-casing rules (rule table
3), the base letters, the case table and the base rules, and checks that the
flags it derives are those.
"""

import os
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SORT_DIR = os.path.join(HERE, "sorts")
UNIVERSAL = os.path.join(HERE, "data", "universal.tsv")
OUT = os.path.join(ROOT, "src", "locale", "tables")

# index order, the definition file (None: BINARY, no tables) and the flags.
SORTS = [
    ("BINARY", None, 0x00),
    ("WEST_EUROPEAN", "latin", 0x00),
    ("XWEST_EUROPEAN", "extended", 0x15),
    ("GERMAN", "latin", 0x00),
    ("XGERMAN", "extended", 0x15),
    ("GERMAN_DIN", "german_din", 0x00),
    ("XGERMAN_DIN", "xgerman_din", 0x15),
    ("DANISH", "danish", 0x00),
    ("XDANISH", "xdanish", 0x17),
    ("SPANISH", "spanish", 0x00),
    ("XSPANISH", "xspanish", 0x02),
    ("FINNISH", "swedish", 0x00),
    ("FRENCH", "latin", 0x00),
    ("NORWEGIAN", "danish", 0x00),
    ("SWEDISH", "swedish", 0x00),
    ("ITALIAN", "latin", 0x00),
    ("ICELANDIC", "icelandic", 0x00),
    ("DUTCH", "latin", 0x00),
    ("XDUTCH", "xdutch", 0x05),
    ("SWISS", "latin", 0x00),
    ("XSWISS", "xswiss", 0x15),
    ("ARABIC", "arabic", 0x00),
    ("HUNGARIAN", "hungarian", 0x00),
    ("XHUNGARIAN", "xhungarian", 0x17),
    ("GREEK", "greek", 0x00),
    ("POLISH", "polish", 0x00),
    ("SLOVAK", "slovak", 0x00),
    ("XSLOVAK", "xslovak", 0x03),
    ("TURKISH", "turkish", 0x00),
    ("XTURKISH", "xturkish", 0x01),
    ("RUSSIAN", "russian", 0x00),
    ("HEBREW", "hebrew", 0x00),
    ("LITHUANIAN", "lithuanian", 0x00),
    ("CZECH", "czech", 0x00),
    ("XCZECH", "xczech", 0x03),
    ("LATIN", "latin", 0x00),
    ("THAI_DICTIONARY", "thai", 0x00),
    ("THAI_TELEPHONE", "thai", 0x00),
]

ACCENT_MARKS = {
    "acute": 0x301, "grave": 0x300, "circumflex": 0x302, "diaeresis": 0x308, "tilde": 0x303,
    "ring": 0x30A, "cedilla": 0x327, "caron": 0x30C, "ogonek": 0x328, "breve": 0x306,
    "macron": 0x304, "dot-above": 0x307, "double-acute": 0x30B,
}

# Primary weights of characters that no line reaches: after every letter,
# four weights in universal code order, the secondary telling them apart.
OTHER_PRIMARY = 250

# Rule flags.
PLAIN, EXPANDS, STARTS, ENDS, SPECIAL_UPPER, SPECIAL_LOWER, BASE_RULE = 1, 2, 4, 8, 0x10, 0x20, 0x40


def load_universal():
    """Unicode scalar -> universal code, and universal code -> Unicode scalar."""
    to_code, to_char = {}, {}
    with open(UNIVERSAL, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if not fields[0].strip().isdigit():
                continue  # a heading line
            code = int(fields[0])
            scalar = fields[1].strip() if len(fields) > 1 else ""
            if not scalar or scalar in ("-", "none"):
                continue
            if scalar.upper().startswith("U+"):
                scalar = scalar[2:]
            elif scalar.lower().startswith("0x"):
                scalar = scalar[2:]
            value = int(scalar, 16)
            to_char[code] = value
            to_code.setdefault(value, code)
    return to_code, to_char


class Sort:
    """An alphabet definition being read: groups of characters per primary."""

    def __init__(self):
        self.groups = {}        # primary -> [unicode chars]
        self.accents = []
        self.expansions = {}    # char -> (c1, c2)
        self.contractions = []  # (c1, c2, weights: (p, s) or a char)
        self.upper = []         # (chars, outputs)
        self.base = {}          # char -> outputs
        self.casetable = False

    def remove(self, ch):
        for members in self.groups.values():
            if ch in members:
                members.remove(ch)

    def set_group(self, primary, chars):
        for ch in chars:
            self.remove(ch)
        self.groups[primary] = chars + self.groups.get(primary, [])


def token_char(token, where):
    if token.upper().startswith("U+") and len(token) > 2:
        return chr(int(token[2:], 16))
    if len(token) != 1:
        raise SystemExit("gen_sorts: %s: %r is not one character" % (where, token))
    return token


def read_definition(name, sort, seen=()):
    if name in seen:
        raise SystemExit("gen_sorts: include loop at %s" % name)
    path = os.path.join(SORT_DIR, name + ".txt")
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, start=1):
            where = "%s.txt:%d" % (name, number)
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split()
            key, rest = words[0], words[1:]
            if key == "include":
                read_definition(rest[0], sort, seen + (name,))
            elif key == "accents":
                sort.accents = [ACCENT_MARKS[w] for w in rest]
            elif key.isdigit():
                sort.set_group(int(key), [token_char(t, where) for t in rest])
            elif key == "expand":  # expand X = c1 c2
                ch, _, c1, c2 = rest
                sort.expansions[token_char(ch, where)] = (token_char(c1, where), token_char(c2, where))
            elif key == "contract":  # contract c1 c2 P S | contract c1 c2 = X
                c1, c2 = token_char(rest[0], where), token_char(rest[1], where)
                if rest[2] == "=":
                    weights = token_char(rest[3], where)
                else:
                    weights = (int(rest[2]), int(rest[3]))
                sort.contractions = [c for c in sort.contractions if c[:2] != (c1, c2)]
                sort.contractions.append((c1, c2, weights))
            elif key in ("upper", "base"):  # upper X [Y] = O1 [O2]
                eq = rest.index("=")
                chars = tuple(token_char(t, where) for t in rest[:eq])
                outputs = tuple(token_char(t, where) for t in rest[eq + 1:])
                if not 1 <= len(chars) <= 2 or not 1 <= len(outputs) <= 2:
                    raise SystemExit("gen_sorts: %s: a rule has one or two characters and outputs" % where)
                if key == "upper":
                    sort.upper = [r for r in sort.upper if r[0] != chars] + [(chars, outputs)]
                else:
                    if len(chars) != 1:
                        raise SystemExit("gen_sorts: %s: base rules are single-character rules" % where)
                    sort.base[chars[0]] = outputs
            elif key == "casetable":
                sort.casetable = True
            else:
                raise SystemExit("gen_sorts: %s: unknown directive %r" % (where, key))
    return sort


def lower_code(ch, to_code):
    lo = ch.lower()
    return to_code.get(ord(lo)) if len(lo) == 1 else None


def build(name, file, to_code, to_char, missing):
    sort = read_definition(file, Sort())

    def code(ch):
        c = to_code.get(ord(ch))
        if c is None:
            missing.add(ch)
        return c

    # Accented letters no line lists join their base letter's line, and so do
    # the compatibility forms of a listed character.
    listed = {ch for members in sort.groups.values() for ch in members}
    primary_of = {ch: p for p, members in sort.groups.items() for ch in members}
    joining = {}
    for u in sorted(to_char):
        ch = chr(to_char[u])
        if ch in listed:
            continue
        decomposed = unicodedata.normalize("NFD", ch)
        base, marks = decomposed[0], decomposed[1:]
        if marks and base in primary_of and all(ord(m) in sort.accents for m in marks):
            order = tuple(sort.accents.index(ord(m)) for m in marks)
        else:
            # Compatibility forms of one listed character (Arabic presentation
            # forms, superscripts) follow the accented letters.
            compat = unicodedata.normalize("NFKD", ch)
            base = compat[0]
            if base not in primary_of or any(unicodedata.category(m) != "Mn" for m in compat[1:]):
                continue
            order = (len(sort.accents),)
        joining.setdefault(primary_of[base], []).append((order, 0 if ch.isupper() else 1, u, ch))

    primary = [0] * 1000
    secondary = [0] * 1000
    assigned = set()
    for p in sorted(sort.groups):
        members = sort.groups[p] + [j[3] for j in sorted(joining.get(p, []))]
        for s, ch in enumerate(members, start=1):
            c = code(ch)
            if c is None:
                continue
            if s > 255:
                raise SystemExit("gen_sorts: %s: more than 255 characters at primary %d" % (name, p))
            primary[c], secondary[c] = p, (s if p else 0)
            assigned.add(c)
    for u in range(1000):
        if u in assigned:
            continue
        ch = chr(to_char[u]) if u in to_char else None
        if ch is None or unicodedata.category(ch) in ("Cc", "Cf", "Mn"):
            continue  # no character, control characters and marks sort as absent
        primary[u] = OTHER_PRIMARY + u // 250
        secondary[u] = u % 250 + 1

    def pair(ch):
        c = code(ch)
        return (primary[c], secondary[c]) if c is not None else (0, 0)

    expansions = []
    for ch, (c1, c2) in sort.expansions.items():
        c = code(ch)
        if c is not None:
            expansions.append((c,) + pair(c1) + pair(c2))
    expansions.sort()
    contractions = []
    for c1, c2, weights in sort.contractions:
        a, b = code(c1), code(c2)
        if a is None or b is None:
            continue
        p, s = pair(weights) if isinstance(weights, str) else weights
        contractions.append((a, b, p, s))
    upper_rules = []
    for chars, outputs in sort.upper:
        codes = [code(c) for c in chars + outputs]
        if None in codes:
            continue
        first = codes[0]
        nxt = codes[1] if len(chars) == 2 else 0
        outs = codes[len(chars):]
        upper_rules.append((1 if len(chars) == 1 else 2, first, nxt, len(outs), outs[0], outs[1] if len(outs) > 1 else 0))
    base_rules = []
    for ch, outputs in sorted(sort.base.items(), key=lambda kv: to_code.get(ord(kv[0]), 0)):
        codes = [code(c) for c in (ch,) + outputs]
        if None in codes:
            continue
        base_rules.append((1, codes[0], 0, len(outputs), codes[1], codes[2] if len(codes) > 2 else 0))

    flags = ((0x01 if expansions else 0) | (0x02 if contractions else 0) | (0x04 if upper_rules else 0) |
             (0x10 if sort.casetable else 0))

    # Base letters: the lower-case letter without accent, 0 where the character
    # is dropped (primary weight 0), the character itself for non-letters.
    base_letters = [0] * 1000
    for u in range(1000):
        if primary[u] == 0 or u not in to_char:
            continue
        ch = chr(to_char[u])
        value = u
        if ch.isalpha():
            stripped = unicodedata.normalize("NFD", ch)[0]
            value = lower_code(stripped, to_code) or lower_code(ch, to_code) or u
        base_letters[u] = value

    rule_flags = None
    if flags:
        rule_flags = [0] * 1000
        for u in range(1000):
            rule_flags[u] = PLAIN
        for e in expansions:
            rule_flags[e[0]] = (rule_flags[e[0]] & ~PLAIN) | EXPANDS
        for a, b, _, _ in contractions:
            rule_flags[a] = (rule_flags[a] & ~PLAIN) | STARTS
            rule_flags[b] = (rule_flags[b] & ~PLAIN) | ENDS
        for r in upper_rules:
            rule_flags[r[1]] |= SPECIAL_UPPER
        if sort.casetable:
            for r in base_rules:
                rule_flags[r[1]] |= BASE_RULE

    case_table = None
    if sort.casetable:
        case_table = []
        for u in range(1000):
            lo = lower_code(chr(to_char[u]), to_code) if u in to_char else None
            case_table.append(lo if lo is not None else u)

    return {
        "name": name, "file": file, "flags": flags, "primary": primary, "secondary": secondary,
        "rule_flags": rule_flags, "expansions": expansions, "contractions": contractions,
        "upper_rules": upper_rules, "base_letters": base_letters, "case_table": case_table,
        "base_rules": base_rules if sort.casetable else None,
    }


def c_array(out, ctype, var, values, comment):
    out.append("/* %s */" % comment)
    out.append("constexpr %s %s[%d] = {" % (ctype, var, len(values)))
    for i in range(0, len(values), 20):
        out.append("    " + ", ".join(str(v) for v in values[i:i + 20]) + ",")
    out.append("};")


def main():
    to_code, to_char = load_universal()
    missing = set()
    sorts = []
    for name, file, expected in SORTS:
        if file is None:
            sorts.append(None)
            continue
        s = build(name, file, to_code, to_char, missing)
        if s["flags"] != expected:
            raise SystemExit("gen_sorts: %s has flags 0x%02X, the sort table fixes 0x%02X" % (name, s["flags"], expected))
        sorts.append(s)

    out = ["/* Generated by tools/gen/gen_sorts.py from the alphabet files in tools/gen/sorts and tools/gen/data/universal.tsv."
           " Do not edit. */",
           "/*",
           " * The weight tables of the linguistic sorts. Every table is indexed by",
           " * universal code; identical tables are written once and shared.",
           " */"]
    shared = {}

    def table(kind, ctype, values, comment, user):
        key = (kind, tuple(values))
        if key not in shared:
            var = "%s_%s" % (kind, user.lower())
            shared[key] = var
            c_array(out, ctype, var, values, comment + " (first used by %s)" % user)
        return shared[key]

    def entries(kind, ctype, rows, ending, comment, user):
        key = (kind, tuple(rows))
        if key not in shared:
            var = "%s_%s" % (kind, user.lower())
            shared[key] = var
            out.append("/* %s (first used by %s) */" % (comment[0].upper() + comment[1:], user))
            out.append("constexpr %s %s[] = {" % (ctype, var))
            for r in rows:
                out.append("    {%s}," % ", ".join(str(v) for v in r))
            out.append("    %s," % ending)
            out.append("};")
        return shared[key]

    records = []
    for (name, file, _), s in zip(SORTS, sorts):
        if s is None:
            records.append('/* 0 BINARY: no weight tables, it orders by byte value */\n'
                           '{"BINARY", nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, 0,'
                           ' nullptr, nullptr, 0, 0, nullptr},')
            continue
        prim = table("primary", "uint8_t", s["primary"],
                     "Primary weights; 0 sorts as absent", name)
        sec = table("secondary", "uint8_t", s["secondary"], "Secondary weights: accents and case", name)
        flags_var = "nullptr"
        if s["rule_flags"]:
            flags_var = table("rule_flags", "uint8_t", s["rule_flags"],
                              "Rule flags: 0x01 plain, 0x02 expands, 0x04 starts and 0x08 ends a contraction,"
                              " 0x10 has an upper-casing rule, 0x40 has a base rule", name)
        base = table("base_letters", "uint16_t", s["base_letters"],
                     "Base letters: universal code of the lower-case letter without accent, 0 dropped", name)
        case = "nullptr"
        if s["case_table"]:
            case = table("case_table", "uint16_t", s["case_table"],
                         "Case table: universal code of the lower-case form", name)
        exp = con = up = br = "nullptr"
        if s["expansions"]:
            exp = entries("expansions", "SortExpansion", s["expansions"], "{0, 0, 0, 0, 0}",
                          "characters that sort as two weight pairs (code, P1, S1, P2, S2)", name)
        if s["contractions"]:
            con = entries("contractions", "SortContraction", s["contractions"], "{0, 0, 0, 0}",
                          "pairs that sort as one weight pair (first, second, P, S)", name)
        if s["upper_rules"]:
            up = entries("upper_rules", "SortRule", s["upper_rules"], "{0, 0, 0, 0, 0, 0}",
                         "upper-casing rules (kind 1 single, 2 pair; code, next, outputs, output 1, output 2)",
                         name)
        if s["base_rules"] is not None:
            br = entries("base_rules", "SortRule", s["base_rules"], "{0, 0, 0, 0, 0, 0}",
                         "base rules (kind, code, next, outputs, output 1, output 2)", name)
        f = s["flags"]
        records.append(
            "/* %d %s, from tools/gen/sorts/%s.txt */\n{\"%s\", %s, %s, %s, %s, %d, %s, %s, %d, nullptr, 0, %s, %s, %d,"
            " 0x%02X, %s}," % (len(records), name, file, name, prim, sec, flags_var, exp, 2 if f & 0x01 else 0,
                               con, up, 2 if f & 0x04 else 0, base, case, 2 if f & 0x10 else 0, f, br))

    with open(os.path.join(OUT, "sorts_tables.inc"), "w") as fh:
        fh.write("\n".join(out) + "\n")
    with open(os.path.join(OUT, "sorts.inc"), "w") as fh:
        fh.write("/* Generated by tools/gen/gen_sorts.py from the alphabet files in tools/gen/sorts. Do not edit. */\n")
        fh.write("/* The SortDef records in table order; fields in the order of SortDef. */\n")
        fh.write("\n".join(records) + "\n")
    if missing:
        print("gen_sorts: characters without a universal code (left out): " +
              " ".join("U+%04X" % ord(c) for c in sorted(missing)), file=sys.stderr)


if __name__ == "__main__":
    main()
