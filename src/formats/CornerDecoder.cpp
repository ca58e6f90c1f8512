// SPDX-License-Identifier: MIT
#include "formats/CornerDecoder.h"

#include "formats/DecoderPart.h"
#include "formats/JpegErrors.h"
#include "formats/LibraryPicture.h"
#include "formats/PictureFormats.h"

#include "host/Files.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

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

// --- Through a decoder library --------------------------------------------

// From the open file where the library reads it so (PNG, in a part of its
// own, so that a JPEG's run maps neither libpng nor zlib); where the
// library's picture is one the toolkit reads differently (an interlaced
// PNG), the toolkit reads it.
CornerResult DecodeFileCorner(const PictureDecoder& decoder, FILE* file, int width, int height, RgbPixels& corner)
{
    corner = {0, 0, std::vector<unsigned char>(size_t(width) * height * 3)};
    switch (decoder.decodeFileCorner(file, width, height, corner.data.data(), &corner.width, &corner.height))
    {
    case PICTURE_DECODED:
        corner.data.resize(size_t(corner.width) * corner.height * 3);
        return CornerResult::DECODED;
    case PICTURE_FOR_THE_TOOLKIT:
        corner = RgbPixels();
        return CornerResult::NOT_HANDLED;
    default:
        corner = RgbPixels(); // no half-decoded corner
        return CornerResult::FAILED;
    }
}

// Else from the file's bytes: the library decodes no more of the picture
// than the corner needs, where its format allows.
CornerResult DecodeBytesCorner(const PictureDecoder& decoder, FILE* file, int width, int height, RgbPixels& corner)
{
    std::vector<unsigned char> bytes;
    LibraryPicture picture;
    if (!ReadRestOfFile(file, bytes) || !DecodeLibraryPicture(decoder, bytes, width, height, picture))
        return CornerResult::FAILED;
    const DecodedPicture& pixels = picture.Pixels();
    corner = {pixels.width, pixels.height,
              std::vector<unsigned char>(pixels.rgb, pixels.rgb + size_t(pixels.width) * pixels.height * 3)};
    return CornerResult::DECODED;
}

// Where the library cannot be had, the toolkit reads the picture, or says
// why not.
CornerResult DecodeLibraryCorner(const char* library, FILE* file, int width, int height, RgbPixels& corner)
{
    std::string why;
    const PictureDecoder* decoder = FindPictureDecoder(library, why);
    if (decoder && decoder->decodeFileCorner)
        return DecodeFileCorner(*decoder, file, width, height, corner);
    if (decoder && decoder->decode)
        return DecodeBytesCorner(*decoder, file, width, height, corner);
    return CornerResult::NOT_HANDLED;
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
    // Recognised in the order the toolkit part's readers are asked, so that
    // a picture decoded here is the one they would have loaded.
    const PictureFormat* format = RecognisePictureFile(file);
    if (!format)
        return CornerResult::NOT_HANDLED;
    if (format->reader == PictureReader::JPEG)
        return DecodeJpegCorner(file, width, height, corner);
    if (format->decoder)
        return DecodeLibraryCorner(format->decoder, file, width, height, corner);
    return CornerResult::NOT_HANDLED;
}
