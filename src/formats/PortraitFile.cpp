#include "formats/PortraitFile.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cstring>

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

// A new file beside the target, so that the final rename stays on one
// filesystem and replaces the old portrait in one step.
bool CreateTemporaryBeside(const wxString& path, wxFile& file, wxString& tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        tempPath = wxString::Format("%s.%lu-%d.tmp", path, wxGetProcessId(), attempt);
        if (wxFileExists(tempPath))
            continue;
        // Refuses to open a file that already exists, so a name raced into
        // place by someone else is never written through.
        if (file.Create(tempPath, false, wxS_DEFAULT))
            return true;
        if (!wxFileExists(tempPath))
            return false;
    }
    return false;
}

bool WriteAll(wxFile& file, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const size_t written = file.Write(bytes, size);
        if (written == 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

// Encoded in memory first: the toolkit's encoder reports success even when
// its output stream fell short, so only a write of known bytes can be checked.
bool EncodePortrait(const wxImage& crop, wxFile& file)
{
    wxMemoryOutputStream jpeg;
    if (!crop.SaveFile(jpeg, wxBITMAP_TYPE_JPEG))
        return false;
    const wxStreamBuffer* buffer = jpeg.GetOutputStreamBuffer();
    return WriteAll(file, PORTRAIT_TAG, sizeof PORTRAIT_TAG) &&
           WriteAll(file, buffer->GetBufferStart(), size_t(jpeg.GetLength()));
}

} // namespace

PortraitWriteResult WritePortraitFile(const wxImage& source, int x, int y,
                                      const wxString& path)
{
    // Creating a file in place of a folder or over a write-protected portrait
    // must fail as opening it would, not succeed through the rename.
    if (wxDirExists(path) || (wxFileExists(path) && !wxFile::Access(path, wxFile::write)))
        return PortraitWriteResult::OPEN_FAILED;

    wxFile file;
    wxString tempPath;
    if (!CreateTemporaryBeside(path, file, tempPath))
        return PortraitWriteResult::OPEN_FAILED;

    const bool written = EncodePortrait(CropPortrait(source, x, y), file);
    const bool closed = file.Close();
    if (written && closed && wxRenameFile(tempPath, path, true))
        return PortraitWriteResult::OK;

    wxRemoveFile(tempPath);
    return PortraitWriteResult::WRITE_FAILED;
}
