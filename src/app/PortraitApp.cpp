// SPDX-License-Identifier: MIT
#include "app/PortraitApp.h"

#include "batch/BatchRun.h"

#include "host/Files.h"
#include "host/Host.h"
#include "handlers/ImageHandlers.h"

#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>

// Starts and ends the toolkit in one of two ways, chosen by the number of arguments kept in
// g_commandLine. KeepCommandLine has to run before the toolkit starts, because Initialize and
// OnInit both read that list; left empty, it would select the window.
wxIMPLEMENT_APP_NO_MAIN(PortraitApp);

namespace
{

std::vector<std::string> g_commandLine;

} // namespace

void KeepCommandLine(int argc, char** argv)
{
    g_commandLine = CommandLineNames(argc, argv);
}

PortraitApp::PortraitApp()
    : m_windowingStarted(false)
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
    // Clean-up has to match the base class that Initialize used.
    if (m_windowingStarted)
        wxApp::CleanUp();
    else
        wxAppConsole::CleanUp();
}

bool PortraitApp::OnInit()
{
    RegisterImageHandlers();
    if (!IsBatchCommandLine(int(g_commandLine.size())))
        return StartInteractive();
    // Index 1 exists here: a batch command line has exactly two entries.
    RunBatchConversion(g_commandLine[1]);
    // The toolkit ends the process with its start-up failure status.
    return false;
}
