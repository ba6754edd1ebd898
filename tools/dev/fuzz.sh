#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for FUZZ_SECONDS (default 10) from its seed corpus fuzz/corpus/<target>
# with its dictionary fuzz/<target>.dict when there is one, printing the executions and
# the coverage it reached. FUZZ_MERGE=1 merges what a run found back into the corpus
# (for longer runs on request: FUZZ_SECONDS=600 FUZZ_MERGE=1 bash tools/dev/fuzz.sh).
# FUZZ_TARGETS limits the run to the named targets.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh clang
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
seconds=${FUZZ_SECONDS:-10}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in build/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    if [ -n "${FUZZ_TARGETS:-}" ] && ! [[ " $FUZZ_TARGETS " == *" $name "* ]]; then continue; fi
    work=$(mktemp -d)
    mkdir "$work/corpus"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/corpus/"
    dict=()
    [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
    if ! "$target" -max_total_time="$seconds" -print_final_stats=1 "${dict[@]}" "$work/corpus" \
        >"$work/log" 2>&1; then
        tail -50 "$work/log" >&2
        rm -rf "$work"
        echo "fuzz: $name failed" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$work/log" | tail -1 | cut -d' ' -f2)
    echo "fuzz: $name ${seconds}s: ${runs:-?} executions, coverage ${cov:-?}, corpus $(ls "$work/corpus" | wc -l)"
    if [ "${FUZZ_MERGE:-0}" = 1 ]; then
        mkdir -p "fuzz/corpus/$name"
        "$target" -merge=1 "fuzz/corpus/$name" "$work/corpus" >/dev/null 2>&1
        echo "fuzz: $name corpus now $(ls "fuzz/corpus/$name" | wc -l) inputs"
    fi
    rm -rf "$work"
done
echo "fuzz: no target failed"
