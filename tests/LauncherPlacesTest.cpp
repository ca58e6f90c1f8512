// SPDX-License-Identifier: MIT
// The Wine prefixes a player's launchers keep, found in homes made here as
// each launcher lays them out, within the search's bounds.
#include "host/wine/LauncherPlaces.h"

#include "TempDir.h"
#include "TestPrefixes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Gives paths back in the order they came, so the tests that compare the result also check the
// search's order. The slash is part of the comparison: with home "/tmp/a", "/tmp/a/x" becomes "x",
// while "/tmp/ab/x" keeps its full path. A prefix found outside the home thus shows up in a failed
// comparison as an absolute path.
std::vector<std::string> Relative(const std::vector<std::string>& paths, const std::string& home)
{
    std::vector<std::string> relative;
    for (const std::string& path : paths)
        relative.push_back(path.compare(0, home.size() + 1, home + "/") == 0 ? path.substr(home.size() + 1) : path);
    return relative;
}

// The variables that move launchers' folders, under home; empty for unset.
struct Variables
{
    // These are relative to the home, since a case is written before its temporary folder exists;
    // HomeWith puts the home in front.
    const char* dataHome = "";
    const char* configHome = "";
    const char* winePrefixes = "";
};

PlayerHome HomeWith(const std::string& home, const Variables& variables = {})
{
    // An empty name must stay empty. Joined like the others it would become the home folder and a
    // slash, which reads as a variable set to the home itself.
    const auto under = [&home](const char* path) { return *path ? home + "/" + path : std::string(); };
    // The values are matched to PlayerHome's members by position alone: home, data, configuration,
    // prefixes. Three of them are the same kind of string, so a swap would still compile.
    return {home, under(variables.dataHome), under(variables.configHome), under(variables.winePrefixes)};
}

// "HOME" in text stands for the home folder.
std::string InHome(std::string text, const std::string& home)
{
    // The search starts again from the beginning after each replacement, so several marks in one
    // text are all filled in. It ends only if home does not itself contain "HOME" in capitals. The
    // 4 is the length of that mark.
    for (size_t at; (at = text.find("HOME")) != std::string::npos;)
        text.replace(at, 4, home);
    return text;
}

