#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then configures and builds everything in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/lib/deps.sh
dlib=$(bash scripts/lib/dlib.sh linux | tail -n 1)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMBRAKE_DLIB_PREFIX="$dlib" >/dev/null
cmake --build build -j "$(nproc)"
