// SPDX-License-Identifier: MIT
#include "host/VirtualStore.h"

namespace
{

bool IsSeparator(wxUniChar c)
{
    return c == '\\' || c == '/';
}

// Folders may be given with or without a final separator; stripping it lets LiesIn compare them
// alike.
wxString WithoutTrailingSeparators(wxString path)
{
    while (!path.empty() && IsSeparator(path.Last()))
        path.RemoveLast();
    return path;
}

// "C:\..." and nothing else: UNC and device paths ("\\server\share",
// "\\?\C:\...") are never redirected.
bool StartsWithDrive(const wxString& path)
{
    if (path.length() < 3 || path[1] != ':' || !IsSeparator(path[2]))
        return false;
    const wxUniChar drive = path[0];
    return (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
}

bool LiesIn(const wxString& path, const wxString& folder)
{
    // The character after the prefix must be a separator, so "C:\Windows2" does not lie in
    // "C:\Windows"; equal lengths are settled first, before that index is read.
    return !folder.empty() && path.length() >= folder.length() &&
           path.Left(folder.length()).CmpNoCase(folder) == 0 &&
           (path.length() == folder.length() || IsSeparator(path[folder.length()]));
}

} // namespace

wxString VirtualStoreCopy(const wxString& given, const std::vector<wxString>& virtualizedFolders,
                          const wxString& localAppData)
{
    const wxString path = WithoutTrailingSeparators(given);
    // Tests given rather than path, because a stripped "C:\" is only "C:" and would not count as a
    // drive path.
    if (!StartsWithDrive(given) || localAppData.empty())
        return wxString();
    for (const wxString& virtualized : virtualizedFolders)
    {
        const wxString folder = WithoutTrailingSeparators(virtualized);
        // Mid(2) drops the "C:" and keeps the separator: "C:\Windows\a.ini" gives localAppData +
        // "\VirtualStore\Windows\a.ini".
        if (StartsWithDrive(folder) && LiesIn(path, folder))
            return WithoutTrailingSeparators(localAppData) + "\\VirtualStore" + path.Mid(2);
    }
    return wxString();
}
