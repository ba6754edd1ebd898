#!/usr/bin/env python3
"""One-time helper that first numbered the universal code and wrote
tools/gen/data/universal.tsv. The tsv is the source of truth now: it is edited
by hand (new characters take free codes of their range) and never rewritten
from scratch, so codes stay stable. Run with --force to see what it would
write (to standard output); it never overwrites the committed file.

Layout (the first four and the WE8ISO8859P1 row are fixed):
    0-127    ASCII             128 no character      129-299 symbols
    300-399  Latin capitals    400-499 their small letters, capital + 100
             (small letters without a capital in the charsets take a 4xx code
             whose 3xx code stays free; dotless i is the partner of dotted I)
    500-579  Greek: capitals 500-532, small letters capital + 40, the rest 573-579
    580-609  Hebrew            610-699 Arabic presentation forms
    700-799  Cyrillic: capitals 700-749, small letters capital + 50
    800-899  Arabic (U+0600 block)       900-999 Thai
"""
import sys
import unicodedata

import charmaps
import charset_list

LATIN1_ROW = {
    0xA0: "155 130 212 213 211 214 157 136 195 138 141 131 222 156 139 154",
    0xB0: "151 221 172 173 192 148 137 150 202 171 142 132 179 176 180 129",
    0xC0: "300 301 302 303 304 306 309 314 318 319 320 321 332 333 334 336",
    0xD0: "316 349 353 354 355 356 357 226 361 373 374 375 377 384 372 492",
    0xE0: "400 401 402 403 404 406 409 414 418 419 420 421 432 433 434 436",
    0xF0: "416 449 453 454 455 456 457 227 461 473 474 475 477 484 472 486",
}


def class_flags(ch):
    o = ord(ch)
    cat = unicodedata.category(ch)
    f = 0
    if cat in ("Lu", "Lt"):
        f |= 0x01
    elif cat[0] == "L" or cat[0] == "M":
        f |= 0x02  # small letters, and every letter and vowel mark of scripts without case
    if cat == "Nd":
        f |= 0x04
    if ch in "\t\n\x0b\x0c\r ":
        f |= 0x08
    if cat[0] in "PS" or cat == "No" or ch == "\u00ad":
        f |= 0x10
    if cat == "Cc":
        f |= 0x20
    if ch in "0123456789ABCDEFabcdef":
        f |= 0x40
    if ch == " ":
        f |= 0x80
    return f


def base_letter(ch):
    """The letter a Latin letter is built on: A for A grave, D for D with stroke, O for OE."""
    name = unicodedata.name(ch)
    if name.endswith(" ENG"):
        return "N"
    for word in ("LETTER ", "LIGATURE "):
        if word in name:
            return name.split(word, 1)[1][0]
    return unicodedata.normalize("NFD", ch)[0].upper()


def main():
    chars = set()
    for c in charset_list.single_byte():
        chars |= {x for x in charmaps.unicode_bytes(c.name) if x is not None and ord(x) >= 128}
    # Private-use characters (Apple's logo, a CWI vendor code) get no code.
    chars = {ch for ch in chars if unicodedata.category(ch) != "Co"}
    code = {}
    for hi, row in LATIN1_ROW.items():
        for i, v in enumerate(row.split()):
            code[chr(hi + i)] = int(v)
    code["\u0178"] = 386  # Y diaeresis, the partner of 486
    used = set(code.values())

    def free(lo, hi):
        return [c for c in range(lo, hi + 1) if c not in used]

    def place(ch, c):
        assert c not in used, (ch, c)
        code[ch] = c
        used.add(c)

    rest = sorted(ch for ch in chars if ch not in code)
    latin = [ch for ch in rest if "LATIN" in unicodedata.name(ch) and unicodedata.category(ch)[0] == "L"
             and ch != "\u207f"]
    caps = [ch for ch in latin if unicodedata.category(ch) == "Lu"]
    smalls = [ch for ch in latin if unicodedata.category(ch) == "Ll"]
    caps.sort(key=lambda ch: (base_letter(ch), ord(ch)))
    # Dotless i belongs with dotted capital I.
    partner = {ch: ch.lower() for ch in caps}
    partner["\u0130"] = "\u0131"
    slots = [c for c in free(300, 399) if c != 392]
    for ch in caps:
        c = slots.pop(0)
        place(ch, c)
        if partner[ch] in chars:
            place(partner[ch], c + 100)
    for ch in smalls:
        if ch in code:
            continue
        c = slots.pop(0)
        place(ch, c + 100)  # its capital code stays free

    def block(lst, lo, hi):
        slots = free(lo, hi)
        for ch in lst:
            place(ch, slots.pop(0))

    def cased_block(lo_scalar, hi_scalar, capitals, smalls, rest_lo, rest_hi):
        # Capitals count up from their own base, each small letter sits at its capital's
        # place from the smalls' base, and the script's other characters fill the rest range.
        script = sorted(ch for ch in rest if lo_scalar <= ord(ch) < hi_scalar)
        caps = [ch for ch in script if unicodedata.category(ch) == "Lu"]
        for i, ch in enumerate(caps):
            place(ch, capitals + i)
            if ch.lower() in chars:
                place(ch.lower(), smalls + i)
        block([ch for ch in script if ch not in code], rest_lo, rest_hi)

    cased_block(0x370, 0x400, 500, 540, 573, 579)
    block(sorted(ch for ch in rest if 0x590 <= ord(ch) < 0x600), 580, 609)
    block(sorted(ch for ch in rest if 0xFB50 <= ord(ch) < 0xFF00), 610, 699)
    cased_block(0x400, 0x530, 700, 750, 797, 799)
    block(sorted(ch for ch in rest if 0x600 <= ord(ch) < 0x700), 800, 899)
    block(sorted(ch for ch in rest if 0xE00 <= ord(ch) < 0xE80), 900, 999)
    block(sorted(ch for ch in rest if ch not in code), 129, 299)

    by_code = {v: k for k, v in code.items()}
    for i in range(128):
        by_code[i] = chr(i)
    out = ["# The universal code: code, Unicode scalar (U+XXXX, or - for no character),"
           " class flags (liclas bits: 0x01 upper, 0x02 lower or caseless letter, 0x04 digit,"
           " 0x08 white space, 0x10 punctuation or symbol, 0x20 control, 0x40 hex digit,"
           " 0x80 blank).",
           "# Source of truth for tools/gen/gen_universal.py and gen_charsets.py; edit by hand,"
           " never renumber (see tools/gen/make_universal.py for the layout)."]
    for c in range(1000):
        ch = by_code.get(c)
        if ch is None:
            out.append("%d\t-\t0x00" % c)
        else:
            out.append("%d\tU+%04X\t0x%02X" % (c, ord(ch), class_flags(ch)))
    if "--force" not in sys.argv:
        sys.exit("make_universal: the committed tsv is the source; pass --force to print a fresh numbering")
    print("\n".join(out))


if __name__ == "__main__":
    main()
