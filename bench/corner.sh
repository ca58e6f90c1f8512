#!/usr/bin/env bash
# Times a batch conversion against the tools people would otherwise use for
# the same 48 x 56 crop, on the same pictures, in one run:
#   bash bench/corner.sh            # 6000 x 4000 pictures (a few minutes)
#   bash bench/corner.sh --small    # 600 x 400, a quick check that it runs
# Prints the median wall time (hyperfine), the peak memory (/usr/bin/time -v)
# and the ratios. Measures only; it asserts nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
size=6000x4000
runs=10
if [ "${1:-}" = "--small" ]; then
  size=600x400
  runs=3
fi

bash scripts/deps.sh hyperfine time imagemagick libvips-tools libjpeg-turbo-progs python3
bash scripts/build.sh >/dev/null

work=build-bench
rm -rf "$work"
mkdir -p "$work"
exe="$PWD/build/lumbrake"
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
rm source.ppm

# name|command, for each picture; the batch conversion writes <name>.mug and
# error.log here.
commands=()
for picture in big.jpg big-progressive.jpg big.png big-interlaced.png small.jpg small.png; do
  commands+=("lumbrake $picture|env -u DISPLAY $exe $picture")
  commands+=("vips $picture|vips crop $picture vips-out.jpg 0 0 48 56")
  commands+=("convert $picture|$magick $picture -crop 48x56+0+0 convert-out.jpg")
  case "$picture" in
    *.jpg) commands+=("djpeg $picture|djpeg -crop 48x56+0+0 -outfile djpeg-out.ppm $picture") ;;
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

python3 - <<'PY'
rows = {}
for line in open("results.txt"):
    name, median, peak = line.strip().split("|")
    rows[name] = (float(median), int(peak) / 1024)

print(f"\n{'command':34} {'median ms':>10} {'peak MB':>8}")
for name, (median, peak) in rows.items():
    print(f"{name:34} {median * 1000:10.1f} {peak:8.1f}")

def ratio(a, b):
    return rows[a][0] / rows[b][0]

print("\nRatios of median wall time (lower is better for lumbrake):")
for picture in ["big.jpg", "big-progressive.jpg", "big.png", "big-interlaced.png"]:
    small = "small.jpg" if picture.endswith(".jpg") else "small.png"
    ours = f"lumbrake {picture}"
    print(f"{picture:22} ours/vips {ratio(ours, 'vips ' + picture):6.3f}"
          f"   ours/convert {ratio(ours, 'convert ' + picture):6.3f}"
          f"   ours/ours-48x56 {ratio(ours, 'lumbrake ' + small):6.3f}"
          f"   peak-48x56 {rows[ours][1] - rows['lumbrake ' + small][1]:+6.1f} MB")
PY
