#!/usr/bin/env bash
# Builds the suite under ThreadSanitizer (the tsan preset) and runs the tests that use
# threads (ctest label "threads"), or the tests named by a ctest -R pattern.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan ${1:+-R "$1"} ${1:--L threads}
