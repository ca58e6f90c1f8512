// SPDX-License-Identifier: MIT
#include "host/wine/PrefixWalker.h"

#include "host/Files.h"

#include <wx/wxcrt.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

// A name as Steam and Wine compare names: without regard to letter case;
// bytes that are not UTF-8 are folded as ASCII.
std::string CaseFolded(const std::string& name)
{
    const wxString text = wxString::FromUTF8(name);
    // FromUTF8 gives an empty string for bytes it can't decode, so an empty result from a
    // non-empty name is the sign to fold byte by byte.
    if (text.empty() && !name.empty())
    {
        std::string folded = name;
        // The cast matters: tolower is undefined for negative values, and bytes above 127 are
        // negative where char is signed.
        for (char& c : folded)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return folded;
    }
    return text.Lower().utf8_string();
}

// The names of the folder's entries, at most most of them, sorted: the
// listing order is the file system's, the search's order is ours.
std::vector<std::string> EntryNames(const std::string& folder, size_t most)
{
    std::vector<std::string> names;
    std::error_code error;
    // An error ends the loop and keeps the names read so far. The cap applies before the sort, so
    // in a folder with more than most entries the file system's order decides which names are
    // kept.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end && names.size() < most;
         entry.increment(error))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The path with every link followed; empty where it leads nowhere.
std::string RealPath(const std::string& path)
{
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    return error ? std::string() : real.string();
}

std::string Joined(const std::string& folder, const std::string& name)
{
    // The root already ends in a slash, so it is dropped first: "/" and "mnt" give "/mnt", not
    // "//mnt".
    return (folder == "/" ? "" : folder) + "/" + name;
}

} // namespace

bool IsFileAt(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool IsFolderAt(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

PrefixWalker::PrefixWalker(const std::string& home, const PrefixSearchLimits& limits)
    : m_home(home), m_limits(limits), m_deadline(std::chrono::steady_clock::now() + limits.time)
{
}

bool PrefixWalker::Exhausted() const
{
    // Consider, List and Read ask this first, so once a limit is reached the rest of a walk finds
    // nothing and callers need no check of their own.
    return m_prefixes.size() >= m_limits.mostPrefixes || std::chrono::steady_clock::now() >= m_deadline;
}

void PrefixWalker::Consider(const std::string& folder)
{
    // Expanded returns an empty path for one it can't use. Let through, it would turn into
    // "/user.reg" and "/pfx/user.reg" at the file system's root.
    if (folder.empty() || Exhausted())
        return;
    for (const std::string& prefix : {folder, folder + "/pfx"})
    {
        if (!IsFileAt(prefix + "/user.reg"))
            continue;
        const std::string real = RealPath(prefix);
        if (real.empty())
            continue;
        // The real path only detects duplicates; the path as it was reached is what gets stored.
        if (m_seen.insert(real).second)
            m_prefixes.push_back(prefix);
        // A duplicate ends the look too, so one call adds at most one prefix, and the folder
        // itself wins over its pfx.
        return;
    }
}

void PrefixWalker::ConsiderEach(const std::string& folder, const std::string& inside)
{
    // Entries are not checked for being folders: a plain file has no user.reg beneath it, so
    // Consider drops it.
    for (const std::string& name : List(folder))
        Consider(folder + "/" + name + inside);
}

std::vector<std::string> PrefixWalker::List(const std::string& folder) const
{
    if (Exhausted())
        return {};
    return EntryNames(folder, m_limits.mostFolderEntries);
}

std::vector<std::string> PrefixWalker::FoldersNamed(const std::string& folder, const std::string& name) const
{
    std::vector<std::string> folders;
    const std::string folded = CaseFolded(name);
    for (const std::string& entry : List(folder))
    {
        const std::string path = Joined(folder, entry);
        // Names are compared before the disk is asked, so only matching entries cost a file status
        // call. With SteamApps and steamapps both present, asking for "steamapps" gives steamapps,
        // then SteamApps.
        if (CaseFolded(entry) == folded && IsFolderAt(path))
            folders.insert(entry == name ? folders.begin() : folders.end(), path);
    }
    return folders;
}

std::string PrefixWalker::FolderInAnyCase(const std::string& path) const
{
    if (IsFolderAt(path))
        return path;
    if (!IsAbsolute(path))
        return std::string();
    std::string found = "/";
    // For "/mnt//Games/" the parts are "mnt", an empty one, "Games" and a last empty one; start
    // then passes the length and the loop ends.
    for (size_t start = 1; start <= path.size();)
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name == ".")
            continue;
        const std::string exact = Joined(found, name);
        if (IsFolderAt(exact))
        {
            found = exact;
            continue;
        }
        const std::vector<std::string> folders = FoldersNamed(found, name);
        if (folders.empty())
            return std::string();
        // The first match is final: if a later part is missing below it, other spellings of this
        // part are not tried.
        found = folders.front();
    }
    return found;
}

