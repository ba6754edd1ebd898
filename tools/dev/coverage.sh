#!/usr/bin/env bash
# Builds the suite with coverage counters (the coverage preset), runs it, and prints line
# and branch coverage per source folder of the library; generated tables are left out.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh
cmake --preset coverage >/dev/null
find build/coverage -name '*.gcda' -delete
cmake --build --preset coverage
ctest --preset coverage >/dev/null || { echo "coverage: the suite failed" >&2; exit 1; }
python3 tools/dev/coverage_report.py build/coverage src
