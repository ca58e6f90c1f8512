#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building and testing need, and any named
# as arguments; only the missing ones, so a second run costs nothing.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config python3
  libwxgtk3.2-dev libgtk-3-dev libgtest-dev libpng-dev libjpeg62-turbo-dev libtiff-dev
  libwebp-dev libheif-dev libde265-dev nlohmann-json3-dev libyaml-cpp-dev
  webp libheif-examples
  gettext
  xvfb xauth xdotool locales
  "$@"
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
fi

# The translation tests run the program as a user of each of its languages
# would.
generated=$(locale -a 2>/dev/null)
for locale in de_DE es_ES fr_FR pl_PL ru_RU; do
  if ! grep -qix "$locale.utf8" <<<"$generated"; then
    "${as_root[@]}" sed -i "s/^# *\($locale.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    regenerate=yes
  fi
done
[ -z "${regenerate:-}" ] || "${as_root[@]}" locale-gen >/dev/null
