// SPDX-License-Identifier: MIT
// Helpers for tests that show real windows.
#ifndef LUMBRAKE_TESTS_WINDOWTESTING_H
#define LUMBRAKE_TESTS_WINDOWTESTING_H

#include <wx/image.h>
#include <wx/window.h>

// Lets the toolkit handle everything pending: paints, deletions, moves.
void ProcessPendingEvents();

// Shows the window and waits until it is on the screen and painted.
void ShowAndWait(wxWindow* window);

// What the window's client area shows on the screen now.
wxImage GrabClientArea(wxWindow* window);

#endif
