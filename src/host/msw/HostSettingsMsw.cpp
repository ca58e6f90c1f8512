// SPDX-License-Identifier: MIT
// The game's settings on Windows: its own registry key, read as the game
// reads it.
#include "host/Host.h"

#include "host/GameSettings.h"

#include <windows.h>

#include <vector>

namespace
{

// The game's values as the registry hands them out, each read into a
// buffer of the size the game's own code uses: a value too long for it is
// not read at all, as there.
std::map<wxString, RegistryValue> ReadGameKey()
{
    std::map<wxString, RegistryValue> values;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, wxString(GAME_REGISTRY_KEY).wc_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    const struct
    {
        const wchar_t* name;
        DWORD bufferBytes;
    } wanted[] = {{L"Location", 260 * sizeof(wchar_t)}, {L"LogData", 520}};
    for (const auto& w : wanted)
    {
        std::vector<unsigned char> buffer(w.bufferBytes);
        DWORD type = 0;
        DWORD size = w.bufferBytes;
        if (::RegQueryValueExW(key, w.name, nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS)
            continue;
        RegistryValue value;
        value.type = type;
        value.data.assign(buffer.begin(), buffer.begin() + size);
        values[wxString(w.name).Lower()] = value;
    }
    ::RegCloseKey(key);
    return values;
}

} // namespace

bool ReadHostSettings(wxString& gameDir, wxString& lastLogin)
{
    return ApplyGameKey(ReadGameKey(), [](const wxString& windowsPath) { return windowsPath; }, gameDir, lastLogin);
}
