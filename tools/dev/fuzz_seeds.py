"""Writes the seed corpora of the fuzz targets (fuzz/corpus/TARGET/seed-NN) and their
dictionaries (fuzz/TARGET.dict) from inputs the tests use: locale strings, charset
texts with shifted runs and zero bytes inside characters, number literals, settings.
Seeds are only written, never removed: what a longer fuzzing run merged into a corpus
stays. Run from anywhere; writes below the project's fuzz/ folder."""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FUZZ = os.path.join(ROOT, "fuzz")

# Charset table positions used by the byte that selects a charset.
US7ASCII, WE8EBCDIC37, WE8ISO8859P1 = 0, 4, 18
JA16EUC, JA16SJIS, JA16DBCS, JA16EBCDIC930, KO16KSC5601, KO16DBCS = 43, 44, 45, 46, 47, 48
ZHT32EUC, ZHT16BIG5 = 50, 55

TEXTS = [
    b"plain ASCII text",
    b"\x82\xa0\x82\xa2a\x81\x40",            # Shift-JIS hiragana, an ASCII letter, a space
    b"a\x81\x00SECRET",                      # a zero byte cutting a Shift-JIS lead byte
    b"\xa4\xa2\xa4\xa4\x8e\xb1",             # EUC-JP, a half-width katakana
    b"\x0e\x45\x41\x45\x42\x0f\xc1",         # a shifted double-byte run, then a letter
    b"\x0e\x45\x41\x0f\x0e\x45\x41\x0f",     # adjacent shift bytes
    b"\x0e\x0e\x0f\x0f\xc1\x0e",             # runs of shift bytes, a shift-out at the end
    b"\x0e\x41\x42\x00SECRET",               # a zero inside a shifted pair
    b"\x8e\xa2\xa1\xa1\xc4\xa1",             # EUC-TW with a plane prefix
    b"ab\x8e\x00",                           # an EUC-TW plane prefix cut by a zero
    b"\xa4\x40\xa4\x41",                     # Big5
    b"Stra\xdfe \xc4rger \xe9t\xe9",         # Latin-1
]


