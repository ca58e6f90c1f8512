// SPDX-License-Identifier: MIT
// The toolkit's image handlers for the formats read through their own
// libraries (LibraryFormat.h): recognised by content, decoded whole by
// LibraryPicture.h, alpha kept as the toolkit's own readers keep it.
#ifndef LUMBRAKE_HANDLERS_LIBRARYIMAGEHANDLER_H
#define LUMBRAKE_HANDLERS_LIBRARYIMAGEHANDLER_H

#include "formats/LibraryFormat.h"

#include <wx/image.h>

// The toolkit has no bitmap types of these formats, and keeps one handler
// per type: types of their own, past the toolkit's.
const wxBitmapType WEBP_BITMAP_TYPE = wxBitmapType(wxBITMAP_TYPE_MAX + 1);
const wxBitmapType HEIF_BITMAP_TYPE = wxBitmapType(wxBITMAP_TYPE_MAX + 2);

class LibraryImageHandler : public wxImageHandler
{
public:
    LibraryImageHandler(LibraryFormat format, wxBitmapType type, const wxString& name, const wxString& extension,
                        const wxString& mimeType);

    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;

protected:
    bool DoCanRead(wxInputStream& stream) override;

private:
    LibraryFormat m_format;
};

class WebpImageHandler : public LibraryImageHandler
{
public:
    WebpImageHandler() : LibraryImageHandler(LibraryFormat::WEBP, WEBP_BITMAP_TYPE, "WebP file", "webp", "image/webp") {}
};

// HEIC and AVIF alike.
class HeifImageHandler : public LibraryImageHandler
{
public:
    HeifImageHandler() : LibraryImageHandler(LibraryFormat::HEIF, HEIF_BITMAP_TYPE, "HEIF file", "heic", "image/heif") {}
};

#endif
