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

sys.path.insert(0, os.path.join(HERE, "lib"))
from heif_boxes import (box, child, children, coded_item, full_box, grid, heif_file, infe, ipma, ispe,  # noqa: E402
                        reference)
from heif_boxes import overlay as overlay_data  # noqa: E402


def single_tile(path):
    """The hvcC property and the coded data of a one-picture HEIC by heif-enc."""
    data = open(path, "rb").read()
    meta_start, meta_end = child(data, b"meta")
    pitm = child(data, b"pitm", meta_start + 4, meta_end)
    properties, coded = coded_item(path, struct.unpack(">H", data[pitm[0] + 4:pitm[0] + 6])[0])
    return next(p for p in properties if p[4:8] == b"hvcC"), coded


def tiled_heic(path, tiles, tile_width, tile_height, columns, rows, width, height, turn, overlay=None,
               padded_to=None):
    """A grid picture of the given tiles (hvcC, data), turned by turn * 90
    degrees anticlockwise, as phones write them: the grid's description in
    the meta box's idat, the tiles in mdat.

    overlay = (cell, canvas width, canvas height) puts an overlay ('iovl')
    in that cell of the grid instead of its tile: an overlay of that canvas,
    with the cell's tile as its one input and the tile's size as its own
    'ispe'. padded_to makes the file that long with a 'free' box."""
    grid_id, tile_ids = 1, list(range(2, 2 + len(tiles)))
    cells = list(tile_ids)
    entries = [infe(grid_id, b"grid")] + [infe(i, b"hvc1", hidden=True) for i in tile_ids]
    properties = [hvcc for hvcc, _ in tiles] + [ispe(tile_width, tile_height), ispe(width, height),
                                                box(b"irot", bytes([turn]))]
    tile_ispe, grid_ispe, irot = len(tiles) + 1, len(tiles) + 2, len(tiles) + 3
    associations = [(grid_id, [grid_ispe, 0x80 | irot])]
    associations += [(i, [0x80 | n + 1, tile_ispe]) for n, i in enumerate(tile_ids)]
    stored = [(grid_id, grid(rows, columns, width, height))]
    references = []
    if overlay:
        cell, canvas_width, canvas_height = overlay
        overlay_id = 2 + len(tiles)
        stored.append((overlay_id, overlay_data(canvas_width, canvas_height, [(0, 0)])))
        entries.append(infe(overlay_id, b"iovl", hidden=True))
        associations.append((overlay_id, [tile_ispe]))
        references.append(reference(b"dimg", overlay_id, [cells[cell]]))
        cells[cell] = overlay_id
    references.insert(0, reference(b"dimg", grid_id, cells))
    data = heif_file(grid_id, entries, references, properties, [ipma(associations)], stored,
                     list(zip(tile_ids, [coded for _, coded in tiles])), major=b"heic")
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
    structures(tiles)


def flat_png(path, width, height, colour=(128, 128, 128)):
    """A PNG of one colour, made quickly at any size."""
    row = b"\0" + bytes(colour) * width
    rows = zlib.compressobj(9)
    packed = b"".join(rows.compress(row) for _ in range(height)) + rows.flush()

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", packed) + chunk(b"IEND", b""))


