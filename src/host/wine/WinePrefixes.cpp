// SPDX-License-Identifier: MIT
#include "host/wine/WinePrefixes.h"

#include "host/GameSettings.h"
#include "host/wine/LauncherFiles.h"
#include "host/wine/WineRegistry.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    LUTRIS_GAMES, // Lutris game files (see AddLutrisPrefixes)
    HEROIC_GAMES, // Heroic game files (*.json), each naming its prefix as "winePrefix"
    FAUGUS_GAMES, // Faugus's games.json, naming each game's prefix as "prefix"
    BOTTLES_DATA  // Bottles' data folder (see AddBottles)
};

// Where a place's path starts.
enum class Root
{
    HOME,         // the home folder
    DATA_HOME,    // XDG_DATA_HOME, and ~/.local/share
    CONFIG_HOME,  // XDG_CONFIG_HOME, and ~/.config
    WINE_PREFIXES // WINE_PREFIXES, where it is set
};

struct LauncherPlace
{
    Layout layout;
    Root root;
    const char* path; // under the root
};

const LauncherPlace LAUNCHER_PLACES[] = {
    // Wine's own default prefix (wine(1): WINEPREFIX, else ~/.wine).
    {Layout::PREFIX, Root::HOME, ".wine"},
    // Steam's root is ~/.local/share/Steam, also reached as ~/.steam/steam
    // and ~/.steam/root; the Flatpak's lies under its own ~/.var/app home,
    // the Snap's under ~/snap, or ~/.snap/data with Snap's hidden-folder
    // option (protontricks, src/protontricks/steam.py: COMMON_STEAM_DIRS,
    // SNAP_STEAM_DIRS and find_steam_installations).
    {Layout::STEAM_ROOT, Root::HOME, ".local/share/Steam"},
    {Layout::STEAM_ROOT, Root::HOME, ".steam/steam"},
    {Layout::STEAM_ROOT, Root::HOME, ".steam/root"},
    {Layout::STEAM_ROOT, Root::HOME, ".var/app/com.valvesoftware.Steam/.local/share/Steam"},
    {Layout::STEAM_ROOT, Root::HOME, ".var/app/com.valvesoftware.Steam/data/Steam"},
    {Layout::STEAM_ROOT, Root::HOME, "snap/steam/common/.local/share/Steam"},
    {Layout::STEAM_ROOT, Root::HOME, ".snap/data/steam/common/.local/share/Steam"},
    // Lutris saves each installed game's configuration as
    // games/<game>-<timestamp>.yml in its config folder, or in its data
    // folder where it has no config folder; both follow the XDG variables
    // (lutris/settings.py: CONFIG_DIR, DATA_DIR, GAME_CONFIG_DIR). The
    // game's "prefix" is ~/Games/<game> unless the player chose another.
    {Layout::LUTRIS_GAMES, Root::CONFIG_HOME, "lutris/games"},
    {Layout::LUTRIS_GAMES, Root::DATA_HOME, "lutris/games"},
    {Layout::LUTRIS_GAMES, Root::HOME, ".var/app/net.lutris.Lutris/config/lutris/games"},
    {Layout::LUTRIS_GAMES, Root::HOME, ".var/app/net.lutris.Lutris/data/lutris/games"},
    {Layout::EACH_FOLDER, Root::HOME, "Games"},
    // umu-run, given no WINEPREFIX, makes ~/Games/umu/<GAMEID>, umu-default
    // where no GAMEID is given (umu/umu_run.py: setup_umu); Lutris runs its
    // Proton games without a "prefix" so.
    {Layout::EACH_FOLDER, Root::HOME, "Games/umu"},
    // Bottles keeps its bottles in <data>/bottles (bottles/backend/globals.py:
    // Paths.base), or where the player moved them.
    {Layout::BOTTLES_DATA, Root::DATA_HOME, "bottles"},
    {Layout::BOTTLES_DATA, Root::HOME, ".var/app/com.usebottles.bottles/data/bottles"},
    // Heroic saves each game's settings as GamesConfig/<app>.json with its
    // "winePrefix" in its config folder, Electron's appData, which follows
    // XDG_CONFIG_HOME (src/backend/constants/paths.ts: gamesConfigPath);
    // new prefixes go to ~/Games/Heroic/Prefixes/default/<game> (Heroic
    // issues 827 and 3274).
    {Layout::HEROIC_GAMES, Root::CONFIG_HOME, "heroic/GamesConfig"},
    {Layout::HEROIC_GAMES, Root::HOME, ".var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig"},
    {Layout::EACH_FOLDER, Root::HOME, "Games/Heroic/Prefixes/default"},
    {Layout::EACH_FOLDER, Root::HOME, "Games/Heroic/Prefixes"},
    // Faugus Launcher lists its games in games.json in its data folder, in
    // its config folder before it moved them (faugus/path_manager.py:
    // GAMES_JSON; faugus/migration.py: _migrate_legacy_paths), the Flatpak's
    // in its own; a new game's prefix is ~/Faugus/<title> (PREFIXES_DIR).
    {Layout::FAUGUS_GAMES, Root::DATA_HOME, "faugus-launcher/games.json"},
    {Layout::FAUGUS_GAMES, Root::CONFIG_HOME, "faugus-launcher/games.json"},
    {Layout::FAUGUS_GAMES, Root::HOME, ".var/app/io.github.Faugus.faugus-launcher/data/faugus-launcher/games.json"},
    {Layout::FAUGUS_GAMES, Root::HOME, ".var/app/io.github.Faugus.faugus-launcher/config/faugus-launcher/games.json"},
    {Layout::EACH_FOLDER, Root::HOME, "Faugus"},
    // PlayOnLinux: one prefix per folder of ~/.PlayOnLinux/wineprefix.
    {Layout::EACH_FOLDER, Root::HOME, ".PlayOnLinux/wineprefix"},
    // Phoenicis, PlayOnLinux 5: one per folder of its containers'
    // wineprefix folder (phoenicis-configuration Linux.properties:
    // application.user.containers; GenericContainersManager.java).
    {Layout::EACH_FOLDER, Root::HOME, ".Phoenicis/containers/wineprefix"},
    // CrossOver: one bottle, a prefix, per folder of ~/.cxoffice.
    {Layout::EACH_FOLDER, Root::HOME, ".cxoffice"},
    // winetricks and q4wine: <data>/wineprefixes/<name>, or WINE_PREFIXES in
    // its place (src/winetricks: W_PREFIXES_ROOT).
    {Layout::EACH_FOLDER, Root::DATA_HOME, "wineprefixes"},
    {Layout::EACH_FOLDER, Root::WINE_PREFIXES, ""},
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

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

// The path with every link followed; empty where it leads nowhere.
std::string RealPath(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return std::string();
    const std::string result = real;
    std::free(real);
    return result;
}

// A name as Steam compares names: without regard to letter case.
std::string CaseFolded(const std::string& name)
{
    const wxString text = wxString::FromUTF8(name);
    if (text.empty() && !name.empty())
    {
        std::string folded = name;
        for (char& c : folded)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return folded;
    }
    return text.Lower().utf8_string();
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
        if (folder.empty() || Exhausted())
            return;
        for (const std::string& prefix : {folder, folder + "/pfx"})
        {
            if (!IsFile(prefix + "/user.reg"))
                continue;
            const std::string real = RealPath(prefix);
            if (real.empty())
                continue;
            if (m_seen.insert(real).second)
                m_prefixes.push_back(prefix);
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

    // The folders in folder whose names are name in any letter case, the
    // one of exactly that name first.
    std::vector<std::string> FoldersNamed(const std::string& folder, const std::string& name) const
    {
        std::vector<std::string> folders;
        const std::string folded = CaseFolded(name);
        for (const std::string& entry : List(folder))
        {
            const std::string path = (folder == "/" ? "" : folder) + "/" + entry;
            if (CaseFolded(entry) == folded && IsFolder(path))
                folders.insert(entry == name ? folders.begin() : folders.end(), path);
        }
        return folders;
    }

    // The folder path names, matched in any letter case where no folder has
    // exactly its name, as Steam matches its libraries' paths; empty where
    // there is none. Only the folders above a missing name are listed, so a
    // path on a drive that is not mounted costs one listing at most.
    std::string FolderInAnyCase(const std::string& path) const
    {
        if (IsFolder(path))
            return path;
        if (!IsAbsolute(path))
            return std::string();
        std::string found = "/";
        for (size_t start = 1; start <= path.size();)
        {
            size_t end = path.find('/', start);
            if (end == std::string::npos)
                end = path.size();
            const std::string name = path.substr(start, end - start);
            start = end + 1;
            if (name.empty() || name == ".")
                continue;
            const std::string exact = (found == "/" ? "" : found) + "/" + name;
            if (IsFolder(exact))
            {
                found = exact;
                continue;
            }
            const std::vector<std::string> folders = FoldersNamed(found, name);
            if (folders.empty())
                return std::string();
            found = folders.front();
        }
        return found;
    }

    // The start of a launcher's file, as much as the limits allow.
    std::string Read(const std::string& path) const
    {
        std::string text;
        struct stat info;
        if (Exhausted() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return text;
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return text;
        // At its own size: most launchers' files are far smaller than the
        // most read of one.
        text.resize(std::min(size_t(info.st_size), m_limits.mostListFileBytes));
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

    // A path as a launcher writes it, absolute or starting at "~/"; empty
    // for any other.
    std::string Expanded(const std::string& path) const
    {
        if (path.compare(0, 2, "~/") == 0)
            return m_home + path.substr(1);
        return IsAbsolute(path) ? path : std::string();
    }

    // Whether the folder, by its real path, is looked into the first time.
    bool FirstVisit(const std::string& folder)
    {
        const std::string real = RealPath(folder);
        return !real.empty() && m_visited.insert(real).second;
    }

    std::vector<std::string> TakePrefixes() { return std::move(m_prefixes); }

private:
    std::string m_home;
    PrefixSearchLimits m_limits;
    std::chrono::steady_clock::time_point m_deadline;
    std::set<std::string> m_seen;    // prefixes, by their real paths
    std::set<std::string> m_visited; // Steam libraries, by theirs
    std::vector<std::string> m_prefixes;
};

// Steam's libraries: its root, and every library its list names, matched
// in any letter case as Steam matches them; in each, every steamapps
// folder in any letter case (SteamApps in older installations), where
// Proton keeps one prefix per game as compatdata/<app>/pfx.
void AddSteamPrefixes(PrefixCollector& collector, const std::string& root)
{
    if (!IsFolder(root))
        return;
    std::vector<std::string> lists;
    for (const std::string& steamapps : collector.FoldersNamed(root, "steamapps"))
        lists.push_back(steamapps + "/libraryfolders.vdf");
    lists.push_back(root + "/config/libraryfolders.vdf");
    std::vector<std::string> libraries = {root};
    for (const std::string& list : lists)
        for (const std::string& path : SteamLibraryPaths(collector.Read(list)))
        {
            const std::string library = collector.FolderInAnyCase(path);
            if (!library.empty())
                libraries.push_back(library);
        }
    // Steam's root is reached by several of the table's paths, and lists
    // itself among its libraries: each is looked into once.
    for (const std::string& library : libraries)
        if (collector.FirstVisit(library))
            for (const std::string& steamapps : collector.FoldersNamed(library, "steamapps"))
                collector.ConsiderEach(steamapps + "/compatdata", "/pfx");
}

// Whether the folder is a prefix as Lutris tells one: a drive_c folder
// and a user.reg.
bool IsLutrisPrefix(const std::string& folder)
{
    return IsFolder(folder + "/drive_c") && IsFile(folder + "/user.reg");
}

// The prefix Lutris runs a game in that names none: the first folder above
// its program that is a prefix, or holds one as prefix/ or pfx/
// (lutris/util/wine/prefix.py: find_prefix); empty for none.
std::string PrefixAbove(const std::string& program)
{
    std::string folder = program;
    for (size_t slash; (slash = folder.rfind('/')) != std::string::npos && slash > 0;)
    {
        folder.resize(slash);
        for (const std::string& candidate : {folder, folder + "/prefix", folder + "/pfx"})
            if (IsLutrisPrefix(candidate))
                return candidate;
    }
    return std::string();
}

// Each game's "prefix:" under its "game:"; for a game that names none, the
// prefix Lutris finds above its "exe:".
void AddLutrisPrefixes(PrefixCollector& collector, const std::string& folder)
{
    for (const std::string& file : collector.ListFiles(folder, ".yml"))
    {
        const std::string text = collector.Read(file);
        const std::vector<std::string> prefixes = YamlValues(text, "prefix", true);
        for (const std::string& prefix : prefixes)
            collector.Consider(collector.Expanded(prefix));
        if (!prefixes.empty())
            continue;
        for (const std::string& program : YamlValues(text, "exe", true))
        {
            const std::string path = collector.Expanded(program);
            if (!path.empty())
                collector.Consider(PrefixAbove(path));
        }
    }
}

// "winePrefix": "/home/player/Games/Heroic/Prefixes/default/Caldrith".
void AddHeroicPrefixes(PrefixCollector& collector, const std::string& folder)
{
    for (const std::string& file : collector.ListFiles(folder, ".json"))
        for (const std::string& prefix : JsonStrings(collector.Read(file), "winePrefix"))
            collector.Consider(collector.Expanded(prefix));
}

// [{"title": "Caldrith", "prefix": "/home/player/Faugus/caldrith", ...}]
void AddFaugusPrefixes(PrefixCollector& collector, const std::string& file)
{
    for (const std::string& prefix : JsonStrings(collector.Read(file), "prefix"))
        collector.Consider(collector.Expanded(prefix));
}

// Every folder of Bottles' bottles/ is a bottle, a prefix; one kept at a
// path of its own leaves there only placeholder.yml, whose "Path:" names it
// (bottles/backend/managers/manager.py: check_bottles, create_bottle). The
// player may move bottles/ elsewhere, data.yml's "custom_bottles_path"
// (bottles/backend/managers/data.py).
void AddBottles(PrefixCollector& collector, const std::string& data)
{
    std::vector<std::string> folders = {data + "/bottles"};
    for (const std::string& moved : YamlValues(collector.Read(data + "/data.yml"), "custom_bottles_path", false))
        if (IsAbsolute(moved))
            folders.push_back(moved);
    for (const std::string& folder : folders)
        for (const std::string& name : collector.List(folder))
        {
            const std::string bottle = folder + "/" + name;
            collector.Consider(bottle);
            for (const std::string& path : YamlValues(collector.Read(bottle + "/placeholder.yml"), "Path", false))
                collector.Consider(collector.Expanded(path));
        }
}

// The folders a place's root stands for: the variable's, then the
// default's, each once.
std::vector<std::string> RootFolders(Root root, const PlayerHome& where)
{
    std::vector<std::string> folders;
    const auto add = [&folders](const std::string& folder) {
        if (IsAbsolute(folder) && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    switch (root)
    {
    case Root::HOME:
        add(where.home);
        break;
    case Root::DATA_HOME:
        add(where.dataHome);
        add(where.home + "/.local/share");
        break;
    case Root::CONFIG_HOME:
        add(where.configHome);
        add(where.home + "/.config");
        break;
    case Root::WINE_PREFIXES:
        add(where.winePrefixes);
        break;
    }
    return folders;
}

// Whether a file mentions the game at all: the last part of its key, in
// any case, as Wine writes key names (it escapes no letter). Most of a
// player's prefixes are other games', and this look is many times quicker
// than reading their keys. One search serves every file, with one buffer.
class GameMentionSearch
{
public:
    GameMentionSearch() : m_buffer(256 * 1024)
    {
        const std::string key = GAME_REGISTRY_KEY;
        m_lower = m_upper = key.substr(key.rfind('\\') + 1);
        for (size_t i = 0; i < m_lower.size(); ++i)
        {
            m_lower[i] = char(std::tolower(static_cast<unsigned char>(m_lower[i])));
            m_upper[i] = char(std::toupper(static_cast<unsigned char>(m_upper[i])));
        }
    }

    bool IsIn(const std::string& path)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return false;
        const size_t length = m_lower.size();
        size_t kept = 0; // the end of the last chunk, where a mention may start
        bool found = false;
        for (size_t got; !found && (got = std::fread(m_buffer.data() + kept, 1, m_buffer.size() - kept, file)) > 0;)
        {
            const size_t size = kept + got;
            found = Holds(m_buffer.data(), size);
            kept = std::min(size, length - 1);
            std::copy(m_buffer.begin() + (size - kept), m_buffer.begin() + size, m_buffer.begin());
        }
        std::fclose(file);
        return found;
    }

private:
    // Looked for where the name's first letter stands, in either case:
    // memchr passes over the rest many times quicker than a look at every
    // byte would.
    bool Holds(const char* data, size_t size) const
    {
        const char* end = data + size;
        const size_t length = m_lower.size();
        for (const char first : {m_lower[0], m_upper[0]})
            for (const char* p = data; size_t(end - p) >= length; ++p)
            {
                p = static_cast<const char*>(std::memchr(p, first, size_t(end - p)));
                if (!p || size_t(end - p) < length)
                    break;
                size_t matched = 1;
                while (matched < length && (p[matched] == m_lower[matched] || p[matched] == m_upper[matched]))
                    ++matched;
                if (matched == length)
                    return true;
            }
        return false;
    }

    std::string m_lower;
    std::string m_upper;
    std::vector<char> m_buffer;
};

int64_t WrittenAt(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return 0;
    return int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace

PlayerHome PlayerHomeFromEnvironment()
{
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return {std::string(wxGetHomeDir().fn_str()), variable("XDG_DATA_HOME"), variable("XDG_CONFIG_HOME"),
            variable("WINE_PREFIXES")};
}

std::vector<std::string> LauncherPrefixes(const PlayerHome& where, const PrefixSearchLimits& limits)
{
    PrefixCollector collector(where.home, limits);
    for (const LauncherPlace& place : LAUNCHER_PLACES)
        for (const std::string& root : RootFolders(place.root, where))
        {
            const std::string path = *place.path ? root + "/" + place.path : root;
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
            case Layout::FAUGUS_GAMES:
                AddFaugusPrefixes(collector, path);
                break;
            case Layout::BOTTLES_DATA:
                AddBottles(collector, path);
                break;
            }
        }
    return collector.TakePrefixes();
}

bool FindGamePrefix(const std::vector<std::string>& prefixes, GamePrefix& found, const PrefixSearchLimits& limits)
{
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    GameMentionSearch mentions;
    bool any = false;
    for (const std::string& prefix : prefixes)
    {
        if (any && std::chrono::steady_clock::now() >= deadline)
            break;
        if (!mentions.IsIn(prefix + "/user.reg"))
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
