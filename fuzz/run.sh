#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", clang with libFuzzer, AddressSanitizer and UBSan) and
# fuzzes each for SECONDS (default 60), at most FUZZ_JOBS (default 4) at a time. Prints per
# target the runs, the new inputs found and the coverage, and every crash with its reproducer;
# exits 1 when any target crashed. New inputs collect in build/fuzz/work/<target>/; a reproducer
# worth keeping goes to fuzz/corpus/<target>/ so ./test.sh replays it from then on.
#
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
jobs=${FUZZ_JOBS:-4}
build_jobs=${FUZZ_BUILD_JOBS:-4}

./scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$build_jobs" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

out=build/fuzz/runs
rm -rf "$out"
mkdir -p "$out"

fuzz_one() {
  local target=$1
  local binary=build/fuzz/fuzz/fuzz_$target
  local work=build/fuzz/work/$target
  local artifacts=$out/$target/
  mkdir -p "$work" "$artifacts"
  local dict=()
  case $target in
    integer_list | double_text | packed_date | store_load) ;;
    *) dict=(-dict=fuzz/json.dict) ;;
  esac
  # The readers log every refusal; closing the target's output keeps the run fast. libFuzzer
  # and the sanitizers still report.
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "${dict[@]}" \
    "$work" "fuzz/corpus/$target" >"$out/$target.log" 2>&1 || true
}

running=0
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

crashed=0
printf '%-18s %12s %10s %8s  %s\n' target runs new_inputs cov result
for target in "${targets[@]}"; do
  log=$out/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  added=$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  reproducers=$(find "$out/$target" -type f \( -name 'crash-*' -o -name 'leak-*' -o \
    -name 'timeout-*' -o -name 'oom-*' \) | sort)
  result=ok
  if [ -n "$reproducers" ]; then
    result=CRASH
    crashed=1
  fi
  printf '%-18s %12s %10s %8s  %s\n' "$target" "${runs:-?}" "${added:-?}" "${cov:-?}" "$result"
  for file in $reproducers; do
    echo "  reproducer: $file (replay: build/fuzz/fuzz/fuzz_$target $file)"
    grep -m1 -E 'ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error|fuzz check failed' \
      "$log" | sed 's/^/  /' || true
  done
done
exit "$crashed"
