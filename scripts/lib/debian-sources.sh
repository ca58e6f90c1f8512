# SPDX-License-Identifier: MIT
# Sourced by the Windows build scripts: Debian's source packages, and a
# cache folder outside the clone named after their exact versions and the
# compiler's, so that a later run, or a run from another clone, reuses what
# was built from them.

# Adds deb-src twins of the system's own sources, once: Debian 12's, and
# Debian 13's on the same mirrors, whose newer sources carry security fixes
# that Debian 12's security archive holds only in part. A source is always
# asked for with its suite (name/suite), so that adding Debian 13 changes no
# other choice.
enable_debian_sources() {
  local as_root=() updated=""
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/lumbrake-deb-src.sources /etc/apt/sources.list.d/debian.sources &&
     ! grep -qs '^deb-src' /etc/apt/sources.list; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${as_root[@]}" tee /etc/apt/sources.list.d/lumbrake-deb-src.sources >/dev/null
    updated=yes
  fi
  if ! grep -rqs '^Suites:.*trixie' /etc/apt/sources.list.d/; then
    sed 's/^Types: deb$/Types: deb-src/; /^Suites:/s/bookworm/trixie/g' /etc/apt/sources.list.d/debian.sources |
      "${as_root[@]}" tee /etc/apt/sources.list.d/lumbrake-trixie-src.sources >/dev/null
    updated=yes
  fi
  [ -z "$updated" ] || "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
}

# A source is named NAME/SUITE, taken by apt-get source from that suite's
# index, or NAME/SUITE=VERSION@SHA256: a version of SUITE that the archive's
# pool still holds but no index reachable here lists any more (replaced by a
# newer one whose files the mirrors lack). Its .dsc is taken by that
# digest, and dpkg-source checks every file against the .dsc.
is_pinned() { [[ "$1" == *=*@* ]]; }
pinned_name() { local entry="${1%%=*}"; echo "${entry%%/*}"; }
pinned_version() { local entry="${1%%@*}"; echo "${entry#*=}"; }

# pool_url NAME FILE: FILE of source package NAME in the main archive's pool.
pool_url() {
  local mirror first
  mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources | head -n 1)
  case "$1" in lib*) first=${1:0:4} ;; *) first=${1:0:1} ;; esac
  echo "${mirror%/}/pool/main/$first/$1/$2"
}

# fetch_pinned ENTRY: the .dsc of a pinned source by its digest, then the
# files it lists by theirs, into the current folder, through apt's own
# downloader.
fetch_pinned() {
  local name version dsc file digest
  name=$(pinned_name "$1")
  version=$(pinned_version "$1")
  dsc="${name}_${version}.dsc"
  download "$(pool_url "$name" "$dsc")" "$dsc" "${1##*@}" || return 1
  while read -r digest file; do
    download "$(pool_url "$name" "$file")" "$file" "$digest" || return 1
  done < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]\{64\}\) [0-9]* \(.*\)$/\1 \2/p' "$dsc")
}

# download URL FILE SHA256: apt's downloader, which refuses other bytes.
download() {
  local said
  said=$(/usr/lib/apt/apt-helper download-file "$1" "$2" "SHA256:$3" 2>&1) && return 0
  echo "debian-sources.sh: could not fetch $1:" >&2
  grep -v 'unsandboxed' <<<"$said" >&2
  return 1
}

# origin_of ENTRY: where a source comes from, in a reader's words.
origin_of() {
  local suite="${1%%=*}" how=""
  suite="${suite#*/}"
  is_pinned "$1" && how=", from the pool by the digest of its .dsc"
  case "$suite" in
    bookworm*) echo "Debian 12, $suite$how" ;;
    trixie*) echo "Debian 13, $suite$how" ;;
    *) echo "Debian, $suite$how" ;;
  esac
}

# cache_prefix NAME SOURCE...: the folder for what NAME builds from the
# source packages (as apt-get source takes them), with the compiler's version
# (CACHE_COMPILER's, the Windows cross-compiler unless set) and a digest of
# the building script, so that a changed recipe builds anew.
cache_prefix() {
  local name="$1" versions compiler recipe entry apt=() pinned=""
  shift
  for entry in "$@"; do
    if is_pinned "$entry"; then
      pinned+="$(pinned_name "$entry")_$(pinned_version "$entry")"$'\n'
    else
      apt+=("$entry")
    fi
  done
  # (Asked from an empty folder: apt leaves out what lies in the current one.)
  versions=$( (cd "$(mktemp -d)" && apt-get source --print-uris -qq "${apt[@]}" | grep -o "[^/']*\.dsc'" |
               sed "s/\.dsc'$//; s/%2b/+/g; s/%7e/~/g"; printf '%s' "$pinned") |
             sort | tr '\n' '-')
  compiler=$("${CACHE_COMPILER:-x86_64-w64-mingw32-g++-posix}" -dumpfullversion)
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
  local prefix="$1" entry apt=()
  shift
  [ -f "$prefix/sources/.complete" ] && return
  rm -rf "$prefix/sources"
  mkdir -p "$prefix/sources"
  for entry in "$@"; do
    is_pinned "$entry" || apt+=("$entry")
  done
  (
    cd "$prefix/sources"
    apt-get source --download-only -qq "${apt[@]}" >/dev/null 2>&1 ||
      apt-get source --download-only -qq "${apt[@]}" >&2 || exit 1
    for entry in "$@"; do
      if is_pinned "$entry"; then fetch_pinned "$entry" || exit 1; fi
      printf '%s\t%s\n' "$(pinned_name "$entry")" "$(origin_of "$entry")" >>ORIGINS
    done
    touch .complete
  )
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

# begin_main_build PREFIX SOURCE: as begin_build, for one source package of
# which only the main part is needed: its .dsc, upstream tarball and Debian
# tarball, each fetched by the digest apt lists, without the component
# tarballs a package may carry beside them (dlib's 200 MB of trained models,
# which the program does not use). The source is unpacked as dpkg-source
# would, its patches applied, into a folder the script is then in.
begin_main_build() {
  local prefix="$1" entry="$2" url file size digest name
  if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
  fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  rm -rf "$prefix"
  mkdir -p "$prefix/sources"
  name="${entry%%/*}"
  while read -r url file size digest; do
    case "$file" in *.orig-*.tar.*) continue ;; esac
    download "${url//\'/}" "$prefix/sources/$file" "${digest#SHA256:}" || exit 1
  done < <(cd "$work" && apt-get source --print-uris -qq "$entry" | grep "^'")
  printf '%s\t%s\n' "$name" "$(origin_of "$entry"), without its component tarballs" >"$prefix/sources/ORIGINS"
  touch "$prefix/sources/.complete"
  cd "$work"
  tar -xf "$prefix"/sources/*.orig.tar.*
  cd "$(ls -d */ | head -n 1)"
  tar -xf "$prefix"/sources/*.debian.tar.*
  if [ -f debian/patches/series ]; then
    grep -v '^#' debian/patches/series | while read -r patch _; do
      [ -n "$patch" ] && patch -s -p1 <"debian/patches/$patch"
    done
  fi
}
