// SPDX-License-Identifier: MIT
#include "app/BatchConversion.h"

#include "batch/BatchOutputPath.h"
#include "batch/BatchRun.h"
#include "errors/ErrorTexts.h"
#include "app/PortraitApp.h"
#include "saving/WritePortrait.h"
#include "formats/CornerDecoder.h"
#include "handlers/ImagePixels.h"
#include "formats/PortraitFile.h"
#include "host/Files.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <cstdio>
#include <memory>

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
    RgbPixels corner;
    switch (DecodePictureCorner(owned.get(), BOX_WIDTH, BOX_HEIGHT, corner))
    {
    case CornerResult::DECODED:
        image = ImageOf(corner);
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
    OpenErrorLog();

    wxImage image;
    if (!ReadBatchPicture(OpenForReading(input), image))
    {
        m_batchLog.ReportError(Failure(LOAD_FAILED_TEXT));
        return;
    }
    WritePortrait(ViewOf(image), 0, 0, BatchOutputPath(input), m_batchLog);
}
