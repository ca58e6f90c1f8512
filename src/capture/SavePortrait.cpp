// SPDX-License-Identifier: MIT
#include "capture/CaptureFrame.h"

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

void CaptureFrame::SavePortrait()
{
    const wxString caption = wxTheApp->GetAppName();
    const UsersFolders usersFolders = UsersFoldersOf(m_gameDir);
    wxArrayString userFiles;
    const wxString problem = ListUserFiles(usersFolders, userFiles);
    if (!problem.empty())
    {
        m_reporter.ReportError(problem);
        return;
    }

    const wxString id = ChoosePlayerId(PlayerIdsFromUserFiles(userFiles), m_lastLogin, caption);
    if (id.empty())
        return;
    if (!IsSafePlayerId(id))
    {
        // TRANSLATORS: shown when the typed player ID would name a file
        // outside the game's users folder; the window stays open.
        wxMessageBox(_("A player ID can't contain \"/\" or \"\\\", and can't be \".\" or \"..\"."),
                     caption, wxOK | wxICON_WARNING | wxCENTRE);
        return;
    }

    const RgbPixels portrait = CapturedPixels();
    if (portrait.data.empty())
    {
        m_reporter.ReportError(_("Unable to open image file"));
        return;
    }
    const wxString folder = PortraitFolder(usersFolders, id);
    if (const unsigned long error = MakeFolderWithParents(folder))
    {
        m_reporter.ReportError(WithCause(_("Couldn't create directory"), folder, error));
        return;
    }
    const wxString path = PortraitPath(folder, id);
    if (!WritePortrait(portrait.View(), 0, 0, FileName(path), m_reporter))
        return;
    // TRANSLATORS: %s is the full path of the portrait file just written.
    wxMessageBox(wxString::Format(_("Saved portrait as \"%s\""), path), caption,
                 wxOK | wxCENTRE);
    Close(false);
}
