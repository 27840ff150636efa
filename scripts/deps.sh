#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run.
# Idempotent: asks apt only for what is missing; uses sudo only when not root.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  fonts-noto-color-emoji fonts-dejavu-core
  # Chinese, Japanese and Korean texts: the desktop draws them with it, the browser build cuts
  # each language's characters from it (scripts/subset_font.py, with fonttools and brotli for woff2)
  fonts-noto-cjk python3-fonttools python3-brotli
  clang-format
  xvfb
  # the kill test (tests/tools/kill_test.py), standard library only
  python3
  # the balance lab's chart (scripts/plot_pacing.py, run with /usr/bin/python3)
  python3-matplotlib
  # the fuzz targets: clang with its sanitizer and libFuzzer runtimes
  clang libclang-rt-dev
  # the browser edition: its compiler, and the browser its test drives
  emscripten chromium
  # installing the desktop edition (tests/tools/install_test.sh): the icons painted from the
  # game's art (the system python3's Pillow), the Debian package's library dependencies
  # (dpkg-shlibdeps), the checks of the desktop entries, the AppStream files and the man page,
  # xvfb-run's xauth, and mount, which hides the source tree from the installed game
  python3-pil dpkg-dev file desktop-file-utils appstream groff-base xauth mount
  # the browser edition's files: WebP atlas (cwebp), font subsets (woff2), app icons
  webp python3-fonttools python3-brotli python3-pil
)
# Node and npm (emcc's optimiser, the browser test): Debian's, unless a node with npm is there.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "deps: installing ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The npm packages of the browser build and test, exactly as locked; never a browser download.
# A stamp of the lock file in node_modules makes a second run quick.
tools="$(cd "$(dirname "$0")/.." && pwd)/web/tools"
lock_sum="$(sha256sum "$tools/package-lock.json" | cut -d' ' -f1)"
stamp="$tools/node_modules/.mergegame-lock"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$lock_sum" ]; then
  echo "deps: npm ci in web/tools"
  (cd "$tools" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  echo "$lock_sum" > "$stamp"
fi