def write(target, seeds, dictionary=None):
    folder = os.path.join(FUZZ, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for i, seed in enumerate(seeds):
        with open(os.path.join(folder, "seed-%02d" % i), "wb") as f:
            f.write(seed)
    if dictionary:
        with open(os.path.join(FUZZ, target + ".dict"), "w", encoding="ascii") as f:
            for word in dictionary:
                f.write('"%s"\n' % "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else "\\x%02X" % ord(c) for c in word))


LOCALES = ["AMERICAN_AMERICA.US7ASCII", "GERMAN_GERMANY.WE8ISO8859P1", "JAPANESE_JAPAN.JA16SJIS",
           "FRENCH_CANADA.WE8EBCDIC37", "KOREAN_KOREA.KO16KSC5601", "_GERMANY", ".JA16DBCS",
           "GERMAN", "KLINGON_MARS.NOSUCH", "german_austria.we8iso8859p1"]
LOCALE_WORDS = ["AMERICAN", "GERMAN", "JAPANESE", "FRENCH", "AMERICA", "GERMANY", "JAPAN",
                "WE8ISO8859P1", "JA16SJIS", "JA16DBCS", "US7ASCII", "_", "."]


def main():
    charsets = [US7ASCII, WE8ISO8859P1, JA16SJIS, JA16EUC, JA16DBCS, JA16EBCDIC930, KO16DBCS,
                ZHT32EUC, ZHT16BIG5, KO16KSC5601, WE8EBCDIC37]
    write("fuzz_chars", [bytes([c]) + t for c in charsets for t in TEXTS[:8]])
    pairs = [(JA16SJIS, JA16EUC), (JA16EUC, JA16DBCS), (JA16DBCS, JA16EBCDIC930), (JA16SJIS, JA16DBCS),
             (KO16KSC5601, KO16DBCS), (ZHT16BIG5, ZHT32EUC), (WE8ISO8859P1, WE8EBCDIC37),
             (WE8ISO8859P1, US7ASCII), (JA16DBCS, JA16SJIS)]
    write("fuzz_convert", [bytes([a, b, room]) + t for a, b in pairs for room in (0, 7, 255)
                           for t in TEXTS[:8]])
    utf8 = ["A\u00e9\u20ac\U0001F600\u65e5\u672c b\u03b1".encode(), b"\xc0\x80\xed\xa0\x80\xf4\x90\x80\x80",
            b"ab\xe2\x82", "Stra\u00dfe \u00c4rger".encode()]
    write("fuzz_unicode", [bytes([c, piece, room]) + t for c in charsets for piece in (0, 3)
                           for room in (0, 5) for t in utf8 + TEXTS[:4]])
    write("fuzz_counted_strings", [bytes([c, s, split]) + t + b"\x00" + t for c in range(6)
                                   for s in (0, 3) for split in (4, 40) for t in TEXTS[:8]])
    write("fuzz_lipname", [l.encode() for l in LOCALES], LOCALE_WORDS)
    write("fuzz_nls_lang", [l.encode() for l in LOCALES], LOCALE_WORDS)
    literals = [b"0", b"-1", b"3.14159", b"1E125", b"-1e-130", b"  +12345678901234567890123456789012345678.9",
                b".5", b"9.99999999999999999999999999999999999999E125", b"1,5", b"--1", b"1e"]
    write("fuzz_number_text", [bytes([w]) + l for w in (0, 10, 40, 0xF0) for l in literals],
          ["E", "e", ".", "-", "+", " ", "0", "9"])
    write("fuzz_settings", [bytes([n]) + s for n in (0, 1, 16, 255)
                            for s in (b"NLS_LANG=GERMAN", b"VT_A=VT_B\x00VT_B=x", b"  spaced  name =v")],
          ["NLS_LANG", "VORNEX_HOME", "=", " "])

    # Representation conversions: a locale byte (six multibyte charsets), a room byte, the text.
    write("fuzz_armour", [bytes([loc, room]) + t for loc in range(6) for room in (0, 1, 9, 255)
                          for t in TEXTS[:8]])
    # Sort keys and normal forms: a locale byte, a sort byte, a room byte, the text.
    write("fuzz_sortkey", [bytes([loc, sort, room]) + t for loc, sort in ((0, 1), (0, 7), (1, 30),
                                                                            (2, 0), (3, 0), (0, 0))
                           for room in (0, 1, 8, 255) for t in TEXTS[:4] + TEXTS[11:]])
    # Terminated texts, raw copies and name matching: locale, room, first and last item, the text.
    names = [b"MONDAY", b"jan", b"Dezember", b"yes", b"N", b"A.M.", b"p.m.", b"AD", b"\x8c\x8e"]
    write("fuzz_terminated_strings", [bytes([loc, room, first, span]) + t
                                      for loc in range(6) for room in (0, 5, 255)
                                      for first, span in ((0, 3), (14, 3), (38, 1))
                                      for t in names[:4] + TEXTS[:6]],
          ["MONDAY", "JANUARY", "DECEMBER", "YES", "NO", "AM", "PM", "AD", "BC"])
    # Date format models: a control byte (handle, room), the model; directives as the words.
    models = [b"DD-MON-YYYY HH24:MI:SS", b"fmDay, DDth Month YYYY", b"YEAR DDSP Q WW IW J",
              b'RM/D/YY "text" A.M.', b"SYYYY-MM-DD HH:MI:SS PM", b"FXDD.MM.RRRR", b"DY DDD SSSSS",
              b'CC SCC BC Y,YYY IYYY "|"', b"DD\"\x0e\x45\x41\x0f\"MM", b"MONTH\x00MON"]
    date_words = ["DD", "DDD", "DY", "DAY", "MON", "MONTH", "YYYY", "SYYYY", "YY", "RR", "RRRR",
                  "YEAR", "SYEAR", "Y,YYY", "IYYY", "IW", "WW", "W", "Q", "J", "CC", "SCC", "HH",
                  "HH12", "HH24", "MI", "SS", "SSSSS", "AM", "PM", "A.M.", "P.M.", "AD", "BC",
                  "A.D.", "B.C.", "RM", "FM", "FX", "TH", "SP", "SPTH", "THSP", '"', "|"]
    write("fuzz_date_models", [bytes([control]) + m + bytes([room]) for control in (0, 1, 2, 3, 0x83)
                               for m in models for room in (0, 24, 255)], date_words)
    # Text to date: a byte saying how the model is used and the handle, the model length,
    # the model, then the text.
    pairs_read = [(b"DD-MON-YYYY", b"07-MAR-1995"), (b"fmDay DD Month YYYY", b"Tuesday 7 March 1995"),
                  (b"YYYY-MM-DD HH24:MI:SS", b"1995-03-07 15:04:09"), (b"J", b"2449784"),
                  (b"DDD YYYY", b"066 1995"), (b"FXDD.MM.YY", b"7.3.95"), (b"RM YYYY", b"iii 1995"),
                  (b"DD-MON-RR AM", b"07-mar-95 pm"), (b"YEAR", b"nineteen ninety-five"),
                  (b"", b"07-MAR-95")]
    write("fuzz_text_to_date", [bytes([how, len(m)]) + m + t for how in (0, 1, 2, 8, 24, 0x41)
                                for m, t in pairs_read], date_words)
    # The numeric text readers, the percent formatter and the calendar: a locale byte, a
    # selector (0 numbers, 1 format, 2 calendar), a mode or room byte, the input.
    tm = b"".join(v.to_bytes(4, "little") for v in (5, 4, 13, 24, 11, 126, 4, 357))
    write("fuzz_date_core", [bytes([loc, 0, sel]) + t for loc in range(5) for sel in (0, 5, 0x83, 4)
                             for t in (b"12345", b"-0042", b"2,147,483,648", b"7fffFFFF", b"xii", b"IV")]
          + [bytes([loc, 1, room]) + tm + f for loc in range(5) for room in (0, 3, 64)
             for f in (b"%A %d %B %Y", b"%c", b"%x %X %j %U %W %%", b"%Q%")]
          + [bytes([loc, 2, 0]) + bytes([0xcb, 0x07, 3, 7, 15, 4, 9, 0]) + bytes(8) for loc in range(5)],
          ["%a", "%A", "%b", "%B", "%c", "%d", "%D", "%H", "%I", "%j", "%m", "%M", "%p", "%S",
           "%U", "%w", "%W", "%x", "%X", "%y", "%Y", "%%"])
    # NLS parameter strings and single overrides: a locale byte, a code and mask byte, the text.
    params = [b"NLS_SORT=GERMAN NLS_CURRENCY=DM", b"nls_language=french nls_territory='CANADA'",
              b"NLS_NUMERIC_CHARACTERS=',.' NLS_ISO_CURRENCY=JAPAN", b"NLS_DATE_LANGUAGE=GERMAN",
              b"NLS_CURRENCY='\x82\xa0'", b"NLS_SORT=", b"=", b"NLS_SORT=BINARY NLS_SORT=XWEST_EUROPEAN",
              b"GERMAN_GERMANY.WE8ISO8859P1", b"DD.MM.YYYY"]
    write("fuzz_params", [bytes([loc, code]) + t for loc in range(5) for code in (0x7F, 0x01, 0x24, 4)
                          for t in params],
          ["NLS_SORT", "NLS_CURRENCY", "NLS_ISO_CURRENCY", "NLS_DATE_LANGUAGE",
           "NLS_NUMERIC_CHARACTERS", "NLS_LANGUAGE", "NLS_TERRITORY", "=", "'", " ", "GERMAN",
           "BINARY", "AMERICA", "JAPAN"] + LOCALE_WORDS)
    # The printer: a context byte, a room byte, an argument count, the arguments (a code
    # byte and its value bytes), then the format.
    def word(v):
        return bytes([(v >> s) & 0xFF for s in (0, 8, 16, 24)])
    printer = [
        (b"\x01" + word(42) + b"\x19\x05hello", b"%s has %d items"),
        (b"\x01" + word(0xFFFFFFFF), b"%+08d|%-8x|%o|%u|%#x"),
        (b"\x02" + word(0x54442D18) + word(0x400921FB), b"%10.4f %e %g %.0f"),
        (b"\x19\x03abc\x19\x03xyz", b"%(2)s %(1)s %%"),
        (b"\x01" + word(7) + b"\x01" + word(12), b"%*d|%.*s"),
        (b"\x17\x02\xc1\x02", b"%n %N %10.2n"),
        (b"\x16" + word(0x41), b"%c %5c"),
        (b"", b"no directive at all %"),
    ]
    counts = [2, 1, 1, 2, 2, 1, 1, 0]
    write("fuzz_printer", [bytes([ctx, room, n]) + args + fmt
                           for ctx in range(4) for room in (0, 6, 255)
                           for n, (args, fmt) in zip(counts, printer)],
          ["%d", "%s", "%x", "%o", "%u", "%c", "%f", "%e", "%g", "%n", "%(1)", "%*", ".*", "%%", "-",
           "+", "#", "0", " ", "h", "l"])

    # Number format models: a handle byte, the model's length and text, the number's
    # length and bytes (a literal where they form no number), then a text to read.
    nf_models = [b"999G999D99", b"S0000.00", b"$9,999.99MI", b"9.999EEEE", b"RN", b"fmrn",
                 b"FML999D9PR", b"XXXX", b"B99999", b"C999", b"U9999V99", b"09.990", b"TM9"]
    nf_words = ["9", "0", ",", ".", "G", "D", "$", "B", "C", "L", "U", "V", "S", "MI", "PR",
                "EEEE", "RN", "rn", "FM", "X", "x", "TM", "TM9", "TME"]
    write("fuzz_number_format", [bytes([h, len(m)]) + m + bytes([len(n)]) + n + t
                                 for h in range(3) for m in nf_models
                                 for n, t in ((b"1234.5", b"1,234.50"), (b"-0.07", b"-0.07"),
                                              (b"\xc1\x02", b"  2"))], nf_words)


if __name__ == "__main__":
    main()
