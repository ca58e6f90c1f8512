// SPDX-License-Identifier: MIT
#include "app/PortraitApp.h"

#include "app/BatchRun.h"

#include "host/Files.h"
#include "host/Host.h"
#include "formats/CheckedBmpHandler.h"
#include "formats/CheckedGifHandler.h"
#include "formats/CheckedJpegHandler.h"
#include "formats/CheckedPcxHandler.h"
#include "formats/CheckedPngHandler.h"
#include "formats/CheckedTiffHandler.h"
#include "formats/CheckedPnmHandler.h"
#include "formats/CheckedXpmHandler.h"
#include "formats/LibraryImageHandler.h"
#include "formats/SpriteImageHandler.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/imagjpeg.h>
#include <wx/imaggif.h>
#include <wx/imagpng.h>
#include <wx/imagpnm.h>
#include <wx/imagtiff.h>

#include <cstdio>

wxIMPLEMENT_APP_NO_MAIN(PortraitApp);

namespace
{

std::vector<std::string> g_commandLine;

} // namespace

void KeepCommandLine(int argc, char** argv)
{
    g_commandLine = CommandLineNames(argc, argv);
}

void RegisterImageHandlers()
{
    if (wxImage::FindHandler("KZT file"))
        return;
    // The toolkit's own BMP reader is always there, first; ours takes its
    // place at the head of the list.
    if (wxImageHandler* toolkitBmp = wxImage::FindHandler(wxBITMAP_TYPE_BMP))
        wxImage::RemoveHandler(toolkitBmp->GetName());
    wxImage::InsertHandler(new CheckedBmpHandler);
    // Named one by one rather than through the toolkit's catch-all: that one
    // also brings TGA, ICO and IFF probes, and the TGA probe can claim a
    // sprite file before the sprite handler is asked. BMP is always first.
    wxImage::AddHandler(new CheckedPngHandler);
    wxImage::AddHandler(new CheckedJpegHandler);
    wxImage::AddHandler(new CheckedTiffHandler);
    wxImage::AddHandler(new CheckedGifHandler);
    wxImage::AddHandler(new CheckedPnmHandler);
    wxImage::AddHandler(new CheckedPcxHandler);
    wxImage::AddHandler(new CheckedXpmHandler);
    wxImage::AddHandler(new WebpImageHandler);
    wxImage::AddHandler(new HeifImageHandler);
    wxImage::AddHandler(new SpriteImageHandler);
}

PortraitApp::PortraitApp()
    : m_batchMode(false), m_windowingStarted(false)
{
}

PortraitApp::~PortraitApp() = default;

bool PortraitApp::Initialize(int& argc, wxChar** argv)
{
    wxLog::EnableLogging(true);
    if (IsBatchCommandLine(int(g_commandLine.size())))
        return wxAppConsole::Initialize(argc, argv);
    m_windowingStarted = wxApp::Initialize(argc, argv);
    return m_windowingStarted;
}

void PortraitApp::CleanUp()
{
    if (m_windowingStarted)
        wxApp::CleanUp();
    else
        wxAppConsole::CleanUp();
}

bool PortraitApp::OnInit()
{
    m_batchMode = false;
    RegisterImageHandlers();
    if (!IsBatchCommandLine(int(g_commandLine.size())))
        return StartInteractive();
    RunBatchConversion(g_commandLine[1]);
    // The toolkit ends the process with its start-up failure status.
    return false;
}

void PortraitApp::ReportError(const wxString& message)
{
    if (m_batchMode)
    {
        ReportBatchError(message.mb_str());
        ExitMainLoop();
        return;
    }
    ShowFatalErrorAndExit(wxString::Format("%s: %s", GetAppName(), message));
}
