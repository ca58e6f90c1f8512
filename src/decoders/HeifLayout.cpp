// SPDX-License-Identifier: MIT
#include "decoders/HeifLayout.h"

#include "formats/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace
{

struct Box
{
    char type[4];
    const unsigned char* payload;
    const unsigned char* end;
    bool toTheEnd; // its size field said so
};

bool IsType(const char* type, const char* wanted)
{
    return std::memcmp(type, wanted, 4) == 0;
}

// The next box of the reader's range; false at its end or on a box that
// does not fit, where libheif stops reading too.
bool NextBox(ByteReader& reader, Box& box)
{
    if (!reader.Has(8))
        return false;
    const unsigned char* start = reader.Here();
    uint64_t size = reader.BigEndian(4);
    std::memcpy(box.type, reader.Here(), 4);
    reader.Skip(4);
    box.toTheEnd = size == 0;
    if (size == 1)
        size = reader.BigEndian(8);
    else if (size == 0)
        size = uint64_t(reader.End() - start);
    if (IsType(box.type, "uuid"))
        reader.Skip(16);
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

// libheif takes the first child box of a type.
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

// An 'iloc' field as libheif reads it: of 4 or 8 bytes, or none at all.
uint64_t LocationField(ByteReader& reader, size_t size)
{
    return size == 4 || size == 8 ? reader.BigEndian(size) : 0;
}

// The URNs of an alpha picture, in HEIF with AVC or HEVC and in MIAF.
bool NamesAlpha(const unsigned char* urn, size_t size)
{
    static const char* const ALPHA_URNS[] = {"urn:mpeg:avc:2015:auxid:1", "urn:mpeg:hevc:2015:auxid:1",
                                             "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha"};
    const size_t length = size_t(std::find(urn, urn + size, 0) - urn);
    for (const char* alpha : ALPHA_URNS)
        if (length == std::strlen(alpha) && std::memcmp(urn, alpha, length) == 0)
            return true;
    return false;
}

struct Reference
{
    char type[4];
    uint32_t from;
    std::vector<uint32_t> to;
};

struct Property
{
    char type[4];
    const unsigned char* payload;
    size_t size;
};

// The properties of an 'ipco' box, numbered from 1 in their order.
std::vector<Property> PropertiesIn(const Box& ipco)
{
    std::vector<Property> properties;
    ByteReader children = ReaderOf(ipco);
    Box box;
    while (NextBox(children, box))
    {
        Property property;
        std::memcpy(property.type, box.type, 4);
        property.payload = box.payload;
        property.size = size_t(box.end - box.payload);
        properties.push_back(property);
    }
    return properties;
}

// Every 'ipma' box of the 'iprp' merged in order, the first entry of an
// item its own; false where a box is one neither version reads alike.
bool ReadAssociations(const Box& iprp, std::map<uint32_t, std::vector<uint64_t>>& associations)
{
    ByteReader boxes = ReaderOf(iprp);
    Box box;
    while (NextBox(boxes, box))
    {
        if (!IsType(box.type, "ipma"))
            continue;
        ByteReader reader = ReaderOf(box);
        unsigned flags = 0;
        const unsigned version = FullBoxVersion(reader, &flags);
        if (version > 1)
            return false;
        const size_t idBytes = version == 0 ? 2 : 4;
        const size_t indexBytes = (flags & 1) ? 2 : 1;
        const uint64_t entries = reader.BigEndian(4);
        if (entries >= 0x80000000u)
            return false; // 1.15 reads a negative count as none
        for (uint64_t e = 0; e < entries && reader.Ok() && reader.Left() > 0; ++e)
        {
            const uint32_t id = uint32_t(reader.BigEndian(idBytes));
            const uint64_t count = reader.BigEndian(1);
            std::vector<uint64_t> numbers;
            for (uint64_t a = 0; a < count; ++a)
                numbers.push_back(reader.BigEndian(indexBytes) & (indexBytes == 2 ? 0x7FFF : 0x7F));
            if (!reader.Ok())
                return false;
            associations.emplace(id, numbers);
        }
    }
    return true;
}

// What a property associated with a picture says of it: its size, its
// turn, that it is an alpha picture, its coded stream's configuration;
// false where the property is cut short.
bool TakeProperty(const Property& property, HeifItem& item)
{
    ByteReader reader(property.payload, property.size);
    if (IsType(property.type, "ispe"))
    {
        FullBoxVersion(reader);
        item.ispe.width = reader.BigEndian(4);
        item.ispe.height = reader.BigEndian(4);
        item.hasIspe = true;
    }
    else if (IsType(property.type, "irot"))
    {
        item.quarterTurns = unsigned(reader.BigEndian(1) & 3);
    }
    else if (IsType(property.type, "auxC"))
    {
        FullBoxVersion(reader);
        item.isAlpha = item.isAlpha || NamesAlpha(reader.Here(), reader.Left());
    }
    else if (IsType(property.type, "hvcC") || IsType(property.type, "av1C"))
    {
        item.configurations.push_back({IsType(property.type, "hvcC"), property.payload, property.size});
    }
    return reader.Ok();
}

} // namespace

bool HeifItem::Is(const char* wanted) const
{
    return IsType(type, wanted);
}

// The pictures both versions decode with the decoders the builds have.
// libheif 1.19 knows more kinds (JPEG, VVC, masks, tiled pictures) that
// 1.15 does not, and decodes some without a decoder: a file that needs one
// of them to show its primary picture is refused.
bool HeifItem::IsImage() const
{
    return Is("hvc1") || Is("av01") || IsDerived();
}

HeifSize HeifItem::ShownSize() const
{
    return quarterTurns % 2 ? HeifSize{ispe.height, ispe.width} : ispe;
}

const HeifItem* HeifLayout::Find(uint32_t id) const
{
    const auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : &found->second;
}

bool HeifLayout::Read()
{
    // libheif 1.19 reads a file that starts with its 'ftyp' and takes the
    // first 'meta' after it, whole; 1.15 takes the last it reads.
    ByteReader top(m_file, m_size);
    Box box, meta;
    if (!NextBox(top, box) || !IsType(box.type, "ftyp"))
        return false;
    bool found = false;
    while (NextBox(top, box))
    {
        if (!IsType(box.type, "meta"))
            continue;
        if (found)
            return false;
        meta = box;
        found = true;
    }
    // 1.19 does not read a 'meta' box that runs to the end of the file.
    if (!found || meta.toTheEnd || meta.end - meta.payload < 4)
        return false;
    m_begin = meta.payload + 4;
    m_end = meta.end;
    return ReadPrimary() && ReadItems() && m_items.count(m_primary) && ReadReferences() && ReadProperties() &&
           ReadLocations();
}

bool HeifLayout::ReadPrimary()
{
    Box pitm;
    if (!FindBox(m_begin, m_end, "pitm", pitm))
        return false;
    ByteReader reader = ReaderOf(pitm);
    m_primary = uint32_t(reader.BigEndian(FullBoxVersion(reader) == 0 ? 2 : 4));
    return reader.Ok();
}

// The first entry of an ID is the item's. libheif 1.15 reads every box of
// 'iinf', 1.19 as many as its count says: a file with more is read two
// ways, and refused.
bool HeifLayout::ReadItems()
{
    Box iinf, infe;
    if (!FindBox(m_begin, m_end, "iinf", iinf))
        return false;
    ByteReader entries = ReaderOf(iinf);
    const uint64_t count = entries.BigEndian(FullBoxVersion(entries) == 0 ? 2 : 4);
    if (!entries.Ok())
        return false;
    for (uint64_t read = 0; NextBox(entries, infe); ++read)
    {
        if (read == count)
            return false;
        if (!IsType(infe.type, "infe"))
            continue;
        ByteReader reader = ReaderOf(infe);
        const unsigned version = FullBoxVersion(reader);
        if (version > 3)
            return false; // 1.19 refuses the file, 1.15 reads on
        const uint32_t id = uint32_t(reader.BigEndian(version == 3 ? 4 : 2));
        HeifItem item;
        if (version >= 2)
        {
            reader.Skip(2);
            if (reader.Has(4))
                std::memcpy(item.type, reader.Here(), 4);
            reader.Skip(4);
        }
        if (!reader.Ok())
            return false;
        m_items.emplace(id, item);
    }
    return entries.Ok();
}

// A reference is read as a box header (its size passed over, a 'uuid'
// type's user type skipped), then its IDs. An item is made of the
// pictures of its first 'dimg' reference. An alpha picture is attached to
// every picture its 'auxl' names (1.19; 1.15 attaches it to the one it
// names, when the sizes agree), checked once its 'auxC' is known.
bool HeifLayout::ReadReferences()
{
    Box iref;
    if (!FindBox(m_begin, m_end, "iref", iref))
        return true;
    ByteReader reader = ReaderOf(iref);
    const unsigned version = FullBoxVersion(reader);
    if (version > 1)
        return false;
    const size_t idBytes = version == 0 ? 2 : 4;
    std::vector<Reference> references;
    while (reader.Ok() && reader.Left() > 0)
    {
        Reference reference;
        if (reader.BigEndian(4) == 1)
            reader.Skip(8); // a 64-bit size
        if (!reader.Has(4))
            return false;
        std::memcpy(reference.type, reader.Here(), 4);
        reader.Skip(4);
        if (IsType(reference.type, "uuid"))
            reader.Skip(16);
        reference.from = uint32_t(reader.BigEndian(idBytes));
        const uint64_t count = reader.BigEndian(2);
        if (count == 0)
            return false; // refused by 1.19
        for (uint64_t i = 0; i < count && reader.Ok(); ++i)
            reference.to.push_back(uint32_t(reader.BigEndian(idBytes)));
        references.push_back(reference);
    }
    if (!reader.Ok())
        return false;
    for (const Reference& reference : references)
    {
        auto from = m_items.find(reference.from);
        if (from == m_items.end())
            continue;
        if (IsType(reference.type, "dimg") && from->second.madeOf.empty())
            from->second.madeOf = reference.to;
    }
    // The alpha pictures wait for their properties.
    for (const Reference& reference : references)
    {
        if (!IsType(reference.type, "auxl") || !m_items.count(reference.from))
            continue;
        for (uint32_t to : reference.to)
        {
            const auto target = m_items.find(to);
            if (target != m_items.end() && to != reference.from)
                target->second.alphas.push_back(reference.from);
        }
    }
    return true;
}

// Each item's properties: those of its first entry in all the 'ipma'
// boxes together, in order.
bool HeifLayout::ReadProperties()
{
    Box iprp, ipco;
    if (!FindBox(m_begin, m_end, "iprp", iprp) || !FindBox(iprp.payload, iprp.end, "ipco", ipco))
        return false;
    const std::vector<Property> properties = PropertiesIn(ipco);
    std::map<uint32_t, std::vector<uint64_t>> associations;
    if (!ReadAssociations(iprp, associations))
        return false;
    for (auto& entry : m_items)
    {
        HeifItem& item = entry.second;
        const auto found = associations.find(entry.first);
        if (!item.IsImage() || found == associations.end())
            continue;
        for (uint64_t number : found->second)
        {
            if (number > properties.size())
                return false; // both versions refuse the file
            if (number != 0 && !TakeProperty(properties[number - 1], item))
                return false;
        }
    }
    // Only a picture can be an alpha.
    for (auto& entry : m_items)
    {
        auto& alphas = entry.second.alphas;
        alphas.erase(std::remove_if(alphas.begin(), alphas.end(),
                                    [this](uint32_t id) {
                                        const HeifItem* alpha = Find(id);
                                        return !alpha || !alpha->IsImage() || !alpha->isAlpha;
                                    }),
                     alphas.end());
    }
    return true;
}

// Where each item's data lies: its first 'iloc' entry, read once. A file
// whose 'iloc' does not read whole is refused, as libheif refuses it.
bool HeifLayout::ReadLocations()
{
    Box iloc;
    if (!FindBox(m_begin, m_end, "iloc", iloc))
        return true; // no item then has data
    ByteReader reader = ReaderOf(iloc);
    const unsigned version = FullBoxVersion(reader);
    const unsigned sizes = unsigned(reader.BigEndian(2));
    const size_t offsetSize = sizes >> 12, lengthSize = sizes >> 8 & 15, baseSize = sizes >> 4 & 15;
    const size_t indexSize = sizes & 15;
    // An index in version 1 is read by 1.19 and not by 1.15.
    if (version > 2 || (version == 1 && (indexSize == 4 || indexSize == 8)))
        return false;
    const size_t idSize = version < 2 ? 2 : 4;
    const uint64_t count = reader.BigEndian(idSize);
    for (uint64_t i = 0; i < count && reader.Ok(); ++i)
    {
        const uint32_t item = uint32_t(reader.BigEndian(idSize));
        ItemLocation location;
        location.method = version >= 1 ? unsigned(reader.BigEndian(2) & 15) : 0;
        reader.Skip(2); // data reference: this file
        location.base = LocationField(reader, baseSize);
        const uint64_t extents = reader.BigEndian(2);
        for (uint64_t e = 0; e < extents && reader.Ok(); ++e)
        {
            if (version == 2)
                LocationField(reader, indexSize);
            const uint64_t offset = LocationField(reader, offsetSize);
            location.spans.emplace_back(offset, LocationField(reader, lengthSize));
        }
        if (reader.Ok())
            m_locations.emplace(item, std::move(location));
    }
    return reader.Ok();
}

// The item's data as libheif gathers it: every extent of its first 'iloc'
// entry, in the file (construction method 0) or in 'idat' (method 1).
bool HeifLayout::ItemData(uint32_t id, std::vector<BytePiece>& pieces) const
{
    const auto found = m_locations.find(id);
    if (found == m_locations.end())
        return false;
    const ItemLocation& location = found->second;
    const unsigned char* begin = m_file;
    uint64_t available = m_size;
    Box idat;
    if (location.method == 1)
    {
        if (!FindBox(m_begin, m_end, "idat", idat))
            return false;
        begin = idat.payload;
        available = uint64_t(idat.end - idat.payload);
    }
    else if (location.method != 0)
    {
        return false;
    }
    const uint64_t base = location.base;
    for (const auto& span : location.spans)
    {
        if (base > available || span.first > available - base || span.second > available - base - span.first)
            return false;
        pieces.push_back({begin + base + span.first, size_t(span.second)});
    }
    return true;
}

bool HeifLayout::Derivation(uint32_t id, const HeifItem& item, HeifDerivation& derivation) const
{
    std::vector<BytePiece> pieces;
    if (!ItemData(id, pieces))
        return false;
    // A grid's or overlay's description is a few dozen bytes, and libheif
    // reads it whole: its first bytes are enough.
    std::vector<unsigned char> data;
    const size_t wanted = 20 + 8 * item.madeOf.size();
    for (const BytePiece& piece : pieces)
        data.insert(data.end(), piece.data, piece.data + std::min(piece.size, wanted - data.size()));
    ByteReader reader(data.data(), data.size());
    const unsigned version = unsigned(reader.BigEndian(1));
    const size_t sideBytes = (reader.BigEndian(1) & 1) ? 4 : 2;
    if (version != 0)
        return false; // 1.19 reads version 0 alone, 1.15 any
    if (item.IsGrid())
    {
        derivation.rows = unsigned(reader.BigEndian(1)) + 1;
        derivation.columns = unsigned(reader.BigEndian(1)) + 1;
    }
    else
    {
        reader.Skip(8); // the fill colour
    }
    derivation.canvas.width = reader.BigEndian(sideBytes);
    derivation.canvas.height = reader.BigEndian(sideBytes);
    if (item.IsOverlay())
    {
        const uint64_t sign = uint64_t(1) << (8 * sideBytes - 1);
        const auto signedSide = [&] { return int64_t(reader.BigEndian(sideBytes) ^ sign) - int64_t(sign); };
        for (size_t i = 0; i < item.madeOf.size() && reader.Ok(); ++i)
        {
            derivation.offsetX.push_back(signedSide());
            derivation.offsetY.push_back(signedSide());
        }
    }
    return reader.Ok();
}

bool HeifLayout::CodedPictureSize(uint32_t id, const HeifItem& item, CodedSize& coded) const
{
    std::vector<BytePiece> pieces;
    if (!ItemData(id, pieces))
        return false;
    // Every configuration property counts, of either kind: a decoder is
    // given the one its kind names, and which of several libheif takes
    // differs between the versions.
    for (const HeifConfiguration& configuration : item.configurations)
    {
        if (configuration.hevc)
        {
            AddHvccSizes(configuration.payload, configuration.size, coded);
        }
        else if (configuration.size > 4)
        {
            const BytePiece obus{configuration.payload + 4, configuration.size - 4};
            if (!AddAv1StreamSizes(&obus, 1, coded))
                return false;
        }
    }
    return item.Is("hvc1") ? AddHevcStreamSizes(pieces.data(), pieces.size(), coded)
                : AddAv1StreamSizes(pieces.data(), pieces.size(), coded);
}
