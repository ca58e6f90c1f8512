// SPDX-License-Identifier: MIT
#include "handlers/LibraryImageHandler.h"

#include "formats/DecoderPart.h"
#include "formats/LibraryPicture.h"

#include <wx/stream.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{

// The rest of the stream; false when it holds more than a picture file may.
bool ReadRestOfStream(wxInputStream& stream, std::vector<unsigned char>& bytes)
{
    const wxFileOffset length = stream.GetLength();
    const wxFileOffset position = stream.TellI();
    // A stream that cannot tell its length or position gives an expected size of 0.
    const size_t expectedSize = length != wxInvalidOffset && position != wxInvalidOffset && position <= length
                                    ? size_t(length - position)
                                    : 0;
    const auto read = [&stream](unsigned char* buffer, size_t size) {
        return stream.Read(buffer, size).LastRead();
    };
    return ReadAllBytes(expectedSize, read, bytes);
}

} // namespace

LibraryImageHandler::LibraryImageHandler(const PictureFormat& format) : m_format(format)
{
    const wxString name(format.name);
    const wxString extensions(format.extensions);
    SetName(name.BeforeFirst(' ') + " file");
    SetExtension(extensions.BeforeFirst(';'));
    // The row's index in the table makes the type: row 0 gets wxBITMAP_TYPE_MAX + 1, row 3 gets +
    // 4. The format must therefore be an element of PICTURE_FORMATS itself, not a copy.
    SetType(wxBitmapType(wxBITMAP_TYPE_MAX + 1 + std::distance(PICTURE_FORMATS, &format)));
}

bool LibraryImageHandler::DoCanRead(wxInputStream& stream)
{
    unsigned char head[PICTURE_HEAD_BYTES];
    const size_t got = stream.Read(head, sizeof head).LastRead();
    // A short file fills only part of head, and the rest is uninitialised, so the test is given
    // the count as well.
    return m_format.recognise(head, got);
}

bool LibraryImageHandler::LoadFile(wxImage* image, wxInputStream& stream, bool, int)
{
    // Emptied first, so that every failure below leaves an image that is not ok.
    image->Destroy();
    std::string why;
    const PictureDecoder* decoder = FindPictureDecoder(m_format.decoder, why);
    std::vector<unsigned char> bytes;
    LibraryPicture picture;
    if (!decoder || !ReadRestOfStream(stream, bytes) || !DecodeLibraryPicture(*decoder, bytes, 0, 0, picture))
        return false;
    // Gives back the file's bytes before the image is filled; clear() would keep their memory.
    bytes = std::vector<unsigned char>();
    // The toolkit frees both buffers with free(), as they were allocated.
    const DecodedPicture pixels = picture.Release();
    image->SetData(pixels.rgb, pixels.width, pixels.height);
    // SetAlpha comes after SetData, which sets the image's size, and is skipped for null, since
    // the toolkit would answer null by allocating an alpha channel with unset values.
    if (pixels.alpha)
        image->SetAlpha(pixels.alpha);
    return true;
}
