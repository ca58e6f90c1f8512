// SPDX-License-Identifier: MIT
#include "saving/UsersFolders.h"

#include "batch/ErrorTexts.h"
#include "saving/FailureCause.h"
#include "saving/PlayerIds.h"
#include "host/Files.h"
#include "host/Host.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <set>

namespace
{

// Lists folder's user files.
wxString AddUserFiles(const wxString& folder, wxArrayString& files)
{
    {
        const wxLogNull quiet; // the failure is reported by the caller, once
        const wxDir listing(folder);
        if (!listing.IsOpened())
            return WithCause(_("Couldn't open directory"), folder, wxSysErrorCode());
    }
    wxDir::GetAllFiles(folder, &files, "*.usr", wxDIR_FILES);
    return wxString();
}

// Why no file can be created in the own folder (0: one can), creating it
// and removing it again where it is missing; *text the words for it.
unsigned long OwnFolderError(const wxString& own, wxString* text)
{
    if (!wxDirExists(own))
    {
        *text = _("Couldn't create directory");
        const unsigned long error = MakeFolder(FileName(own));
        if (error == 0)
            wxRmdir(own);
        return error;
    }
    *text = wxGetTranslation(WriteFailureText(PortraitWriteResult::OPEN_FAILED));
    return FolderWriteError(FileName(own));
}

} // namespace

UsersFolders UsersFoldersOf(const wxString& gameDir)
{
    const wxString own = UsersFolder(gameDir);
    return {own, RedirectedCopy(own)};
}

wxString ListUserFiles(const UsersFolders& folders, wxArrayString& userFiles)
{
    userFiles.clear();
    bool ownThere = wxDirExists(folders.own);
    if (!ownThere)
    {
        const unsigned long error = MakeFolder(FileName(folders.own));
        if (error != 0 && folders.copy.empty())
            return WithCause(_("Couldn't create directory"), folders.own, error);
        ownThere = error == 0;
    }
    wxArrayString own;
    if (ownThere)
    {
        const wxString problem = AddUserFiles(folders.own, own);
        if (!problem.empty())
            return problem;
    }
    if (!folders.copy.empty() && wxDirExists(folders.copy))
    {
        const wxString problem = AddUserFiles(folders.copy, userFiles);
        if (!problem.empty())
            return problem;
    }
    // The copy's name wins where both folders hold one: the game reads the
    // copy first, and Windows' names ignore case.
    std::set<wxString> inCopy;
    for (const wxString& file : userFiles)
        inCopy.insert(wxFileNameFromPath(file).Upper());
    for (const wxString& file : own)
        if (inCopy.count(wxFileNameFromPath(file).Upper()) == 0)
            userFiles.push_back(file);
    return wxString();
}

wxString PortraitFolder(const UsersFolders& folders, const wxString& id)
{
    if (folders.copy.empty())
        return folders.own;
    if (wxFileExists(PortraitPath(folders.copy, id)))
        return folders.copy;
    const bool ownWritable = wxDirExists(folders.own) && FolderWriteError(FileName(folders.own)) == 0;
    return ownWritable ? folders.own : folders.copy;
}

unsigned long MakeFolderWithParents(const wxString& folder)
{
    if (wxDirExists(folder))
        return 0;
    const wxString parent = wxPathOnly(folder);
    if (!parent.empty() && parent != folder)
        if (const unsigned long error = MakeFolderWithParents(parent))
            return error;
    return MakeFolder(FileName(folder));
}

wxString UsersFolderProblem(const wxString& gameDir)
{
    const UsersFolders folders = UsersFoldersOf(gameDir);
    wxString text;
    const unsigned long ownError = OwnFolderError(folders.own, &text);
    if (ownError == 0)
        return wxString();
    const wxString ownProblem = WithCause(text, folders.own, ownError);
    if (folders.copy.empty())
        return ownProblem;
    unsigned long copyError = MakeFolderWithParents(folders.copy);
    if (copyError == 0)
        copyError = FolderWriteError(FileName(folders.copy));
    if (copyError == 0)
        return wxString();
    // TRANSLATORS: after the game's users folder and its VirtualStore copy
    // under the player's own folder, neither of which can be written.
    return WithCause(ownProblem, folders.copy, copyError) + "\n" +
           _("Portraits can be saved when the game is installed outside the Program Files folders, or when the "
             "game and this tool run as the same user.");
}
