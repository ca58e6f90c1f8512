// SPDX-License-Identifier: MIT
#include "formats/CheckedPcxHandler.h"

#include "formats/PictureClaim.h"
#include "formats/StreamCheck.h"

#include <wx/stream.h>

namespace
{

const int PCX_XMIN = 4;
const int PCX_YMIN = 6;
const int PCX_XMAX = 8;
const int PCX_YMAX = 10;
const int PCX_BYTES_PER_LINE = 66;

int ReadLE16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

} // namespace

// Both corners belong to the picture, hence the + 1: XMIN 0 and XMAX 319 give a width of 320. A
// maximum below its minimum gives zero or less and is refused, as is a width of 320 with only 300
// bytes per line.
bool IsSafePcxHeader(const unsigned char (&header)[PCX_HEADER_SIZE])
{
    const int width = ReadLE16(header + PCX_XMAX) - ReadLE16(header + PCX_XMIN) + 1;
    const int height = ReadLE16(header + PCX_YMAX) - ReadLE16(header + PCX_YMIN) + 1;
    return width >= 1 && height >= 1 && width <= ReadLE16(header + PCX_BYTES_PER_LINE);
}

bool CheckedPcxHandler::LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index)
{
    const auto check = [](wxInputStream& s) {
        unsigned char header[PCX_HEADER_SIZE] = {};
        // Unlike a short BMP header, a short one here refuses the picture.
        if (s.Read(header, sizeof header).LastRead() != sizeof header || !IsSafePcxHeader(header))
            return false;
        const int width = ReadLE16(header + PCX_XMAX) - ReadLE16(header + PCX_XMIN) + 1;
        const int height = ReadLE16(header + PCX_YMAX) - ReadLE16(header + PCX_YMIN) + 1;
        // Steps back over the header before the claim is checked; a failed seek refuses the
        // picture too.
        return s.SeekI(-wxFileOffset(sizeof header), wxFromCurrent) != wxInvalidOffset &&
               IsPlausibleClaim(width, height, s);
    };
    return PassesCheck(image, stream, check) && wxPCXHandler::LoadFile(image, stream, verbose, index);
}
