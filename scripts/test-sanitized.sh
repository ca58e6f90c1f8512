#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs the whole test suite there. A sanitizer report in
# any test process, or in the program the tests start, fails that test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dlib=$(bash scripts/dlib.sh linux | tail -n 1)
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMBRAKE_SANITIZE=ON -DLUMBRAKE_DLIB_PREFIX="$dlib" \
  >/dev/null
cmake --build build-sanitize -j "$(nproc)"

# Full stacks, so that a suppression can name the caller that owns a leak.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=64:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"

xvfb-run -a -s '-screen 0 1600x1200x24 -noreset' \
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
