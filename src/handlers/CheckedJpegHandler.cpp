// SPDX-License-Identifier: MIT
#include "handlers/CheckedJpegHandler.h"

#include "formats/JpegErrors.h"
#include "handlers/StreamPixelClaim.h"
#include "handlers/StreamCheck.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace
{

// libjpeg reads the headers straight from the stream, a buffer at a time.
struct StreamSource
{
    jpeg_source_mgr manager;
    wxInputStream* stream;
    JOCTET buffer[4096];
};

void StartSource(j_decompress_ptr)
{
}

boolean FillSource(j_decompress_ptr info)
{
    StreamSource& source = *reinterpret_cast<StreamSource*>(info->src);
    size_t got = source.stream->Read(source.buffer, sizeof source.buffer).LastRead();
    if (got == 0)
    {
        // The end of the file reads as the end of the picture.
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        got = 2;
    }
    source.manager.next_input_byte = source.buffer;
    source.manager.bytes_in_buffer = got;
    return TRUE;
}

void SkipSource(j_decompress_ptr info, long count)
{
    StreamSource& source = *reinterpret_cast<StreamSource*>(info->src);
    while (count > long(source.manager.bytes_in_buffer))
    {
        count -= long(source.manager.bytes_in_buffer);
        FillSource(info);
    }
    source.manager.next_input_byte += count;
    source.manager.bytes_in_buffer -= size_t(count);
}

void EndSource(j_decompress_ptr)
{
}

// Whether the frame header claims a size the file can hold; a header
// libjpeg cannot read is left to the reader to refuse.
bool HasPlausibleSize(wxInputStream& stream)
{
    JpegDecompressor decompressor;
    jpeg_decompress_struct& info = decompressor.info;
    StreamSource source;
    const wxFileOffset length = stream.GetLength();
    const wxFileOffset start = stream.TellI();
    if (setjmp(decompressor.errors.failure))
        return true;
    decompressor.Create();
    source.manager.init_source = StartSource;
    source.manager.fill_input_buffer = FillSource;
    source.manager.skip_input_data = SkipSource;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = EndSource;
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    source.stream = &stream;
    info.src = &source.manager;
    jpeg_read_header(&info, TRUE);
    const unsigned long long width = info.image_width;
    const unsigned long long height = info.image_height;
    if (length == wxInvalidOffset || start == wxInvalidOffset || start > length)
        return true;
    return IsPlausibleClaim(width, height, static_cast<unsigned long long>(length - start));
}

} // namespace

bool CheckedJpegHandler::LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index)
{
    return PassesCheck(image, stream, HasPlausibleSize) && wxJPEGHandler::LoadFile(image, stream, verbose, index);
}
