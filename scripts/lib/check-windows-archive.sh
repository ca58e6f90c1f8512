#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-windows-archive.sh ARCHIVE MAP: the Windows archive holds the
# program, its catalogs, the licence and the notices, and the notices have a
# section, with a copyright text, for every file the linker took from outside
# the program (MAP is its map of lumbrake.exe), and every licence text the
# sections refer to.
set -uo pipefail  # not -e: each check reports, then the next runs
archive="$1" map="$2"
failures=0
check() {
  if [ "$2" = 0 ]; then
    echo "[       OK ] archive: $1"
  else
    echo "[  FAILED  ] archive: $1${3:+: $3}"
    failures=$((failures + 1))
  fi
}

here="$(cd "$(dirname "$0")" && pwd)"
languages=$(cd "$here/../../resources" && ls ./*.po | sed 's|^\./||; s|\.po$||')
listed=$(unzip -Z1 "$archive" | LC_ALL=C sort | tr '\n' ' ')
expected=$( (printf '%s\n' LICENSE README-windows.txt THIRD-PARTY-NOTICES.txt lumbrake.exe
             for language in $languages; do
               printf '%s\n' "$language/LC_MESSAGES/Lumbrake.mo" "$language/LC_MESSAGES/Lumbrake-wxstd.mo"
             done) | LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "$expected" ]
check "holds the program, its catalogs and the toolkit's, README, LICENSE and the notices" $? "$listed"

# The toolkit's stock labels are in each language: Windows has no other
# translation of them. Cancel is the one word no language here spells as
# English does (OK stays OK in several).
untranslated=""
for language in $languages; do
  said=$(unzip -p "$archive" "$language/LC_MESSAGES/Lumbrake-wxstd.mo" | msgunfmt - 2>/dev/null |
         grep -x -A1 -F 'msgid "&Cancel"' | sed -n 's/^msgstr "\(.*\)"$/\1/p' | head -n 1)
  { [ -n "$said" ] && [ "$said" != "&Cancel" ]; } || untranslated+=" $language"
done
[ -z "$untranslated" ]
check "the toolkit's Cancel is translated in every language" $? "not in$untranslated"
notices=$(unzip -p "$archive" THIRD-PARTY-NOTICES.txt)
unzip -p "$archive" LICENSE | cmp -s - LICENSE
check "LICENSE is the project's" $?

# Every archive a member was taken from, and every start-up object.
missing=""
for file in $( (grep -o '^/[^ (]*\.a(' "$map" | sed 's/($//'; sed -n 's/^LOAD \(\/.*\.o\)$/\1/p' "$map") | sort -u); do
  grep -q "^In lumbrake.exe:.* $(basename "$(realpath "$file")")\( \|$\)" <<<"$notices" || missing+=" $file"
done
[ -z "$missing" ]
check "every library file linked into lumbrake.exe has its section" $? "none for$missing"

# Each section: a title, the files, then the copyright text up to the next
# rule. A section without a copyright statement has lost its text.
empty=$(awk -v rule="$(printf '=%.0s' {1..78})" '
  $0 == rule { rules++; if (rules % 2 == 1) { if (title != "" && !copyright) print title; getline; title = $0; copyright = 0 }; next }
  /^----- .* -----$/ { title = ""; exit }
  tolower($0) ~ /copyright/ { copyright = 1 }
  END { if (title != "" && !copyright) print title }' <<<"$notices")
[ -z "$empty" ]
check "every section holds a copyright text" $? "$empty"

unsourced=$(grep '^  .*(Debian source package ' <<<"$notices" | grep -v ', from Debian' || true)
[ -z "$unsourced" ]
check "every library built here says which Debian release it was taken from" $? "$unsourced"

grep -q '^This software is based in part on the work of the Independent JPEG Group\.$' <<<"$notices"
check "the Independent JPEG Group is credited" $?

absent=""
for licence in $(grep -o '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' <<<"$notices" | sort -u); do
  grep -q "^----- .*$licence\(,\| -----\)" <<<"$notices" || absent+=" $licence"
done
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' <<<"$notices" && grep -q 'Version 3, 29 June 2007' <<<"$notices" || absent+=" LGPL-3"
[ -z "$absent" ]
check "every licence text referred to is there, the LGPL's among them" $? "missing$absent"

[ "$failures" = 0 ]
