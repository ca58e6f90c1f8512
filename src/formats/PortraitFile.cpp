#include "formats/PortraitFile.h"

#include "host/Files.h"

#include <wx/mstream.h>

#include <algorithm>
#include <cstring>
#include <vector>

wxImage CropPortrait(const wxImage& source, int x, int y)
{
    wxImage crop(BOX_WIDTH, BOX_HEIGHT, true);
    if (!source.IsOk())
        return crop;

    const int columns = std::min(BOX_WIDTH, source.GetWidth() - x);
    const int rows = std::min(BOX_HEIGHT, source.GetHeight() - y);
    if (x < 0 || y < 0 || columns <= 0 || rows <= 0)
        return crop;

    const unsigned char* from = source.GetData();
    unsigned char* to = crop.GetData();
    const size_t sourceStride = size_t(source.GetWidth()) * 3;
    for (int r = 0; r < rows; ++r)
    {
        std::memcpy(to + size_t(r) * BOX_WIDTH * 3,
                    from + size_t(y + r) * sourceStride + size_t(x) * 3,
                    size_t(columns) * 3);
    }
    return crop;
}

namespace
{

// Encoded in memory first: the toolkit's encoder reports success even when
// its output stream fell short, so only a write of known bytes can be checked.
bool EncodePortrait(const wxImage& crop, std::vector<unsigned char>& file)
{
    wxMemoryOutputStream jpeg;
    if (!crop.SaveFile(jpeg, wxBITMAP_TYPE_JPEG))
        return false;
    const wxStreamBuffer* buffer = jpeg.GetOutputStreamBuffer();
    const unsigned char* start = static_cast<const unsigned char*>(buffer->GetBufferStart());
    file.assign(PORTRAIT_TAG, PORTRAIT_TAG + sizeof PORTRAIT_TAG);
    file.insert(file.end(), start, start + jpeg.GetLength());
    return true;
}

} // namespace

PortraitWriteResult WritePortraitFile(const wxImage& source, int x, int y, const std::string& path)
{
    std::vector<unsigned char> file;
    if (!EncodePortrait(CropPortrait(source, x, y), file))
        return PortraitWriteResult::WRITE_FAILED;
    switch (ReplaceFileContent(path, file.data(), file.size()))
    {
    case ReplaceResult::OK:
        return PortraitWriteResult::OK;
    case ReplaceResult::OPEN_FAILED:
        return PortraitWriteResult::OPEN_FAILED;
    case ReplaceResult::WRITE_FAILED:
        break;
    }
    return PortraitWriteResult::WRITE_FAILED;
}
