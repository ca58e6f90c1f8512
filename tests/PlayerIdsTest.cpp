// Player IDs from user files, and which typed IDs are safe as file names.
#include "capture/PlayerIds.h"

#include <gtest/gtest.h>

namespace
{

TEST(PlayerIds, AreUserFileNamesWithoutTheExtensionInListingOrder)
{
    wxArrayString files;
    files.push_back("/games/users/player02.usr");
    files.push_back("/games/users/a.b.usr");
    files.push_back("/games/users/my name.usr");
    const wxArrayString ids = PlayerIdsFromUserFiles(files);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], "player02");
    EXPECT_EQ(ids[1], "a.b");
    EXPECT_EQ(ids[2], "my name");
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
