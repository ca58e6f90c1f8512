// SPDX-License-Identifier: MIT
// The toolkit's JPEG reader behind a check of the size the frame header
// claims (see StreamPixelClaim.h): the reader allocates the whole picture, and
// libjpeg all of a progressive picture's coefficients, before a pixel is
// decoded, and fills what the file lacks with grey.
#ifndef LUMBRAKE_HANDLERS_CHECKEDJPEGHANDLER_H
#define LUMBRAKE_HANDLERS_CHECKEDJPEGHANDLER_H

#include <wx/imagjpeg.h>

class CheckedJpegHandler : public wxJPEGHandler
{
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;
};

#endif
