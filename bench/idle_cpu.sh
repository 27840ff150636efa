#!/usr/bin/env bash
# Idle cost of the desktop game: starts a virtual X display, runs the game left alone and prints
# the CPU it used (percent of one core), the frames it presented per second and its memory.
#
#   bench/idle_cpu.sh [--binary PATH]... [--scene menu|3x3|30x30|all] [--seconds S]
#                     [--warmup S] [--window WxH]
#                     [--renderer software|default|opengl|both|all]
#                     [--web [--page DIR[?QUERY]]... [--rounds N]]
#
# --web adds the browser edition's figures below the desktop's (which it measures at the
# browser's size, 390 x 844, with the game's own renderer, unless told otherwise): each page
# folder (default build/web; a QUERY such as ?draw=webgl is added to the page's address) served
# and opened in a fresh headless Chromium with SwiftShader at 390 x 844 CSS pixels, device pixel
# ratio 2, on the same full fields (3 x 3 and 30 x 30 unless --scene says), 30 s windows: the CPU
# of the whole browser process tree, frames presented a second, draw calls a frame, animation
# frames asked for and game steps a second (bench/idle/web_idle.js). Several --page options
# measure several builds side by side in one run, as several --binary options do.
#
# Several --binary options measure several builds in the same run, one after the other for
# every scene and renderer, so their figures sit side by side (default: this tree's release).
# Renderers: software (SDL_RENDER_DRIVER=software), default (what the game picks by itself:
# where OpenGL is a CPU rasteriser such as llvmpipe, the game now picks the software renderer),
# opengl (SDL_RENDER_DRIVER=opengl, forced); both = software and default, all = the three.
#
# The field scenes import a full field (an unpacked element on every cell) into a fresh data
# folder; the warm-up lets the chest button fill before measuring, so the window shows the chest
# full, income pop-ups every period and the water moving. Presented frames are counted by a small
# preloaded shim around SDL_RenderPresent, so any build can be measured the same way.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
binaries=()
scenes="all"
seconds=20
warmup=14
window="540x960"
renderers="both"
web=0
pages=()
rounds=1
window_given=0
scene_given=0
seconds_given=0
renderer_given=0
while [ $# -gt 0 ]; do
  case "$1" in
    --web) web=1; shift ;;
    --page) pages+=("$2"); shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --binary) binaries+=("$2"); shift 2 ;;
    --scene) scenes="$2"; scene_given=1; shift 2 ;;
    --seconds) seconds="$2"; seconds_given=1; shift 2 ;;
    --warmup) warmup="$2"; shift 2 ;;
    --window) window="$2"; window_given=1; shift 2 ;;
    --renderer) renderers="$2"; renderer_given=1; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/{/^set -euo/!p}' "$0"; exit 0 ;;
    *) echo "idle_cpu: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ "$web" = 1 ]; then
  [ "$scene_given" = 0 ] && scenes="3x3 30x30"
  [ "$window_given" = 0 ] && window="390x844"
  [ "$seconds_given" = 0 ] && seconds=30
  [ "$renderer_given" = 0 ] && renderers="default"
  [ ${#pages[@]} -eq 0 ] && pages=("$here/../build/web")
  command -v node >/dev/null || { echo "idle_cpu: node is missing (scripts/deps.sh installs it)" >&2; exit 2; }
fi
[ "$scenes" = "all" ] && scenes="menu 3x3 30x30"
[ "$renderers" = "both" ] && renderers="software default"
[ "$renderers" = "all" ] && renderers="software default opengl"
[ ${#binaries[@]} -eq 0 ] && binaries=("$here/../build/release/mergegame")
for binary in "${binaries[@]}"; do
  if [ ! -x "$binary" ]; then
    echo "idle_cpu: no game at $binary (build it first)" >&2
    exit 2
  fi
done
command -v Xvfb >/dev/null || { echo "idle_cpu: Xvfb is missing (scripts/deps.sh installs it)" >&2; exit 2; }

work="$(mktemp -d /tmp/idle_cpu.XXXXXX)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

gcc -shared -fPIC -O2 -o "$work/present_counter.so" "$here/idle/present_counter.c" -ldl

# A display number nobody uses.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    display=":$n"
    break
  fi
done
[ -n "$display" ] || { echo "idle_cpu: no free X display number" >&2; exit 2; }
width="${window%x*}"
height="${window#*x}"
Xvfb "$display" -screen 0 "$((width + 64))x$((height + 64))x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done

ticks="$(getconf CLK_TCK)"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
presented() { tr -d ' \n' < "$1" 2>/dev/null | sed 's/^0*//;s/^$/0/'; }

printf '%-8s %-9s %-5s %8s %8s %9s  %s\n' scene renderer build "cpu_%" "fps" "rss_MiB" binary
for scene in $scenes; do
  for renderer in $renderers; do
   for b in "${!binaries[@]}"; do
    binary="${binaries[$b]}"
    data="$work/data-$scene-$renderer-$b"
    mkdir -p "$data"
    args=(--data-dir "$data" --window "$window")
    case "$scene" in
      menu) ;;
      3x3|30x30)
        side="${scene%x*}"
        python3 "$here/idle/make_store.py" "$side" > "$work/store-$side.json"
        "$binary" --data-dir "$data" --import-store "$work/store-$side.json" >/dev/null
        args+=(--scene 1) ;;
      *) echo "idle_cpu: unknown scene $scene" >&2; exit 2 ;;
    esac
    count="$work/presented-$scene-$renderer-$b"
    env_args=(DISPLAY="$display" LD_PRELOAD="$work/present_counter.so" PRESENT_COUNT_FILE="$count")
    [ "$renderer" = "software" ] && env_args+=(SDL_RENDER_DRIVER=software)
    [ "$renderer" = "opengl" ] && env_args+=(SDL_RENDER_DRIVER=opengl)
    env "${env_args[@]}" "$binary" "${args[@]}" >"$work/out-$scene-$renderer-$b.log" 2>&1 &
    game_pid=$!
    sleep "$warmup"
    if ! kill -0 "$game_pid" 2>/dev/null; then
      echo "idle_cpu: the game stopped early:" >&2
      cat "$work/out-$scene-$renderer-$b.log" >&2
      exit 1
    fi
    c0="$(cpu_ticks "$game_pid")"
    p0="$(presented "$count")"
    t0="$(date +%s.%N)"
    sleep "$seconds"
    c1="$(cpu_ticks "$game_pid")"
    p1="$(presented "$count")"
    t1="$(date +%s.%N)"
    rss="$(awk '/^VmRSS/ {print $2}' "/proc/$game_pid/status")"
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    awk -v s="$scene" -v r="$renderer" -v b="$b" -v bin="$binary" -v c0="$c0" -v c1="$c1" -v p0="$p0" -v p1="$p1" \
        -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v rss="$rss" 'BEGIN {
      wall = t1 - t0
      printf "%-8s %-9s %-5s %8.1f %8.1f %9.1f  %s\n", s, r, b, 100 * (c1 - c0) / hz / wall, (p1 - p0) / wall, rss / 1024, bin
    }'
   done
  done
done

if [ "$web" = 1 ]; then
  web_scenes=""
  for scene in $scenes; do
    case "$scene" in
      3x3|30x30) web_scenes="${web_scenes:+$web_scenes,}$scene" ;;
    esac
  done
  if [ -n "$web_scenes" ]; then
    echo
    page_args=()
    for page in "${pages[@]}"; do
      page_args+=(--page "$page")
    done
    node "$here/idle/web_idle.js" "${page_args[@]}" --scene "$web_scenes" --seconds "$seconds" \
      --warmup "$warmup" --rounds "$rounds" --header
  fi
fi
