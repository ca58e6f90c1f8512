// SPDX-License-Identifier: MIT
// The folders the Windows program remembers and asks for: none, since the
// game's registry key names its folder and the selector opens where
// Windows last left it.
#include "host/Host.h"

// The registry is the game's own here: where it names no folder, the
// program's folder is the game's, as the game installs it there.
wxString RememberedGameFolder()
{
    return wxString();
}

FolderChoice AskForMissingGameFolder(wxString&)
{
    return FolderChoice::NOT_OFFERED;
}

FolderChoice AskForUsableGameFolder(const wxString&, wxString&)
{
    return FolderChoice::NOT_OFFERED;
}

wxString SelectorFolder()
{
    return wxString();
}

void RememberPictureFolder(const wxString&)
{
}
