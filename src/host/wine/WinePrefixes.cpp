// SPDX-License-Identifier: MIT
#include "host/wine/WinePrefixes.h"

#include "host/GameSettings.h"
#include "host/wine/WineRegistry.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

#include <dirent.h>
#include <sys/stat.h>

namespace
{

enum class Layout
{
    PREFIX,       // the folder is a prefix
    EACH_FOLDER,  // each folder in it is a prefix
    STEAM_ROOT,   // a Steam installation (see AddSteamPrefixes)
    LUTRIS_GAMES, // Lutris game files (*.yml), each naming its prefix as "prefix:"
    HEROIC_GAMES  // Heroic game files (*.json), each naming its prefix as "winePrefix"
};

struct LauncherPlace
{
    Layout layout;
    const char* path; // under the home folder
};

const LauncherPlace LAUNCHER_PLACES[] = {
    // Wine's own default prefix (wine(1): WINEPREFIX, else ~/.wine).
    {Layout::PREFIX, ".wine"},
    // Steam's root is ~/.local/share/Steam, also reached as ~/.steam/steam
    // and ~/.steam/root; the Flatpak's lies under its own ~/.var/app home.
    // Its steamapps/libraryfolders.vdf lists every library, and Proton
    // keeps one prefix per game in <library>/steamapps/compatdata/<app>/pfx.
    {Layout::STEAM_ROOT, ".local/share/Steam"},
    {Layout::STEAM_ROOT, ".steam/steam"},
    {Layout::STEAM_ROOT, ".steam/root"},
    {Layout::STEAM_ROOT, ".var/app/com.valvesoftware.Steam/.local/share/Steam"},
    {Layout::STEAM_ROOT, ".var/app/com.valvesoftware.Steam/data/Steam"},
    // Lutris saves each installed game's configuration as
    // games/<game>-<timestamp>.yml (its docs/installers.rst), in its config
    // folder and, in later releases, its data folder; the game's "prefix"
    // is ~/Games/<game> unless the player chose another.
    {Layout::LUTRIS_GAMES, ".config/lutris/games"},
    {Layout::LUTRIS_GAMES, ".local/share/lutris/games"},
    {Layout::LUTRIS_GAMES, ".var/app/net.lutris.Lutris/config/lutris/games"},
    {Layout::LUTRIS_GAMES, ".var/app/net.lutris.Lutris/data/lutris/games"},
    {Layout::EACH_FOLDER, "Games"},
    // Bottles keeps every bottle, a prefix, as a folder of bottles/.
    {Layout::EACH_FOLDER, ".local/share/bottles/bottles"},
    {Layout::EACH_FOLDER, ".var/app/com.usebottles.bottles/data/bottles/bottles"},
    // Heroic saves each game's settings as GamesConfig/<app>.json with its
    // "winePrefix"; new prefixes go to ~/Games/Heroic/Prefixes/default/<game>
    // (Heroic issues 827 and 3274).
    {Layout::HEROIC_GAMES, ".config/heroic/GamesConfig"},
    {Layout::HEROIC_GAMES, ".var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig"},
    {Layout::EACH_FOLDER, "Games/Heroic/Prefixes/default"},
    {Layout::EACH_FOLDER, "Games/Heroic/Prefixes"},
    // PlayOnLinux: one prefix per folder of ~/.PlayOnLinux/wineprefix.
    {Layout::EACH_FOLDER, ".PlayOnLinux/wineprefix"},
    // CrossOver: one bottle, a prefix, per folder of ~/.cxoffice.
    {Layout::EACH_FOLDER, ".cxoffice"},
    // winetricks and q4wine: ~/.local/share/wineprefixes/<name>.
    {Layout::EACH_FOLDER, ".local/share/wineprefixes"},
};

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Collects prefixes within the limits.
class PrefixCollector
{
public:
    PrefixCollector(const std::string& home, const PrefixSearchLimits& limits)
        : m_home(home), m_limits(limits), m_deadline(std::chrono::steady_clock::now() + limits.time)
    {
    }

    bool Exhausted() const
    {
        return m_prefixes.size() >= m_limits.mostPrefixes || std::chrono::steady_clock::now() >= m_deadline;
    }

    // A folder that may be a prefix, or hold one as Proton lays it out
    // (<folder>/pfx).
    void Consider(const std::string& folder)
    {
        if (Exhausted())
            return;
        for (const std::string& prefix : {folder, folder + "/pfx"})
        {
            if (!IsFile(prefix + "/user.reg"))
                continue;
            char* real = realpath(prefix.c_str(), nullptr);
            if (!real)
                continue;
            if (m_seen.insert(real).second)
                m_prefixes.push_back(prefix);
            std::free(real);
            return;
        }
    }

