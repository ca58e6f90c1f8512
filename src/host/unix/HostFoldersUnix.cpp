// SPDX-License-Identifier: MIT
// Linux: the folders the program asks the player for and remembers, in the
// player's configuration folder ($XDG_CONFIG_HOME/lumbrake/lumbrake.conf).
#include "host/Host.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <memory>

namespace
{

const char* const GAME_FOLDER_ENTRY = "GameFolder";
const char* const PICTURE_FOLDER_ENTRY = "PictureFolder";

wxString ConfigFolder()
{
    wxString base;
    if (!wxGetEnv("XDG_CONFIG_HOME", &base) || base.empty() || !wxIsAbsolutePath(base))
        base = wxGetHomeDir() + "/.config";
    return base + "/lumbrake";
}

std::unique_ptr<wxFileConfig> PlayerConfig()
{
    const wxLogNull quiet; // a missing or unreadable file is an empty one
    return std::make_unique<wxFileConfig>("lumbrake", wxEmptyString, ConfigFolder() + "/lumbrake.conf",
                                          wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
}

// A folder the configuration names, if it still exists.
wxString RememberedFolder(const char* entry)
{
    const wxString folder = PlayerConfig()->Read(entry, wxString());
    return !folder.empty() && wxDirExists(folder) ? folder : wxString();
}

void Remember(const char* entry, const wxString& folder)
{
    const wxLogNull quiet; // not remembered is not worth a word to the player
    if (!wxDirExists(ConfigFolder()))
        wxFileName::Mkdir(ConfigFolder(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::unique_ptr<wxFileConfig> config = PlayerConfig();
    config->Write(entry, folder);
    config->Flush();
}

// Says why, then lets the player pick the game folder.
FolderChoice AskForGameFolder(const wxString& why, wxString& gameDir)
{
    // TRANSLATORS: follows the reason why the program needs the game's
    // folder; "users" is the name of a folder and stays as it is.
    const wxString text = why + "\n\n" + _("Choose the game's folder: the one that holds its \"users\" folder.");
    if (wxMessageBox(text, wxTheApp->GetAppName(), wxOK | wxCANCEL | wxICON_QUESTION | wxCENTRE) != wxOK)
        return FolderChoice::CANCELLED;
    // TRANSLATORS: title of the folder selector.
    const wxString chosen = wxDirSelector(_("Choose the game's folder"), wxGetHomeDir(),
                                          wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (chosen.empty())
        return FolderChoice::CANCELLED;
    gameDir = chosen;
    Remember(GAME_FOLDER_ENTRY, chosen);
    return FolderChoice::CHOSEN;
}

} // namespace

wxString RememberedGameFolder()
{
    return RememberedFolder(GAME_FOLDER_ENTRY);
}

FolderChoice AskForMissingGameFolder(wxString& gameDir)
{
    // TRANSLATORS: shown on Linux when no Wine prefix holds the game's
    // settings; WINEPREFIX is the name of a setting and stays as it is.
    return AskForGameFolder(_("The game's settings were not found in any Wine prefix: not in WINEPREFIX, "
                              "~/.wine, nor those of Steam, Lutris, umu, Bottles, Heroic, Faugus, PlayOnLinux, "
                              "Phoenicis, CrossOver and winetricks."),
                            gameDir);
}

FolderChoice AskForUsableGameFolder(const wxString& problem, wxString& gameDir)
{
    return AskForGameFolder(problem, gameDir);
}

wxString SelectorFolder()
{
    const wxString remembered = RememberedFolder(PICTURE_FOLDER_ENTRY);
    if (!remembered.empty())
        return remembered;
    wxString pictures;
    if (wxGetEnv("XDG_PICTURES_DIR", &pictures) && wxDirExists(pictures))
        return pictures;
    pictures = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures);
    if (!pictures.empty() && wxDirExists(pictures))
        return pictures;
    return wxGetHomeDir();
}

void RememberPictureFolder(const wxString& picturePath)
{
    const wxString folder = wxPathOnly(picturePath);
    if (!folder.empty())
        Remember(PICTURE_FOLDER_ENTRY, folder);
}
