#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times a batch conversion against the tools people would otherwise use for
# the same 48 x 56 crop, and WebP, HEIC and AVIF pictures against their
# formats' own decoders (dwebp, heif-convert), on the same pictures, in one
# run:
#   bash bench/corner.sh            # 6000 x 4000 pictures (a few minutes)
#   bash bench/corner.sh --small    # 600 x 400, a quick check that it runs
# Prints the median wall time (hyperfine), the peak memory (/usr/bin/time),
# the shared libraries each run of ours maps, the time the window takes to
# show its file selector, and the ratios. The reference for our own changes
# is the program built in one piece (build-bench-whole/), as Windows has it:
# everything in one executable, the toolkit's libraries loaded at start.
# Measures only; it asserts nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
size=6000x4000
runs=10
startups=5
if [ "${1:-}" = "--small" ]; then
  size=600x400
  runs=3
  startups=3
fi

bash scripts/lib/deps.sh hyperfine time imagemagick libvips-tools libjpeg-turbo-progs python3 webp \
  libheif-examples libavif-bin
bash scripts/build.sh >/dev/null
dlib=$(bash scripts/lib/dlib.sh linux | tail -n 1)
cmake -S . -B build-bench-whole -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DLUMBRAKE_SEPARATE_TOOLKIT=OFF -DLUMBRAKE_DLIB_PREFIX="$dlib" >/dev/null
cmake --build build-bench-whole -j "$(nproc)" --target lumbrake >/dev/null

work=build-bench
rm -rf "$work"
mkdir -p "$work"
repo="$PWD"
exe="$repo/build/lumbrake"
# No display for any command: a batch run needs none.
unset DISPLAY WAYLAND_DISPLAY
whole="$PWD/build-bench-whole/lumbrake"
magick=/usr/bin/convert
cd "$work"

echo "Making the pictures ($size)..."
"$magick" -size "$size" gradient:navy-orange -attenuate 0.3 +noise Gaussian source.ppm
"$magick" source.ppm -quality 90 -sampling-factor 2x2 big.jpg
"$magick" source.ppm -quality 90 -sampling-factor 2x2 -interlace JPEG big-progressive.jpg
"$magick" source.ppm big.png
"$magick" source.ppm -interlace PNG big-interlaced.png
"$magick" source.ppm -crop 48x56+0+0 +repage -quality 90 -sampling-factor 2x2 small.jpg
"$magick" source.ppm -crop 48x56+0+0 +repage small.png
"$magick" source.ppm -crop 48x56+0+0 +repage small.bmp
rm source.ppm
for picture in big small; do
  cwebp -quiet -q 80 "$picture.png" -o "$picture.webp"
  heif-enc -q 80 "$picture.png" -o "$picture.heic" >/dev/null
  avifenc -s 10 "$picture.png" "$picture.avif" >/dev/null
done

# name|command, for each picture; the batch conversion writes <name>.mug and
# error.log here.
commands=()
for picture in big.jpg big-progressive.jpg big.png big-interlaced.png small.jpg small.png small.bmp; do
  commands+=("lumbrake $picture|$exe $picture")
  commands+=("in one piece $picture|$whole $picture")
  commands+=("vips $picture|vips crop $picture vips-out.jpg 0 0 48 56")
  commands+=("convert $picture|$magick $picture -crop 48x56+0+0 convert-out.jpg")
  case "$picture" in
    *.jpg) commands+=("djpeg $picture|djpeg -crop 48x56+0+0 -outfile djpeg-out.ppm $picture") ;;
  esac
done
# Against the formats' own decoders, each writing the whole picture in its
# plainest output (a batch run writes a portrait of the corner).
for picture in big.webp small.webp big.heic small.heic big.avif small.avif; do
  commands+=("lumbrake $picture|$exe $picture")
  commands+=("in one piece $picture|$whole $picture")
  case "$picture" in
    *.webp) commands+=("decoder $picture|dwebp -quiet -ppm $picture -o dwebp-out.ppm") ;;
    *) commands+=("decoder $picture|heif-convert --quiet $picture heif-out.y4m") ;;
  esac
done

: >results.txt
for entry in "${commands[@]}"; do
  name="${entry%%|*}"
  command="${entry#*|}"
  hyperfine --style none --warmup 1 --runs "$runs" -i --export-json timing.json "$command" >/dev/null 2>&1
  median=$(python3 -c 'import json; print(json.load(open("timing.json"))["results"][0]["median"])')
  # The batch conversion ends with its start-up failure status by design.
  /usr/bin/time -f '%M' -o peak.txt sh -c "$command" >/dev/null 2>&1 || true
  peak=$(tail -n 1 peak.txt)
  echo "$name|$median|$peak" >>results.txt
