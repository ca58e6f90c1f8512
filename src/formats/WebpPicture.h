// SPDX-License-Identifier: MIT
// A still WebP picture kept as its file's bytes, as JpegPicture keeps a
// JPEG: libwebp decodes it at the size shown, and at full size only the
// area a capture needs, so that showing a large one never takes the memory
// of the whole decoded picture.
#ifndef LUMBRAKE_FORMATS_WEBPPICTURE_H
#define LUMBRAKE_FORMATS_WEBPPICTURE_H

#include "formats/DecoderPart.h"
#include "formats/Orientation.h"
#include "formats/RgbPixels.h"

#include <vector>

class WebpPicture
{
public:
    // Keeps the bytes of a still picture that may claim its size; false
    // for an animation (whose first frame is drawn on a canvas, whole), a
    // damaged file or one that claims too much.
    bool Open(std::vector<unsigned char> file);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The whole picture at width x height, scaled by libwebp. Empty if
    // decoding fails.
    RgbPixels DecodeScaled(int width, int height) const;

    // The area at full size, black beyond the picture, exactly as a whole
    // decode gives it. Empty if decoding fails.
    RgbPixels DecodeArea(PixelArea area) const;

private:
    std::vector<unsigned char> m_file;
    WindowDecoders m_decoders;
    int m_width = 0;
    int m_height = 0;
};

#endif
