// SPDX-License-Identifier: MIT
// The part of the screen that windows may take: a display's work area,
// without the panels and docks the desktop keeps there.
#ifndef LUMBRAKE_CAPTURE_WORKAREA_H
#define LUMBRAKE_CAPTURE_WORKAREA_H

#include <wx/gdicmn.h>

class wxWindow;

// The work area of the display the window is shown on; for no window, or
// one not yet shown, that of the display under the pointer, where a new
// window opens.
wxRect WorkAreaOf(const wxWindow* window);

#endif
