// SPDX-License-Identifier: MIT
// The toolkit's PNM reader behind a check of the header. That reader divides
// every sample by the header's maximum value, which a damaged header leaves
// at zero (missing, 0, or 65536 cut to 16 bits), and it skips each run of
// comment lines by recursing once per line, so a file of a million "#"
// lines overflows the stack. Such headers are refused here instead.
#ifndef LUMBRAKE_HANDLERS_CHECKEDPNMHANDLER_H
#define LUMBRAKE_HANDLERS_CHECKEDPNMHANDLER_H

#include <wx/imagpnm.h>
#include <wx/stream.h>

// No real file has more comment lines in a row than this.
const int MAX_PNM_COMMENT_LINES = 1000;

// Reads the header from the stream's position exactly as the toolkit's
// reader does; false when that reader would fail in either way above, or
// the header claims more than the file can hold (see StreamPixelClaim.h).
// Headers the reader refuses by itself are passed.
bool IsSafePnmHeader(wxInputStream& stream);

class CheckedPnmHandler : public wxPNMHandler
{
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;

protected:
    // The reader's probe skips comments the same way.
    bool DoCanRead(wxInputStream& stream) override;
};

#endif
