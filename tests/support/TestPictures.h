// SPDX-License-Identifier: MIT
// Pictures the tests make, and what a portrait of them must hold.
#ifndef LUMBRAKE_TESTS_TESTPICTURES_H
#define LUMBRAKE_TESTS_TESTPICTURES_H

#include "formats/AreaAverage.h"
#include "handlers/ImagePixels.h"

#include <wx/image.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Scales in test messages as fractions.
inline void PrintTo(ViewScale scale, std::ostream* out)
{
    *out << scale.numerator << "/" << scale.denominator;
}

// Copies of a file damaged one way: its first size bytes, or one byte changed.
Bytes CutTo(Bytes bytes, size_t size);
Bytes WithByte(Bytes bytes, size_t at, unsigned char value);

// Smooth colours, different in every pixel, so that JPEG loss stays small
// and a shifted crop shows.
wxImage MakeGradient(int width, int height);

// Every pixel its own colour, from a fixed sequence: no two neighbours alike.
wxImage MakeNoise(int width, int height);
// The image's pixels, row after row, three bytes each.
Bytes PixelsOf(const wxImage& image);

// GIF pictures without a palette get one of their own colours first.
Bytes EncodeWithToolkit(const wxImage& image, wxBitmapType type);
wxImage DecodeWithToolkit(const Bytes& bytes, wxBitmapType type = wxBITMAP_TYPE_ANY);

struct PngLayout
{
    int colourType; // PNG_COLOR_TYPE_*
    int bitDepth;
    bool interlaced;
    int width;
    int height;
    bool transparency = false; // a tRNS chunk: some palette entries, or one grey or RGB value
};
// A PNG straight from libpng, for colour types and depths the toolkit's own
// writer does not produce.
Bytes MakePng(const PngLayout& layout);

// A black one-bit PNG of any size, made row by row without holding the
// picture: a file of kilobytes for hundreds of megapixels.
Bytes FlatPng(uint32_t width, uint32_t height);

struct JpegLayout
{
    int width;
    int height;
    int hSampling = 2; // luma sampling factors: 2,2 is 4:2:0, 2,1 is 4:2:2
    int vSampling = 2;
    bool grey = false;
    bool progressive = false;
    int restartRows = 0; // a restart marker every so many MCU rows
    bool cmyk = false;
};
// A JPEG of a gradient straight from libjpeg, in layouts the toolkit's own
// writer does not produce.
Bytes MakeJpeg(const JpegLayout& layout);

// An Exif block as cameras put it in a JPEG's APP1 segment, holding only
// the orientation entry, in Intel (II) or Motorola (MM) byte order.
Bytes ExifOrientationBlock(int orientation, bool bigEndian = false);
// The JPEG with an APP1 segment holding payload right after its start.
Bytes WithApp1(const Bytes& jpeg, const Bytes& payload);

// An uncompressed RGB TIFF of the picture that also holds a private tag
// (65000, as cameras and scanners add their own), which libtiff warns it
// does not know and then skips.
Bytes TiffWithPrivateTag(const wxImage& picture);

// A photo of a face: astronaut.png (tests/fixtures/pictures) enlarged zoom
// times, its top-left corner at at, on a gradient of the given size; and
// where the face is in it: the square the face detector finds in
// astronaut.png at its own size (179, 83, 88 x 88), enlarged alike.
struct FacePhoto
{
    wxImage picture;
    wxRect face;
};
FacePhoto MakeFacePhoto(wxSize size, double zoom, wxPoint at);

struct SpriteLayout
{
    uint16_t entryCount = 1;
    uint32_t tableOffset = 0; // entry at 12 + tableOffset
    uint16_t top = 0, left = 0, bottom = 0, right = 0;
    uint32_t pixelOffset = 12; // pixels at 12 + pixelOffset
    Bytes pixels;
};
// Header, first frame entry and pixels at the offsets the layout names; gaps
// are zero and the file ends where the last part ends.
Bytes MakeSprite(const SpriteLayout& layout);

// The portrait's 48 x 56 corner worked out pixel by pixel: the picture's
// top-left pixels, black beyond its edges.
wxImage ExpectedCorner(const wxImage& picture, int x = 0, int y = 0);
// "MUG\0" and the JPEG the toolkit writes for that corner.
Bytes ExpectedPortrait(const wxImage& picture, int x = 0, int y = 0);
// The picture inside a portrait file's bytes.
wxImage DecodePortrait(const Bytes& file);

#endif
