// SPDX-License-Identifier: MIT
#include "handlers/CheckedBmpHandler.h"

#include "handlers/StreamPixelClaim.h"
#include "handlers/StreamCheck.h"
#include "formats/ByteReader.h"

#include <cstdint>
#include <cstdlib>

namespace
{

const size_t BMP_HEADERS_BYTES = 26;
const size_t BMP_INFO_SIZE = 14;
const int BMP_OLDEST_INFO_SIZE = 12;

// A header too short to name a size is left to the reader to refuse.
bool HasPlausibleSize(wxInputStream& stream)
{
    unsigned char header[BMP_HEADERS_BYTES] = {};
    if (stream.Read(header, sizeof header).LastRead() != sizeof header || stream.SeekI(-wxFileOffset(sizeof header), wxFromCurrent) == wxInvalidOffset)
        return true;
    ByteReader reader(header, sizeof header);
    reader.Seek(BMP_INFO_SIZE);
    const bool oldest = reader.LE32() == BMP_OLDEST_INFO_SIZE;
    // The sides are signed: a negative height is a picture stored top down;
    // a width has no such meaning.
    const long width = oldest ? int16_t(reader.LE16()) : int32_t(reader.LE32());
    const long height = oldest ? int16_t(reader.LE16()) : int32_t(reader.LE32());
    // The reader asks a picture it could not make (a side of 0 or less, or a
    // height it cannot turn positive) for its pixels all the same.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    return IsPlausibleClaim(width, std::labs(height), stream);
}

} // namespace

bool CheckedBmpHandler::LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index)
{
    return PassesCheck(image, stream, HasPlausibleSize) && wxBMPHandler::LoadFile(image, stream, verbose, index);
}
