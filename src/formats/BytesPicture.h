// SPDX-License-Identifier: MIT
// A picture the window holds as its file's bytes and decodes only as far
// as it is shown or captured: the whole picture at the size shown, and at
// full size only the area a capture needs, so that showing a camera's
// photo never takes the memory of the whole decoded picture.
#ifndef LUMBRAKE_FORMATS_BYTESPICTURE_H
#define LUMBRAKE_FORMATS_BYTESPICTURE_H

#include "formats/AreaAverage.h"
#include "formats/Orientation.h"
#include "formats/RgbPixels.h"

class BytesPicture
{
public:
    virtual ~BytesPicture() = default;

    // Its size as stored, not turned.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // The whole picture at scale, ScaledLength of each side. Empty if
    // decoding fails.
    virtual RgbPixels Scaled(ViewScale scale) const = 0;

    // The area at full size, black beyond the picture, exactly as a whole
    // decode gives it. Empty if decoding fails.
    virtual RgbPixels DecodeArea(PixelArea area) const = 0;
};

#endif
