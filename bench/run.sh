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
