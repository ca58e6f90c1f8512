#include "host/Host.h"

#include "host/GameSettings.h"
#include "host/WineRegistry.h"

// The game runs under Wine here: its registry is the Wine prefix's
// user.reg, and its folders are found through the prefix's drives.
void ReadHostSettings(wxString& gameDir, wxString& lastLogin)
{
    const wxString prefix = WinePrefix();
    ApplyGameKey(ReadWineRegistryFileKey(prefix + "/user.reg", GAME_REGISTRY_KEY),
                 [&](const wxString& windowsPath) { return MapWindowsPathIntoPrefix(prefix, windowsPath); }, gameDir,
                 lastLogin);
}
