#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times the capture window on a player's pictures, from pressing Return on
# the chosen file to the picture painted in the window, and from the file
# selector gone to the picture painted, which is what the program itself
# spends; reads the process's peak memory once it is painted; and times the
# start-up to the file selector when the game's settings must be searched
# for in a home of 50 Wine prefixes, against WINEPREFIX naming the game's:
#   bash bench/window.sh                      # every picture, 5 runs each
#   bash bench/window.sh --small              # fewer runs, a quick check that it runs
#   bash bench/window.sh --against OTHER      # and another build's lumbrake, run by turns
#   bash bench/window.sh --only PICTURE       # that picture alone (and the 48 x 56 one)
# The 48 x 56 picture is also chosen by a double-click in the selector's list
# and by Return there, beside the typed path the other pictures take.
# References, measured in the same run: each photo's decoder on its own
# (djpeg, dwebp, and for HEIF bench/reference/HeifDecode.cpp, libheif as the
# program calls it but with libheif's own libde265 decoder, one thread to a
# picture, where the program starts one per core), and a bare toolkit
# program that shows the same file selector and then a white window
# (bench/reference/BareSelector.cpp): the floor of the time from Return,
# most of which is GTK's selector; and the same with a white bitmap of a
# photo's view size, what GTK and the X server take to show it. Memory is
# compared with each photo's RGB size, above a 48 x 56 picture's run.
# (Debian's own python3 runs the driver: python3-xlib is installed for it.)
# Measures only; it asserts nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=5
against=""
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --small) runs=2 ;;
    --against) against=$(realpath "$2"); shift ;;
    --only) only="$2"; shift ;;
    *) echo "bench/window.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/lib/deps.sh hyperfine imagemagick libjpeg-turbo-progs webp libheif-examples libheif-dev python3 python3-xlib
bash scripts/build.sh >/dev/null

repo="$PWD"
work="$PWD/build-bench/window"
rm -rf "$work"
mkdir -p "$work"
exe="$PWD/build/lumbrake"
probe="$PWD/build/tests/host_settings_probe"
cd "$work"
g++ -O2 -std=c++17 "$repo/bench/reference/HeifDecode.cpp" $(pkg-config --cflags --libs libheif) -o heif-decode
g++ -O2 -std=c++17 "$repo/bench/reference/BareSelector.cpp" $(wx-config --cxxflags --libs) -o bare-selector

echo "Making the pictures..."
# A photo-like picture with a white top-left corner, where the window is
# looked at to see that the picture has been painted.
/usr/bin/convert -size 6000x4000 gradient:navy-orange -attenuate 0.3 +noise Gaussian \
  -fill white -draw 'rectangle 0,0 199,199' source.ppm
/usr/bin/convert source.ppm -quality 90 -sampling-factor 2x2 photo-6000x4000.jpg
/usr/bin/convert source.ppm -crop 1600x1200+0+0 +repage -quality 90 -sampling-factor 2x2 photo-1600x1200.jpg
/usr/bin/convert source.ppm -crop 48x56+0+0 +repage -quality 90 -sampling-factor 2x2 photo-48x56.jpg
# A phone photo of a person: the face (tests/fixtures/pictures/astronaut.png,
# enlarged), about 400 pixels wide, which the window finds and frames.
/usr/bin/convert source.ppm -crop 4000x3000+0+0 +repage \
  \( "$repo/tests/fixtures/pictures/astronaut.png" -resize 450% \) -geometry +1500+400 -composite \
  -quality 90 -sampling-factor 2x2 face-4000x3000.jpg
# A person a few metres off in a phone photo (a face of about 195 pixels,
# 4.9 % of the width), which the finer search after the first paint finds;
# and a small picture whose face is about 50 pixels wide, which the first
# search finds in a copy the detector doubles.
/usr/bin/convert source.ppm -crop 4000x3000+0+0 +repage \
  \( "$repo/tests/fixtures/pictures/astronaut.png" -resize 220% \) -geometry +2200+900 -composite \
  -quality 90 -sampling-factor 2x2 far-face-4000x3000.jpg
/usr/bin/convert source.ppm -crop 500x375+0+0 +repage \
  \( "$repo/tests/fixtures/pictures/astronaut.png" -resize 57% \) -geometry +150+40 -composite \
  -quality 90 -sampling-factor 2x2 small-face-500x375.jpg
