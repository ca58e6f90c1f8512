#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Makes the WebP, HEIC and AVIF pictures in tests/fixtures/pictures with
the formats' own encoders (cwebp, img2webp, heif-enc, avifenc), from
pictures drawn here. The tests compare the program's decoding of them with
the formats' own decoders (dwebp, heif-convert).

A phone's HEIC is a grid of tiles, often turned by an 'irot' property;
heif-enc writes neither, so "grid_turned.heic" is put together here from
tiles that heif-enc encoded. Run once; the files are committed. With
--refused, only the files made from them: those of tests/fixtures/refused
and "grid_overlay_tile.heic"."""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "fixtures", "pictures")


def png(path, width, height, pixel, channels=3, depth=8):
    """A PNG of pixel(x, y) -> channel values (0-255, or 0-65535 at depth 16)."""
    colour = {3: 2, 4: 6}[channels]
    fmt = ">%dH" % channels if depth == 16 else "%dB" % channels
    rows = b"".join(b"\0" + b"".join(struct.pack(fmt, *pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def scene(width, height):
    """Smooth enough for lossy encoders, with a mark that shows a turn."""
    def pixel(x, y):
        mark = 255 if x < width // 4 and y < height // 5 else 0
        return (x * 255 // max(width - 1, 1), y * 255 // max(height - 1, 1), max(mark, (x + 2 * y) % 64 * 2))
    return pixel


def with_alpha(pixel, width):
    return lambda x, y: pixel(x, y) + (x * 255 // max(width - 1, 1),)


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# --- ISO boxes, for the tiled HEIC ------------------------------------------

def box(kind, payload):
    return struct.pack(">I", 8 + len(payload)) + kind + payload


def full_box(kind, version, flags, payload):
    return box(kind, struct.pack(">I", version << 24 | flags) + payload)


def children(data, start=0, end=None):
    """(kind, payload start, payload end) of each box in data[start:end]."""
    end = len(data) if end is None else end
    while start + 8 <= end:
        size, kind = struct.unpack(">I4s", data[start:start + 8])
        yield kind, start + 8, start + size
        start += size


def child(data, kind, start=0, end=None):
    return next((s, e) for k, s, e in children(data, start, end) if k == kind)


def single_tile(path):
    """The hvcC property and the coded data of a one-picture HEIC by heif-enc."""
    data = open(path, "rb").read()
    meta_start, meta_end = child(data, b"meta")
    meta_start += 4  # version and flags
    pitm = child(data, b"pitm", meta_start, meta_end)
    item = struct.unpack(">H", data[pitm[0] + 4:pitm[0] + 6])[0]
    iprp = child(data, b"iprp", meta_start, meta_end)
    ipco = child(data, b"ipco", *iprp)
    hvcc = next(data[s - 8:e] for k, s, e in children(data, *ipco) if k == b"hvcC")
    iloc = child(data, b"iloc", meta_start, meta_end)
    version = data[iloc[0]]
    at = iloc[0] + 4
    offset_size, length_size = data[at] >> 4, data[at] & 15
    base_size, index_size = data[at + 1] >> 4, (data[at + 1] & 15 if version else 0)

    def number(size):
        nonlocal at
        value = int.from_bytes(data[at:at + size], "big")
        at += size
        return value

    at += 2
    count = number(2 if version < 2 else 4)
    for _ in range(count):
        item_id = number(2 if version < 2 else 4)
        if version:
            number(2)  # construction method: the file's offsets, as heif-enc writes
        number(2)  # data reference
        base = number(base_size)
        coded = b""
        for _ in range(number(2)):
            number(index_size)
            offset, length = base + number(offset_size), number(length_size)
            coded += data[offset:offset + length]
        if item_id == item:
            return hvcc, coded
    raise ValueError("no data for the primary item")


def tiled_heic(path, tiles, tile_width, tile_height, columns, rows, width, height, turn, overlay=None,
               padded_to=None):
    """A grid picture of the given tiles (hvcC, data), turned by turn * 90
    degrees anticlockwise, as phones write them.

    overlay = (cell, canvas width, canvas height) puts an overlay ('iovl')
    in that cell of the grid instead of its tile: an overlay of that canvas,
    with the cell's tile as its one input and the tile's size as its own
    'ispe'. padded_to makes the file that long with a 'free' box."""
    grid_id, tile_ids = 1, list(range(2, 2 + len(tiles)))
    cells = list(tile_ids)
    grid = struct.pack(">BBBBHH", 0, 0, rows - 1, columns - 1, width, height)
    infe = [full_box(b"infe", 2, 0, struct.pack(">HH4s", grid_id, 0, b"grid") + b"\0")]
    infe += [full_box(b"infe", 2, 1, struct.pack(">HH4s", i, 0, b"hvc1") + b"\0") for i in tile_ids]  # hidden
    properties = [hvcc for hvcc, _ in tiles] + [
        full_box(b"ispe", 0, 0, struct.pack(">II", tile_width, tile_height)),
        full_box(b"ispe", 0, 0, struct.pack(">II", width, height)),
        box(b"irot", bytes([turn]))]
    tile_ispe, grid_ispe, irot = len(tiles) + 1, len(tiles) + 2, len(tiles) + 3
    ipma = [struct.pack(">HB", grid_id, 2) + bytes([grid_ispe, 0x80 | irot])]
    ipma += [struct.pack(">HB", i, 2) + bytes([0x80 | n + 1, tile_ispe]) for n, i in enumerate(tile_ids)]
    coded_tiles = [coded for _, coded in tiles]
    # Item data kept in the meta box's idat: (item, bytes).
    stored = [(grid_id, grid)]
    references = []
    if overlay:
        cell, canvas_width, canvas_height = overlay
        overlay_id = 2 + len(tiles)
        # Version 0, flags 1 (32-bit sizes), a fill colour of four u16s, the
        # canvas, then one offset (i32 x, i32 y) per input.
        stored.append((overlay_id, struct.pack(">BB4HIIii", 0, 1, 0, 0, 0, 0xFFFF, canvas_width, canvas_height, 0, 0)))
        infe.append(full_box(b"infe", 2, 1, struct.pack(">HH4s", overlay_id, 0, b"iovl") + b"\0"))
        ipma.append(struct.pack(">HB", overlay_id, 1) + bytes([tile_ispe]))
        references.append(box(b"dimg", struct.pack(">HHH", overlay_id, 1, cells[cell])))
        cells[cell] = overlay_id
    references.insert(0, box(b"dimg", struct.pack(">HH", grid_id, len(cells)) +
                             b"".join(struct.pack(">H", i) for i in cells)))

    # As phones do: the grid's description in the meta box's idat
    # (construction method 1), the tiles in mdat (method 0, file offsets).
    def meta(offsets):
        iloc = struct.pack(">BBH", 0x44, 0, len(stored) + len(tiles))
        at = 0
        for item, data in stored:
            iloc += struct.pack(">HHHHII", item, 1, 0, 1, at, len(data))
            at += len(data)
        iloc += b"".join(struct.pack(">HHHHII", item, 0, 0, 1, offset, len(coded))
                         for item, offset, coded in zip(tile_ids, offsets, coded_tiles))
        return full_box(b"meta", 0, 0, b"".join([
            full_box(b"hdlr", 0, 0, struct.pack(">I4s12x", 0, b"pict") + b"\0"),
            full_box(b"pitm", 0, 0, struct.pack(">H", grid_id)),
            full_box(b"iinf", 0, 0, struct.pack(">H", len(infe)) + b"".join(infe)),
            full_box(b"iloc", 1, 0, iloc),
            box(b"idat", b"".join(data for _, data in stored)),
            full_box(b"iref", 0, 0, b"".join(references)),
            box(b"iprp", box(b"ipco", b"".join(properties)) +
                full_box(b"ipma", 0, 0, struct.pack(">I", len(ipma)) + b"".join(ipma)))]))

    ftyp = box(b"ftyp", b"heic" + struct.pack(">I", 0) + b"mif1heic")
    start = len(ftyp) + len(meta([0] * len(tiles))) + 8  # the sizes do not depend on the offsets
    offsets = []
    for coded in coded_tiles:
        offsets.append(start)
        start += len(coded)
    data = ftyp + meta(offsets) + box(b"mdat", b"".join(coded_tiles))
    if padded_to:
        data += box(b"free", bytes(padded_to - len(data) - 8))
    with open(path, "wb") as f:
        f.write(data)


def grid_tiles(path):
    """The tiles (hvcC, data) of a grid picture made by tiled_heic, in the
    grid's order."""
    data = open(path, "rb").read()
    meta_start, meta_end = child(data, b"meta")
    meta_start += 4
    iprp = child(data, b"iprp", meta_start, meta_end)
    ipco = child(data, b"ipco", *iprp)
    hvccs = [data[s - 8:e] for k, s, e in children(data, *ipco) if k == b"hvcC"]
    iloc = child(data, b"iloc", meta_start, meta_end)
    at = iloc[0] + 4 + 2
    count = struct.unpack(">H", data[at:at + 2])[0]
    at += 2
    coded = []
    for _ in range(count):
        item, method, _, _, offset, length = struct.unpack(">HHHHII", data[at:at + 16])
        at += 16
        if method == 0:  # the tiles, in mdat; the grid is in idat
            coded.append(data[offset:offset + length])
    return list(zip(hvccs, coded))


