// SPDX-License-Identifier: MIT
// A HEIF file's pictures as libheif reads them from its boxes, in both
// versions the builds decode with (1.15 on Linux, 1.19 on Windows): which
// entry wins when an item's ID repeats, which boxes are merged, which are
// skipped. Where the two versions read a file differently it is refused,
// so that what is counted before decoding is what either decodes. Box
// layouts (ISO/IEC 14496-12 and 23008-12; all integers big-endian):
//
//   box:      u32 size (1: a u64 size follows; 0: to the end), 4 chars
//             type ('uuid': a 16-byte user type follows)
//   meta:     full box (u8 version, u24 flags), then boxes
//   pitm:     full box; item ID (u16, or u32 from version 1)
//   iinf:     full box; entry count (u16, or u32 from version 1); infe boxes
//   infe:     full box; versions 0 and 1: u16 item ID and no type;
//             2: u16 item ID, 3: u32 item ID, then u16 protection index,
//             4 chars item type
//   iloc:     full box, version 0 to 2; u4 offset size, u4 length size,
//             u4 base offset size, u4 index size; item count (u16; u32 in
//             version 2); per item: item ID (u16; u32 in version 2),
//             u16 construction method in its low 4 bits (versions 1, 2),
//             u16 data reference, base offset, u16 extent count, per
//             extent: index, offset, length. libheif reads a field only
//             of 4 or 8 bytes (any other size reads as 0) and an index
//             only in version 2 (1.15) or in versions 1 and 2 (1.19).
//   idat:     item data, for construction method 1
//   iref:     full box, version 0 or 1; references, each read as a box
//             header whose size is passed over, then from item ID,
//             u16 count, count to item IDs (IDs u16, or u32 in version 1)
//   iprp:     ipco, then ipma boxes, all of which count, in order
//   ipco:     the properties, numbered from 1 in their order
//   ipma:     full box, version 0 or 1; u32 entry count; per entry: item
//             ID (u16; u32 in version 1), u8 count, per property: its
//             number in the low 7 bits of a u8, or of 15 bits of a u16
//             when flags & 1. The first entry of an item is its own.
//   ispe:     full box; u32 width, u32 height (the last of an item's counts)
//   irot:     u8, its low 2 bits quarter turns anticlockwise
//   auxC:     full box; a NUL-ended URN saying what the auxiliary picture is
//   grid:     u8 version, u8 flags, u8 rows - 1, u8 columns - 1,
//             width, height (u16; u32 when flags & 1)
//   iovl:     u8 version (0), u8 flags, four u16 fill values, width,
//             height, then each input's signed x, y (u16, i16; u32, i32
//             when flags & 1)
#ifndef LUMBRAKE_DECODERS_HEIFLAYOUT_H
#define LUMBRAKE_DECODERS_HEIFLAYOUT_H

#include "decoders/CodedPictureSize.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct HeifSize
{
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t Pixels() const { return width * height; }
};

// A coded picture's 'hvcC' or 'av1C' property.
struct HeifConfiguration
{
    bool hevc;
    const unsigned char* payload;
    size_t size;
};

struct HeifItem
{
    char type[4] = {};
    bool hasIspe = false;
    HeifSize ispe;
    unsigned quarterTurns = 0;
    bool isAlpha = false;             // its 'auxC' names an alpha picture
    std::vector<uint32_t> madeOf;     // its first 'dimg' reference, in order
    std::vector<uint32_t> alphas;     // the pictures attached as its alpha
    std::vector<HeifConfiguration> configurations;

    bool Is(const char* wanted) const;
    bool IsGrid() const { return Is("grid"); }
    bool IsOverlay() const { return Is("iovl"); }
    bool IsDerived() const { return IsGrid() || IsOverlay() || Is("iden"); }
    bool IsImage() const;
    // The size libheif decodes it at, turned as it is shown: its 'ispe',
    // sides swapped by a quarter turn.
    HeifSize ShownSize() const;
};

// A grid's or an overlay's own description, from its item data.
struct HeifDerivation
{
    HeifSize canvas;
    unsigned rows = 0, columns = 0;           // a grid's
    std::vector<int64_t> offsetX, offsetY;    // an overlay's, per input
};

class HeifLayout
{
public:
    HeifLayout(const unsigned char* file, size_t size) : m_file(file), m_size(size) {}

    // False where the boxes cannot be followed to the primary picture, or
    // where the two versions of libheif read them differently.
    bool Read();

    uint32_t Primary() const { return m_primary; }
    const HeifItem* Find(uint32_t id) const;

    // What a grid or an overlay states in its data; false where it cannot
    // be read as libheif reads it.
    bool Derivation(uint32_t id, const HeifItem& item, HeifDerivation& derivation) const;

    // The size the item's coded stream states, from its configuration
    // property and its data; false where the stream cannot be read to its
    // end.
    bool CodedPictureSize(uint32_t id, const HeifItem& item, CodedSize& coded) const;

private:
    bool ReadPrimary();
    bool ReadItems();
    bool ReadReferences();
    bool ReadProperties();
    bool ReadLocations();
    bool ItemData(uint32_t id, std::vector<BytePiece>& pieces) const;

    const unsigned char* m_file;
    size_t m_size;
    const unsigned char* m_begin = nullptr; // the meta box's boxes
    const unsigned char* m_end = nullptr;
    uint32_t m_primary = 0;
    std::map<uint32_t, HeifItem> m_items;

    struct ItemLocation
    {
        unsigned method = 0;
        uint64_t base = 0;
        std::vector<std::pair<uint64_t, uint64_t>> spans; // offset, length
    };
    std::map<uint32_t, ItemLocation> m_locations;
};

#endif
