// SPDX-License-Identifier: MIT
#include "host/wine/LauncherPlaces.h"

#include "host/wine/LauncherFiles.h"

#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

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

// Steam's libraries: its root, and every library its list names, matched
// in any letter case as Steam matches them; in each, every steamapps
// folder in any letter case (SteamApps in older installations), where
// Proton keeps one prefix per game as compatdata/<app>/pfx.
void AddSteamPrefixes(PrefixWalker& walker, const std::string& root)
{
    if (!IsFolderAt(root))
        return;
    std::vector<std::string> lists;
    for (const std::string& steamapps : walker.FoldersNamed(root, "steamapps"))
        lists.push_back(steamapps + "/libraryfolders.vdf");
    lists.push_back(root + "/config/libraryfolders.vdf");
    std::vector<std::string> libraries = {root};
    for (const std::string& list : lists)
        for (const std::string& path : SteamLibraryPaths(walker.Read(list)))
        {
            const std::string library = walker.FolderInAnyCase(path);
            if (!library.empty())
                libraries.push_back(library);
        }
    // Steam's root is reached by several of the table's paths, and lists
    // itself among its libraries: each is looked into once.
    for (const std::string& library : libraries)
        if (walker.FirstVisit(library))
            for (const std::string& steamapps : walker.FoldersNamed(library, "steamapps"))
                walker.ConsiderEach(steamapps + "/compatdata", "/pfx");
}

// Whether the folder is a prefix as Lutris tells one: a drive_c folder
// and a user.reg.
bool IsLutrisPrefix(const std::string& folder)
{
    return IsFolderAt(folder + "/drive_c") && IsFileAt(folder + "/user.reg");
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
void AddLutrisPrefixes(PrefixWalker& walker, const std::string& folder)
{
    for (const std::string& file : walker.ListFiles(folder, ".yml"))
    {
        const std::string text = walker.Read(file);
        const std::vector<std::string> prefixes = YamlValues(text, "prefix", true);
        for (const std::string& prefix : prefixes)
            walker.Consider(walker.Expanded(prefix));
        if (!prefixes.empty())
            continue;
        for (const std::string& program : YamlValues(text, "exe", true))
        {
            const std::string path = walker.Expanded(program);
            if (!path.empty())
                walker.Consider(PrefixAbove(path));
        }
    }
}

// "winePrefix": "/home/player/Games/Heroic/Prefixes/default/Caldrith".
void AddHeroicPrefixes(PrefixWalker& walker, const std::string& folder)
{
    for (const std::string& file : walker.ListFiles(folder, ".json"))
        for (const std::string& prefix : JsonStrings(walker.Read(file), "winePrefix"))
            walker.Consider(walker.Expanded(prefix));
}

// [{"title": "Caldrith", "prefix": "/home/player/Faugus/caldrith", ...}]
void AddFaugusPrefixes(PrefixWalker& walker, const std::string& file)
{
    for (const std::string& prefix : JsonStrings(walker.Read(file), "prefix"))
        walker.Consider(walker.Expanded(prefix));
}

// Every folder of Bottles' bottles/ is a bottle, a prefix; one kept at a
// path of its own leaves there only placeholder.yml, whose "Path:" names it
// (bottles/backend/managers/manager.py: check_bottles, create_bottle). The
// player may move bottles/ elsewhere, data.yml's "custom_bottles_path"
// (bottles/backend/managers/data.py).
void AddBottles(PrefixWalker& walker, const std::string& data)
{
    std::vector<std::string> folders = {data + "/bottles"};
    for (const std::string& moved : YamlValues(walker.Read(data + "/data.yml"), "custom_bottles_path", false))
        if (IsAbsolute(moved))
            folders.push_back(moved);
    for (const std::string& folder : folders)
        for (const std::string& name : walker.List(folder))
        {
            const std::string bottle = folder + "/" + name;
            walker.Consider(bottle);
            for (const std::string& path : YamlValues(walker.Read(bottle + "/placeholder.yml"), "Path", false))
                walker.Consider(walker.Expanded(path));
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
    PrefixWalker walker(where.home, limits);
    for (const LauncherPlace& place : LAUNCHER_PLACES)
        for (const std::string& root : RootFolders(place.root, where))
        {
            const std::string path = *place.path ? root + "/" + place.path : root;
            switch (place.layout)
            {
            case Layout::PREFIX:
                walker.Consider(path);
                break;
            case Layout::EACH_FOLDER:
                walker.ConsiderEach(path);
                break;
            case Layout::STEAM_ROOT:
                AddSteamPrefixes(walker, path);
                break;
            case Layout::LUTRIS_GAMES:
                AddLutrisPrefixes(walker, path);
                break;
            case Layout::HEROIC_GAMES:
                AddHeroicPrefixes(walker, path);
                break;
            case Layout::FAUGUS_GAMES:
                AddFaugusPrefixes(walker, path);
                break;
            case Layout::BOTTLES_DATA:
                AddBottles(walker, path);
                break;
            }
        }
    return walker.TakePrefixes();
}
