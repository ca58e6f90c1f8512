// SPDX-License-Identifier: MIT
#include "handlers/LibraryImageHandler.h"

#include "formats/LibraryPicture.h"

#include <wx/stream.h>

#include <vector>

namespace
{

// The rest of the stream; false when it holds more than a picture file may.
bool ReadRestOfStream(wxInputStream& stream, std::vector<unsigned char>& bytes)
{
    const wxFileOffset length = stream.GetLength();
    const wxFileOffset position = stream.TellI();
    // Zero stands for an unknown size; a position past the length also gives zero, as the
    // subtraction would go negative and wrap in size_t.
    const size_t expectedSize = length != wxInvalidOffset && position != wxInvalidOffset && position <= length
                                    ? size_t(length - position)
                                    : 0;
    const auto read = [&stream](unsigned char* buffer, size_t size) {
        return stream.Read(buffer, size).LastRead();
    };
    return ReadAllBytes(expectedSize, read, bytes);
}

} // namespace

LibraryImageHandler::LibraryImageHandler(LibraryFormat format, wxBitmapType type, const wxString& name,
                                         const wxString& extension, const wxString& mimeType)
    : m_format(format)
{
    SetName(name);
    SetExtension(extension);
    SetMimeType(mimeType);
    SetType(type);
}

bool LibraryImageHandler::DoCanRead(wxInputStream& stream)
{
    // A stream shorter than the buffer leaves its tail unset, so the byte count goes along with
    // it. The position moves here; wxImageHandler puts it back after the probe.
    unsigned char head[LIBRARY_FORMAT_HEAD_BYTES];
    const size_t got = stream.Read(head, sizeof head).LastRead();
    return RecogniseLibraryFormat(head, got) == m_format;
}

bool LibraryImageHandler::LoadFile(wxImage* image, wxInputStream& stream, bool, int)
{
    // Emptied first, so that a failed read or decode leaves an image that is not ok.
    image->Destroy();
    std::vector<unsigned char> bytes;
    LibraryPicture picture;
    if (!ReadRestOfStream(stream, bytes) || !DecodeLibraryPicture(m_format, bytes, 0, 0, picture))
        return false;
    // Assigning an empty vector gives the file's memory back before the image is filled; clear()
    // would keep the capacity.
    bytes = std::vector<unsigned char>();
    // The toolkit frees both buffers with free(), as they were allocated.
    const DecodedPicture pixels = picture.Release();
    image->SetData(pixels.rgb, pixels.width, pixels.height);
    // SetAlpha comes after SetData, which starts the image afresh, and is skipped for null, which
    // would make it allocate an alpha channel.
    if (pixels.alpha)
        image->SetAlpha(pixels.alpha);
    return true;
}
