// SPDX-License-Identifier: MIT
#include "capture/WorkArea.h"

#include <wx/display.h>
#include <wx/utils.h>
#include <wx/window.h>

wxRect WorkAreaOf(const wxWindow* window)
{
    int display = window && window->IsShown() ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    // A shown window that lies on no display comes here too.
    if (display == wxNOT_FOUND)
        display = wxDisplay::GetFromPoint(wxGetMousePosition());
    // With the pointer on no display either, display 0 is taken, as wxNOT_FOUND is no index.
    return wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
}
