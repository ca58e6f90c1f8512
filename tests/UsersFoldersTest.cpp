// SPDX-License-Identifier: MIT
// The users folder as the game sees it: the players of both the folder and
// its VirtualStore copy, and where a portrait goes.
#include "saving/FatalErrorBox.h"
#include "saving/UsersFolders.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> Names(const wxArrayString& paths)
{
    std::vector<std::string> names;
    for (const wxString& path : paths)
        names.push_back(path.utf8_string());
    std::sort(names.begin(), names.end());
    return names;
}

class UsersFoldersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        MakeFolders(m_dir / "copy");
        MakeFolders(m_dir / "game");
    }

    // Own folder, and a copy whose files the game reads first.
    UsersFolders Folders() const { return {m_dir / "game/users", m_dir / "copy"}; }

    TempDir m_dir;
};

// Each player once: a name in both folders, in whatever case, is the
// copy's. Within one folder names stay as the file system has them (Linux
// may hold two that differ only in case).
TEST_F(UsersFoldersTest, PlayersAreThoseOfBothFoldersEachOnce)
{
    MakeFolders(m_dir / "game/users");
    for (const char* file : {"game/users/alice.usr", "game/users/Bob.usr", "copy/bob.usr", "copy/carol.usr",
                             "copy/notes.txt"})
        WriteBytes(m_dir / file, {'u'});
    wxArrayString files;
    ASSERT_FALSE(ListUserFiles(Folders(), files));
    EXPECT_EQ(Names(files), (std::vector<std::string>{m_dir / "copy/bob.usr", m_dir / "copy/carol.usr",
                                                      m_dir / "game/users/alice.usr"}));

    WriteBytes(m_dir / "game/users/ALICE.usr", {'u'});
    ASSERT_FALSE(ListUserFiles({m_dir / "game/users", ""}, files));
    EXPECT_EQ(Names(files), (std::vector<std::string>{m_dir / "game/users/ALICE.usr", m_dir / "game/users/Bob.usr",
                                                      m_dir / "game/users/alice.usr"}));
}

// The own folder is created as before; a missing copy is no error, nor is
// an own folder that cannot be made where the copy can take the portraits.
TEST_F(UsersFoldersTest, MissingFoldersAreMadeOrLeftToTheCopy)
{
    wxArrayString files;
    EXPECT_FALSE(ListUserFiles({m_dir / "game/users", m_dir / "missing"}, files));
    EXPECT_TRUE(wxDirExists(m_dir / "game/users"));
    EXPECT_TRUE(files.empty());

    WriteBytes(m_dir / "blocked", {'f'}); // a file where the game folder should be
    WriteBytes(m_dir / "copy/dave.usr", {'u'});
    EXPECT_FALSE(ListUserFiles({m_dir / "blocked/users", m_dir / "copy"}, files));
    EXPECT_EQ(Names(files), (std::vector<std::string>{m_dir / "copy/dave.usr"}));

    const wxString problem = WindowWording(ListUserFiles({m_dir / "blocked/users", ""}, files));
    EXPECT_TRUE(problem.StartsWith("Couldn't create directory\n" + m_dir / "blocked/users: ")) << problem;
}

TEST_F(UsersFoldersTest, PortraitsGoWhereTheGameReadsThem)
{
    MakeFolders(m_dir / "game/users");
    WriteBytes(m_dir / "copy/player02.mug", {'m'});
    WriteBytes(m_dir / "blocked", {'f'});
    const struct
    {
        const char* name;
        UsersFolders folders;
        const char* id;
        std::string expected;
    } cases[] = {
        {"nothing redirected", {m_dir / "game/users", ""}, "player01", m_dir / "game/users"},
        {"own folder writable", {m_dir / "game/users", m_dir / "copy"}, "player01", m_dir / "game/users"},
        {"the copy holds the player's portrait", {m_dir / "game/users", m_dir / "copy"}, "player02", m_dir / "copy"},
        {"own folder unusable", {m_dir / "blocked/users", m_dir / "copy"}, "player01", m_dir / "copy"},
        {"own folder unusable, copy missing", {m_dir / "blocked/users", m_dir / "store/a/users"}, "player01",
         m_dir / "store/a/users"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortraitFolder(c.folders, c.id), c.expected) << c.name;

    EXPECT_EQ(MakeFolderWithParents(m_dir / "store/a/users"), 0u);
    EXPECT_TRUE(wxDirExists(m_dir / "store/a/users"));
    EXPECT_NE(MakeFolderWithParents(m_dir / "blocked/users/x"), 0u);
}

// Linux redirects nothing: a users folder that cannot be made is said with
// the folder and the reason, as before.
TEST_F(UsersFoldersTest, WithoutACopyTheOwnFolderAloneDecides)
{
    EXPECT_FALSE(UsersFolderProblem(wxString(m_dir / "game")));
    EXPECT_FALSE(wxDirExists(m_dir / "game/users")) << "made for the check, then removed";
    WriteBytes(m_dir / "blocked", {'f'});
    const wxString problem = WindowWording(UsersFolderProblem(wxString(m_dir / "blocked")));
    EXPECT_TRUE(problem.StartsWith("Couldn't create directory\n" + m_dir / "blocked/users: ")) << problem;
}

} // namespace
