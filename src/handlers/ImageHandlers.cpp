// SPDX-License-Identifier: MIT
#include "handlers/ImageHandlers.h"

#include "handlers/CheckedBmpHandler.h"
#include "handlers/CheckedGifHandler.h"
#include "handlers/CheckedJpegHandler.h"
#include "handlers/CheckedPcxHandler.h"
#include "handlers/CheckedPngHandler.h"
#include "handlers/CheckedPnmHandler.h"
#include "handlers/CheckedTiffHandler.h"
#include "handlers/CheckedXpmHandler.h"
#include "handlers/LibraryImageHandler.h"
#include "handlers/SpriteImageHandler.h"

#include <wx/filedlg.h>
#include <wx/intl.h>

wxImageHandler* NewImageHandler(const PictureFormat& format)
{
    switch (format.reader)
    {
    case PictureReader::BMP: return new CheckedBmpHandler;
    case PictureReader::PNG: return new CheckedPngHandler;
    case PictureReader::JPEG: return new CheckedJpegHandler;
    case PictureReader::TIFF: return new CheckedTiffHandler;
    case PictureReader::GIF: return new CheckedGifHandler;
    case PictureReader::PNM: return new CheckedPnmHandler;
    case PictureReader::PCX: return new CheckedPcxHandler;
    case PictureReader::XPM: return new CheckedXpmHandler;
    case PictureReader::DECODER: return new LibraryImageHandler(format);
    case PictureReader::SPRITE: return new SpriteImageHandler;
    }
    return nullptr;
}

void RegisterImageHandlers()
{
    if (wxImage::FindHandler("KZT file"))
        return;
    // The toolkit's own BMP reader is always there; the table's takes its
    // place. Each is named rather than the toolkit's catch-all registered:
    // that one also brings TGA, ICO and IFF probes, and the TGA probe can
    // claim a sprite file before the sprite handler is asked.
    if (wxImageHandler* toolkitBmp = wxImage::FindHandler(wxBITMAP_TYPE_BMP))
        wxImage::RemoveHandler(toolkitBmp->GetName());
    for (size_t i = 0; i < PICTURE_FORMAT_COUNT; ++i)
        wxImage::AddHandler(NewImageHandler(PICTURE_FORMATS[i]));
}

wxString PictureFileFilters()
{
    // TRANSLATORS: the name of the file selector's filter that lists every
    // picture the program can read.
    return _("Image files") + "|" + wxString(PictureFilePatterns()) + "|" +
           // TRANSLATORS: the name of the file selector's filter that lists
           // every file.
           _("All files") + "|" + wxFileSelectorDefaultWildcardStr;
}
