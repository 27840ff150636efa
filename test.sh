#!/usr/bin/env bash
# Builds the game and runs every test, once as a release build and once under
# AddressSanitizer + UBSan; then replays every fuzz target over its corpus (each file once), so a
# crash found by fuzzing stays found. Last, the browser edition is built and played in headless
# Chromium (tests/web).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
jobs=$(nproc)
for preset in release asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz corpus =="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
fuzz/replay.sh
echo "== web =="
# The browser edition in headless Chromium: the page build, then every browser test.
MERGEGAME_JOBS="$jobs" ./scripts/build_web.sh
for test in tests/web/*_test.js; do
  echo "-- $test"
  node "$test"
done
