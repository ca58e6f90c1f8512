// SPDX-License-Identifier: MIT
#include "formats/Orientation.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>

namespace
{

const int EXIF_ORIENTATION_TAG = 0x0112;
const int TIFF_SHORT = 3;
const unsigned char EXIF_HEADER[6] = {'E', 'x', 'i', 'f', 0, 0};

// Reads the TIFF structure inside an Exif block: byte order, then the
// first directory's entries. Everything is checked against the block's end.
class TiffReader
{
public:
    TiffReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    int Orientation() const
    {
        if (m_size < 8 || !(Matches("II") || Matches("MM")) || Read16(2) != 42)
            return UPRIGHT;
        const uint32_t directory = Read32(4);
        if (directory > m_size - 2)
            return UPRIGHT;
        const uint32_t entries = Read16(directory);
        for (uint32_t i = 0; i < entries; ++i)
        {
            const uint64_t entry = uint64_t(directory) + 2 + uint64_t(i) * 12;
            if (entry + 12 > m_size)
                break;
            if (Read16(size_t(entry)) != EXIF_ORIENTATION_TAG)
                continue;
            if (Read16(size_t(entry) + 2) != TIFF_SHORT || Read32(size_t(entry) + 4) < 1)
                return UPRIGHT;
            const int value = Read16(size_t(entry) + 8);
            return value >= 1 && value <= 8 ? value : UPRIGHT;
        }
        return UPRIGHT;
    }

private:
    bool Matches(const char* order) const { return std::memcmp(m_data, order, 2) == 0; }
    bool BigEndian() const { return m_data[0] == 'M'; }
    uint32_t Read16(size_t at) const
    {
        const unsigned char* p = m_data + at;
        return BigEndian() ? uint32_t(p[0] << 8 | p[1]) : uint32_t(p[1] << 8 | p[0]);
    }
    uint32_t Read32(size_t at) const
    {
        return BigEndian() ? Read16(at) << 16 | Read16(at + 2) : Read16(at + 2) << 16 | Read16(at);
    }

    const unsigned char* m_data;
    size_t m_size;
};

// Where upright pixel (x, y) lies in the stored picture.
void StoredPoint(int orientation, int storedWidth, int storedHeight, int& x, int& y)
{
    const int ux = x;
    const int uy = y;
    switch (orientation)
    {
    case 2: x = storedWidth - 1 - ux; break;
    case 3: x = storedWidth - 1 - ux; y = storedHeight - 1 - uy; break;
    case 4: y = storedHeight - 1 - uy; break;
    case 5: x = uy; y = ux; break;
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
    return TiffReader(payload + sizeof EXIF_HEADER, size - sizeof EXIF_HEADER).Orientation();
}

bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

PixelArea StoredArea(int orientation, int storedWidth, int storedHeight, PixelArea upright)
{
    int x0 = upright.x, y0 = upright.y;
    int x1 = upright.x + upright.width - 1, y1 = upright.y + upright.height - 1;
    StoredPoint(orientation, storedWidth, storedHeight, x0, y0);
    StoredPoint(orientation, storedWidth, storedHeight, x1, y1);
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
    for (int y = 0; y < upright.height; ++y)
        for (int x = 0; x < upright.width; ++x, out += 3)
        {
            int sx = x, sy = y;
            StoredPoint(orientation, stored.width, stored.height, sx, sy);
            std::memcpy(out, stored.data + (size_t(sy) * stored.width + sx) * 3, 3);
        }
    return upright;
}
