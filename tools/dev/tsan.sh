#!/usr/bin/env bash
# Builds the suite under ThreadSanitizer (the tsan preset) and runs the tests that use
# threads (ctest label "threads"), or the tests named by a ctest -R pattern.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh
cmake --preset tsan >/dev/null
# The label needs only the threads executable (and what it depends on); a pattern may
# name any test, so it builds them all.
if [ -z "${1:-}" ]; then
    cmake --build --preset tsan --target test_threads
else
    cmake --build --preset tsan
fi
ctest --preset tsan ${1:+-R "$1"} ${1:--L threads}
