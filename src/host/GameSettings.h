// SPDX-License-Identifier: MIT
// The game's two settings as its registry key holds them, and the rules by
// which they are taken: the same on every host, whatever store holds them.
#ifndef LUMBRAKE_HOST_GAMESETTINGS_H
#define LUMBRAKE_HOST_GAMESETTINGS_H

#include "host/RegistryValue.h"

#include <wx/string.h>

#include <functional>
#include <map>

// The game's own key under the current user.
const char* const GAME_REGISTRY_KEY = "Software\\Brelund\\Caldrith";

// "Location": a string whose text and NUL fit 260 bytes in the user's
// character set. False for any other type or size.
bool GameFolderFromValue(const RegistryValue& value, wxString& windowsPath);

// "LogData": binary UTF-16LE text of at most 520 bytes, ending at its first
// NUL unit, at most 259 units, converted to the user's character set in
// whole characters up to 259 bytes. False for another type, a larger value,
// or a character the character set cannot represent.
bool LastLoginFromValue(const RegistryValue& value, wxString& login);

// Sets each field from the key's values (named in lower case) where the
// value is present and usable, and leaves it as it was otherwise. The game
// folder is taken only if hostPath, which turns the stored Windows path
// into one of this host, names an existing folder; true when it was.
bool ApplyGameKey(const std::map<wxString, RegistryValue>& values,
                  const std::function<wxString(const wxString&)>& hostPath, wxString& gameDir,
                  wxString& lastLogin);

#endif
