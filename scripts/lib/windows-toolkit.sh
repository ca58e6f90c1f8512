#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows toolkit once per machine and prints its prefix: static
# libjpeg-turbo, libpng and libtiff, and wxWidgets 3.2, all from Debian's
# own source packages, with zlib from libz-mingw-w64-dev. wxWidgets and
# libjpeg-turbo are the versions the Linux build uses (Debian 13's
# libjpeg-turbo adds no fix, and the same encoder writes the same
# portraits); libpng and libtiff are Debian 13's, with their security
# fixes. The prefix lies outside the clone, named after the
# versions, so a later run, or a run from another clone, reuses it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/debian-sources.sh"
enable_debian_sources
# libpng's security release is listed, but its files are not on the
# mirrors: the one before it is taken from the pool by digest.
sources=(wxwidgets3.2/bookworm libjpeg-turbo/bookworm tiff/trixie-security
         libpng1.6/trixie-security=1.6.48-1+deb13u5@746ec351ac044becb16725b903aee2c53815da9f89630767b6edbb317a50f98e)
prefix=$(cache_prefix windows "${sources[@]}")
begin_build "$prefix" "${sources[@]}"
jobs=$(nproc)
mingw=/usr/x86_64-w64-mingw32
cross=(-DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" -DLUMBRAKE_WINDOWS_PREFIX="$prefix"
       -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release)

building_from libjpeg-turbo-*/
cmake -S libjpeg-turbo-*/ -B jpeg "${cross[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF >&2
cmake --build jpeg -j "$jobs" >&2
cmake --install jpeg >&2

building_from libpng1.6-*/
cmake -S libpng1.6-*/ -B png "${cross[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_TOOLS=OFF \
  -DZLIB_LIBRARY="$mingw/lib/libz.a" -DZLIB_INCLUDE_DIR="$mingw/include" >&2
cmake --build png -j "$jobs" >&2
cmake --install png >&2

building_from tiff-*/
cmake -S tiff-*/ -B tiff "${cross[@]}" -DBUILD_SHARED_LIBS=OFF -Dtiff-tools=OFF -Dtiff-tests=OFF \
  -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dcxx=OFF -Djbig=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlerc=OFF \
  -Dlibdeflate=OFF -Dpixarlog=OFF -Djpeg=ON -Dzlib=ON -DZLIB_LIBRARY="$mingw/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$mingw/include" >&2
cmake --build tiff -j "$jobs" >&2
cmake --install tiff >&2

cd wxwidgets3.2-*/
building_from .
./configure --host=x86_64-w64-mingw32 --prefix="$prefix" --with-msw --disable-shared --enable-monolithic \
  --with-libjpeg=sys --with-libpng=sys --with-libtiff=sys --with-zlib=sys --without-expat \
  --with-regex=builtin --without-opengl --disable-webview --disable-mediactrl --disable-stc \
  --disable-propgrid --disable-ribbon --disable-richtext --disable-aui --disable-html --disable-xrc \
  CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
  CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib -static" LIBS="-ljpeg -lz" >&2
make -j "$jobs" >&2
make install >&2
touch "$prefix/.complete"
echo "$prefix"
