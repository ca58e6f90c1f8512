// SPDX-License-Identifier: MIT
// The game's settings on Linux, from the Wine prefix that holds its key
// (host/Host.h's ReadHostSettings).
#include "host/Host.h"

#include "host/Files.h"
#include "host/GameSettings.h"
#include "host/wine/GamePrefixRanking.h"
#include "host/wine/LauncherPlaces.h"
#include "host/wine/PrefixWalker.h"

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
                         FindGamePrefix({FileName(named)}, game);
    if (!inNamed && !FindGamePrefix(LauncherPrefixes(PlayerHomeFromEnvironment()), game))
        return false;
    const wxString prefix = PathText(game.prefix);
    return ApplyGameKey(game.values,
                        [&](const wxString& windowsPath) { return MapWindowsPathIntoPrefix(prefix, windowsPath); },
                        gameDir, lastLogin);
}
