// SPDX-License-Identifier: MIT
#include "formats/HeifCanvas.h"

#include <cstring>

namespace
{

// Bytes read from a range, refusing to run past its end.
class Reader
{
public:
    Reader(const unsigned char* begin, const unsigned char* end) : m_at(begin), m_end(end) {}

    // Compares with what remains instead of adding count to m_at, since a huge count from the file
    // could carry the pointer past the end.
    bool Has(size_t count) const { return size_t(m_end - m_at) >= count; }
    bool Skip(size_t count)
    {
        if (!Has(count))
            return Fail();
        m_at += count;
        return true;
    }
    // An unsigned integer of bytes bytes (0 to 8); 0 for none.
    uint64_t Number(size_t bytes)
    {
        uint64_t value = 0;
        if (!Has(bytes))
        {
            Fail();
            return 0;
        }
        // Most significant byte first: the bytes 01 02 give 1 << 8 | 2 = 258.
        for (size_t i = 0; i < bytes; ++i)
            value = value << 8 | *m_at++;
        return value;
    }
    const unsigned char* At() const { return m_at; }
    const unsigned char* End() const { return m_end; }
    bool Ok() const { return m_ok; }

private:
    // A failure lasts: with m_at at the end, later reads of one or more bytes fail too, so callers
    // can read several fields and ask Ok() once.
    bool Fail()
    {
        m_ok = false;
        m_at = m_end;
        return false;
    }

    const unsigned char* m_at;
    const unsigned char* m_end;
    bool m_ok = true;
};

// Points into the caller's bytes and owns nothing. The payload starts after the header, and end is
// one past the box's last byte.
struct Box
{
    char type[4];
    const unsigned char* payload;
    const unsigned char* end;
};

// The next box of the reader's range; false at its end or on a box that
// does not fit.
bool NextBox(Reader& reader, Box& box)
{
    // Asked with Has() rather than by reading, so that reaching the end of the boxes does not mark
    // the reader as failed.
    if (!reader.Has(8))
        return false;
    const unsigned char* start = reader.At();
    uint64_t size = reader.Number(4);
    std::memcpy(box.type, reader.At(), 4);
    reader.Skip(4);
    // A size of 1 means that the real one follows the type in 8 bytes; 0 means that the box runs
    // to the end of its range.
    if (size == 1)
        size = reader.Number(8);
    else if (size == 0)
        size = uint64_t(reader.End() - start);
    const uint64_t header = uint64_t(reader.At() - start);
    // The size counts the header too. A stated size of 4 is less than the 8 header bytes already
    // read, and size - header below would wrap around.
    if (!reader.Ok() || size < header || size > uint64_t(reader.End() - start))
        return false;
    box.payload = reader.At();
    box.end = start + size;
    reader.Skip(size_t(size - header));
    return true;
}

// Looks through the boxes side by side in the range, not inside them, and gives the first of that
// type. On false, box may hold the last one passed.
bool FindBox(const unsigned char* begin, const unsigned char* end, const char* type, Box& box)
{
    Reader reader(begin, end);
    while (NextBox(reader, box))
        if (std::memcmp(box.type, type, 4) == 0)
            return true;
    return false;
}

// A full box's version, with the reader past its version and flags.
unsigned FullBoxVersion(Reader& reader)
{
    const unsigned version = unsigned(reader.Number(1));
    reader.Skip(3);
    return version;
}

// The 4 bytes skipped in the payload are the meta box's version and flags; ReadHeifCanvas has
// checked that they are there.
bool PrimaryItem(const Box& meta, uint32_t& item)
{
    Box pitm;
    if (!FindBox(meta.payload + 4, meta.end, "pitm", pitm))
        return false;
    Reader reader(pitm.payload, pitm.end);
    item = uint32_t(reader.Number(FullBoxVersion(reader) == 0 ? 2 : 4));
    return reader.Ok();
}

bool ItemType(const Box& meta, uint32_t item, char type[4])
{
    Box iinf, infe;
    if (!FindBox(meta.payload + 4, meta.end, "iinf", iinf))
        return false;
    Reader entries(iinf.payload, iinf.end);
    // The entry count is passed over, not used: the walk ends where the boxes do.
    entries.Skip(FullBoxVersion(entries) == 0 ? 2 : 4);
    while (entries.Ok() && NextBox(entries, infe))
    {
        Reader reader(infe.payload, infe.end);
        const unsigned version = FullBoxVersion(reader);
        if (version < 2)
            continue; // no item type in the older forms
        const uint32_t id = uint32_t(reader.Number(version == 2 ? 2 : 4));
        reader.Skip(2);
        if (!reader.Has(4))
            return false;
        if (id == item)
        {
            std::memcpy(type, reader.At(), 4);
            return true;
        }
    }
    return false;
}

// The first bytes of the item's data, where its first extent lies.
bool ItemData(const unsigned char* file, size_t fileSize, const Box& meta, uint32_t item,
              const unsigned char*& data, size_t& size)
{
    Box iloc;
    if (!FindBox(meta.payload + 4, meta.end, "iloc", iloc))
        return false;
    Reader reader(iloc.payload, iloc.end);
    const unsigned version = FullBoxVersion(reader);
    const unsigned sizes = unsigned(reader.Number(2));
    // Four bits each: 0x4480 gives 4-byte offsets, 4-byte lengths, 8-byte bases and no index. A
    // field of size 0 takes no bytes and reads as 0.
    const size_t offsetSize = sizes >> 12, lengthSize = sizes >> 8 & 15, baseSize = sizes >> 4 & 15;
    const size_t indexSize = version >= 1 ? sizes & 15 : 0;
    const size_t idSize = version < 2 ? 2 : 4;
    const uint64_t count = reader.Number(idSize);
    // Ok() ends the loop once the data runs out, however large the stated count is.
    for (uint64_t i = 0; i < count && reader.Ok(); ++i)
    {
        const uint32_t id = uint32_t(reader.Number(idSize));
        const unsigned method = version >= 1 ? unsigned(reader.Number(2) & 15) : 0;
        reader.Skip(2); // data reference: this file
        const uint64_t base = reader.Number(baseSize);
        const uint64_t extents = reader.Number(2);
        uint64_t offset = 0, length = 0;
        // Every extent is read, though just the first is kept, because the next item's entry
        // starts after the last one.
        for (uint64_t e = 0; e < extents && reader.Ok(); ++e)
        {
            reader.Skip(indexSize);
            const uint64_t extentOffset = reader.Number(offsetSize);
            const uint64_t extentLength = reader.Number(lengthSize);
            if (e == 0)
                offset = extentOffset, length = extentLength;
        }
        if (!reader.Ok() || id != item)
            continue;
        const unsigned char* begin = file;
        uint64_t available = fileSize;
        Box idat;
        // Offsets count from the start of the file for method 0 and from the idat box's payload
        // for method 1; other methods are refused.
        if (method == 1)
        {
            if (!FindBox(meta.payload + 4, meta.end, "idat", idat))
                return false;
            begin = idat.payload;
            available = uint64_t(idat.end - idat.payload);
        }
        else if (method != 0)
            return false;
        // Subtracts instead of summing base and offset, which could wrap around. With 100 bytes
        // available and a base of 90, an offset of 20 exceeds the 10 left.
        if (extents == 0 || base > available || offset > available - base)
            return false;
        data = begin + base + offset;
        // A length of 0 means to the end of the file or the idat.
        const uint64_t rest = available - base - offset;
        // A length beyond the available bytes is cut to them, so the reader of the item's data
        // never passes their end.
        size = size_t(length == 0 || length > rest ? rest : length);
        return true;
    }
    return false;
}

} // namespace

