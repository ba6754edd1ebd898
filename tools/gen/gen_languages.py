#!/usr/bin/env python3
"""Generates the language and territory boot tables.

Writes src/locale/tables/languages_names.inc (the day and month name slots),
src/locale/tables/languages.inc (the 30 LangDef records) and
src/locale/tables/territories.inc (the 32 TerrDef records).

The words of each language come from the GNU C library's locale sources
(/usr/share/i18n/locales/<locale>, LC_TIME day/abday/mon/abmon/am_pm, the
nominative alt_mon/ab_alt_mon where present, and LC_MESSAGES yesstr/nostr); the locale each language follows is named in
LANGUAGES below. AMERICAN is the record fixed in full; THAI and the two
CHINESE records hold AMERICAN's English words. Texts are encoded in each
language's text charset through tools/gen/charmaps.py. Names that do not fit
their slot are cut at a character boundary and listed on standard error.
Territories are written as the table gives them.
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "src", "locale", "tables")
LOCALES = "/usr/share/i18n/locales"
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import charmaps  # noqa: E402  the published byte maps of the charsets
import charset_list  # noqa: E402  the charset table
import gen_sorts  # noqa: E402  the sort table


def charset_index(name):
    return charset_list.by_name(name).index


SORT_INDEX = {name: i for i, (name, _, _) in enumerate(gen_sorts.SORTS)}

# Territories: name, decimal, group, ISO, local currency (text, or
# bytes in the territory's charset), charset, first day, date format, time format.
TERRITORIES = [
    ("AMERICA", ".", ",", "USD", "$", "US7ASCII", 0, "DD-MON-YY", "HH.MI.SS AM"),
    ("UNITED KINGDOM", ".", ",", "GBP", b"\xa3", "WE8ISO8859P1", 1, "DD-Mon-YY", "HH24.MI.SS"),
    ("GERMANY", ",", ".", "DEM", "DM", "WE8DEC", 1, "DD.MM.YY", "HH24:MI:SS"),
    ("FRANCE", ",", ".", "FRF", "F", "WE8DEC", 1, "DD/MM/YY", "HH24:MI:SS"),
    ("CANADA", ",", " ", "CAD", "$", "WE8DEC", 0, "YY-MM-DD", "HH24:MI:SS"),
    ("SPAIN", ",", ".", "ESP", "Pts", "WE8DEC", 1, "DD/MM/YY", "HH24:MI:SS"),
    ("ITALY", ",", ".", "ITL", "L.", "WE8DEC", 1, "DD-Mon-YY", "HH24:MI:SS"),
    ("THE NETHERLANDS", ",", ".", "NLG", "f", "WE8DEC", 1, "DD-MM-YY", "HH24:MI:SS"),
    ("SWEDEN", ",", ".", "SEK", "Kr", "WE8DEC", 1, "YYYY-MM-DD", "HH24:MI:SS"),
    ("NORWAY", ",", ".", "NOK", "Kr.", "WE8DEC", 1, "DD.MM.YYYY", "HH24.MI"),
    ("DENMARK", ",", ".", "DKK", "Kr", "WE8DEC", 1, "YY-MM-DD", "HH24:MI:SS"),
    ("FINLAND", ",", ".", "FIM", "mk", "WE8DEC", 1, "DD.MM.YYYY", "HH24:MI:SS"),
    ("ICELAND", ",", ".", "IKR", "kr.", "WE8ISO8859P1", 1, "DD.MM.YYYY", "HH24:MI:SS"),
    ("GREECE", ",", ".", "GRD", b"\xc4\xf1\xf7", "EL8ISO8859P7", 1, "DD/MM/YY", "HH24:MI:SS"),
    ("PORTUGAL", ",", ".", "PTE", "$", "WE8DEC", 0, "YY.MM.DD", "HH24:MI:SS"),
    ("TURKEY", ",", ".", "TRL", "TL", "WE8ISO8859P9", 1, "DD/MM/YYYY", "HH24:MI:SS"),
    ("BRAZIL", ",", ".", "BRC", "Cr$", "WE8DEC", 0, "DD/MM/YY", "HH24:MI:SS"),
    ("MEXICO", ",", ".", "MXP", "$", "WE8DEC", 1, "DD/MM/YY", "HH24:MI:SS"),
    ("CIS", ",", " ", "SUR", b"\xe1\x2e", "RU8PC855", 1, "DD.MM.YY", "HH24:MI:SS"),
    ("POLAND", ",", " ", "PLZ", b"\x7a\xb3", "EE8ISO8859P2", 1, "YY/MM/DD", "HH24:MI:SS"),
    ("HUNGARY", ".", " ", "HUF", "Ft", "EE8ISO8859P2", 1, "YY-Mon-DD", "HH24.MI.SS"),
    ("CZECHOSLOVAKIA", ",", ".", "CSK", b"\x4b\xe8\x73", "EE8ISO8859P2", 1, "DD.MM.YY", "HH24:MI"),
    ("LITHUANIA", ",", ".", "UKN", "Lt", "NEE8ISO8859P4", 1, "YYYY.MM.DD", "HH24:MI"),
    ("UNITED ARAB EMIRATES", ",", " ", "AED", b"\xcf\xd1\xe7\xe5", "AR8ISO8859P6", 6, "YY-MM-DD", "HH24:MI:SS"),
    ("SWITZERLAND", ",", ".", "CHF", "SF", "WE8ISO8859P1", 1, "DD.MM.YY", "HH24:MI:SS"),
    ("AUSTRIA", ",", ".", "ATS", b"\xd6\x53", "WE8ISO8859P1", 1, "DD.MM.YY", "HH24:MI:SS"),
    ("THAILAND", ".", ",", "THB", "$", "TH8TISASCII", 0, "DD-MON-YY", "HH.MI.SS AM"),
    ("CHINA", ".", ",", "CNY", "$", "ZHS16CGB231280", 0, "DD-MON-YY", "HH.MI.SS AM"),
    ("HONG KONG", ".", ",", "HKD", "$", "ZHT32EUC", 0, "DD-MON-YY", "HH.MI.SS AM"),
    ("JAPAN", ".", ",", "JPY", b"\x5c", "JA16EUC", 0, "YY-MM-DD", "HH24:MI:SS"),
    ("KOREA", ".", ",", "KRW", b"\xa3\xdc", "KO16KSC5601", 0, "YY/MM/DD", "HH24:MI:SS"),
    ("TAIWAN", ".", ",", "TWD", "$", "ZHT32EUC", 0, "DD-MON-YY", "HH.MI.SS AM"),
]
NUMERIC_1_ZERO = {"GREECE"}
NUMERIC_2_ZERO = {"GREECE", "PORTUGAL", "BRAZIL", "LITHUANIA", "JAPAN"}
NUMERIC_3_ZERO = {"AMERICA", "GREECE", "TURKEY", "CIS", "THAILAND", "CHINA", "HONG KONG", "KOREA", "TAIWAN"}

US_PATTERNS = ("%a %b %m %H:%M:%S %Y", "%m/%d/%y", "%H:%M:%S")
PATTERN_GROUPS = [
    (("AMERICA", "THAILAND", "CHINA", "HONG KONG", "TAIWAN"), US_PATTERNS),
    (("UNITED KINGDOM",), ("%a %b %m %H:%M:%S %Y", "%d-%m-%y", "%H:%M:%S")),
    (("GERMANY", "DENMARK", "SWITZERLAND", "AUSTRIA"), ("%A %d.%B %Y %H:%M:%S", "%A %d.%B %Y", "%H:%M:%S")),
    (("FRANCE", "THE NETHERLANDS", "POLAND", "UNITED ARAB EMIRATES"),
     ("%A %d %B %Y %H:%M:%S", "%A %d %B %Y", "%H:%M:%S")),
    (("CANADA", "PORTUGAL"), ("%d %B %Y %H:%M:%S", "%d %B %Y", "%H:%M:%S")),
    (("SPAIN", "MEXICO"), ("%a %d %B %Y %H:%M:%S", "%A %d %B %Y", "%H:%M:%S")),
    (("ITALY",), ("%m %B %Y %H:%M:%S", "%m %B %Y", "%H:%M:%S")),
    (("SWEDEN",), ("%Y-%m-%d %H:%M:%S", "%Y-%m-%d", "%H:%M:%S")),
    (("NORWAY",), ("%A %B den %d %Y Kl. %H.%M", "%A %B den %d %Y", "Kl. %H.%M")),
    (("FINLAND",), ("%d.%m.%Y %H:%M:%S", "%d.%m.%Y", "%H:%M:%S")),
    (("ICELAND",), ("%A %d. %B %Y %H:%M:%S", "%A %d. %B %Y", "%H:%M:%S")),
    (("GREECE",), ("%A,%d %b.%Y %H:%M:%S", "%A,%d %b.%Y", "%H:%M:%S")),
    (("TURKEY",), ("%A, %d %B %Y %H:%M:%S", "%A, %d %B %Y", "%H:%M:%S")),
    (("BRAZIL",), ("%a %d %b %Y %H:%M:%S", "%a %d %b %Y", "%H:%M:%S")),
    (("CIS",), ("%d %b %Y, %a %H:%M:%S", "%d %b %Y, %a", "%H:%M:%S")),
    (("HUNGARY",), ("%Y.%b.%d.,%A %H.%M.%S", "%Y.%b.%d.,%A", "%H.%M.%S")),
    (("CZECHOSLOVAKIA",), ("%d.%m.%y %H:%M", "%d.%m.%y", "%H:%M")),
    (("LITHUANIA",), ("%Y m. %B %d d. %H:%M", "%Y m. %B %d d.", "%H:%M")),
    (("KOREA",), ("%Y.%m.%d %a %H:%M:%S", "%Y.%m.%d %a", "%H:%M:%S")),
]
JAPAN_PATTERN = bytes.fromhex("25 59 C7 AF 25 6D B7 EE 25 64 C6 FC 20 25 48 BB FE 25 4D CA AC")
PATTERNS = {name: p for names, p in PATTERN_GROUPS for name in names}
PATTERNS["JAPAN"] = (JAPAN_PATTERN, JAPAN_PATTERN[:12], JAPAN_PATTERN[-8:])

# Languages: name, abbreviation, territory, charset, sort, the glibc
# locale whose words it takes ("en" for the English words of AMERICAN), and the
# customary AD and BC abbreviations (glibc has none).
LANGUAGES = [
    ("AMERICAN", "US", "AMERICA", "US7ASCII", "BINARY", "en", ("ad", "bc")),
    ("GERMAN", "D", "GERMANY", "WE8DEC", "GERMAN", "de_DE", ("n.Chr.", "v.Chr.")),
    ("FRENCH", "F", "FRANCE", "WE8DEC", "FRENCH", "fr_FR", ("ap. J.-C.", "av. J.-C.")),
    ("CANADIAN FRENCH", "FRC", "CANADA", "WE8DEC", "WEST_EUROPEAN", "fr_CA", ("ap. J.-C.", "av. J.-C.")),
    ("SPANISH", "E", "SPAIN", "WE8DEC", "SPANISH", "es_ES", ("d.C.", "a.C.")),
    ("ITALIAN", "I", "ITALY", "WE8DEC", "WEST_EUROPEAN", "it_IT", ("d.C.", "a.C.")),
    ("DUTCH", "NL", "THE NETHERLANDS", "WE8DEC", "DUTCH", "nl_NL", ("n.Chr.", "v.Chr.")),
    ("SWEDISH", "S", "SWEDEN", "WE8DEC", "SWEDISH", "sv_SE", ("e.Kr.", "f.Kr.")),
    ("NORWEGIAN", "N", "NORWAY", "WE8DEC", "NORWEGIAN", "nb_NO", ("e.Kr.", "f.Kr.")),
    ("DANISH", "DK", "DENMARK", "WE8DEC", "DANISH", "da_DK", ("e.Kr.", "f.Kr.")),
    ("FINNISH", "SF", "FINLAND", "WE8DEC", "FINNISH", "fi_FI", ("jKr.", "eKr.")),
    ("ICELANDIC", "IS", "ICELAND", "WE8ISO8859P1", "ICELANDIC", "is_IS", ("e.Kr.", "f.Kr.")),
    ("GREEK", "EL", "GREECE", "EL8ISO8859P7", "GREEK", "el_GR", ("μ.Χ.", "π.Χ.")),
    ("PORTUGUESE", "PT", "PORTUGAL", "WE8DEC", "WEST_EUROPEAN", "pt_PT", ("d.C.", "a.C.")),
    ("TURKISH", "TR", "TURKEY", "WE8ISO8859P9", "TURKISH", "tr_TR", ("MS", "MÖ")),
    ("BRAZILIAN PORTUGUESE", "PTB", "BRAZIL", "WE8DEC", "WEST_EUROPEAN", "pt_BR", ("d.C.", "a.C.")),
    ("MEXICAN SPANISH", "ESM", "MEXICO", "WE8DEC", "WEST_EUROPEAN", "es_MX", ("d.C.", "a.C.")),
    ("RUSSIAN", "RU", "CIS", "CL8ISO8859P5", "RUSSIAN", "ru_RU", ("н.э.", "до н.э.")),
    ("POLISH", "PL", "POLAND", "EE8ISO8859P2", "POLISH", "pl_PL", ("n.e.", "p.n.e.")),
    ("HUNGARIAN", "HU", "HUNGARY", "EE8ISO8859P2", "HUNGARIAN", "hu_HU", ("i.sz.", "i.e.")),
    ("CZECH", "CS", "CZECHOSLOVAKIA", "EE8ISO8859P2", "CZECH", "cs_CZ", ("n.l.", "př.n.l.")),
    ("LITHUANIAN", "LT", "LITHUANIA", "NEE8ISO8859P4", "LITHUANIAN", "lt_LT", ("po Kr.", "pr. Kr.")),
    ("SLOVAK", "SK", "CZECHOSLOVAKIA", "EE8ISO8859P2", "SLOVAK", "sk_SK", ("n.l.", "pred n.l.")),
    ("ARABIC", "AR", "UNITED ARAB EMIRATES", "AR8ISO8859P6", "ARABIC", "ar_AE", ("م", "ق.م")),
    ("THAI", "TH", "THAILAND", "TH8TISASCII", "THAI_DICTIONARY", "en", ("ad", "bc")),
    ("JAPANESE", "JA", "JAPAN", "JA16EUC", "BINARY", "ja_JP", ("西暦", "紀元前")),
    ("KOREAN", "KO", "KOREA", "KO16KSC5601", "BINARY", "ko_KR", ("서기", "기원전")),
    ("SIMPLIFIED CHINESE", "ZHS", "CHINA", "ZHS16CGB231280", "BINARY", "en-caps", ("AD", "BC")),
    ("TRADITIONAL CHINESE", "ZHT", "TAIWAN", "ZHT32EUC", "BINARY", "en-caps", ("AD", "BC")),
]

ENGLISH = {
    "day": ["sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"],
    "abday": ["sun", "mon", "tue", "wed", "thu", "fri", "sat"],
    "mon": ["january", "february", "march", "april", "may", "june", "july", "august",
            "september", "october", "november", "december"],
    "abmon": ["jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"],
    "yesstr": "yes", "nostr": "no", "am_pm": ["am", "pm"],
}

# Where a locale has them (el_GR, ru_RU, pl_PL, cs_CZ, lt_LT), glibc keeps the
# genitive month names ("5 мая") in mon and abmon and the nominative ones in
# alt_mon and ab_alt_mon; the month name items stand alone, so they take the
# nominative forms, as the other languages' mon and abmon are.
NOMINATIVE = {"day": "day", "abday": "abday", "mon": "alt_mon", "abmon": "ab_alt_mon"}

WARNINGS = []


def read_category(locale, category, seen=()):
    """The keywords of one category of a glibc locale source, following copy."""
    path = os.path.join(LOCALES, locale)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    escape = "\\"
    m = re.search(r"^escape_char\s+(\S)", text, re.M)
    if m:
        escape = m.group(1)
    body = re.search(r"^%s\s*$(.*?)^END %s" % (category, category), text, re.M | re.S)
    if not body:
        raise SystemExit("gen_languages: %s has no %s" % (locale, category))
    lines, current = [], ""
    for raw in body.group(1).split("\n"):
        line = raw.strip()
        if line.startswith("%"):
            continue
        if line.endswith(escape):
            current += line[:-1]
            continue
        lines.append(current + line)
        current = ""
    values = {}
    for line in lines:
        m = re.match(r"(\w+)\s*(.*)", line)
        if not m:
            continue
        key, rest = m.groups()
        if key == "copy":
            other = re.match(r'"([^"]+)"', rest).group(1)
            if other in seen:
                raise SystemExit("gen_languages: copy loop at %s" % other)
            for k, v in read_category(other, category, seen + (locale,)).items():
                values.setdefault(k, v)
            continue
        strings = re.findall(r'"((?:[^"]|%s")*)"' % re.escape(escape), rest)
        values[key] = [decode(s) for s in strings]
    return values


def decode(s):
    return re.sub(r"<U([0-9A-Fa-f]{4,8})>", lambda m: chr(int(m.group(1), 16)), s)


def lower(text, locale):
    if locale.startswith("tr_"):
        text = text.replace("I", "ı").replace("İ", "i")
    return text.lower()


def encode(text, charset):
    """The bytes of text in a text charset (its published byte map)."""
    try:
        return charmaps.encode_text(charset, text)
    except ValueError as e:
        raise SystemExit("gen_languages: %s" % e)


def fit(text, charset, room, what):
    """The encoded text cut at a character boundary to room - 1 bytes."""
    data = encode(text, charset)
    if len(data) < room:
        return data, len(text)
    cut = text
    while len(encode(cut, charset)) >= room:
        cut = cut[:-1]
    WARNINGS.append("%s: %r cut to %r (%d bytes)" % (what, text, cut, len(encode(cut, charset))))
    return encode(cut, charset), len(cut)


def c_bytes(data):
    """A C string literal of the bytes; octal escapes never run into the next byte."""
    out = []
    for b in data:
        ch = chr(b)
        if ch in '"\\?':
            out.append("\\" + ch)
        elif 0x20 <= b < 0x7F:
            out.append(ch)
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def language_words(name, locale):
    if locale in ("en", "en-caps"):
        words = dict(ENGLISH)
        if locale == "en-caps":
            words["am_pm"] = ["AM", "PM"]
        return words
    time = read_category(locale, "LC_TIME")
    messages = read_category(locale, "LC_MESSAGES")
    words = {}
    for key, count in (("day", 7), ("abday", 7), ("mon", 12), ("abmon", 12)):
        values = [lower(v.strip(), locale) for v in time.get(NOMINATIVE[key], time[key])]
        if len(values) != count:
            raise SystemExit("gen_languages: %s %s has %d names" % (locale, key, len(values)))
        words[key] = values
    am_pm = time.get("am_pm", ["", ""])
    words["am_pm"] = am_pm if all(am_pm) else ["AM", "PM"]
    words["yesstr"] = messages.get("yesstr", ["yes"])[0]
    words["nostr"] = messages.get("nostr", ["no"])[0]
    return words


def header(what):
    return "/* Generated by tools/gen/gen_languages.py from %s. Do not edit. */\n" % what


def main():
    terr_index = {t[0]: i for i, t in enumerate(TERRITORIES)}
    slots = {"abday": [], "day": [], "abmon": [], "mon": []}
    records = []
    for index, (name, abbr, terr, cs, sort, locale, (ad, bc)) in enumerate(LANGUAGES, start=1):
        words = language_words(name, locale)
        longest = {}
        for key, room in (("abday", 11), ("day", 21), ("abmon", 11), ("mon", 21)):
            row = []
            chars = 0
            for i, word in enumerate(words[key]):
                data, n = fit(word, cs, room, "%s %s[%d]" % (name, key, i))
                row.append(data)
                chars = max(chars, n)
            slots[key].append((name, row))
            longest[key] = chars
        texts = [encode(t, cs) for t in (abbr, words["yesstr"], words["nostr"], ad, bc,
                                           words["am_pm"][0], words["am_pm"][1])]
        records.append((index, name, terr_index[terr], charset_index(cs), SORT_INDEX[sort],
                        texts, longest, 10 if name == "ARABIC" else 3, cs, locale))

    with open(os.path.join(OUT, "languages_names.inc"), "w") as f:
        f.write(header("the glibc locale sources named in the generator\n * and the charset maps of tools/gen/charmaps.py"))
        f.write("/*\n * Day and month name slots of each language, indexed by language index\n"
                " * (0 the empty placeholder), zero-padded, in the language's text charset.\n */\n")
        for key, var, count, room, what in (
                ("abday", "abbreviated_day_names", 7, 11, "abbreviated day names, Sunday first"),
                ("day", "day_names", 7, 21, "day names, Sunday first"),
                ("abmon", "abbreviated_month_names", 12, 11, "abbreviated month names, January first"),
                ("mon", "month_names", 12, 21, "month names, January first")):
            f.write("\n/* %s: %d slots of %d bytes per language. */\n" % (what, count, room))
            f.write("constexpr char %s[30][%d][%d] = {\n    {},\n" % (var, count, room))
            for name, row in slots[key]:
                f.write("    /* %s */ {%s},\n" % (name, ", ".join(c_bytes(d) for d in row)))
            f.write("};\n")

    with open(os.path.join(OUT, "languages.inc"), "w") as f:
        f.write(header("the glibc locale sources named in the generator\n * and the charset maps of tools/gen/charmaps.py"))
        f.write("/*\n * The LangDef records, indexed by language index; position 0 is the\n"
                " * placeholder. Fields in the order of LangDef; texts in the text charset.\n */\n")
        f.write("{lunulstr, 0, 0, 0, 0, lunulstr, abbreviated_day_names[0], day_names[0],\n"
                " abbreviated_month_names[0], month_names[0], 0, 0, 0, 0, 0, 0,\n"
                " lunulstr, lunulstr, lunulstr, lunulstr, lunulstr, lunulstr, 0},\n")
        for (index, name, terr, cs, sort, texts, longest, flags, csname, locale) in records:
            abbr, yes, no, ad, bc, am, pm = (c_bytes(t) for t in texts)
            f.write("/* %d %s, text charset %s, words of %s */\n" % (index, name, csname, locale))
            f.write("{%s, %d, %d, %d, %d, %s,\n" % (c_bytes(name.encode()), terr, cs, cs, sort, abbr))
            f.write(" abbreviated_day_names[%d], day_names[%d], abbreviated_month_names[%d], month_names[%d],\n"
                    % (index, index, index, index))
            f.write(" 1, 1, %d, %d, %d, %d,\n" % (longest["mon"], longest["day"], longest["abmon"],
                                                  longest["abday"]))
            f.write(" %s, %s, %s, %s, %s, %s, %d},\n" % (yes, no, ad, bc, am, pm, flags))

    with open(os.path.join(OUT, "territories.inc"), "w") as f:
        f.write(header("the territory table"))
        f.write("/*\n * The TerrDef records, indexed by territory index. Fields in the order of\n"
                " * TerrDef; texts in the territory's text charset (index noted beside it).\n */\n")
        for index, (name, dec, grp, iso, local, cs, first, dfmt, tfmt) in enumerate(TERRITORIES):
            local = local if isinstance(local, bytes) else local.encode("ascii")
            pats = [p if isinstance(p, bytes) else p.encode("ascii") for p in PATTERNS[name]]
            n1 = 0 if name in NUMERIC_1_ZERO else 2
            n2 = 0 if name in NUMERIC_2_ZERO else 1
            n3 = 0 if name in NUMERIC_3_ZERO else 1
            f.write("/* %d %s, text charset %s */\n" % (index, name, cs))
            f.write("{%s, %s, %s, %s, %d, %d, %s, %d, %d, %d,\n" % (
                c_bytes(name.encode()), c_bytes(dec.encode()), c_bytes(grp.encode()),
                c_bytes(iso.encode()), n1, n2, c_bytes(local), charset_index(cs), first, n3))
            f.write(" %s, %s, %s, %s, %s},\n" % (c_bytes(pats[0]), c_bytes(pats[1]), c_bytes(pats[2]),
                                                  c_bytes(dfmt.encode()), c_bytes(tfmt.encode())))

    for w in WARNINGS:
        print("gen_languages: " + w, file=sys.stderr)


if __name__ == "__main__":
    main()
