#!/usr/bin/env bash
# Runs every table generator (tools/gen/gen_*.py, in name order) over the published
# mapping data on this machine. With --check, regenerates into a scratch copy instead and
# fails when a generated file of the tree differs from what the generators write now.
set -euo pipefail
cd "$(dirname "$0")/../.."

# The generators read the C library's converters and locale sources and ICU's tables.
need=()
[ -d /usr/share/i18n/locales ] && [ -f /usr/share/i18n/locales/de_DE ] || need+=(locales)
command -v iconv >/dev/null || need+=(libc-bin)
command -v uconv >/dev/null || need+=(icu-devtools)
if [ ${#need[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
    else
        echo "regenerate: missing packages: ${need[*]}" >&2
        exit 1
    fi
fi

run_generators() {
    local gen
    for gen in tools/gen/gen_*.py; do
        [ -e "$gen" ] || continue
        python3 "$gen"
    done
}

if [ "${1:-}" != "--check" ]; then
    run_generators
    exit 0
fi

# The check regenerates into a scratch copy of the tree and compares the copy with the
# working tree: only files that a generator writes can differ, and nothing here is touched.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
    [ -e "$f" ] && printf '%s\0' "$f"
done | xargs -0 cp --parents -t "$scratch"
(cd "$scratch" && run_generators)
status=0
while IFS= read -r -d '' f; do
    f=${f#./}
    if [ ! -e "$f" ]; then
        echo "regenerate: a generator wrote $f, which is not in the tree" >&2
        status=1
    elif ! cmp -s "$f" "$scratch/$f"; then
        echo "regenerate: $f differs from what its generator writes:" >&2
        diff -u "$f" "$scratch/$f" | head -n 20 >&2 || true
        status=1
    fi
done < <(cd "$scratch" && find . -type f ! -name '*.pyc' ! -path '*/__pycache__/*' -print0)
if [ $status -ne 0 ]; then
    echo "regenerate: generated tables differ from the committed ones" >&2
    exit 1
fi
echo "regenerate: generated tables match"
