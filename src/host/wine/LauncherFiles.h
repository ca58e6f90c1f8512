// SPDX-License-Identifier: MIT
// The few things the prefix search reads from launchers' own files: Steam's
// library list (Valve's KeyValues, read here, as no library reads it),
// Lutris's and Bottles' YAML (yaml-cpp's events), Heroic's and Faugus's JSON
// (nlohmann-json's events). Damaged text gives fewer values, never an
// error.
#ifndef LUMBRAKE_HOST_WINE_LAUNCHERFILES_H
#define LUMBRAKE_HOST_WINE_LAUNCHERFILES_H

#include <string>
#include <vector>

// The library paths of a Steam library list, libraryfolders.vdf: the
// "path" of each numbered block since 2021, and before that the numbered
// strings themselves, "1" "/path" (protontricks, src/protontricks/steam.py:
// get_steam_lib_paths). Escapes are undone.
std::vector<std::string> SteamLibraryPaths(const std::string& text);

// The scalar values of a YAML text's key, in a mapping below the top one
// (indented: a key of a section) or in the top one; quoted or not, as
// Lutris and Bottles may write a path.
std::vector<std::string> YamlValues(const std::string& text, const std::string& key, bool indented);

// The string values of a JSON text's members named key, escapes undone.
std::vector<std::string> JsonStrings(const std::string& text, const std::string& key);

#endif
