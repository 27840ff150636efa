#!/usr/bin/env bash
# Screenshots of the main dialogs in one language, to look at a translation where the player sees
# it: the menu, the consent, the offline earnings, a level-up, a new element, the crystal and coin
# shops, a new cell, the destroy question, the options with the language list, and the rating.
#
#   scripts/language_screenshots.sh LANGUAGE WxH [OUT] [EDITION]
#
# LANGUAGE is a table name (German, Russian, Japanese, SimplifiedChinese, ...); the pictures go to
# OUT (default build/screenshots/LANGUAGE-WxH) as NN-name.png. Each is played headless on one of
# the end-to-end tests' stores (tests/e2e/stores), at their clock and seed, by the release binary.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
language="${1:?usage: language_screenshots.sh LANGUAGE WxH [OUT] [EDITION]}"
window="${2:?usage: language_screenshots.sh LANGUAGE WxH [OUT] [EDITION]}"
out="${3:-$root/build/screenshots/$language-$window}"
edition="${4:-lumenta}"
binary="$root/build/release/mergegame"
stores="$root/tests/e2e/stores"
[ -x "$binary" ] || { echo "language_screenshots: build the release preset first" >&2; exit 2; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shot NAME STORE SCENE STEPS: the steps (JSON array items, without brackets) then a screenshot;
# STORE "none" is a first start.
shot() {
  local name="$1" store="$2" scene="$3" steps="$4"
  rm -rf "$work/data"
  if [ "$store" != none ]; then
    "$binary" --data-dir "$work/data" --import-store "$stores/$store.json"
  fi
  printf '[%s%s{"screenshot": "%s"}]\n' "$steps" "${steps:+,}" "$out/$name.png" >"$work/script.json"
  "$binary" --headless --data-dir "$work/data" --seed 42 --clock 2026-01-01T12:00:00Z \
    --edition "$edition" --scene "$scene" --window "$window" --language "$language" \
    --script "$work/script.json" >/dev/null
}

wait='{"wait": 0.5}, {"wait": 1}'
shot 01-menu tutorial_done 0 "$wait"
shot 02-consent none 1 "$wait"
shot 03-offline offline 1 "$wait"
shot 04-level-up level_up 1 '{"wait": 0.5}, {"drag": {"from": [0, 0], "to": [2, 0]}}, {"wait": 1}'
shot 05-new-element merge 1 '{"wait": 0.5}, {"drag": {"from": [0, 0], "to": [2, 0]}}, {"wait": 1}'
shot 06-crystal-shop shop 1 '{"wait": 0.5}, {"tap": "CrystalShopButton"}, {"wait": 1}'
shot 07-coin-shop shop_coins 1 '{"wait": 0.5}, {"tap": "CoinShopButton"}, {"wait": 1}'
taps=""
for _ in 1 2 3 4 5 6 7 8 9; do taps="$taps{\"tap\": \"ChestButton\"}, "; done
shot 08-buy-tile full_field 1 "{\"frames\": 2}, $taps{\"wait\": 1}"
shot 09-destroy destroy 1 '{"wait": 0.5}, {"drag": {"from": [0, 0], "to": "outside"}}, {"wait": 1}'
shot 10-options tutorial_done 1 '{"wait": 0.5}, {"tap": "OptionsButton"}, {"wait": 1}'
shot 11-languages tutorial_done 1 \
  '{"wait": 0.5}, {"tap": "OptionsButton"}, {"wait": 1}, {"tap": "MessageBoxOptions/ShowLanguages"}, {"wait": 1}'
shot 12-rate-me tutorial_done 1 \
  '{"wait": 0.5}, {"tap": "OptionsButton"}, {"wait": 1}, {"tap": "MessageBoxOptions/RateMe"}, {"wait": 1}'
shot 13-bonus-crate bonus_crate 1 '{"wait": 0.5}, {"tapCell": [1, 1]}, {"wait": 1}'
echo "language_screenshots: $out" >&2
