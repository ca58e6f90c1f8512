// SPDX-License-Identifier: MIT
#include "formats/PixelClaim.h"

#include <limits>

namespace
{

unsigned long long g_mostPixels = std::numeric_limits<unsigned long long>::max();

} // namespace

PicturePixelLimit::PicturePixelLimit(unsigned long long most) : m_before(g_mostPixels)
{
    g_mostPixels = most;
}

PicturePixelLimit::~PicturePixelLimit()
{
    g_mostPixels = m_before;
}

bool IsPlausibleClaim(unsigned long long width, unsigned long long height, unsigned long long fileBytes)
{
    // Sides are at most 32 bits in every format read here: no overflow.
    const unsigned long long pixels = width * height;
    if (pixels > g_mostPixels)
        return false;
    return pixels <= FREE_PICTURE_PIXELS || pixels / MAX_PIXELS_PER_BYTE < fileBytes;
}
