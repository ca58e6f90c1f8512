// SPDX-License-Identifier: MIT
// A message broken into lines no wider than the room it has. A path has no
// spaces to break at: it is broken after a folder separator, and a word
// with none at the last character that fits, so that no line runs past the
// room and off the screen.
#ifndef LUMBRAKE_CAPTURE_TEXTWRAPPING_H
#define LUMBRAKE_CAPTURE_TEXTWRAPPING_H

#include <wx/string.h>

#include <functional>

// text with its lines broken, at spaces where it can be, so that each line
// is at most width wide as widthOf measures it; the text's own line breaks
// are kept, and a line holds at least one character.
wxString WrappedText(const wxString& text, int width, const std::function<int(const wxString&)>& widthOf);

#endif
