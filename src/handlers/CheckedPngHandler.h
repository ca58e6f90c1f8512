// SPDX-License-Identifier: MIT
// The toolkit's PNG reader behind a walk over the file's chunk headers.
// libpng takes an ancillary chunk that is longer than its own limit as a
// mere warning, and allocates whatever length the chunk claims before it
// finds the file ends: a 57-byte file claiming a 1 GiB text chunk takes a
// gigabyte and seconds to fail. A chunk that claims more bytes than the file
// still holds cannot be whole, so the load would fail anyway; such files
// are refused here before anything is allocated, as are pictures whose
// header claims more pixels than the file can hold (see StreamPixelClaim.h).
#ifndef LUMBRAKE_HANDLERS_CHECKEDPNGHANDLER_H
#define LUMBRAKE_HANDLERS_CHECKEDPNGHANDLER_H

#include "formats/CornerDecoder.h"

#include <wx/imagpng.h>
#include <wx/stream.h>

// Walks the chunk headers from the stream's position (the signature);
// false when a chunk claims more than the rest of the stream holds, or the
// picture more pixels than the stream can hold.
bool HasWholeChunks(wxInputStream& stream);

class CheckedPngHandler : public wxPNGHandler
{
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;
};

#endif
