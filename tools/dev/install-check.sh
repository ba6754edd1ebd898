#!/usr/bin/env bash
# Installs the library into a scratch prefix other than the one it was configured for
# and builds the C examples against the installed package twice: through
# find_package(VELMNT23) and through pkg-config.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
cmake -S . -B "$work/lib" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMNT23_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/opt/velmnt23-configured >/dev/null
cmake --build "$work/lib" >/dev/null
cmake --install "$work/lib" --prefix "$prefix" >/dev/null

cmake -S examples -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
LD_LIBRARY_PATH="$prefix/lib" "$work/cmake/hello"
LD_LIBRARY_PATH="$prefix/lib" "$work/cmake/tour"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
cc -std=c99 -Wall -Werror examples/hello.c $(pkg-config --cflags --libs velmnt23) -o "$work/hello-pc"
LD_LIBRARY_PATH="$prefix/lib" "$work/hello-pc"
cc -std=c99 -Wall -Werror examples/tour.c $(pkg-config --cflags --libs velmnt23) -o "$work/tour-pc"
LD_LIBRARY_PATH="$prefix/lib" "$work/tour-pc"
readelf -d "$prefix/lib/libVELMNT23.so" | grep -q 'SONAME.*libVELMNT23.so.1'

# The installed message files give the operating-system error texts; the build tree is
# gone first, so the installed velnls can only find them beside itself.
rm -rf "$work/lib"
clean_env=(env -u VORNEX_HOME -u VORNEX_DBS -u UTILITY_MSG -u PELLAN71)
line=$("${clean_env[@]}" NLS_LANG=AMERICAN_AMERICA.US7ASCII "$prefix/bin/velnls" oserr 9204 2 201)
[ "$line" = "OSD-00201: unable to open file (OS 2)" ] || { echo "install-check: oserr printed: $line" >&2; exit 1; }
line=$("${clean_env[@]}" NLS_LANG=GERMAN_GERMANY.US7ASCII "$prefix/bin/velnls" oserr 9204 2 201)
[ "$line" = "OSD-00201: Datei kann nicht geoffnet werden (OS 2)" ] || { echo "install-check: oserr printed: $line" >&2; exit 1; }
line=$("${clean_env[@]}" VORNEX_HOME="$prefix/share/velmnt23" NLS_LANG= "$prefix/bin/velnls" oserr 9207 0 210)
[ "$line" = "OSD-00210: end of file reached before all bytes were read" ] || { echo "install-check: oserr printed: $line" >&2; exit 1; }
echo "install-check: the installed package builds and runs both ways"
