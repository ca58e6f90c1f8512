#include "app/BatchConversion.h"

#include "app/PortraitApp.h"
#include "app/WritePortrait.h"
#include "formats/CornerDecoder.h"
#include "formats/PortraitFile.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>

wxString BatchOutputPath(const wxString& input)
{
    // Only the host's own separators split the path: on Linux a backslash is
    // an ordinary character of a file name.
    const size_t cut = input.find_last_of(wxFileName::GetPathSeparators());
    wxString dir;
    wxString name;
    if (cut == wxString::npos)
    {
        dir = ".";
        name = input;
    }
    else
    {
        // A picture in the root keeps the root as its folder.
        dir = input.Left(cut == 0 ? 1 : cut);
        name = input.Mid(cut + 1);
    }

    const int dot = name.Find('.', true);
    const wxString base = dot == wxNOT_FOUND ? name : name.Left(dot);
    return dir + "/" + base + ".mug";
}

void PortraitApp::RunBatchConversion(const wxString& input)
{
    // Toolkit complaints (a missing file, an unknown format) would otherwise
    // open a log window; a batch run has nobody to read them.
    wxLog::DontCreateOnDemand();
    m_batchMode = true;
    if (!std::freopen("error.log", "w", stderr))
    {
        // Errors of this run are lost; the conversion itself goes on.
    }

    // Only the corner is needed: JPEG and PNG pictures are decoded no
    // further than that, whatever their size.
    wxImage image;
    switch (DecodePictureCorner(input, BOX_WIDTH, BOX_HEIGHT, image))
    {
    case CornerResult::DECODED:
        break;
    case CornerResult::FAILED:
        ReportError("Couldn't load image");
        return;
    case CornerResult::NOT_HANDLED:
        // The loaders' own complaints (libjpeg prints its warnings and
        // errors on standard error) would land in error.log beside ours;
        // they are dropped.
        image.SetLoadFlags(image.GetLoadFlags() & ~wxImage::Load_Verbose);
        if (!image.LoadFile(input, wxBITMAP_TYPE_ANY))
        {
            ReportError("Couldn't load image");
            return;
        }
        break;
    }
    WritePortrait(image, 0, 0, BatchOutputPath(input));
}
