#!/usr/bin/env bash
# Builds the game and starts it; every argument goes to mergegame.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh" >&2
cmake --preset release -S "$here" >/dev/null
cmake --build "$here/build/release" -j "$(nproc)" --target mergegame >&2
exec "$here/build/release/mergegame" "$@"
