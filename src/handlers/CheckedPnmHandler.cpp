// SPDX-License-Identifier: MIT
#include "handlers/CheckedPnmHandler.h"

#include "handlers/StreamPixelClaim.h"
#include "handlers/StreamCheck.h"

#include <wx/txtstrm.h>

#include <climits>

namespace
{

// The reader's comment skipping, with a count instead of its recursion: a
// fresh text reader for each line, as the reader makes one per call.
bool SkipComments(wxInputStream& stream)
{
    for (int lines = 0; stream.Peek() == '#'; ++lines)
    {
        if (lines == MAX_PNM_COMMENT_LINES)
            return false;
        wxTextInputStream(stream).ReadLine();
    }
    return true;
}

} // namespace

bool IsSafePnmHeader(wxInputStream& stream)
{
    // Taken before the buffering below reads ahead.
    const wxFileOffset length = stream.GetLength();
    const wxFileOffset start = stream.TellI();
    // The same buffering and text decoding as the reader, so that every
    // field comes out as the reader will see it.
    wxBufferedInputStream buffered(stream);
    wxTextInputStream text(buffered);
    if (!SkipComments(buffered))
        return false;
    char kind = 0;
    if (buffered.GetC() == 'P')
        kind = buffered.GetC();
    if (kind != '2' && kind != '3' && kind != '5' && kind != '6')
        return true; // not a PNM picture: the reader says so itself
    text.ReadLine();
    if (!SkipComments(buffered))
        return false;
    wxUint32 width = 0;
    wxUint32 height = 0;
    text >> width >> height;
    if (!SkipComments(buffered))
        return false;
    wxUint16 maximum = 0;
    text >> maximum;
    const bool sized = length != wxInvalidOffset && start != wxInvalidOffset && start <= length;
    // The reader makes its picture with int sides, and asks one it could
    // not make for its pixels all the same.
    const bool makeable = width >= 1 && height >= 1 && width <= INT_MAX && height <= INT_MAX;
    return maximum != 0 && makeable && (!sized || IsPlausibleClaim(width, height, (unsigned long long)(length - start)));
}

bool CheckedPnmHandler::LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index)
{
    return PassesCheck(image, stream, IsSafePnmHeader) && wxPNMHandler::LoadFile(image, stream, verbose, index);
}

bool CheckedPnmHandler::DoCanRead(wxInputStream& stream)
{
    const wxFileOffset start = stream.TellI();
    if (start == wxInvalidOffset)
        return false;
    const bool safe = SkipComments(stream);
    return stream.SeekI(start) != wxInvalidOffset && safe && wxPNMHandler::DoCanRead(stream);
}
