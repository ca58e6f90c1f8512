// SPDX-License-Identifier: MIT
#include "formats/CheckedBmpHandler.h"

#include "formats/PictureClaim.h"
#include "formats/StreamCheck.h"

#include <cstdlib>

namespace
{

// Enough for the longest case read below: a four-byte height at offset 22 ends at 26.
const size_t BMP_HEADERS_BYTES = 26;
const size_t BMP_INFO_SIZE = 14;
const size_t BMP_WIDTH = 18;
const int BMP_OLDEST_INFO_SIZE = 12;

// The cast through int32_t keeps the sign where long has 64 bits: FF FF FF FF gives -1, not
// 4294967295.
long ReadLE32(const unsigned char* p)
{
    return long(int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24));
}

long ReadLE16(const unsigned char* p)
{
    return int16_t(uint16_t(p[0] | p[1] << 8));
}

// A header too short to name a size is left to the reader to refuse.
bool HasPlausibleSize(wxInputStream& stream)
{
    unsigned char header[BMP_HEADERS_BYTES] = {};
    if (stream.Read(header, sizeof header).LastRead() != sizeof header || stream.SeekI(-wxFileOffset(sizeof header), wxFromCurrent) == wxInvalidOffset)
        return true;
    // The oldest info header holds two-byte sides at 18 and 20, later ones four-byte sides at 18
    // and 22.
    const bool oldest = ReadLE32(header + BMP_INFO_SIZE) == BMP_OLDEST_INFO_SIZE;
    const long width = oldest ? ReadLE16(header + BMP_WIDTH) : ReadLE32(header + BMP_WIDTH);
    const long height = oldest ? ReadLE16(header + BMP_WIDTH + 2) : ReadLE32(header + BMP_WIDTH + 4);
    // A negative height marks rows stored top down, so only its magnitude counts as size.
    return IsPlausibleClaim(std::labs(width), std::labs(height), stream);
}

} // namespace

bool CheckedBmpHandler::LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index)
{
    return PassesCheck(image, stream, HasPlausibleSize) && wxBMPHandler::LoadFile(image, stream, verbose, index);
}