    // The names of the folder's entries, as many as the limits allow.
    std::vector<std::string> List(const std::string& folder) const
    {
        std::vector<std::string> names;
        if (Exhausted())
            return names;
        DIR* dir = opendir(folder.c_str());
        if (!dir)
            return names;
        for (dirent* entry; names.size() < m_limits.mostFolderEntries && (entry = readdir(dir));)
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
        // Listing order is the file system's; the table's order is ours.
        std::sort(names.begin(), names.end());
        return names;
    }

    void ConsiderEach(const std::string& folder, const std::string& inside = "")
    {
        for (const std::string& name : List(folder))
            Consider(folder + "/" + name + inside);
    }

    // The start of a launcher's file, as much as the limits allow.
    std::string Read(const std::string& path) const
    {
        std::string text;
        if (Exhausted() || !IsFile(path))
            return text;
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return text;
        text.resize(m_limits.mostListFileBytes);
        text.resize(std::fread(&text[0], 1, text.size(), file));
        std::fclose(file);
        return text;
    }

    // The launcher files in the folder whose names end in extension.
    std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) const
    {
        std::vector<std::string> files;
        for (const std::string& name : List(folder))
            if (files.size() < m_limits.mostListFiles && name.size() > extension.size() &&
                name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
                files.push_back(folder + "/" + name);
        return files;
    }

    // A path as a launcher writes it: absolute, or starting at "~/".
    std::string Expanded(const std::string& path) const
    {
        if (path.compare(0, 2, "~/") == 0)
            return m_home + path.substr(1);
        return path;
    }

    const std::string& Home() const { return m_home; }
    std::vector<std::string> TakePrefixes() { return std::move(m_prefixes); }

private:
    std::string m_home;
    PrefixSearchLimits m_limits;
    std::chrono::steady_clock::time_point m_deadline;
    std::set<std::string> m_seen;
    std::vector<std::string> m_prefixes;
};

// The double-quoted string whose opening quote is at p, a backslash
// escaping the character after it, as Valve's KeyValues and JSON write
// paths; p ends at its closing quote (or the text's end).
std::string QuotedString(const std::string& text, size_t& p)
{
    std::string value;
    for (++p; p < text.size() && text[p] != '"'; ++p)
    {
        if (text[p] == '\\' && p + 1 < text.size())
            ++p;
        value += text[p];
    }
    return value;
}

// The quoted strings of a Valve KeyValues text, escapes undone.
std::vector<std::string> VdfStrings(const std::string& text)
{
    std::vector<std::string> strings;
    for (size_t p = 0; p < text.size(); ++p)
        if (text[p] == '"')
            strings.push_back(QuotedString(text, p));
    return strings;
}

// Steam's libraries: its root, and every "path" its library list names.
void AddSteamPrefixes(PrefixCollector& collector, const std::string& root)
{
    if (!IsFolder(root))
        return;
    std::vector<std::string> libraries = {root};
    for (const char* list : {"/steamapps/libraryfolders.vdf", "/config/libraryfolders.vdf"})
    {
        const std::vector<std::string> strings = VdfStrings(collector.Read(root + list));
        for (size_t i = 0; i + 1 < strings.size(); ++i)
            if (wxString(strings[i]).CmpNoCase("path") == 0 && !strings[i + 1].empty() && strings[i + 1][0] == '/')
                libraries.push_back(strings[i + 1]);
    }
    for (const std::string& library : libraries)
        collector.ConsiderEach(library + "/steamapps/compatdata", "/pfx");
}

std::string Trimmed(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end + 1 - start);
}

// A YAML scalar as Lutris writes a path: plain, or in single or double
// quotes.
std::string Unquoted(std::string value)
{
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return value;
}

// "  prefix: /home/player/Games/caldrith" under each game's "game:".
void AddLutrisPrefixes(PrefixCollector& collector, const std::string& folder)
{
    for (const std::string& file : collector.ListFiles(folder, ".yml"))
    {
        const std::string text = collector.Read(file);
        for (size_t start = 0; start < text.size();)
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            const std::string trimmed = Trimmed(line);
            if (line.empty() || (line[0] != ' ' && line[0] != '\t') || trimmed.compare(0, 7, "prefix:") != 0)
                continue;
            const std::string path = collector.Expanded(Unquoted(Trimmed(trimmed.substr(7))));
            if (!path.empty() && path[0] == '/')
                collector.Consider(path);
        }
    }
}

