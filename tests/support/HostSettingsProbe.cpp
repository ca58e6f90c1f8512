// SPDX-License-Identifier: MIT
// Prints what the host's settings give: the game folder, then the last
// login, one a line in UTF-8, each "-" when the settings left it as it was.
// Built for Linux and for Windows, so that tests can compare what both
// builds read from one Wine prefix.
#include "host/Host.h"

#include <wx/app.h>
#include <wx/init.h>

#include <clocale>
#include <cstdio>

int main()
{
    std::setlocale(LC_CTYPE, "");
    // The toolkit as a console library, without the program's application.
    wxApp::SetInitializerFunction(nullptr);
    wxInitializer toolkit;
    wxString gameDir = "-";
    wxString lastLogin = "-";
    ReadHostSettings(gameDir, lastLogin);
    std::printf("%s\n%s\n", gameDir.utf8_str().data(), lastLogin.utf8_str().data());
    return 0;
}
