#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian package as a player would, uses the program from PATH
# in another folder (a batch run, and the window's German file selector),
# removes the package and checks that nothing of it is left. Given a
# package (a release's, say), tests that one instead of building it.
#   bash scripts/test-install.sh [PACKAGE.deb]
set -euo pipefail
given="${1:+$(realpath "$1")}"
cd "$(dirname "$0")/.."
bash scripts/lib/deps.sh
if [ -n "$given" ]; then
  deb="$given"
else
  deb="$PWD/$(bash scripts/package.sh | tail -n 1)"
fi
repo="$PWD"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >/dev/null
installed=$(dpkg -L lumbrake | while read -r path; do [ -f "$path" ] && echo "$path"; done)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
check() {
  if "$@"; then echo "[       OK ] install: $description"; else echo "[  FAILED  ] install: $description"; failures=$((failures + 1)); fi
}

# The package's own icon, a PNG, as the picture.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/icons/hicolor/48x48/apps/lumbrake.png >portrait.png
status=0
env -u DISPLAY lumbrake portrait.png || status=$?
description="a batch run from PATH writes the portrait and an empty error.log (status $status)"
check test "$status" -eq 255 -a -s portrait.mug -a -f error.log -a ! -s error.log
description="the portrait starts with its tag"
check test "$(head -c 3 portrait.mug)" = MUG

# WebP, HEIC and AVIF through their libraries, which the package depends on.
for fixture in lossy.webp odd.heic alpha.avif; do
  cp "$repo/tests/fixtures/pictures/$fixture" .
  status=0
  env -u DISPLAY lumbrake "$fixture" || status=$?
  description="a batch run from PATH converts $fixture (status $status, error.log: $(cat error.log))"
  check test "$status" -eq 255 -a "$(head -c 3 "${fixture%.*}.mug")" = MUG -a ! -s error.log
done
description="the package depends on libwebp and libheif: $(dpkg-deb -f "$deb" Depends)"
check bash -c 'dpkg-deb -f "$1" Depends | grep -q "libwebp7" && dpkg-deb -f "$1" Depends | grep -q "libheif1"' _ "$deb"
description="the package, its changelog and --version show the project's version"
check bash "$repo/scripts/lib/check-version.sh" --deb "$deb"

# The window in German: the file selector's title comes from the installed
# catalog, found under the program's own prefix.
title='Wählen Sie das Bild, aus dem das Porträt entstehen soll'
# A Wine prefix that holds the game, so that the selector is what opens.
mkdir -p home
source "$repo/scripts/lib/game-prefix.sh"
make_game_prefix prefix
german_title_shown() {
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" env LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE= HOME="$work/home" \
    WINEPREFIX="$work/prefix" bash -c '
      "$1" >/dev/null 2>&1 &
      pid=$!
      timeout 60 xdotool search --sync --all --onlyvisible --pid "$pid" --name "^$2\$" | head -n 1
      kill "$pid"' _ "$1" "$title" || true
}
description="the window's file selector from PATH shows the German title"
check test -n "$(german_title_shown lumbrake)"
# Installed under another prefix, which no library would look in by itself:
# the package's files moved there as they are.
mkdir -p "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
cp -a "$work/unpacked/usr" "$work/elsewhere"
description="installed under another prefix, it finds its catalog there too"
check test -n "$(german_title_shown "$work/elsewhere/bin/lumbrake")"

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get -o DPkg::Lock::Timeout=600 purge -y -qq lumbrake >/dev/null
description="removed: the package is no longer known"
check test -z "$(dpkg-query -W -f='${Status}' lumbrake 2>/dev/null | grep ' installed')"
left=$(for path in $installed; do [ -e "$path" ] && echo "$path"; done; [ -e /usr/lib/lumbrake ] && echo /usr/lib/lumbrake; true)
description="removed: none of its $(echo "$installed" | wc -l) files is left${left:+ (left: $left)}"
check test -z "$left" -a -n "$installed"

[ "$failures" -eq 0 ]
