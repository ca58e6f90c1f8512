# SPDX-License-Identifier: MIT
"""Writers of the ISO boxes of a HEIF file, for test pictures put together
from coded pictures that the formats' own encoders made
(scripts/make-picture-fixtures.py): every box as the file holds it, so that
a test can write the structures a reader must get right (repeated entries,
several boxes of a kind, references of any type) as plainly as sound ones.
All integers are big-endian, as in the file."""

import struct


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


def infe(item, kind, hidden=False, version=2):
    """An item entry: version 2 holds a 16-bit ID, 3 a 32-bit one."""
    return full_box(b"infe", version, 1 if hidden else 0,
                    struct.pack(">HH4s" if version == 2 else ">IH4s", item, 0, kind) + b"\0")


def iinf(entries, count=None):
    return full_box(b"iinf", 0, 0, struct.pack(">H", len(entries) if count is None else count) + b"".join(entries))


def reference(kind, source, targets, user_type=b""):
    """One reference of an 'iref' box of version 0. A 'uuid' reference
    carries its 16-byte user type in its box header."""
    payload = user_type + struct.pack(">HH", source, len(targets)) + b"".join(struct.pack(">H", t) for t in targets)
    return box(kind, payload)


def iref(references):
    return full_box(b"iref", 0, 0, b"".join(references))


def ipma(entries):
    """Associations of version 0 with 7-bit indices: (item, [index, ...]),
    an index with 0x80 set marking the property essential."""
    return full_box(b"ipma", 0, 0, struct.pack(">I", len(entries)) + b"".join(
        struct.pack(">HB", item, len(indices)) + bytes(indices) for item, indices in entries))


def iprp(properties, ipmas):
    return box(b"iprp", box(b"ipco", b"".join(properties)) + b"".join(ipmas))


def ispe(width, height):
    return full_box(b"ispe", 0, 0, struct.pack(">II", width, height))


def grid(rows, columns, width, height):
    return struct.pack(">BBBBHH", 0, 0, rows - 1, columns - 1, width, height)


def overlay(width, height, offsets, fill=(0, 0, 0, 0xFFFF)):
    """An overlay's description with 32-bit fields: version 0, flags 1, the
    fill colour (four u16), the canvas, then each input's (x, y)."""
    return struct.pack(">BB4HII", 0, 1, *fill, width, height) + b"".join(struct.pack(">ii", x, y) for x, y in offsets)


def heif_file(primary, entries, references, properties, ipmas, stored, coded, brands=b"mif1heic", major=None):
    """A whole file. stored: (item, bytes) kept in the meta box's idat
    (construction method 1), as phones keep a grid's description; coded:
    (item, bytes) in mdat at file offsets (method 0), each in one extent."""
    def meta(offsets):
        locations = struct.pack(">BBH", 0x44, 0, len(stored) + len(coded))
        at = 0
        for item, data in stored:
            locations += struct.pack(">HHHHII", item, 1, 0, 1, at, len(data))
            at += len(data)
        locations += b"".join(struct.pack(">HHHHII", item, 0, 0, 1, offset, len(data))
                              for (item, data), offset in zip(coded, offsets))
        return full_box(b"meta", 0, 0, b"".join([
            full_box(b"hdlr", 0, 0, struct.pack(">I4s12x", 0, b"pict") + b"\0"),
            full_box(b"pitm", 0, 0, struct.pack(">H", primary)),
            iinf(entries) if isinstance(entries, list) else entries,
            full_box(b"iloc", 1, 0, locations),
            box(b"idat", b"".join(data for _, data in stored)),
            iref(references) if references else b"",
            iprp(properties, ipmas)]))

    ftyp = box(b"ftyp", (major or brands[:4]) + struct.pack(">I", 0) + brands)
    start = len(ftyp) + len(meta([0] * len(coded))) + 8  # the sizes do not depend on the offsets
    offsets = []
    for _, data in coded:
        offsets.append(start)
        start += len(data)
    return ftyp + meta(offsets) + box(b"mdat", b"".join(data for _, data in coded))


def coded_item(path, item):
    """The properties (each a whole box, in association order) and the
    coded data of one item of a file an encoder wrote, its data in the
    file's own extents (construction method 0)."""
    data = open(path, "rb").read()
    meta_start, meta_end = child(data, b"meta")
    meta_start += 4  # version and flags
    properties_box = child(data, b"iprp", meta_start, meta_end)
    ipco = child(data, b"ipco", *properties_box)
    properties = [data[s - 8:e] for _, s, e in children(data, *ipco)]
    at, _ = child(data, b"ipma", *properties_box)
    version, flags = data[at], data[at + 3] & 1
    at += 4
    associated = []
    count = struct.unpack(">I", data[at:at + 4])[0]
    at += 4
    for _ in range(count):
        id_size = 2 if version < 1 else 4
        entry = int.from_bytes(data[at:at + id_size], "big")
        at += id_size
        n = data[at]
        at += 1
        index_size = 2 if flags else 1
        indices = [int.from_bytes(data[at + i * index_size:at + (i + 1) * index_size], "big") & (0x7FFF if flags else 0x7F)
                   for i in range(n)]
        at += n * index_size
        if entry == item:
            associated = [properties[i - 1] for i in indices if i]
            break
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
    for _ in range(number(2 if version < 2 else 4)):
        item_id = number(2 if version < 2 else 4)
        if version:
            number(2)  # construction method: the file's offsets, as encoders write
        number(2)  # data reference
        base = number(base_size)
        coded = b""
        for _ in range(number(2)):
            number(index_size)
            offset, length = base + number(offset_size), number(length_size)
            coded += data[offset:offset + length]
        if item_id == item:
            return associated, coded
    raise ValueError("no data for item %d" % item)
