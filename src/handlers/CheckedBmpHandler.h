// SPDX-License-Identifier: MIT
// The toolkit's BMP reader behind a check of the size the header claims
// (see StreamPixelClaim.h): the reader allocates and clears the whole picture
// before it reads a pixel.
//
//   struct BmpHeaders {            // little-endian
//       char     magic[2];         // offset 0: 'B' 'M'
//       uint32_t fileSize, reserved, pixelOffset;
//       uint32_t infoSize;         // offset 14: 12 for the oldest header
//       // infoSize 12: int16_t width, height at offsets 18 and 20
//       // otherwise:   int32_t width, height at offsets 18 and 22
//   };                             // a negative height: rows top down
#ifndef LUMBRAKE_HANDLERS_CHECKEDBMPHANDLER_H
#define LUMBRAKE_HANDLERS_CHECKEDBMPHANDLER_H

#include <wx/image.h>

class CheckedBmpHandler : public wxBMPHandler
{
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;
};

#endif
