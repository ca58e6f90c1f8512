// SPDX-License-Identifier: MIT
// Windows paths found inside a Wine prefix as Wine finds them, whatever
// their letter case. (The walk's bounds are tested through the search, in
// LauncherPlacesTest.cpp.)
#include "host/wine/PrefixWalker.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

struct MappingCase
{
    const char* windowsPath;
    const char* mapped; // relative to the prefix; nullptr: not mappable
};

TEST(PrefixWalker, WindowsPathsMapIntoThePrefixWithoutRegardToCase)
{
    TempDir prefix;
    ASSERT_EQ(mkdir((prefix / "drive_c").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((prefix / "drive_c/Games").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((prefix / "drive_c/Games/Caldrith").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((prefix / "dosdevices").c_str(), 0755), 0);
    ASSERT_EQ(symlink("../drive_c", (prefix / "dosdevices/c:").c_str()), 0);

    const MappingCase cases[] = {
        {"C:\\Games\\Caldrith\\", "/dosdevices/c:/Games/Caldrith"},
        {"c:\\GAMES\\caldrith", "/dosdevices/c:/Games/Caldrith"},
        {"C:/games/Caldrith/", "/dosdevices/c:/Games/Caldrith"},
        {"C:\\", "/dosdevices/c:"},
        {"C:\\Games\\Missing", "/dosdevices/c:/Games/Missing"},
        {"E:\\Games", "/dosdevices/e:/Games"},
        {"\\\\server\\share", nullptr},
        {"Games\\Caldrith", nullptr},
        {"", nullptr},
    };
    for (const MappingCase& c : cases)
    {
        const wxString mapped = MapWindowsPathIntoPrefix(prefix.Path(), c.windowsPath);
        EXPECT_EQ(mapped, c.mapped ? prefix.Path() + c.mapped : "") << c.windowsPath;
    }
}

} // namespace
