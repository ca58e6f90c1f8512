// SPDX-License-Identifier: MIT
// The window run's start: the catalogs, the game's settings and users
// folder, the file selector, and the capture window on the chosen picture.
#include "host/Host.h"
#include "app/PortraitApp.h"
#include "capture/CaptureFrame.h"
#include "saving/PlayerIds.h"
#include "saving/UsersFolders.h"
#include "handlers/ImageHandlers.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>

namespace
{

// Lives for the whole process; initialised only for a window run, so a
// batch run never has a catalog. Its end gives the C runtime back the
// locale it had before.
wxLocale g_locale;

} // namespace

bool PortraitApp::StartInteractive()
{
    // Catalogs, the file selector and a game folder missing from the
    // settings are all looked for beside the program (catalogs also where
    // an installed program keeps them).
    const wxString programFolder = wxPathOnly(wxStandardPaths::Get().GetExecutablePath());
    if (!programFolder.empty())
        wxSetWorkingDirectory(programFolder);
    wxLocale::AddCatalogLookupPathPrefix(".");
    // Installed, the catalogs are under the program's prefix.
    wxLocale::AddCatalogLookupPathPrefix("../share/locale");
    g_locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
    g_locale.AddCatalog("Lumbrake");
    // The toolkit's stock labels (Cancel, OK), from its own translations,
    // shipped with the program's: Windows has them nowhere else.
    g_locale.AddCatalog("Lumbrake-wxstd");

    m_gameDir = wxGetCwd();
    const bool settingsFound = ReadHostSettings(m_gameDir, m_lastLogin);

    SetVendorName("Brelund");
    // TRANSLATORS: the program's name, the title of its window and dialogs.
    SetAppName(_("Vultane v2.0"));

    if (!settingsFound && !FindGameFolder())
        return false;
    if (m_gameDir.length() > 1 && wxIsPathSeparator(m_gameDir.Last()))
        m_gameDir.RemoveLast();
    // Said now, not after the player has framed a picture.
    while (const Failure problem = UsersFolderProblem(m_gameDir))
    {
        const FolderChoice choice = AskForUsableGameFolder(WindowWording(problem), m_gameDir);
        if (choice == FolderChoice::CANCELLED)
            return false;
        if (choice == FolderChoice::NOT_OFFERED)
            m_fatal.ReportAndExit(problem);
    }

    // Ready, most often, by the time a picture is chosen.
    m_faces.Prepare();
    const wxString path = ChoosePicture();
    if (path.empty())
        return false;
    RememberPictureFolder(path);

    CaptureFrame* frame = new CaptureFrame(path, m_gameDir, m_lastLogin, m_faces, m_fatal);
    frame->Show();
    return true;
}

wxString PortraitApp::ChoosePicture()
{
    // Destroyed as it returns, as wxFileSelector destroys its own.
    wxFileDialog selector(nullptr, _("Select a file to capture from"), SelectorFolder(), wxEmptyString,
                          SelectorWildcard(PictureFileFilters()), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    AnswerSelectorAtOnce(&selector);
    return selector.ShowModal() == wxID_OK ? selector.GetPath() : wxString();
}

bool PortraitApp::FindGameFolder()
{
    // The program's own folder is the game's where the program was put
    // into the game's folder.
    if (wxDirExists(UsersFolder(m_gameDir)))
        return true;
    const wxString remembered = RememberedGameFolder();
    if (!remembered.empty())
    {
        m_gameDir = remembered;
        return true;
    }
    return AskForMissingGameFolder(m_gameDir) != FolderChoice::CANCELLED;
}
