#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints a folder holding the toolkit's own translations (wxWidgets'
# locale/*.po: the stock labels Cancel, OK, Yes, No, ...), taken once per
# machine from Debian's wxWidgets 3.2 source package, the version both
# builds use, into a cache folder outside the clone named after it. The
# build compiles the languages the program has from there.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/debian-sources.sh"
enable_debian_sources
sources=(wxwidgets3.2/bookworm)
# The translations do not depend on a compiler; the cache's name holds one.
prefix=$(CACHE_COMPILER=g++ cache_prefix toolkit-catalogs "${sources[@]}")
if [ ! -f "$prefix/.complete" ]; then
  rm -rf "$prefix"
  mkdir -p "$prefix"
  keep_sources "$prefix" "${sources[@]}"
  tar -xf "$prefix"/sources/wxwidgets3.2_*.orig.tar.* -C "$prefix" --wildcards --strip-components=2 '*/locale/*.po'
  # Only the translations are kept.
  rm -rf "$prefix/sources"
  touch "$prefix/.complete"
fi
echo "$prefix"
