#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, builds and runs the whole test suite. Window tests get a virtual
# display of their own; batch tests remove it again for the program.
# -noreset: by default the display resets when its last client leaves, and
# refuses whoever connects meanwhile; with tests and xdotool coming and going
# that happened to a test every few runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
xvfb-run -a -s '-screen 0 1600x1200x24 -noreset' \
  ctest --test-dir build --output-on-failure -j "$(nproc)"
