// SPDX-License-Identifier: MIT
#include "decoders/HeifCanvas.h"

#include "formats/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

struct Box
{
    char type[4];
    const unsigned char* payload;
    const unsigned char* end;
};

// The next box of the reader's range; false at its end or on a box that
// does not fit.
bool NextBox(ByteReader& reader, Box& box)
{
    if (!reader.Has(8))
        return false;
    const unsigned char* start = reader.Here();
    uint64_t size = reader.BigEndian(4);
    std::memcpy(box.type, reader.Here(), 4);
    reader.Skip(4);
    if (size == 1)
        size = reader.BigEndian(8);
    else if (size == 0)
        size = uint64_t(reader.End() - start);
    const uint64_t header = uint64_t(reader.Here() - start);
    if (!reader.Ok() || size < header || size > uint64_t(reader.End() - start))
        return false;
    box.payload = reader.Here();
    box.end = start + size;
    reader.Skip(size_t(size - header));
    return true;
}

bool FindBox(const unsigned char* begin, const unsigned char* end, const char* type, Box& box)
{
    ByteReader reader(begin, size_t(end - begin));
    while (NextBox(reader, box))
        if (std::memcmp(box.type, type, 4) == 0)
            return true;
    return false;
}

// A full box's version, with the reader past its version and flags.
unsigned FullBoxVersion(ByteReader& reader)
{
    const unsigned version = unsigned(reader.BigEndian(1));
    reader.Skip(3);
    return version;
}

bool PrimaryItem(const Box& meta, uint32_t& item)
{
    Box pitm;
    if (!FindBox(meta.payload + 4, meta.end, "pitm", pitm))
        return false;
    ByteReader reader(pitm.payload, size_t(pitm.end - pitm.payload));
    item = uint32_t(reader.BigEndian(FullBoxVersion(reader) == 0 ? 2 : 4));
    return reader.Ok();
}

struct Item
{
    uint32_t id;
    char type[4];
};

// Every item the file lists, with its type; false where the list cannot
// be followed.
bool Items(const Box& meta, std::vector<Item>& items)
{
    Box iinf, infe;
    if (!FindBox(meta.payload + 4, meta.end, "iinf", iinf))
        return false;
    ByteReader entries(iinf.payload, size_t(iinf.end - iinf.payload));
    entries.Skip(FullBoxVersion(entries) == 0 ? 2 : 4);
    while (entries.Ok() && NextBox(entries, infe))
    {
        ByteReader reader(infe.payload, size_t(infe.end - infe.payload));
        const unsigned version = FullBoxVersion(reader);
        if (version < 2)
            continue; // no item type in the older forms
        Item item;
        item.id = uint32_t(reader.BigEndian(version == 2 ? 2 : 4));
        reader.Skip(2);
        if (!reader.Has(4))
            return false;
        std::memcpy(item.type, reader.Here(), 4);
        items.push_back(item);
    }
    return entries.Ok();
}

// The first bytes of the item's data, where its first extent lies.
bool ItemData(const unsigned char* file, size_t fileSize, const Box& meta, uint32_t item,
              const unsigned char*& data, size_t& size)
{
    Box iloc;
    if (!FindBox(meta.payload + 4, meta.end, "iloc", iloc))
        return false;
    ByteReader reader(iloc.payload, size_t(iloc.end - iloc.payload));
    const unsigned version = FullBoxVersion(reader);
    const unsigned sizes = unsigned(reader.BigEndian(2));
    const size_t offsetSize = sizes >> 12, lengthSize = sizes >> 8 & 15, baseSize = sizes >> 4 & 15;
    const size_t indexSize = version >= 1 ? sizes & 15 : 0;
    const size_t idSize = version < 2 ? 2 : 4;
    const uint64_t count = reader.BigEndian(idSize);
    for (uint64_t i = 0; i < count && reader.Ok(); ++i)
    {
        const uint32_t id = uint32_t(reader.BigEndian(idSize));
        const unsigned method = version >= 1 ? unsigned(reader.BigEndian(2) & 15) : 0;
        reader.Skip(2); // data reference: this file
        const uint64_t base = reader.BigEndian(baseSize);
        const uint64_t extents = reader.BigEndian(2);
        uint64_t offset = 0, length = 0;
        for (uint64_t e = 0; e < extents && reader.Ok(); ++e)
        {
            reader.Skip(indexSize);
            const uint64_t extentOffset = reader.BigEndian(offsetSize);
            const uint64_t extentLength = reader.BigEndian(lengthSize);
            if (e == 0)
                offset = extentOffset, length = extentLength;
        }
        if (!reader.Ok() || id != item)
            continue;
        const unsigned char* begin = file;
        uint64_t available = fileSize;
        Box idat;
        if (method == 1)
        {
            if (!FindBox(meta.payload + 4, meta.end, "idat", idat))
                return false;
            begin = idat.payload;
            available = uint64_t(idat.end - idat.payload);
        }
        else if (method != 0)
            return false;
        if (extents == 0 || base > available || offset > available - base)
            return false;
        data = begin + base + offset;
        // A length of 0 means to the end of the file or the idat.
        const uint64_t rest = available - base - offset;
        size = size_t(length == 0 || length > rest ? rest : length);
        return true;
    }
    return false;
}

// The size a grid or an overlay item states in its data.
bool StatedSize(const unsigned char* file, size_t fileSize, const Box& meta, const Item& item, uint32_t& width,
                uint32_t& height)
{
    const unsigned char* itemData = nullptr;
    size_t itemSize = 0;
    if (!ItemData(file, fileSize, meta, item.id, itemData, itemSize))
        return false;
    const bool grid = std::memcmp(item.type, "grid", 4) == 0;
    ByteReader reader(itemData, itemSize);
    reader.Skip(1);
    const size_t sideBytes = (reader.BigEndian(1) & 1) ? 4 : 2;
    reader.Skip(grid ? 2 : 8); // rows and columns; or the fill colour
    width = uint32_t(reader.BigEndian(sideBytes));
    height = uint32_t(reader.BigEndian(sideBytes));
    return reader.Ok();
}

} // namespace

HeifCanvas ReadHeifCanvas(const unsigned char* data, size_t size, uint32_t& width, uint32_t& height)
{
    Box meta;
    uint32_t primary = 0;
    std::vector<Item> items;
    if (!FindBox(data, data + size, "meta", meta) || meta.end - meta.payload < 4 || !PrimaryItem(meta, primary) ||
        !Items(meta, items) ||
        std::none_of(items.begin(), items.end(), [primary](const Item& item) { return item.id == primary; }))
        return HeifCanvas::DAMAGED;
    // The primary picture brings others with it (its alpha, which may be
    // made of tiles too), so the largest such canvas of any item counts.
    HeifCanvas canvas = HeifCanvas::NONE;
    for (const Item& item : items)
    {
        if (std::memcmp(item.type, "grid", 4) != 0 && std::memcmp(item.type, "iovl", 4) != 0)
            continue;
        uint32_t itemWidth = 0, itemHeight = 0;
        if (!StatedSize(data, size, meta, item, itemWidth, itemHeight))
            return HeifCanvas::DAMAGED;
        if (canvas == HeifCanvas::NONE || uint64_t(itemWidth) * itemHeight > uint64_t(width) * height)
        {
            width = itemWidth;
            height = itemHeight;
        }
        canvas = HeifCanvas::STATED;
    }
    return canvas;
}
