#include "app/FatalExit.h"

#ifdef __WXMSW__

#include <windows.h>

void ShowFatalErrorAndExit(const wxString& line)
{
    ::FatalAppExitW(0, line.wc_str());
    ::ExitProcess(FATAL_EXIT_STATUS);
}

#else

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <unistd.h>

void ShowFatalErrorAndExit(const wxString& line)
{
    wxMessageDialog box(nullptr, line, _("Error"), wxOK | wxICON_ERROR | wxCENTRE);
    box.ShowModal();
    // No toolkit clean-up: the failure may have left the program in a state
    // where running more of its code does harm.
    _exit(FATAL_EXIT_STATUS);
}

#endif
