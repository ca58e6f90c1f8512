// SPDX-License-Identifier: MIT
#include "formats/JpegPicture.h"

#include "formats/JpegErrors.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <numeric>

#include <jpeglib.h>

namespace
{

// Rows and columns decoded beyond an area on each side: upsampling looks one
// chroma sample past a crop's edges, and a chroma sample spans up to 16
// pixels, so the area itself comes out as a full decode gives it.
const int AREA_MARGIN = 16;

// Creates the decompressor over the bytes.
void StartReading(JpegDecompressor& decompressor, const std::vector<unsigned char>& file)
{
    decompressor.Create();
    jpeg_mem_src(&decompressor.info, file.data(), static_cast<unsigned long>(file.size()));
}

// Decodes the part of area inside the picture into decoded, which holds
// area. The caller owns every object with a destructor, so that a
// failure's jump back here skips none of them.
bool DecodeRowsInto(const std::vector<unsigned char>& file, int pictureWidth, PixelArea area, PixelArea inside,
                    RgbPixels& decoded, std::vector<JSAMPLE>& row)
{
    JpegDecompressor decompressor;
    jpeg_decompress_struct& info = decompressor.info;
    if (setjmp(decompressor.errors.failure))
        return false;
    StartReading(decompressor, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int right = inside.x + inside.width;
    const int bottom = inside.y + inside.height;
    JDIMENSION cropX = JDIMENSION(std::max(0, inside.x - AREA_MARGIN));
    JDIMENSION cropWidth = JDIMENSION(std::min(pictureWidth, right + AREA_MARGIN)) - cropX;
    if (cropWidth < info.output_width)
        jpeg_crop_scanline(&info, &cropX, &cropWidth);
    jpeg_skip_scanlines(&info, JDIMENSION(std::max(0, inside.y - AREA_MARGIN)));
    row.resize(size_t(info.output_width) * 3);
    while (int(info.output_scanline) < bottom)
    {
        const int y = int(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        if (y < inside.y)
            continue;
        std::memcpy(decoded.data.data() + (size_t(y - area.y) * area.width + (inside.x - area.x)) * 3,
                    row.data() + size_t(inside.x - int(cropX)) * 3, size_t(inside.width) * 3);
    }
    return true;
}

} // namespace

bool JpegPicture::Open(std::vector<unsigned char> file)
{
    m_file = std::move(file);
    JpegDecompressor decompressor;
    jpeg_decompress_struct& info = decompressor.info;
    if (setjmp(decompressor.errors.failure))
    {
        m_file.clear();
        return false;
    }
    StartReading(decompressor, m_file);
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    m_width = int(info.image_width);
    m_height = int(info.image_height);
    m_plainColours = info.jpeg_color_space != JCS_CMYK && info.jpeg_color_space != JCS_YCCK;
    // Only the first Exif block counts; other APP1 segments (XMP) say nothing.
    m_orientation = UPRIGHT;
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next)
        if (IsExifBlock(marker->data, marker->data_length))
        {
            m_orientation = ExifOrientation(marker->data, marker->data_length);
            break;
        }
    return true;
}

RgbPixels JpegPicture::DecodeAtEighths(int eighths) const
{
    JpegDecompressor decompressor;
    jpeg_decompress_struct& info = decompressor.info;
    // Declared before the jump target, so that a failure still frees it.
    RgbPixels picture;
    if (setjmp(decompressor.errors.failure))
        return {};
    StartReading(decompressor, m_file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.scale_num = unsigned(std::max(1, std::min(eighths, 8)));
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    picture.width = int(info.output_width);
    picture.height = int(info.output_height);
    picture.data.resize(size_t(picture.width) * picture.height * 3);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW rows[1] = {picture.data.data() + size_t(info.output_scanline) * picture.width * 3};
        jpeg_read_scanlines(&info, rows, 1);
    }
    // Reads what follows the picture too, as the toolkit's reader does: a
    // file it refuses for a stray frame header there is refused here.
    jpeg_finish_decompress(&info);
    return picture;
}

RgbPixels JpegPicture::Scaled(ViewScale scale) const
{
    const int width = ScaledLength(m_width, scale), height = ScaledLength(m_height, scale);
    const int eighths = std::max(1, std::min(8, (8 * scale.numerator + scale.denominator - 1) / scale.denominator));
    RgbPixels decoded = DecodeAtEighths(eighths);
    if (decoded.data.empty())
        return {};
    const int numerator = 8 * scale.numerator;
    const int denominator = eighths * scale.denominator;
    if (numerator == denominator && decoded.width == width && decoded.height == height)
        return decoded; // already the size shown
    const int common = std::gcd(numerator, denominator);
    return AreaAverage(decoded.View(), {numerator / common, denominator / common}, 0, 0, width, height);
}

RgbPixels JpegPicture::DecodeArea(PixelArea area) const
{
    RgbPixels decoded{area.width, area.height, std::vector<unsigned char>(size_t(area.width) * area.height * 3)};
    const PixelArea inside = InsidePicture(area, m_width, m_height);
    if (inside.width == 0 || inside.height == 0)
        return decoded; // wholly beyond the picture: black
    std::vector<JSAMPLE> row;
    if (!DecodeRowsInto(m_file, m_width, area, inside, decoded, row))
        return {};
    return decoded;
}
