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
bash scripts/deps.sh icoutils unzip python3

commit=$(git rev-parse HEAD)
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
export TZ=UTC
version=$(bash scripts/project-version.sh)
tree="$PWD/build-release/lumbrake-$version"
rm -rf "$tree"
mkdir -p "$tree"
git archive --format=tar HEAD | tar -x -C "$tree"
# The folder the sources are in stays out of what is built from them.
export CFLAGS="-ffile-prefix-map=$tree=." CXXFLAGS="-ffile-prefix-map=$tree=."

deb="$tree/$(cd "$tree" && bash scripts/package.sh | tail -n 1)"
zip="$tree/$(cd "$tree" && bash scripts/build-windows.sh | tail -n 1)"
bash scripts/check-windows-archive.sh "$zip" "$tree/build-windows/lumbrake.map"
bash scripts/check-version.sh --deb "$deb" --windows-archive "$zip"

rm -rf dist
mkdir -p dist/windows-sources
cp "$deb" "$zip" dist/
git archive --format=tar --prefix="lumbrake-$version/" HEAD | gzip -n -9 >"dist/lumbrake-$version-source.tar.gz"
for prefix in "$(bash scripts/windows-toolkit.sh | tail -n 1)" "$(bash scripts/windows-decoders.sh | tail -n 1)" \
              "$(bash scripts/dlib.sh windows | tail -n 1)"; do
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
