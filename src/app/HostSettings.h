// The game's settings in the host's per-user registry: where the game is
// installed and which ID logged in last.
#ifndef LUMBRAKE_APP_HOSTSETTINGS_H
#define LUMBRAKE_APP_HOSTSETTINGS_H

#include "app/RegistryValue.h"

#include <wx/string.h>

// "Location": a string whose text and NUL fit 260 bytes in the user's
// character set. False for any other type or size.
bool GameFolderFromValue(const RegistryValue& value, wxString& windowsPath);

// "LogData": binary UTF-16LE text of at most 520 bytes, ending at its first
// NUL unit, at most 259 units, converted to the user's character set in
// whole characters up to 259 bytes. False for another type, a larger value,
// or a character the character set cannot represent.
bool LastLoginFromValue(const RegistryValue& value, wxString& login);

// Sets each field from its value where that value is present and usable,
// and leaves it as it was otherwise; a game folder is taken only if it exists.
void ReadHostSettings(wxString& gameDir, wxString& lastLogin);

#endif
