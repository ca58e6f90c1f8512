// SPDX-License-Identifier: MIT
// Player IDs from user files, and which typed IDs are safe as file names.
#include "saving/PlayerIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Checks how player IDs and file paths relate in both directions: listed user files become a
// sorted list of IDs, and an ID becomes the path of a portrait in the users folder. A typed ID
// ends up as part of a path, so the last test settles which ones are accepted. These are checks on
// strings; no folder is read.
TEST(PlayerIds, AreUserFileNamesWithoutTheExtensionSortedRegardlessOfCase)
{
    const struct
    {
        const char* name;
        std::vector<const char*> listing;
        // In expected order. Upper case puts "_" after "Z", where lower case would put it before
        // "a". The extension still counts while sorting: "a-b.usr" precedes "a.usr" because "-"
        // sorts before ".", though "a" alone would come first.
        std::vector<const char*> ids;
    } cases[] = {
        {"extension dropped, dots kept", {"/g/users/player02.usr", "/g/users/a.b.usr", "/g/users/my name.usr"},
         {"a.b", "my name", "player02"}},
        {"hash order of a Linux folder", {"alice.usr", "dave.usr", "bob.usr", "erin.usr", "carol.usr"},
         {"alice", "bob", "carol", "dave", "erin"}},
        {"case does not order", {"zed.usr", "Bob.usr", "alice.usr", "Carol.usr"}, {"alice", "Bob", "Carol", "zed"}},
        {"compared in upper case", {"_x.usr", "a.usr", "Z.usr"}, {"a", "Z", "_x"}},
        {"whole file names compared", {"a.usr", "a-b.usr"}, {"a-b", "a"}},
        {"same but for case: a fixed order", {"bob.usr", "BOB.usr", "Bob.usr"}, {"BOB", "Bob", "bob"}},
    };
    for (const auto& c : cases)
    {
        wxArrayString files;
        for (const char* file : c.listing)
            files.push_back(file);
        const wxArrayString ids = PlayerIdsFromUserFiles(files);
        std::vector<std::string> got;
        for (const wxString& id : ids)
            got.push_back(id.utf8_string());
        // Comparing whole vectors checks order and number as well as the names.
        EXPECT_EQ(got, std::vector<std::string>(c.ids.begin(), c.ids.end())) << c.name;
    }
}

TEST(PlayerIds, PortraitGoesIntoTheUsersFolder)
{
    EXPECT_EQ(PortraitPath(UsersFolder("/games/caldrith"), "player01"),
              "/games/caldrith/users/player01.mug");
}

TEST(PlayerIds, IdsThatWouldLeaveTheUsersFolderAreRefused)
{
    const struct
    {
        const char* id;
        // Separators of both kinds are refused, whatever the platform. "." and ".." name folders,
        // but "..." is an ordinary file name.
        bool safe;
    } cases[] = {
        {"player01", true},  {"my name", true}, {" spaced ", true}, {"...", true},
        {"a.b", true},       {".", false},      {"..", false},      {"../x", false},
        {"a/b", false},      {"a\\b", false},   {"/abs", false},    {"C:\\x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafePlayerId(c.id), c.safe) << c.id;
}

} // namespace
