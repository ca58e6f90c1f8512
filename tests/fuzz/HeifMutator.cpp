// SPDX-License-Identifier: MIT
// libFuzzer's mutator for HEIF files: edits the file as a tree of boxes, so
// that a mutant is still a file whose boxes libheif reads, and what changes
// is what its readers must get right: counts, sizes, item IDs, reference
// types, offsets, grid and overlay fields, repeated and moved boxes. Box
// sizes are written anew, and the items' file offsets follow 'mdat' where
// the boxes before it change size. One mutation in eight is libFuzzer's
// own, on the bytes of one box, so that the coded pictures change too.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace
{

using Bytes = std::vector<uint8_t>;

struct Node
{
    std::string type;
    Bytes head;    // a container's bytes before its children (version, flags, a count)
    Bytes payload; // a leaf's bytes
    std::vector<Node> children;
    bool container = false;
};

uint64_t ReadBig(const uint8_t* at, size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value = value << 8 | at[i];
    return value;
}

// Of at most 8 bytes.
void WriteBig(uint8_t* at, size_t bytes, uint64_t value)
{
    for (size_t i = 0; i < bytes && i < 8; ++i)
        at[bytes - 1 - i] = uint8_t(value >> (8 * i));
}

// The bytes before a container's children: 'meta' and 'iref' are full
// boxes, 'iinf' a full box and a count.
size_t HeadBytes(const std::string& type, const uint8_t* payload, size_t size)
{
    if (type == "meta" || type == "iref")
        return 4;
    if (type == "iinf")
        return size >= 1 && payload[0] == 0 ? 6 : 8;
    return 0;
}

bool IsContainer(const std::string& type)
{
    return type == "meta" || type == "iinf" || type == "iprp" || type == "ipco" || type == "dinf" ||
           type == "iref";
}

bool Parse(const uint8_t* data, size_t size, std::vector<Node>& nodes, int depth)
{
    size_t at = 0;
    while (at < size)
    {
        if (size - at < 8 || depth > 4)
            return false;
        uint64_t boxSize = ReadBig(data + at, 4);
        Node node;
        node.type.assign(reinterpret_cast<const char*>(data + at + 4), 4);
        size_t header = 8;
        if (boxSize == 1)
        {
            if (size - at < 16)
                return false;
            boxSize = ReadBig(data + at + 8, 8);
            header = 16;
        }
        else if (boxSize == 0)
        {
            boxSize = size - at;
        }
        if (boxSize < header || boxSize > size - at)
            return false;
        const uint8_t* payload = data + at + header;
        const size_t payloadSize = size_t(boxSize - header);
        node.container = IsContainer(node.type);
        if (node.container)
        {
            const size_t head = std::min(HeadBytes(node.type, payload, payloadSize), payloadSize);
            node.head.assign(payload, payload + head);
            // A reference in 'iref' reads as a box: its header and IDs.
            if (!Parse(payload + head, payloadSize - head, node.children, depth + 1))
            {
                node.container = false;
                node.children.clear();
                node.head.clear();
                node.payload.assign(payload, payload + payloadSize);
            }
        }
        else
        {
            node.payload.assign(payload, payload + payloadSize);
        }
        nodes.push_back(std::move(node));
        at += size_t(boxSize);
    }
    return true;
}

void Serialize(const std::vector<Node>& nodes, Bytes& out)
{
    for (const Node& node : nodes)
    {
        const size_t start = out.size();
        out.resize(start + 8);
        std::memcpy(out.data() + start + 4, node.type.data(), 4);
        out.insert(out.end(), node.head.begin(), node.head.end());
        if (node.container)
            Serialize(node.children, out);
        else
            out.insert(out.end(), node.payload.begin(), node.payload.end());
        WriteBig(out.data() + start, 4, out.size() - start);
    }
}

// Where the first 'mdat' box's payload starts, or 0.
size_t MdatStart(const std::vector<Node>& nodes)
{
    size_t at = 0;
    for (const Node& node : nodes)
    {
        Bytes one;
        Serialize({node}, one);
        if (node.type == "mdat")
            return at + 8;
        at += one.size();
    }
    return 0;
}

// Moves the file offsets of the items whose data lies in the file
// (construction method 0) by delta.
void Relocate(std::vector<Node>& nodes, int64_t delta)
{
    for (Node& node : nodes)
    {
        if (node.container)
            Relocate(node.children, delta);
        if (node.type != "iloc" || node.payload.size() < 8)
            continue;
        Bytes& p = node.payload;
        const unsigned version = p[0];
        const size_t offsetSize = p[4] >> 4, baseSize = p[5] >> 4, lengthSize = p[4] & 15;
        const size_t indexSize = version >= 1 ? p[5] & 15 : 0;
        const size_t idSize = version < 2 ? 2 : 4;
        size_t at = 6;
        if (at + idSize > p.size())
            continue;
        const uint64_t count = ReadBig(p.data() + at, idSize);
        at += idSize;
        for (uint64_t i = 0; i < count; ++i)
        {
            const size_t fixed = idSize + (version >= 1 ? 2 : 0) + 2;
            if (at + fixed + baseSize + 2 > p.size())
                return;
            const unsigned method = version >= 1 ? p[at + idSize + 1] & 15 : 0;
            at += fixed;
            const size_t base = at;
            at += baseSize;
            const uint64_t extents = ReadBig(p.data() + at, 2);
            at += 2;
            if (method == 0 && (baseSize == 4 || baseSize == 8))
                WriteBig(p.data() + base, baseSize, ReadBig(p.data() + base, baseSize) + uint64_t(delta));
            for (uint64_t e = 0; e < extents; ++e)
            {
                if (at + indexSize + offsetSize + lengthSize > p.size())
                    return;
                at += indexSize;
                if (method == 0 && baseSize != 4 && baseSize != 8 && (offsetSize == 4 || offsetSize == 8))
                    WriteBig(p.data() + at, offsetSize, ReadBig(p.data() + at, offsetSize) + uint64_t(delta));
                at += offsetSize + lengthSize;
            }
        }
    }
}

// Every node, with the list that holds it, for picking one.
struct Place
{
    std::vector<Node>* siblings;
    size_t index;
};

void Places(std::vector<Node>& nodes, std::vector<Place>& places, std::vector<std::vector<Node>*>& lists)
{
    lists.push_back(&nodes);
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        places.push_back({&nodes, i});
        if (nodes[i].container)
            Places(nodes[i].children, places, lists);
    }
}

