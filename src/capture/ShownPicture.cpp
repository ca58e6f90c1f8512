// SPDX-License-Identifier: MIT
#include "capture/ShownPicture.h"

#include "formats/AreaAverage.h"
#include "formats/DecoderPart.h"
#include "formats/LibraryBytesPicture.h"
#include "formats/LibraryPicture.h"
#include "formats/PictureFormats.h"
#include "formats/PixelClaim.h"
#include "handlers/ImagePixels.h"
#include "host/Files.h"

#include <wx/mstream.h>

#include <string>
#include <utility>

namespace
{

// The format of the picture at path, when the window holds pictures of it
// itself: JPEG, which the program reads, and those whose decoder library
// (in decoder) holds them or decodes them in parts. Then the whole file is
// in bytes, read in one piece of the file's size: a photo of several
// megabytes is read straight into the buffer it is held in. Null for the
// others, and for a file that cannot be read.
const PictureFormat* HeldFileBytes(const wxString& path, const PictureDecoder*& decoder,
                                   std::vector<unsigned char>& bytes)
{
    decoder = nullptr;
    const FilePtr file(OpenForReading(FileName(path)));
    const PictureFormat* format = file ? RecognisePictureFile(file.get()) : nullptr;
    if (!format)
        return nullptr;
    std::string why;
    const PictureDecoder* library = format->decoder ? FindPictureDecoder(format->decoder, why) : nullptr;
    const bool held = format->reader == PictureReader::JPEG || (library && (library->decodeHeld || library->size));
    if (!held || !ReadRestOfFile(file.get(), bytes))
        return nullptr;
    decoder = library;
    return format;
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
    const PictureDecoder* decoder = nullptr;
    std::vector<unsigned char> bytes;
    const PictureFormat* format = HeldFileBytes(path, decoder, bytes);
    if (decoder && HoldThroughLibrary(*decoder, std::move(bytes), room))
        return true;
    if (format && format->reader == PictureReader::JPEG)
    {
        auto jpeg = std::make_unique<JpegPicture>();
        if (jpeg->Open(std::move(bytes)))
            return HoldJpeg(std::move(jpeg), room);
    }
    // Any other picture, an animation, or one of these that its library
    // could not decode here: the toolkit reads it and says why not.
    return m_whole.LoadFile(path, wxBITMAP_TYPE_ANY) && TakeWhole(room);
}

bool ShownPicture::HoldThroughLibrary(const PictureDecoder& decoder, std::vector<unsigned char> bytes, wxSize room)
{
    if (m_held.Decode(decoder, bytes))
    {
        // Upright already: the library turns it.
        m_rungs = UprightRungs(m_held.View().width, m_held.View().height, m_orientation, room);
        return true;
    }
    auto parts = std::make_unique<LibraryBytesPicture>();
    if (!parts->Open(decoder, std::move(bytes)))
        return false;
    m_rungs = UprightRungs(parts->Width(), parts->Height(), m_orientation, room);
    m_bytes = std::move(parts);
    return true;
}

bool ShownPicture::HoldJpeg(std::unique_ptr<JpegPicture> jpeg, wxSize room)
{
    m_orientation = jpeg->Orientation();
    m_rungs = UprightRungs(jpeg->Width(), jpeg->Height(), m_orientation, room);
    if (jpeg->HasPlainColours() && m_rungs.first > 0)
    {
        const bool plausible = IsPlausibleClaim(jpeg->Width(), jpeg->Height(), jpeg->Bytes().size());
        m_bytes = std::move(jpeg);
        return plausible;
    }
    // Read as the toolkit reads it: the JPEG from the bytes already read.
    wxMemoryInputStream stream(jpeg->Bytes().data(), jpeg->Bytes().size());
    return m_whole.LoadFile(stream, wxBITMAP_TYPE_ANY) && TakeWhole(room);
}

bool ShownPicture::TakeWhole(wxSize room)
{
    // A portrait has no transparency: shown with it, hidden colours would be
    // saved unseen and the box would vanish over them.
    if (m_whole.HasAlpha())
        m_whole.ClearAlpha();
    m_whole.SetMask(false);
    m_rungs = UprightRungs(m_whole.GetWidth(), m_whole.GetHeight(), m_orientation, room);
    return true;
}

RgbView ShownPicture::Decoded() const
{
    return m_held.View().data ? m_held.View() : ViewOf(m_whole);
}

wxSize ShownPicture::StoredSize() const
{
    if (m_bytes)
        return {m_bytes->Width(), m_bytes->Height()};
    const RgbView decoded = Decoded();
    return {decoded.width, decoded.height};
}

wxSize ShownPicture::UprightSize() const
{
    const wxSize stored = StoredSize();
    return SwapsSides(m_orientation) ? wxSize(stored.y, stored.x) : stored;
}

RgbPixels ShownPicture::Scaled(ViewScale scale) const
{
    if (m_bytes)
        return m_bytes->Scaled(scale);
    const RgbView decoded = Decoded();
    return AreaAverage(decoded, scale, 0, 0, ScaledLength(decoded.width, scale), ScaledLength(decoded.height, scale));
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

RgbPixels ShownPicture::AveragedArea(ViewScale scale, PixelArea area) const
{
    if (!m_bytes)
        return AreaAverage(Decoded(), scale, area.x, area.y, area.width, area.height);
    // Decodes the picture pixels under the area, from a shown pixel whose
    // left and top edges fall on a picture pixel's.
    const int n = scale.numerator, d = scale.denominator;
    const int shownX = area.x - (area.x % n + n) % n;
    const int shownY = area.y - (area.y % n + n) % n;
    const int left = shownX / n * d, top = shownY / n * d;
    const int right = -FloorDivide(-(long long)(area.x + area.width) * d, n);
    const int bottom = -FloorDivide(-(long long)(area.y + area.height) * d, n);
    const RgbPixels decoded = m_bytes->DecodeArea({left, top, right - left, bottom - top});
    if (decoded.data.empty())
        return {};
    return AreaAverage(decoded.View(), scale, area.x - shownX, area.y - shownY, area.width, area.height);
}
