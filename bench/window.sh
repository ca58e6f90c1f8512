#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times the capture window on pictures of three sizes, from pressing Return
# on the chosen file to the picture painted in the window, and reads the
# process's peak memory once it is painted; and the start-up to the file
# selector when the game's settings must be searched for in a home of 50
# Wine prefixes, against WINEPREFIX naming the game's:
#   bash bench/window.sh            # 48 x 56, 1600 x 1200, 6000 x 4000 JPEG, a face photo
#   bash bench/window.sh --small    # fewer runs, a quick check that it runs
# The reference, measured in the same run, is djpeg decoding the largest
# picture to nothing; memory is compared with the largest picture's pixels.
# (Debian's own python3 runs the driver: python3-xlib is installed for it.)
# Measures only; it asserts nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=5
if [ "${1:-}" = "--small" ]; then
  runs=2
fi

bash scripts/deps.sh hyperfine imagemagick libjpeg-turbo-progs python3 python3-xlib
bash scripts/build.sh >/dev/null

repo="$PWD"
work="$PWD/build-bench/window"
rm -rf "$work"
mkdir -p "$work"
exe="$PWD/build/lumbrake"
probe="$PWD/build/tests/host_settings_probe"
cd "$work"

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
rm source.ppm

hyperfine --style none --warmup 1 --runs "$runs" --export-json djpeg.json \
  'djpeg -outfile /dev/null photo-6000x4000.jpg' >/dev/null 2>&1

xvfb-run -a -s '-screen 0 1600x1200x24 -noreset' /usr/bin/python3 - "$exe" "$runs" <<'PY'
import json, os, statistics, subprocess, sys, time
from Xlib import X, display as xdisplay

exe, runs = sys.argv[1], int(sys.argv[2])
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

def one_run(picture):
    program = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        selector = window_of(program.pid, "^Select a file to capture from$")
        xdotool("windowfocus", "--sync", str(selector))
        xdotool("key", "--window", str(selector), "ctrl+l")
        xdotool("type", "--window", str(selector), os.path.abspath(picture))
        time.sleep(0.5)  # the selector takes the typed path in
        start = time.monotonic()
        xdotool("key", "--window", str(selector), "Return")
        frame = window_of(program.pid, "^Vultane v2.0$")
        while not painted(frame):
            if time.monotonic() - start > 60:
                raise SystemExit(f"{picture} never painted")
            time.sleep(0.002)
        return time.monotonic() - start, peak_kib(program.pid)
    finally:
        program.kill()
        program.wait()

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

results = {}
for picture in ["photo-48x56.jpg", "photo-1600x1200.jpg", "photo-6000x4000.jpg", "face-4000x3000.jpg"]:
    one_run(picture)  # the first run reads everything from disk
    measured = [one_run(picture) for _ in range(runs)]
    results[picture] = (statistics.median(t for t, _ in measured) * 1000,
                        max(p for _, p in measured) / 1024)

djpeg = json.load(open("djpeg.json"))["results"][0]["median"] * 1000
print(f"\n{'picture':24} {'to first paint ms':>18} {'peak MB':>8}")
for picture, (ms, mb) in results.items():
    print(f"{picture:24} {ms:18.1f} {mb:8.1f}")
print(f"{'djpeg 6000x4000 to null':24} {djpeg:18.1f}")
print(f"\nStart to the file selector, medians of {4 * runs}: {searching:.1f} ms searching a home of 50 prefixes, "
      f"{direct:.1f} ms with WINEPREFIX naming the game's: the search costs {searching - direct:.1f} ms "
      f"({searching / direct:.2f} x).")
largest = results["photo-6000x4000.jpg"]
baseline = results["photo-48x56.jpg"][1]
rgb = 6000 * 4000 * 3 / 1024 / 1024
print("\nRatios (targets: time / djpeg <= 1.5, memory above the 48 x 56 run / RGB size <= 1.5):")
print(f"  6000x4000 time / djpeg            {largest[0] / djpeg:6.2f}")
print(f"  6000x4000 memory over baseline    {largest[1] - baseline:6.1f} MB of {rgb:.1f} MB RGB: "
      f"{(largest[1] - baseline) / rgb:5.2f}")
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
