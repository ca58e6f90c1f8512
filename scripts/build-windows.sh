#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the Windows program with Debian's mingw-w64: one static
# build-windows/lumbrake.exe (64-bit, GUI) and the release archive
# build-windows/lumbrake-<version>-windows-x64.zip, which also holds the
# licence and the notices of the libraries linked in. The first run on a
# machine builds the Windows toolkit and picture decoders (see
# windows-toolkit.sh, windows-decoders.sh); later runs reuse them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/lib/deps.sh g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev nasm meson ninja-build dpkg-dev zip
prefix=$(bash scripts/lib/windows-toolkit.sh | tail -n 1)
decoders=$(bash scripts/lib/windows-decoders.sh | tail -n 1)
dlib=$(bash scripts/lib/dlib.sh windows | tail -n 1)
# Libraries found in other prefixes stay in CMake's cache, and the compiler
# CMake found with another toolchain file in its own: new prefixes (rebuilt
# libraries) or a moved toolchain file configure afresh.
toolchain="$PWD/scripts/lib/mingw-w64.cmake"
fresh=()
{ grep -qxF "LUMBRAKE_WINDOWS_PREFIX:UNINITIALIZED=$prefix;$decoders;$dlib" build-windows/CMakeCache.txt &&
  grep -qF "include(\"$toolchain\")" build-windows/CMakeFiles/*/CMakeSystem.cmake; } 2>/dev/null || fresh=(--fresh)
cmake "${fresh[@]}" -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DLUMBRAKE_WINDOWS_PREFIX="$prefix;$decoders;$dlib" -DLUMBRAKE_DLIB_PREFIX="$dlib" \
  -DwxWidgets_CONFIG_EXECUTABLE="$prefix/bin/wx-config" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release \
  -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include >/dev/null
cmake --build build-windows -j "$(nproc)"
x86_64-w64-mingw32-strip build-windows/lumbrake.exe

version=$(bash scripts/lib/project-version.sh)
bash scripts/lib/third-party-notices.sh build-windows/lumbrake.map "$version" "$prefix" "$decoders" "$dlib" \
  >build-windows/THIRD-PARTY-NOTICES.txt
archive="build-windows/lumbrake-$version-windows-x64.zip"
rm -f "$archive"
# Every language the program has: its catalog and the toolkit's.
catalogs=()
for po in resources/*.po; do
  language=$(basename "$po" .po)
  catalogs+=("$language/LC_MESSAGES/Lumbrake.mo" "$language/LC_MESSAGES/Lumbrake-wxstd.mo")
done
# A zip stores each file's time: a release's are its commit's (TZ=UTC, as
# the zip's times are local).
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  (cd build-windows && touch -d "@$SOURCE_DATE_EPOCH" lumbrake.exe "${catalogs[@]}" THIRD-PARTY-NOTICES.txt)
  touch -d "@$SOURCE_DATE_EPOCH" resources/README-windows.txt LICENSE
fi
(cd build-windows && zip -q -X "../$archive" lumbrake.exe "${catalogs[@]}" THIRD-PARTY-NOTICES.txt)
zip -q -X -j "$archive" resources/README-windows.txt LICENSE
echo "$archive"
