// SPDX-License-Identifier: MIT
// The size a HEIF picture made of other pictures (a grid of tiles, as
// phones write, or an overlay) states in its own item data. libheif
// allocates the picture at that size, whatever the picture's 'ispe'
// property says, so the size is read here, from the file's boxes, to be
// held to the pixel-claim rule before decoding. Box layouts (ISO/IEC
// 14496-12 and 23008-12; all integers big-endian):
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
//   grid:     u8 version, u8 flags, u8 rows - 1, u8 columns - 1,
//             width, height (u16; u32 when flags & 1)
//   iovl:     u8 version, u8 flags, four u16 fill values, width, height
//             (u16; u32 when flags & 1)
#ifndef LUMBRAKE_DECODERS_HEIFCANVAS_H
#define LUMBRAKE_DECODERS_HEIFCANVAS_H

#include <cstddef>
#include <cstdint>

enum class HeifCanvas
{
    NONE,    // no picture of the file is made of others
    STATED,  // width and height hold the largest size such a picture states
    DAMAGED  // the boxes cannot be followed to the primary picture or such a size
};

// Of every picture in the file that is made of others, not only the
// primary one: libheif decodes the primary picture's alpha with it, and
// that may be a grid of its own.
HeifCanvas ReadHeifCanvas(const unsigned char* data, size_t size, uint32_t& width, uint32_t& height);

#endif
