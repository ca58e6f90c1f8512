// SPDX-License-Identifier: MIT
#include "formats/CornerDecoder.h"

#include "formats/JpegErrors.h"
#include "formats/LibraryPicture.h"
#include "formats/PictureFormats.h"

#include "host/Files.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{

// --- JPEG -----------------------------------------------------------------

// The library's fancy upsampling reads one chroma sample beyond a cropped
// region's right edge, so a crop exactly as wide as the box would change its
// last column; a crop this wide keeps the box's columns as a full decode
// gives them.
const JDIMENSION MIN_JPEG_CROP_WIDTH = 64;

CornerResult DecodeJpegCorner(FILE* file, int width, int height, RgbPixels& corner)
{
    JpegDecompressor decompressor;
    jpeg_decompress_struct& info = decompressor.info;
    // Declared before the jump target, so that a failure still frees it.
    std::vector<JSAMPLE> row;
    if (setjmp(decompressor.errors.failure))
    {
        corner = RgbPixels(); // no half-decoded corner
        return CornerResult::FAILED;
    }
    decompressor.Create();
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // The toolkit converts CMYK pictures with its own formula.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        return CornerResult::NOT_HANDLED;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width >= MIN_JPEG_CROP_WIDTH)
    {
        JDIMENSION xOffset = 0;
        JDIMENSION cropWidth = MIN_JPEG_CROP_WIDTH;
        jpeg_crop_scanline(&info, &xOffset, &cropWidth);
    }

    const int cornerWidth = std::min<int>(width, info.output_width);
    const int cornerHeight = std::min<int>(height, info.output_height);
    corner = {cornerWidth, cornerHeight, std::vector<unsigned char>(size_t(cornerWidth) * cornerHeight * 3)};
    row.resize(size_t(info.output_width) * info.output_components);
    unsigned char* out = corner.data.data();
    while (int(info.output_scanline) < cornerHeight)
    {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        std::memcpy(out, row.data(), size_t(cornerWidth) * 3);
        out += size_t(cornerWidth) * 3;
    }
    return CornerResult::DECODED;
}

// --- PNG ------------------------------------------------------------------

void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp)
{
}

// The libpng limits, set explicitly: a chunk kept in memory, the number of
// such chunks, and the picture's sides, at the library's documented
// defaults, which every real picture passes. Beyond them, the ancillary
// chunks play no part in the corner's pixels (the transforms below use
// none of them but transparency), so they are skipped unread: a chunk
// claiming a gigabyte costs nothing.
const png_uint_32 MAX_PNG_CACHED_CHUNKS = 1000;
const png_uint_32 MAX_PNG_SIDE = 1000000;
const png_byte UNUSED_PNG_CHUNKS[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0"
                                     "sBIT\0sCAL\0sPLT\0sRGB\0sTER\0tEXt\0tIME\0zTXt";

void LimitPngReader(png_structp png)
{
    png_set_chunk_malloc_max(png, MAX_PNG_CHUNK_BYTES);
    png_set_chunk_cache_max(png, MAX_PNG_CACHED_CHUNKS);
    png_set_user_limits(png, MAX_PNG_SIDE, MAX_PNG_SIDE);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, UNUSED_PNG_CHUNKS,
                                int(sizeof UNUSED_PNG_CHUNKS / 5));
}

CornerResult DecodePngCorner(FILE* file, int width, int height, RgbPixels& corner)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, IgnorePngWarning);
    if (!png)
        return CornerResult::NOT_HANDLED;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row;
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        corner = RgbPixels(); // no half-decoded corner
        return CornerResult::FAILED;
    }
    png_init_io(png, file);
    LimitPngReader(png);
    png_read_info(png, info);

    // Interlaced rows come in passes over the whole picture.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return CornerResult::NOT_HANDLED;
    }
    // The toolkit's transforms: everything to 8-bit RGB, 16 bits cut to
    // their high byte, transparency to an alpha channel. The toolkit keeps
    // the colour of transparent pixels as it is, and a portrait has no
    // alpha, so the alpha bytes are skipped below.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    png_set_packing(png);
    png_read_update_info(png, info);
    const size_t channels = png_get_channels(png, info);

    const int cornerWidth = std::min<png_uint_32>(width, png_get_image_width(png, info));
    const int cornerHeight = std::min<png_uint_32>(height, png_get_image_height(png, info));
    row.resize(png_get_rowbytes(png, info));
    corner = {cornerWidth, cornerHeight, std::vector<unsigned char>(size_t(cornerWidth) * cornerHeight * 3)};
    for (int y = 0; y < cornerHeight; ++y)
    {
        png_read_row(png, row.data(), nullptr);
        unsigned char* out = corner.data.data() + size_t(y) * cornerWidth * 3;
        for (int x = 0; x < cornerWidth; ++x)
            std::memcpy(out + 3 * x, row.data() + channels * x, 3);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return CornerResult::DECODED;
}

// --- WebP, HEIF ------------------------------------------------------------

// The library decodes no more of the picture than the corner needs, where
// its format allows.
CornerResult DecodeLibraryCorner(FILE* file, LibraryFormat format, int width, int height, RgbPixels& corner)
{
    std::vector<unsigned char> bytes;
    LibraryPicture picture;
    if (!ReadRestOfFile(file, bytes) || !DecodeLibraryPicture(format, bytes, width, height, picture))
        return CornerResult::FAILED;
    const DecodedPicture& pixels = picture.Pixels();
    corner = {pixels.width, pixels.height,
              std::vector<unsigned char>(pixels.rgb, pixels.rgb + size_t(pixels.width) * pixels.height * 3)};
    return CornerResult::DECODED;
}

} // namespace

CornerResult DecodePictureCorner(const std::string& path, int width, int height, RgbPixels& corner)
{
    FilePtr file(OpenForReading(path));
    if (!file)
        return CornerResult::NOT_HANDLED; // the toolkit reports it as it always has
    return DecodePictureCorner(file.get(), width, height, corner);
}

CornerResult DecodePictureCorner(FILE* file, int width, int height, RgbPixels& corner)
{
    unsigned char head[PICTURE_HEAD_BYTES] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::rewind(file);

    // Recognised in the order the toolkit part's readers are asked, so that
    // a picture decoded here is the one they would have loaded.
    const PictureFormat* format = RecognisePictureFormat(head, got);
    if (!format)
        return CornerResult::NOT_HANDLED;
    switch (format->reader)
    {
    case PictureReader::PNG:
        return DecodePngCorner(file, width, height, corner);
    case PictureReader::JPEG:
        return DecodeJpegCorner(file, width, height, corner);
    case PictureReader::WEBP:
        return DecodeLibraryCorner(file, LibraryFormat::WEBP, width, height, corner);
    case PictureReader::HEIF:
        return DecodeLibraryCorner(file, LibraryFormat::HEIF, width, height, corner);
    default:
        return CornerResult::NOT_HANDLED;
    }
}
