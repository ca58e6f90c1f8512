/*
 * Refuses a PNG with an impossible chunk length before wxWidgets' reader sees it. LoadFile notes
 * the stream's position, HasWholeChunks steps from chunk to chunk reading just their headers, and
 * the stream is then put back for wxPNGHandler to decode.
 */
#include "formats/CheckedPngHandler.h"

#include <cstring>

namespace
{

const size_t PNG_SIGNATURE_BYTES = 8;
const size_t PNG_CRC_BYTES = 4;

unsigned long ReadBE32(const unsigned char* p)
{
    return (unsigned long)p[0] << 24 | (unsigned long)p[1] << 16 | (unsigned long)p[2] << 8 | p[3];
}

} // namespace

// Leaves the stream wherever the walk stopped, so the caller must seek back.
bool HasWholeChunks(wxInputStream& stream)
{
    const wxFileOffset length = stream.GetLength();
    unsigned char header[8];
    if (stream.Read(header, PNG_SIGNATURE_BYTES).LastRead() != PNG_SIGNATURE_BYTES)
        return true; // the reader refuses it by itself
    while (stream.Read(header, sizeof header).LastRead() == sizeof header)
    {
        const unsigned long size = ReadBE32(header);
        const wxFileOffset position = stream.TellI();
        const bool known = length != wxInvalidOffset && position != wxInvalidOffset;
        // With the length known, a chunk claiming 500 bytes where 400 are left is refused;
        // otherwise just the fixed limit applies.
        if (known ? wxFileOffset(size) > length - position : size > MAX_PNG_CHUNK_BYTES)
            return false;
        if (std::memcmp(header + 4, "IEND", 4) == 0 ||
            stream.SeekI(wxFileOffset(size + PNG_CRC_BYTES), wxFromCurrent) == wxInvalidOffset)
            break;
    }
    return true;
}

bool CheckedPngHandler::LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index)
{
    const wxFileOffset start = stream.TellI();
    if (start == wxInvalidOffset)
        return false;
    const bool whole = HasWholeChunks(stream);
    if (stream.SeekI(start) == wxInvalidOffset || !whole)
    {
        image->Destroy();
        return false;
    }
    return wxPNGHandler::LoadFile(image, stream, verbose, index);
}