def refused():
    """Small files claiming huge pictures, from the fixtures: each must be
    refused before anything of the claimed size is allocated; and a sound
    overlay beside them."""
    def edit(source, name, change):
        data = bytearray(open(os.path.join(OUT, source), "rb").read())
        change(data)
        with open(os.path.join(OUT, "..", "refused", name), "wb") as f:
            f.write(data)

    def ispe(data, width, height, only=None):
        at = data.find(b"ispe")
        while at >= 0:
            if only is None or struct.unpack(">II", data[at + 8:at + 16]) == only:
                data[at + 8:at + 16] = struct.pack(">II", width, height)
            at = data.find(b"ispe", at + 1)

    def grid(data, width, height):
        at = data.find(b"idat") + 4
        data[at + 4:at + 8] = struct.pack(">HH", width, height)

    def canvas(data):
        assert data[12:16] == b"VP8X"
        data[24:30] = (16383).to_bytes(3, "little") * 2

    edit("animated.webp", "webp_canvas_claims_268_megapixels.webp", canvas)
    edit("odd.heic", "heic_claims_900_megapixels.heic", lambda d: ispe(d, 30000, 30000))
    edit("grid_turned.heic", "heic_grid_claims_900_megapixels.heic",
         lambda d: (grid(d, 30000, 30000), ispe(d, 30000, 30000, (180, 130))))
    # libheif allocates what the grid states: 5 GB and a minute, before
    # the grid's size was held to the rule too.
    edit("grid_turned.heic", "heic_grid_claims_900_megapixels_beyond_its_size.heic",
         lambda d: grid(d, 30000, 30000))
    # A tile that is an overlay whose canvas, a fill colour around one
    # 64 x 64 input, is as large as the file's size allows any picture:
    # libheif allocated it whole (808 and 963 MB) before it was refused.
    tiles = grid_tiles(os.path.join(OUT, "grid_turned.heic"))
    refused_folder = os.path.join(OUT, "..", "refused")
    tiled_heic(os.path.join(refused_folder, "heic_grid_tile_overlay_claims_273_megapixels.heic"), tiles,
               64, 64, 3, 3, 180, 130, 1, overlay=(4, 18758, 14576))
    tiled_heic(os.path.join(refused_folder, "heic_grid_tile_overlay_claims_326_megapixels.heic"), tiles,
               64, 64, 3, 3, 180, 130, 1, overlay=(4, 18758, 17400), padded_to=20000)
    # The same picture with a sound overlay in the middle: its canvas is
    # its input's, so it shows what grid_turned.heic shows.
    tiled_heic(os.path.join(OUT, "grid_overlay_tile.heic"), tiles, 64, 64, 3, 3, 180, 130, 1,
               overlay=(4, 64, 64))


