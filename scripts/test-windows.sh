#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows program and proves it under Wine: the batch tests of
# the Linux suite run against lumbrake.exe, started through wine, in a Wine
# prefix of their own (build-windows/wine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/lib/deps.sh wine wine64 icoutils
bash scripts/build-windows.sh >/dev/null
bash scripts/build.sh >/dev/null

export WINEPREFIX="$PWD/build-windows/wine"
export WINEDEBUG=-all
# No Mono or Gecko: the program needs neither, and Wine would offer them.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.ready" ]; then
  rm -rf "$WINEPREFIX"
  wineboot --init
  # A crashing program must end the run, not wait for a click in a dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
  wineserver --wait
  touch "$WINEPREFIX/.ready"
fi

# Left out, each for a reason of the platform, not of the program:
# - names under the C locale, and names that are not UTF-8: Wine turns
#   Linux names into Windows ones through the locale's character set, so
#   such a name reaches no Windows program byte for byte;
# - permissions and symbolic links are POSIX notions the Windows build
#   keeps as Windows does (ReplaceFileW), not as these tests expect;
# - two arguments start the interactive mode, which under Wine without a
#   display waits for a file selector nobody answers;
# - the toolkit's part as a library of its own: the Windows program is built
#   in one piece.
# Wine's server runs for the whole of the batch tests, started here, as for
# the window tests below: several tests run the program under a file size
# limit, and a server that such a program started would inherit it and be
# killed when it next saved the prefix's registry, taking the program then
# running with it (a run ended with status 1, having written nothing).
wineserver --persistent
batch_status=0
LUMBRAKE_EXE="$PWD/build-windows/lumbrake.exe" LUMBRAKE_RUNNER="$(command -v wine)" \
  build/tests/batch_tests \
  --gtest_filter='-BatchRun.NamesAreBytesWhateverTheLocale:BatchRun.ReplacingKeepsPermissionsAndWritesThroughLinks:BatchRun.TwoArgumentsAreNotABatchRun:ToolkitPart/*' ||
  batch_status=$?
wineserver --kill
wineserver --wait
[ "$batch_status" = 0 ] || exit "$batch_status"

# Explorer shows an exe's first icon group: it must be the program's own,
# not one of the toolkit's.
first_icon=$(wrestool --list --type=14 build-windows/lumbrake.exe | sed -n 1p)
if [[ "$first_icon" == *"--name='LUMBRAKE'"* ]] &&
   [ "$(wrestool -x -t14 -n LUMBRAKE build-windows/lumbrake.exe | icotool -l -)" = "$(icotool -l build-windows/icon/lumbrake.ico)" ]; then
  echo "[       OK ] resources: the first icon group is the program's icon"
else
  echo "[  FAILED  ] resources: the first icon group is: $first_icon"
  exit 1
fi

# A scaled desktop draws the program pixel for pixel only when its manifest
# says it is aware of each monitor's DPI; and a 64-bit program must not
# claim to be an x86 one.
manifest=$(wrestool -x --raw --type=24 build-windows/lumbrake.exe | tr -d '\r')
if grep -q '<dpiAwareness[^>]*>PerMonitorV2, system</dpiAwareness>' <<<"$manifest" &&
   ! grep -q 'processorArchitecture="x86"' <<<"$manifest"; then
  echo "[       OK ] resources: the manifest declares per-monitor DPI awareness and no x86 architecture"
else
  echo "[  FAILED  ] resources: the manifest is: $manifest"
  exit 1
fi

# The release archive: the licence, and the notices of every library the
# linker took.
bash scripts/lib/check-windows-archive.sh build-windows/lumbrake-*-windows-x64.zip build-windows/lumbrake.map
bash scripts/lib/check-version.sh --windows-archive build-windows/lumbrake-*-windows-x64.zip

