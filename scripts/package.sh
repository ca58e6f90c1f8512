#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package, build/lumbrake_<version>_<arch>.deb, with its
# dependencies worked out by dpkg-shlibdeps, and checks what it installs:
# the desktop entry, the AppStream metadata, the manual page, and lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/lib/deps.sh dpkg-dev fakeroot lintian desktop-file-utils appstream man-db gzip
LUMBRAKE_DLIB_PREFIX=$(bash scripts/lib/dlib.sh linux | tail -n 1)
export LUMBRAKE_DLIB_PREFIX
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
rm -f build-package/lumbrake_*.deb
(cd build-package && cpack -G DEB >/dev/null)
mkdir -p build
rm -f build/lumbrake_*.deb
cp build-package/lumbrake_*.deb build/
deb=$(ls build/lumbrake_*.deb)

files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
dpkg-deb -x "$deb" "$files"
desktop-file-validate "$files"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$files"/usr/share/metainfo/*.metainfo.xml
warnings=$(MANWIDTH=80 man --warnings -l "$files/usr/share/man/man1/lumbrake.1.gz" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$warnings"
  exit 1
fi
lintian --fail-on error "$deb"
echo "$deb"
