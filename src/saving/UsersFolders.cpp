// SPDX-License-Identifier: MIT
#include "saving/UsersFolders.h"

#include "errors/ErrorTexts.h"
#include "saving/PlayerIds.h"
#include "host/Files.h"
#include "host/Host.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <set>

namespace
{

// The failure of one folder, for the system's reason error.
Failure FolderFailure(const char* text, const wxString& folder, unsigned long error)
{
    return Failure(text, FailureCause{FileName(folder), error});
}

// Lists folder's user files.
Failure AddUserFiles(const wxString& folder, wxArrayString& files)
{
    {
        const wxLogNull quiet; // the failure is reported by the caller, once
        // Opened only to test access, so that a folder that cannot be listed gives a failure
        // rather than an empty list.
        const wxDir listing(folder);
        // The error code is read at once, before another system call can replace it.
        if (!listing.IsOpened())
            return FolderFailure(OPEN_FOLDER_FAILED_TEXT, folder, wxSysErrorCode());
    }
    // Appends full paths to files. With wxDIR_FILES alone the search skips hidden files and stays
    // out of subfolders.
    wxDir::GetAllFiles(folder, &files, "*.usr", wxDIR_FILES);
    return {};
}

// Why no file can be created in the own folder (none: one can), creating
// it and removing it again where it is missing.
Failure OwnFolderFailure(const wxString& own)
{
    if (!wxDirExists(own))
    {
        const unsigned long error = MakeFolder(FileName(own));
        // Only a folder made by this check is removed; one that was there before stays.
        if (error == 0)
            wxRmdir(own);
        return error ? FolderFailure(CREATE_FOLDER_FAILED_TEXT, own, error) : Failure();
    }
    const unsigned long error = FolderWriteError(FileName(own));
    return error ? FolderFailure(WriteFailureText(PortraitWriteResult::OPEN_FAILED), own, error) : Failure();
}

} // namespace

UsersFolders UsersFoldersOf(const wxString& gameDir)
{
    const wxString own = UsersFolder(gameDir);
    return {own, RedirectedCopy(own)};
}

Failure ListUserFiles(const UsersFolders& folders, wxArrayString& userFiles)
{
    userFiles.clear();
    bool ownThere = wxDirExists(folders.own);
    if (!ownThere)
    {
        const unsigned long error = MakeFolder(FileName(folders.own));
        // With a copy, a failure to create the own folder is not reported, since the copy can
        // still supply the files.
        if (error != 0 && folders.copy.empty())
            return FolderFailure(CREATE_FOLDER_FAILED_TEXT, folders.own, error);
        ownThere = error == 0;
    }
    // Kept apart from userFiles, so that the copy's files go in first and the own ones can be
    // checked against them.
    wxArrayString own;
    if (ownThere)
    {
        if (Failure problem = AddUserFiles(folders.own, own))
            return problem;
    }
    if (!folders.copy.empty() && wxDirExists(folders.copy))
    {
        if (Failure problem = AddUserFiles(folders.copy, userFiles))
            return problem;
    }
    // The copy's name wins where both folders hold one: the game reads the
    // copy first, and Windows' names ignore case.
    std::set<wxString> inCopy;
    // Names are compared without their folder and in upper case: "Bob.usr" in the own folder and
    // "BOB.usr" in the copy both give "BOB.USR", so just the copy's path is listed.
    for (const wxString& file : userFiles)
        inCopy.insert(wxFileNameFromPath(file).Upper());
    for (const wxString& file : own)
        if (inCopy.count(wxFileNameFromPath(file).Upper()) == 0)
            userFiles.push_back(file);
    return {};
}

wxString PortraitFolder(const UsersFolders& folders, const wxString& id)
{
    if (folders.copy.empty())
        return folders.own;
    // Checked before whether the own folder can be written: a new portrait there would stay hidden
    // behind the copy's older one.
    if (wxFileExists(PortraitPath(folders.copy, id)))
        return folders.copy;
    // A missing own folder counts as not writable and is not created here. The copy returned
    // instead may itself not exist yet.
    const bool ownWritable = wxDirExists(folders.own) && FolderWriteError(FileName(folders.own)) == 0;
    return ownWritable ? folders.own : folders.copy;
}

unsigned long MakeFolderWithParents(const wxString& folder)
{
    if (wxDirExists(folder))
        return 0;
    const wxString parent = wxPathOnly(folder);
    // Parents are made first: for "a/b/c" with only "a" present, "b" is made, then "c". An empty
    // parent, or one equal to folder, ends the recursion.
    if (!parent.empty() && parent != folder)
        if (const unsigned long error = MakeFolderWithParents(parent))
            return error;
    return MakeFolder(FileName(folder));
}

Failure UsersFolderProblem(const wxString& gameDir)
{
    const UsersFolders folders = UsersFoldersOf(gameDir);
    Failure problem = OwnFolderFailure(folders.own);
    if (!problem || folders.copy.empty())
        return problem;
    // Tried only once the own folder has failed, so a usable own folder never causes a copy to be
    // created.
    unsigned long copyError = MakeFolderWithParents(folders.copy);
    // A folder that exists or was just made may still refuse files, so writing is tested as well.
    if (copyError == 0)
        copyError = FolderWriteError(FileName(folders.copy));
    if (copyError == 0)
        return {};
    // The own folder's text and cause stay in problem; the copy's cause goes second, so both
    // reasons are reported.
    problem.causes.push_back({FileName(folders.copy), copyError});
    problem.advice = NEITHER_USERS_FOLDER_ADVICE;
    return problem;
}
