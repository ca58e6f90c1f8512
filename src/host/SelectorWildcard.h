// The file selector's wildcard as each platform's selector needs it. On the
// home platform a pattern matches names regardless of case, so that a
// camera's "IMG_0001.JPG" is listed under "*.jpg"; GTK's patterns match case
// as it stands.
#ifndef LUMBRAKE_HOST_SELECTORWILDCARD_H
#define LUMBRAKE_HOST_SELECTORWILDCARD_H

#include <wx/string.h>

// "Name|patterns|Name|patterns": every letter of the patterns becomes a
// bracket of both its cases ("*.jpg" gives "*.[jJ][pP][gG]"); the names
// shown to the user stay as they are.
wxString CaseInsensitivePatterns(const wxString& wildcard);

// What this platform's file selector is given for the wildcard.
wxString SelectorWildcard(const wxString& wildcard);

#endif
