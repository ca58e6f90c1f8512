// SPDX-License-Identifier: MIT
// The pixels libheif allocates to decode a HEIF file's primary picture,
// read from the file's boxes so that they can be held to the pixel-claim
// rule before decoding. libheif makes a canvas for every picture it
// decodes on the way: the primary picture, each tile of a grid (which may
// be a grid or an overlay itself, at any depth), each input of an overlay,
// and the alpha and depth pictures of any of them. A picture made of
// others ('grid', 'iovl') is allocated at the size its own item data
// states, whatever its 'ispe' property says. Box layouts (ISO/IEC 14496-12
// and 23008-12; all integers big-endian):
//
//   box:      u32 size (1: a u64 size follows; 0: to the end), 4 chars type
//   meta:     full box (u8 version, u24 flags), then boxes
//   pitm:     full box; item ID (u16, or u32 from version 1)
//   iinf:     full box; entry count (u16, or u32 from version 1); infe boxes
//   infe:     full box, version 2 or 3; item ID (u16; u32 in version 3),
//             u16 protection index, 4 chars item type
//   iloc:     full box; u4 offset size, u4 length size, u4 base offset
//             size, u4 index size (versions 1, 2); item count (u16; u32 in
//             version 2); per item: item ID (u16; u32 in version 2),
//             u16 construction method in its low 4 bits (versions 1, 2),
//             u16 data reference, base offset, u16 extent count, per
//             extent: index (versions 1, 2), offset, length
//   idat:     item data, for construction method 1
//   iref:     full box; boxes whose type is the reference's ('dimg': the
//             pictures a grid or overlay is made of, in order; 'auxl': an
//             alpha or depth picture of another), each: from item ID,
//             u16 count, count to item IDs (IDs u16, or u32 from version 1)
//   iprp:     boxes: ipco, then ipma
//   ipco:     the properties, numbered from 1 in their order
//   ipma:     full box; u32 entry count; per entry: item ID (u16, or u32
//             from version 1), u8 count, per property: its number in the
//             low 7 bits of a u8, or of 15 bits of a u16 when flags & 1
//   ispe:     full box; u32 width, u32 height
//   grid:     u8 version, u8 flags, u8 rows - 1, u8 columns - 1,
//             width, height (u16; u32 when flags & 1)
//   iovl:     u8 version, u8 flags, four u16 fill values, width, height
//             (u16; u32 when flags & 1), then each input's offsets
#ifndef LUMBRAKE_DECODERS_HEIFCANVAS_H
#define LUMBRAKE_DECODERS_HEIFCANVAS_H

#include <cstddef>
#include <cstdint>

// What libheif makes to decode the primary picture: every canvas, in
// pixels, and the coded pictures among them (each tile of a grid, an
// overlay's inputs, an alpha picture), which it decodes each with a
// decoder of its own. Pictures referred to more than once count each time,
// as libheif decodes them each time.
struct HeifCanvases
{
    uint64_t pixels = 0;
    uint64_t codedPictures = 0;
};

// The canvases of the primary picture. False where the boxes cannot be followed to the
// primary picture, and where the pictures contradict what they are made of:
// - a grid or overlay whose canvas is larger than its own 'ispe' (the size
//   it is used at: libheif places a tile by its 'ispe', and libheif's own
//   writers give every such picture its canvas as 'ispe');
// - a grid whose tiles do not cover its canvas, as the format requires;
// - an overlay whose canvas is larger than its inputs can cover by more
//   than FREE_PICTURE_PIXELS (formats/PixelClaim.h): beyond its inputs an
//   overlay holds only its fill colour, which no file's size backs;
// - a picture made of itself, or of more pictures than any phone writes.
bool CountHeifCanvases(const unsigned char* data, size_t size, HeifCanvases& canvases);

#endif