std::string PrefixWalker::Read(const std::string& path) const
{
    std::string text;
    std::error_code error;
    // The file type is checked before opening, since opening a named pipe could block until
    // something writes to it.
    if (Exhausted() || !fs::is_regular_file(path, error))
        return text;
    const uintmax_t size = fs::file_size(path, error);
    const FilePtr file(OpenForReading(path));
    if (error || !file)
        return text;
    // At its own size: most launchers' files are far smaller than the most
    // read of one.
    text.resize(size_t(std::min<uintmax_t>(size, m_limits.mostListFileBytes)));
    // Cut to what fread really delivered, as the file may have shrunk since its size was taken.
    text.resize(std::fread(&text[0], 1, text.size(), file.get()));
    return text;
}

std::vector<std::string> PrefixWalker::ListFiles(const std::string& folder, const std::string& extension) const
{
    std::vector<std::string> files;
    // A name must be longer than the extension, which keeps the subtraction from wrapping and
    // leaves out a file called just ".yml". The extension's letter case counts.
    for (const std::string& name : List(folder))
        if (files.size() < m_limits.mostListFiles && name.size() > extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            files.push_back(folder + "/" + name);
    return files;
}

std::string PrefixWalker::Expanded(const std::string& path) const
{
    // The slash is kept: with home "/home/player", "~/Games" becomes "/home/player/Games". A bare
    // "~" or "~name/Games" gives an empty result.
    if (path.compare(0, 2, "~/") == 0)
        return m_home + path.substr(1);
    return IsAbsolute(path) ? path : std::string();
}

bool PrefixWalker::FirstVisit(const std::string& folder)
{
    const std::string real = RealPath(folder);
    // Asking also records the folder, so a second call for it, even through another link, returns
    // false. A folder that can't be resolved is never a first visit.
    return !real.empty() && m_visited.insert(real).second;
}

wxString MapWindowsPathIntoPrefix(const wxString& prefix, const wxString& windowsPath)
{
    // The length is tested first so that both characters exist. "C:" alone passes and maps to the
    // drive's own folder.
    if (windowsPath.length() < 2 || windowsPath[1] != ':' || !wxIsalpha(windowsPath[0]))
        return wxString();
    std::string mapped = FileName(prefix) + "/dosdevices/" + FileName(wxString(windowsPath[0]).Lower()) + ":";
    wxString rest = windowsPath.Mid(2);
    rest.Replace("\\", "/");
    for (const wxString& part : wxSplit(rest, '/', '\0'))
    {
        // Leading, doubled and trailing separators leave empty parts, which add nothing to the
        // path.
        if (part.empty())
            continue;
        const std::string component = FileName(part);
        std::string found = component;
        std::error_code error;
        // The exact name is tried first, which saves a listing and lets it win over names
        // differing only in case.
        if (!fs::exists(mapped + "/" + component, error))
        {
            const std::string folded = CaseFolded(component);
            // This listing has no cap, unlike the walker's. It is sorted, so among several
            // spellings the first in byte order is taken: "Games" before "games". Below a folder
            // that doesn't exist it is empty, and the component keeps its spelling.
            for (const std::string& entry : EntryNames(mapped, SIZE_MAX))
                if (CaseFolded(entry) == folded)
                {
                    found = entry;
                    break;
                }
        }
        // A component that matches nothing still maps, to a path that does
        // not exist.
        mapped += "/" + found;
    }
    return PathText(mapped);
}
