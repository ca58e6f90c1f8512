// SPDX-License-Identifier: MIT
#include "capture/SavePortrait.h"

#include "capture/PortraitDialogs.h"
#include "errors/ErrorTexts.h"
#include "formats/LibraryPicture.h"
#include "formats/PortraitFile.h"
#include "host/Files.h"
#include "saving/PlayerIds.h"
#include "saving/UsersFolders.h"
#include "saving/WritePortrait.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdio>
#include <vector>

namespace
{

// The picture in a portrait file's bytes; not IsOk() when there is none.
wxImage PortraitInFile(const std::vector<unsigned char>& file)
{
    if (file.size() <= sizeof PORTRAIT_TAG)
        return wxImage();
    const wxLogNull quiet; // a portrait that does not decode is shown as none
    wxMemoryInputStream stream(file.data() + sizeof PORTRAIT_TAG, file.size() - sizeof PORTRAIT_TAG);
    wxImage picture;
    picture.LoadFile(stream, wxBITMAP_TYPE_JPEG);
    return picture;
}

// The file's bytes; empty when it cannot be read.
std::vector<unsigned char> FileBytes(const std::string& path)
{
    const FilePtr file(OpenForReading(path));
    std::vector<unsigned char> bytes;
    if (!file || !ReadRestOfFile(file.get(), bytes))
        bytes.clear();
    return bytes;
}

// Without user files the player types an ID, the last login offered; one
// file names the player; several are offered as a choice. Empty: cancelled.
wxString ChoosePlayerId(const wxArrayString& ids, const wxString& lastLogin, const wxImage& preview,
                        const wxWindow* window)
{
    const wxString caption = wxTheApp->GetAppName();
    if (ids.empty())
    {
        PlayerIdDialog dialog(caption, _("Enter your tovarin ID"), lastLogin, preview);
        return ShowOnScreen(dialog, window) == wxID_OK ? dialog.GetValue() : wxString();
    }
    if (ids.size() == 1)
        return ids[0];
    PlayerChoiceDialog dialog(caption, _("Select user"), ids, preview);
    return ShowOnScreen(dialog, window) == wxID_OK ? dialog.GetStringSelection() : wxString();
}

} // namespace

wxImage PortraitAsSaved(RgbView portrait)
{
    return PortraitInFile(EncodePortrait(portrait, 0, 0));
}

wxString AskForPlayer(const UsersFolders& folders, const wxString& lastLogin, const wxImage& preview,
                      const wxWindow* window, const ErrorReporter& reporter)
{
    wxArrayString userFiles;
    if (const Failure problem = ListUserFiles(folders, userFiles))
    {
        reporter.ReportError(problem);
        return wxString();
    }

    const wxString id = ChoosePlayerId(PlayerIdsFromUserFiles(userFiles), lastLogin, preview, window);
    if (id.empty())
        return wxString();
    if (!IsSafePlayerId(id))
    {
        NoticeDialog warning(wxTheApp->GetAppName(), wxGetTranslation(UNSAFE_PLAYER_ID_TEXT), wxImage(), true);
        ShowOnScreen(warning, window);
        return wxString();
    }
    return id;
}

bool SavePlayerPortrait(RgbView portrait, const UsersFolders& folders, const wxString& id, const wxWindow* window,
                        const ErrorReporter& reporter)
{
    const wxString folder = PortraitFolder(folders, id);
    if (const unsigned long error = MakeFolderWithParents(folder))
    {
        reporter.ReportError(Failure(CREATE_FOLDER_FAILED_TEXT, FailureCause{FileName(folder), error}));
        return false;
    }
    const wxString path = PortraitPath(folder, id);
    if (!WritePortrait(portrait, 0, 0, FileName(path), reporter))
        return false;
    const wxString shownPath = PathText(RealName(FileName(path)));
    // TRANSLATORS: %s is the full path of the portrait file just written.
    NoticeDialog confirmation(wxTheApp->GetAppName(), wxString::Format(_("Saved portrait as \"%s\""), shownPath),
                              PortraitInFile(FileBytes(FileName(path))));
    ShowOnScreen(confirmation, window);
    return true;
}
