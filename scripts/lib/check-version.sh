#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-version.sh [--deb DEB] [--windows-archive ZIP]: the version that
# project() in CMakeLists.txt gives is the one the README, the changelog,
# the manual page and the AppStream metadata show; and, for the artifacts
# named, the package's version, name, changelog and `lumbrake --version`, or
# the archive's name and lumbrake.exe's version resource.
set -uo pipefail  # not -e: each check reports, then the next runs
cd "$(dirname "$0")/../.."
deb="" zip=""
while [ $# -gt 0 ]; do
  case "$1" in
    --deb) deb=$(realpath "$2") ;;
    --windows-archive) zip=$(realpath "$2") ;;
    *) echo "check-version.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done

version=$(bash scripts/lib/project-version.sh)
failures=0
check() {
  local what="$1" shown="$2" expected="$3"
  if [ "$shown" = "$expected" ]; then
    echo "[       OK ] version: $what shows $version"
  else
    echo "[  FAILED  ] version: $what shows '$shown', expected '$expected'"
    failures=$((failures + 1))
  fi
}

check "the README's install command" "$(grep -o 'build/lumbrake_[^ ]*_amd64\.deb' README.md | sort -u)" \
  "build/lumbrake_${version}_amd64.deb"
check "the README's releases" "$(grep -o 'the current one is [0-9.]*[0-9]' README.md)" "the current one is $version"
check "the changelog's latest entry" "$(head -n 1 resources/install/changelog | cut -d ' ' -f 1-2)" "lumbrake ($version)"
check "the manual page" "$(sed -n 's/^\.TH .* "Lumbrake \([^"]*\)".*/\1/p' resources/install/lumbrake.1)" "$version"
check "the AppStream metadata's latest release" \
  "$(grep -o '<release version="[^"]*"' resources/install/*.metainfo.xml | head -n 1 | cut -d '"' -f 2)" "$version"

if [ -n "$deb" ]; then
  files=$(mktemp -d)
  dpkg-deb -x "$deb" "$files"
  check "the package's name" "$(basename "$deb")" "lumbrake_${version}_$(dpkg-deb -f "$deb" Architecture).deb"
  check "the package's control file" "$(dpkg-deb -f "$deb" Version)" "$version"
  check "the package's changelog" "$(zcat "$files/usr/share/doc/lumbrake/changelog.gz" | head -n 1 | cut -d ' ' -f 1-2)" \
    "lumbrake ($version)"
  check "the packaged lumbrake --version" "$("$files/usr/bin/lumbrake" --version)" "lumbrake $version"
  rm -rf "$files"
fi

if [ -n "$zip" ]; then
  check "the Windows archive's name" "$(basename "$zip")" "lumbrake-$version-windows-x64.zip"
  exe=$(mktemp)
  unzip -p "$zip" lumbrake.exe >"$exe"
  # The version resource: its fixed part (major.minor of the file and the
  # product) and its strings, as Explorer's Details tab shows them.
  resource=$(wrestool -x --raw --type=16 "$exe" | python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
fixed = data.find(struct.pack("<I", 0xFEEF04BD))
file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", data, fixed + 8)
print(f"{file_ms >> 16}.{file_ms & 0xFFFF} {product_ms >> 16}.{product_ms & 0xFFFF}")
text = data.decode("utf-16-le", "replace").split("\0")
for key in ("FileVersion", "ProductVersion"):
    # Each key follows its three length and type fields.
    at = next(i for i, t in enumerate(text) if t.endswith(key))
    print(next(v for v in text[at + 1:] if v))
')
  rm -f "$exe"
  major_minor=$(cut -d . -f 1-2 <<<"$version")
  check "lumbrake.exe's numeric file and product versions" "$(sed -n 1p <<<"$resource")" "$major_minor $major_minor"
  check "lumbrake.exe's FileVersion" "$(sed -n 2p <<<"$resource")" "$version"
  check "lumbrake.exe's ProductVersion" "$(sed -n 3p <<<"$resource")" "$version"
fi

[ "$failures" = 0 ]
