// SPDX-License-Identifier: MIT
// A JPEG picture held as its file's bytes (BytesPicture.h), read by the
// program itself with libjpeg: decoded at eighths of its size for showing,
// and at full size only where a capture needs it.
#ifndef LUMBRAKE_FORMATS_JPEGPICTURE_H
#define LUMBRAKE_FORMATS_JPEGPICTURE_H

#include "formats/BytesPicture.h"
#include "formats/Orientation.h"
#include "formats/RgbPixels.h"

#include <vector>

class JpegPicture : public BytesPicture
{
public:
    // Reads the file's headers and holds its bytes; false when they are
    // not a JPEG's.
    bool Open(std::vector<unsigned char> file);

    // Whether libjpeg gives the picture's colours as the toolkit's reader
    // does: not for CMYK, which the toolkit converts with its own formula.
    bool HasPlainColours() const { return m_plainColours; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int Orientation() const { return m_orientation; }
    const std::vector<unsigned char>& Bytes() const { return m_file; }

    // The whole picture at eighths/8 of its size (1 to 8), sides rounded
    // up, as libjpeg scales while decoding. Empty if decoding fails; a
    // picture that decodes here then decodes in any area.
    RgbPixels DecodeAtEighths(int eighths) const;

    // From the smallest eighths not below the scale, averaged the rest of
    // the way: libjpeg decodes at eighths far faster than at full size.
    RgbPixels Scaled(ViewScale scale) const override;
    RgbPixels DecodeArea(PixelArea area) const override;

private:
    std::vector<unsigned char> m_file;
    int m_width = 0;
    int m_height = 0;
    int m_orientation = UPRIGHT;
    bool m_plainColours = false;
};

#endif
