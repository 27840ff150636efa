#!/usr/bin/env bash
# Builds the game and runs every test, once as a release build and once under
# AddressSanitizer + UBSan. After the release tests, the kill test plays the release game on its
# real on-disk store and kills it at random moments, at least 200 times, checking the store after
# each kill (tests/tools/kill_test.py; it runs at the window's pace, so only once, on the fast
# build). Then every fuzz target is replayed over its corpus (each file once), so a crash found by
# fuzzing stays found. Last, the browser edition is built and played in headless Chromium
# (tests/web).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
jobs=$(nproc)
for preset in release asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = release ]; then
    echo "== kill test =="
    # Four games at a time: each sleeps between its frames, so two cores carry them easily.
    python3 tests/tools/kill_test.py --binary build/release/mergegame --kills 200 --workers 4
    echo "== install test =="
    tests/tools/install_test.sh build/release
  fi
done
echo "== fuzz corpus =="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
fuzz/replay.sh
echo "== web =="
/usr/bin/python3 tests/web/subset_fonts_test.py
# The browser edition in headless Chromium: the page build, then every browser test.
MERGEGAME_JOBS="$jobs" ./scripts/build_web.sh
for test in tests/web/*_test.js; do
  echo "-- $test"
  node "$test"
done
