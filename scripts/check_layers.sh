#!/usr/bin/env bash
# Fails when a source file includes across the layers the code is built in:
#   engine   includes nothing of game, platform or app, and no SDL or Emscripten header;
#   game     includes nothing of platform or app, and no SDL or Emscripten header;
#   platform includes nothing of game or app.
# Every header is on every include path, so only this check keeps the layers apart.
#
#   scripts/check_layers.sh [SRC_DIR]     (default: the repo's src)
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
status=0

# forbid LAYER PATTERN WHAT: every include in src/LAYER matching PATTERN is a violation.
forbid() {
  local layer="$1" pattern="$2" what="$3"
  [ -d "$src/$layer" ] || return 0
  local found
  found="$(grep -rnE --include='*.h' --include='*.cpp' --include='*.hpp' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$src/$layer" || true)"
  if [ -n "$found" ]; then
    while IFS= read -r line; do
      echo "layers: ${line#"$src"/}: $layer must not include $what" >&2
    done <<<"$found"
    status=1
  fi
}

forbid engine 'game/|platform/|app/' 'game, platform or app'
forbid engine 'SDL|emscripten' 'SDL or Emscripten'
forbid game 'platform/|app/' 'platform or app'
forbid game 'SDL|emscripten' 'SDL or Emscripten'
forbid platform 'game/|app/' 'game or app'

if [ "$status" -eq 0 ]; then
  echo "layers: engine, game and platform keep to their layers"
fi
exit "$status"
