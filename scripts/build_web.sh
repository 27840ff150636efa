#!/usr/bin/env bash
# Builds the browser edition's page folder build/web/:
#
#   index.html, mergegame.js, game.js, game.wasm, game.data   the root page (any edition by
#                                                             ?edition=) and the shared files
#   lumenta/, brimvale/        each edition's own page, manifest, icons and worker: the app that
#                              installs and plays offline
#   art/<edition>/             the atlas (atlas.webp, and atlas.png where WebP cannot be decoded)
#                              and its index, painted by the desktop binary (release)
#   fonts/                     DejaVu Sans and Sans Bold cut to the characters the game draws
#                              (woff2, and TrueType for a browser without woff2), and each
#                              Chinese, Japanese or Korean table's face cut from Noto CJK, which
#                              the page fetches only for its language
#
# and beside every text, wasm and data file its brotli (.br) and gzip (.gz) copy, which
# scripts/serve_web.js sends by Accept-Encoding. The web preset links game.js, game.wasm and
# game.data; scripts/pack_web.js makes the pages, minifies the scripts, writes the workers and
# compresses. The folder is made beside and swapped in whole, so no file of an earlier build stays.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${MERGEGAME_JOBS:-4}"
out="$root/build/web"
new="$root/build/web.new"
# The editions, each with the name its app shows.
editions=("lumenta:Lumenta" "brimvale:Brimvale")
# Debian's python3: fonttools and PIL are Debian's packages (scripts/deps.sh), whatever python3
# comes first on PATH.
python=/usr/bin/python3
dejavu=/usr/share/fonts/truetype/dejavu
# Emscripten, and the npm tools its optimiser needs (acorn), on a fresh machine too.
"$root/scripts/deps.sh"

# The desktop binary paints the art the page shows.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target mergegame

export NODE_PATH="$root/web/tools/node_modules"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" --target game_page

rm -rf "$new"
mkdir -p "$new/art" "$new/fonts"
for entry in "${editions[@]}"; do
  edition="${entry%%:*}"
  "$root/build/release/mergegame" --edition "$edition" --export-art "$new/art/$edition"
  # Near-lossless 60: no channel off by more than 4 of 255, nothing a look at the pictures finds
  # (lossy WebP smears colour along every rim); 0.91 MB against the PNG's 1.48 MB.
  cwebp -quiet -mt -lossless -z 9 -near_lossless 60 "$new/art/$edition/atlas.png" -o "$new/art/$edition/atlas.webp"
  "$python" "$root/scripts/web_app.py" --art "$new/art/$edition" --edition "$edition" \
    --name "${entry#*:}" --out "$new/$edition"
done

# The characters: every table of texts DejaVu covers (a table in a script it lacks waits for its
# own font), all of printable ASCII (digits, punctuation, the amounts' suffixes, the formats the
# code fills in) and the string literals of the code.
tables=()
for table in "$root"/assets/i18n/*.json; do
  tables+=(--table "$table")
done
for font in DejaVuSans DejaVuSans-Bold; do
  "$python" "$root/scripts/subset_fonts.py" --font "$dejavu/$font.ttf" \
    --out "$new/fonts/$font.woff2" --out "$new/fonts/$font.ttf" \
    --ascii --covered-tables "${tables[@]}" --sources "$root/src"
done
# The languages DejaVu has no letters for: each one's characters cut from Debian's Noto CJK (the
# collection's face of that language), fetched by the page only when the game plays it, and the
# language list's own names of them (from the list in src/game/services/Languages.cpp), fetched
# when the list shows in another language.
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
for face in Japanese:0 Korean:1 SimplifiedChinese:2; do
  "$python" "$root/scripts/subset_font.py" --font "$cjk" --font-number "${face#*:}" \
    --table "$root/assets/i18n/${face%%:*}.json" --out "$new/fonts/${face%%:*}.woff2"
done
names="$(sed -n 's/^ *{"[A-Z][A-Za-z]*", "\([^"]*\)"},$/\1/p' "$root/src/game/services/Languages.cpp")"
[ "$(echo "$names" | wc -l)" -eq 11 ] || { echo "web: the language names were not found" >&2; exit 1; }
"$python" "$root/scripts/subset_font.py" --font "$cjk" --font-number 2 --out "$new/fonts/LanguageNames.woff2" \
  --text "$(/usr/bin/python3 -c 'import sys; print("".join(c for c in sys.argv[1] if ord(c) >= 0x1100))' "$names")"

for file in game.js game.wasm game.data; do
  cp "$root/build/web-cmake/page/$file" "$new/$file"
done
node "$root/scripts/pack_web.js" "$new"
rm -rf "$out"
mv "$new" "$out"
echo "web: the page is in $out (editions' own pages: ${editions[*]%%:*})" >&2
