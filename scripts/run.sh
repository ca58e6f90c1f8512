#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, builds and starts the program. Given one picture, converts its
# top-left corner into a portrait beside it; without one, opens the window.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/build.sh" >/dev/null
exec "$here/build/lumbrake" "$@"
