#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, builds and runs the whole test suite. Each window test starts a
# virtual display of its own (tests/support/own-display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
