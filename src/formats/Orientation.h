// SPDX-License-Identifier: MIT
// Pictures stored turned or mirrored, as cameras store them, with a tag
// saying how to show them upright. The values are those of the Exif
// orientation tag: 1 upright, 2 mirrored left to right, 3 turned half way,
// 4 mirrored top to bottom, 5 mirrored along the main diagonal, 6 to be
// turned a quarter clockwise, 7 mirrored along the other diagonal, 8 to be
// turned a quarter anticlockwise.
#ifndef LUMBRAKE_FORMATS_ORIENTATION_H
#define LUMBRAKE_FORMATS_ORIENTATION_H

#include "formats/RgbPixels.h"

#include <cstddef>

const int UPRIGHT = 1;

// Whether an APP1 segment's payload is an Exif block.
bool IsExifBlock(const unsigned char* payload, size_t size);

// The orientation an APP1 segment's payload records when it is an Exif
// block; UPRIGHT for other payloads, a damaged block or a value outside 1
// to 8.
int ExifOrientation(const unsigned char* payload, size_t size);

// Whether showing it upright swaps width and height.
bool SwapsSides(int orientation);

struct PixelArea
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The part of area inside a width x height picture; of no width or height
// when it lies wholly beyond it.
PixelArea InsidePicture(PixelArea area, int width, int height);

// The area of a stored storedWidth x storedHeight picture that shows as the
// given area of it upright. Areas reaching beyond the picture map to areas
// beyond it.
PixelArea StoredArea(int orientation, int storedWidth, int storedHeight, PixelArea upright);

// The stored pixels as they show upright.
RgbPixels Upright(RgbView stored, int orientation);

#endif