# A phone's photos: a JPEG, a HEIC as phones write it (a grid of 512 x 512
# tiles, coded as bench/make-tiled-heic.py codes them), the same HEIC as one
# coded picture, and a WebP.
/usr/bin/convert source.ppm -crop 4032x3024+0+0 +repage phone.png
/usr/bin/convert phone.png -quality 90 -sampling-factor 2x2 photo-4032x3024.jpg
/usr/bin/python3 "$repo/bench/make-tiled-heic.py" phone.png grid-4032x3024.heic 512
heif-enc --quality 80 --output single-4032x3024.heic phone.png >/dev/null
/usr/bin/convert source.ppm -crop 4000x3000+0+0 +repage webp.png
cwebp -quiet -q 90 webp.png -o photo-4000x3000.webp
rm source.ppm phone.png webp.png

decoders=(
  'djpeg -outfile /dev/null photo-6000x4000.jpg'
  'djpeg -outfile /dev/null photo-4032x3024.jpg'
  './heif-decode grid-4032x3024.heic'
  './heif-decode single-4032x3024.heic'
  'dwebp -quiet -ppm -o /dev/null photo-4000x3000.webp'
)
hyperfine -N --style none --warmup 1 --runs "$runs" --export-json decoders.json "${decoders[@]}" >/dev/null 2>&1

xvfb-run -a -s '-screen 0 1600x1200x24 -noreset' /usr/bin/python3 - "$exe" "$runs" "$against" "$only" <<'PY'
import json, os, statistics, subprocess, sys, time
from Xlib import X, display as xdisplay, error as xerror

exe, runs, against, only = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
screen = xdisplay.Display()

# A player's home with 50 Wine prefixes as launchers lay them out, each
# user.reg of a real prefix's size; one of them, a Lutris game's, holds the
# game's settings, which the program must search them all to find.
home = os.path.abspath("home")
def make_prefix(prefix, game):
    os.makedirs(prefix + "/drive_c/Games/Caldrith/users", exist_ok=True)
    os.makedirs(prefix + "/dosdevices", exist_ok=True)
    if not os.path.lexists(prefix + "/dosdevices/c:"):
        os.symlink("../drive_c", prefix + "/dosdevices/c:")
    with open(prefix + "/user.reg", "w") as reg:
        reg.write("WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n")
        for key in range(2500):
            reg.write(f"[Software\\\\Vendor{key % 40}\\\\Application{key}] 1700000000\n#time=1da2b3c4d5e6f70\n"
                      f"\"Setting\"=\"value {key}\"\n\"Size\"=dword:0000{key % 10:04d}\n\n")
            if game and key == 1200:
                reg.write("[Software\\\\Brelund\\\\Caldrith] 1700000000\n"
                          "\"Location\"=\"C:\\\\Games\\\\Caldrith\"\n\n")
prefixes = ([f"{home}/.local/share/Steam/steamapps/compatdata/{2000 + i}/pfx" for i in range(20)] +
            [f"{home}/.var/app/com.usebottles.bottles/data/bottles/bottles/bottle{i}" for i in range(10)] +
            [f"{home}/.local/share/wineprefixes/prefix{i}" for i in range(10)] +
            [f"{home}/Games/game{i}" for i in range(10)])
for prefix in prefixes:
    make_prefix(prefix, prefix == prefixes[-1])
os.makedirs(f"{home}/.config/lutris/games", exist_ok=True)
for i in range(10):
    with open(f"{home}/.config/lutris/games/game{i}-1700000000.yml", "w") as game:
        game.write(f"game:\n  exe: {home}/Games/game{i}/drive_c/game.exe\n  prefix: {home}/Games/game{i}\n")
assert len(prefixes) == 50

base = dict(os.environ, HOME=home, LANG="C.UTF-8", LC_ALL="C.UTF-8", NO_AT_BRIDGE="1",
            GSETTINGS_BACKEND="memory", XDG_CONFIG_HOME="")
env = dict(base, WINEPREFIX="")
named = dict(base, WINEPREFIX=prefixes[-1])

def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.split()

def window_of(pid, title, seconds=60):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = xdotool("search", "--all", "--onlyvisible", "--pid", str(pid), "--name", title)
        if found:
            return int(found[0])
        time.sleep(0.005)
    raise SystemExit(f"no window '{title}'")

