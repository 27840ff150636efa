#!/usr/bin/env bash
# Runs one driver script the way the end-to-end tests do and checks what it printed.
#
#   run_script.sh MERGEGAME tests/e2e/NAME.json
#
# The game runs headless in a fresh data folder with a fixed seed and clock, from inside a
# temporary folder (so screenshots named without a folder land there). NAME.expected holds the
# checks of tests/tools/e2e_check and these directives:
#   args: OPTIONS        more options for mergegame (e.g. --scene 1)
#   import: stores/F.json  a store imported before the run (a path from the script's folder;
#                          kept out of tests/e2e itself, where every *.json is a script)
#   png: FILE.png        a screenshot the script must have written
#   serve: F.txt         a web server on 127.0.0.1 answering every request with the file F.txt (a
#                        path from the script's folder; tests/tools/loopback_server); @SERVER@ in
#                        args becomes its address, http://127.0.0.1:PORT
set -euo pipefail

binary="$1"
script="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
here="$(dirname "$script")"
name="$(basename "$script" .json)"
expected="$here/$name.expected"
checker="$(cd "$(dirname "$binary")" && pwd)/tools/e2e_check"

fail() {
  echo "e2e $name: $*" >&2
  exit 1
}

[ -f "$expected" ] || fail "no $expected"
[ -x "$checker" ] || fail "no checker at $checker (build the e2e_check tool)"

work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
data="$work/data"

directive() {
  sed -n "s/^$1:[[:space:]]*//p" "$expected"
}

read -r -a extra <<<"$(directive args | tr '\n' ' ')"

serve="$(directive serve)"
if [ -n "$serve" ]; then
  server="$(dirname "$checker")/loopback_server"
  [ -x "$server" ] || fail "no server at $server (build the loopback_server tool)"
  "$server" "$here/$serve" "$work/port" &
  server_pid=$!
  for _ in $(seq 200); do
    [ -s "$work/port" ] && break
    sleep 0.05
  done
  [ -s "$work/port" ] || fail "the loopback server did not start"
  address="http://127.0.0.1:$(tr -d '[:space:]' <"$work/port")"
  extra=("${extra[@]//@SERVER@/$address}")
fi

while read -r store; do
  [ -n "$store" ] || continue
  "$binary" --data-dir "$data" --import-store "$here/$store" || fail "cannot import $store"
done <<<"$(directive import)"

status=0
# The device speaks English to every script, whatever the machine running it is set to; a script
# on another language says so with --locales or --language.
export LC_ALL=C.UTF-8 LANGUAGE=
(cd "$work" && "$binary" --headless --data-dir "$data" --seed 42 \
  --clock 2026-01-01T12:00:00Z "${extra[@]}" --script "$script") \
  >"$work/dumps.jsonl" 2>"$work/stderr.txt" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/stderr.txt" >&2
  fail "mergegame exited with status $status"
fi

while read -r png; do
  [ -n "$png" ] || continue
  [ -s "$work/$png" ] || fail "no screenshot $png"
  [ "$(head -c 4 "$work/$png" | tail -c 3)" = "PNG" ] || fail "$png is not a PNG"
done <<<"$(directive png)"

"$checker" "$expected" "$work/dumps.jsonl" || {
  echo "--- dumps" >&2
  cat "$work/dumps.jsonl" >&2
  fail "dumps differ from $name.expected"
}
