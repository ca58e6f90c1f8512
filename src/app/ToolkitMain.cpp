// SPDX-License-Identifier: MIT
#include "app/ToolkitMain.h"

#include "app/PortraitApp.h"

#include <wx/log.h>

#include <clocale>

int LumbrakeToolkitMain(int argc, char** argv)
{
    wxDISABLE_DEBUG_SUPPORT();
    // Texts the window shows are converted with the user's character set.
    std::setlocale(LC_CTYPE, "");
    // The mode and the batch picture come from the arguments as the system
    // gave them: the toolkit's conversion to text depends on the locale and
    // drops a name it cannot convert, and its warning about that would land
    // on the terminal. Logging is on again once the application starts.
    KeepCommandLine(argc, argv);
    wxLog::EnableLogging(false);
    wxApp::SetInitializerFunction(wxCreateApp);
    return wxEntry(argc, argv);
}
