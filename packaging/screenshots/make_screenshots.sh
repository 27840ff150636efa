#!/usr/bin/env bash
# Paints the screenshots an edition's AppStream file points at (its site's screenshots/ folder:
# field.png, shop.png, menu.png), with the game's own headless driver, so the published pictures
# are the game as it is built.
#
#   make_screenshots.sh MERGEGAME EDITION WIDTHxHEIGHT OUT_DIR
set -euo pipefail
binary="$1"
edition="$2"
size="$3"
out="$4"
here="$(cd "$(dirname "$0")" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# A played field, so the pictures show a game under way rather than the first lesson.
"$binary" --edition "$edition" --data-dir "$work/data" --import-store "$here/field_store.json"
run() {
  (cd "$work" && "$binary" --headless --edition "$edition" --data-dir "$work/data" --seed 7 \
    --clock 2026-01-01T12:00:00Z --window "$size" "$@") >/dev/null
}
run --scene 1 --script "$here/field.json"
run --scene 0 --script "$here/menu.json"
for picture in field shop menu; do
  mv "$work/$picture.png" "$out/$picture.png"
done