def main():
    if sys.argv[1:] == ["--refused"]:
        refused()  # from the pictures already made
        return 0
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        def source(name, width, height, alpha=False, depth=8):
            path = os.path.join(work, name + ".png")
            pixel = scene(width, height)
            if depth == 16:
                pixel8 = pixel
                pixel = lambda x, y: tuple(min(v * 257 + (x * 37 + y * 11) % 200, 65535) for v in pixel8(x, y))
            png(path, width, height, with_alpha(pixel, width) if alpha else pixel, 4 if alpha else 3, depth)
            return path

        def out(name):
            return os.path.join(OUT, name)

        odd = source("odd", 131, 97)
        odd_alpha = source("odd_alpha", 131, 97, alpha=True)
        deep = source("deep", 131, 97, depth=16)
        small = source("small", 20, 10)

        run("cwebp", "-quiet", "-q", "80", odd, "-o", out("lossy.webp"))
        run("cwebp", "-quiet", "-lossless", odd, "-o", out("lossless.webp"))
        run("cwebp", "-quiet", "-q", "80", "-exact", odd_alpha, "-o", out("lossy_alpha.webp"))
        run("cwebp", "-quiet", "-lossless", "-exact", odd_alpha, "-o", out("lossless_alpha.webp"))
        run("cwebp", "-quiet", "-q", "80", small, "-o", out("small.webp"))
        # Large enough for areas well inside it, which libwebp decodes alone.
        run("cwebp", "-quiet", "-q", "80", source("wide", 640, 480), "-o", out("wide.webp"))
        second = source("second", 131, 97)
        png(second, 131, 97, lambda x, y: (0, 0, 255))
        run("img2webp", "-lossy", "-q", "80", odd, second, "-o", out("animated.webp"))

        run("heif-enc", "-q", "80", odd, "-o", out("odd.heic"))
        # Even sides: one coded picture, not a grid, in rows of blocks that
        # decode side by side (x265 writes wavefronts).
        run("heif-enc", "-q", "80", source("rows", 512, 384), "-o", out("wavefronts.heic"))
        run("heif-enc", "-q", "80", odd_alpha, "-o", out("alpha.heic"))
        run("heif-enc", "-q", "80", "-b", "10", deep, "-o", out("ten_bit.heic"))
        run("avifenc", "-s", "10", odd, out("odd.avif"))
        run("avifenc", "-s", "10", odd_alpha, out("alpha.avif"))
        run("avifenc", "-s", "10", "-d", "10", odd, out("ten_bit.avif"))
        run("avifenc", "-s", "10", "-d", "12", odd, out("twelve_bit.avif"))

        # 3 x 3 tiles of 64 x 64, cut to 180 x 130, turned a quarter: upright,
        # wider than a Windows window can be narrow.
        whole = scene(192, 192)
        tiles = []
        for row in range(3):
            for column in range(3):
                name = os.path.join(work, "tile%d%d" % (row, column))
                png(name + ".png", 64, 64, lambda x, y: whole(64 * column + x, 64 * row + y))
                run("heif-enc", "-q", "90", name + ".png", "-o", name + ".heic")
                tiles.append(single_tile(name + ".heic"))
        tiled_heic(out("grid_turned.heic"), tiles, 64, 64, 3, 3, 180, 130, 1)
    refused()
    return 0


if __name__ == "__main__":
    sys.exit(main())
