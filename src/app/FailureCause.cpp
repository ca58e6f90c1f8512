// SPDX-License-Identifier: MIT
#include "app/FailureCause.h"

#include "app/ErrorTexts.h"
#include "capture/PlayerIds.h"
#include "host/Files.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

// Builds the text for a failure from its message, the path and the system's own reason, and uses
// it to say why a game folder's users folder cannot take portraits.
wxString WithCause(const wxString& text, const wxString& path, unsigned long systemError)
{
    return text + "\n" + path + ": " + wxSysErrorMsgStr(systemError);
}

// An empty result means no problem was found.
wxString UsersFolderProblem(const wxString& gameDir)
{
    const wxString users = UsersFolder(gameDir);
    if (!wxDirExists(users))
    {
        if (const unsigned long error = MakeFolder(FileName(users)))
            return WithCause(_("Couldn't create directory"), users, error);
        // Making it was only the test, so the check leaves no new folder behind.
        wxRmdir(users);
        return wxString();
    }
    if (const unsigned long error = FolderWriteError(FileName(users)))
        return WithCause(wxGetTranslation(WriteFailureText(PortraitWriteResult::OPEN_FAILED)), users, error);
    return wxString();
}
