#!/usr/bin/env bash
# Builds the reference documentation from the public headers and fails on any
# Doxygen warning (an undocumented entity, a broken command or reference).
set -euo pipefail
cd "$(dirname "$0")/../.."
echo "== reference documentation"
bash tools/dev/deps.sh doxygen
cmake --preset default >/dev/null
cmake --build --preset default --target docs
warnings=build/default/docs/warnings.txt
count=0
if [ -s "$warnings" ]; then
    count=$(grep -c . "$warnings" || true)
    cat "$warnings" >&2
fi
echo "docs: build/default/docs/html/index.html, $count warnings"
[ "$count" -eq 0 ]
