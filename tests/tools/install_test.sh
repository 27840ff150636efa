#!/usr/bin/env bash
# The desktop edition as a player gets it, from a built tree (default build/release):
#   1. `cmake --install` into a temporary prefix: every file where a desktop looks for it, the
#      icons at their sizes, every asset and the build number;
#   2. the desktop entries and AppStream files pass desktop-file-validate and appstreamcli, and
#      agree with each other, the icons, the binary's version and the editions' sites; the
#      screenshots the build paints are the ones the AppStream files name, at their sizes; the
#      man page renders cleanly and describes every option of --help;
#   3. the installed binary plays each edition headless, from a folder outside the source tree,
#      with HOME and the XDG folders in a temporary folder and, where a mount namespace can be
#      had, the source and build trees hidden under empty folders, so nothing but the installed
#      copy can be read; then each desktop entry's command opens a window under Xvfb;
#   4. `cpack -G DEB` packs exactly what `cmake --install` installs (dpkg-deb -c), with the
#      libraries' packages and the fonts as dependencies, and the tree `dpkg-deb -x` unpacks
#      plays as well.
# Nothing is installed on the system.
#
#   install_test.sh [BUILD_DIR]
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$source_dir/build/release}" && pwd)"
editions=(lumenta brimvale)
icon_sizes=(48 64 128 256 512)

fail() {
  echo "install test: $*" >&2
  exit 1
}
step() {
  echo "-- install test: $*"
}

