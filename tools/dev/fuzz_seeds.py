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


if __name__ == "__main__":
    main()
