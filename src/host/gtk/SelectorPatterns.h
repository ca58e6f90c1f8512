// SPDX-License-Identifier: MIT
// File selector patterns that match names regardless of case, as the home
// platform's do, so that a camera's "IMG_0001.JPG" is listed under "*.jpg".
#ifndef LUMBRAKE_HOST_GTK_SELECTORPATTERNS_H
#define LUMBRAKE_HOST_GTK_SELECTORPATTERNS_H

#include <wx/string.h>

// "Name|patterns|Name|patterns": every letter of the patterns becomes a
// bracket of both its cases ("*.jpg" gives "*.[jJ][pP][gG]"); the names
// shown to the user stay as they are.
wxString CaseInsensitivePatterns(const wxString& wildcard);

#endif
