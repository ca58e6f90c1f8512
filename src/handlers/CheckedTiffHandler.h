// SPDX-License-Identifier: MIT
// The toolkit's TIFF reader behind a check of the size the picture's
// directory claims (see StreamPixelClaim.h): the reader allocates a raster of
// four bytes a pixel and the picture itself before it reads a pixel.
#ifndef LUMBRAKE_HANDLERS_CHECKEDTIFFHANDLER_H
#define LUMBRAKE_HANDLERS_CHECKEDTIFFHANDLER_H

#include <wx/imagtiff.h>

class CheckedTiffHandler : public wxTIFFHandler
{
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;
};

#endif
