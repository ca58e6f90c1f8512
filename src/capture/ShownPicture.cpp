// SPDX-License-Identifier: MIT
#include "capture/ShownPicture.h"

#include "formats/AreaAverage.h"
#include "formats/LibraryPicture.h"
#include "handlers/ImagePixels.h"
#include "handlers/PictureClaim.h"
#include "host/Files.h"

#include <wx/mstream.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace
{

// The whole file, when it starts as a JPEG does; empty otherwise. Read in
// one piece of the file's size: a photo of several megabytes is read
// straight into the buffer it is kept in.
std::vector<unsigned char> JpegFileBytes(const wxString& path)
{
    const FilePtr file(OpenForReading(FileName(path)));
    unsigned char start[3];
    std::vector<unsigned char> bytes;
    if (!file || std::fread(start, 1, 3, file.get()) != 3 || start[0] != 0xFF || start[1] != 0xD8 ||
        start[2] != 0xFF || std::fseek(file.get(), 0, SEEK_SET) != 0 || !ReadRestOfFile(file.get(), bytes))
        return {};
    return bytes;
}

OfferedRungs UprightRungs(int width, int height, int orientation, wxSize room)
{
    return SwapsSides(orientation) ? RungsFor(height, width, room.x, room.y) : RungsFor(width, height, room.x, room.y);
}

int FloorDivide(long long a, long long b)
{
    return int(a / b - (a % b != 0 && (a < 0) != (b < 0)));
}

} // namespace

bool ShownPicture::Load(const wxString& path, wxSize room)
{
    std::vector<unsigned char> jpegBytes = JpegFileBytes(path);
    const size_t fileSize = jpegBytes.size();
    const bool isJpeg = !jpegBytes.empty() && m_jpeg.Open(std::move(jpegBytes));
    if (isJpeg)
    {
        m_orientation = m_jpeg.Orientation();
        m_rungs = UprightRungs(m_jpeg.Width(), m_jpeg.Height(), m_orientation, room);
        if (m_jpeg.HasPlainColours() && m_rungs.first > 0)
        {
            m_keptAsJpeg = true;
            return IsPlausibleClaim(m_jpeg.Width(), m_jpeg.Height(), fileSize);
        }
    }

    // Read as the toolkit reads it: the JPEG from the bytes already read.
    bool loaded;
    if (isJpeg)
    {
        wxMemoryInputStream stream(m_jpeg.Bytes().data(), m_jpeg.Bytes().size());
        loaded = m_whole.LoadFile(stream, wxBITMAP_TYPE_ANY);
        m_jpeg = JpegPicture();
    }
    else
    {
        loaded = m_whole.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    if (!loaded)
        return false;
    // A portrait has no transparency: shown with it, hidden colours would be
    // saved unseen and the box would vanish over them.
    if (m_whole.HasAlpha())
        m_whole.ClearAlpha();
    m_whole.SetMask(false);
    m_rungs = UprightRungs(m_whole.GetWidth(), m_whole.GetHeight(), m_orientation, room);
    return true;
}

int ShownPicture::StoredWidth() const
{
    return m_keptAsJpeg ? m_jpeg.Width() : m_whole.GetWidth();
}

int ShownPicture::StoredHeight() const
{
    return m_keptAsJpeg ? m_jpeg.Height() : m_whole.GetHeight();
}

RgbPixels ShownPicture::Scaled(ViewScale scale) const
{
    const int width = ScaledLength(StoredWidth(), scale);
    const int height = ScaledLength(StoredHeight(), scale);
    if (!m_keptAsJpeg)
        return AreaAverage(ViewOf(m_whole), scale, 0, 0, width, height);
    // libjpeg decodes at eighths of the size, far faster than at full size;
    // the smallest eighths not below the scale, then averaged the rest of
    // the way.
    const int eighths = std::max(1, std::min(8, (8 * scale.numerator + scale.denominator - 1) / scale.denominator));
    RgbPixels decoded = m_jpeg.DecodeAtEighths(eighths);
    if (decoded.data.empty())
        return {};
    const int numerator = 8 * scale.numerator;
    const int denominator = eighths * scale.denominator;
    if (numerator == denominator && decoded.width == width && decoded.height == height)
        return decoded; // already the size shown
    const int common = std::gcd(numerator, denominator);
    return AreaAverage(decoded.View(), {numerator / common, denominator / common}, 0, 0, width, height);
}

RgbPixels ShownPicture::AveragedArea(ViewScale scale, PixelArea area) const
{
    if (!m_keptAsJpeg)
        return AreaAverage(ViewOf(m_whole), scale, area.x, area.y, area.width, area.height);
    // Decodes the picture pixels under the area, from a shown pixel whose
    // left and top edges fall on a picture pixel's.
    const int n = scale.numerator, d = scale.denominator;
    const int shownX = area.x - (area.x % n + n) % n;
    const int shownY = area.y - (area.y % n + n) % n;
    const int left = shownX / n * d, top = shownY / n * d;
    const int right = -FloorDivide(-(long long)(area.x + area.width) * d, n);
    const int bottom = -FloorDivide(-(long long)(area.y + area.height) * d, n);
    const RgbPixels decoded = m_jpeg.DecodeArea({left, top, right - left, bottom - top});
    if (decoded.data.empty())
        return {};
    return AreaAverage(decoded.View(), scale, area.x - shownX, area.y - shownY, area.width, area.height);
}
