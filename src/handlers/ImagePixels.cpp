// SPDX-License-Identifier: MIT
#include "handlers/ImagePixels.h"

#include <cstring>

// Passes RGB bytes between wxImage and the portrait types; a view is valid only while its image
// keeps its buffer.
RgbView ViewOf(const wxImage& image)
{
    return image.IsOk() ? RgbView{image.GetData(), image.GetWidth(), image.GetHeight()} : RgbView{};
}

wxImage ImageOf(const RgbPixels& pixels)
{
    if (pixels.data.empty())
        return wxImage();
    // No clearing: the copy below fills the buffer.
    wxImage image(pixels.width, pixels.height, false);
    std::memcpy(image.GetData(), pixels.data.data(), pixels.data.size());
    return image;
}