def structures(tiles):
    """HEIF files whose boxes must be read as libheif reads them: which
    entry wins when an ID repeats, which boxes count. The sound ones show
    what grid_turned.heic shows, and are read as heif-convert reads them;
    the refused ones would take hundreds of megabytes, or make libheif's
    overlay code read outside its buffers."""
    pictures, refused_folder = OUT, os.path.join(OUT, "..", "refused")

    def write(folder, name, data, padded_to=None):
        if padded_to:
            data += box(b"free", bytes(padded_to - len(data) - 8))
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    # The 3 x 3 grid of 64 x 64 tiles of grid_turned.heic, in parts.
    grid_id, tile_ids = 1, list(range(2, 11))
    entries = [infe(grid_id, b"grid")] + [infe(i, b"hvc1", hidden=True) for i in tile_ids]
    properties = [hvcc for hvcc, _ in tiles] + [ispe(64, 64), ispe(180, 130), box(b"irot", bytes([1]))]
    grid_entry = (grid_id, [11, 0x80 | 12])
    tile_entries = [(i, [0x80 | n + 1, 10]) for n, i in enumerate(tile_ids)]
    tiling = reference(b"dimg", grid_id, tile_ids)
    stored = [(grid_id, grid(3, 3, 180, 130))]
    coded = list(zip(tile_ids, [data for _, data in tiles]))

    def tiled(entries=entries, references=(tiling,), ipmas=None):
        return heif_file(grid_id, entries, list(references), properties,
                         ipmas or [ipma([grid_entry] + tile_entries)], stored, coded)

    # Read as libheif reads them, these show the grid.
    write(pictures, "grid_two_ipma.heic", tiled(ipmas=[ipma([grid_entry]), ipma(tile_entries)]))
    write(pictures, "grid_uuid_reference.heic",
          tiled(references=[reference(b"uuid", grid_id, [2], user_type=bytes(range(16))), tiling]))
    # libheif takes an item's first 'dimg': the second names the tiles
    # backwards.
    write(pictures, "grid_second_dimg.heic",
          tiled(references=[tiling, reference(b"dimg", grid_id, tile_ids[::-1])]))
    # libheif keeps the first entry of an ID: item 2 stays a tile.
    write(pictures, "grid_repeated_item_entry.heic", tiled(entries=entries + [infe(2, b"grid")]))

    with tempfile.TemporaryDirectory() as work:
        def coded_picture(name, width, height, avif=False):
            source = os.path.join(work, name + ".png")
            out = os.path.join(work, name + (".avif" if avif else ".heic"))
            flat_png(source, width, height)
            if avif:
                run("avifenc", "-s", "10", source, out)
            else:
                run("heif-enc", "-q", "50", source, "-o", out)
            return coded_item(out, 1)

        small_properties, small = coded_picture("small", 64, 64)
        large_properties, _ = coded_picture("large", 8192, 8192)
        av1_properties, av1 = coded_picture("large", 8192, 8192, avif=True)

    def configuration(found):
        return [p for p in found if p[4:8] in (b"hvcC", b"av1C")][0]

    # A picture whose parameter sets state 8192 x 8192 while its 'ispe'
    # says 64 x 64: libde265 and dav1d allocate what the stream says
    # (390 MB and more), whatever the file claims. The HEVC slice is the
    # small picture's, as a few hundred bytes of a file hold it.
    large_config = configuration(large_properties)
    for name, config, data, brands in (("heic", large_config, small, b"mif1heic"),
                                       ("avif", configuration(av1_properties), av1, b"avifmif1")):
        kind = b"hvc1" if name == "heic" else b"av01"
        write(refused_folder, "%s_coded_at_8192_claims_64_by_64.%s" % (name, name),
              heif_file(1, [infe(1, kind)], [], [config, ispe(64, 64)], [ipma([(1, [0x81, 2])])], [], [(1, data)],
                        brands=brands))
    # A grid of one tile, and an overlay of one input, coded at 8192 x 8192,
    # in files large enough to claim all the pixels their boxes state.
    write(refused_folder, "heic_grid_tile_coded_at_8192_claims_513_by_1000.heic",
          heif_file(1, [infe(1, b"grid"), infe(2, b"hvc1", hidden=True)], [reference(b"dimg", 1, [2])],
                    [large_config, ispe(513, 1000)], [ipma([(1, [2]), (2, [0x81, 2])])],
                    [(1, grid(1, 1, 513, 1000))], [(2, small)]), padded_to=16384)
    write(refused_folder, "heic_overlay_input_coded_at_8192_claims_513_by_1000.heic",
          heif_file(1, [infe(1, b"iovl"), infe(2, b"hvc1", hidden=True)], [reference(b"dimg", 1, [2])],
                    [large_config, ispe(513, 1000)], [ipma([(1, [2]), (2, [0x81, 2])])],
                    [(1, overlay_data(513, 1000, [(0, 0)]))], [(2, small)]), padded_to=17408)

    # Item 1 is first a grid (or overlay) of one tile stating 12000 x 12000,
    # then a 64 x 64 picture, the 'ispe' of both: libheif decodes the first,
    # which took 1.65 GB when the last was counted.
    small_config = configuration(small_properties)
    for name, kind, description in (("grid", b"grid", grid(1, 1, 12000, 12000)),
                                    ("overlay", b"iovl", overlay_data(12000, 12000, [(0, 0)]))):
        write(refused_folder, "heic_item_1_%s_then_picture_claims_144_megapixels.heic" % name,
              heif_file(1, [infe(1, kind), infe(2, b"hvc1", hidden=True), infe(1, b"hvc1")],
                        [reference(b"dimg", 1, [2])], [small_config, ispe(64, 64)],
                        [ipma([(1, [0x81, 2]), (2, [0x81, 2])])], [(1, description)], [(2, small)]))

    # Overlays libheif 1.15 composes outside its buffers: an input placed
    # partly above or left of the canvas, and an input with an alpha
    # picture.
    def one_input_overlay(offset, alpha=False):
        entries = [infe(1, b"iovl"), infe(2, b"hvc1", hidden=True)]
        references = [reference(b"dimg", 1, [2])]
        props = [small_config, ispe(64, 64)]
        associations = [(1, [2]), (2, [0x81, 2])]
        data = [(2, small)]
        if alpha:
            entries.append(infe(3, b"hvc1", hidden=True))
            references.append(reference(b"auxl", 3, [2]))
            props.append(full_box(b"auxC", 0, 0, b"urn:mpeg:hevc:2015:auxid:1\0"))
            associations.append((3, [0x81, 2, 3]))
            data.append((3, small))
        return heif_file(1, entries, references, props, [ipma(associations)], [(1, overlay_data(64, 64, [offset]))], data)

    write(refused_folder, "heic_overlay_input_one_row_above_its_canvas.heic", one_input_overlay((0, -1)))
    write(refused_folder, "heic_overlay_input_up_and_left_of_its_canvas.heic", one_input_overlay((-8, -8)))
    write(refused_folder, "heic_overlay_input_with_alpha.heic", one_input_overlay((0, 0), alpha=True))
    # The same overlay with its input inside: it loads.
    write(pictures, "overlay_of_one_picture.heic", one_input_overlay((0, 0)))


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