// Goes from the primary item's number to its type and, for a grid or overlay, to its data, which
// states the canvas size. The width and height count only with STATED.
HeifCanvas ReadHeifCanvas(const unsigned char* data, size_t size, uint32_t& width, uint32_t& height)
{
    Box meta;
    uint32_t item = 0;
    char type[4];
    if (!FindBox(data, data + size, "meta", meta) || meta.end - meta.payload < 4 || !PrimaryItem(meta, item) ||
        !ItemType(meta, item, type))
        return HeifCanvas::DAMAGED;
    const bool grid = std::memcmp(type, "grid", 4) == 0;
    if (!grid && std::memcmp(type, "iovl", 4) != 0)
        return HeifCanvas::NONE;
    const unsigned char* itemData = nullptr;
    size_t itemSize = 0;
    if (!ItemData(data, size, meta, item, itemData, itemSize))
        return HeifCanvas::DAMAGED;
    Reader reader(itemData, itemData + itemSize);
    reader.Skip(1);
    // The lowest flag bit chooses 4-byte sides over 2-byte ones. A grid of 00 00 01 01 0F A0 0B B8
    // states 4000 x 3000.
    const size_t sideBytes = (reader.Number(1) & 1) ? 4 : 2;
    reader.Skip(grid ? 2 : 8); // rows and columns; or the fill colour
    width = uint32_t(reader.Number(sideBytes));
    height = uint32_t(reader.Number(sideBytes));
    return reader.Ok() ? HeifCanvas::STATED : HeifCanvas::DAMAGED;
}
