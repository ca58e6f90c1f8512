// SPDX-License-Identifier: MIT
#include "capture/ShownPicture.h"

#include "formats/AreaAverage.h"
#include "formats/LibraryFormat.h"
#include "formats/LibraryPicture.h"
#include "formats/PictureFormats.h"
#include "handlers/ImagePixels.h"
#include "handlers/StreamPixelClaim.h"
#include "host/Files.h"

#include <wx/mstream.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace
{

// The readers of the pictures the window holds itself, as bytes or decoded.
bool IsHeldByTheWindow(PictureReader reader)
{
    return reader == PictureReader::JPEG || reader == PictureReader::WEBP || reader == PictureReader::HEIF;
}

// The whole file, when the table recognises it as a picture the window
// holds (its reader in reader); empty otherwise. Read in one piece of the
// file's size: a photo of several megabytes is read straight into the
// buffer it is held in.
std::vector<unsigned char> HeldFileBytes(const wxString& path, PictureReader& reader)
{
    const FilePtr file(OpenForReading(FileName(path)));
    unsigned char head[PICTURE_HEAD_BYTES];
    std::vector<unsigned char> bytes;
    if (!file)
        return {};
    const size_t got = std::fread(head, 1, sizeof head, file.get());
    const PictureFormat* format = RecognisePictureFormat(head, got);
    if (!format || !IsHeldByTheWindow(format->reader) || std::fseek(file.get(), 0, SEEK_SET) != 0 ||
        !ReadRestOfFile(file.get(), bytes))
        return {};
    reader = format->reader;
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
    PictureReader reader = PictureReader::BMP; // none of those held
    std::vector<unsigned char> bytes = HeldFileBytes(path, reader);
    const size_t fileSize = bytes.size();
    if (reader == PictureReader::HEIF && m_held.Decode(LibraryFormat::HEIF, bytes))
    {
        m_storage = Storage::HELD; // upright already: libheif turns it
        m_rungs = UprightRungs(m_held.View().width, m_held.View().height, m_orientation, room);
        return true;
    }
    if (reader == PictureReader::WEBP && m_webp.Open(std::move(bytes)))
    {
        m_storage = Storage::WEBP_BYTES;
        m_rungs = UprightRungs(m_webp.Width(), m_webp.Height(), m_orientation, room);
        return true;
    }
    const bool isJpeg = reader == PictureReader::JPEG && m_jpeg.Open(std::move(bytes));
    if (isJpeg)
    {
        m_orientation = m_jpeg.Orientation();
        m_rungs = UprightRungs(m_jpeg.Width(), m_jpeg.Height(), m_orientation, room);
        if (m_jpeg.HasPlainColours() && m_rungs.first > 0)
        {
            m_storage = Storage::JPEG_BYTES;
            return IsPlausibleClaim(m_jpeg.Width(), m_jpeg.Height(), fileSize);
        }
        // Read as the toolkit reads it: the JPEG from the bytes already read.
        wxMemoryInputStream stream(m_jpeg.Bytes().data(), m_jpeg.Bytes().size());
        const bool loaded = m_whole.LoadFile(stream, wxBITMAP_TYPE_ANY);
        m_jpeg = JpegPicture();
        return loaded && TakeWhole(room);
    }
    // Any other picture, an animation, or one of these that its library
    // could not decode here: the toolkit reads it and says why not.
    return m_whole.LoadFile(path, wxBITMAP_TYPE_ANY) && TakeWhole(room);
}

bool ShownPicture::TakeWhole(wxSize room)
{
    m_storage = Storage::WHOLE;
    // A portrait has no transparency: shown with it, hidden colours would be
    // saved unseen and the box would vanish over them.
    if (m_whole.HasAlpha())
        m_whole.ClearAlpha();
    m_whole.SetMask(false);
    m_rungs = UprightRungs(m_whole.GetWidth(), m_whole.GetHeight(), m_orientation, room);
    return true;
}

wxSize ShownPicture::StoredSize() const
{
    switch (m_storage)
    {
    case Storage::JPEG_BYTES:
        return {m_jpeg.Width(), m_jpeg.Height()};
    case Storage::WEBP_BYTES:
        return {m_webp.Width(), m_webp.Height()};
    case Storage::HELD:
        return {m_held.View().width, m_held.View().height};
    case Storage::WHOLE:
        break;
    }
    return m_whole.GetSize();
}

wxSize ShownPicture::UprightSize() const
{
    const wxSize stored = StoredSize();
    return SwapsSides(m_orientation) ? wxSize(stored.y, stored.x) : stored;
}

RgbPixels ShownPicture::Scaled(ViewScale scale) const
{
    const int width = ScaledLength(StoredSize().x, scale);
    const int height = ScaledLength(StoredSize().y, scale);
    switch (m_storage)
    {
    case Storage::WHOLE:
        return AreaAverage(ViewOf(m_whole), scale, 0, 0, width, height);
    case Storage::HELD:
        return AreaAverage(m_held.View(), scale, 0, 0, width, height);
    case Storage::WEBP_BYTES:
        // libwebp scales while it decodes, in one pass at the size shown.
        if (scale == ViewScale{1, 1})
            return m_webp.DecodeArea({0, 0, width, height});
        return m_webp.DecodeScaled(width, height);
    case Storage::JPEG_BYTES:
        break;
    }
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

RgbPixels ShownPicture::UprightScaled(ViewScale scale) const
{
    // Two returns, not one with ?:, which would copy the upright pixels
    // once more.
    RgbPixels scaled = Scaled(scale);
    if (m_orientation == UPRIGHT || scaled.data.empty())
        return scaled;
    return Upright(scaled.View(), m_orientation);
}

RgbPixels ShownPicture::DecodeArea(PixelArea area) const
{
    return m_storage == Storage::WEBP_BYTES ? m_webp.DecodeArea(area) : m_jpeg.DecodeArea(area);
}

RgbPixels ShownPicture::AveragedArea(ViewScale scale, PixelArea area) const
{
    if (m_storage == Storage::WHOLE)
        return AreaAverage(ViewOf(m_whole), scale, area.x, area.y, area.width, area.height);
    if (m_storage == Storage::HELD)
        return AreaAverage(m_held.View(), scale, area.x, area.y, area.width, area.height);
    // Decodes the picture pixels under the area, from a shown pixel whose
    // left and top edges fall on a picture pixel's.
    const int n = scale.numerator, d = scale.denominator;
    const int shownX = area.x - (area.x % n + n) % n;
    const int shownY = area.y - (area.y % n + n) % n;
    const int left = shownX / n * d, top = shownY / n * d;
    const int right = -FloorDivide(-(long long)(area.x + area.width) * d, n);
    const int bottom = -FloorDivide(-(long long)(area.y + area.height) * d, n);
    const RgbPixels decoded = DecodeArea({left, top, right - left, bottom - top});
    if (decoded.data.empty())
        return {};
    return AreaAverage(decoded.View(), scale, area.x - shownX, area.y - shownY, area.width, area.height);
}
