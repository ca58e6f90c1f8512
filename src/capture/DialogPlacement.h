// SPDX-License-Identifier: MIT
// Where a dialog of the capture window opens: beside the window, so that
// the picture stays in view while the player answers, and over it only
// where the display has no room beside it.
#ifndef LUMBRAKE_CAPTURE_DIALOGPLACEMENT_H
#define LUMBRAKE_CAPTURE_DIALOGPLACEMENT_H

#include <wx/gdicmn.h>

// The top-left corner of a dialog of this size for a window at window, in
// screen pixels, gap pixels away from it: to its right, else its left,
// below, above, the first side where the dialog lies wholly inside area;
// otherwise centred over the window. Always inside area, and where larger
// than area, from its top-left corner.
wxPoint DialogPosition(const wxRect& area, const wxRect& window, const wxSize& dialog, int gap);

#endif
