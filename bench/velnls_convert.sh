#!/usr/bin/env bash
# velnls convert as a process beside uconv and iconv: the same input file (built once,
# outside the timing) into the same scratch output, each run repeated and the best time
# kept. Prints "@ratio<TAB>PEER/OURS<TAB>WORK<TAB>PEER" lines (above 1 = velnls faster).
# Usage: bench/velnls_convert.sh VELNLS [ROUNDS]
set -euo pipefail
velnls=${1:?usage: velnls_convert.sh VELNLS [ROUNDS]}
rounds=${2:-7}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

python3 - "$scratch" <<'PY'
import random, sys
d = sys.argv[1]
random.seed(7)
latin = bytearray()
while len(latin) < 32_000_000:
    latin += bytes(random.choice(b"abcdefghijklmnopqrstuvwxyz ABCDEFG.,\n") for _ in range(60))
    latin += bytes([random.choice([0xE4, 0xF6, 0xFC, 0xDF, 0xE9])])
open(d + "/latin1", "wb").write(latin)
sjis = bytearray()
while len(sjis) < 16_000_000:
    if random.random() < 0.3:
        sjis += bytes([random.randint(0x41, 0x5A)])
    else:
        sjis += bytes([0x88 + random.randint(0, 8), 0x9F + random.randint(0, 50)])
open(d + "/sjis", "wb").write(sjis)
PY
"$velnls" convert -f JA16SJIS -t UTF-8 "$scratch/sjis" >"$scratch/utf8"
"$velnls" convert -f JA16SJIS -t JA16EUC "$scratch/sjis" >"$scratch/euc"

timed() { # best wall time in microseconds of "$@" over the rounds, output to the scratch file
    local s e d b=
    for _ in $(seq "$rounds"); do
        s=$(date +%s%N); "$@" >"$scratch/out" 2>/dev/null || true; e=$(date +%s%N)
        d=$(( (e - s) / 1000 ))
        if [ -z "$b" ] || [ "$d" -lt "$b" ]; then b=$d; fi
    done
    echo "$b"
}

# work | input | velnls from | velnls to | peer names
cases=(
    "Latin-1 to EBCDIC 037|latin1|WE8ISO8859P1|WE8EBCDIC37|ISO-8859-1|IBM037"
    "Latin-1 to UTF-8|latin1|WE8ISO8859P1|UTF-8|ISO-8859-1|UTF-8"
    "Shift-JIS to EUC-JP|sjis|JA16SJIS|JA16EUC|SHIFT_JIS|EUC-JP"
    "Shift-JIS to UTF-8|sjis|JA16SJIS|UTF-8|SHIFT_JIS|UTF-8"
    "UTF-8 to Shift-JIS|utf8|UTF-8|JA16SJIS|UTF-8|SHIFT_JIS"
    "EUC-JP to the host double-byte charset|euc|JA16EUC|JA16DBCS|EUC-JP|IBM939"
)
for c in "${cases[@]}"; do
    IFS='|' read -r work input from to pfrom pto <<<"$c"
    ours=$(timed "$velnls" convert -f "$from" -t "$to" "$scratch/$input")
    for peer in uconv iconv; do
        command -v "$peer" >/dev/null || continue
        theirs=$(timed "$peer" -f "$pfrom" -t "$pto" "$scratch/$input")
        ratio=$(awk "BEGIN{printf \"%.2f\", $theirs / $ours}")
        printf '%-40s velnls %8d us  %-6s %8d us  ratio %s\n' "$work" "$ours" "$peer" "$theirs" "$ratio"
        printf '@ratio\t%s\tvelnls convert: %s\t%s\n' "$ratio" "$work" "$peer"
    done
done
