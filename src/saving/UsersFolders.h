// SPDX-License-Identifier: MIT
// The game's users folder as the game itself sees it: its own folder and,
// where the host redirects the game's writes (Windows' VirtualStore, for a
// game under Program Files), the copy the game reads first.
#ifndef LUMBRAKE_SAVING_USERSFOLDERS_H
#define LUMBRAKE_SAVING_USERSFOLDERS_H

#include "errors/ErrorReporter.h"

#include <wx/arrstr.h>
#include <wx/string.h>

struct UsersFolders
{
    wxString own;  // the game folder's "users"
    wxString copy; // its redirected copy; empty where nothing is redirected
};

UsersFolders UsersFoldersOf(const wxString& gameDir);

// The "*.usr" files of both folders, a name found in both (without regard
// to case) once, as the copy holds it; names in one folder as they are. A missing own folder is created, as
// the game would find it; where it cannot be and there is no copy, or a
// folder cannot be listed, the failure to report, else none.
Failure ListUserFiles(const UsersFolders& folders, wxArrayString& userFiles);

// Where the portrait for id goes: into the copy where the copy already
// holds one (the game reads that first) or the own folder cannot be
// written; into the own folder otherwise.
wxString PortraitFolder(const UsersFolders& folders, const wxString& id);

// Creates folder and whichever of its parents are missing: 0, or the
// system's error code of the step that failed.
unsigned long MakeFolderWithParents(const wxString& folder);

// Why portraits cannot be saved for the game, as a failed save would say
// it, with each folder tried and the system's reason; none when they can. A missing own folder is created and removed again, as saving
// creates it for good; a missing copy is created, where saving would need
// it.
Failure UsersFolderProblem(const wxString& gameDir);

#endif
