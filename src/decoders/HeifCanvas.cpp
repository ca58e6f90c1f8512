// SPDX-License-Identifier: MIT
#include "decoders/HeifCanvas.h"

#include "formats/ByteReader.h"
#include "formats/PixelClaim.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace
{

// Pictures visited on the way to the primary picture's pixels: a grid has
// at most 256 x 256 tiles, and a phone's has a few dozen. A file that
// names more, or nests pictures deeper, is refused rather than followed.
const size_t MOST_PICTURES = size_t(1) << 17;
const int MOST_NESTING = 8;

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

ByteReader ReaderOf(const Box& box)
{
    return ByteReader(box.payload, size_t(box.end - box.payload));
}

bool IsType(const char* type, const char* wanted)
{
    return std::memcmp(type, wanted, 4) == 0;
}

bool FindBox(const unsigned char* begin, const unsigned char* end, const char* type, Box& box)
{
    ByteReader reader(begin, size_t(end - begin));
    while (NextBox(reader, box))
        if (IsType(box.type, type))
            return true;
    return false;
}

// A full box's version, with the reader past its version and flags.
unsigned FullBoxVersion(ByteReader& reader, unsigned* flags = nullptr)
{
    const unsigned version = unsigned(reader.BigEndian(1));
    const unsigned allFlags = unsigned(reader.BigEndian(3));
    if (flags)
        *flags = allFlags;
    return version;
}

struct Size
{
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t Pixels() const { return width * height; }
};

struct Item
{
    char type[4] = {};
    bool hasIspe = false;
    Size ispe;
    std::vector<uint32_t> madeOf;     // 'dimg', in order
    std::vector<uint32_t> auxiliary;  // the items whose 'auxl' names this one
    bool IsGrid() const { return IsType(type, "grid"); }
    bool IsOverlay() const { return IsType(type, "iovl"); }
    bool IsDerived() const { return IsGrid() || IsOverlay() || IsType(type, "iden"); }
};

// What the meta box says of the file's pictures.
class HeifLayout
{
public:
    HeifLayout(const unsigned char* file, size_t size) : m_file(file), m_size(size) {}

    bool Read()
    {
        Box meta;
        if (!FindBox(m_file, m_file + m_size, "meta", meta) || meta.end - meta.payload < 4)
            return false;
        m_begin = meta.payload + 4;
        m_end = meta.end;
        return ReadPrimary() && ReadItems() && m_items.count(m_primary) && ReadReferences() && ReadProperties();
    }

    uint32_t Primary() const { return m_primary; }
    const Item* Find(uint32_t id) const
    {
        const auto found = m_items.find(id);
        return found == m_items.end() ? nullptr : &found->second;
    }

    // The size a grid or an overlay states in its item data, and for a grid
    // its rows and columns.
    bool StatedCanvas(uint32_t id, const Item& item, Size& canvas, unsigned& rows, unsigned& columns) const
    {
        const unsigned char* data = nullptr;
        size_t size = 0;
        if (!ItemData(id, data, size))
            return false;
        ByteReader reader(data, size);
        reader.Skip(1);
        const size_t sideBytes = (reader.BigEndian(1) & 1) ? 4 : 2;
        if (item.IsGrid())
        {
            rows = unsigned(reader.BigEndian(1)) + 1;
            columns = unsigned(reader.BigEndian(1)) + 1;
        }
        else
        {
            reader.Skip(8); // the fill colour
        }
        canvas.width = reader.BigEndian(sideBytes);
        canvas.height = reader.BigEndian(sideBytes);
        return reader.Ok();
    }

private:
    bool ReadPrimary()
    {
        Box pitm;
        if (!FindBox(m_begin, m_end, "pitm", pitm))
            return false;
        ByteReader reader = ReaderOf(pitm);
        m_primary = uint32_t(reader.BigEndian(FullBoxVersion(reader) == 0 ? 2 : 4));
        return reader.Ok();
    }

    bool ReadItems()
    {
        Box iinf, infe;
        if (!FindBox(m_begin, m_end, "iinf", iinf))
            return false;
        ByteReader entries = ReaderOf(iinf);
        entries.Skip(FullBoxVersion(entries) == 0 ? 2 : 4);
        while (entries.Ok() && NextBox(entries, infe))
        {
            ByteReader reader = ReaderOf(infe);
            const unsigned version = FullBoxVersion(reader);
            if (version < 2)
                continue; // no item type in the older forms
            const uint32_t id = uint32_t(reader.BigEndian(version == 2 ? 2 : 4));
            reader.Skip(2);
            if (!reader.Has(4))
                return false;
            std::memcpy(m_items[id].type, reader.Here(), 4);
        }
        return entries.Ok();
    }

    // The pictures made of others, and alpha and depth pictures. A file
    // without references has neither. Read as libheif reads them: each
    // reference's own box size is passed over, not followed, so that a
    // reference in a box too short to hold it still counts.
    bool ReadReferences()
    {
        Box iref;
        if (!FindBox(m_begin, m_end, "iref", iref))
            return true;
        ByteReader reader = ReaderOf(iref);
        const size_t idBytes = FullBoxVersion(reader) == 0 ? 2 : 4;
        while (reader.Ok() && reader.Left() > 0)
        {
            if (reader.BigEndian(4) == 1)
                reader.Skip(8); // a 64-bit size
            if (!reader.Has(4))
                return false;
            char type[4];
            std::memcpy(type, reader.Here(), 4);
            reader.Skip(4);
            const bool madeOf = IsType(type, "dimg"), auxiliary = IsType(type, "auxl");
            const uint32_t from = uint32_t(reader.BigEndian(idBytes));
            const uint64_t count = reader.BigEndian(2);
            for (uint64_t i = 0; i < count && reader.Ok(); ++i)
            {
                const uint32_t to = uint32_t(reader.BigEndian(idBytes));
                // A reference from an item the file does not list is
                // never followed; one to such an item fails the count.
                if (madeOf && m_items.count(from))
                    m_items[from].madeOf.push_back(to);
                else if (auxiliary && m_items.count(to))
                    m_items[to].auxiliary.push_back(from);
            }
        }
        return reader.Ok();
    }

    // Each item's 'ispe'.
    bool ReadProperties()
    {
        Box iprp, ipco, ipma, property;
        if (!FindBox(m_begin, m_end, "iprp", iprp))
            return true;
        std::vector<Size> ispes;     // by property number - 1
        std::vector<bool> areIspe;
        if (FindBox(iprp.payload, iprp.end, "ipco", ipco))
        {
            ByteReader properties = ReaderOf(ipco);
            while (NextBox(properties, property))
            {
                Size size;
                const bool isIspe = IsType(property.type, "ispe");
                if (isIspe)
                {
                    ByteReader reader = ReaderOf(property);
                    FullBoxVersion(reader);
                    size.width = reader.BigEndian(4);
                    size.height = reader.BigEndian(4);
                    if (!reader.Ok())
                        return false;
                }
                ispes.push_back(size);
                areIspe.push_back(isIspe);
            }
        }
        if (!FindBox(iprp.payload, iprp.end, "ipma", ipma))
            return true;
        ByteReader reader = ReaderOf(ipma);
        unsigned flags = 0;
        const size_t idBytes = FullBoxVersion(reader, &flags) == 0 ? 2 : 4;
        const size_t indexBytes = (flags & 1) ? 2 : 1;
        const uint64_t entries = reader.BigEndian(4);
        for (uint64_t e = 0; e < entries && reader.Ok(); ++e)
        {
            const uint32_t id = uint32_t(reader.BigEndian(idBytes));
            const uint64_t count = reader.BigEndian(1);
            for (uint64_t a = 0; a < count && reader.Ok(); ++a)
            {
                const uint64_t number = reader.BigEndian(indexBytes) & (indexBytes == 2 ? 0x7FFF : 0x7F);
                if (number == 0 || number > ispes.size() || !areIspe[number - 1])
                    continue;
                const auto item = m_items.find(id);
                if (item != m_items.end() && !item->second.hasIspe)
                {
                    item->second.hasIspe = true;
                    item->second.ispe = ispes[number - 1];
                }
            }
        }
        return reader.Ok();
    }

    // The first bytes of the item's data, where its first extent lies.
    bool ItemData(uint32_t item, const unsigned char*& data, size_t& size) const
    {
        Box iloc;
        if (!FindBox(m_begin, m_end, "iloc", iloc))
            return false;
        ByteReader reader = ReaderOf(iloc);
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
            const unsigned char* begin = m_file;
            uint64_t available = m_size;
            Box idat;
            if (method == 1)
            {
                if (!FindBox(m_begin, m_end, "idat", idat))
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

    const unsigned char* m_file;
    size_t m_size;
    const unsigned char* m_begin = nullptr; // the meta box's boxes
    const unsigned char* m_end = nullptr;
    uint32_t m_primary = 0;
    std::map<uint32_t, Item> m_items;
};

// Adds up the canvases of a picture and of everything decoded with it.
class CanvasCount
{
public:
    explicit CanvasCount(const HeifLayout& layout) : m_layout(layout) {}

    bool Add(uint32_t id, int depth)
    {
        const Item* item = m_layout.Find(id);
        if (!item || depth > MOST_NESTING || ++m_pictures > MOST_PICTURES ||
            std::find(m_path.begin(), m_path.end(), id) != m_path.end())
            return false;
        Size canvas = item->ispe;
        if (item->IsGrid() || item->IsOverlay())
        {
            unsigned rows = 0, columns = 0;
            if (!m_layout.StatedCanvas(id, *item, canvas, rows, columns) ||
                (item->hasIspe && (canvas.width > item->ispe.width || canvas.height > item->ispe.height)) ||
                !IsCovered(*item, canvas, rows, columns))
                return false;
        }
        else if (item->IsDerived())
        {
            canvas = Size(); // the picture it is made of is its canvas
        }
        m_pixels = std::min(m_pixels + canvas.Pixels(), SATURATED);
        if (!item->IsDerived())
            ++m_codedPictures;
        m_path.push_back(id);
        if (item->IsDerived())
            for (uint32_t part : item->madeOf)
                if (!Add(part, depth + 1))
                    return false;
        for (uint32_t auxiliary : item->auxiliary)
            if (!Add(auxiliary, depth + 1))
                return false;
        m_path.pop_back();
        return true;
    }

    uint64_t Pixels() const { return m_pixels; }
    uint64_t CodedPictures() const { return m_codedPictures; }

private:
    // Far above any claim, and far below where a sum of sides of 32 bits
    // squared could wrap.
    static constexpr uint64_t SATURATED = uint64_t(1) << 62;

    // Whether the pictures a grid or an overlay is made of fill its canvas,
    // each at the size it says it has.
    bool IsCovered(const Item& item, Size canvas, unsigned rows, unsigned columns) const
    {
        Size largest;
        uint64_t inputs = 0;
        for (uint32_t part : item.madeOf)
        {
            const Item* input = m_layout.Find(part);
            if (!input)
                return false;
            largest.width = std::max(largest.width, input->ispe.width);
            largest.height = std::max(largest.height, input->ispe.height);
            inputs = std::min(inputs + input->ispe.Pixels(), SATURATED);
        }
        if (item.IsGrid())
            return item.madeOf.size() == size_t(rows) * columns && canvas.width <= columns * largest.width &&
                   canvas.height <= rows * largest.height;
        return canvas.Pixels() <= inputs + FREE_PICTURE_PIXELS;
    }

    const HeifLayout& m_layout;
    uint64_t m_pixels = 0;
    uint64_t m_codedPictures = 0;
    size_t m_pictures = 0;
    std::vector<uint32_t> m_path; // the pictures being added, to refuse loops
};

} // namespace

bool CountHeifCanvases(const unsigned char* data, size_t size, HeifCanvases& canvases)
{
    HeifLayout layout(data, size);
    if (!layout.Read())
        return false;
    CanvasCount count(layout);
    if (!count.Add(layout.Primary(), 0))
        return false;
    canvases.pixels = count.Pixels();
    canvases.codedPictures = count.CodedPictures();
    return true;
}
