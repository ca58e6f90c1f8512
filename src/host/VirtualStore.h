// SPDX-License-Identifier: MIT
// Where Windows puts a legacy program's writes into protected folders.
//
// A 32-bit program without a manifest (as most older games are) that writes
// under the Program Files folders or the Windows folder while UAC is on has
// its writes redirected, file by file, to the user's VirtualStore copy of
// that folder, and its reads look in that copy first. Sources, Microsoft's
// documentation:
// - "User Account Control: Virtualize file and registry write failures to
//   per-user locations" (the EnableVirtualization policy; with EnableLUA,
//   both under HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\System,
//   1 on a default installation);
// - "How User Account Control works": virtualization covers
//   %ProgramFiles%, %ProgramFiles(x86)% and %windir%, and the copy is
//   %LOCALAPPDATA%\VirtualStore followed by the path without its drive;
// - "Application Compatibility: UAC: File Virtualization": 64-bit programs
//   are never virtualized, so this program must look in the copy itself.
#ifndef LUMBRAKE_HOST_VIRTUALSTORE_H
#define LUMBRAKE_HOST_VIRTUALSTORE_H

#include <wx/string.h>

#include <vector>

// The VirtualStore copy of path: localAppData + "\VirtualStore" + path
// without its drive, where path lies in (or is) one of the virtualized
// folders, compared without regard to case. Empty for any other path, a
// network (UNC) path among them.
wxString VirtualStoreCopy(const wxString& path, const std::vector<wxString>& virtualizedFolders,
                          const wxString& localAppData);

#endif
