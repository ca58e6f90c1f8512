// SPDX-License-Identifier: MIT
// The pixels libheif allocates to decode a HEIF file's primary picture,
// read from the file's boxes (decoders/HeifLayout) so that they can be held
// to the pixel-claim rule before decoding. libheif makes a canvas for every
// picture it decodes on the way: the primary picture, each tile of a grid
// (which may be a grid or an overlay itself, at any depth), each input of
// an overlay, and the alpha pictures of any of them. A picture made of
// others ('grid', 'iovl') is allocated at the size its own item data
// states, whatever its 'ispe' property says; a coded picture at the size
// its stream states.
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

// The canvases of the primary picture. False where the boxes cannot be
// followed to the primary picture as both versions of libheif read them,
// and where the pictures contradict what they are made of:
// - a grid or overlay whose canvas is larger than its own 'ispe' (the size
//   it is used at: libheif places a tile by its 'ispe', and libheif's own
//   writers give every such picture its canvas as 'ispe');
// - a coded picture whose stream states a larger size than its 'ispe';
// - a grid whose tiles do not cover its canvas, as the format requires;
// - an overlay with an input outside its canvas or with an alpha picture,
//   which libheif does not compose within its buffers, or whose canvas is
//   larger than its inputs can cover by more than FREE_PICTURE_PIXELS
//   (formats/PixelClaim.h): beyond its inputs an overlay holds only its
//   fill colour, which no file's size backs;
// - a picture made of itself, of pictures neither version decodes, or of
//   more pictures than any phone writes.
bool CountHeifCanvases(const unsigned char* data, size_t size, HeifCanvases& canvases);

#endif
