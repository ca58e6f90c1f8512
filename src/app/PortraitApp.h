// SPDX-License-Identifier: MIT
// The application object: start-up in both modes; it owns the reporters of
// the one error path (errors/ErrorReporter.h) and hands them to what it
// starts.
// Its members live in three files: PortraitApp.cpp (construction, the
// toolkit's start and end, OnInit), BatchConversion.cpp
// (RunBatchConversion) and InteractiveStartup.cpp (StartInteractive).
#ifndef LUMBRAKE_APP_PORTRAITAPP_H
#define LUMBRAKE_APP_PORTRAITAPP_H

#include "capture/FaceFinder.h"
#include "errors/ErrorLog.h"
#include "saving/FatalErrorBox.h"

#include <wx/app.h>
#include <wx/string.h>

#include <string>
#include <vector>

class PortraitApp : public wxApp
{
public:
    PortraitApp();
    ~PortraitApp() override;

    // PortraitApp.cpp
    bool Initialize(int& argc, wxChar** argv) override;
    void CleanUp() override;
    bool OnInit() override;

private:
    // BatchConversion.cpp. input is the picture's name as the file system
    // knows it, byte for byte.
    void RunBatchConversion(const std::string& input);
    // InteractiveStartup.cpp
    bool StartInteractive();
    // Where the settings named no game folder: the program's own folder
    // where it is one, else the player's earlier choice, else the player's
    // answer. False when the player declined.
    bool FindGameFolder();
    // The picture the player chooses in the file selector; empty when the
    // selector was cancelled.
    wxString ChoosePicture();

    // The one error path: the batch run's log, the window's fatal box.
    const ErrorLog m_batchLog{LogStyle::ERROR_LOG};
    const FatalErrorBox m_fatal;
    // Made while the player chooses a picture; a batch run never makes it.
    FaceFinder m_faces;
    wxString m_gameDir;
    wxString m_lastLogin;

    // A batch run must work where no display exists, so it never brings up
    // the windowing system at all.
    bool m_windowingStarted;
};

wxDECLARE_APP(PortraitApp);
// Made by the toolkit's application macro; the program's own entry point
// names it so that the linker keeps the application object.
wxAppConsole* wxCreateApp();

// The command line exactly as the system passed it to main, program path
// first; kept before the toolkit converts it to text.
void KeepCommandLine(int argc, char** argv);

#endif
