#!/usr/bin/env bash
# Builds the game and starts it; every argument goes to mergegame.
#   ./play.sh --web [--port N]   builds the browser edition into build/web/ and serves it on
#                                127.0.0.1 (port 8080 unless given; 0 picks a free one)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" = "--web" ]; then
  shift
  port=8080
  while [ $# -gt 0 ]; do
    case "$1" in
      --port)
        if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]] || [ "$2" -gt 65535 ]; then
          echo "play.sh: --port needs a number from 0 to 65535" >&2
          exit 2
        fi
        port="$2"
        shift 2
        ;;
      *)
        echo "play.sh: unknown option $1 (with --web: --port N)" >&2
        exit 2
        ;;
    esac
  done
  "$here/scripts/deps.sh" >&2
  "$here/scripts/build_web.sh" >&2
  echo "Serving the browser edition; open the address below (Ctrl+C stops)." >&2
  exec node "$here/scripts/serve_web.js" "$here/build/web" "$port"
fi
"$here/scripts/deps.sh" >&2
cmake --preset release -S "$here" >/dev/null
cmake --build "$here/build/release" -j "$(nproc)" --target mergegame >&2
exec "$here/build/release/mergegame" "$@"
