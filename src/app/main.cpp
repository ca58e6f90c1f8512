#include "app/PortraitApp.h"

#include <clocale>

int main(int argc, char** argv)
{
    wxDISABLE_DEBUG_SUPPORT();
    // Arguments are converted to text with the user's character set; without
    // this, a picture name with non-ASCII letters would not survive it.
    std::setlocale(LC_CTYPE, "");
    wxApp::SetInitializerFunction(wxCreateApp);
    return wxEntry(argc, argv);
}
