// SPDX-License-Identifier: MIT
// What the window says when a file or folder cannot be written: the
// program's own text, then on a line of its own the path concerned and the
// system's reason, so that the player can see which folder to fix.
#ifndef LUMBRAKE_SAVING_FAILURECAUSE_H
#define LUMBRAKE_SAVING_FAILURECAUSE_H

#include <wx/string.h>

// text, a line break, "path: reason", the reason being the system's own
// words for its error code (errno, or Windows' last error).
wxString WithCause(const wxString& text, const wxString& path, unsigned long systemError);

#endif
