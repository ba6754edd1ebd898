#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly
# (FUZZ_SECONDS, default 10), starting from fuzz/corpus/<target> when present.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh clang
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
seconds=${FUZZ_SECONDS:-10}
for target in build/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
    echo "fuzz: $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" 2>"$corpus.log" || {
        tail -50 "$corpus.log" >&2
        exit 1
    }
    rm -rf "$corpus" "$corpus.log"
done
echo "fuzz: no target failed"
