// SPDX-License-Identifier: MIT
#include "saving/PlayerIds.h"

#include <wx/filefn.h>

#include <algorithm>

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
    wxArrayString names;
    for (const wxString& file : userFiles)
        names.push_back(wxFileNameFromPath(file));
    // The order the home platform's file system lists names in: compared
    // in upper case, so "_x" comes after "a" there; names that differ only
    // in case keep a fixed order.
    std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
        const int folded = a.Upper().Cmp(b.Upper());
        return folded != 0 ? folded < 0 : a.Cmp(b) < 0;
    });
    wxArrayString ids;
    for (const wxString& name : names)
        ids.push_back(name.Left(name.length() - 4));
    return ids;
}

bool IsSafePlayerId(const wxString& id)
{
    return id != "." && id != ".." && id.find_first_of("/\\") == wxString::npos;
}
