#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Makes a HEIC picture as phones write them, a grid of square tiles each
coded on its own, from a picture ImageMagick can read:
    python3 bench/make-tiled-heic.py source.png out.heic [tile side]
Debian 12's heif-enc codes a picture only whole, so each tile is coded by
heif-enc and the grid is put together as tests/fixtures/pictures'
grid_turned.heic is (scripts/make-picture-fixtures.py)."""

import concurrent.futures
import os
import runpy
import subprocess
import sys
import tempfile
import types

HERE = os.path.dirname(os.path.abspath(__file__))
# The fixture maker's HEIF box writers, run as a library (its name has a
# dash, so it cannot be imported by name).
fixtures = types.SimpleNamespace(**runpy.run_path(os.path.join(HERE, "..", "scripts", "make-picture-fixtures.py")))


def main(source, out, side=512):
    width, height = map(int, subprocess.run(["/usr/bin/identify", "-format", "%w %h", source], check=True,
                                            capture_output=True, text=True).stdout.split())
    columns, rows = -(-width // side), -(-height // side)
    with tempfile.TemporaryDirectory() as work:
        # The last row and column are cut by the grid; their tiles are
        # filled out by repeating the picture's edge, as encoders do.
        subprocess.run(["/usr/bin/convert", source, "-background", "none", "-virtual-pixel", "edge",
                        "-set", "option:distort:viewport", f"{columns * side}x{rows * side}+0+0",
                        "-distort", "SRT", "0", "+repage", "-crop", f"{side}x{side}", "+repage",
                        os.path.join(work, "tile%03d.png")], check=True)
        def coded(n):
            name = os.path.join(work, "tile%03d" % n)
            fixtures.run("heif-enc", "-q", "80", name + ".png", "-o", name + ".heic")
            return fixtures.single_tile(name + ".heic")
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
            tiles = list(pool.map(coded, range(columns * rows)))
    fixtures.tiled_heic(out, tiles, side, side, columns, rows, width, height, 0)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], *(int(a) for a in sys.argv[3:4]))
