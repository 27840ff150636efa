#!/usr/bin/env bash
# The layer check passes the repo's own sources and catches each kind of include it forbids,
# planted one at a time in a small tree, while includes it allows pass.
set -euo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_layers.sh"
"$check" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# plant LAYER/FILE INCLUDE: a tree whose only file holds the include.
plant() {
  rm -rf "$work/src"
  mkdir -p "$work/src/$(dirname "$1")"
  printf '#pragma once\n  #include %s\n' "$2" >"$work/src/$1"
}

failed=0
while read -r file include expect; do
  plant "$file" "$include"
  if "$check" "$work/src" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expect" ]; then
    echo "check_layers_test: $file with $include: expected $expect, got $got" >&2
    failed=1
  fi
done <<'CASES'
engine/core/A.h "game/core/GameManager.h" fail
engine/core/A.h "platform/render/SdlRenderer.h" fail
engine/core/A.cpp "app/Launcher.h" fail
engine/core/A.cpp <SDL.h> fail
engine/core/A.cpp <SDL2/SDL_ttf.h> fail
engine/core/A.cpp <emscripten/html5.h> fail
game/ui/A.h "platform/ads/AdOverlay.h" fail
game/ui/A.cpp "app/GameDump.h" fail
game/ui/A.cpp <SDL.h> fail
platform/web/A.cpp "game/core/GameManager.h" fail
platform/web/A.cpp "app/web/WebGame.h" fail
engine/core/A.h "engine/core/App.h" pass
game/ui/A.h "engine/core/App.h" pass
platform/render/A.cpp <SDL.h> pass
platform/web/A.cpp <emscripten/html5.h> pass
platform/render/A.cpp "engine/render/DrawList.h" pass
app/A.cpp "game/core/GameManager.h" pass
CASES
exit "$failed"
