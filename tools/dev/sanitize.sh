#!/usr/bin/env bash
# Builds and runs the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
