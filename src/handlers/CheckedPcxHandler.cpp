// SPDX-License-Identifier: MIT
#include "handlers/CheckedPcxHandler.h"

#include "handlers/StreamPixelClaim.h"
#include "handlers/StreamCheck.h"
#include "formats/ByteReader.h"

#include <wx/stream.h>

namespace
{

// The picture's bounds follow each other from here: x min, y min, x max,
// y max, 16 bits each.
const int PCX_XMIN = 4;
const int PCX_PLANES = 65;
const int PCX_BYTES_PER_LINE = 66;

struct PcxSides
{
    int width;
    int height;
    int planes;
    int bytesPerLine;
};

// The sides the header states; a side whose last pixel comes before its
// first is less than 1.
PcxSides SidesOf(const unsigned char (&header)[PCX_HEADER_SIZE])
{
    ByteReader reader(header, sizeof header);
    reader.Seek(PCX_XMIN);
    const int xMin = reader.LE16();
    const int yMin = reader.LE16();
    const int xMax = reader.LE16();
    const int yMax = reader.LE16();
    reader.Seek(PCX_PLANES);
    const int planes = int(reader.LittleEndian(1));
    reader.Seek(PCX_BYTES_PER_LINE);
    return {xMax - xMin + 1, yMax - yMin + 1, planes, reader.LE16()};
}

} // namespace

bool IsSafePcxHeader(const unsigned char (&header)[PCX_HEADER_SIZE])
{
    const PcxSides sides = SidesOf(header);
    return sides.width >= 1 && sides.height >= 1 && sides.width <= sides.bytesPerLine;
}

bool CheckedPcxHandler::LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index)
{
    const auto check = [](wxInputStream& s) {
        unsigned char header[PCX_HEADER_SIZE] = {};
        if (s.Read(header, sizeof header).LastRead() != sizeof header || !IsSafePcxHeader(header))
            return false;
        const PcxSides sides = SidesOf(header);
        // The toolkit's reader decodes every line's bytes, each plane's, in
        // full: a header of a narrow picture with lines of 64 KB in three
        // planes makes it decode gigabytes, for seconds, from a file of a
        // few hundred bytes.
        // The bytes are held to the rule for pixels.
        return s.SeekI(-wxFileOffset(sizeof header), wxFromCurrent) != wxInvalidOffset &&
               IsPlausibleClaim(sides.width, sides.height, s) &&
               IsPlausibleClaim((unsigned long long)(sides.bytesPerLine) * sides.planes, sides.height, s);
    };
    return PassesCheck(image, stream, check) && wxPCXHandler::LoadFile(image, stream, verbose, index);
}
