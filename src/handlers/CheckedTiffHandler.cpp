// SPDX-License-Identifier: MIT
#include "handlers/CheckedTiffHandler.h"

#include "handlers/StreamPixelClaim.h"
#include "handlers/StreamCheck.h"

#include <wx/log.h>

#include <tiffio.h>

namespace
{

// libtiff reads the picture through these, relative to where it starts in
// the stream.
struct TiffSource
{
    wxInputStream* stream;
    wxFileOffset start;
};

tsize_t ReadTiff(thandle_t handle, tdata_t buffer, tsize_t size)
{
    wxInputStream& stream = *static_cast<TiffSource*>(handle)->stream;
    return tsize_t(stream.Read(buffer, size_t(size)).LastRead());
}

tsize_t WriteTiff(thandle_t, tdata_t, tsize_t)
{
    return 0;
}

toff_t SeekTiff(thandle_t handle, toff_t offset, int whence)
{
    const TiffSource& source = *static_cast<TiffSource*>(handle);
    wxFileOffset to = wxInvalidOffset;
    switch (whence)
    {
    case SEEK_SET:
        to = source.stream->SeekI(source.start + wxFileOffset(offset), wxFromStart);
        break;
    case SEEK_CUR:
        to = source.stream->SeekI(wxFileOffset(offset), wxFromCurrent);
        break;
    case SEEK_END:
        to = source.stream->SeekI(wxFileOffset(offset), wxFromEnd);
        break;
    }
    return to == wxInvalidOffset ? toff_t(-1) : toff_t(to - source.start);
}

int CloseTiff(thandle_t)
{
    return 0;
}

toff_t TiffSize(thandle_t handle)
{
    const TiffSource& source = *static_cast<TiffSource*>(handle);
    const wxFileOffset length = source.stream->GetLength();
    return length == wxInvalidOffset ? 0 : toff_t(length - source.start);
}

int MapTiff(thandle_t, tdata_t*, toff_t*)
{
    return 0;
}

void UnmapTiff(thandle_t, tdata_t, toff_t)
{
}

// Whether the directory the reader will load claims a size the file can
// hold; a file libtiff cannot open is left to the reader to refuse.
bool HasPlausibleSize(wxInputStream& stream, int index)
{
    TiffSource source = {&stream, stream.TellI()};
    if (source.start == wxInvalidOffset)
        return false;
    // libtiff's complaints go through the toolkit's log: not for this look.
    wxLogNull quiet;
    TIFF* tiff = TIFFClientOpen("picture", "rm", &source, ReadTiff, WriteTiff, SeekTiff, CloseTiff, TiffSize,
                                MapTiff, UnmapTiff);
    if (!tiff)
        return true;
    uint32_t width = 0;
    uint32_t height = 0;
    const bool sized = TIFFSetDirectory(tiff, tdir_t(index < 0 ? 0 : index)) &&
                       TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) && TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFClose(tiff);
    return !sized || IsPlausibleClaim(width, height, TiffSize(&source));
}

} // namespace

bool CheckedTiffHandler::LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index)
{
    return PassesCheck(image, stream, [index](wxInputStream& s) { return HasPlausibleSize(s, index); }) &&
           wxTIFFHandler::LoadFile(image, stream, verbose, index);
}
