// SPDX-License-Identifier: MIT
#include "host/Host.h"

#include <windows.h>

#include <cstdio>

void ShowFatalErrorAndExit(const wxString& line)
{
    // Also for a player who started the program from a console, or a
    // launcher that keeps its output.
    std::fprintf(stderr, "%s\n", line.utf8_str().data());
    std::fflush(stderr);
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
