// SPDX-License-Identifier: MIT
#include "handlers/CheckedPngHandler.h"

#include "handlers/StreamPixelClaim.h"
#include "handlers/StreamCheck.h"
#include "formats/ByteReader.h"

#include <cstring>

namespace
{

const size_t PNG_SIGNATURE_BYTES = 8;
const size_t PNG_CRC_BYTES = 4;

} // namespace

// Only the 8-byte chunk headers and the sides in IHDR are read; everything else is skipped by
// seeking, so a false length costs no memory. True means no reason to refuse was found, not that
// the picture is sound.
bool HasWholeChunks(wxInputStream& stream)
{
    const wxFileOffset length = stream.GetLength();
    const wxFileOffset start = stream.TellI();
    // A stream that cannot tell its length or position gets the fixed limit on chunk size instead,
    // and no check of its pixel claim.
    const bool known = length != wxInvalidOffset && start != wxInvalidOffset && start <= length;
    unsigned char header[8];
    if (stream.Read(header, PNG_SIGNATURE_BYTES).LastRead() != PNG_SIGNATURE_BYTES)
        return true; // the reader refuses it by itself
    while (stream.Read(header, sizeof header).LastRead() == sizeof header)
    {
        const unsigned long size = ByteReader(header, sizeof header).BE32();
        const wxFileOffset position = stream.TellI();
        // If a 57-byte file holds a 13-byte IHDR and then a chunk claiming 1 GiB, that chunk's
        // header ends at byte 41, and 1073741824 > 16 refuses it.
        if (known && position != wxInvalidOffset ? wxFileOffset(size) > length - position
                                                 : size > MAX_PNG_CHUNK_BYTES)
            return false;
        unsigned long skip = size + PNG_CRC_BYTES;
        if (std::memcmp(header + 4, "IHDR", 4) == 0 && size >= 8)
        {
            // The picture's size: the reader allocates all of it at once.
            unsigned char sides[8];
            if (stream.Read(sides, sizeof sides).LastRead() != sizeof sides)
                break;
            ByteReader claim(sides, sizeof sides);
            const unsigned long width = claim.BE32();
            const unsigned long height = claim.BE32();
            if (known && !IsPlausibleClaim(width, height, static_cast<unsigned long long>(length - start)))
                return false;
            // The sides are already consumed: for a 13-byte IHDR, 13 + 4 - 8 leaves 9 bytes to the
            // next header.
            skip -= sizeof sides;
        }
        if (std::memcmp(header + 4, "IEND", 4) == 0 ||
            stream.SeekI(wxFileOffset(skip), wxFromCurrent) == wxInvalidOffset)
            break;
    }
    return true;
}

bool CheckedPngHandler::LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index)
{
    return PassesCheck(image, stream, HasWholeChunks) && wxPNGHandler::LoadFile(image, stream, verbose, index);
}