// Each case lays out a home, runs the whole search on it and compares the complete list. A prefix
// too many, one found twice or another order fails the case just as a missing one does.
TEST(LauncherPlaces, EachLaunchersLayoutIsFound)
{
    const struct
    {
        const char* name;
        // Called with the temporary home's absolute path before the search runs; it may write game
        // files, folders and links there.
        std::function<void(const std::string& home)> lay;
        std::vector<std::string> found; // relative to home
        // The default lets a case leave this out, and then none of the three variables is set. The
        // cases that give it list data, configuration and prefixes in that order.
        Variables variables = {};
    } cases[] = {
        {"Wine's own", [](const std::string& h) { MakePrefix(h + "/.wine"); }, {".wine"}},
        {"Steam's own library",
         [](const std::string& h) { MakePrefix(h + "/.local/share/Steam/steamapps/compatdata/2200/pfx"); },
         {".local/share/Steam/steamapps/compatdata/2200/pfx"}},
        {"Steam reached through ~/.steam/steam as well, found once",
         [](const std::string& h) {
             MakePrefix(h + "/.local/share/Steam/steamapps/compatdata/2200/pfx");
             // The folder has to be there before a link can be made in it.
             MakeFolders(h + "/.steam");
             // The same prefix can now be reached by two paths. The case expects one entry, spelt
             // by the real folder and not through the link.
             symlink((h + "/.local/share/Steam").c_str(), (h + "/.steam/steam").c_str());
         },
         {".local/share/Steam/steamapps/compatdata/2200/pfx"}},
        {"a Steam library its list names",
         [](const std::string& h) {
             // Library "0" is Steam's own folder, which holds no prefix here, so the result can
             // only come from "1". The nested "apps" block stands between them and has a numbered
             // key of its own, which must neither end the reading nor be taken for a library.
             WriteText(h + "/.local/share/Steam/steamapps/libraryfolders.vdf",
                       InHome("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"HOME/.local/share/Steam\"\n"
                              "\t\t\"apps\"\n\t\t{\n\t\t\t\"2200\"\t\t\"1000\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n"
                              "\t\t\"path\"\t\t\"HOME/disk2/SteamLibrary\"\n\t\t\"label\"\t\t\"\"\n\t}\n}\n",
                              h));
             MakePrefix(h + "/disk2/SteamLibrary/steamapps/compatdata/2200/pfx");
         },
         {"disk2/SteamLibrary/steamapps/compatdata/2200/pfx"}},
        {"a Steam library listed as before 2021, in a folder named SteamApps",
         [](const std::string& h) {
             // In this form the path is the numbered key's own value, with no block around it. The
             // other two keys also have plain strings as values, and those must not be taken for
             // libraries.
             WriteText(h + "/.local/share/Steam/SteamApps/libraryfolders.vdf",
                       InHome("\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n"
                              "\t\"ContentStatsID\"\t\t\"-4000000000000000000\"\n\t\"1\"\t\t\"HOME/disk2/Steam\"\n}\n",
                              h));
             MakePrefix(h + "/disk2/Steam/SteamApps/compatdata/2200/pfx");
         },
         {"disk2/Steam/SteamApps/compatdata/2200/pfx"}},
        {"a Steam library whose listed path differs in letter case from its folder",
         [](const std::string& h) {
             // The list says DISK2/steamlibrary, the disk has disk2/SteamLibrary. The expected
             // path is spelt as on the disk, so handing back the listed text would fail. The list
             // is also on a single line, so reading it cannot depend on line breaks.
             WriteText(h + "/.local/share/Steam/steamapps/libraryfolders.vdf",
                       InHome("\"libraryfolders\" { \"1\" { \"path\" \"HOME/DISK2/steamlibrary\" } }", h));
             MakePrefix(h + "/disk2/SteamLibrary/steamapps/compatdata/2200/pfx");
         },
         {"disk2/SteamLibrary/steamapps/compatdata/2200/pfx"}},
        {"a Steam library on a drive that is not mounted",
         [](const std::string& h) {
             WriteText(h + "/.local/share/Steam/steamapps/libraryfolders.vdf",
                       InHome("\"libraryfolders\" { \"1\" { \"path\" \"HOME/media/USB/SteamLibrary\" } }", h));
             // Only the start of the listed path exists: media is there, USB is not.
             MakeFolders(h + "/media");
             // A prefix in Steam's own library shows that the library that cannot be reached does
             // not end the search for the others.
             MakePrefix(h + "/.local/share/Steam/steamapps/compatdata/7/pfx");
         },
         {".local/share/Steam/steamapps/compatdata/7/pfx"}},
        {"Steam as a Flatpak",
         [](const std::string& h) {
             MakePrefix(h + "/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/7/pfx");
         },
         {".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/7/pfx"}},
        {"Steam as a Snap",
         [](const std::string& h) {
             MakePrefix(h + "/snap/steam/common/.local/share/Steam/steamapps/compatdata/7/pfx");
         },
         {"snap/steam/common/.local/share/Steam/steamapps/compatdata/7/pfx"}},
        {"Steam as a Snap, with Snap's folders hidden",
         [](const std::string& h) {
             MakePrefix(h + "/.snap/data/steam/common/.local/share/Steam/steamapps/compatdata/7/pfx");
         },
         {".snap/data/steam/common/.local/share/Steam/steamapps/compatdata/7/pfx"}},
        {"a prefix a Lutris game file names",
         [](const std::string& h) {
             // The program's path lies inside the prefix that the next key names, so both lead to
             // the same folder, which is expected once.
             WriteText(h + "/.config/lutris/games/caldrith-1700000000.yml",
                       InHome("game:\n  exe: HOME/wine/caldrith/drive_c/Games/Caldrith/game.exe\n"
                              "  prefix: HOME/wine/caldrith\nsystem: {}\nwine:\n  version: lutris-7.2\n",
                              h));
             MakePrefix(h + "/wine/caldrith");
         },
         {"wine/caldrith"}},
        {"a Lutris (Flatpak) prefix in quotes, from the home folder",
         [](const std::string& h) {
             // InHome is not needed, as the "~" is what is being tested: it has to be replaced by
             // the home folder. The quotes must go and the space inside them must stay.
             WriteText(h + "/.var/app/net.lutris.Lutris/data/lutris/games/caldrith.yml",
                       "game:\n  prefix: '~/wine/lutris caldrith'\n");
             MakePrefix(h + "/wine/lutris caldrith");
         },
         {"wine/lutris caldrith"}},
        {"Lutris game files where XDG_CONFIG_HOME puts them",
         [](const std::string& h) {
             WriteText(h + "/settings/lutris/games/caldrith.yml", InHome("game:\n  prefix: HOME/wine/caldrith\n", h));
             MakePrefix(h + "/wine/caldrith");
         },
         {"wine/caldrith"},
         {"", "settings", ""}},
        {"Lutris games naming no prefix: the first above the program, itself, its prefix/ or its pfx/",
         [](const std::string& h) {
             // Going up from game.exe passes bin, Caldrith, Games and drive_c before it reaches
             // wine/a, which is itself the prefix.
             WriteText(h + "/.local/share/lutris/games/a.yml",
                       InHome("game:\n  exe: HOME/wine/a/drive_c/Games/Caldrith/bin/game.exe\n", h));
             MakePrefix(h + "/wine/a");
             // Here wine/b is no prefix but has one in its prefix folder, one level above the
             // program's own folder.
             WriteText(h + "/.local/share/lutris/games/b.yml",
                       InHome("game:\n  exe: HOME/wine/b/Caldrith/game.exe\n", h));
             MakePrefix(h + "/wine/b/prefix");
             // Here the pfx folder is right beside the program, so the way up has to begin with
             // the folder that holds it.
             WriteText(h + "/.local/share/lutris/games/c.yml", InHome("game:\n  exe: HOME/wine/c/game.exe\n", h));
             MakePrefix(h + "/wine/c/pfx");
         },
         {"wine/a", "wine/b/prefix", "wine/c/pfx"}},
        {"Lutris's default place", [](const std::string& h) { MakePrefix(h + "/Games/caldrith"); },
         {"Games/caldrith"}},
        {"umu's default prefixes, with umu's pfx link to the prefix itself",
         [](const std::string& h) {
             MakePrefix(h + "/Games/umu/umu-default");
             // A link's target is read from the folder the link is in, so "." makes pfx lead back
             // to umu-default. The prefix is expected once, under its own name without the pfx.
             symlink(".", (h + "/Games/umu/umu-default/pfx").c_str());
             // Made last but expected first: the result follows the names, not the order in which
             // the folders were made.
             MakePrefix(h + "/Games/umu/umu-2200");
         },
         {"Games/umu/umu-2200", "Games/umu/umu-default"}},
        {"Bottles", [](const std::string& h) { MakePrefix(h + "/.local/share/bottles/bottles/Caldrith"); },
         {".local/share/bottles/bottles/Caldrith"}},
        {"Bottles as a Flatpak",
         [](const std::string& h) { MakePrefix(h + "/.var/app/com.usebottles.bottles/data/bottles/bottles/Games"); },
         {".var/app/com.usebottles.bottles/data/bottles/bottles/Games"}},
        {"Bottles where XDG_DATA_HOME puts them",
         [](const std::string& h) { MakePrefix(h + "/data/bottles/bottles/Caldrith"); },
         {"data/bottles/bottles/Caldrith"},
         {"data", "", ""}},
        {"Bottles in a folder of the player's choosing",
         [](const std::string& h) {
             // The path has a space and no quotes, so the value runs to the end of its line, and
             // the key on the next line must not become part of it.
             WriteText(h + "/.local/share/bottles/data.yml",
                       InHome("custom_bottles_path: HOME/My Bottles\nfunding_dialog_dismissed_next: false\n", h));
             MakePrefix(h + "/My Bottles/Caldrith");
         },
         {"My Bottles/Caldrith"}},
        {"a bottle kept at a path of its own",
         [](const std::string& h) {
             // The folder under bottles holds only this file and is no prefix itself; the file's
             // Path leads to the one expected.
             WriteText(h + "/.local/share/bottles/bottles/Caldrith/placeholder.yml",
                       InHome("Path: HOME/elsewhere/Caldrith\n", h));
             MakePrefix(h + "/elsewhere/Caldrith");
         },
         {"elsewhere/Caldrith"}},
        {"a Proton prefix a Heroic game file names",
         [](const std::string& h) {
             WriteText(h + "/.config/heroic/GamesConfig/Caldrith.json",
                       InHome("{\n  \"Caldrith\": {\n    \"autoInstallDxvk\": true,\n    \"winePrefix\": \"HOME/Heroic "
                              "Prefixes/Caldrith\",\n    \"wineVersion\": {}\n  }\n}\n",
                              h));
             // The game file names the folder above, and the prefix is its pfx folder. In the next
             // case the named folder is the prefix itself, so both forms have to be tried.
             MakePrefix(h + "/Heroic Prefixes/Caldrith/pfx");
         },
         {"Heroic Prefixes/Caldrith/pfx"}},
        {"Heroic's game files where XDG_CONFIG_HOME puts them",
         [](const std::string& h) {
             WriteText(h + "/settings/heroic/GamesConfig/Caldrith.json",
                       InHome("{\"Caldrith\": {\"winePrefix\": \"HOME/hp/Caldrith\"}}", h));
             MakePrefix(h + "/hp/Caldrith");
         },
         {"hp/Caldrith"},
         {"", "settings", ""}},
        {"Heroic's default place",
         [](const std::string& h) { MakePrefix(h + "/Games/Heroic/Prefixes/default/Caldrith"); },
         {"Games/Heroic/Prefixes/default/Caldrith"}},
        {"prefixes Faugus's games file names, where it keeps it now and kept it before",
         [](const std::string& h) {
             WriteText(h + "/.local/share/faugus-launcher/games.json",
                       InHome("[\n  {\n    \"gameid\": \"caldrith\",\n    \"title\": \"Caldrith\",\n    \"path\": "
                              "\"HOME/fp/a/drive_c/Games/Caldrith/game.exe\",\n    \"prefix\": \"HOME/fp/a\",\n"
                              "    \"runner\": \"GE-Proton\"\n  }\n]\n",
                              h));
             MakePrefix(h + "/fp/a");
             // Both files are there at once, and finding the first must not keep the second from
             // being read. This one has no spaces or line breaks between its parts.
             WriteText(h + "/.config/faugus-launcher/games.json", InHome("[{\"prefix\":\"HOME/fp/b\"}]", h));
             MakePrefix(h + "/fp/b");
         },
         {"fp/a", "fp/b"}},
        {"Faugus's default place", [](const std::string& h) { MakePrefix(h + "/Faugus/caldrith"); },
         {"Faugus/caldrith"}},
        {"PlayOnLinux", [](const std::string& h) { MakePrefix(h + "/.PlayOnLinux/wineprefix/Caldrith"); },
         {".PlayOnLinux/wineprefix/Caldrith"}},
        {"Phoenicis", [](const std::string& h) { MakePrefix(h + "/.Phoenicis/containers/wineprefix/Caldrith"); },
         {".Phoenicis/containers/wineprefix/Caldrith"}},
        {"CrossOver", [](const std::string& h) { MakePrefix(h + "/.cxoffice/Caldrith"); }, {".cxoffice/Caldrith"}},
        {"winetricks", [](const std::string& h) { MakePrefix(h + "/.local/share/wineprefixes/caldrith"); },
         {".local/share/wineprefixes/caldrith"}},
        {"winetricks where WINE_PREFIXES puts them",
         [](const std::string& h) { MakePrefix(h + "/wt/caldrith"); },
         {"wt/caldrith"},
         {"", "", "wt"}},
        {"XDG_DATA_HOME naming a Flatpak's own folder: the default is looked in too",
         [](const std::string& h) {
             MakePrefix(h + "/.var/app/org.example.App/data/wineprefixes/a");
             MakePrefix(h + "/.local/share/wineprefixes/b");
         },
         {".var/app/org.example.App/data/wineprefixes/a", ".local/share/wineprefixes/b"},
         {".var/app/org.example.App/data", "", ""}},
        {"folders that are no prefix",
         [](const std::string& h) {
             MakeFolders(h + "/Games/Notes");
             // The path is right for a Steam prefix, but the folder is empty. MakePrefix puts in
             // what makes a folder count as one, MakeFolders does not.
             MakeFolders(h + "/.local/share/Steam/steamapps/compatdata/2200/pfx");
         },
         {}},
    };
    for (const auto& c : cases)
    {
        // A new home for each case, so that nothing laid out by one can be found by the next.
        TempDir home;
        c.lay(home.Path());
        EXPECT_EQ(Relative(LauncherPrefixes(HomeWith(home.Path(), c.variables)), home.Path()), c.found) << c.name;
    }
}

