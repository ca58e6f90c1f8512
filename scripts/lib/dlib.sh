#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# dlib.sh linux|windows: builds the part of dlib the window's face detector
# needs, once per machine and platform, and prints its prefix: dlib's
# headers, and libdlib.a of the few sources its frontal face detector links
# against (the rest of the detector is templates in the headers, compiled
# with the program). From Debian 12's source package, the newest that comes
# through here, on both platforms alike; without the package's trained
# models, which the detector does not use (its model is compiled in). The
# prefix lies outside the clone, named after the versions, so a later run,
# or a run from another clone, reuses it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
platform="${1:-linux}"

case "$platform" in
  linux) cxx=g++ ar=ar flags=(-fPIC) ;;
  windows) cxx=x86_64-w64-mingw32-g++-posix ar=x86_64-w64-mingw32-ar flags=() ;;
  *) echo "dlib.sh: linux or windows, not '$platform'" >&2; exit 2 ;;
esac

source "$here/debian-sources.sh"
enable_debian_sources
entry=dlib/bookworm
prefix=$(CACHE_COMPILER="$cxx" cache_prefix "dlib-$platform" "$entry")
begin_main_build "$prefix" "$entry"
building_from .

# The detector's model is read from a compressed, base64 text at set-up.
sources=(dlib/base64/base64_kernel_1.cpp dlib/entropy_decoder/entropy_decoder_kernel_2.cpp
         dlib/test_for_odr_violations.cpp)
mkdir -p "$prefix/lib" "$prefix/include" objects
for source in "${sources[@]}"; do
  "$cxx" -std=c++17 -O2 -DNDEBUG -DDLIB_NO_GUI_SUPPORT "${flags[@]}" -I. -c "$source" \
    -o "objects/$(basename "$source" .cpp).o" >&2
done
"$ar" rcsD "$prefix/lib/libdlib.a" objects/*.o
cp -r dlib "$prefix/include/"
touch "$prefix/.complete"
echo "$prefix"
