// SPDX-License-Identifier: MIT
// The toolkit's PCX reader behind a check of the header. That reader trusts
// the header's width to fit in a scanline of "bytes per line" bytes; a
// damaged header makes it read past its line buffer and crash. Headers it
// would misread that way are refused here instead.
#ifndef LUMBRAKE_HANDLERS_CHECKEDPCXHANDLER_H
#define LUMBRAKE_HANDLERS_CHECKEDPCXHANDLER_H

#include <wx/imagpcx.h>

const int PCX_HEADER_SIZE = 128;

// Whether the toolkit's PCX reader stays inside its buffers for this header:
// a width and height of at least one pixel, and no wider than a scanline.
bool IsSafePcxHeader(const unsigned char (&header)[PCX_HEADER_SIZE]);

class CheckedPcxHandler : public wxPCXHandler
{
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;
};

#endif