# Settings: values written by Wine's own registry tool are read by the
# Windows build as the game's rules say; and the Linux build, reading the
# same values from the prefix's user.reg as Wine wrote it, reaches the same
# game folder and last login.
key='HKCU\Software\Brelund\Caldrith'
mkdir -p "$WINEPREFIX/drive_c/Games/Caldrith"
utf16() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -d ' \n'; }
long=$(printf 'C:\\Games\\%0251d' 0)  # 260 characters: no room for the NUL
failures=0
checks=0
check() {
  local name="$1" folder="$2" login="$3"
  shift 3
  wine reg delete "$key" /f >/dev/null 2>&1 || true
  while [ $# -gt 0 ]; do
    wine reg add "$key" /v "$1" /t "$2" /d "$3" /f >/dev/null
    shift 3
  done
  local windows linux
  windows=$(wine build-windows/host_settings_probe.exe | tr -d '\r')
  wineserver --wait  # user.reg is written when the server ends
  linux=$(build/tests/host_settings_probe)
  local winFolder="${windows%%$'\n'*}" winLogin="${windows#*$'\n'}"
  local linFolder="${linux%%$'\n'*}" linLogin="${linux#*$'\n'}"
  local ok=1
  checks=$((checks + 1))
  [ "$winFolder" = "$folder" ] || ok=0
  [ "$winLogin" = "$login" ] && [ "$linLogin" = "$login" ] || ok=0
  if [ "$folder" = "-" ]; then
    [ "$linFolder" = "-" ] || ok=0
  else
    [ "$(realpath "$(wine winepath -u "$winFolder" 2>/dev/null | tr -d '\r')")" = "$(realpath "$linFolder")" ] || ok=0
  fi
  if [ "$ok" = 1 ]; then
    echo "[       OK ] settings: $name"
  else
    echo "[  FAILED  ] settings: $name: Windows read '$winFolder' / '$winLogin', Linux '$linFolder' / '$linLogin'"
    failures=$((failures + 1))
  fi
}
check "string folder with a trailing backslash, login with its NUL" 'C:\Games\Caldrith\' player01 \
  Location REG_SZ 'C:\Games\Caldrith\' LogData REG_BINARY "$(utf16 player01)0000"
check "login without a NUL unit" - player01 LogData REG_BINARY "$(utf16 player01)"
check "login of an odd byte count: the last byte is ignored" - player01 LogData REG_BINARY "$(utf16 player01)00"
check "folder as an expandable string is ignored" - - Location REG_EXPAND_SZ 'C:\Games\Caldrith'
check "folder as binary is ignored" - - Location REG_BINARY "$(utf16 'C:\Games\Caldrith')0000"
check "login as a string is ignored" - - LogData REG_SZ player01
check "a folder that does not exist is ignored" - - Location REG_SZ 'C:\Games\Missing'
check "a folder one byte over its buffer is ignored" - - Location REG_SZ "$long"
check "a login one byte over its buffer is ignored" - - LogData REG_BINARY "$(utf16 "$(printf 'a%.0s' {1..260})")00"
wine reg delete "$key" /f >/dev/null 2>&1 || true
wineserver --wait
echo "settings: $((checks - failures)) passed, $failures failed"

# The window tests of the Linux suite, against lumbrake.exe on a virtual
# display. Wine's server runs for the whole of them, started here: one that a
# test's program started would inherit that program's file size limit and
# could cut the prefix's registry short when it saves it. Left out: the
# selector's case-insensitive filter, which is GTK's matter (Windows matches
# names without regard to case).
window_status=0
xvfb-run -a -s '-screen 0 1600x1200x24 -noreset' bash -c '
  wineserver --persistent
  LUMBRAKE_EXE="$PWD/build-windows/lumbrake.exe" LUMBRAKE_RUNNER="$(command -v wine)" \
    build/tests/interactive_tests \
    --gtest_filter="-InteractiveRunTest.FileSelectorListsPicturesWhateverTheCaseOfTheirExtension"
  status=$?
  wine reg delete "HKCU\Software\Brelund\Caldrith" /f >/dev/null 2>&1
  wineserver --kill
  exit $status' || window_status=$?
wineserver --wait

[ "$failures" = 0 ] && [ "$window_status" = 0 ]
