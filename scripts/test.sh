#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, builds and runs the whole test suite. Window tests get a virtual
# display of their own; batch tests remove it again for the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
xvfb-run -a -s '-screen 0 1600x1200x24' \
  ctest --test-dir build --output-on-failure -j "$(nproc)"
