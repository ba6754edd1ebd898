"""Generates tools/velnls/charset_aliases.inc: the published names under which other
converters know each built-in charset, so that velnls accepts SHIFT_JIS, ISO-8859-1 or
IBM037 where it expects a charset name.

Sources of names, each a group of names for one table: the C library's converter
modules (gconv-modules: a module name and its aliases), ICU's converters (`uconv -l`:
a converter and its aliases) and Python's codecs (a codec and its aliases).

A group names a single-byte charset only when its table is the charset's, byte for
byte: the 256 bytes are decoded through the group's own converter and compared with
the published table the charset follows (tests/data/charset_published.txt, C1 controls
and substitutions counting as no character). A group whose table is that of several
built-in charsets names the first of them in table order (ISO-8859-1 names
WE8ISO8859P1, not EEC8EUROPA3; IBM037 names WE8EBCDIC37, not WE8EBCDIC37C). A multibyte
charset takes the groups of the converters its tables were derived from (MULTIBYTE
below); the host double-byte charsets JA16DBCS and JA16EBCDIC930 share one published
table, which names JA16EBCDIC930 only.
"""
import ctypes
import ctypes.util
import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import charmaps  # noqa: E402
import genout  # noqa: E402
from charset_list import charsets  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "tools", "velnls", "charset_aliases.inc")
PUBLISHED = os.path.join(ROOT, "tests", "data", "charset_published.txt")

# Multibyte charsets: the published converter names whose groups name them.
MULTIBYTE = {
    "JA16SJIS": ["SJIS", "Shift_JIS", "shift_jis"],
    "JA16EUC": ["EUC-JP", "euc_jp"],
    "KO16KSC5601": ["EUC-KR", "euc_kr"],
    "ZHS16CGB231280": ["EUC-CN", "gb2312"],
    "ZHT32EUC": ["EUC-TW"],
    "ZHT16BIG5": ["BIG5", "big5"],
    "JA16EBCDIC930": ["IBM930"],
    "KO16DBCS": ["IBM933"],
}


def gconv_groups():
    """name -> group of names, from the C library's gconv-modules files."""
    files = glob.glob("/usr/lib/*/gconv/gconv-modules") + glob.glob("/usr/lib/*/gconv/gconv-modules.d/*.conf")
    groups = {}
    for path in sorted(files):
        with open(path, encoding="latin-1") as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 3 and parts[0] == "alias":
                    groups.setdefault(parts[2].rstrip("/"), set()).add(parts[1].rstrip("/"))
                elif len(parts) >= 3 and parts[0] == "module" and parts[2] == "INTERNAL":
                    groups.setdefault(parts[1].rstrip("/"), set())
    return {k: {k} | v for k, v in groups.items()}


