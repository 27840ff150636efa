#!/usr/bin/env bash
# Builds the browser edition's page folder build/web/: the desktop binary (release) exports both
# editions' art atlases, Debian's DejaVu fonts are copied, the web preset links game.js, game.wasm
# and game.data, and the page (web/index.html, web/mergegame.js) goes beside them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${MERGEGAME_JOBS:-4}"
out="$root/build/web"
# Emscripten, and the npm tools its optimiser needs (acorn), on a fresh machine too.
"$root/scripts/deps.sh"

# The desktop binary paints the art the page shows.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target mergegame

export NODE_PATH="$root/web/tools/node_modules"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" --target game_page

mkdir -p "$out/art" "$out/fonts"
for edition in lumenta brimvale; do
  rm -rf "$out/art/$edition.tmp"
  "$root/build/release/mergegame" --edition "$edition" --export-art "$out/art/$edition.tmp"
  rm -rf "$out/art/$edition"
  mv "$out/art/$edition.tmp" "$out/art/$edition"
done
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  cp /usr/share/fonts/truetype/dejavu/$font "$out/fonts/$font"
done
for file in game.js game.wasm game.data; do
  cp "$root/build/web-cmake/page/$file" "$out/$file"
done
cp "$root/web/index.html" "$root/web/mergegame.js" "$out/"
echo "web: the page is in $out" >&2
