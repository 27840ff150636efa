#!/usr/bin/env bash
# Figures of the browser edition on this machine, this tree's build beside an earlier one's in
# the same run (scripts/measure_web.js): the first visit's transfer (bytes on the wire, at the
# server), the time from navigation to the first drawn game frame on a first visit, a return
# visit and (new build) an offline reload, as medians and new/base ratios; and Lighthouse 12.2.3
# with its mobile preset on Debian's Chromium: performance, accessibility and best-practices
# scores, its simulated metrics and its byte weight. Then the browser test's own figures (frame
# logic on a full 30 x 30 field, each file's size as served).
#
#   bench/web_measure.sh [--base REV] [--loads N] [--lighthouse-runs N] [--no-build]
#
# --base: the commit to compare with (default 81f07e2, the browser edition before its files
# were compressed, subset and made installable); its tree is exported with git archive into
# build/web-base/REV and built there once (kept for later runs). The base is measured at its
# root page, this tree at /lumenta/, the installable page (both open the lumenta edition).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
base_rev=81f07e2
loads=5
lighthouse_runs=5
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --base) base_rev="$2"; shift 2 ;;
    --loads) loads="$2"; shift 2 ;;
    --lighthouse-runs) lighthouse_runs="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) echo "web_measure: unknown option $1" >&2; exit 2 ;;
  esac
done
[ "$build" = 1 ] && "$root/scripts/build_web.sh"

rev="$(git -C "$root" rev-parse --short=7 "$base_rev^{commit}")"
base="$root/build/web-base/$rev"
if [ ! -f "$base/build/web/game.wasm" ]; then
  echo "web_measure: building $rev in $base" >&2
  rm -rf "$base"
  mkdir -p "$base"
  git -C "$root" archive "$rev" | tar -x -C "$base"
  MERGEGAME_JOBS="${MERGEGAME_JOBS:-4}" "$base/scripts/build_web.sh" >"$base.log" 2>&1 ||
    { echo "web_measure: the build of $rev failed, see $base.log" >&2; exit 1; }
fi

node "$root/scripts/measure_web.js" --base "$base/build/web" --base-server "$base/scripts/serve_web.js" \
  --base-path "/?scene=1&seed=9" --new "$root/build/web" --new-path "/lumenta/?scene=1&seed=9" \
  --loads "$loads" --lighthouse-runs "$lighthouse_runs"
exec node "$root/tests/web/browser_test.js" --measure
