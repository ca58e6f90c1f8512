// SPDX-License-Identifier: MIT
#include "formats/LibraryBytesPicture.h"

#include "formats/LibraryPicture.h"

#include <cstring>
#include <utility>

namespace
{

// The decoder's picture as the program's pixels.
RgbPixels PixelsOf(const DecodedPicture& decoded)
{
    // Copies the pixels into a buffer of their own, taking the rows as packed, width * 3 bytes
    // each with no padding.
    return {decoded.width, decoded.height,
            std::vector<unsigned char>(decoded.rgb, decoded.rgb + size_t(decoded.width) * decoded.height * 3)};
}

} // namespace

bool LibraryBytesPicture::Open(const PictureDecoder& decoder, std::vector<unsigned char> file)
{
    if (!decoder.size || !decoder.decodeScaled || !decoder.decodeArea || file.empty() ||
        decoder.size(file.data(), file.size(), IsPlausibleLibraryClaim, &m_width, &m_height) != PICTURE_DECODED)
        return false;
    // Only the descriptor's address is kept, so the decoder must outlive this picture.
    m_decoder = &decoder;
    m_file = std::move(file);
    return true;
}

RgbPixels LibraryBytesPicture::Scaled(ViewScale scale) const
{
    const int width = ScaledLength(m_width, scale), height = ScaledLength(m_height, scale);
    // The library scales while it decodes, in one pass at the size shown.
    if (scale == ViewScale{1, 1})
        return DecodeArea({0, 0, width, height});
    return DecodeScaled(width, height);
}

RgbPixels LibraryBytesPicture::DecodeScaled(int width, int height) const
{
    // Frees the library's buffers on either return; PixelsOf has copied the pixels by then.
    LibraryPicture decoded;
    if (m_decoder->decodeScaled(m_file.data(), m_file.size(), width, height, &decoded.Pixels()) != PICTURE_DECODED)
        return {};
    return PixelsOf(decoded.Pixels());
}

RgbPixels LibraryBytesPicture::DecodeArea(PixelArea area) const
{
    // The vector starts zeroed, so whatever part of area lies beyond the picture stays black.
    RgbPixels pixels{area.width, area.height, std::vector<unsigned char>(size_t(area.width) * area.height * 3)};
    const PixelArea inside = InsidePicture(area, m_width, m_height);
    if (inside.width == 0 || inside.height == 0)
        return pixels; // wholly beyond the picture: black
    LibraryPicture decoded;
    if (m_decoder->decodeArea(m_file.data(), m_file.size(), inside.x, inside.y, inside.width, inside.height,
                              &decoded.Pixels()) != PICTURE_DECODED)
        return {};
    const size_t rowBytes = size_t(inside.width) * 3;
    // Rows come packed at the inside part's width but go into rows of area's width. For an area of
    // 5 x 4 at (-2, -1) on a larger picture, inside is 3 x 3 at (0, 0), and its first row lands at
    // pixel 1 * 5 + 2 = 7, byte 21.
    for (int y = 0; y < inside.height; ++y)
        std::memcpy(pixels.data.data() + (size_t(inside.y + y - area.y) * area.width + size_t(inside.x - area.x)) * 3,
                    decoded.Pixels().rgb + size_t(y) * rowBytes, rowBytes);
    return pixels;
}
