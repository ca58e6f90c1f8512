// SPDX-License-Identifier: MIT
// The Linux program's host without GTK's own calls: the fatal box, the
// icon, and no redirected folders.
#include "host/Host.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <unistd.h>

#include "lumbrake.xpm"

void ShowFatalErrorAndExit(const wxString& line)
{
    // Like the system facility this stands in for, the box is the last thing
    // the user sees: toolkit messages still waiting to be shown stay unshown
    // instead of piling a second box on top of it.
    wxLog::Suspend();
    // Also for a player who started the program from a terminal, or a
    // launcher that keeps its output.
    std::fprintf(stderr, "%s\n", static_cast<const char*>(line.mb_str()));
    std::fflush(stderr);
    wxMessageDialog box(nullptr, line, _("Error"), wxOK | wxICON_ERROR | wxCENTRE);
    box.ShowModal();
    // No toolkit clean-up: the failure may have left the program in a state
    // where running more of its code does harm.
    _exit(FATAL_EXIT_STATUS);
}

wxString RedirectedCopy(const wxString&)
{
    // Wine virtualizes nothing: the game writes where it asks to.
    return wxString();
}

wxIcon LumbrakeIcon()
{
    return wxIcon(lumbrake_xpm);
}
