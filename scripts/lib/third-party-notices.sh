#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# third-party-notices.sh MAP VERSION PREFIX...: prints THIRD-PARTY-NOTICES.txt
# for the Windows program whose linker map is MAP. Made from what the linker
# says it took, so that it cannot drift from what is linked: each library
# comes with the copyright file of the exact source it was built from, the
# debian/copyright of a source package kept in a PREFIX (see
# debian-sources.sh), or the copyright file of the Debian package that
# installed it. Licence texts those files refer to are added at the end.
set -euo pipefail
map="$1" version="$2"
shift 2
prefixes=("$@")

# Which kept source package each library in a built prefix comes from.
source_of_archive() {
  case "$1" in
    libjpeg.a) echo libjpeg-turbo ;;
    libpng16.a) echo libpng1.6 ;;
    libtiff.a) echo tiff ;;
    libwx_*.a | libwxregex*.a) echo wxwidgets3.2 ;;
    libwebp.a | libwebpdemux.a | libsharpyuv.a) echo libwebp ;;
    libde265.a) echo libde265 ;;
    libdav1d.a) echo dav1d ;;
    libheif.a) echo libheif ;;
    libdlib.a) echo dlib ;;
    *) return 1 ;;
  esac
}

# The name a user knows a source package by.
title_of() {
  case "$1" in
    libpng1.6) echo libpng ;;
    tiff) echo libtiff ;;
    wxwidgets3.2) echo wxWidgets ;;
    mingw-w64) echo "MinGW-w64 runtime and winpthreads" ;;
    gcc-mingw-w64) echo "GCC runtime (libgcc, libstdc++)" ;;
    zlib | libz-mingw-w64) echo zlib ;;
    *) echo "$1" ;;
  esac
}

# The files the linker took from outside the program's own build: archives
# a member was included from, and start-up objects it loaded.
linked_files() {
  sed -n '/^Archive member included/,/^\(Allocating common symbols\|Discarded input sections\|Memory Configuration\)/p' "$map" |
    sed -n 's/^\(\/[^ (]*\.a\)(.*/\1/p'
  sed -n 's/^LOAD \(\/.*\.o\)$/\1/p' "$map"
}

declare -A linked version_of copyright_of described
# note ORIGIN FILE: FILE of the linked ones comes from ORIGIN.
note() {
  local name
  name=$(basename "$2")
  [[ " ${linked[$1]:-} " == *" $name "* ]] || linked[$1]="${linked[$1]:-} $name"
}

system_files=()
while read -r file; do
  file=$(realpath "$file")
  origin=""
  for prefix in "${prefixes[@]}"; do
    [[ "$file" == "$prefix"/* ]] || continue
    if ! origin=$(source_of_archive "$(basename "$file")"); then
      echo "third-party-notices.sh: no source package is known for $file; add it to source_of_archive" >&2
      exit 1
    fi
    dsc=$(ls "$prefix/sources/${origin}_"*.dsc)
    version_of[$origin]=$(basename "$dsc" .dsc | sed "s/^${origin}_//")
    # Where the cache took it from (debian-sources.sh keeps it beside them).
    taken=$(awk -F '\t' -v name="$origin" '$1 == name { print $2 }' "$prefix/sources/ORIGINS" 2>/dev/null || true)
    described[$origin]="Debian source package $origin, version ${version_of[$origin]}${taken:+, from $taken}"
    copyright_of[$origin]="tar:$(ls "$prefix/sources/${origin}_${version_of[$origin]}".debian.tar.*)"
    note "$origin" "$file"
  done
  [ -n "$origin" ] || system_files+=("$file")
done < <(linked_files | sort -u)

# What the system's packages installed, asked in one go.
if [ "${#system_files[@]}" -gt 0 ]; then
  owners=$(dpkg -S "${system_files[@]}" 2>/dev/null) || true
  for file in "${system_files[@]}"; do
    package=$(grep -F ": $file" <<<"$owners" | sed -n '1s/[:,] .*//p' || true)
    if [ -z "$package" ]; then
      echo "third-party-notices.sh: $file was neither built here nor installed by a Debian package" >&2
      exit 1
    fi
    origin=$(dpkg-query -W -f '${source:Package}' "$package")
    if [ -z "${version_of[$origin]:-}" ]; then
      version_of[$origin]=$(dpkg-query -W -f '${Version}' "$package")
      described[$origin]="Debian package $package, version ${version_of[$origin]}"
      copyright_of[$origin]="file:$(realpath "/usr/share/doc/$package/copyright")"
    fi
    note "$origin" "$file"
  done
fi

copyright_text() {
  local where="${copyright_of[$1]}"
  case "$where" in
    tar:*) tar -xOf "${where#tar:}" debian/copyright ;;
    file:*) cat "${where#file:}" ;;
  esac
}

mapfile -t origins < <(printf '%s\n' "${!linked[@]}" | sort)
rule=$(printf '=%.0s' {1..78})
cat <<HEADER
Third-party notices for Lumbrake $version for Windows (lumbrake.exe)

lumbrake.exe is Lumbrake's own code, under the MIT licence (see LICENSE),
linked with the libraries below. Each section names a library, the Debian
source package and version it was built from, the files of it that are in
lumbrake.exe, and that package's copyright file as Debian publishes it.
Where those files refer to a licence in /usr/share/common-licenses, its
text is at the end of this file.

This software is based in part on the work of the Independent JPEG Group.

libheif and libde265 are used in lumbrake.exe, and they and their use are
covered by the GNU Lesser General Public License, version 3 (its text, and
that of the GNU General Public License version 3, are at the end). Each
release publishes beside this archive the Debian source packages that
lumbrake.exe's libraries were built from (windows-sources/: all but the
MinGW-w64 runtime, the GCC runtime and zlib, which are Debian's packages of
the versions named), and Lumbrake's own source
(lumbrake-$version-source.tar.gz), whose scripts/lib/windows-decoders.sh and
scripts/build-windows.sh build those libraries and link lumbrake.exe. To
link lumbrake.exe with a modified libheif or libde265, install it into the
prefix that scripts/lib/windows-decoders.sh prints and run
scripts/build-windows.sh.

Libraries in lumbrake.exe:
HEADER
for origin in "${origins[@]}"; do
  printf '  %s (%s)\n' "$(title_of "$origin")" "${described[$origin]}"
done

licences=()
for origin in "${origins[@]}"; do
  text=$(copyright_text "$origin")
  printf '\n%s\n%s (%s)\nIn lumbrake.exe:%s\n%s\n\n%s\n' \
    "$rule" "$(title_of "$origin")" "${described[$origin]}" "${linked[$origin]}" "$rule" "$text"
  mapfile -t -O "${#licences[@]}" licences < <(grep -o '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' <<<"$text")
done

printf '\n%s\nLicence texts referred to above\n%s\n' "$rule" "$rule"
# A name without a number (GPL, LGPL) is the latest version, as on Debian:
# each text once, under every name it was referred to by.
declare -A names_of
for licence in $(printf '%s\n' "${licences[@]}" | sort -u); do
  text=$(realpath "$licence")
  names_of[$text]="${names_of[$text]:+${names_of[$text]}, }$licence"
done
for text in $(printf '%s\n' "${!names_of[@]}" | sort); do
  printf '\n----- %s -----\n\n' "${names_of[$text]}"
  cat "$text"
done
