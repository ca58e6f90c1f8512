// SPDX-License-Identifier: MIT
// The toolkit's GIF reader behind a walk through the file that reads it the
// way that reader's decoder will. The decoder trusts each frame's LZW code
// size (12 or more, or a missing byte, indexes past its 4097-entry tables),
// writes the first pixel of a frame of no width or height into an empty
// buffer, follows table entries that were never written when the codes
// refer to codes not yet defined, and takes the end of the input where a
// block's length should be as a block of 4 GiB, which the stream clears in
// the decoder's 256-byte buffer. Any of these corrupts memory; a frame
// that fails after its buffers were allocated loses them; and a frame whose
// codes end before its last pixel leaves the rest of its buffer unwritten,
// which the picture then shows as whatever the memory held. Files that
// would lead the decoder there are refused here instead.
#ifndef LUMBRAKE_HANDLERS_CHECKEDGIFHANDLER_H
#define LUMBRAKE_HANDLERS_CHECKEDGIFHANDLER_H

#include <wx/imaggif.h>

#include <cstddef>

// The bytes read from the stream's position. False when the toolkit's
// decoder, reading them as a memory stream, would corrupt or lose memory.
bool IsSafeGif(const unsigned char* data, size_t size);

class CheckedGifHandler : public wxGIFHandler
{
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;

protected:
    // Counting frames decodes them all as loading does.
    int DoGetImageCount(wxInputStream& stream) override;
};

#endif
