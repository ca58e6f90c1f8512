#include "app/BatchConversion.h"

#include "app/PortraitApp.h"
#include "app/WritePortrait.h"
#include "formats/CornerDecoder.h"
#include "formats/PortraitFile.h"
#include "host/Files.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <cctype>
#include <cstdio>
#include <memory>

std::string BatchOutputPath(const std::string& input, const PathRules& rules)
{
    // Only the host's own separators split the path: on Linux a backslash is
    // an ordinary character of a file name.
    const size_t cut = input.find_last_of(rules.separators);
    const bool drive = rules.drives && input.size() >= 2 && std::isalpha(static_cast<unsigned char>(input[0])) &&
                       input[1] == ':';
    std::string dir = ".";
    std::string name = input;
    if (cut != std::string::npos)
    {
        // A picture in the root keeps the root as its folder.
        dir = input.substr(0, cut == 0 ? 1 : cut);
        name = input.substr(cut + 1);
    }
    else if (drive)
    {
        dir = input.substr(0, 2) + ".";
        name = input.substr(2);
    }

    const size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    return dir + "/" + base + ".mug";
}

namespace
{

// The whole picture through the toolkit's handlers, from a file opened by
// its bytes; the stream closes the file.
bool LoadWithToolkit(FilePtr file, wxImage& image)
{
    std::rewind(file.get());
    wxFFileInputStream stream(file.release());
    // The loaders' own complaints (libjpeg prints its warnings and errors on
    // standard error) would land in error.log beside ours; they are dropped.
    image.SetLoadFlags(image.GetLoadFlags() & ~wxImage::Load_Verbose);
    return stream.IsOk() && image.LoadFile(stream, wxBITMAP_TYPE_ANY);
}

} // namespace

bool ReadBatchPicture(FILE* file, wxImage& image)
{
    FilePtr owned(file);
    if (!owned)
        return false;
    // Only the corner is needed: JPEG and PNG pictures are decoded no
    // further than that, whatever their size.
    switch (DecodePictureCorner(owned.get(), BOX_WIDTH, BOX_HEIGHT, image))
    {
    case CornerResult::DECODED:
        return true;
    case CornerResult::FAILED:
        return false;
    case CornerResult::NOT_HANDLED:
        break;
    }
    return LoadWithToolkit(std::move(owned), image);
}

void PortraitApp::RunBatchConversion(const std::string& input)
{
    // Toolkit complaints (a missing file, an unknown format) would otherwise
    // open a log window; a batch run has nobody to read them. On Windows a
    // log target made on demand would even be one that shows a box.
    wxLog::DontCreateOnDemand();
    wxLog::EnableLogging(false);
    m_batchMode = true;
    if (!std::freopen("error.log", ERROR_LOG_MODE, stderr))
    {
        // Errors of this run are lost; the conversion itself goes on.
    }

    wxImage image;
    if (!ReadBatchPicture(OpenForReading(input), image))
    {
        ReportError("Couldn't load image");
        return;
    }
    WritePortrait(image, 0, 0, BatchOutputPath(input));
}
