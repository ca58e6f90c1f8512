/*
 * Builds the game's paths and derives player IDs from file names, by string work alone.
 */
#include "capture/PlayerIds.h"

#include <wx/filefn.h>

wxString UsersFolder(const wxString& gameDir)
{
    return gameDir + wxFILE_SEP_PATH + "users";
}

wxString PortraitPath(const wxString& usersFolder, const wxString& id)
{
    return usersFolder + wxFILE_SEP_PATH + id + ".mug";
}

wxArrayString PlayerIdsFromUserFiles(const wxArrayString& userFiles)
{
    wxArrayString ids;
    for (const wxString& file : userFiles)
    {
        const wxString name = wxFileNameFromPath(file);
        // Cuts four characters, whatever they are: "anna.abc" gives "anna".
        ids.push_back(name.Left(name.length() - 4));
    }
    return ids;
}

bool IsSafePlayerId(const wxString& id)
{
    // Both separators are refused on every platform.
    return id != "." && id != ".." && id.find_first_of("/\\") == wxString::npos;
}
