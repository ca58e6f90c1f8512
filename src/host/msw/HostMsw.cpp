// SPDX-License-Identifier: MIT
// What the Windows program asks of the system (host/Host.h): the fatal box,
// the icon, the VirtualStore copy of a protected folder, the selector.
#include "host/Host.h"

#include "host/VirtualStore.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <vector>

namespace
{

// A UAC policy value; a missing one counts as 1, as on a default Windows.
bool PolicyOn(const wchar_t* name)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status =
        ::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", name,
                       RRF_RT_REG_DWORD, nullptr, &value, &size);
    return status != ERROR_SUCCESS || value != 0;
}

wxString KnownFolder(REFKNOWNFOLDERID id)
{
    wchar_t* path = nullptr;
    wxString folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)))
        folder = path;
    ::CoTaskMemFree(path);
    return folder;
}

} // namespace

void ShowFatalErrorAndExit(const wxString& line)
{
    // Also for a player who started the program from a console, or a
    // launcher that keeps its output.
    std::fprintf(stderr, "%s\n", line.utf8_str().data());
    std::fflush(stderr);
    ::FatalAppExitW(0, line.wc_str());
    ::ExitProcess(FATAL_EXIT_STATUS);
}

wxString RedirectedCopy(const wxString& folder)
{
    if (!PolicyOn(L"EnableLUA") || !PolicyOn(L"EnableVirtualization"))
        return wxString();
    const std::vector<wxString> virtualized = {KnownFolder(FOLDERID_ProgramFiles), KnownFolder(FOLDERID_ProgramFilesX86),
                                               KnownFolder(FOLDERID_ProgramFilesX64), KnownFolder(FOLDERID_Windows)};
    return VirtualStoreCopy(folder, virtualized, KnownFolder(FOLDERID_LocalAppData));
}

wxIcon LumbrakeIcon()
{
    return wxIcon("LUMBRAKE", wxBITMAP_TYPE_ICO_RESOURCE, -1, -1);
}

int TextEntryHeight(wxWindow* entry)
{
    return entry->GetBestSize().y;
}

int ListRowHeight(wxWindow* list)
{
    const LRESULT height = ::SendMessageW(static_cast<HWND>(list->GetHandle()), LB_GETITEMHEIGHT, 0, 0);
    return height == LB_ERR || height <= 0 ? list->GetCharHeight() : int(height);
}

wxString SelectorWildcard(const wxString& wildcard)
{
    // The common file dialog matches regardless of case already.
    return wildcard;
}

void AnswerSelectorAtOnce(wxWindow*)
{
    // The common dialog answers when the player chooses.
}
