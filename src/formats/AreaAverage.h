// SPDX-License-Identifier: MIT
// Pictures shown smaller than they are: each shown pixel is the average of
// the picture area it covers, every picture pixel weighted by how much of
// it lies inside.
#ifndef LUMBRAKE_FORMATS_AREAAVERAGE_H
#define LUMBRAKE_FORMATS_AREAAVERAGE_H

#include "formats/RgbPixels.h"

// Shown pixels per picture pixel, as a fraction no greater than one.
struct ViewScale
{
    int numerator = 1;
    int denominator = 1;
};

inline bool operator==(ViewScale a, ViewScale b)
{
    return long(a.numerator) * b.denominator == long(b.numerator) * a.denominator;
}

// How many whole shown pixels a picture side of length pixels gives.
int ScaledLength(int length, ViewScale scale);

// The shown pixels [x, x + width) x [y, y + height) of the picture at scale.
// Shown pixel (i, j) covers the picture from i / scale to (i + 1) / scale
// across and the same down; what lies beyond the picture's edges counts as
// black. At scale 1 this is a plain crop.
RgbPixels AreaAverage(RgbView picture, ViewScale scale, int x, int y, int width, int height);

#endif
