# SPDX-License-Identifier: MIT
# Sourced by the Windows build scripts: Debian's source packages, and a
# cache folder outside the clone named after their exact versions and the
# compiler's, so that a later run, or a run from another clone, reuses what
# was built from them.

# Adds a deb-src twin of the system's own sources, once.
enable_debian_sources() {
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${as_root[@]}" tee /etc/apt/sources.list.d/lumbrake-deb-src.sources >/dev/null
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  fi
}

# cache_prefix NAME SOURCE...: the folder for what NAME builds from the
# source packages (as apt-get source takes them), with the compiler's version
# and a digest of the building script, so that a changed recipe builds anew.
cache_prefix() {
  local name="$1" versions compiler recipe
  shift
  # (Asked from an empty folder: apt leaves out what lies in the current one.)
  versions=$(cd "$(mktemp -d)" && apt-get source --print-uris -qq "$@" | grep -o "[^/']*\.dsc'" |
             sed "s/\.dsc'$//; s/%2b/+/g" | sort | tr '\n' '-')
  compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
  recipe=$(sha256sum "$0" | cut -c 1-8)
  echo "${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/lumbrake/$name-${versions}gcc${compiler}-$recipe"
}

# building_from FOLDER: what is built next comes from the unpacked source
# package in FOLDER. Its __DATE__, __TIME__ and build stamps are then the
# package's own date, as Debian builds it, not the day of the build (the
# toolkit keeps its build date in the program).
building_from() {
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$1/debian/changelog" -S Timestamp)
  export SOURCE_DATE_EPOCH
}

# keep_sources PREFIX SOURCE...: the source packages themselves, in
# PREFIX/sources: what the libraries are built from, where their notices are
# read from, and what a release conveys beside the program. A cache made
# before they were kept gets them here, of the versions its name holds.
keep_sources() {
  local prefix="$1"
  shift
  [ -f "$prefix/sources/.complete" ] && return
  rm -rf "$prefix/sources"
  mkdir -p "$prefix/sources"
  (cd "$prefix/sources" &&
   { apt-get source --download-only -qq "$@" >/dev/null 2>&1 || apt-get source --download-only -qq "$@" >&2; } &&
   touch .complete)
}

# begin_build PREFIX SOURCE...: a PREFIX already complete is printed and ends
# the script; otherwise PREFIX is emptied and the source packages unpacked in
# a temporary folder, which the script is then in and which goes when it ends.
begin_build() {
  local prefix="$1" dsc
  shift
  if [ -f "$prefix/.complete" ]; then
    keep_sources "$prefix" "$@"
    echo "$prefix"
    exit 0
  fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  rm -rf "$prefix"
  mkdir -p "$prefix"
  keep_sources "$prefix" "$@"
  cd "$work"
  for dsc in "$prefix"/sources/*.dsc; do
    dpkg-source --no-check -x "$dsc" >/dev/null
  done
}
