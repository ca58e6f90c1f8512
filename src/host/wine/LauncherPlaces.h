// SPDX-License-Identifier: MIT
// Where a Linux player's Wine keeps the game. The game runs in a Wine
// prefix, and most players get theirs from a launcher (Steam, Lutris,
// Bottles, Heroic, umu, Faugus, PlayOnLinux, Phoenicis, CrossOver), each of
// which keeps prefixes of its own in its own places and tells no other
// program which. The places are one table (LauncherPlaces.cpp), one row per
// launcher's layout; the launchers' files are read by LauncherFiles.h, the
// folders walked within bounds by PrefixWalker.h, and the prefix that holds
// the game chosen by GamePrefixRanking.h.
#ifndef LUMBRAKE_HOST_WINE_LAUNCHERPLACES_H
#define LUMBRAKE_HOST_WINE_LAUNCHERPLACES_H

#include "host/wine/PrefixWalker.h"

#include <string>
#include <vector>

// The player's home folder and the variables by which launchers' folders
// are moved out of it. An empty or relative variable counts as unset, as
// the XDG base directory rules say.
struct PlayerHome
{
    std::string home;
    std::string dataHome;     // XDG_DATA_HOME, else home/.local/share
    std::string configHome;   // XDG_CONFIG_HOME, else home/.config
    std::string winePrefixes; // WINE_PREFIXES, where winetricks keeps its prefixes
};

// The player's home as this process's environment gives it.
PlayerHome PlayerHomeFromEnvironment();

// The Wine prefixes that Wine itself and the launchers keep for the
// player: folders holding a user.reg, each once (by its real path), in the
// table's order. A launcher that follows the XDG variables is looked for
// both where they point and where they point by default, since inside a
// Flatpak they name the sandbox's own folders. Unreadable folders, damaged
// list files and links that lead nowhere are passed over.
std::vector<std::string> LauncherPrefixes(const PlayerHome& home, const PrefixSearchLimits& limits = {});

#endif
