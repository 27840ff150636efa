#!/usr/bin/env bash
# Runs every built fuzz target over each file of its corpus once (no fuzzing): the regression
# test of every input the fuzzers and the tests know. Prints one line per target; exits 1 when
# any input crashes.
set -uo pipefail
cd "$(dirname "$0")/.."
passed=0
failed=0
for dir in fuzz/corpus/*/; do
  target=$(basename "$dir")
  binary=build/fuzz/fuzz/fuzz_$target
  log=build/fuzz/replay-$target.log
  count=$(find "$dir" -type f | wc -l)
  if "$binary" -timeout=20 "$dir"* >"$log" 2>&1; then
    echo "fuzz replay: $target: $count inputs ok"
    passed=$((passed + 1))
  else
    echo "fuzz replay: $target: FAILED (see $log)"
    grep -m3 -E 'Running:|ERROR|runtime error|fuzz check failed' "$log" | sed 's/^/  /'
    failed=$((failed + 1))
  fi
done
echo "fuzz replay: $passed targets replayed their corpus cleanly, $failed did not"
[ "$failed" -eq 0 ]
