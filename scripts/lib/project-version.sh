#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints the version project() in CMakeLists.txt gives: the one place it is set.
set -euo pipefail
sed -n 's/^project(Lumbrake VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt"
