#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes a release in dist/: the Debian package, the Windows archive, the
# sources that go with them (Lumbrake's own, and the Debian source packages
# the Windows libraries were built from, which the LGPL asks to go with
# lumbrake.exe), and SHA256SUMS. Everything is built from the last commit
# alone, exported to build-release/, with SOURCE_DATE_EPOCH set from that
# commit, so that another run gives the same files: a second run for the
# same commit says so, or fails naming the files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "$(git status --porcelain)" ]; then
  echo "release.sh: the working tree has changes that are not committed; a release is made from a commit:" >&2
  git status --short >&2
  exit 1
fi
# With what the package's and the archive's builds install, so that the
# two, side by side below, find nothing left to install.
bash scripts/lib/deps.sh icoutils unzip python3 dpkg-dev fakeroot lintian desktop-file-utils appstream man-db gzip \
  g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev nasm meson ninja-build zip

commit=$(git rev-parse HEAD)
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
export TZ=UTC
version=$(bash scripts/lib/project-version.sh)
tree="$PWD/build-release/lumbrake-$version"
rm -rf "$tree"
mkdir -p "$tree"
git archive --format=tar HEAD | tar -x -C "$tree"
# The folder the sources are in stays out of what is built from them.
export CFLAGS="-ffile-prefix-map=$tree=." CXXFLAGS="-ffile-prefix-map=$tree=."

# The package and the archive build side by side, each in a folder of its
# own; each prints its file last.
(cd "$tree" && bash scripts/package.sh >"$tree.deb.log" 2>&1) &
linux=$!
(cd "$tree" && bash scripts/build-windows.sh >"$tree.zip.log" 2>&1) &
windows=$!
built=0
wait "$linux" || { tail -n 60 "$tree.deb.log"; built=1; }
wait "$windows" || { tail -n 60 "$tree.zip.log"; built=1; }
[ "$built" = 0 ] || exit 1
deb="$tree/$(tail -n 1 "$tree.deb.log")"
zip="$tree/$(tail -n 1 "$tree.zip.log")"
bash scripts/lib/check-windows-archive.sh "$zip" "$tree/build-windows/lumbrake.map"
bash scripts/lib/check-version.sh --deb "$deb" --windows-archive "$zip"

rm -rf dist
mkdir -p dist/windows-sources
cp "$deb" "$zip" dist/
git archive --format=tar --prefix="lumbrake-$version/" HEAD | gzip -n -9 >"dist/lumbrake-$version-source.tar.gz"
for prefix in "$(bash scripts/lib/windows-toolkit.sh | tail -n 1)" "$(bash scripts/lib/windows-decoders.sh | tail -n 1)" \
              "$(bash scripts/lib/dlib.sh windows | tail -n 1)"; do
  cp "$prefix"/sources/*_* dist/windows-sources/
done
(cd dist && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum >SHA256SUMS)

previous="build-release/SHA256SUMS-$commit"
if [ -f "$previous" ]; then
  if ! diff -u "$previous" dist/SHA256SUMS; then
    echo "release.sh: not reproducible: these files differ from the previous run's for $commit" >&2
    exit 1
  fi
  echo "release.sh: the same checksums as the previous run for $commit"
else
  cp dist/SHA256SUMS "$previous"
fi
echo "release.sh: Lumbrake $version in dist/:"
cat dist/SHA256SUMS