// All the bad places are in one home together with a single good prefix, so that each of them has
// to be passed over without ending the search.
TEST(LauncherPlaces, DamagedHugeAndLoopingPlacesArePassedOver)
{
    TempDir home;
    const std::string h = home.Path();
    // A library list that is not one, larger than any list is read.
    WriteText(h + "/.local/share/Steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\" { \"path\" \"" + std::string(3 * 1024 * 1024, 'x') + "\" \"path\" \"/nowhere");
    // Game files naming nothing, something relative, a folder that is gone.
    WriteText(h + "/.config/lutris/games/a.yml", "game:\n  prefix:\n");
    // A relative path has no folder it could be resolved from here, so it must give no prefix.
    WriteText(h + "/.config/lutris/games/b.yml", "game:\n  prefix: relative/path\n");
    // The text also stops after a key with no value, so the file is cut short as well as naming a
    // missing folder.
    WriteText(h + "/.config/heroic/GamesConfig/c.json", "{\"winePrefix\": \"/gone\", \"winePrefix\"");
    // A link to itself and one in a loop with another, where prefixes go.
    MakeFolders(h + "/.local/share/wineprefixes");
    // Link targets are relative to the links' own folder: self leads to itself, and a and b lead
    // to each other. Following any of them never arrives at a folder.
    symlink("self", (h + "/.local/share/wineprefixes/self").c_str());
    symlink("b", (h + "/.local/share/wineprefixes/a").c_str());
    symlink("a", (h + "/.local/share/wineprefixes/b").c_str());
    // A file where a folder of prefixes should be.
    WriteText(h + "/.cxoffice", "not a folder");
    // Without a prefix to find, the test would also pass if the search gave up at the first bad
    // place and returned nothing.
    MakePrefix(h + "/.PlayOnLinux/wineprefix/Caldrith");

    EXPECT_EQ(Relative(LauncherPrefixes(HomeWith(h)), h), std::vector<std::string>{".PlayOnLinux/wineprefix/Caldrith"});
}

