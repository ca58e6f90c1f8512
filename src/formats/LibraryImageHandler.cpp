// SPDX-License-Identifier: MIT
#include "formats/LibraryImageHandler.h"

#include "formats/LibraryPicture.h"

#include <wx/stream.h>

#include <vector>

namespace
{

// One mebibyte a read, so that a large picture takes few calls to the stream.
const size_t READ_CHUNK_BYTES = size_t(1) << 20;

// The rest of the stream; false when it holds more than a picture file may.
bool ReadRestOfStream(wxInputStream& stream, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    const wxFileOffset length = stream.GetLength();
    const wxFileOffset position = stream.TellI();
    // Only a saving of reallocations: a stream that tells no length, or too great a one, is still
    // read by the loop below, which keeps the limit itself.
    if (length != wxInvalidOffset && position != wxInvalidOffset && position <= length &&
        length - position <= wxFileOffset(MAX_LIBRARY_FILE_BYTES))
        bytes.reserve(size_t(length - position));
    for (;;)
    {
        const size_t before = bytes.size();
        if (before >= MAX_LIBRARY_FILE_BYTES)
            return false;
        bytes.resize(before + READ_CHUNK_BYTES);
        const size_t got = stream.Read(bytes.data() + before, READ_CHUNK_BYTES).LastRead();
        bytes.resize(before + got);
        // A short read does not end the loop, only an empty one does, after the resize above has
        // cut off the unread tail.
        if (got == 0)
            return true;
    }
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
    unsigned char head[LIBRARY_FORMAT_HEAD_BYTES];
    const size_t got = stream.Read(head, sizeof head).LastRead();
    // The recogniser gets the count really read, so a file shorter than the head buffer never has
    // uninitialised bytes compared.
    return RecogniseLibraryFormat(head, got) == m_format;
}

bool LibraryImageHandler::LoadFile(wxImage* image, wxInputStream& stream, bool, int)
{
    image->Destroy();
    std::vector<unsigned char> bytes;
    LibraryPicture picture;
    // The bytes are recognised again because loading can be asked for without DoCanRead first. The
    // two zeros ask for the whole picture, not a corner.
    if (!ReadRestOfStream(stream, bytes) || RecogniseLibraryFormat(bytes.data(), bytes.size()) != m_format ||
        !DecodeLibraryPicture(m_format, bytes, 0, 0, picture))
        return false;
    // Assigning an empty vector gives the memory back, which clear() would not, before the image
    // takes the pixels.
    bytes = std::vector<unsigned char>();
    // The toolkit frees both buffers with free(), as they were allocated.
    const DecodedPicture pixels = picture.Release();
    // The image owns the buffers from here on. SetData comes first, since SetAlpha needs an image
    // that already has its size.
    image->SetData(pixels.rgb, pixels.width, pixels.height);
    if (pixels.alpha)
        image->SetAlpha(pixels.alpha);
    return true;
}