const uint64_t INTERESTING[] = {0,    1,     2,     3,     4,          7,          8,          9,         16,
                                63,   64,    65,    127,   128,        255,        256,        513,       1000,
                                4096, 8192,  12000, 16384, 32767,      32768,      65535,      65536,     0x7FFFFFFF,
                                0x80000000, 0xFFFFFFF8, 0xFFFFFFFF};

const char* const TYPES[] = {"dimg", "auxl", "thmb", "cdsc", "uuid", "ispe", "irot", "imir", "clap", "pixi",
                             "auxC", "hvcC", "av1C", "ipma", "infe", "iref", "meta", "idat", "iloc", "free"};
const char* const ITEM_TYPES[] = {"hvc1", "av01", "grid", "iovl", "iden", "Exif", "mime", "tili", "mski", "jpeg"};

class Mutation
{
public:
    explicit Mutation(unsigned seed) : m_random(seed) {}

    size_t Pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(m_random); }

    // Sets a number of 1, 2 or 4 bytes, aligned, in the bytes to a value
    // readers treat specially, or near the one there.
    void EditField(Bytes& bytes)
    {
        if (bytes.empty())
            return;
        size_t width = size_t(1) << Pick(3);
        while (width > bytes.size())
            width /= 2;
        const size_t at = Pick(bytes.size() / width) * width;
        const uint64_t old = ReadBig(bytes.data() + at, width);
        uint64_t value = 0;
        switch (Pick(3))
        {
        case 0:
            value = INTERESTING[Pick(sizeof INTERESTING / sizeof INTERESTING[0])];
            break;
        case 1:
            value = old + Pick(17) - 8;
            break;
        default:
            value = Pick(13); // an item ID, a property number
            break;
        }
        WriteBig(bytes.data() + at, width, value);
    }

    void Apply(std::vector<Node>& root, size_t maxSize)
    {
        std::vector<Place> places;
        std::vector<std::vector<Node>*> lists;
        Places(root, places, lists);
        if (places.empty())
            return;
        const Place place = places[Pick(places.size())];
        Node& node = (*place.siblings)[place.index];
        switch (Pick(9))
        {
        case 0: // a field of a leaf, or of a container's head
        case 1:
            EditField(node.container ? node.head : node.payload);
            break;
        case 2: // the box once more, among its siblings
        {
            const Node copy = node;
            place.siblings->insert(place.siblings->begin() + Pick(place.siblings->size() + 1), copy);
            break;
        }
        case 3:
            place.siblings->erase(place.siblings->begin() + place.index);
            break;
        case 4: // two siblings change places
            std::swap(node, (*place.siblings)[Pick(place.siblings->size())]);
            break;
        case 5: // another kind of box, or reference
            node.type = TYPES[Pick(sizeof TYPES / sizeof TYPES[0])];
            break;
        case 6: // an item of another type
            if (node.type == "infe" && node.payload.size() >= 12)
            {
                const size_t at = node.payload[0] >= 3 ? 10 : 8;
                if (at + 4 <= node.payload.size())
                    std::memcpy(node.payload.data() + at, ITEM_TYPES[Pick(sizeof ITEM_TYPES / sizeof ITEM_TYPES[0])],
                                4);
            }
            else
            {
                EditField(node.payload);
            }
            break;
        case 7: // moved into another box, found anew once it has left
        {
            const Node moved = node;
            const size_t choice = Pick(lists.size() + 1);
            place.siblings->erase(place.siblings->begin() + place.index);
            places.clear();
            lists.clear();
            Places(root, places, lists);
            std::vector<Node>* target = lists[choice % lists.size()];
            target->insert(target->begin() + Pick(target->size() + 1), moved);
            break;
        }
        default: // libFuzzer's own mutation of the box's bytes
        {
            Bytes& bytes = node.container ? node.head : node.payload;
            const size_t room = std::min<size_t>(maxSize / 2, bytes.size() + 64);
            bytes.resize(std::max(room, bytes.size()));
            const size_t size = LLVMFuzzerMutate(bytes.data(), std::min(bytes.size(), room), room);
            bytes.resize(size);
            break;
        }
        }
    }

private:
    std::minstd_rand m_random;
};

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::vector<Node> root;
    if (!Parse(data, size, root, 0) || root.empty())
        return LLVMFuzzerMutate(data, size, maxSize);
    const size_t mdatBefore = MdatStart(root);
    Mutation mutation(seed);
    const size_t count = 1 + mutation.Pick(3);
    for (size_t i = 0; i < count; ++i)
        mutation.Apply(root, maxSize);
    const size_t mdatAfter = MdatStart(root);
    if (mdatBefore && mdatAfter && mdatAfter != mdatBefore)
        Relocate(root, int64_t(mdatAfter) - int64_t(mdatBefore));
    Bytes out;
    Serialize(root, out);
    if (out.empty() || out.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}