def painted(window):
    # A pixel inside the box over the white corner.
    try:
        pixel = screen.create_resource_object("window", window).get_image(2, 2, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
    except Exception:
        return False
    return all(value >= 240 for value in pixel[:3])

def peak_kib(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0

def shown(window):
    try:
        return screen.create_resource_object("window", window).get_attributes().map_state == X.IsViewable
    except xerror.XError:
        return False

# A folder holding the 48 x 56 picture alone, where the selector opens for
# the ways of choosing in its list: its one file, listed first and
# selected, is chosen by a double-click on its row or by Return.
os.makedirs("chosen", exist_ok=True)
subprocess.run(["cp", "photo-48x56.jpg", "chosen/"], check=True)
FIRST_ROW = (300, 84)  # in GTK's selector, as it opens at 1096 x 822

def one_run(picture, program_path=exe, view=None, how="typed"):
    environment = dict(env, BARE_VIEW=view) if view else dict(env)
    if how != "typed":
        environment["XDG_PICTURES_DIR"] = os.path.abspath("chosen")
    program = subprocess.Popen([program_path], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        selector = window_of(program.pid, "^Select a file to capture from$")
        xdotool("windowfocus", "--sync", str(selector))
        if how == "typed":
            xdotool("key", "--window", str(selector), "ctrl+l")
            xdotool("type", "--window", str(selector), os.path.abspath(picture))
        time.sleep(0.5 if how == "typed" else 1)  # the selector takes the typed path in, or lists its folder
        # A selector still open after a few seconds did not take the
        # choice (a completion list shown late takes the Return): the
        # choice is made again, and timed from then. A double-click is
        # timed from its second press, 80 ms after its first.
        for attempt in range(5):
            start = time.monotonic()
            if how == "double-click":
                xdotool("mousemove", "--window", str(selector), *map(str, FIRST_ROW),
                        "click", "--repeat", "2", "--delay", "80", "1")
                start += 0.08
            else:
                xdotool("key", "--window", str(selector), "Return")
            while shown(selector) and time.monotonic() - start < 5:
                time.sleep(0.001)
            if not shown(selector):
                break
        else:
            raise SystemExit(f"the selector never took {picture} ({how})")
        gone = time.monotonic()
        frame = window_of(program.pid, "^Vultane v2.0$")
        while not painted(frame):
            if time.monotonic() - start > 60:
                raise SystemExit(f"{picture} never painted")
            time.sleep(0.002)
        end = time.monotonic()
        return end - start, end - gone, peak_kib(program.pid)
    finally:
        program.kill()
        program.wait()

def one_run_again(*args, **kwargs):
    # A run whose window never came is run again, twice at most, and said.
    for attempt in range(3):
        try:
            return one_run(*args, **kwargs)
        except SystemExit as failure:
            print(f"run again: {args[0]} {kwargs.get('how', 'typed')}: {failure}", file=sys.stderr)
            if attempt == 2:
                raise

def to_selector(environment):
    start = time.monotonic()
    program = subprocess.Popen([exe], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window_of(program.pid, "^Select a file to capture from$")
        return time.monotonic() - start
    finally:
        program.kill()
        program.wait()

to_selector(env)  # the first run reads everything from disk
# The two start-ups take turns, four times as often as a picture is timed:
# a start-up varies by tens of milliseconds, the search costs a few.
searching_runs, direct_runs = [], []
for _ in range(4 * runs):
    searching_runs.append(to_selector(env))
    direct_runs.append(to_selector(named))
searching = statistics.median(searching_runs) * 1000
direct = statistics.median(direct_runs) * 1000

pictures = {  # picture: (its decoder's command, its RGB size in MiB)
    "photo-48x56.jpg": (None, 0),
    "photo-1600x1200.jpg": (None, 1600 * 1200 * 3 / 2**20),
    "photo-6000x4000.jpg": (0, 6000 * 4000 * 3 / 2**20),
    "photo-4032x3024.jpg": (1, 4032 * 3024 * 3 / 2**20),
    "grid-4032x3024.heic": (2, 4032 * 3024 * 3 / 2**20),
    "single-4032x3024.heic": (3, 4032 * 3024 * 3 / 2**20),
    "photo-4000x3000.webp": (4, 4000 * 3000 * 3 / 2**20),
    "face-4000x3000.jpg": (None, 4000 * 3000 * 3 / 2**20),
    "far-face-4000x3000.jpg": (None, 4000 * 3000 * 3 / 2**20),
    "small-face-500x375.jpg": (None, 500 * 375 * 3 / 2**20),
}
decoders = [r["median"] * 1000 for r in json.load(open("decoders.json"))["results"]]
if only:
    pictures = {name: value for name, value in pictures.items() if name in (only, "photo-48x56.jpg")}

def medians(measured):
    return (statistics.median(m[0] for m in measured) * 1000, statistics.median(m[1] for m in measured) * 1000,
            max(m[2] for m in measured) / 1024)

# Programs compared take turns, run by run, so that both meet the machine
# in the same state.
programs = [("this build", exe)] + ([("--against", against)] if against else [])
results = {name: {} for name, _ in programs}
for picture in pictures:
    for _, path in programs:
        one_run_again(picture, path)  # the first run reads everything from disk
    measured = {name: [] for name, _ in programs}
    for _ in range(runs):
        for name, path in programs:
            measured[name].append(one_run_again(picture, path))
    for name, _ in programs:
        results[name][picture] = medians(measured[name])
bare = medians([one_run_again("photo-48x56.jpg", "./bare-selector") for _ in range(runs + 1)][1:])
# The other ways of choosing the 48 x 56 picture, here and in the bare
# program.
ways = {}
for how in ("double-click", "return-in-list"):
    ways[how] = {name: medians([one_run_again("photo-48x56.jpg", path, how=how) for _ in range(runs + 1)][1:])
                 for name, path in programs + [("bare toolkit program", "./bare-selector")]}
# The toolkit's own cost of a window the size of a photo's view: the bare
# program drawing a white bitmap of that size (a 4032 x 3024 photo at a
# third), the part of "after selector" that is GTK and the X server's.
BARE_VIEW = "1344x1008"
bare_view = medians([one_run_again("photo-48x56.jpg", "./bare-selector", BARE_VIEW) for _ in range(runs + 1)][1:])

mine = results["this build"]
baseline = mine["photo-48x56.jpg"][2]
print(f"\n{'picture':24} {'from Return ms':>15} {'after selector ms':>18} {'decoder ms':>11} {'ratio':>6} "
      f"{'peak MB':>8} {'above 48x56 / RGB':>18}")
for picture, (decoder, rgb) in pictures.items():
    whole, after, peak = mine[picture]
    reference = decoders[decoder] if decoder is not None else None
    print(f"{picture:24} {whole:15.1f} {after:18.1f} " +
          (f"{reference:11.1f} {after / reference:6.2f} " if reference else f"{'':11} {'':6} ") +
          f"{peak:8.1f} " + (f"{(peak - baseline) / rgb:18.2f}" if rgb else ""))
print(f"{'bare toolkit program':24} {bare[0]:15.1f} {bare[1]:18.1f} {'':11} {'':6} {bare[2]:8.1f}")
print(f"{'bare, ' + BARE_VIEW + ' bitmap':24} {bare_view[0]:15.1f} {bare_view[1]:18.1f} {'':11} {'':6} {bare_view[2]:8.1f}")
print("\nTargets: after the selector / decoder <= 1.0 (6000x4000 JPEG, both HEIC, WebP), <= 1.3 (4032x3024 JPEG);"
      "\nmemory above the 48 x 56 run / RGB size <= 1.0. From Return, over the bare toolkit program's "
      f"{bare[0]:.1f} ms:")
print("  " + ", ".join(f"{picture} {mine[picture][0] / bare[0]:.2f}" for picture in pictures))
print("\nThe 48 x 56 picture chosen in the selector's list, from the choice to painted:")
for how, measured in ways.items():
    print(f"  {how:15} " + ", ".join(f"{name} {m[0]:.1f} ms" for name, m in measured.items()) +
          f"; this build / bare {measured['this build'][0] / measured['bare toolkit program'][0]:.2f}")
if against:
    theirs = results["--against"]
    print(f"\nFrom Return, this build / {against}:")
    for picture in pictures:
        print(f"  {picture:24} {mine[picture][0]:8.1f} / {theirs[picture][0]:8.1f} ms = "
              f"{mine[picture][0] / theirs[picture][0]:.3f}; after the selector "
              f"{mine[picture][1]:7.1f} / {theirs[picture][1]:7.1f} ms = {mine[picture][1] / theirs[picture][1]:.3f}")
print(f"\nStart to the file selector, medians of {4 * runs}: {searching:.1f} ms searching a home of 50 prefixes, "
      f"{direct:.1f} ms with WINEPREFIX naming the game's: the search costs {searching - direct:.1f} ms "
      f"({searching / direct:.2f} x).")
PY

# The search alone, without the window's start-up around it, which varies
# by more than the search costs: the settings probe of the tests reads the
# game's settings as the window does, searching the same home or reading
# the prefix WINEPREFIX names.
hyperfine -N --style none --warmup 3 --runs $((10 * runs)) --export-json probe.json \
  "env HOME=$work/home WINEPREFIX= XDG_CONFIG_HOME= XDG_DATA_HOME= $probe" \
  "env HOME=$work/home WINEPREFIX=$work/home/Games/game9 $probe" >/dev/null 2>&1
/usr/bin/python3 - <<'PY'
import json
searching, named = (r["median"] * 1000 for r in json.load(open("probe.json"))["results"])
print(f"\nReading the settings alone, medians: {searching:.1f} ms searching the 50 prefixes, {named:.1f} ms "
      f"reading the one WINEPREFIX names: the search costs {searching - named:.1f} ms.")
PY
