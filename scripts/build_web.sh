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
# The languages DejaVu has no letters for: each one's characters cut from Debian's Noto CJK (the
# collection's face of that language), fetched by the page only when the game plays it, and the
# language list's own names of them (from the list in src/game/services/Languages.cpp), fetched
# when the list shows in another language.
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
for face in Japanese:0 Korean:1 SimplifiedChinese:2; do
  /usr/bin/python3 "$root/scripts/subset_font.py" --font "$cjk" --font-number "${face#*:}" \
    --table "$root/assets/i18n/${face%%:*}.json" --out "$out/fonts/${face%%:*}.woff2"
done
names="$(sed -n 's/^ *{"[A-Z][A-Za-z]*", "\([^"]*\)"},$/\1/p' "$root/src/game/services/Languages.cpp")"
[ "$(echo "$names" | wc -l)" -eq 11 ] || { echo "web: the language names were not found" >&2; exit 1; }
/usr/bin/python3 "$root/scripts/subset_font.py" --font "$cjk" --font-number 2 --out "$out/fonts/LanguageNames.woff2" \
  --text "$(/usr/bin/python3 -c 'import sys; print("".join(c for c in sys.argv[1] if ord(c) >= 0x1100))' "$names")"

for file in game.js game.wasm game.data; do
  cp "$root/build/web-cmake/page/$file" "$out/$file"
done
cp "$root/web/index.html" "$root/web/mergegame.js" "$out/"
echo "web: the page is in $out" >&2