for tool in desktop-file-validate appstreamcli dpkg-deb cpack xvfb-run groff python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done
[ -x "$build/mergegame" ] || fail "no game at $build/mergegame (build it first)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
case "$work/" in
  "$source_dir"/* | "$build"/*) fail "the temporary folder $work is inside the tree under test" ;;
esac

# The version the build tree reports; the installed copies must report the same, which they can
# only do by reading the installed build number.
version="$("$build/mergegame" --version)"
[ -n "$version" ] || fail "the build tree's mergegame prints no version"

# ---- 1. cmake --install ----
step "cmake --install into a temporary prefix"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  fail "cmake --install failed"
}

expected=(
  bin/mergegame
  share/mergegame/resources/teamcitybuildnumber
  share/man/man6/mergegame.6.gz
  share/doc/mergegame/copyright
  share/doc/mergegame/changelog.gz
)
while IFS= read -r asset; do
  expected+=("share/mergegame/assets/$asset")
done < <(cd "$source_dir/assets" && find . -type f -printf '%P\n' | sort)
for edition in "${editions[@]}"; do
  expected+=("share/applications/app.mergegame.$edition.desktop"
             "share/metainfo/app.mergegame.$edition.metainfo.xml")
  for size in "${icon_sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/app.mergegame.$edition.png")
  done
done
printf '%s\n' "${expected[@]}" | sort >"$work/expected.txt"
(cd "$prefix" && find . -type f -printf '%P\n' | sort) >"$work/installed.txt"
diff -u "$work/expected.txt" "$work/installed.txt" >&2 ||
  fail "the installed files differ from the expected list (- expected, + installed)"
[ -x "$prefix/bin/mergegame" ] || fail "the installed mergegame is not executable"
diff -r "$source_dir/assets" "$prefix/share/mergegame/assets" >&2 ||
  fail "the installed assets differ from the source tree's"
cmp -s "$build/resources/teamcitybuildnumber" "$prefix/share/mergegame/resources/teamcitybuildnumber" ||
  fail "the installed build number is not the build's"

# Each icon is a PNG of the size its folder names.
for edition in "${editions[@]}"; do
  for size in "${icon_sizes[@]}"; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/app.mergegame.$edition.png"
    python3 - "$icon" "$size" <<'EOF' || fail "$icon is not a ${size}x${size} PNG with alpha"
import struct, sys
data = open(sys.argv[1], "rb").read(33)
size = int(sys.argv[2])
ok = data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
width, height, depth, colour = struct.unpack(">IIBB", data[16:26]) if ok else (0, 0, 0, 0)
sys.exit(0 if ok and (width, height) == (size, size) and colour == 6 else 1)
EOF
  done
done

# ---- 2. the desktop files, the AppStream files and the man page ----
step "desktop-file-validate and appstreamcli validate --no-net"
for edition in "${editions[@]}"; do
  id="app.mergegame.$edition"
  desktop="$prefix/share/applications/$id.desktop"
  metainfo="$prefix/share/metainfo/$id.metainfo.xml"
  desktop-file-validate "$desktop" >&2 || fail "desktop-file-validate refuses $desktop"
  appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.txt" 2>&1 || {
    cat "$work/appstream.txt" >&2
    fail "appstreamcli refuses $metainfo"
  }
  python3 - "$desktop" "$metainfo" "$edition" "$version" "$prefix" <<'EOF' || fail "$id: the files do not agree"
import configparser, os, sys
import xml.etree.ElementTree as ET
desktop_path, metainfo_path, edition, version, prefix = sys.argv[1:]
desktop = configparser.ConfigParser(interpolation=None)
desktop.optionxform = str
desktop.read(desktop_path, encoding="utf-8")
entry = desktop["Desktop Entry"]
problems = []
def expect(what, got, want):
    if got != want:
        problems.append(f"{what}: {got!r}, expected {want!r}")
app_id = f"app.mergegame.{edition}"
expect("Exec", entry.get("Exec"), f"mergegame --edition {edition}")
expect("Icon", entry.get("Icon"), app_id)
expect("Name", entry.get("Name"), edition.capitalize())
if "Game" not in entry.get("Categories", "").split(";"):
    problems.append("Categories lack Game")
component = ET.parse(metainfo_path).getroot()
expect("id", component.findtext("id"), app_id)
expect("name", component.findtext("name"), entry.get("Name"))
expect("launchable", component.findtext("launchable"), f"{app_id}.desktop")
site = f"https://{edition}.mergegame.app/"
expect("homepage", component.findtext("url[@type='homepage']"), site)
shots = component.findall("screenshots/screenshot")
if len(shots) < 2:
    problems.append(f"{len(shots)} screenshots")
for shot in shots:
    image = shot.findtext("image") or ""
    if not image.startswith(site + "screenshots/") or not (shot.findtext("caption") or "").strip():
        problems.append(f"screenshot {image!r} is not captioned on {site}")
if len(" ".join(component.find("description").itertext()).split()) < 40:
    problems.append("the description is too short to tell the game")
release = component.find("releases/release")
expect("release", release.get("version") if release is not None else None, version)
if problems:
    print(f"{app_id}: " + "; ".join(problems), file=sys.stderr)
    sys.exit(1)
EOF
done

step "the AppStream screenshots, painted by the build (target screenshots)"
cmake --build "$build" --target screenshots >"$work/screenshots.log" 2>&1 || {
  cat "$work/screenshots.log" >&2
  fail "the screenshots target failed"
}
for edition in "${editions[@]}"; do
  python3 - "$prefix/share/metainfo/app.mergegame.$edition.metainfo.xml" \
    "$build/packaging/screenshots/$edition" <<'EOF' || fail "$edition: the screenshots do not match the AppStream file"
import os, struct, sys
import xml.etree.ElementTree as ET
metainfo, folder = sys.argv[1:]
problems = []
for image in ET.parse(metainfo).getroot().findall("screenshots/screenshot/image"):
    path = os.path.join(folder, image.text.rsplit("/", 1)[-1])
    if not os.path.isfile(path):
        problems.append(f"no {path} for {image.text}")
        continue
    head = open(path, "rb").read(24)
    size = struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None
    declared = (int(image.get("width")), int(image.get("height")))
    if size != declared:
        problems.append(f"{path} is {size}, the file says {declared}")
if problems:
    print("; ".join(problems), file=sys.stderr)
    sys.exit(1)
EOF
done

step "the man page"
zcat "$prefix/share/man/man6/mergegame.6.gz" >"$work/mergegame.6"
groff -man -ww -z "$work/mergegame.6" 2>"$work/groff.txt"
[ ! -s "$work/groff.txt" ] || {
  cat "$work/groff.txt" >&2
  fail "the man page has troff warnings"
}
# Every option --help names has its own paragraph under OPTIONS (the page writes a dash as \-).
"$build/mergegame" --help >"$work/help.txt"
python3 - "$work/help.txt" "$work/mergegame.6" <<'EOF' || fail "the man page and --help disagree"
import re, sys
help_text = open(sys.argv[1], encoding="utf-8").read()
page = open(sys.argv[2], encoding="utf-8").read()
options = sorted(set(re.findall(r"^  (--[a-z-]+)", help_text, re.M)))
section = page.split("\n.SH OPTIONS\n", 1)[-1].split("\n.SH ", 1)[0]
described = {tag.replace("\\-", "-") for tag in re.findall(r"^\.TP\n\.B[IR]? (\S+)", section, re.M)}
missing = [o for o in options if o not in described]
if len(options) < 10 or missing:
    print(f"options in --help: {options}; not described under OPTIONS: {missing}", file=sys.stderr)
    sys.exit(1)
EOF

# ---- 3. the installed game, with nothing of the trees it came from in reach ----
# An empty folder mounted over the source tree (and the build tree, when it is elsewhere) in a
# mount namespace of its own: as root a plain one, otherwise one in a user namespace.
hide=("$source_dir")
case "$build/" in
  "$source_dir"/*) ;;
  *) hide+=("$build") ;;
esac
unshare=()
mkdir -p "$work/probe"
for candidate in "unshare --mount --propagation private" "unshare --user --map-root-user --mount"; do
  read -r -a try <<<"$candidate"
  if "${try[@]}" mount -t tmpfs tmpfs "$work/probe" 2>/dev/null; then
    unshare=("${try[@]}")
    break
  fi
done
if [ ${#unshare[@]} -eq 0 ]; then
  echo "-- install test: no mount namespace here: the trees stay visible (HOME and XDG are still temporary)"
fi

# Runs a command with a clean environment (HOME and the XDG folders under $work/home), from
# $work/play, with the trees hidden when it can.
home="$work/home"
mkdir -p "$home" "$work/play"
run_installed() {
  local environment=(PATH="$1:/usr/bin:/bin" HOME="$home" XDG_DATA_HOME="$home/.local/share"
                     XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
                     XDG_RUNTIME_DIR="$home/runtime" SDL_AUDIODRIVER=dummy LANG=C.UTF-8)
  shift
  if [ ${#unshare[@]} -eq 0 ]; then
    (cd "$work/play" && env -i "${environment[@]}" "$@")
    return
  fi
  (cd "$work/play" && "${unshare[@]}" env -i "${environment[@]}" bash -c '
    count="$1"
    shift
    for dir in "${@:1:$count}"; do
      mount -t tmpfs -o ro,mode=0555 tmpfs "$dir"
    done
    for dir in "${@:1:$count}"; do
      if [ -n "$(ls -A "$dir")" ]; then
        echo "install test: $dir is still visible" >&2
        exit 97
      fi
    done
    shift "$count"
    exec "$@"' hide "${#hide[@]}" "${hide[@]}" "$@")
}
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"

# A few steps of a first game: accept the consent, fill the chest button until a chest drops.
cat >"$work/play.json" <<'EOF'
[
  {"frames": 2},
  {"tap": "MessageBoxGDRP/Close"},
  {"wait": 0.5},
  {"tap": "ChestButton"}, {"tap": "ChestButton"}, {"tap": "ChestButton"}, {"tap": "ChestButton"},
  {"tap": "ChestButton"}, {"tap": "ChestButton"}, {"tap": "ChestButton"}, {"tap": "ChestButton"},
  {"tap": "ChestButton"}, {"tap": "ChestButton"}, {"tap": "ChestButton"}, {"tap": "ChestButton"},
  {"wait": 1.5},
  {"dump": "played"},
  {"screenshot": "played.png"},
  {"quit": true}
]
EOF
cat >"$work/window.json" <<'EOF'
[
  {"frames": 10},
  {"dump": "window"},
  {"quit": true}
]
EOF

# Plays the installed binary of one tree (bin folder $1, data folder $2) and checks what it did.
play_tree() {
  local bin="$1" data="$2" label="$3"
  local got
  got="$(run_installed "$bin" mergegame --version)" || fail "$label: --version failed"
  [ "$got" = "$version" ] || fail "$label: --version says \"$got\", the build says \"$version\""
  rm -rf "$home/.local/share/mergegame"
  for edition in "${editions[@]}"; do
    local out="$work/$label-$edition"
    mkdir -p "$out"
    if ! run_installed "$bin" mergegame --headless --edition "$edition" --scene 1 --seed 5 \
      --clock 2026-01-01T12:00:00Z --script "$work/play.json" >"$out/dump.jsonl" 2>"$out/stderr.txt"; then
      cat "$out/stderr.txt" >&2
      fail "$label: the $edition script failed"
    fi
    mv "$work/play/played.png" "$out/played.png" 2>/dev/null ||
      fail "$label: the $edition script wrote no screenshot in the folder it ran from"
    [ "$(head -c 4 "$out/played.png" | tail -c 3)" = "PNG" ] || fail "$label: played.png is no PNG"
    store="$home/.local/share/mergegame/$edition"
    [ -s "$store/progress.db" ] || fail "$label: no progress in $store (the XDG data folder)"
    run_installed "$bin" mergegame --edition "$edition" --dump-store >"$out/store.json" ||
      fail "$label: --dump-store of $edition failed"
    python3 - "$out" "$data/assets/i18n/English.json" <<'EOF' || fail "$label: the $edition game did not play as expected"
import json, sys
out, texts_path = sys.argv[1:]
texts = set(json.load(open(texts_path, encoding="utf-8")).values())
lines = [json.loads(line) for line in open(f"{out}/dump.jsonl", encoding="utf-8") if line.strip()]
problems = []
if [d["tag"] for d in lines] != ["played"]:
    problems.append(f"dumps {[d.get('tag') for d in lines]}")
else:
    d = lines[0]
    if d["dialogs"]:
        problems.append(f"dialogs still open: {d['dialogs']}")
    chests = [c for row in d["field"] for c in row if c.get("element") and c["element"]["box"]]
    if not chests:
        problems.append("no chest dropped on the field")
    # The texts come from the installed assets: a label the game shows is one of theirs.
    label = d["labels"].get("TutorialLabel")
    if label not in texts:
        problems.append(f"tutorial label {label!r} is not an installed text")
stored = json.load(open(f"{out}/store.json", encoding="utf-8"))
if stored.get("GDRP") != 1 or not stored.get("elements"):
    problems.append("the consent or the field was not stored")
if problems:
    print("; ".join(problems), file=sys.stderr)
    sys.exit(1)
EOF
  done
  # Each desktop entry's command, as a desktop starts it, opens a window.
  for edition in "${editions[@]}"; do
    local desktop="$data/../applications/app.mergegame.$edition.desktop"
    local command
    command="$(sed -n 's/^Exec=//p' "$desktop")"
    read -r -a command <<<"$command"
    local out="$work/$label-$edition"
    if ! run_installed "$bin" xvfb-run -a -s "-screen 0 720x1100x24 -nolisten tcp" \
      "${command[@]}" --script "$work/window.json" >"$out/window.jsonl" 2>"$out/window-stderr.txt"; then
      cat "$out/window-stderr.txt" >&2
      fail "$label: the $edition desktop entry's command (${command[*]}) did not run in a window"
    fi
    python3 - "$out/window.jsonl" "$version" <<'EOF' || fail "$label: the $edition window showed the wrong thing"
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8") if line.strip()]
sys.exit(0 if [d["tag"] for d in lines] == ["window"] and
         lines[0]["labels"].get("Version") == sys.argv[2] else 1)
EOF
    [ -f "$home/.local/share/mergegame/$edition/window.json" ] ||
      fail "$label: the $edition window kept no placement in its data folder"
  done
}

step "the installed game, run outside the trees it was built from"
play_tree "$prefix/bin" "$prefix/share/mergegame" prefix

# ---- 4. the Debian package ----
step "cpack -G DEB"
(cd "$build" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
}
debs=("$work"/deb/mergegame_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single mergegame_*.deb"
deb="${debs[0]}"
echo "-- install test: $(basename "$deb")"
field() {
  dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = mergegame ] || fail "the package is called $(field Package)"
[ "$(field Section)" = games ] || fail "the package's section is $(field Section)"
[ "$(field Version)" = "$version" ] || fail "the package's version $(field Version) is not $version"
depends="$(field Depends)"
tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//' >"$work/depends.txt"
for needed in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 \
  libsdl2-mixer-2.0-0 libsqlite3-0 libcurl4 fonts-dejavu-core fonts-noto-color-emoji; do
  grep -qxF "$needed" "$work/depends.txt" || fail "the package does not depend on $needed ($depends)"
done

# The package holds what cmake --install installs, under /usr, and nothing else; the game is
# executable, the rest plain files; everything belongs to root.
dpkg-deb -c "$deb" >"$work/contents.txt"
awk '$1 !~ /^d/ {sub(/^\.\/usr\//, "", $6); print $6}' "$work/contents.txt" | sort >"$work/packed.txt"
diff -u "$work/installed.txt" "$work/packed.txt" >&2 ||
  fail "the package's files differ from cmake --install's (- installed, + packed)"
awk '$1 !~ /^d/ && $2 != "root/root" {print}' "$work/contents.txt" | grep . >&2 &&
  fail "files in the package not owned by root"
awk '$1 !~ /^d/ && $6 != "./usr/bin/mergegame" && $1 != "-rw-r--r--" {print}' "$work/contents.txt" |
  grep . >&2 && fail "files in the package that are not plain readable files"
grep -qE '^-rwxr-xr-x .* \./usr/bin/mergegame$' "$work/contents.txt" ||
  fail "the packed game is not executable"
echo "-- install test: dpkg-deb -c: $(wc -l <"$work/packed.txt") files, Depends: $depends"

step "the game unpacked from the package (dpkg-deb -x)"
dpkg-deb -x "$deb" "$work/root"
play_tree "$work/root/usr/bin" "$work/root/usr/share/mergegame" deb
for edition in "${editions[@]}"; do
  desktop-file-validate "$work/root/usr/share/applications/app.mergegame.$edition.desktop" >&2 ||
    fail "the packed desktop entry of $edition is refused"
done
appstreamcli validate-tree --no-net "$work/root" >"$work/appstream.txt" 2>&1 || {
  cat "$work/appstream.txt" >&2
  fail "appstreamcli validate-tree refuses the unpacked package"
}

echo "install test: passed"
