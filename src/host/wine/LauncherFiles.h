// SPDX-License-Identifier: MIT
// The few things the prefix search reads from launchers' own files, each
// file format read only as far as those things need: Steam's library list
// (Valve's KeyValues), Lutris's and Bottles' YAML, Heroic's and Faugus's
// JSON. Damaged text gives fewer values, never an error.
#ifndef LUMBRAKE_HOST_WINE_LAUNCHERFILES_H
#define LUMBRAKE_HOST_WINE_LAUNCHERFILES_H

#include <string>
#include <vector>

// The library paths of a Steam library list, libraryfolders.vdf: the
// "path" of each numbered block since 2021, and before that the numbered
// strings themselves, "1" "/path" (protontricks, src/protontricks/steam.py:
// get_steam_lib_paths). Escapes are undone.
std::vector<std::string> SteamLibraryPaths(const std::string& text);

// The values of a YAML text's "key: value" lines, of lines indented (a key
// of a section) or not (a key at the top); quotes around a value, as
// Lutris and Bottles may write a path, are taken off.
std::vector<std::string> YamlValues(const std::string& text, const std::string& key, bool indented);

// The string values of a JSON text's members named key, escapes undone.
std::vector<std::string> JsonStrings(const std::string& text, const std::string& key);

#endif
