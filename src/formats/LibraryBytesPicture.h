// SPDX-License-Identifier: MIT
// A still picture held as its file's bytes and decoded in parts by its
// decoder library (the descriptor's size, decodeScaled and decodeArea):
// the library scales while it decodes, and decodes at full size only the
// area a capture needs. WebP's library does.
#ifndef LUMBRAKE_FORMATS_LIBRARYBYTESPICTURE_H
#define LUMBRAKE_FORMATS_LIBRARYBYTESPICTURE_H

#include "formats/BytesPicture.h"
#include "formats/DecodedPicture.h"

#include <vector>

class LibraryBytesPicture : public BytesPicture
{
public:
    // Holds the bytes of a still picture that may claim its size; false
    // when the library decodes no pictures in parts, and for an animation
    // (whose first frame is drawn on a canvas, whole), a damaged file or
    // one that claims too much.
    bool Open(const PictureDecoder& decoder, std::vector<unsigned char> file);

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    RgbPixels Scaled(ViewScale scale) const override;
    RgbPixels DecodeArea(PixelArea area) const override;

    // The whole picture at width x height, scaled by the library. Empty if
    // decoding fails.
    RgbPixels DecodeScaled(int width, int height) const;

private:
    std::vector<unsigned char> m_file;
    const PictureDecoder* m_decoder = nullptr;
    int m_width = 0;
    int m_height = 0;
};

#endif
