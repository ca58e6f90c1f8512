// SPDX-License-Identifier: MIT
#include "handlers/StreamCheck.h"

// Runs check from the stream's current position and seeks back even when it fails; with no known
// start, check is not run.
bool PassesCheck(wxImage* image, wxInputStream& stream, const std::function<bool(wxInputStream&)>& check)
{
    const wxFileOffset start = stream.TellI();
    const bool passed = start != wxInvalidOffset && check(stream);
    if (start != wxInvalidOffset && stream.SeekI(start) != wxInvalidOffset && passed)
        return true;
    image->Destroy();
    return false;
}