// Files nested far deeper than any launcher writes them, which a parser
// that recursed through them would overflow its stack on; a prefix named
// before the nesting in the JSON file still counts.
TEST(LauncherPlaces, DeeplyNestedFilesArePassedOver)
{
    TempDir home;
    const std::string h = home.Path();
    const std::string deep(200000, '[');
    WriteText(h + "/.config/lutris/games/a.yml", "game:\n  prefix: " + deep + "\n");
    WriteText(h + "/.local/share/bottles/data.yml", "custom_bottles_path: " + std::string(200000, '{') + "\n");
    // The winePrefix value is complete before the 200000 open brackets begin, and nothing closes
    // them. A reader that drops the whole file when it fails to parse would lose hp/c.
    WriteText(h + "/.config/heroic/GamesConfig/c.json", "{\"winePrefix\": \"" + h + "/hp/c\", \"x\": " + deep);
    MakePrefix(h + "/hp/c");

    // Time enough for the slowest (sanitized) build to read them all: the
    // search's own clock would end it before the Heroic file there.
    PrefixSearchLimits patient;
    // Only the time is changed; the other limits keep their defaults.
    patient.time = std::chrono::seconds(60);
    EXPECT_EQ(Relative(LauncherPrefixes(HomeWith(h), patient), h), std::vector<std::string>{"hp/c"});
}

