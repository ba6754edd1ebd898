#!/usr/bin/env bash
# Builds the benchmarks with the bench preset and runs them. Installs Debian's
# libboost-dev (Boost.Multiprecision, the peer of the number benchmark) when
# it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -f /usr/include/boost/multiprecision/cpp_dec_float.hpp ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libboost-dev >/dev/null
    else
        sudo apt-get update -qq
        sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libboost-dev >/dev/null
    fi
fi

cmake --preset bench >/dev/null
cmake --build --preset bench --target bench_number
./build/bench/bench/bench_number "$@"

# The comparison and sort benchmark: ICU (Debian's libicu-dev) and the C
# library's strcoll under de_DE.ISO-8859-1 are its peers.
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
if [ ! -f /usr/include/unicode/ucol.h ]; then
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libicu-dev >/dev/null
fi
if ! locale -a 2>/dev/null | grep -qix 'de_DE.iso88591'; then
    as_root localedef -i de_DE -f ISO-8859-1 de_DE.ISO-8859-1
fi
cmake --build --preset bench --target velnls VELMNT23_static
c++ -O2 -std=c++17 -Iinclude bench/strings_bench.cpp build/bench/libVELMNT23.a \
    $(pkg-config --cflags --libs icu-i18n icu-uc) -o build/bench/bench/bench_strings
./build/bench/bench/bench_strings build/bench/velnls
