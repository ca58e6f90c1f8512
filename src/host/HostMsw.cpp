#include "host/Host.h"

#include <windows.h>

void ShowFatalErrorAndExit(const wxString& line)
{
    ::FatalAppExitW(0, line.wc_str());
    ::ExitProcess(FATAL_EXIT_STATUS);
}

wxIcon LumbrakeIcon()
{
    return wxIcon("LUMBRAKE", wxBITMAP_TYPE_ICO_RESOURCE, -1, -1);
}

wxString SelectorWildcard(const wxString& wildcard)
{
    // The common file dialog matches regardless of case already.
    return wildcard;
}
