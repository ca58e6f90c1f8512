// SPDX-License-Identifier: MIT
// Finding the game in the Wine prefixes a player's launchers keep, in homes
// made here as each launcher lays them out.
#include "host/wine/WinePrefixes.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Builds homes in temporary folders as the launchers lay them out, and checks two steps that
// follow one another. LauncherPrefixes walks a home and lists the prefixes in it, within limits on
// count, folder entries and time. FindGamePrefix takes such a list and picks the prefix that holds
// the game's key. MakePrefix lays down what both look at, and SetWritten then fixes the times that
// the choice depends on. The home is always passed in, so the player's own is not searched.
void WriteText(const std::string& path, const std::string& text)
{
    // Makes the folders up to the last slash first, so a test can name a deep file in one go. The
    // path must have a slash in it.
    MakeFolders(path.substr(0, path.rfind('/')));
    WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// user.reg doubles the backslashes in key names and C++ doubles them again, so four here are one
// in the key.
const std::string GAME_KEY = "[Software\\\\Brelund\\\\Caldrith] 1700000000\n";

// A prefix whose user.reg holds the game's key with a Location on its C:
// drive, made there when gameFolderMade.
void MakePrefix(const std::string& prefix, bool withKey = true, bool gameFolderMade = true)
{
    // Other keys stand before and after the game's, so the reader has to find it among them and
    // stop where the next begins.
    std::string reg = "WINE REGISTRY Version 2\n\n[Software\\\\Other] 1\n\"A\"=\"b\"\n\n";
    if (withKey)
        reg += GAME_KEY + "\"Location\"=\"C:\\\\Games\\\\Caldrith\"\n";
    reg += "\n[Software\\\\Zed] 1\n\"A\"=\"b\"\n";
    WriteText(prefix + "/user.reg", reg);
    MakeFolders(prefix + "/drive_c");
    MakeFolders(prefix + "/dosdevices");
    // The target is relative to the link's own folder, so c: leads to this prefix's drive_c
    // wherever the temporary folder lies.
    symlink("../drive_c", (prefix + "/dosdevices/c:").c_str());
    // When left out, the registry still names the folder, as after a game was deleted without
    // being uninstalled.
    if (gameFolderMade)
        MakeFolders(prefix + "/drive_c/Games/Caldrith");
}

// Cuts the home folder off each path, so that the expected lists do not depend on the temporary
// folder's name. The slash is part of the comparison, so /tmp/a does not match /tmp/ab. A path
// outside the home is kept whole and shows up in the failure.
std::vector<std::string> Relative(const std::vector<std::string>& paths, const std::string& home)
{
    std::vector<std::string> relative;
    for (const std::string& path : paths)
        relative.push_back(path.compare(0, home.size() + 1, home + "/") == 0 ? path.substr(home.size() + 1) : path);
    return relative;
}

TEST(WinePrefixes, EachLaunchersLayoutIsFound)
{
    const struct
    {
        const char* name;
        std::function<void(const std::string& home)> lay;
        std::vector<std::string> found; // relative to home
    } cases[] = {
        {"Wine's own", [](const std::string& h) { MakePrefix(h + "/.wine"); }, {".wine"}},
        {"Steam's own library",
         [](const std::string& h) { MakePrefix(h + "/.local/share/Steam/steamapps/compatdata/2200/pfx"); },
         {".local/share/Steam/steamapps/compatdata/2200/pfx"}},
        {"Steam reached through ~/.steam/steam as well, found once",
         [](const std::string& h) {
             // One prefix, reached by two ways: straight, and through the link made below. It must
             // be listed once, under the folder it really lies in.
             MakePrefix(h + "/.local/share/Steam/steamapps/compatdata/2200/pfx");
             MakeFolders(h + "/.steam");
             symlink((h + "/.local/share/Steam").c_str(), (h + "/.steam/steam").c_str());
         },
         {".local/share/Steam/steamapps/compatdata/2200/pfx"}},
        {"a Steam library its list names",
         [](const std::string& h) {
             // The list names Steam's own library and a second one. The prefix lies only in the
             // second, so it is found only if the list is read past its first entry.
             WriteText(h + "/.local/share/Steam/steamapps/libraryfolders.vdf",
                       "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + h +
                           "/.local/share/Steam\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + h +
                           "/disk2/SteamLibrary\"\n\t\t\"label\"\t\t\"\"\n\t}\n}\n");
             MakePrefix(h + "/disk2/SteamLibrary/steamapps/compatdata/2200/pfx");
         },
         {"disk2/SteamLibrary/steamapps/compatdata/2200/pfx"}},
        {"Steam as a Flatpak",
         [](const std::string& h) {
             // The numbered folder is 7 here and 2200 in the other cases, so the search must not
             // look for one number.
             MakePrefix(h + "/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/7/pfx");
         },
         {".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/7/pfx"}},
        {"a prefix a Lutris game file names",
         [](const std::string& h) {
             // The file names the program inside the prefix as well; the prefix line is the one
             // that counts, and it is not in a place searched by default.
             WriteText(h + "/.config/lutris/games/caldrith-1700000000.yml",
                       "game:\n  exe: " + h + "/wine/caldrith/drive_c/Games/Caldrith/game.exe\n  prefix: " + h +
                           "/wine/caldrith\nsystem: {}\nwine:\n  version: lutris-7.2\n");
             MakePrefix(h + "/wine/caldrith");
         },
         {"wine/caldrith"}},
        {"a Lutris (Flatpak) prefix in quotes, from the home folder",
         [](const std::string& h) {
             // The quotes must come off, the space must stay, and ~ must become the home that was
             // passed in, not that of the user who runs the tests.
             WriteText(h + "/.var/app/net.lutris.Lutris/data/lutris/games/caldrith.yml",
                       "game:\n  prefix: '~/wine/lutris caldrith'\n");
             MakePrefix(h + "/wine/lutris caldrith");
         },
         {"wine/lutris caldrith"}},
        {"Lutris's default place", [](const std::string& h) { MakePrefix(h + "/Games/caldrith"); },
         {"Games/caldrith"}},
        {"Bottles", [](const std::string& h) { MakePrefix(h + "/.local/share/bottles/bottles/Caldrith"); },
         {".local/share/bottles/bottles/Caldrith"}},
        {"Bottles as a Flatpak",
         [](const std::string& h) { MakePrefix(h + "/.var/app/com.usebottles.bottles/data/bottles/bottles/Games"); },
         {".var/app/com.usebottles.bottles/data/bottles/bottles/Games"}},
        {"a Proton prefix a Heroic game file names",
         [](const std::string& h) {
             // Heroic's file names the folder above the prefix here; the prefix itself is the pfx
             // folder in it.
             WriteText(h + "/.config/heroic/GamesConfig/Caldrith.json",
                       "{\n  \"Caldrith\": {\n    \"autoInstallDxvk\": true,\n    \"winePrefix\": \"" + h +
                           "/Heroic Prefixes/Caldrith\",\n    \"wineVersion\": {}\n  }\n}\n");
             MakePrefix(h + "/Heroic Prefixes/Caldrith/pfx");
         },
         {"Heroic Prefixes/Caldrith/pfx"}},
        {"Heroic's default place",
         [](const std::string& h) { MakePrefix(h + "/Games/Heroic/Prefixes/default/Caldrith"); },
         {"Games/Heroic/Prefixes/default/Caldrith"}},
        {"PlayOnLinux", [](const std::string& h) { MakePrefix(h + "/.PlayOnLinux/wineprefix/Caldrith"); },
         {".PlayOnLinux/wineprefix/Caldrith"}},
        {"CrossOver", [](const std::string& h) { MakePrefix(h + "/.cxoffice/Caldrith"); }, {".cxoffice/Caldrith"}},
        {"winetricks", [](const std::string& h) { MakePrefix(h + "/.local/share/wineprefixes/caldrith"); },
         {".local/share/wineprefixes/caldrith"}},
        {"folders that are no prefix",
         [](const std::string& h) {
             // Neither folder has a user.reg or a drive_c, so lying in the right place does not
             // make a prefix, not even under the name pfx.
             MakeFolders(h + "/Games/Notes");
             MakeFolders(h + "/.local/share/Steam/steamapps/compatdata/2200/pfx");
         },
         {}},
    };
    for (const auto& c : cases)
    {
        // A new home for each case, so that no case finds what an earlier one laid out.
        TempDir home;
        c.lay(home.Path());
        // The lists are compared whole, so a prefix found twice or one too many fails as well.
        EXPECT_EQ(Relative(LauncherPrefixes(home.Path()), home.Path()), c.found) << c.name;
    }
}

TEST(WinePrefixes, DamagedHugeAndLoopingPlacesArePassedOver)
{
    TempDir home;
    const std::string h = home.Path();
    // A library list that is not one, larger than any list is read.
    WriteText(h + "/.local/share/Steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\" { \"path\" \"" + std::string(3 * 1024 * 1024, 'x') + "\" \"path\" \"/nowhere");
    // Game files naming nothing, something relative, a folder that is gone.
    WriteText(h + "/.config/lutris/games/a.yml", "game:\n  prefix:\n");
    // Neither absolute nor from the home folder, so there is nothing to resolve it against but the
    // working directory, which has no part in this.
    WriteText(h + "/.config/lutris/games/b.yml", "game:\n  prefix: relative/path\n");
    // The folder does not exist, and the text ends before the object is closed.
    WriteText(h + "/.config/heroic/GamesConfig/c.json", "{\"winePrefix\": \"/gone\", \"winePrefix\"");
    // A link to itself and one in a loop with another, where prefixes go.
    MakeFolders(h + "/.local/share/wineprefixes");
    // Following this link fails with an error instead of leading anywhere, as do the two below
    // that point at each other.
    symlink("self", (h + "/.local/share/wineprefixes/self").c_str());
    symlink("b", (h + "/.local/share/wineprefixes/a").c_str());
    symlink("a", (h + "/.local/share/wineprefixes/b").c_str());
    // A file where a folder of prefixes should be.
    WriteText(h + "/.cxoffice", "not a folder");
    // One good prefix amid the damage, to show that the search goes on past it and does not merely
    // end early.
    MakePrefix(h + "/.PlayOnLinux/wineprefix/Caldrith");

    EXPECT_EQ(Relative(LauncherPrefixes(h), h), std::vector<std::string>{".PlayOnLinux/wineprefix/Caldrith"});
}

TEST(WinePrefixes, TheSearchStaysWithinItsBounds)
{
    TempDir home;
    // Made without the game's key, so these tests also show that LauncherPrefixes lists prefixes
    // whether or not the game is in them.
    for (int i = 0; i < 40; ++i)
        MakePrefix(home / (".local/share/wineprefixes/p" + std::to_string(100 + i)), false);

    PrefixSearchLimits few;
    few.mostPrefixes = 10;
    EXPECT_EQ(LauncherPrefixes(home.Path(), few).size(), 10u);
    PrefixSearchLimits shortList;
    // All 40 lie in one folder and each is one entry there, so reading five entries gives five
    // prefixes.
    shortList.mostFolderEntries = 5;
    EXPECT_EQ(LauncherPrefixes(home.Path(), shortList).size(), 5u);
    PrefixSearchLimits noTime;
    // With no time at all the search ends before its first find, and gives an empty list rather
    // than an error.
    noTime.time = std::chrono::milliseconds(0);
    EXPECT_TRUE(LauncherPrefixes(home.Path(), noTime).empty());
    // The default limits let all 40 through, so the shorter lists above come from the limits that
    // were set.
    EXPECT_EQ(LauncherPrefixes(home.Path()).size(), 40u);
}

void SetWritten(const std::string& prefix, time_t seconds)
{
    // The first time is that of the last access, the second that of the last change. Both are set
    // to whole seconds.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, (prefix + "/user.reg").c_str(), times, 0);
}

TEST(WinePrefixes, ThePrefixWrittenLastWithItsGameFolderWins)
{
    TempDir home;
    const std::string older = home / "older", newer = home / "newer", keyless = home / "keyless",
                      folderless = home / "folderless";
    MakePrefix(older);
    MakePrefix(newer);
    MakePrefix(keyless, false);
    MakePrefix(folderless, true, false);
    // The times are set only after all the prefixes are made, since writing user.reg gives it the
    // current time. Fixed times 100 seconds apart keep the order from depending on how fast the
    // files were written.
    SetWritten(older, 1700000000);
    SetWritten(newer, 1700000100);
    // Newer than both prefixes that should win, yet it has no key; folderless is the newest of
    // all. Going by time alone would pick one of these two.
    SetWritten(keyless, 1700000200);
    SetWritten(folderless, 1700000300);

    // Having the key comes first, then an existing game folder, then the later time. A prefix
    // whose folder is gone is chosen only when no other holds the key, and a prefix that does not
    // exist counts as one without the key.
    const struct
    {
        const char* name;
        std::vector<std::string> prefixes;
        bool found;
        std::string chosen;
    } cases[] = {
        {"the newer of two", {older, newer}, true, newer},
        {"the newer of two, in the other order", {newer, older}, true, newer},
        {"one without the key is no candidate", {older, keyless}, true, older},
        {"one whose game folder exists before a newer one", {older, folderless}, true, older},
        {"one whose game folder is gone, where no other holds the key", {keyless, folderless}, true, folderless},
        {"none holds the key", {keyless, home / "missing"}, false, ""},
        {"no prefix at all", {}, false, ""},
    };
    for (const auto& c : cases)
    {
        // A fresh result for each case, so that where nothing is found the prefix is expected to
        // be empty still.
        GamePrefix found;
        EXPECT_EQ(FindGamePrefix(c.prefixes, found), c.found) << c.name;
        EXPECT_EQ(found.prefix, c.chosen) << c.name;
        if (c.found)
        {
            // The file spells the name "Location"; the values are kept under lower-case names, so
            // look them up that way.
            EXPECT_EQ(found.values.count("location"), 1u) << c.name;
        }
    }
}

} // namespace
