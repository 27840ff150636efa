#!/usr/bin/env bash
# Figures of the browser edition on this machine: the page's transfer size (each file as served
# and gzipped), the time from navigation to the first drawn game frame in headless Chromium (five
# loads), and the frame logic (App::step without drawing) on a full 30 x 30 field as the page's
# ?stats timing reports it. Builds build/web first; the browser test runs too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build_web.sh"
exec node "$root/tests/web/browser_test.js" --measure "$@"
