// SPDX-License-Identifier: MIT
#include "capture/SavePortrait.h"

#include "saving/FailureCause.h"
#include "saving/WritePortrait.h"
#include "saving/PlayerIds.h"
#include "saving/UsersFolders.h"
#include "host/Files.h"

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>

namespace
{

// The list of players at the size the choice asks for. The toolkit's own
// choice function ignores the size on GTK, where the list then shows two
// and a half names.
const wxSize PLAYER_LIST_SIZE(200, 150);

class PlayerChoiceDialog : public wxSingleChoiceDialog
{
public:
    PlayerChoiceDialog(const wxString& message, const wxString& caption, const wxArrayString& ids)
        : wxSingleChoiceDialog(nullptr, message, caption, ids)
    {
        m_listbox->SetMinSize(PLAYER_LIST_SIZE);
        GetSizer()->SetSizeHints(this);
        Centre(wxBOTH);
    }
};

// Without user files the player types an ID, the last login offered; one
// file names the player; several are offered as a choice. Empty: cancelled.
wxString ChoosePlayerId(const wxArrayString& ids, const wxString& lastLogin, const wxString& caption)
{
    if (ids.empty())
        return wxGetTextFromUser(_("Enter your tovarin ID"), caption, lastLogin, nullptr,
                                 wxDefaultCoord, wxDefaultCoord, true);
    if (ids.size() == 1)
        return ids[0];
    PlayerChoiceDialog dialog(_("Select user"), caption, ids);
    return dialog.ShowModal() == wxID_OK ? dialog.GetStringSelection() : wxString();
}

} // namespace

wxString AskForPlayer(const UsersFolders& folders, const wxString& lastLogin, const ErrorReporter& reporter)
{
    const wxString caption = wxTheApp->GetAppName();
    wxArrayString userFiles;
    const wxString problem = ListUserFiles(folders, userFiles);
    if (!problem.empty())
    {
        reporter.ReportError(problem);
        return wxString();
    }

    const wxString id = ChoosePlayerId(PlayerIdsFromUserFiles(userFiles), lastLogin, caption);
    if (id.empty())
        return wxString();
    if (!IsSafePlayerId(id))
    {
        // TRANSLATORS: shown when the typed player ID would name a file
        // outside the game's users folder; the window stays open.
        wxMessageBox(_("A player ID can't contain \"/\" or \"\\\", and can't be \".\" or \"..\"."),
                     caption, wxOK | wxICON_WARNING | wxCENTRE);
        return wxString();
    }
    return id;
}

bool SavePlayerPortrait(RgbView portrait, const UsersFolders& folders, const wxString& id,
                        const ErrorReporter& reporter)
{
    const wxString folder = PortraitFolder(folders, id);
    if (const unsigned long error = MakeFolderWithParents(folder))
    {
        reporter.ReportError(WithCause(_("Couldn't create directory"), folder, error));
        return false;
    }
    const wxString path = PortraitPath(folder, id);
    if (!WritePortrait(portrait, 0, 0, FileName(path), reporter))
        return false;
    // TRANSLATORS: %s is the full path of the portrait file just written.
    wxMessageBox(wxString::Format(_("Saved portrait as \"%s\""), path), wxTheApp->GetAppName(),
                 wxOK | wxCENTRE);
    return true;
}
