// SPDX-License-Identifier: MIT
#include "host/Host.h"

#include "host/GameSettings.h"
#include "host/wine/WinePrefixes.h"
#include "host/wine/WineRegistry.h"

#include <wx/utils.h>

// The game runs under Wine here: its registry is the user.reg of the prefix
// that holds the game's key, and its folders are found through that
// prefix's drives. WINEPREFIX, where it holds the key, is the prefix;
// otherwise the prefixes of Wine and the launchers are searched.
bool ReadHostSettings(wxString& gameDir, wxString& lastLogin)
{
    GamePrefix game;
    wxString named;
    const bool inNamed = wxGetEnv("WINEPREFIX", &named) && !named.empty() &&
                         FindGamePrefix({std::string(named.fn_str())}, game);
    if (!inNamed && !FindGamePrefix(LauncherPrefixes(PlayerHomeFromEnvironment()), game))
        return false;
    const wxString prefix(game.prefix.c_str(), *wxConvFileName);
    return ApplyGameKey(game.values,
                        [&](const wxString& windowsPath) { return MapWindowsPathIntoPrefix(prefix, windowsPath); },
                        gameDir, lastLogin);
}
