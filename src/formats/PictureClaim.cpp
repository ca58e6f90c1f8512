/*
 * Weighs the pixel count a picture claims against the bytes there to back it, taking what is left
 * of a stream as the file's size.
 */
#include "formats/PictureClaim.h"

bool IsPlausibleClaim(unsigned long long width, unsigned long long height, unsigned long long fileBytes)
{
    // Sides are at most 32 bits in every format read here: no overflow.
    const unsigned long long pixels = width * height;
    return pixels <= FREE_PICTURE_PIXELS || pixels / MAX_PIXELS_PER_BYTE < fileBytes;
}

bool IsPlausibleClaim(unsigned long long width, unsigned long long height, wxInputStream& stream)
{
    const wxFileOffset length = stream.GetLength();
    const wxFileOffset position = stream.TellI();
    // With no usable length there is nothing to weigh the claim against, so it passes.
    if (length == wxInvalidOffset || position == wxInvalidOffset || position > length)
        return true;
    return IsPlausibleClaim(width, height, static_cast<unsigned long long>(length - position));
}
