#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs the whole test suite there. A sanitizer report in
# any test process, or in the program the tests start, fails that test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/lib/deps.sh
LUMBRAKE_DLIB_PREFIX=$(bash scripts/lib/dlib.sh linux | tail -n 1)
export LUMBRAKE_DLIB_PREFIX
cmake --preset sanitized >/dev/null
cmake --build --preset sanitized -j "$(nproc)"

# Full stacks, so that a suppression can name the caller that owns a leak.
full="detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=64:abort_on_error=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"

# The window tests spend five sixths of their time unwinding the stack of
# every allocation GTK makes, for the leak check alone: they run with the
# checks of every access and the quick unwinding, and the leak check
# follows a few that between them open, scale, frame, ask and save.
leak_checked="CaptureFrameTest.PhotosTaggedAsTurnedShowAndCaptureUpright|\
SavePortraitTest.ScaledPictureSavesTheAreaUnderTheBoxAveragedDown|\
InteractiveRunTest.TypicalRequestSavesTheAreaUnderTheBoxForTheLastLogin|\
InteractiveRunTest.PhotoWithAFaceSavesTheFramedFaceAtOnce"
status=0
ASAN_OPTIONS="$full" ctest --preset sanitized -j "$(nproc)" -LE display || status=1
ASAN_OPTIONS="detect_leaks=0:abort_on_error=0" ctest --preset sanitized -j "$(nproc)" -L display -E "$leak_checked" ||
  status=1
ASAN_OPTIONS="$full" ctest --preset sanitized -j "$(nproc)" -R "$leak_checked" || status=1
exit "$status"
