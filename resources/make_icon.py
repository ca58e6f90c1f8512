#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the program's icon (48 x 48, at most 256 colours) and writes it
into the folder named as its argument as lumbrake.xpm, compiled into the
GTK build, lumbrake.ico, the Windows icon resource, and lumbrake.png, the
icon installed for desktop menus. The build runs it."""
import math
import os
import struct
import sys
import zlib

SIZE = 48


def pixel(x, y):
    # Night-blue background, lighter towards the top.
    r, g, b = 20 + y // 3, 30 + y // 2, 90 + (47 - y)
    # A head and shoulders, the portrait being captured.
    head = math.hypot(x - 24, y - 19) <= 9
    shoulders = y >= 32 and math.hypot((x - 24) * 0.8, y - 48) <= 15
    if head or shoulders:
        r, g, b = 235, 170, 90
    # The capture box: an inverted outline.
    if 8 <= x <= 39 and 4 <= y <= 43 and (x in (8, 39) or y in (4, 43)):
        r, g, b = 255 - r, 255 - g, 255 - b
    return r & 0xF8, g & 0xF8, b & 0xF8


def main():
    here = sys.argv[1]
    os.makedirs(here, exist_ok=True)
    pixels = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    colours = sorted({c for row in pixels for c in row})
    assert len(colours) <= 256
    index = {c: i for i, c in enumerate(colours)}

    chars = "".join(chr(c) for c in range(35, 127) if chr(c) not in '\\"')
    code = [chars[i // len(chars)] + chars[i % len(chars)] for i in range(len(colours))]
    with open(os.path.join(here, "lumbrake.xpm"), "w") as out:
        out.write("/* XPM */\nstatic const char* const lumbrake_xpm[] = {\n")
        out.write('"%d %d %d 2",\n' % (SIZE, SIZE, len(colours)))
        for c, rgb in zip(code, colours):
            out.write('"%s c #%02X%02X%02X",\n' % ((c,) + rgb))
        for row in pixels:
            out.write('"%s",\n' % "".join(code[index[p]] for p in row))
        out.write("};\n")

    # One 8-bit image: header, 256-entry palette, rows bottom-up, AND mask.
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)
    palette += b"\0" * (1024 - len(palette))
    xor = b"".join(bytes(index[p] for p in row) for row in reversed(pixels))
    mask = b"\0" * (8 * SIZE)  # rows of 48 bits padded to 64: all opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0,
                         len(xor) + len(mask), 0, 0, 256, 0)
    image = header + palette + xor + mask
    with open(os.path.join(here, "lumbrake.ico"), "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, 1))
        out.write(struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 22))
        out.write(image)

    # RGB, no filtering, as desktops read it from the icon theme.
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)
    with open(os.path.join(here, "lumbrake.png"), "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