TEST(LauncherPlaces, TheSearchStaysWithinItsBounds)
{
    TempDir home;
    // Counting from 100 gives names of equal length, p100 to p139, all in one folder, so that the
    // limit on a folder's entries applies to them too.
    for (int i = 0; i < 40; ++i)
        MakePrefix(home / (".local/share/wineprefixes/p" + std::to_string(100 + i)), false);

    PrefixSearchLimits few;
    few.mostPrefixes = 10;
    EXPECT_EQ(LauncherPrefixes(HomeWith(home.Path()), few).size(), 10u);
    PrefixSearchLimits shortList;
    // Every entry in the folder is a prefix, so reading five entries gives exactly five prefixes.
    shortList.mostFolderEntries = 5;
    EXPECT_EQ(LauncherPrefixes(HomeWith(home.Path()), shortList).size(), 5u);
    PrefixSearchLimits noTime;
    // With no time at all the search returns an empty list, although there are 40 prefixes to
    // find.
    noTime.time = std::chrono::milliseconds(0);
    EXPECT_TRUE(LauncherPrefixes(HomeWith(home.Path()), noTime).empty());
    // The same home under the default limits gives all 40, which shows that the smaller counts
    // above come from the limits and not from how the home was laid out.
    EXPECT_EQ(LauncherPrefixes(HomeWith(home.Path())).size(), 40u);
}

} // namespace
