// SPDX-License-Identifier: MIT
// Pixels as the portrait code takes them: three bytes each (red, green,
// blue), row after row, with no padding. Free of the window toolkit, so
// that a batch run can use it without loading the toolkit.
#ifndef LUMBRAKE_FORMATS_RGBPIXELS_H
#define LUMBRAKE_FORMATS_RGBPIXELS_H

#include <vector>

// Pixels held elsewhere; data is null when there are none.
struct RgbView
{
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
};

struct RgbPixels
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> data;

    RgbView View() const { return {data.empty() ? nullptr : data.data(), width, height}; }
};

#endif