def icu_groups():
    """converter -> group of names, from ICU's uconv -l."""
    try:
        out = subprocess.run(["uconv", "-l"], capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    groups = {}
    for line in out.splitlines():
        names = line.split()
        if names:
            groups[names[0]] = set(names)
    return groups


def python_groups():
    """codec -> group of names, from Python's codec aliases."""
    import encodings.aliases
    groups = {}
    for alias, codec in encodings.aliases.aliases.items():
        groups.setdefault(codec, {codec}).add(alias)
    return groups


_libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
_libc.iconv_open.restype = ctypes.c_void_p
_libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
_libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                        ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
_libc.iconv_close.argtypes = [ctypes.c_void_p]


def gconv_table(name):
    """The 256 characters of a single-byte gconv table (None where none), or None."""
    cd = _libc.iconv_open(b"UTF-32LE", name.encode())
    if cd in (None, ctypes.c_void_p(-1).value):
        return None
    table = []
    try:
        for b in range(256):
            inbuf = ctypes.create_string_buffer(bytes([b]), 1)
            outbuf = ctypes.create_string_buffer(16)
            ip, op = ctypes.c_char_p(ctypes.addressof(inbuf)), ctypes.c_char_p(ctypes.addressof(outbuf))
            il, ol = ctypes.c_size_t(1), ctypes.c_size_t(16)
            _libc.iconv(cd, None, None, None, None)
            r = _libc.iconv(cd, ctypes.byref(ip), ctypes.byref(il), ctypes.byref(op), ctypes.byref(ol))
            n = 16 - ol.value
            if r == ctypes.c_size_t(-1).value or il.value != 0 or n != 4:
                if il.value != 0 and ctypes.get_errno() == 22:
                    return None  # an incomplete sequence: not a single-byte table
                table.append(None)
                continue
            table.append(chr(int.from_bytes(outbuf.raw[:4], "little")))
    finally:
        _libc.iconv_close(cd)
    return table


def icu_table(name):
    """The 256 characters of a single-byte ICU converter (None where none), or None."""
    r = subprocess.run(["uconv", "--from-callback", "substitute", "-f", name, "-t", "UTF-32LE"],
                       input=bytes(range(256)), capture_output=True)
    if r.returncode != 0 or len(r.stdout) != 1024:
        return None
    return [chr(int.from_bytes(r.stdout[4 * b:4 * b + 4], "little")) for b in range(256)]


def python_table(codec):
    table = []
    for b in range(256):
        try:
            s = bytes([b]).decode(codec)
        except UnicodeDecodeError as e:
            if "incomplete" in e.reason or "end of data" in e.reason:
                return None  # a byte that begins a longer character: not a single-byte table
            s = None
        except LookupError:
            s = None
        if s is not None and len(s) != 1:
            return None
        table.append(s)
    return table


def normalise(table):
    """As the published tables count: C1 controls and substitutions are no character.
    The SUB control itself is a character: at 0x3F in EBCDIC (whose space is 0x40), at
    0x1A elsewhere (the rule of charmaps.py)."""
    out = []
    sub = 0x3F if len(table) > 0x40 and table[0x40] == " " else 0x1A
    for b, ch in enumerate(table):
        if ch is None or 0x80 <= ord(ch) <= 0x9F or ch == "\ufffd" or (ch == "\x1a" and b != sub):
            out.append("-")
        else:
            out.append("%04X" % ord(ch))
    return tuple(out)


def charset_names():
    return [c.name for c in charsets()]


def published_rows():
    rows = {}
    with open(PUBLISHED, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.split()
            rows[fields[0]] = tuple(fields[1:])
    return rows


def main():
    rows = published_rows()
    by_table = {}
    for name in charset_names():
        if name in rows and charmaps.is_published(name):
            by_table.setdefault(rows[name], []).append(name)

    aliases = {}  # upper-cased alias -> (alias as published, charset)

    def claim(group, charset):
        for n in sorted(group):
            key = n.upper()
            if key in (c.upper() for c in charset_names()):
                continue  # our own names are found directly
            aliases.setdefault(key, (n, charset))

    def match(group, table):
        if table is None:
            return
        candidates = by_table.get(normalise(table), [])
        if candidates:
            claim(group, candidates[0])

    gconv, icu, python = gconv_groups(), icu_groups(), python_groups()
    for charset, sources in MULTIBYTE.items():
        for source in sources:
            for groups in (gconv, icu, python):
                for key, group in groups.items():
                    if source in group:
                        claim(group, charset)
    for key in sorted(gconv):
        match(gconv[key], gconv_table(key))
    for key in sorted(icu):
        if key.startswith(("UTF", "SCSU", "BOCU", "CESU", "IMAP", "ISO_2022", "HZ", "LMBCS", "x11-compound")):
            continue
        match(icu[key], icu_table(key))
    for key in sorted(python):
        match(python[key], python_table(key))

    lines = [
        "// Generated by tools/gen/gen_velnls_aliases.py from the C library's gconv-modules, ICU's converter",
        "// list and Python's codec aliases — do not edit.",
        "// Each row: a published name (upper case, as looked up) and the built-in charset whose",
        "// table is that name's table; sorted by name for a binary search.",
    ]
    for key in sorted(aliases):
        _published, charset = aliases[key]
        lines.append('{"%s", "%s"},' % (key.replace("\\", "\\\\").replace('"', '\\"'), charset))
    genout.write_lines(OUT, lines)


if __name__ == "__main__":
    main()
