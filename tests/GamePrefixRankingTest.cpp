// SPDX-License-Identifier: MIT
// Which prefix is the game's: the one whose registry holds the game's key,
// found wherever the key stands in the file, the one written last with its
// game folder first.
#include "host/wine/GamePrefixRanking.h"

#include "TempDir.h"
#include "TestPrefixes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{

// The key is looked for in files of any size, wherever it stands in them:
// across the boundary between two of the reads a file is read in, in any
// letter case, as Wine keeps key names as the game wrote them.
TEST(GamePrefixRanking, TheGamesKeyIsFoundWhereverItStands)
{
    const std::string other = "[Software\\\\Other] 1\n\"A\"=\"b\"\n";
    const struct
    {
        const char* name;
        size_t before;   // bytes before the game's key, whose name starts 20 bytes into it
        std::string key; // the game's key as the file spells it
        bool found;
    } cases[] = {
        {"at the start", 0, "[Software\\\\Brelund\\\\Caldrith] 1", true},
        {"its name across the first read's end", 256 * 1024 - 23, "[Software\\\\Brelund\\\\Caldrith] 1", true},
        {"its name beginning where the first read ends", 256 * 1024 - 20, "[Software\\\\Brelund\\\\Caldrith] 1",
         true},
        {"far into a large file", 3 * 1024 * 1024 + 7, "[Software\\\\Brelund\\\\Caldrith] 1", true},
        {"in other letter case", 1000, "[software\\\\BRELUND\\\\cAlDrItH] 1", true},
        {"not the game's", 1000, "[Software\\\\Brelund\\\\Caldrit] 1", false},
    };
    for (const auto& c : cases)
    {
        TempDir home;
        std::string reg = "WINE REGISTRY Version 2\n\n";
        while (reg.size() + other.size() <= c.before)
            reg += other;
        reg += std::string(c.before - std::min(c.before, reg.size()), '\n');
        reg += c.key + "\n\"Location\"=\"C:\\\\Spiel\"\n\n" + other;
        WriteText(home / "prefix/user.reg", reg);
        GamePrefix found;
        EXPECT_EQ(FindGamePrefix({home / "prefix"}, found), c.found) << c.name;
    }
}

void SetWritten(const std::string& prefix, time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, (prefix + "/user.reg").c_str(), times, 0);
}

TEST(GamePrefixRanking, ThePrefixWrittenLastWithItsGameFolderWins)
{
    TempDir home;
    const std::string older = home / "older", newer = home / "newer", keyless = home / "keyless",
                      folderless = home / "folderless";
    MakePrefix(older);
    MakePrefix(newer);
    MakePrefix(keyless, false);
    MakePrefix(folderless, true, false);
    SetWritten(older, 1700000000);
    SetWritten(newer, 1700000100);
    SetWritten(keyless, 1700000200);
    SetWritten(folderless, 1700000300);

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
        GamePrefix found;
        EXPECT_EQ(FindGamePrefix(c.prefixes, found), c.found) << c.name;
        EXPECT_EQ(found.prefix, c.chosen) << c.name;
        if (c.found)
        {
            EXPECT_EQ(found.values.count("location"), 1u) << c.name;
        }
    }
}

} // namespace
