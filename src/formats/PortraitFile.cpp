// SPDX-License-Identifier: MIT
#include "formats/PortraitFile.h"

#include "formats/JpegErrors.h"
#include "host/Files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

RgbPixels CropPortrait(RgbView source, int x, int y)
{
    RgbPixels crop{BOX_WIDTH, BOX_HEIGHT, std::vector<unsigned char>(size_t(BOX_WIDTH) * BOX_HEIGHT * 3)};
    const int columns = std::min(BOX_WIDTH, source.width - x);
    const int rows = std::min(BOX_HEIGHT, source.height - y);
    if (!source.data || x < 0 || y < 0 || columns <= 0 || rows <= 0)
        return crop;

    const size_t sourceStride = size_t(source.width) * 3;
    for (int r = 0; r < rows; ++r)
    {
        std::memcpy(crop.data.data() + size_t(r) * BOX_WIDTH * 3,
                    source.data + size_t(y + r) * sourceStride + size_t(x) * 3, size_t(columns) * 3);
    }
    return crop;
}

namespace
{

// The compressor and the memory its output goes to, freed together
// whichever way the encoding ends. Destroying a compressor that was never
// created (all zero) does nothing.
struct JpegEncoder
{
    jpeg_compress_struct info{};
    JpegErrors errors;
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;

    ~JpegEncoder()
    {
        jpeg_destroy_compress(&info);
        std::free(output);
    }
};

// The toolkit's JPEG handler, for a picture without options: the library's
// defaults, no quality or resolution of its own, one row at a time.
// Encoded in memory and appended to file, so that the write of known bytes
// can be checked.
bool AppendJpeg(const RgbPixels& crop, std::vector<unsigned char>& file)
{
    JpegEncoder encoder;
    jpeg_compress_struct& info = encoder.info;
    info.err = encoder.errors.Install();
    if (setjmp(encoder.errors.failure))
        return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &encoder.output, &encoder.outputSize);
    info.image_width = JDIMENSION(crop.width);
    info.image_height = JDIMENSION(crop.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row[1] = {const_cast<JSAMPLE*>(crop.data.data() + size_t(info.next_scanline) * crop.width * 3)};
        jpeg_write_scanlines(&info, row, 1);
    }
    jpeg_finish_compress(&info);
    file.insert(file.end(), encoder.output, encoder.output + encoder.outputSize);
    return true;
}

} // namespace

std::vector<unsigned char> EncodePortrait(RgbView source, int x, int y)
{
    std::vector<unsigned char> file(PORTRAIT_TAG, PORTRAIT_TAG + sizeof PORTRAIT_TAG);
    if (!AppendJpeg(CropPortrait(source, x, y), file))
        return {};
    return file;
}

PortraitWriteResult WritePortraitFile(RgbView source, int x, int y, const std::string& path)
{
    const std::vector<unsigned char> file = EncodePortrait(source, x, y);
    if (file.empty())
        return PortraitWriteResult::WRITE_FAILED;
    switch (ReplaceFileContent(path, file.data(), file.size()))
    {
    case ReplaceResult::OK:
        return PortraitWriteResult::OK;
    case ReplaceResult::OPEN_FAILED:
        return PortraitWriteResult::OPEN_FAILED;
    case ReplaceResult::WRITE_FAILED:
        break;
    }
    return PortraitWriteResult::WRITE_FAILED;
}
