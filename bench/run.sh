#!/usr/bin/env bash
# Builds the benchmarks with the bench preset and runs them: numbers beside
# decimal128 and Boost's cpp_dec_float<38>, conversion beside iconv and ICU, and
# comparison and sorting beside ICU's collator, strcoll and GNU sort. Installs
# their peers (Debian's libboost-dev and libicu-dev, the de_DE.ISO-8859-1
# locale) when missing, and UTF-8 to and from six charsets beside iconv and ICU.
# Arguments go to the number benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
missing=()
[ -f /usr/include/boost/multiprecision/cpp_dec_float.hpp ] || missing+=(libboost-dev)
[ -f /usr/include/unicode/ucol.h ] || missing+=(libicu-dev)
if [ ${#missing[@]} -gt 0 ]; then
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if ! locale -a 2>/dev/null | grep -qix 'de_DE.iso88591'; then
    as_root localedef -i de_DE -f ISO-8859-1 de_DE.ISO-8859-1
fi

cmake --preset bench >/dev/null
cmake --build --preset bench --target bench_number bench_convert bench_strings bench_unicode velnls
echo "== numbers"
./build/bench/bench/bench_number "$@"
echo "== conversion"
./build/bench/bench/bench_convert
echo "== comparison and sorting"
./build/bench/bench/bench_strings build/bench/velnls
echo "== UTF-8"
./build/bench/bench/bench_unicode
