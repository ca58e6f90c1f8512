// SPDX-License-Identifier: MIT
#include "handlers/ImagePixels.h"

#include <algorithm>
#include <cstring>

// Pictures cross here as rows of three bytes a pixel with no padding; the view points into the
// image's own buffer, so it must not outlive that buffer.
RgbView ViewOf(const wxImage& image)
{
    return image.IsOk() ? RgbView{image.GetData(), image.GetWidth(), image.GetHeight()} : RgbView{};
}

wxImage ImageOf(const RgbPixels& pixels)
{
    if (pixels.data.empty())
        return wxImage();
    // Not cleared, as the copy fills it; pixels.data must hold exactly width * height * 3 bytes.
    wxImage image(pixels.width, pixels.height, false);
    std::memcpy(image.GetData(), pixels.data.data(), pixels.data.size());
    return image;
}

wxImage Magnified(const wxImage& image, int times)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    wxImage magnified(width * times, height * times, false);
    const unsigned char* from = image.GetData();
    unsigned char* to = magnified.GetData();
    // With times 3, columns 0 to 2 read source column 0 and column 3 reads column 1.
    for (int y = 0; y < height * times; ++y)
        for (int x = 0; x < width * times; ++x)
            std::copy_n(from + (size_t(y / times) * width + size_t(x / times)) * 3, 3,
                        to + (size_t(y) * width * times + size_t(x)) * 3);
    return magnified;
}
