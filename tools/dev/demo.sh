#!/usr/bin/env bash
# Builds velnls and runs its tour of the library.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target velnls messages
./build/default/velnls demo
