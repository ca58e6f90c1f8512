// SPDX-License-Identifier: MIT
// Where a Linux player's Wine keeps the game. The game runs in a Wine
// prefix, and most players get theirs from a launcher (Steam, Lutris,
// Bottles, Heroic, umu, Faugus, PlayOnLinux, Phoenicis, CrossOver), each of
// which keeps prefixes of its own in its own places and tells no other
// program which. The places are one table (WinePrefixes.cpp), one row per
// launcher's layout.
#ifndef LUMBRAKE_HOST_WINE_WINEPREFIXES_H
#define LUMBRAKE_HOST_WINE_WINEPREFIXES_H

#include "host/RegistryValue.h"

#include <wx/string.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Bounds on the search, so that a home of any size or shape (a Steam
// library on a slow disk, a list file of gigabytes, links in a loop) costs
// the player no noticeable start-up time.
struct PrefixSearchLimits
{
    size_t mostPrefixes = 512;               // prefixes looked into
    size_t mostFolderEntries = 4096;         // entries read of one folder
    size_t mostListFiles = 256;              // launcher files read in one folder
    size_t mostListFileBytes = 1024 * 1024;  // bytes read of one launcher file
    std::chrono::milliseconds time{1500};    // for the whole search
};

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

// The game's key as one prefix holds it.
struct GamePrefix
{
    std::string prefix;
    std::map<wxString, RegistryValue> values; // by lower-cased value name
    bool locationExists = false;              // "Location" names a folder inside the prefix
    int64_t written = 0;                      // when user.reg was last written, in ns
};

// Of the prefixes, the one whose user.reg holds the game's key: a prefix
// whose Location folder exists before one whose does not, then the one
// written last (the game writes the last login there at every login).
// False when none holds it.
bool FindGamePrefix(const std::vector<std::string>& prefixes, GamePrefix& found,
                    const PrefixSearchLimits& limits = {});

#endif
