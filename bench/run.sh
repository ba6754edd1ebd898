#!/usr/bin/env bash
# Builds the benchmarks with the bench preset and runs each beside its peers in the same
# process: numbers beside decimal128 and Boost's cpp_dec_float<38>, conversion beside
# iconv and ICU, comparison and sorting beside ICU's collator, strcoll and GNU sort, the
# password verifier beside OpenSSL's DES, sort keys beside strxfrm, ICU and GNU sort,
# date printing beside strftime and ICU's date formatter, message lookup beside catgets,
# number formats and the printer beside ICU's number formatter and snprintf, reading
# dates beside strptime and ICU's date parser, UTF-8 beside iconv and ICU, and velnls convert
# as a process beside uconv and iconv.
# Installs the peers (Debian's libboost-dev, libicu-dev, libssl-dev) when missing; the de_DE
# locales the C library's peers need are built into a private LOCPATH, never
# system-wide. Ends with one table of every ratio (peer time / ours, above 1 = faster):
# a line "ratios:", then RATIO<TAB>WORK<TAB>PEER lines.
set -euo pipefail
cd "$(dirname "$0")/.."

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
missing=()
[ -f /usr/include/boost/multiprecision/cpp_dec_float.hpp ] || missing+=(libboost-dev)
[ -f /usr/include/unicode/ucol.h ] || missing+=(libicu-dev)
[ -f /usr/include/openssl/des.h ] || missing+=(libssl-dev)
[ -f /usr/share/i18n/locales/de_DE ] || missing+=(locales)
if [ ${#missing[@]} -gt 0 ]; then
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LOCPATH="$scratch/locales"
mkdir -p "$LOCPATH"
localedef -c -i de_DE -f ISO-8859-1 "$LOCPATH/de_DE.ISO-8859-1" 2>/dev/null || true
localedef -c -i de_DE -f UTF-8 "$LOCPATH/de_DE.UTF-8" 2>/dev/null || true

cmake --preset bench >/dev/null
cmake --build --preset bench
log="$scratch/bench.log"
# Each benchmark: a title and its command line.
benchmarks=(
    "numbers|./build/bench/bench/bench_number $*"
    "conversion|./build/bench/bench/bench_convert"
    "comparison and sorting|./build/bench/bench/bench_strings build/bench/velnls"
    "password verifier|./build/bench/bench/bench_cipher"
    "sort keys|./build/bench/bench/bench_sortkey build/bench/velnls"
    "dates|./build/bench/bench/bench_date"
    "message lookup|./build/bench/bench/bench_messages build/bench/velnls"
    "number formats and the printer|./build/bench/bench/bench_format"
    "reading dates|./build/bench/bench/bench_date_read"
    "UTF-8|./build/bench/bench/bench_unicode"
    "velnls convert|bench/velnls_convert.sh build/bench/velnls"
)
# BENCH_CPU=N pins every benchmark to that processor (steadier figures on a busy
# machine; the default-thread sort rows then run on one processor too).
pin=()
[ -n "${BENCH_CPU:-}" ] && pin=(taskset -c "$BENCH_CPU")
for entry in "${benchmarks[@]}"; do
    echo "== ${entry%%|*}"
    "${pin[@]}" ${entry#*|}
done 2>&1 | tee "$log" | grep -v '^@ratio'
echo
echo "ratios:"
grep '^@ratio' "$log" | cut -f2-
