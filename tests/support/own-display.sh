#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one window test program on a virtual display of its own, so that
# tests whose windows would overlap, or whose keystrokes would reach another
# test's window, can still run side by side. Xvfb picks a free display
# number itself (-displayfd), which two launchers starting at once cannot
# both take. -noreset: by default the display resets when its last client
# leaves and refuses whoever connects meanwhile; with tests and xdotool
# coming and going, that happened to a test every few runs.
set -uo pipefail

for argument in "$@"; do
  # Listing the tests needs no display.
  [ "$argument" = --gtest_list_tests ] && exec "$@"
done

ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -noreset -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
# Also when ctest stops a test that ran out of time.
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$ready"' EXIT
trap 'exit 143' INT TERM
for _ in $(seq 200); do
  [ -s "$ready" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "own-display: Xvfb did not start" >&2
    exit 2
  fi
  sleep 0.05
done
if [ ! -s "$ready" ]; then
  echo "own-display: Xvfb gave no display number in 10 s" >&2
  exit 2
fi
DISPLAY=":$(head -n 1 "$ready")"
export DISPLAY
# A key file of the outer session would not open this display.
unset XAUTHORITY
"$@"
