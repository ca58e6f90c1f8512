// SPDX-License-Identifier: MIT
#include "host/GameSettings.h"

#include <wx/filefn.h>
#include <wx/strconv.h>

namespace
{

// The sizes of the buffers the game's own settings code reads them into.
const size_t LOCATION_BUFFER_BYTES = 260;
const size_t LOG_DATA_BUFFER_BYTES = 520;
// With a NUL unit this fills the value's largest size: 259 * 2 + 2 = 520 bytes.
const size_t MAX_LOGIN_UNITS = 259;
const size_t MAX_LOGIN_BYTES = 259;

} // namespace

bool GameFolderFromValue(const RegistryValue& value, wxString& windowsPath)
{
    wxString text;
    // The byte count serves as maxUnits: at two bytes a unit, it never cuts the text short.
    if (value.type != REGISTRY_SZ || !DecodeUtf16LE(value.data, value.data.size(), text))
        return false;
    const wxScopedCharBuffer narrow = text.mb_str(wxConvLibc);
    // Nothing converted from non-empty text means the character set cannot hold it; an empty value
    // passes.
    if (narrow.length() == 0 && !text.empty())
        return false;
    // The NUL counts too: 259 bytes fit, 260 do not.
    if (narrow.length() + 1 > LOCATION_BUFFER_BYTES)
        return false;
    windowsPath = text;
    return true;
}

bool LastLoginFromValue(const RegistryValue& value, wxString& login)
{
    wxString text;
    if (value.type != REGISTRY_BINARY || value.data.size() > LOG_DATA_BUFFER_BYTES ||
        !DecodeUtf16LE(value.data, MAX_LOGIN_UNITS, text))
        return false;

    // Converted one character at a time so that the limit never splits a multi-byte character:
    // with 258 bytes held, a two-byte one is left out and ends the login.
    std::string narrow;
    for (const wxUniChar c : text)
    {
        // Named: the converted bytes live inside the string that made them.
        const wxString character(c);
        const wxScopedCharBuffer bytes = character.mb_str(wxConvLibc);
        if (bytes.length() == 0)
            return false;
        // Whole characters only: one that would not fit ends the text.
        if (narrow.size() + bytes.length() > MAX_LOGIN_BYTES)
            break;
        narrow.append(bytes.data(), bytes.length());
    }
    login = wxString(narrow.c_str(), wxConvLibc);
    return true;
}

bool ApplyGameKey(const std::map<wxString, RegistryValue>& values,
                  const std::function<wxString(const wxString&)>& hostPath, wxString& gameDir,
                  wxString& lastLogin)
{
    const auto location = values.find("location");
    wxString folder;
    bool found = false;
    if (location != values.end() && GameFolderFromValue(location->second, folder))
    {
        folder = hostPath(folder);
        // Checked before gameDir is assigned, so an unusable folder leaves the caller's value
        // alone.
        found = !folder.empty() && wxDirExists(folder);
        if (found)
            gameDir = folder;
    }

    const auto logData = values.find("logdata");
    wxString login;
    if (logData != values.end() && LastLoginFromValue(logData->second, login))
        lastLogin = login;
    // Speaks of the game folder alone: lastLogin may have been set even when this is false.
    return found;
}
