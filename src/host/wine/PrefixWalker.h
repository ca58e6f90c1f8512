// SPDX-License-Identifier: MIT
// The bounded walk through a player's folders that the prefix search makes
// (LauncherPlaces.h): folders listed and files read only as far as the
// limits allow, names matched in any letter case as Steam and Wine match
// them, and each prefix kept once by its real path. Nothing here fails:
// what cannot be read counts as absent.
#ifndef LUMBRAKE_HOST_WINE_PREFIXWALKER_H
#define LUMBRAKE_HOST_WINE_PREFIXWALKER_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

// Bounds on the search, so that a home of any size or shape (a Steam
// library on a slow disk, a list file of gigabytes, links in a loop) costs
// the player no noticeable start-up time.
struct PrefixSearchLimits
{
    size_t mostPrefixes = 512;               // prefixes looked into
    size_t mostFolderEntries = 4096;         // entries read of one folder
    size_t mostListFiles = 256;              // launcher files read in one folder
    size_t mostListFileBytes = 1024 * 1024;  // bytes read of one launcher file
    std::chrono::milliseconds time{1500};    // for the whole search
};

bool IsFileAt(const std::string& path);
bool IsFolderAt(const std::string& path);
bool IsAbsolute(const std::string& path);

class PrefixWalker
{
public:
    // home stands for "~" in the paths launchers write.
    PrefixWalker(const std::string& home, const PrefixSearchLimits& limits);

    // Whether the search has found as many prefixes, or spent as much time,
    // as the limits allow.
    bool Exhausted() const;

    // A folder that may be a prefix (it holds a user.reg), or hold one as
    // Proton lays it out (<folder>/pfx).
    void Consider(const std::string& folder);
    // Each folder in folder, with inside appended.
    void ConsiderEach(const std::string& folder, const std::string& inside = "");

    // The names of the folder's entries, sorted, as many as the limits allow.
    std::vector<std::string> List(const std::string& folder) const;
    // The folders in folder whose names are name in any letter case, the
    // one of exactly that name first.
    std::vector<std::string> FoldersNamed(const std::string& folder, const std::string& name) const;
    // The folder path names, matched in any letter case where no folder has
    // exactly its name; empty where there is none. Only the folders above a
    // missing name are listed, so a path on a drive that is not mounted
    // costs one listing at most.
    std::string FolderInAnyCase(const std::string& path) const;

    // The start of a launcher's file, as much as the limits allow.
    std::string Read(const std::string& path) const;
    // The launcher files in the folder whose names end in extension.
    std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) const;
    // A path as a launcher writes it, absolute or starting at "~/"; empty
    // for any other.
    std::string Expanded(const std::string& path) const;

    // Whether the folder, by its real path, is looked into the first time.
    bool FirstVisit(const std::string& folder);

    std::vector<std::string> TakePrefixes() { return std::move(m_prefixes); }

private:
    std::string m_home;
    PrefixSearchLimits m_limits;
    std::chrono::steady_clock::time_point m_deadline;
    std::set<std::string> m_seen;    // prefixes, by their real paths
    std::set<std::string> m_visited; // folders looked into, by theirs
    std::vector<std::string> m_prefixes;
};

// Where a Windows path such as "C:\Games\Caldrith\" lies inside the prefix:
// <prefix>/dosdevices/c:/Games/Caldrith, each component matched without
// regard to case as Wine does; a component that matches nothing stays as
// it is. Empty when the path has no drive letter.
wxString MapWindowsPathIntoPrefix(const wxString& prefix, const wxString& windowsPath);

#endif
