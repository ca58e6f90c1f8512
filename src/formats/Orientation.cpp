// SPDX-License-Identifier: MIT
#include "formats/Orientation.h"

#include "formats/ByteReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>

namespace
{

const int EXIF_ORIENTATION_TAG = 0x0112;
const int TIFF_SHORT = 3;
const unsigned char EXIF_HEADER[6] = {'E', 'x', 'i', 'f', 0, 0};

// The orientation in the TIFF structure inside an Exif block: byte order,
// then the first directory's entries, none read beyond the block's end.
int TiffOrientation(const unsigned char* data, size_t size)
{
    // Eight bytes are the TIFF header: two of byte order, two holding the number 42 and four with
    // the first directory's offset.
    if (size < 8 || !(std::memcmp(data, "II", 2) == 0 || std::memcmp(data, "MM", 2) == 0))
        return UPRIGHT;
    const ByteOrder order = data[0] == 'M' ? ByteOrder::BIG_ENDIAN_ORDER : ByteOrder::LITTLE_ENDIAN_ORDER;
    // TIFF offsets count from the byte order mark, so the reader must start there and not at the
    // Exif header before it.
    ByteReader tiff(data, size);
    tiff.Seek(2);
    if (tiff.Number(2, order) != 42)
        return UPRIGHT;
    const uint64_t directory = tiff.Number(4, order);
    if (!tiff.Seek(size_t(std::min<uint64_t>(directory, size))))
        return UPRIGHT;
    const uint64_t entries = tiff.Number(2, order);
    // An entry takes 12 bytes: tag 2, type 2, count 4, value 4. The entry count comes from the
    // file, so the room left bounds the loop too.
    for (uint64_t i = 0; i < entries && tiff.Has(12); ++i)
    {
        const size_t entry = tiff.Offset();
        if (tiff.Number(2, order) != EXIF_ORIENTATION_TAG)
        {
            // Only the tag has been read, so the next entry is found from this one's start.
            tiff.Seek(entry + 12);
            continue;
        }
        if (tiff.Number(2, order) != TIFF_SHORT || tiff.Number(4, order) < 1)
            return UPRIGHT;
        // A short lies in the first two bytes of the four-byte value field in either byte order,
        // so two bytes are read, not four.
        const uint64_t value = tiff.Number(2, order);
        return value >= 1 && value <= 8 ? int(value) : UPRIGHT;
    }
    return UPRIGHT;
}

// Where upright pixel (x, y) lies in the stored picture.
void StoredPoint(int orientation, int storedWidth, int storedHeight, int& x, int& y)
{
    // Copies, because x and y are overwritten one after the other while both old values are still
    // needed.
    const int ux = x;
    const int uy = y;
    switch (orientation)
    {
    case 2: x = storedWidth - 1 - ux; break;
    case 3: x = storedWidth - 1 - ux; y = storedHeight - 1 - uy; break;
    case 4: y = storedHeight - 1 - uy; break;
    case 5: x = uy; y = ux; break;
    // In a stored picture of 4 x 3, shown as 3 x 4, upright (0, 0) comes from stored (0, 2), the
    // bottom left corner, and upright (2, 0) from (0, 0).
    case 6: x = uy; y = storedHeight - 1 - ux; break;
    case 7: x = storedWidth - 1 - uy; y = storedHeight - 1 - ux; break;
    case 8: x = storedWidth - 1 - uy; y = ux; break;
    default: break;
    }
}

} // namespace

bool IsExifBlock(const unsigned char* payload, size_t size)
{
    return size >= sizeof EXIF_HEADER && std::memcmp(payload, EXIF_HEADER, sizeof EXIF_HEADER) == 0;
}

int ExifOrientation(const unsigned char* payload, size_t size)
{
    if (!IsExifBlock(payload, size))
        return UPRIGHT;
    return TiffOrientation(payload + sizeof EXIF_HEADER, size - sizeof EXIF_HEADER);
}

bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

PixelArea InsidePicture(PixelArea area, int width, int height)
{
    const int left = std::max(0, area.x), right = std::min(width, area.x + area.width);
    const int top = std::max(0, area.y), bottom = std::min(height, area.y + area.height);
    // An area beyond the right edge gives right less than left, which counts as no width: x 15,
    // width 5 in a picture 10 wide gives 10 - 15, so 0.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Maps two opposite corner pixels and spans the area between them. The sides must be at least 1,
// as the far corner is the last pixel inside. With orientation 6 and 4 x 3 stored, upright (0, 0)
// sized 2 x 1 has corners at stored (0, 2) and (0, 1), giving (0, 1) sized 1 x 2.
PixelArea StoredArea(int orientation, int storedWidth, int storedHeight, PixelArea upright)
{
    int x0 = upright.x, y0 = upright.y;
    int x1 = upright.x + upright.width - 1, y1 = upright.y + upright.height - 1;
    StoredPoint(orientation, storedWidth, storedHeight, x0, y0);
    StoredPoint(orientation, storedWidth, storedHeight, x1, y1);
    // Mirroring or turning can put the second corner left of or above the first, hence the minimum
    // and the absolute difference.
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1};
}

RgbPixels Upright(RgbView stored, int orientation)
{
    const bool swaps = SwapsSides(orientation);
    RgbPixels upright;
    upright.width = swaps ? stored.height : stored.width;
    upright.height = swaps ? stored.width : stored.height;
    upright.data.resize(size_t(upright.width) * upright.height * 3);
    if (!stored.data)
        return upright;
    unsigned char* out = upright.data.data();
    // Walks the upright picture in row order and fetches each pixel from its stored place, so out
    // only moves forward and every pixel is written once. Stored rows are taken as packed, three
    // bytes a pixel.
    for (int y = 0; y < upright.height; ++y)
        for (int x = 0; x < upright.width; ++x, out += 3)
        {
            int sx = x, sy = y;
            StoredPoint(orientation, stored.width, stored.height, sx, sy);
            std::memcpy(out, stored.data + (size_t(sy) * stored.width + sx) * 3, 3);
        }
    return upright;
}
