#!/usr/bin/env bash
# The text-table check passes the repo's own tables, and in a small folder (English with a few
# placeholder terms added, and one other table) reports each fault planted in that table by name,
# exiting 1, while a table that only reorders named placeholders or writes "50 %" passes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
check="$root/tests/tools/check_i18n.py"

if ! out="$(python3 "$check" 2>&1)"; then
  echo "check_i18n_test: the repo's tables fail:" >&2
  echo "$out" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# English as shipped, plus terms with each kind of placeholder the check knows.
python3 - "$root/assets/i18n/English.json" "$work/English.json" <<'PY'
import json, sys
t = json.load(open(sys.argv[1], encoding="utf-8"))
t["fx_named"] = "You have {count} coins and {gems} gems"
t["fx_printf"] = "%s earned %d"
t["fx_lines"] = "First line\nSecond line"
t["fx_spaced"] = "Level "
open(sys.argv[2], "w", encoding="utf-8").write(json.dumps(t, ensure_ascii=False, indent=2) + "\n")
PY

# plant EDIT: Table.json is the fixture English changed by EDIT, Python run on its dict t; a
# part after "||" then runs on the text written, s, for faults a dict cannot hold (a repeated
# key, broken syntax).
plant() {
  python3 - "$work/English.json" "$work/Table.json" "$1" <<'PY'
import json, sys
t = json.load(open(sys.argv[1], encoding="utf-8"))
edit = sys.argv[3].split("||")
exec(edit[0])
s = json.dumps(t, ensure_ascii=False, indent=2) + "\n"
if len(edit) > 1:
    exec(edit[1])
open(sys.argv[2], "w", encoding="utf-8").write(s)
PY
}

failed=0
# expect EDIT WANT...: the check exits 1 on the planted table and prints every WANT line.
expect() {
  local edit="$1"
  shift
  plant "$edit"
  local rc=0
  out="$(python3 "$check" --dir "$work" 2>&1)" || rc=$?
  if [ "$rc" -ne 1 ]; then
    echo "check_i18n_test: [$edit]: exit $rc, expected 1" >&2
    failed=1
  fi
  for want in "$@"; do
    if ! grep -qxF -- "$want" <<<"$out"; then
      echo "check_i18n_test: [$edit]: no line '$want' in:" >&2
      echo "$out" >&2
      failed=1
    fi
  done
}

# One table with the four faults at once: each is reported on its own line.
four='del t["play"]; t["play_again"] = "Nochmal"
t["fx_named"] = "Du hast {anzahl} Münzen und {gems} Steine"
||s = s.replace("\n  \"exit\":", "\n  \"exit\": \"Beenden\",\n  \"exit\":")'
expect "$four" \
  "Table.json: missing term 'play'" \
  "Table.json: extra term 'play_again'" \
  "Table.json: term 'exit' is given more than once" \
  "Table.json: term 'fx_named' has placeholders {anzahl}, {gems}; English has {count}, {gems}"

# One fault at a time.
expect 't["ok"] = ""' "Table.json: term 'ok' is empty"
expect 't["ok"] = 1' "Table.json: term 'ok' is not a string"
expect 't["ok"] = "\u00a0OK"' "Table.json: term 'ok' starts with whitespace"
expect 't["ok"] = "OK "' "Table.json: term 'ok' ends with whitespace"
expect 't["fx_printf"] = "%d earned %s"' \
  "Table.json: term 'fx_printf' has placeholders %d, %s; English has %s, %d"
expect 't["fx_printf"] = "earned %s"' \
  "Table.json: term 'fx_printf' has placeholders %s; English has %s, %d"
expect 't["fx_lines"] = "First line Second line"' \
  "Table.json: term 'fx_lines' has placeholders none; English has 1 line break(s)"
expect 't["cancel"] = "{count}"' \
  "Table.json: term 'cancel' has placeholders {count}; English has none"
expect 't["gdrp_terms"] = "Terms of Use"' \
  "Table.json: term 'gdrp_text' does not contain the words of 'gdrp_terms' ('Terms of Use')"
# Without the comma after "ok", the parser stops at the start of the next term.
after_ok=$(($(grep -n '^  "ok":' "$work/English.json" | cut -d: -f1) + 1))
expect 'pass||s = s.replace("\"ok\": \"OK\",", "\"ok\": \"OK\"")' \
  "Table.json: is not valid JSON: Expecting ',' delimiter at line $after_ok column 3"
expect 'pass||s = "[]\n"' "Table.json: is not a JSON object"

# Reordered named placeholders, a percent sign before a word and a space English has too are
# not faults.
plant 't["fx_named"] = "{gems} Steine und {count} Münzen"; t["cancel"] = "50 % sur tout"
t["fx_spaced"] = "Stufe "'
if ! out="$(python3 "$check" --dir "$work" 2>&1)"; then
  echo "check_i18n_test: a good table fails:" >&2
  echo "$out" >&2
  failed=1
fi
exit "$failed"
