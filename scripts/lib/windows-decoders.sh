#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows picture decoders once per machine and prints their
# prefix: static libwebp, libde265, dav1d and libheif (with those two as its
# only decoders), from Debian's own source packages: the newest that come
# through here, since a static program ships its libraries' security fixes
# itself. Kept apart from the
# toolkit (windows-toolkit.sh), so that neither rebuilds when the other's
# sources change; the prefix lies outside the clone, named after the
# versions.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/debian-sources.sh"
enable_debian_sources
# Debian 13's, whose libde265 and libheif carry the HEVC and HEIF fixes that
# Debian 12's security archive lacks the files of. libheif's point release
# (1.23) comes through neither as Debian's package nor as its upstream
# tarball, so its release version is taken from the pool by digest.
sources=(libwebp/trixie libde265/trixie dav1d/trixie
         libheif/trixie=1.19.8-1@c0fe86feee6e4ffaae774f53c4d33810095fc6c91e48239dbc4fb2d825c3d22e)
prefix=$(cache_prefix windows-decoders "${sources[@]}")
begin_build "$prefix" "${sources[@]}"
jobs=$(nproc)
cross=(-DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" -DLUMBRAKE_WINDOWS_PREFIX="$prefix"
       -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF)
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

building_from libwebp-*/
cmake -S libwebp-*/ -B webp "${cross[@]}" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
  -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
  -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF >&2
cmake --build webp -j "$jobs" >&2
cmake --install webp >&2

building_from libde265-*/
cmake -S libde265-*/ -B de265 "${cross[@]}" -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF >&2
cmake --build de265 -j "$jobs" >&2
cmake --install de265 >&2

cat > mingw.cross <<CROSS
[binaries]
c = 'x86_64-w64-mingw32-gcc-posix'
cpp = 'x86_64-w64-mingw32-g++-posix'
ar = 'x86_64-w64-mingw32-ar'
strip = 'x86_64-w64-mingw32-strip'
windres = 'x86_64-w64-mingw32-windres'
nasm = 'nasm'
[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
CROSS
building_from dav1d-*/
meson setup dav1d dav1d-*/ --cross-file mingw.cross --prefix="$prefix" --libdir=lib --buildtype=release \
  --default-library=static -Denable_tools=false -Denable_tests=false -Denable_examples=false >&2
ninja -C dav1d -j "$jobs" >&2
ninja -C dav1d install >&2

building_from libheif-*/
cmake -S libheif-*/ -B heif "${cross[@]}" -DENABLE_PLUGIN_LOADING=OFF -DWITH_EXAMPLES=OFF \
  -DWITH_LIBDE265=ON -DWITH_DAV1D=ON -DWITH_X265=OFF -DWITH_AOM_ENCODER=OFF -DWITH_AOM_DECODER=OFF \
  -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF -DWITH_GDK_PIXBUF=OFF -DBUILD_TESTING=OFF -DWITH_LIBSHARPYUV=OFF \
  -DWITH_JPEG_DECODER=OFF -DWITH_JPEG_ENCODER=OFF -DWITH_OpenJPEG_DECODER=OFF -DWITH_OpenJPEG_ENCODER=OFF \
  -DWITH_FFMPEG_DECODER=OFF -DWITH_KVAZAAR=OFF -DWITH_OPENJPH_ENCODER=OFF -DWITH_UNCOMPRESSED_CODEC=OFF \
  -DCMAKE_C_FLAGS="-DLIBDE265_STATIC_BUILD" -DCMAKE_CXX_FLAGS="-DLIBDE265_STATIC_BUILD" >&2
cmake --build heif -j "$jobs" >&2
cmake --install heif >&2
touch "$prefix/.complete"
echo "$prefix"
