// SPDX-License-Identifier: MIT
// Player IDs: where their portraits go and which ones the game knows.
#ifndef LUMBRAKE_SAVING_PLAYERIDS_H
#define LUMBRAKE_SAVING_PLAYERIDS_H

#include <wx/arrstr.h>
#include <wx/string.h>

wxString UsersFolder(const wxString& gameDir);
wxString PortraitPath(const wxString& usersFolder, const wxString& id);

// The IDs behind a listing of "*.usr" files: each file name without its
// extension, sorted by file name without regard to case, whatever order
// the listing came in.
wxArrayString PlayerIdsFromUserFiles(const wxArrayString& userFiles);

// False for an ID that would put the portrait outside the users folder.
bool IsSafePlayerId(const wxString& id);

#endif
