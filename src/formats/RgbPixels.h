// SPDX-License-Identifier: MIT
// Pixels as the portrait code takes them: three bytes each (red, green,
// blue), row after row, with no padding in the program's own buffers. Free of the window toolkit, so
// that a batch run can use it without loading the toolkit.
#ifndef LUMBRAKE_FORMATS_RGBPIXELS_H
#define LUMBRAKE_FORMATS_RGBPIXELS_H

#include <cstddef>
#include <vector>

// Pixels held elsewhere; data is null when there are none. Rows follow one
// another, or stride bytes apart where a library's buffer pads them (only
// area averaging reads such a view).
struct RgbView
{
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    size_t stride = 0; // 0: width * 3

    size_t RowBytes() const { return stride ? stride : size_t(width) * 3; }
};

struct RgbPixels
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> data;

    RgbView View() const { return {data.empty() ? nullptr : data.data(), width, height}; }
};

#endif
