// SPDX-License-Identifier: MIT
// A PNG picture's top-left corner for the batch conversion, read row by row
// with libpng, exactly as the toolkit's PNG reader would give those pixels;
// an interlaced picture, whose rows come in passes over the whole picture,
// is left to the toolkit. A part of its own on Linux (liblumbrake-png.so),
// so that no other picture's run maps libpng and zlib.
#include "formats/CornerDecoder.h"
#include "formats/DecodedPicture.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

namespace
{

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

int DecodeCorner(FILE* file, int width, int height, unsigned char* rgb, int* cornerWidth, int* cornerHeight)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, IgnorePngWarning);
    if (!png)
        return PICTURE_FOR_THE_TOOLKIT;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row;
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return PICTURE_NOT_DECODED;
    }
    png_init_io(png, file);
    LimitPngReader(png);
    png_read_info(png, info);

    // Interlaced rows come in passes over the whole picture.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return PICTURE_FOR_THE_TOOLKIT;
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

    *cornerWidth = int(std::min<png_uint_32>(png_uint_32(width), png_get_image_width(png, info)));
    *cornerHeight = int(std::min<png_uint_32>(png_uint_32(height), png_get_image_height(png, info)));
    row.resize(png_get_rowbytes(png, info));
    for (int y = 0; y < *cornerHeight; ++y)
    {
        png_read_row(png, row.data(), nullptr);
        unsigned char* out = rgb + size_t(y) * *cornerWidth * 3;
        for (int x = 0; x < *cornerWidth; ++x)
            std::memcpy(out + 3 * x, row.data() + channels * x, 3);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return PICTURE_DECODED;
}

} // namespace

extern "C" const PictureDecoder* lumbrake_png_decoder(void)
{
    static const PictureDecoder DECODER = [] {
        PictureDecoder decoder = {};
        decoder.decodeFileCorner = DecodeCorner;
        return decoder;
    }();
    return &DECODER;
}