// "winePrefix": "/home/player/Games/Heroic/Prefixes/default/Caldrith".
void AddHeroicPrefixes(PrefixCollector& collector, const std::string& folder)
{
    const std::string KEY = "\"winePrefix\"";
    for (const std::string& file : collector.ListFiles(folder, ".json"))
    {
        const std::string text = collector.Read(file);
        for (size_t at = text.find(KEY); at != std::string::npos; at = text.find(KEY, at + 1))
        {
            size_t p = text.find_first_not_of(" \t\r\n", at + KEY.size());
            if (p == std::string::npos || text[p] != ':')
                continue;
            p = text.find_first_not_of(" \t\r\n", p + 1);
            if (p == std::string::npos || text[p] != '"')
                continue;
            const std::string path = collector.Expanded(QuotedString(text, p));
            if (!path.empty() && path[0] == '/')
                collector.Consider(path);
        }
    }
}

// Whether the file mentions the game at all: the last part of its key, in
// any case, as Wine writes key names (it escapes no letter). Most of a
// player's prefixes are other games', and this look is many times quicker
// than reading their keys.
bool MentionsTheGame(const std::string& path)
{
    const std::string key = GAME_REGISTRY_KEY;
    std::string lower = key.substr(key.rfind('\\') + 1), upper = lower;
    for (size_t i = 0; i < lower.size(); ++i)
    {
        lower[i] = char(std::tolower(static_cast<unsigned char>(lower[i])));
        upper[i] = char(std::toupper(static_cast<unsigned char>(upper[i])));
    }
    const size_t length = lower.size();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::vector<char> buffer(256 * 1024);
    size_t kept = 0; // the end of the last chunk, where a mention may start
    bool found = false;
    for (size_t got; !found && (got = std::fread(buffer.data() + kept, 1, buffer.size() - kept, file)) > 0;)
    {
        const size_t size = kept + got;
        for (size_t i = 0; i + length <= size && !found; ++i)
        {
            size_t matched = 0;
            while (matched < length && (buffer[i + matched] == lower[matched] || buffer[i + matched] == upper[matched]))
                ++matched;
            found = matched == length;
        }
        kept = std::min(size, length - 1);
        std::copy(buffer.begin() + (size - kept), buffer.begin() + size, buffer.begin());
    }
    std::fclose(file);
    return found;
}

int64_t WrittenAt(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return 0;
    return int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace

std::vector<std::string> LauncherPrefixes(const std::string& home, const PrefixSearchLimits& limits)
{
    PrefixCollector collector(home, limits);
    for (const LauncherPlace& place : LAUNCHER_PLACES)
    {
        const std::string path = home + "/" + place.path;
        switch (place.layout)
        {
        case Layout::PREFIX:
            collector.Consider(path);
            break;
        case Layout::EACH_FOLDER:
            collector.ConsiderEach(path);
            break;
        case Layout::STEAM_ROOT:
            AddSteamPrefixes(collector, path);
            break;
        case Layout::LUTRIS_GAMES:
            AddLutrisPrefixes(collector, path);
            break;
        case Layout::HEROIC_GAMES:
            AddHeroicPrefixes(collector, path);
            break;
        }
    }
    return collector.TakePrefixes();
}

bool FindGamePrefix(const std::vector<std::string>& prefixes, GamePrefix& found, const PrefixSearchLimits& limits)
{
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    bool any = false;
    for (const std::string& prefix : prefixes)
    {
        if (any && std::chrono::steady_clock::now() >= deadline)
            break;
        if (!MentionsTheGame(prefix + "/user.reg"))
            continue;
        GamePrefix candidate;
        candidate.prefix = prefix;
        candidate.values = ReadWineRegistryFileKey(prefix + "/user.reg", GAME_REGISTRY_KEY);
        if (candidate.values.empty())
            continue;
        candidate.written = WrittenAt(prefix + "/user.reg");
        const auto location = candidate.values.find("location");
        wxString windowsPath;
        if (location != candidate.values.end() && GameFolderFromValue(location->second, windowsPath))
        {
            const wxString folder = MapWindowsPathIntoPrefix(prefix, windowsPath);
            candidate.locationExists = !folder.empty() && wxDirExists(folder);
        }
        if (!any || candidate.locationExists > found.locationExists ||
            (candidate.locationExists == found.locationExists && candidate.written > found.written))
            found = candidate;
        any = true;
    }
    return any;
}
