#!/usr/bin/env bash
# Builds the Windows program and proves it under Wine: the batch tests of
# the Linux suite run against lumbrake.exe, started through wine, in a Wine
# prefix of their own (build-windows/wine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh wine wine64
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
#   display waits for a file selector nobody answers.
LUMBRAKE_EXE="$PWD/build-windows/lumbrake.exe" LUMBRAKE_RUNNER="$(command -v wine)" \
  build/tests/batch_tests \
  --gtest_filter='-BatchRun.NamesAreBytesWhateverTheLocale:BatchRun.ReplacingKeepsPermissionsAndWritesThroughLinks:BatchRun.TwoArgumentsAreNotABatchRun'
