#!/usr/bin/env bash
# Runs every table generator (tools/gen/gen_*.py, in name order) over the published
# mapping data on this machine. With --check, fails when a committed generated file
# differs from what the generators write now.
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

for gen in tools/gen/gen_*.py; do
    [ -e "$gen" ] || continue
    python3 "$gen"
done

if [ "${1:-}" = "--check" ]; then
    if ! git diff --exit-code --stat -- src include tests; then
        echo "regenerate: generated tables differ from the committed ones" >&2
        exit 1
    fi
    untracked=$(git ls-files --others --exclude-standard -- src include tests)
    if [ -n "$untracked" ]; then
        echo "regenerate: generators wrote files that are not committed:" >&2
        echo "$untracked" >&2
        exit 1
    fi
    echo "regenerate: generated tables match"
fi
