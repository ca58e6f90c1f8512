// SPDX-License-Identifier: MIT
#include "decoders/PictureBuffers.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

int WantedSide(int side, int corner)
{
    return corner > 0 && corner < side ? corner : side;
}

bool AllocatePicture(DecodedPicture& picture, int width, int height, bool hasAlpha)
{
    // Buffers the picture still holds are not freed here, so the caller must hand in an empty one.
    picture = {};
    // Dividing instead of multiplying keeps the test itself from overflowing: with a 32-bit size_t
    // and height 40000, widths above 35791 are refused.
    if (width <= 0 || height <= 0 || size_t(width) > SIZE_MAX / 3 / size_t(height))
        return false;
    const size_t pixels = size_t(width) * size_t(height);
    picture.rgb = static_cast<unsigned char*>(std::malloc(pixels * 3));
    picture.alpha = hasAlpha ? static_cast<unsigned char*>(std::malloc(pixels)) : nullptr;
    if (!picture.rgb || (hasAlpha && !picture.alpha))
    {
        // Either buffer may be the one that failed; free accepts the null one.
        FreePicture(picture);
        return false;
    }
    picture.width = width;
    picture.height = height;
    return true;
}

void FreePicture(DecodedPicture& picture)
{
    std::free(picture.rgb);
    std::free(picture.alpha);
    picture = {};
}

bool CopyPixels(const unsigned char* rows, size_t stride, int channels, int width, int height,
                DecodedPicture& picture)
{
    if (!AllocatePicture(picture, width, height, channels == 4))
        return false;
    unsigned char* rgb = picture.rgb;
    unsigned char* alpha = picture.alpha;
    for (int y = 0; y < height; ++y)
    {
        // Each row starts from the stride, so padding and columns past width are skipped: 100 RGB
        // pixels from a 360-byte stride copy 300 bytes and pass over 60.
        const unsigned char* in = rows + size_t(y) * stride;
        if (channels == 3)
        {
            std::memcpy(rgb, in, size_t(width) * 3);
            rgb += size_t(width) * 3;
            continue;
        }
        for (int x = 0; x < width; ++x, in += 4)
        {
            *rgb++ = in[0];
            *rgb++ = in[1];
            *rgb++ = in[2];
            *alpha++ = in[3];
        }
    }
    return true;
}