done

# The shared objects the dynamic loader maps for a run, and their names.
: >libraries.txt
for entry in "lumbrake big.jpg|$exe big.jpg" "lumbrake big.png|$exe big.png" \
             "lumbrake small.bmp|$exe small.bmp" "lumbrake small.webp|$exe small.webp" \
             "lumbrake small.heic|$exe small.heic" "in one piece big.jpg|$whole big.jpg"; do
  name="${entry%%|*}"
  rm -f loader.*
  # shellcheck disable=SC2086 # the command's words
  env LD_DEBUG=files LD_DEBUG_OUTPUT="$PWD/loader" ${entry#*|} || true
  count=$(cat loader.* | grep -c 'generating link map' || true)
  echo "$name|$count" >>libraries.txt
done
rm -f loader.*

# From the start to the file selector's window, on a display of its own,
# with a Wine prefix that holds the game (without one the program would ask
# for the game's folder first).
source "$repo/scripts/lib/game-prefix.sh"
make_game_prefix prefix
startup() {
  local program="$1" times=() i start pid
  for ((i = 0; i < startups; i++)); do
    start=$(date +%s%N)
    env WINEPREFIX="$PWD/prefix" HOME="$PWD" "$program" >/dev/null 2>&1 &
    pid=$!
    timeout 60 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Select a file to capture from$' >/dev/null || true
    times+=($(( ($(date +%s%N) - start) / 1000 )))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (startups + 1) / 2 ))p"
}
xvfb-run -a -s '-screen 0 1600x1200x24 -noreset' bash -c "
  $(declare -f startup)
  startups=$startups
  startup '$whole' >/dev/null  # the first start reads everything from disk
  echo \"window in one piece|\$(startup '$whole')\"
  echo \"window|\$(startup '$exe')\"" >startup.txt

python3 - <<'PY'
rows = {}
for line in open("results.txt"):
    name, median, peak = line.strip().split("|")
    rows[name] = (float(median) * 1000, int(peak) / 1024)

print(f"\n{'command':34} {'median ms':>10} {'peak MB':>8}")
for name, (median, peak) in rows.items():
    print(f"{name:34} {median:10.1f} {peak:8.1f}")

print("\nShared objects the loader maps (LD_DEBUG=files):")
for line in open("libraries.txt"):
    name, count = line.strip().split("|")
    print(f"  {name:32} {count:>4}")

startup = dict(line.strip().split("|") for line in open("startup.txt"))
print("\nStart to file selector, median (ms):")
for name, micros in startup.items():
    print(f"  {name:32} {int(micros) / 1000:7.1f}")

def time(name):
    return rows[name][0]

print("\nRatios of median wall time (targets: /djpeg <= 2, /vips <= 0.2, /convert < 1, peak <= 8 MB):")
for picture, jpeg in [("big.jpg", "big.jpg"), ("big.png", "big.jpg"), ("small.jpg", "small.jpg"),
                      ("small.png", "small.jpg")]:
    ours = f"lumbrake {picture}"
    print(f"  {picture:22} /djpeg {jpeg:10} {time(ours) / time('djpeg ' + jpeg):6.2f}"
          f"   /vips {time(ours) / time('vips ' + picture):6.3f}"
          f"   /convert {time(ours) / time('convert ' + picture):6.3f}"
          f"   peak {rows[ours][1]:5.1f} MB"
          f"   /in one piece {time(ours) / time('in one piece ' + picture):6.3f}")
print("Without a target (the toolkit reads them whole):")
for picture in ["big-progressive.jpg", "big-interlaced.png", "small.bmp"]:
    ours = f"lumbrake {picture}"
    print(f"  {picture:22} /vips {time(ours) / time('vips ' + picture):6.3f}"
          f"   /convert {time(ours) / time('convert ' + picture):6.3f}"
          f"   /in one piece {time(ours) / time('in one piece ' + picture):6.3f}")
print("Against the format's own decoder (dwebp, heif-convert; target <= 1.2):")
for picture in ["big.webp", "small.webp", "big.heic", "small.heic", "big.avif", "small.avif"]:
    ours = f"lumbrake {picture}"
    print(f"  {picture:22} /decoder {time(ours) / time('decoder ' + picture):6.3f}"
          f"   peak {rows[ours][1]:6.1f} MB (decoder {rows['decoder ' + picture][1]:6.1f} MB)"
          f"   /in one piece {time(ours) / time('in one piece ' + picture):6.3f}")
print(f"Window start-up / in one piece (target <= 1.1): "
      f"{int(startup['window']) / int(startup['window in one piece']):.3f}")
PY
