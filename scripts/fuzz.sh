#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang in build-fuzz/ and runs each for the
# given number of seconds (default 60), starting from the checked-in corpus;
# or only the readers named after the seconds, by their corpus folder.
# Inputs found to be new are kept in build-fuzz/corpus/, failing inputs in
# build-fuzz/artifacts/; a failure ends the run with a non-zero status.
#   bash scripts/fuzz.sh 3600               # an hour per reader
#   bash scripts/fuzz.sh 2700 corner batch  # 45 minutes each of two
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
bash scripts/lib/deps.sh clang libclang-rt-14-dev
LUMBRAKE_DLIB_PREFIX=$(bash scripts/lib/dlib.sh linux | tail -n 1)
export LUMBRAKE_DLIB_PREFIX
cmake --preset fuzzing >/dev/null
# corpus folder:target, one per reader
readers=(sprite:sprite_reader_fuzzer registry:wine_registry_reader_fuzzer corner:corner_decoder_fuzzer
         batch:batch_picture_fuzzer exif:exif_orientation_fuzzer heif:heif_structure_fuzzer)
if [ $# -gt 0 ]; then
  chosen=()
  for name in "$@"; do
    found=""
    for reader in "${readers[@]}"; do
      [ "${reader%%:*}" = "$name" ] && found="$reader"
    done
    [ -n "$found" ] || { echo "fuzz.sh: no reader '$name' (${readers[*]%%:*})" >&2; exit 2; }
    chosen+=("$found")
  done
  readers=("${chosen[@]}")
fi
cmake --build --preset fuzzing -j "$(nproc)" --target "${readers[@]#*:}"

# ASan keeps freed memory back (its quarantine) to catch a later use of
# it, and with it the process grows on no input at all: with its default,
# the corner reader's run reached the limit below after about half an
# hour; with 32 MiB it grew to 259 MB in four minutes, without any to
# 123 MB in the same time, running twice as many inputs. A long run is
# meant to end by its clock: here freed memory is reused at once and goes
# back to the system. A use of freed memory is still found until the
# memory is handed out again, and the sanitized test suite keeps the
# quarantine.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=0:allocator_release_to_os_interval_ms=500
# The system libraries' own leaks, each with its reason, as in the tests.
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The readers run side by side, each on one core, and each ends by its own
# clock; their reports follow in the order above.
run_reader() {
  local corpus="${1%%:*}" target="${1#*:}"
  mkdir -p "build-fuzz/corpus/$corpus" build-fuzz/artifacts
  # An input taking over 5 s counts as a hang; one allocating over 512 MiB at
  # once, or growing the process past 1 GiB, as a finding: no small file
  # may claim that much.
  # A claim of many pixels needs file size behind it: the whole-picture
  # reader may grow inputs well past its largest seed (16 KB), which
  # libFuzzer would otherwise keep as the most.
  local length=() limits=(-rss_limit_mb=1024 -malloc_limit_mb=512) seeds="tests/fuzz/corpus/$corpus"
  [ "$corpus" = batch ] && length=(-max_len=65536)
  if [ "$corpus" = heif ]; then
    # Edited as boxes from every HEIF picture the suites read, sound or
    # refused. A few kilobytes of boxes must not take 300 MB of pixels:
    # that limit, on each allocation, is what finds a memory bomb here. The
    # process itself grows by some 20 MB a minute of memory the sanitizer's
    # allocator keeps back from libheif's, dav1d's and libde265's many
    # sizes: a run that ended at 1 GiB after 41 minutes held 33 MB of live
    # allocations. A 45-minute run is given room for that.
    length=(-max_len=65536)
    limits=(-rss_limit_mb=2048 -malloc_limit_mb=300)
    seeds=build-fuzz/seeds/heif
    rm -rf "$seeds"
    mkdir -p "$seeds"
    cp tests/fixtures/pictures/*.heic tests/fixtures/pictures/*.avif tests/fixtures/refused/heic_* \
      tests/fixtures/refused/avif_* "$seeds/"
  fi
  "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=5 \
    "${limits[@]}" "${length[@]}" \
    -dict="tests/fuzz/$corpus.dict" -artifact_prefix="build-fuzz/artifacts/$corpus-" \
    -print_final_stats=1 "build-fuzz/corpus/$corpus" "$seeds" \
    >"build-fuzz/$corpus.log" 2>&1
}
runs=()
for reader in "${readers[@]}"; do
  run_reader "$reader" &
  runs+=($!)
done
status=0
for index in "${!readers[@]}"; do
  corpus="${readers[$index]%%:*}"
  echo "== ${readers[$index]#*:}, ${seconds} s"
  if ! wait "${runs[$index]}"; then
    status=1
    tail -n 60 "build-fuzz/$corpus.log"
  fi
  grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" "build-fuzz/$corpus.log" || true
done
exit "$status"
